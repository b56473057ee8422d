// The plain records shared by the search, the dialogue and the worksheet tool.
#pragma once

#include <cstdint>

#include "search/triple.h"

namespace aufgaben {

// Three doubles, as the texts name the components (x1..x3, w1..w3): every value the dialogue
// shows is a whole number held in one.
using Vector3 = Triple<double>;

// The line g (anchor A, direction w) and the whole-number range lower..upper.
// Default-constructed, it holds the built-in settings.
struct Parameters {
  Vector3 A{1, 2, 3};
  Vector3 w{-1, 5, 7};
  std::int32_t lower = -10;
  std::int32_t upper = 10;

  friend constexpr bool operator==(const Parameters&, const Parameters&) = default;
};

// One accepted candidate: F = A + t*w is the foot point, u the direction of the
// perpendicular h, and R = F + k*u the point the perpendicular is dropped from.
struct Exercise {
  double t = 0;
  Vector3 u;
  double k = 0;
  Vector3 F;
  Vector3 R;

  friend constexpr bool operator==(const Exercise&, const Exercise&) = default;
};

}  // namespace aufgaben
