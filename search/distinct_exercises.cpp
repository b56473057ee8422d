#include "search/distinct_exercises.h"

#include <tuple>

#include "search/factorisation.h"

namespace aufgaben {
namespace {

// Calls fn(k) for every k != 0, of both signs, that divides g > 0, until fn returns false:
// from its factorisation, so that even g near 2^33 takes microseconds.
template <typename Fn>
void for_each_factor(std::int64_t g, Fn&& fn) {
  // The g of ordinary ranges are small: their divisors come in pairs (q, g / q) with q up to
  // sqrt(g), found quicker by trial than by a factorisation.
  constexpr std::int64_t kSmall = 1 << 12;
  if (g < kSmall) {
    for (std::int64_t q = 1; q * q <= g; ++q) {
      if (g % q != 0) continue;
      if (!fn(q) || !fn(-q)) return;
      if (q * q != g && (!fn(g / q) || !fn(-(g / q)))) return;
    }
    return;
  }
  for_each_divisor(factorise(g), [&](Int128 q) {
    return fn(static_cast<std::int64_t>(q)) && fn(-static_cast<std::int64_t>(q));
  });
}

// Whether u = d / k, with k dividing d, is a direction of the range for the factor k.
bool admissible(const WholeSetting& s, const Point64& d, std::int64_t k) {
  if (!s.in_range(k)) return false;
  for (int i = 1; i <= 3; ++i) {
    if (!s.in_range(d[i] / k)) return false;
  }
  return true;
}

// The place of the candidate (u, k) among those of one foot point, in the search order.
auto search_order(const Point64& u, std::int64_t k) { return std::tuple(u[2], u[3], k); }

std::int64_t gcd_of(const Point64& d) { return gcd(gcd(d[1], d[2]), d[3]); }

}  // namespace

bool is_first_with_its_R(const WholeSetting& s, const Point64& u, std::int64_t k) {
  const Point64 d = k * u;
  const std::int64_t g = gcd_of(d);
  if (g == 0) return false;
  const auto own = search_order(u, k);
  bool first = true;
  for_each_factor(g, [&](std::int64_t q) {
    // The order first: it needs two of the three quotients.
    first = !(search_order({0, d[2] / q, d[3] / q}, q) < own && admissible(s, d, q));
    return first;
  });
  return first;
}

bool is_first_with_its_R(const WholeSetting& s, const Exercise& e) {
  return is_first_with_its_R(s, convert<std::int64_t>(e.u), static_cast<std::int64_t>(e.k));
}

std::optional<Exercise> first_exercise_with_R(const WholeSetting& s, const Point64& R64) {
  const Whole3 R = convert<Int128>(R64);
  if (!s.in_range(R) || s.w[1] == 0) return {};
  const Int128 R_minus_A_dot_w = dot(R - s.A, s.w), w_dot_w = dot(s.w, s.w);
  if (R_minus_A_dot_w % w_dot_w != 0) return {};  // off every plane of a whole t
  const Int128 t = R_minus_A_dot_w / w_dot_w;
  const Whole3 F = s.foot_point(t);
  if (t == 0 || !s.in_range(t) || !s.in_range(F)) return {};
  const Point64 d = convert<std::int64_t>(R - F);
  const std::int64_t g = gcd_of(d);
  if (g == 0) return {};
  std::optional<std::int64_t> best;
  for_each_factor(g, [&](std::int64_t q) {
    if (!admissible(s, d, q)) return true;
    const Point64 u{d[1] / q, d[2] / q, d[3] / q};
    if (!best ||
        search_order(u, q) < search_order({d[1] / *best, d[2] / *best, d[3] / *best}, *best)) {
      best = q;
    }
    return true;
  });
  if (!best) return {};
  Exercise e;
  e.t = static_cast<double>(static_cast<std::int64_t>(t));
  e.k = static_cast<double>(*best);
  e.F = as_vector3(F);
  e.R = as_vector3(R);
  e.u = as_vector3(convert<Int128>(Point64{d[1] / *best, d[2] / *best, d[3] / *best}));
  return e;
}

}  // namespace aufgaben
