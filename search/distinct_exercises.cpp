#include "search/distinct_exercises.h"

#include <cassert>

#include "search/factorisation.h"

namespace aufgaben {
namespace {

// Calls fn(k) for every k != 0, of both signs, that divides g > 0, until fn returns false:
// from its factorisation, so that even g near 2^33 takes microseconds.
template <typename Fn>
void for_each_factor(std::int64_t g, Fn&& fn) {
  // The g of ordinary ranges are small: their divisors come in pairs (q, g / q) with q up to
  // sqrt(g), found quicker by trial than by a factorisation.
  // Most are 1, whose factors are 1 and -1 alone; the rest divide in 32 bits.
  constexpr std::int64_t kSmall = 1 << 12;
  if (g < kSmall) {
    const auto n = static_cast<std::uint32_t>(g);
    if (!fn(1) || !fn(-1)) return;
    for (std::uint32_t q = 2; q * q <= n; ++q) {
      if (n % q != 0) continue;
      if (!fn(q) || !fn(-std::int64_t{q})) return;
      if (q * q != n && (!fn(n / q) || !fn(-std::int64_t{n / q}))) return;
    }
    if (n > 1) fn(g) && fn(-g);
    return;
  }
  for_each_divisor(factorise(g), [&](Int128 q) {
    return fn(static_cast<std::int64_t>(q)) && fn(-static_cast<std::int64_t>(q));
  });
}

// Whether the quotients d / q (q divides every d_i) and q lie in the range. Each comparison is
// made on the products with q, which keeps |L * q| <= 2^31 * 2^32 within 64 bits, so that no
// division is needed: for q > 0, L <= d_i / q <= U is L * q <= d_i <= U * q, and for q < 0 both
// sides turn.
bool admissible(const WholeSetting& s, const Point64& d, std::int64_t q) {
  const auto L = static_cast<std::int64_t>(s.L), U = static_cast<std::int64_t>(s.U);
  if (q < L || q > U) return false;
  const std::int64_t low = q > 0 ? L * q : U * q, high = q > 0 ? U * q : L * q;
  for (int i = 1; i <= 3; ++i) {
    if (d[i] < low || d[i] > high) return false;
  }
  return true;
}

// Whether the candidate (d / q, q) comes before (u, k) = (d / k, k) among those of one foot
// point, in the search order (u2, u3, k), for q != k. With r = k / q, d / q = r * u, so the
// first of u2, u3 that is not 0 decides by its sign a and by whether r < 1: r * u_i < u_i
// exactly when a > 0 and r < 1 or a < 0 and r > 1, and r < 1 is k < q for q > 0 and k > q for
// q < 0. Where u2 = u3 = 0, both directions agree there and k decides. No division.
bool comes_before(int a, std::int64_t q, std::int64_t k) {
  if (a == 0) return q < k;
  const bool r_below_1 = q > 0 ? k < q : k > q;
  return a > 0 ? r_below_1 : !r_below_1;
}

int leading_sign(const Point64& u) {
  const std::int64_t lead = u[2] != 0 ? u[2] : u[3];
  return (lead > 0) - (lead < 0);
}

std::int64_t gcd_of(const Point64& d) { return gcd(gcd(d[1], d[2]), d[3]); }

[[maybe_unused]] bool within_range_differences(const Point64& d) {
  constexpr std::int64_t kWidest = std::int64_t{1} << 32;
  for (int i = 1; i <= 3; ++i) {
    if (d[i] <= -kWidest || d[i] >= kWidest) return false;
  }
  return true;
}

}  // namespace

bool is_first_with_its_R(const WholeSetting& s, const Point64& u, std::int64_t k) {
  const Point64 d = k * u;
  // R and F both lie in the range, so R - F = d differs by less than 2^32 in each component.
  assert(within_range_differences(d));
  const int a = leading_sign(u);
  // With k = 1 or -1 and u leading below 0, d / q leads below 0 for the factors q of k's sign,
  // the more so the smaller |q| is, and above 0 for the others: no candidate comes before.
  if ((k == 1 || k == -1) && a < 0) return true;
  // With u leading below 0 and |k| >= 2, the factor q = 1 of k's sign comes before k (d / q
  // leads further below 0): the candidate (d, 1), or (-d, -1), has this R and comes first
  // wherever it lies in the range. So it is for most such candidates, which need no gcd.
  if (a < 0) {
    const std::int64_t q = k > 0 ? 1 : -1;
    if (s.in_range(q) && s.in_range(q * d[1]) && s.in_range(q * d[2]) && s.in_range(q * d[3])) {
      return false;
    }
  }
  // With u leading above 0, the opposite candidate (-u, -k) of the same R comes before it
  // wherever it lies in the range, as it does in ranges about 0.
  if (a > 0 && s.in_range(-k) && s.in_range(-u[1]) && s.in_range(-u[2]) && s.in_range(-u[3])) {
    return false;
  }
  const std::int64_t g = gcd_of(d);
  if (g == 0) return false;
  bool first = true;
  for_each_factor(g, [&](std::int64_t q) {
    first = q == k || !comes_before(a, q, k) || !admissible(s, d, q);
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
  const Int128 t = floor_div(R_minus_A_dot_w, w_dot_w);
  if (t * w_dot_w != R_minus_A_dot_w) return {};  // off every plane of a whole t
  const Whole3 F = s.foot_point(t);
  if (t == 0 || !s.in_range(t) || !s.in_range(F)) return {};
  const Point64 d = convert<std::int64_t>(R - F);
  const std::int64_t g = gcd_of(d);
  if (g == 0) return {};
  // The first admissible factor in the search order: d / q for a factor q of the same sign as
  // d's leading component is d's direction scaled, so the order of two factors follows from
  // their own as comes_before says, taking the one found so far as (u, k).
  const int a_of_d = leading_sign(d);
  std::optional<std::int64_t> best;
  for_each_factor(g, [&](std::int64_t q) {
    if (!admissible(s, d, q)) return true;
    if (!best) {
      best = q;
    } else {
      const int a = *best > 0 ? a_of_d : -a_of_d;  // the sign of (d / best)'s leading component
      if (comes_before(a, q, *best)) best = q;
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
