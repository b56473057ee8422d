// Exact fractions and points with rational coordinates, as the worked solutions of the families
// show them (reduced, with a positive denominator, so that a value is whole exactly when its
// denominator is 1), and the 128-bit products and sums that say when they would overflow.
#pragma once

#include <cassert>
#include <optional>

#include "search/whole_numbers.h"
#include "search/whole_setting.h"

namespace aufgaben {

// a * b and a + b, or nothing where the result leaves the 128-bit range.
inline std::optional<Int128> checked_product(Int128 a, Int128 b) {
  Int128 r;
  if (__builtin_mul_overflow(a, b, &r)) return std::nullopt;
  return r;
}
inline std::optional<Int128> checked_sum(Int128 a, Int128 b) {
  Int128 r;
  if (__builtin_add_overflow(a, b, &r)) return std::nullopt;
  return r;
}

// numerator / denominator in lowest terms, denominator > 0.
struct Fraction {
  Int128 numerator = 0;
  Int128 denominator = 1;

  // p / q reduced, q != 0; |p| and |q| below 2^127.
  static Fraction of(Int128 p, Int128 q) {
    assert(q != 0);
    if (q < 0) {
      p = -p;
      q = -q;
    }
    const Int128 h = gcd(p, q);
    return {p / h, q / h};
  }
  static Fraction whole(Int128 p) { return {p, 1}; }
  bool is_whole() const { return denominator == 1; }
  friend bool operator==(const Fraction&, const Fraction&) = default;
};

// The point numerator / denominator in lowest terms: no whole number > 1 divides the
// denominator and every component of the numerator; denominator > 0.
struct RationalPoint {
  Whole3 numerator;
  Int128 denominator = 1;

  // p / q reduced, q != 0.
  static RationalPoint of(const Whole3& p, Int128 q) {
    assert(q != 0);
    const Int128 sign = q < 0 ? -1 : 1;
    const Int128 h = gcd(gcd(gcd(p[1], p[2]), p[3]), q);
    return {{sign * p[1] / h, sign * p[2] / h, sign * p[3] / h}, sign * q / h};
  }
  static RationalPoint whole(const Whole3& p) { return {p, 1}; }
  bool is_whole() const { return denominator == 1; }
  friend bool operator==(const RationalPoint&, const RationalPoint&) = default;
};

// P + f * d for a whole point P, a fraction f and a whole vector d, exactly; nothing where a
// product leaves 128 bits.
inline std::optional<RationalPoint> moved(const Whole3& P, const Fraction& f, const Whole3& d) {
  Whole3 p;
  for (int i = 1; i <= 3; ++i) {
    const std::optional<Int128> a = checked_product(P[i], f.denominator);
    const std::optional<Int128> b = checked_product(f.numerator, d[i]);
    if (!a || !b) return std::nullopt;
    const std::optional<Int128> sum = checked_sum(*a, *b);
    if (!sum) return std::nullopt;
    p[i] = *sum;
  }
  return RationalPoint::of(p, f.denominator);
}

}  // namespace aufgaben
