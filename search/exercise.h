// The plain records shared by the search, the dialogue and the worksheet tool.
#pragma once

#include <array>
#include <cstdint>

namespace aufgaben {

// Three doubles indexed 1 to 3, as the texts name the components (x1..x3, w1..w3).
// Indices outside 1..3 are a programming error.
struct Vector3 {
  constexpr Vector3() = default;
  constexpr Vector3(double c1, double c2, double c3) : components{c1, c2, c3} {}

  constexpr double& operator[](int i) { return components[static_cast<std::size_t>(i - 1)]; }
  constexpr double operator[](int i) const { return components[static_cast<std::size_t>(i - 1)]; }
  friend constexpr bool operator==(const Vector3&, const Vector3&) = default;

  std::array<double, 3> components{};
};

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
