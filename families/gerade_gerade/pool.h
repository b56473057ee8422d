// The pools of the family gerade-gerade, one for each case: the lines h: X = B + t * v, with B a
// whole point of Q = [L, U]^3 and v a direction of H(M) (primitive, first component that is not
// 0 positive, components in -M..M; setting.h), in their relative position to g: X = A + s * w.
// q = U - L, n = q + 1; w0 = w / gcd(w), so that the whole points of g are A + j * w0, j whole;
// `along` is w0 turned to lead with a positive component: the one direction parallel to g.
//
// The pools, each (B, v) at most once (the key is (B, v)):
// - identisch: v = along and B = A + j * w0 in Q, j != 0 (B != A);
// - parallel: v = along and B in Q off g;
// - schneidend: v != along, and g and h meet in a whole point S of Q with S != A and S != B;
// - windschief: v != along and g, h do not meet; with the distance only those whose feet F_g (on
//   g) and F_h (on h) of the common perpendicular are whole points of Q, and with whole
//   distances as well only those with d(g, h) = |F_g F_h| whole.
// identisch and parallel are empty where |along|_max > M (the built-in w = (-1, 5, 7) needs
// M >= 7).
//
// The parametrisations, one to one:
// - schneidend: (S, v, t) with S = A + j * w0 in Q, j != 0, v != along, t != 0 and
//   B = S - t * v in Q. For (B, v) of the pool, S is the one point where the lines meet; it is a
//   whole point of g, so A + j * w0 with j != 0 (S != A), and S - B is whole and parallel to the
//   primitive v, so a whole multiple t * v, t != 0 (S != B). Conversely h through such a B meets g
//   in S and only there (v is not along g). |t| * |v|_max = |S - B|_max <= q makes
//   |v|_max <= M' = min(M, q).
// - windschief with the feet: (F_g, v, k, t) with F_g = A + j * w0 in Q, v != along,
//   n0 = (w0 x v) / gcd(w0 x v), F_h = F_g + k * n0 in Q with k != 0, and B = F_h - t * v in Q,
//   t whole. F_h - F_g is normal to w0 and to v, so it is the common perpendicular of g and the
//   line h through B with direction v, of length |k| * |n0| > 0: h is skew to g, with the feet
//   F_g and F_h. Conversely whole feet of a skew pair are a whole point of g, F_h - F_g a whole
//   multiple of the primitive n0 (k != 0: the lines do not meet), and F_h - B a whole multiple of
//   the primitive v. d^2 = k^2 * (n0 . n0): whole distances are those with n0 . n0 a square, a
//   test of v alone; there are none at all where w0 . w0 is no sum of two squares
//   (search/whole_distance.h: n0 is a direction normal to w0), as for the built-in w.
//
// Drawing. A pool's tuples are (o, i): o < O, a first level (a point S or F_g of g, or B), and
// i < I, the inner tuples, which run in segments of units of equal length; Z = O * I. A trial
// draws o and i uniformly (search/random_numbers.h), finds i's segment by bisection and decodes
// it. Each exercise of the pool is named by exactly one tuple, by the bijection of the
// parametrisation and the bounds below, so each comes with the chance 1/Z. Two mappings recur:
// "the x-th nonzero step": the whole s with P + s * d in Q (P in Q) form an interval around 0 of
// real length at most q / |d|_max (the coordinate where |d_i| is largest), so at most
// floor(q / |d|_max) of them are not 0 and at most floor(q / |d|_max) + 1 in all; an index below
// such a bound names the step of that rank, where there is one, and nothing beyond.
// - identisch: i < |{j != 0}| names j directly; Z is the pool.
// - parallel: i names B in Q (ascending x1, x2, x3) and misses B on g, at most n of the n^3
//   points (they differ in the coordinate where w0 has a component): at least 1 - 1/n^2 of the
//   trials hit (3/4 for n >= 2; for n = 1 the pool is the point or empty, and then Z = 0).
// - schneidend: o numbers S (j != 0), and i one of two supersets, the smaller one for the
//   setting (each names every exercise once, so the smaller Z is the larger share):
//   (S1) the directions: up to the table's reach (all of M' where M' <= kTableReach, else
//       where the blocks end, at most 3) each primitive v != along one by one, with
//       floor(q / |v|_max) nonzero steps of t; beyond, the blocks |v|_max in
//       [floor(m1 / 2) + 1, m1] from m1 = M' down, each all of H(m1) with floor(q / m0) steps,
//       missing the v below the block, not primitive or along g. B = S - t * v: t the x-th
//       nonzero step of S along v.
//   (S2) the points: B in Q for each S, v the direction of S - B, t = its gcd; misses B = S,
//       |v|_max > M and v along g.
//   The share is at least 1/64 for every range. Each S in Q has a far side in each coordinate
//   (max(S_i - L, U - S_i) >= q / 2); the absolute values x of a direction with |x|_max = m,
//   signed towards the far sides, lie on one of the at most 4 lines that the signs of x make,
//   and that line has at least floor(ceil(q / 2) / m) nonzero steps. Where M' <= q / 4 this is
//   at least q / (3 m), against the bound floor(q / m) of each of those lines in the table, so
//   the table hits at least 1/12 of what it weighs on the sign classes, 1/16 with the class of
//   `along` left out (its at most 3 other lines weigh at most a quarter of the table, which
//   holds the 13 lines of |x|_max = 1 but along, each of weight q); a block bounds its steps by q /
//   m0 < 2q / m and wastes the points below it, those not primitive and along's class: at least
//   half of H(m1) are in-block primitive lines (0.516 for m1 = 2, 0.73 for large m1), and the block
//   hits at least 1/48. Where M' > q / 4, S2 finds for each S the octant box of side e = min(M',
//   ceil(q / 2)) >= (q + 1) / 4 towards the far sides, whose points B != S off g's line give
//   directions within M': at least e^3 of the n^3 <= (4e)^3 points, 1/64. Measured: 0.3 to 1 (0.84
//   for the built-in line with M = 5 on every range from +-1000 to the full 32 bits).
// - windschief without the feet: o numbers B in Q and i a point v of H(M); misses v not
//   primitive, v along g, and v in the plane of g and B (the lines meet). The primitive lines of
//   H(M) less the at most 2M(M + 1) lines of a plane through 0 (a plane projects one to one into
//   a coordinate plane) are at least 0.59 of H(M) (M = 2; 0.83 for large M), and B on g, at most
//   n of the n^3, loses all: at least 2/5 hit.
// - windschief with the feet: o numbers F_g (j any), and i:
//   (T) up to the table's reach each v with its n0, where K = floor(q / |n0|_max) >= 1 (and
//       n0 . n0 a square for whole distances): K nonzero steps of k along n0 times
//       T = floor(q / |v|_max) + 1 steps of t along v (the unit: v and k);
//   (P) beyond it, the planes: for each block of directions [m0, m1] and each block of normals
//       |n0|_max in [r0, r1] (from r1 = min(q, R) down, R = floor(sqrt(3 * M^2 * w0 . w0)) >=
//       |w0| * |v|_2 >= |w0 x v| >= |n0|), the tuples (n0, k, a, mu, t):
//       n0 one of the (N - 1) / 2 points of the lattice Lambda = {u : u . w0 = 0} in [-r1, r1]^3
//       after 0 in BoxLines' order (search/plane_lattice.h; the order turns round under u -> -u,
//       so these are one of each pair +-n0), turned to lead with a positive component, missing
//       |n0|_max < r0 and n0 not primitive (or with whole distances n0 . n0 no square). Where
//       the box is fat (the rectangle of the coordinates x, y of its points in the reduced basis
//       holds at most 16 times its points), a trial draws the point instead by rejection from
//       that rectangle, uniformly among the box's points but 0, so each pair +-n0 with the same
//       chance as by its rank, in O(1) instead of O(log^2). With whole distances, where the box
//       holds more than 4096 points and the tuples of the whole lengths of
//       search/whole_distance.h for the box are fewer, n0 comes from those instead, missing
//       j > 1, the other sign and those beyond the box. k the rank among floor(q / r0)
//       nonzero steps; the directions v with w0 x v = a * n0 (a >= 1 picks one of +-v) are v = a *
//       c + mu * w0 for c = n0 x z made short along w0 (z . w0 = 1 short modulo Lambda: w0 x (n0 x
//       z) = n0), with a <= A = floor(floor(sqrt(3 * m1^2 * w0 . w0)) / r0) (a * |n0| = |w0 x v| <=
//       |w0| * sqrt(3) * m1) and mu the rank among floor(2 * m1 / |w0|_max) + 1 values of the
//       interval that keeps the coordinate of w0's largest component within m1, missing v
//       outside the block or not primitive; t the rank among floor(q / m0) + 1 steps.
//   Every v of the pool is in (T) or in one block of (P), and there its n0 (up to its sign),
//   k, a, mu and t are one tuple each, within the bounds. The share does not fall with the
//   range, as no bound depends on it but through the steps of k and t: for F_g in the middle
//   box [L + q/4, U - q/4]^3, every k with |k * n0|_max <= q/8 and then every t with
//   |t * v|_max <= q/8 stay in Q, at least 1/8 of each level's bound where q >= 8 |n0|_max, so
//   (T) hits at least f/64, f the share of g's points in Q that lie in the middle box (about
//   1/2 for a line through the middle of the range, as the built-in one on +-N). (P) adds the
//   constant waste of its blocks (normals below r0 or not primitive, about 1/2; the lines a and
//   the values mu that fall outside the cube's section, about 1/4 at the most distant normals of
//   a block; directions not primitive, 0.6), with whole distances the tuples of the coverings
//   that name no primitive normal of the block (all but some 3 %). Measured: (T) 0.33 to 0.71
//   on symmetric ranges (0.55 for the built-in line with M = 5 from +-1000 to the full 32 bits),
//   0.036 on 0..10^6 where g passes near a corner; (P) 0.017 to 0.09, with whole distances
//   0.001 to 0.005 (M = 10^6, +-10 to the full 32 bits).
//
// Listing: the units in the order of their tuples, o by o, each unit's exercises in ascending
// step (a unit of (S1), (T) or (P) has all its steps of t as the last level, and hands out every
// valid one at once). `parts` spans take the tuples in equal shares, and a unit goes to the span
// that holds its first tuple: the spans in ascending order are the whole order, and none is
// more than one unit longer than its share. The cost is the units plus what they hand out, at
// most Z; exact sizes only for identisch (the j) and parallel (n^3 less g's points in Q).
//
// Cost: the set-up weighs at most |H(kTableReach)| = 2456 directions in 64-bit words (some
// microseconds; 171 where there are blocks) and, for (P), counts the lattice points of at most 33
// boxes, O(log) each (some 10 to 40 us in all); its blocks are at most 21 times 33. With whole
// distances it makes a covering for each box of more than 4096 points, the costly part: up to
// about 0.7 ms for M = 10^6 on the full range. A trial is a bisection among the segments and
// O(1) words; for (P) a rejection of O(1) expected rounds or, in boxes that are not fat, the
// rank of a lattice point, O(log^2). Measured: 0.15 to 0.4 us a trial, 1 to 35 us a set-up.
//
// Arithmetic. Points of Q, A and w are 32-bit, v within 10^6, so n0 <= |w0 x v| < 2^52; z has
// components below 2^36 after its reduction, c = n0 x z below 2^70 before and 2^34 after its
// shortening, a * c below 2^87. The inner tuples stay below 2^78 for S1, 2^76 for (T), 2^104 for
// (P) (each block pair's product of bounds is at most about 30 * q^2 * m1 / |w0|_max), below
// 2^96 for the others. Z = O * I passes 2^126 only for windschief on ranges near the full 32
// bits: without the feet (n^3 * |H(M)|) from M of about 640, with them for short w and M near
// 10^6. proposal_size() then says kMostProposal and approximate_proposal_size() the product;
// the trials draw o and i on their own, uniformly as ever. (Those pools hold more exercises than
// 128 bits count.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>

