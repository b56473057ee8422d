// Which exercises a sheet draws from, and how a seed picks some of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "search/exercise.h"

namespace aufgaben {

// True when `exercise`, delivered by the search over `parameters`, is the first candidate with
// its point R: no admissible (u', k') with k' * u' = R - F comes before it in the search order
// (t, u2, u3, k). Such k' divide the gcd of the components of R - F, so this is decided from
// the exercise alone, without remembering others. False when R = F: R on g has no
// perpendicular to drop.
bool is_first_with_its_R(const Parameters& parameters, const Exercise& exercise);

// Whether a candidate goes on a sheet: every one with `all_candidates`, else the first with each
// point R off the line.
bool belongs_on_sheet(const Parameters& parameters, const Exercise& exercise, bool all_candidates);

// A uniform whole number below n (n >= 1), from the engine's raw output by rejection: the same
// on every platform and standard library.
std::uint64_t uniform_below(std::mt19937_64& engine, std::uint64_t n);

// A uniform random sample of `size` of the exercises offered, in memory for `size` of them
// (reservoir sampling). The same seed and the same offers give the same sample.
class ExerciseSample {
 public:
  ExerciseSample(std::uint64_t size, std::uint64_t seed) : size_(size), engine_(seed) {}

  void offer(const Exercise& exercise);
  // How many exercises were offered.
  std::uint64_t offered() const { return offered_; }
  // The sample, in the order in which its exercises were offered.
  std::vector<Exercise> in_offered_order() const;

 private:
  struct Kept {
    std::uint64_t position;
    Exercise exercise;
  };
  std::uint64_t size_;
  std::mt19937_64 engine_;
  std::uint64_t offered_ = 0;
  std::vector<Kept> kept_;
};

}  // namespace aufgaben
