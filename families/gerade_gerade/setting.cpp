/*
 * Implements the gerade-gerade setting: validity, the case names, random lines, and the
 * whole-number vector helpers. Directions are numbered through the half cube H(m), and random_line
 * draws an index there and rejects it until the direction is primitive. geometry_of turns a valid
 * setting into exact numbers, with g's primitive step w0 and the range of whole steps that stay in
 * the box.
 */
#include "families/gerade_gerade/setting.h"

#include <algorithm>

#include "search/random_numbers.h"

namespace aufgaben::gerade_gerade {
namespace {

// Kept in the order of enum Case, because name() and case_named() index it with the case's
// underlying value.
constexpr std::array<std::string_view, 4> kNames{"identisch", "parallel", "schneidend",
                                                 "windschief"};

}  // namespace

bool is_valid(const Setting& setting) {
  return !(setting.w == Point32{}) && setting.lower <= setting.upper &&
         setting.direction_bound >= 1 && setting.direction_bound <= kMostDirectionBound &&
         (setting.distance || !setting.whole_distance);
}

std::string_view name(Case lage) { return kNames[static_cast<std::size_t>(lage)]; }

std::optional<Case> case_named(std::string_view name) {
  for (const Case lage : kCases) {
    if (kNames[static_cast<std::size_t>(lage)] == name) return lage;
  }
  return std::nullopt;
}

std::optional<Line> random_line(std::mt19937_64& engine, std::int32_t L, std::int32_t U,
                                std::int32_t M) {
  if (L > U || M < 1 || M > kMostDirectionBound) return std::nullopt;
  // Computed in 64 bits so that U - L cannot overflow; for example L = -10 and U = 10 gives width
  // 21.
  const auto width = static_cast<std::uint64_t>(std::int64_t{U} - L) + 1;
  Line line;
  for (std::int32_t& a : line.A.components) {
    a = static_cast<std::int32_t>(L + static_cast<std::int64_t>(uniform_below(engine, width)));
  }
  const Int128 directions = half_cube_size(M);
  Whole3 w;
  // Rejection sampling: every primitive point of H(M) stays equally likely because non-primitive
  // draws are simply retried.
  do {
    w = half_cube_point(M, uniform_below_128(engine, directions));
  } while (gcd3(w) != 1);
  // This conversion fits because every |w_i| is at most M, which is at most kMostDirectionBound.
  line.w = convert<std::int32_t>(w);
  return line;
}

Whole3 cross(const Whole3& a, const Whole3& b) {
  return {a[2] * b[3] - a[3] * b[2], a[3] * b[1] - a[1] * b[3], a[1] * b[2] - a[2] * b[1]};
}

Int128 gcd3(const Whole3& v) { return gcd(gcd(v[1], v[2]), v[3]); }

Int128 max_norm(const Whole3& v) {
  Int128 m = 0;
  for (int i = 1; i <= 3; ++i) m = std::max(m, v[i] < 0 ? -v[i] : v[i]);
  return m;
}

Whole3 leading_positive(const Whole3& v) {
  for (int i = 1; i <= 3; ++i) {
    // The whole vector is negated when its first nonzero component is negative, so (0, -2, 3)
    // becomes (0, 2, -3); the zero vector is returned as it is.
    if (v[i] != 0) return v[i] > 0 ? v : Int128{-1} * v;
  }
  return v;
}

bool is_direction(const Whole3& v) { return gcd3(v) == 1 && leading_positive(v) == v; }

Int128 half_cube_size(Int128 m) {
  const Int128 side = 2 * m + 1;
  return (side * side * side - 1) / 2;
}

Whole3 half_cube_point(Int128 m, Int128 index) {
  assert(0 <= index && index < half_cube_size(m));
  const Int128 side = 2 * m + 1;
  // Example for m = 1: side is 3 and place is 14 + index, so index 0 gives place 14, which decodes
  // to (1 - 1, 4 % 3 - 1, 2 - 1) = (0, 0, 1), the first point after 0.
  const Int128 place = (side * side * side + 1) / 2 + index;  // 0 has the place (side^3 - 1) / 2
  return {place / (side * side) - m, place / side % side - m, place % side - m};
}

Interval steps_in_box(const Whole3& P, const Whole3& d, Int128 L, Int128 U) {
  Interval x{-kBeyondEveryValue, kBeyondEveryValue};
  // The steps start unbounded and are narrowed by each coordinate's constraint, so an axis where d
  // is 0 only limits x if P lies outside the range on that axis.
  for (int i = 1; i <= 3; ++i) x = x & solve_linear(d[i], L - P[i], U - P[i]);
  return x;
}

Geometry geometry_of(const Setting& setting) {
  assert(is_valid(setting));
  Geometry g;
  g.A = convert<Int128>(setting.A);
  g.w = convert<Int128>(setting.w);
  const Int128 h = std::max<Int128>(gcd3(g.w), 1);  // 0 only for w = 0, no valid setting
  // Dividing by the gcd makes w0 primitive, so the whole points of g are exactly A + j * w0; for
  // example w = (2, 4, -6) gives w0 = (1, 2, -3).
  g.w0 = {g.w[1] / h, g.w[2] / h, g.w[3] / h};
  g.along = leading_positive(g.w0);
  g.L = setting.lower;
  g.U = setting.upper;
  g.q = g.U - g.L;
  g.M = setting.direction_bound;
  g.feet = steps_in_box(g.A, g.w0, g.L, g.U);
  return g;
}

}  // namespace aufgaben::gerade_gerade
