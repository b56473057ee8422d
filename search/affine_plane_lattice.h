// The whole points of a plane E: n . x = C, and those of them in a box: counted, selected by
// their rank, listed row by row and drawn uniformly, without visiting what lies in between.
//
// With g = gcd(n) and n0 = n / g, E holds a whole point exactly when g divides C; then its whole
// points are x with n0 . x = C0 = C / g, and they form the coset P + Lambda of the lattice
// Lambda = {u in Z^3 : n0 . u = 0} (search/plane_lattice.h) for any one of them, P. Lambda has
// the reduced basis b1, b2 with b1 x b2 = +-n0 (its mesh has the area |n0|), and the lines of
// the family (c, v) with v = (0, -n0_3, n0_2) / gcd, turned so that v2 > 0 or else v3 > 0, and
// c turned so that c1 > 0 (where n0 is along the first axis: c = (0, 1, 0), v = (0, 0, 1)).
// v1 = 0, so the points P + lambda*c + m*v of one line share x1 = P1 + lambda*c1, and along a
// line x2 grows with m, or x2 stays and x3 grows: lines in ascending lambda, each in ascending
// m, are the points in ascending (x1, x2, x3). That is the order of the rows and of the ranks
// here. The points of E in a box Q are those of Lambda in Q - P, which BoxLines counts and
// selects in O(log) and O(log^2) steps.
//
// The point P of a box is the whole point of E nearest to the box's centre M (ties to the
// least in the order above), found in three steps, each exact:
// (1) From the whole M' = floor(M): with k the component where |n0_k| is largest and
//     delta = C0 - n0 . M' = q * n0_k + r (0 <= r < |n0_k|), the point M' + q*e_k + z lies on E
//     for any z with n0 . z = r. z = r*e for a Bezout vector e (n0 . e = 1), both then reduced
//     modulo Lambda: in the coordinate plane (i, j) where the basis is widest, z is written
//     x*b1 + y*b2 (x, y rational: the determinant there is +-n0_k) and the rounded
//     round(x)*b1 + round(y)*b2 taken off, which leaves |z_i| <= (|b1_i| + |b2_i|) / 2, the same
//     for j, and |z_k| <= 1 + |z_i| + |z_j| by the plane's equation. The components of b1 and b2
//     stay below 2^33 (|b1| * |b2| <= (2/sqrt(3)) * |n0| < 2^32 and |b1| >= 1), so e and z stay
//     below 2^35.
// (2) Where E meets the box (else there is nothing to find), |delta| <= |n0|_1 * (U - L + 1) / 2
//     for the box's widest side, and |n0|_1 <= 3 * |n0_k|, so |q| <= 3 * 2^31 + 1 for boxes of
//     32-bit bounds: the point of (1) lies within 2^36 of M.
// (3) The nearest point to M: for the point p of (1) and t = 2*(M - p), the real minimum of
//     |p + x*b1 + y*b2 - M|^2 lies at the solution (x*, y*) of the Gram system, whose
//     determinant is |b1 x b2|^2 = n0 . n0. The points with y = const lie on a line parallel to
//     b1, at the height h >= (sqrt(3)/2) * |b2| >= (sqrt(3)/2) * |b1| of the lines' spacing, so
//     the nearest has |y - y*| <= sqrt(1/4 + |b1|^2 / (4 h^2)) < 0.77 (the point of the nearest
//     line next to its foot is at most sqrt(|b1|^2 + h^2) / 2 away), and for each y the best x
//     is one of the two next to the minimum along the line. Four y and two x each are tried.
// The nearest point lies within sqrt(dist(M, E)^2 + rho^2) of M, with dist(M, E) at most half
// the box's diagonal and rho <= (|b1| + |b2|) / 2 <= 2^31 + 1/2 the covering radius of Lambda:
// below 4.3 * 10^9 for 32-bit bounds. So Q - P has bounds below 2^33, as BoxLines asks, and
// every point of Q - P is below 2^34.
//
// Arithmetic. n0 has components below 2^31 in magnitude, n0 . n0 < 3 * 2^62, the box's bounds
// are 32-bit numbers, and C is any 128-bit number: the test whether E meets the box compares C0
// with sums n0 . x below 3 * 2^62 and comes first. The Bezout vector of (1) before its
// reduction is below 2^62 in each component, and the products of a reduction below 2^96; the
// Gram system of (3) has t below 2^38, its numerators below 2^101. Everything is exact.
//
// Drawing. A uniform point of E in the box is the point of a uniform rank, or, where the box is
// fat, drawn by rejection: the coordinates (x, y) of the points P + x*b1 + y*b2 of the polygon
// where E meets the box lie in the rectangle of whole pairs between the least and the largest
// (x, y) at its vertices (where E meets an edge of the box: q * vertex has components below
// 2^64 for the component q of n0, so the products below 2^96), each point of the box once
// among them; where the rectangle holds at most kFatRatio times the points, pairs are drawn
// until one lies in the box, which is uniform among the points as well, in O(1) expected
// draws.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <utility>

