// Exact fractions and points with rational coordinates, as the worked solutions of the family
// show them: reduced, with a positive denominator, so that a value is whole exactly when its
// denominator is 1.
#pragma once

#include "search/whole_numbers.h"
#include "search/whole_setting.h"

namespace aufgaben::lot_ebene {

// numerator / denominator in lowest terms, denominator > 0.
struct Fraction {
  Int128 numerator = 0;
  Int128 denominator = 1;

  // p / q reduced, q != 0.
  static Fraction of(Int128 p, Int128 q) {
    assert(q != 0);
    if (q < 0) {
      p = -p;
      q = -q;
    }
    const Int128 h = gcd(p, q);
    return {p / h, q / h};
  }
  bool whole() const { return denominator == 1; }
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
    if (q < 0) {
      q = -q;
      return of(Int128{-1} * p, q);
    }
    const Int128 h = gcd(gcd(gcd(p[1], p[2]), p[3]), q);
    return {{p[1] / h, p[2] / h, p[3] / h}, q / h};
  }
  static RationalPoint whole_point(const Whole3& p) { return {p, 1}; }
  bool whole() const { return denominator == 1; }
  friend bool operator==(const RationalPoint&, const RationalPoint&) = default;
};

}  // namespace aufgaben::lot_ebene
