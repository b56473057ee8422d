// The whole directions orthogonal to w, and the lattice points of a box among them, found and
// counted without visiting what lies in between.
//
// Lambda = {u in Z^3 : u . w = 0} is a lattice of rank 2 for w != 0. Given a primitive v in
// Lambda and a c that completes it to a basis, every u in Lambda is lambda*c + n*v for exactly
// one whole pair (lambda, n): Lambda falls into the lines of the family (c, v), numbered by
// lambda. Inside a box the n of one line form an interval, whose ends are the largest of up to
// three lower bounds (a_i + b_i*lambda) / d_i and the smallest of up to three upper bounds, all
// linear in lambda. Summing the interval lengths over a stretch of lines is therefore a sum of
// floors of linear functions, which Euclid's algorithm evaluates in O(log) steps (floor_sum);
// and the first line at or after lambda0 that holds a point follows by doubling and halving a
// stretch until it is one line long, in at most 2*log2(lines + 1) + 3 such counts.
//
// Everything is exact, and these are the bounds that the search, the sampler and
// search/whole_numbers.h rely on. For w with 32-bit components the area of a mesh of Lambda is
// |w| / gcd(w) < 2^32. The reduced basis has |b1| <= |b2| and |b1| * |b2| <= 2/sqrt(3) times
// that area, and every family's c is shortened along v to within |v| / 2 of the shortest, so
// the components of b1, b2, c and v stay below 2^34. Box bounds are 33-bit numbers (the range
// and the box of one t and k), so a point of a box has |u| < 2^34, and the number of its line,
// |u x v| / area, stays below 2^34 for every family the search uses (the rows, b1, b2, and the
// primitive directions with u3 or u1 constant). So every bound (a + b*lambda) / d below has
// |a|, |b|, |d| < 2^68, every product formed from them stays below 2^103, and 128-bit integers
// never overflow.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "search/small_list.h"
#include "search/whole_numbers.h"
#include "search/whole_setting.h"

namespace aufgaben {

// v divided by the gcd of its components; v != 0.
Whole3 primitive(const Whole3& v);

// The whole numbers lo..hi; empty when lo > hi.
struct Interval {
  Int128 lo = 1;
  Int128 hi = 0;

  bool empty() const { return lo > hi; }
  bool contains(Int128 x) const { return lo <= x && x <= hi; }
  Int128 size() const { return empty() ? 0 : hi - lo + 1; }
  Interval operator&(const Interval& o) const {
    return {lo > o.lo ? lo : o.lo, hi < o.hi ? hi : o.hi};
  }
  friend bool operator==(const Interval&, const Interval&) = default;
};

// The union of at most two intervals, as disjoint intervals in ascending order; intervals that
// overlap or touch are merged, empty ones left out.
class IntervalUnion {
 public:
  void add(const Interval& in) {
    if (in.empty()) return;
    for (Interval& part : parts_) {
      if (in.lo <= part.hi + 1 && part.lo <= in.hi + 1) {
        part = {std::min(part.lo, in.lo), std::max(part.hi, in.hi)};
        return;
      }
    }
    parts_.push_back(in);
    if (parts_.size() == 2 && parts_[1].lo < parts_[0].lo) std::swap(parts_[0], parts_[1]);
  }
  std::size_t size() const { return parts_.size(); }
  const Interval* begin() const { return parts_.begin(); }
  const Interval* end() const { return parts_.end(); }

 private:
  SmallList<Interval, 2> parts_;
};

// The whole x with lo <= a*x <= hi; unbounded (to +-2^100) when a = 0 and lo <= 0 <= hi.
Interval solve_linear(Int128 a, Int128 lo, Int128 hi);

// The coordinate plane (i, j), j = i % 3 + 1, in which the projection of (b1, b2) has the
// largest determinant det = b1_i * b2_j - b1_j * b2_i (never 0 for a basis of Lambda): there a
// lattice vector u is read off as u = x*b1 + y*b2 with x = (u_i*b2_j - u_j*b2_i) / det and
// y = (b1_i*u_j - b1_j*u_i) / det.
struct CoordinatePlane {
  int i = 1;
  int j = 2;
  Int128 det = 0;
};

// A Lagrange-reduced basis of a lattice of rank 2: |b1| <= |b2| and 2*|b1 . b2| <= |b1|^2, so
// b1 is a shortest vector and |b1| * |b2| <= 2/sqrt(3) times the area of a mesh.
struct ReducedBasis {
  Whole3 b1;
  Whole3 b2;
};

// A reduced basis of {u in Z^3 : u . w = 0}, for w != 0 with 32-bit components.
ReducedBasis plane_lattice_basis(const Whole3& w);

// The plane where `basis` is widest.
CoordinatePlane widest_plane(const ReducedBasis& basis);

// The lines of the lattice parallel to v: line lambda holds lambda*c + n*v for every whole n.
struct LineFamily {
  Whole3 c;
  Whole3 v;
};

// The family along `v`, a primitive vector of the lattice that `basis` spans; c is as short as
// v allows.
LineFamily line_family(const ReducedBasis& basis, const Whole3& v);

// The family of rows, along v = (w3, 0, -w1) / gcd(w1, w3): each line is one plane of constant
// u2 = lambda*c2, with c2 > 0 and v3 > 0, so that lines and n ascend as (u2, u3) does. w1 != 0.
LineFamily row_family(const ReducedBasis& basis, const Whole3& w);

// A box of whole directions: component i of u in u[i].
struct Box {
  constexpr Interval& operator[](int i) { return u[static_cast<std::size_t>(i - 1)]; }
  constexpr const Interval& operator[](int i) const { return u[static_cast<std::size_t>(i - 1)]; }

  std::array<Interval, 3> u;
};

// Sum of floor((a*x + b) / m) for x = 0 .. n-1, with m > 0 and n >= 0.
Int128 floor_sum(Int128 n, Int128 m, Int128 a, Int128 b);

// The lattice points of one box, line by line in one family. Box bounds within 2^33.
class BoxLines {
 public:
  BoxLines() = default;  // no lines
  BoxLines(const LineFamily& family, const Box& box);

  // Every line that meets the box, where the box is taken with real coordinates. Lines outside
  // hold no point; lines inside may hold none.
  const Interval& lines() const { return lines_; }
  // The n of line `lambda` whose points lie in the box.
  Interval on_line(Int128 lambda) const;
  // How many points the lines `lambdas` hold.
  Int128 count(Interval lambdas) const;
  // The point with `index` points before it, 0 <= index < count(lines()), lines taken in
  // ascending lambda and each line in ascending n: its (lambda, n).
  std::pair<Int128, Int128> select(Int128 index) const;
  // The first line at or after `from` that holds a point, or nothing. Each count it makes,
  // of one line or of a stretch, adds 1 to `tries`.
  std::optional<Int128> next_line_with_points(Int128 from, std::uint64_t& tries) const;

 private:
  // n >= (a + b*lambda) / d or n <= (a + b*lambda) / d, with d > 0.
  struct Bound {
    Int128 a;
    Int128 b;
    Int128 d;
  };

  std::array<Bound, 3> lower_{};
  std::array<Bound, 3> upper_{};
  int bounds_ = 0;
  Interval lines_;
};

}  // namespace aufgaben
