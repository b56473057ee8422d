// The setting of the family gerade-gerade: the given line g: X = A + s * w, the range L..U of
// every coordinate, the bound M of the drawn line's direction and the filters of the distance;
// the four cases of the relative position of two lines; and lines of their own drawn at random.
//
// The directions. A line h: X = B + t * v is named by its point B and its direction v, taken
// whole, primitive (gcd 1) and with its first component that is not 0 positive: every whole line
// through B has exactly one such v, and t runs over the whole numbers between whole points of h.
// The directions with components in -m..m are those of the half cube H(m): the points of
// [-m, m]^3 after 0 in the lexicographic order of (x1, x2, x3) are exactly those whose first
// component that is not 0 is positive (the order is turned round by x -> -x, which fixes only 0),
// so H(m) has ((2m + 1)^3 - 1) / 2 points, numbered by their place after 0.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string_view>

#include "search/plane_lattice.h"
#include "search/whole_numbers.h"
#include "search/whole_setting.h"

namespace aufgaben::gerade_gerade {

// The built-in line g of the line family, and the bounds of the drawn direction.
inline constexpr Point32 kBuiltInAnchor{1, 2, 3};
inline constexpr Point32 kBuiltInDirection{-1, 5, 7};
inline constexpr std::int32_t kDefaultDirectionBound = 5;
inline constexpr std::int32_t kMostDirectionBound = 1000000;

// The line g: X = A + s * w, the range L..U, the bound M of the components of h's direction,
// and the filters: with `distance` the skew lines whose feet of the common perpendicular are
// whole and in the range, with `whole_distance` as well those whose distance is whole.
// Default-constructed, it holds the built-in line and range.
struct Setting {
  Point32 A = kBuiltInAnchor;
  Point32 w = kBuiltInDirection;
  std::int32_t lower = -10;
  std::int32_t upper = 10;
  std::int32_t direction_bound = kDefaultDirectionBound;  // M
  bool distance = false;
  bool whole_distance = false;

  friend bool operator==(const Setting&, const Setting&) = default;
};

// Whether the setting names pools: w != 0, lower <= upper, 1 <= M <= kMostDirectionBound, and
// whole_distance only with distance. Every pool of any other setting is empty.
bool is_valid(const Setting& setting);

// The relative position of g and h, in the order the cases are offered.
enum class Case { kIdentical, kParallel, kIntersecting, kSkew };
inline constexpr std::array<Case, 4> kCases{Case::kIdentical, Case::kParallel, Case::kIntersecting,
                                            Case::kSkew};

// "identisch", "parallel", "schneidend", "windschief"; and back, nothing for another word.
std::string_view name(Case lage);
std::optional<Case> case_named(std::string_view name);

// A line of its own for one exercise: A uniform in [L, U]^3 and w uniform among the directions
// of H(M) (primitive, first component that is not 0 positive), drawn from H(M) until one is
// primitive (more than 3 in 4 are, so some 1.2 draws); with search/random_numbers.h only.
// Nothing where L > U or M is not in 1..kMostDirectionBound.
struct Line {
  Point32 A;
  Point32 w;
  friend bool operator==(const Line&, const Line&) = default;
};
std::optional<Line> random_line(std::mt19937_64& engine, std::int32_t L, std::int32_t U,
                                std::int32_t M);

// --- The setting as exact numbers, for the pools and the worked solutions.

Whole3 cross(const Whole3& a, const Whole3& b);
Int128 gcd3(const Whole3& v);
Int128 max_norm(const Whole3& v);  // the largest |v_i|
// v turned so that its first component that is not 0 is positive.
Whole3 leading_positive(const Whole3& v);
bool is_direction(const Whole3& v);  // primitive with its first component that is not 0 positive

// |H(m)| = ((2m + 1)^3 - 1) / 2 and its point numbered `index` (0 <= index < |H(m)|).
Int128 half_cube_size(Int128 m);
Whole3 half_cube_point(Int128 m, Int128 index);

// The whole x with P + x * d in [L, U]^3; where P lies in the box, an interval around 0.
Interval steps_in_box(const Whole3& P, const Whole3& d, Int128 L, Int128 U);

// g and the range: w0 = w / gcd(w), so that the whole points of g are A + j * w0 for whole j
// (A is whole and w0 primitive), and `along` the direction of g (w0 turned by leading_positive).
// `feet`: the j with A + j * w0 in the box. q = U - L.
struct Geometry {
  Whole3 A, w, w0, along;
  Int128 L = 0, U = -1, q = -1, M = 0;
  Interval feet;

  bool in_box(const Whole3& P) const {
    for (int i = 1; i <= 3; ++i) {
      if (P[i] < L || P[i] > U) return false;
    }
    return true;
  }
  Whole3 point_of_g(Int128 j) const { return A + j * w0; }
  bool on_g(const Whole3& P) const { return cross(P - A, w0) == Whole3{}; }
};

// REQUIRES: is_valid(setting).
Geometry geometry_of(const Setting& setting);

}  // namespace aufgaben::gerade_gerade