#include "search/plane_lattice.h"
#include "search/whole_numbers.h"
#include "search/whole_setting.h"

namespace aufgaben {

class PlanePointsInBox;

// The plane E: n . x = C with its whole points.
class AffinePlaneLattice {
 public:
  // n with 32-bit components, any C. n = 0 is no plane: it has no points.
  AffinePlaneLattice(const Whole3& n, Int128 C);

  // Whether E holds a whole point: n != 0 and gcd(n) divides C.
  bool has_whole_points() const { return has_points_; }
  // gcd(n), n0 = n / gcd(n) and C0 = C / gcd(n) (the latter where E has whole points).
  Int128 normal_gcd() const { return g_; }
  const Whole3& primitive_normal() const { return n0_; }
  Int128 primitive_level() const { return C0_; }
  // A reduced basis of {u in Z^3 : n . u = 0}: b1 x b2 = +-n0, |b1| <= |b2|. n != 0.
  const ReducedBasis& basis() const { return basis_; }

  // The whole points of E in `box`, whose bounds must be 32-bit numbers (empty sides allowed).
  // O(log) counts of BoxLines.
  PlanePointsInBox in_box(const Box& box) const;

 private:
  // z reduced modulo Lambda in the widest plane: (1).
  Whole3 reduce(const Whole3& z) const;

  Whole3 n0_;
  Int128 g_ = 0;
  Int128 C0_ = 0;
  bool has_points_ = false;
  ReducedBasis basis_;
  CoordinatePlane plane_;               // where the basis is widest
  int k_ = 3;                           // the remaining axis: |n0_k| is largest
  LineFamily rows_;                     // the family (c, v) of the rows
  Whole3 bezout_;                       // n0 . bezout_ = 1, reduced
  Int128 g11_ = 0, g12_ = 0, g22_ = 0;  // the Gram matrix of b1, b2
};

// The whole points of E in one box, in ascending (x1, x2, x3): a value of some 800 bytes that
// keeps what it needs of its plane.
class PlanePointsInBox {
 public:
  // Where drawing by rejection may try at most this many pairs per point on average.
  static constexpr Int128 kFatRatio = 8;

  PlanePointsInBox() = default;  // no points

  // How many there are.
  Int128 count() const { return count_; }
  // The point with `index` points before it, 0 <= index < count(). O(log^2).
  Whole3 select(Int128 index) const;
  // Hands the points from rank `index` on to fn(const Whole3&), in their order, until fn
  // returns false or they end: one step a point, and O(log) counts where rows without points
  // are skipped. 0 <= index; nothing where index >= count().
  template <typename Fn>
  void for_each_from(Int128 index, Fn&& fn) const;
  // The whole point of E nearest to the box's centre, where it lies in the box (ties to the
  // first in the order); else, where E has points in the box, the middle one of them in the
  // order (rank count() / 2); nothing where it has none.
  std::optional<Whole3> near_centre() const;
  // A uniformly drawn point, count() > 0: the point of a uniform rank, O(log^2), or where the
  // box is fat one drawn by rejection, O(1) expected draws of uniform_below_128.
  Whole3 uniform(std::mt19937_64& engine) const;
  // Whether x is a whole point of E in the box.
  bool contains(const Whole3& x) const;
  // Whether uniform() goes by rejection.
  bool fat() const { return fat_; }

 private:
  friend class AffinePlaneLattice;

  Whole3 at(Int128 lambda, Int128 m) const { return P_ + lambda * rows_.c + m * rows_.v; }
  bool in_box(const Whole3& x) const {
    return box_[1].contains(x[1]) && box_[2].contains(x[2]) && box_[3].contains(x[3]);
  }

  Box box_;
  Whole3 n0_;
  Int128 C0_ = 0;
  Whole3 P_;  // the point of E nearest the centre
  LineFamily rows_;
  ReducedBasis basis_;
  BoxLines lines_;  // of Q - P
  Int128 count_ = 0;
  bool fat_ = false;
  Interval x_, y_;  // the rectangle of (x, y) where fat
};

template <typename Fn>
void PlanePointsInBox::for_each_from(Int128 index, Fn&& fn) const {
  if (index < 0 || index >= count_) return;
  auto [lambda, m] = lines_.select(index);
  while (true) {
    const Interval on = lines_.on_line(lambda);
    Whole3 x = at(lambda, m);
    for (; m <= on.hi; ++m, x = x + rows_.v) {
      if (!fn(static_cast<const Whole3&>(x))) return;
    }
    std::uint64_t tries = 0;
    const std::optional<Int128> next = lines_.next_line_with_points(lambda + 1, tries);
    if (!next) return;
    lambda = *next;
    m = lines_.on_line(lambda).lo;
  }
}

}  // namespace aufgaben
