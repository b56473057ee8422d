// The directions of a line along the plane E: n . x = C (parallel to E or in it): the whole w
// with n . w = 0, primitive, with components in -M..M and the first that is not 0 positive;
// counted, drawn and listed without visiting what lies in between.
//
// They lie in the lattice Lambda = {u in Z^3 : n . u = 0} (search/plane_lattice.h). Lambda is
// saturated (u = d * u' with u' whole puts u' in Lambda), so u is primitive in Z^3 exactly when
// it is primitive in Lambda. With its reduced basis b1, b2 and the c that completes b1 to a
// basis (line_family, v = b1), u = lambda * c + k * b1 for exactly one whole pair, and u is
// primitive exactly when gcd(lambda, k) = 1. The points of the cube K = [-M, M]^3 lie on the
// lines lambda of this family, each an interval of k (BoxLines).
//
// The tuples. u and -u lie on the lines lambda and -lambda, and the primitive points of line 0
// are +-b1. So every direction is, with its sign turned, exactly one of: b1, where b1 lies in K;
// or a point of K with lambda >= 1 and gcd(lambda, k) = 1. The tuples are numbered b1 first
// (where it lies in K), then line by line in ascending lambda, each line in ascending k; that is
// the order of a listing too.
//
// Few lines (the last line that meets K is at most kExactLines): the k of each line coprime to
// lambda are counted by inclusion and exclusion over the primes of lambda (at most four below
// 1024), and summed line by line. The tuples are then exactly the directions: the one of a rank
// is found by the running sums and a bisection on k, O(log M) counts of at most 16 terms.
//
// Many lines: the tuples are b1 and every point of K on the lines lambda >= 1 (the one of a rank
// by BoxLines, O(log^2)), and a tuple names a direction where gcd(lambda, k) = 1. At least a
// twentieth of them do. In the coordinates (lambda, k), K's section of E's plane is convex and
// symmetric; it holds the disc of radius M, as K does, and lies in the disc of radius
// sqrt(3) * M. Its chords along the lines have the lengths l(lambda) (in steps of k), concave in
// lambda, so l(lambda) >= l(0) * (1 - lambda / Lambda) up to the last line Lambda, and they do
// not increase for lambda >= 0. The lines lie h = |n0| / |b1| >= (sqrt(3) / 2) * |b1| apart
// (|n0| is the area of a mesh, and the basis is reduced), so l(0) >= 2M / |b1| >= sqrt(3) * M / h
// >= Lambda. The lines lambda <= Lambda / 3 then have l >= (2/3) * l(0) >= 2 * lambda and hold at
// least 2/9 of the points (up to one a line, of more than 680); on an interval of at least
// 2 * lambda consecutive k at least half of (phi(lambda) / lambda) * l are coprime to lambda;
// and with weights that do not increase, the mean of phi(lambda) / lambda over these lines is
// at least the least mean over 1..x of any x, which is above 0.6 for every x up to 2 * 10^6 (the
// tests compute it; there are fewer than sqrt(3) * 10^6 + 1 lines). So at least
// (2/9) * 0.6 / 2 = 1/15 of the tuples, less the rounding: more than a twentieth.
// The exact number there: by Moebius inversion over the common divisor d of (lambda, k), the
// points with lambda >= 1 and gcd 1 are sum over d of mu(d) * P(floor(M / d)), P(m) the points
// of [-m, m]^3 with lambda >= 1 (d * u lies in K exactly when u lies in [-floor(M/d),
// floor(M/d)]^3). floor(M / d) takes fewer than 2 * sqrt(M) values, each one count of BoxLines,
// and the sums of mu over their runs of d come from a sieve up to M: some milliseconds for
// M = 10^6, and a few megabytes while it runs.
//
// Arithmetic: n has 32-bit components, so b1, b2 and c stay below 2^34 (search/plane_lattice.h)
// and the points of K, with M <= 10^6, below 2^20; there are fewer than 2^45 of them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "search/plane_lattice.h"
#include "search/whole_numbers.h"
#include "search/whole_setting.h"

namespace aufgaben::gerade_ebene {

// Up to this many lines every tuple is a direction.
inline constexpr Int128 kExactLines = 1024;

// v turned so that its first component that is not 0 is positive.
Whole3 leading_positive(const Whole3& v);

// gcd(a, b) for |a|, |b| < 2^63, in 64-bit words: the tests of primitivity in the listings.
inline std::int64_t gcd64(Int128 a, Int128 b) {
  return gcd(static_cast<std::int64_t>(a), static_cast<std::int64_t>(b));
}

class PlaneDirections {
 public:
  PlaneDirections() = default;  // no direction
  // The directions of [-M, M]^3, 1 <= M <= 10^6, in the lattice whose reduced basis is `basis`
  // (that of {u in Z^3 : n . u = 0}, n != 0 with 32-bit components). O(exact_lines) counts at
  // most; another bound than kExactLines is for tests of the way of many lines on small cubes.
  PlaneDirections(const ReducedBasis& basis, Int128 M, Int128 exact_lines = kExactLines);

  // How many tuples a draw chooses from: 0 exactly when there is no direction.
  Int128 tuples() const { return tuples_; }
  // Whether every tuple is a direction (few lines).
  bool exact() const { return exact_; }
  // The direction of tuple `index`, 0 <= index < tuples(), or nothing where the tuple names
  // none. O(log M) counts where exact, else O(log^2).
  std::optional<Whole3> at(Int128 index) const;
  // How many directions there are: tuples() where exact, else by Moebius inversion (above).
  Int128 count() const;

  // The listing in the order of the tuples, in units: b1 (where it lies in K), then each line
  // lambda = 1..last. Hands the directions of unit `unit` < units() to fn(const Whole3&).
  Int128 units() const { return (has_b1_ ? 1 : 0) + last_line_; }
  template <typename Fn>
  void for_each_in(Int128 unit, Fn&& fn) const;
  // The steps of a listing of them all: one a unit and one a point of the lines.
  Int128 listing_cost() const { return units() + points_; }

 private:
  struct Line {
    Int128 lambda;
    Interval k;
    Int128 end;  // the running sum of the coprime k up to and with this line
  };

  Whole3 point(Int128 lambda, Int128 k) const {
    return leading_positive(lambda * family_.c + k * family_.v);
  }

  Int128 M_ = 0;
  LineFamily family_;  // (c, b1)
  BoxLines lines_;     // of K
  bool has_b1_ = false;
  Int128 last_line_ = 0;  // the last line lambda >= 1 that meets K, or 0
  Int128 points_ = 0;     // the points of K on the lines 1..last_line_
  Int128 before_ = 0;     // the points of K on the lines below 1, in BoxLines' ranks
  bool exact_ = true;
  std::vector<Line> exact_lines_;
  Int128 tuples_ = 0;
};

template <typename Fn>
void PlaneDirections::for_each_in(Int128 unit, Fn&& fn) const {
  if (has_b1_) {
    if (unit == 0) {
      fn(static_cast<const Whole3&>(leading_positive(family_.v)));
      return;
    }
    --unit;
  }
  const Int128 lambda = unit + 1;
  const Interval on = lines_.on_line(lambda);
  for (Int128 k = on.lo; k <= on.hi; ++k) {
    if (gcd64(lambda, k) == 1) fn(static_cast<const Whole3&>(point(lambda, k)));
  }
}

}  // namespace aufgaben::gerade_ebene