#include "families/gerade_gerade/exercise.h"
#include "families/gerade_gerade/setting.h"
#include "search/whole_numbers.h"

namespace aufgaben::gerade_gerade {

// Where M' (M with the feet) is at most kTableReach, all its directions are weighed one by one
// at set-up, at most |H(8)| = 2456 of them; beyond it only those below the halving blocks, up
// to |v|_max = 3, and the rest in blocks.
inline constexpr std::int32_t kTableReach = 8;

// How a pool draws, for tests that put each way to the test on small boxes; the defaults are
// what the pools use.
struct PoolTuning {
  std::int32_t table_reach = kTableReach;
  // schneidend: the smaller of the two supersets, or one of them.
  enum class Superset { kSmaller, kDirections, kPoints };
  Superset superset = Superset::kSmaller;
  // windschief with whole distances: the normals n0 from the tuples of their whole lengths where
  // those are fewer than the lattice points of a box of more than 4096, always, or never.
  enum class WholeLengths { kWhereFewer, kAlways, kNever };
  WholeLengths whole_lengths = WholeLengths::kWhereFewer;
};

class Pool {
 public:
  // The pool of `lage` for `setting` (empty where !is_valid(setting)).
  Pool(const Setting& setting, Case lage, const PoolTuning& tuning = {});

