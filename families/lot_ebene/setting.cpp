/*
 * Derives the exact normal of a setting, its gcd and its primitive form, tells the first reason a
 * setting has no exercise, and draws random planes. The gcd is 0 only for n = 0, so refusal tests
 * that first. Only after that check do has_whole_points and whole_distances_possible divide by the
 * gcd. random_plane takes a primitive normal, drawn by rejection or through
 * whole_length_direction. It turns the first nonzero component positive, then sets C = n . P for a
 * random whole P of the range.
 */
#include "families/lot_ebene/setting.h"

#include "search/random_numbers.h"
#include "search/whole_distance.h"

namespace aufgaben::lot_ebene {
namespace {

// A whole number in lo..hi, lo <= hi, 64-bit.
std::int64_t whole_in(std::mt19937_64& engine, std::int64_t lo, std::int64_t hi) {
  // The width hi - lo + 1 is drawn as unsigned: lo = -2, hi = 2 gives uniform_below(5), so the
  // results are -2..2.
  return lo +
         static_cast<std::int64_t>(uniform_below(engine, static_cast<std::uint64_t>(hi - lo) + 1));
}

// v turned so that its first component that is not 0 is positive.
Whole3 leading_positive(const Whole3& v) {
  for (int i = 1; i <= 3; ++i) {
    // Multiplying by -1 maps n and -n to one representative; the zero vector is returned
    // unchanged.
    if (v[i] != 0) return v[i] > 0 ? v : Int128{-1} * v;
  }
  return v;
}

Int128 gcd3(const Whole3& v) { return gcd(gcd(v[1], v[2]), v[3]); }

// A primitive direction of [-M, M]^3 whose length is whole, up to its sign and turn: phi of a
// uniform quaternion, until one is kept (see the header).
Whole3 whole_length_direction(std::mt19937_64& engine, Int128 M) {
  // For M = 9: 3 * 81 = 243, its root floors to 15, and that root floors to 3, so alpha lies in
  // -3..3.
  const Int128 r = floor_sqrt(floor_sqrt(3 * M * M));
  while (true) {
    Int128 a[4];
    for (Int128& c : a)
      c = whole_in(engine, -static_cast<std::int64_t>(r), static_cast<std::int64_t>(r));
    const auto [m, p, q, s] = a;
    const Whole3 v{m * m + p * p - q * q - s * s, 2 * (m * s + p * q), 2 * (p * s - m * q)};
    // An alpha of all zeros gives v = 0 with gcd 0 and is drawn again.
    if (gcd3(v) != 1) continue;
    if (v[1] < -M || v[1] > M || v[2] < -M || v[2] > M || v[3] < -M || v[3] > M) continue;
    switch (uniform_below(engine, 3)) {
      case 0:
        return v;
      case 1:
        return {v[3], v[1], v[2]};
      default:
        return {v[2], v[3], v[1]};
    }
  }
}

}  // namespace

Whole3 normal(const Setting& setting) { return convert<Int128>(setting.n); }

Int128 normal_gcd(const Setting& setting) { return gcd3(normal(setting)); }

Whole3 primitive_normal(const Setting& setting) {
  const Int128 g = normal_gcd(setting);
  assert(g != 0);
  const Whole3 n = normal(setting);
  return {n[1] / g, n[2] / g, n[3] / g};
}

bool has_whole_points(const Setting& setting) {
  const Int128 g = normal_gcd(setting);
  // For n = (2, 4, 4) and C = 5, g = 2 does not divide 5, so the plane has no whole point.
  return g != 0 && setting.C % g == 0;
}

bool whole_distances_possible(const Setting& setting) {
  if (normal_gcd(setting) == 0) return false;
  const Whole3 n0 = primitive_normal(setting);
  // n = (3, 6, 6) gives n0 = (1, 2, 2) with n0 . n0 = 9, a square.
  return is_square(dot(n0, n0));
}

std::optional<Refusal> refusal(const Setting& setting) {
  if (normal_gcd(setting) == 0) return Refusal::kNoPlane;
  if (!has_whole_points(setting)) return Refusal::kNoWholePoints;
  if (setting.whole_distance && !whole_distances_possible(setting)) {
    return Refusal::kNoWholeDistances;
  }
  return std::nullopt;
}

std::optional<Setting> random_plane(std::mt19937_64& engine, std::int32_t L, std::int32_t U,
                                    std::int32_t direction_bound, bool whole_length) {
  if (L > U || direction_bound < 1) return std::nullopt;
  const std::int64_t M = direction_bound;
  Whole3 n;
  if (whole_length) {
    n = whole_length_direction(engine, M);
  } else {
    do {
      for (int i = 1; i <= 3; ++i) n[i] = whole_in(engine, -M, M);
    } while (gcd3(n) != 1);
  }
  n = leading_positive(n);
  Setting setting;
  setting.n = convert<std::int32_t>(n);
  setting.C = 0;
  // The sum is kept in Int128, since n_i * P_i can pass 64 bits for P_i in int32 ranges.
  for (int i = 1; i <= 3; ++i) setting.C += n[i] * whole_in(engine, L, U);
  setting.lower = L;
  setting.upper = U;
  setting.mirror = false;
  setting.whole_distance = whole_length;
  return setting;
}

}  // namespace aufgaben::lot_ebene
