// How many exercises a pool holds, as the engine that draws a sheet finds it and as the sheet
// says it: counted, or estimated with the error it states.
#pragma once

#include <cstdint>

namespace aufgaben {

// An estimated count holds the true one within its relative error with this probability: the
// error is kConfidenceZ standard errors of a share estimated from a number of draws fixed in
// advance (sheet/selection.h).
inline constexpr double kConfidenceZ = 2;
inline constexpr int kConfidencePercent = 95;

// How many exercises there are to choose from: counted, or estimated by drawing.
struct PoolSize {
  bool estimated = false;
  bool at_most = false;       // estimated, and none found: fewer than `estimate`
  std::uint64_t exact = 0;    // when counted
  double estimate = 0;        // when estimated,
  double relative_error = 0;  // within this fraction with kConfidencePercent % probability
};

}  // namespace aufgaben