  Case lage() const { return lage_; }

  // Z: how many tuples one trial draws from; 0 only when the pool is empty. Saturated at
  // kMostProposal where the tuples are more (only windschief on ranges near the full 32 bits
  // with a large M, see the derivation): the trials stay exact. kMostProposal is below 2^126,
  // the bound of what uniform_below_128 draws from, so that a caller may draw below Z itself.
  Int128 proposal_size() const;
  static constexpr Int128 kMostProposal = (Int128{1} << 126) - 1;
  // Z as a floating-point number, also beyond kMostProposal.
  double approximate_proposal_size() const;

  // One trial: a uniform tuple of Z and the exercise it names, where it names one. Each exercise
  // comes with the chance 1 / Z. Nothing where the pool is empty.
  std::optional<Key> trial(std::mt19937_64& engine) const;

  // About how many steps list() takes over all its parts (an upper bound: the tuples it visits
  // and the exercises it hands out).
  Int128 listing_cost() const;

  // The exercises in one fixed order, in `parts` spans of about equal work (by the tuples each
  // covers); span `part` hands its exercises to `take` in that order. const and without state:
  // spans may run side by side. Nothing where part >= parts.
  void list(std::size_t part, std::size_t parts, const std::function<void(const Key&)>& take) const;

  // The exact size where it is had without listing (identisch, parallel, and every empty pool),
  // else nothing.
  std::optional<Int128> exact_size() const;

  // Which superset schneidend draws from (for tests): true for the directions (S, v, t).
  bool draws_directions() const;

  class Scheme;

 private:
  Case lage_;
  std::shared_ptr<const Scheme> scheme_;
};

}  // namespace aufgaben::gerade_gerade
