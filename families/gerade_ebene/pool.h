// The pools of the family gerade-ebene: the lines g: X = A + t * w in their position to the plane
// E: n . x = C, one pool for each case, every exercise once, listed, counted and drawn exactly
// uniformly from any range.
//
// The pool of a setting (n != 0, the range L..U, Q = [L, U]^3, D = U - L, the direction bound M,
// the least |t| T0 = least_t): the lines (A, w), A a whole point of Q and w in W, the whole
// primitive w with components in -M..M whose first component that is not 0 is positive, in one
// of three cases:
//   schneidend: n . w != 0, t = (C - n . A) / (n . w) whole with |t| >= T0, S = A + t * w in Q;
//   parallel:   n . w = 0 and n . A != C;
//   enthalten:  n . w = 0 and n . A = C.
//
// (1) schneidend as points of E and steps. A line of the pool gives S = A + t * w, a whole point
// of E in Q, and the step v = S - A = t * w. Conversely, a whole point S of E in Q and a whole
// v with A = S - v in Q, n . v != 0, tau = gcd(v) >= T0 and u = v / tau in -M..M give the line
// (A, w) with w = +-u turned to its positive first component and t = +-tau alike: n . A =
// C - n . v, so (C - n . A) / (n . w) = n . v / (n . w) = t. So the pool is the triples
// (tau, u, S): tau >= T0, u primitive (of either sign) with components in -M..M and n . u != 0,
// S in E ∩ Q with S - tau * u in Q; each line is one triple. S - tau * u lies in Q exactly when
// u_i lies in [ceil((S_i - U) / tau), floor((S_i - L) / tau)] for each i: u lies in the box
// W(S, tau) of these intervals cut to -M..M. It holds 0, and at most k(tau) = min(floor(D / tau)
// + 1, 2M + 1) values in each coordinate; for tau > D it is {0}, so tau runs up to D.
//
// (2) Short steps, tau <= D / 2. The tau fall into blocks: [T0, floor(D / (2M))] (where M bounds
// u before the range does), then [tau0, tau0 + floor(tau0 / 8)] up to D / 2; each block has
// k_b = k(tau0) for its first tau0, the largest of the block. A tuple is (tau, S, j): tau of a
// block, S one of the N_E points of E ∩ Q (drawn uniformly, search/affine_plane_lattice.h), and
// j in [0, k_b)^3. It names u_i = lo_i + j_i with W(S, tau)_i = [lo_i, hi_i] where u_i <= hi_i,
// and the exercise (tau, u, S) where u is primitive with n . u != 0. Each exercise with
// tau <= D / 2 is named by exactly one tuple (its tau, its S, j_i = u_i - lo_i < k_b), so by each
// trial with the same chance. There are N_E * W of them, W = sum over the blocks of
// |block| * k_b^3.
// Why S first and u from S's box: u drawn from the whole cube [-M, M]^3 would miss almost always
// on narrow ranges with a large M (only |u_i| <= D / tau fit), and u in a cube cut to the range
// would miss most S near the faces of Q; the anchor A drawn first would need t whole, a chance
// of 1 / |n . u|. The box of each S is what fits it, on wide ranges with a small M (the first
// block, k = 2M + 1) as on narrow ones with a large M (k = D / tau + 1), and the bound below
// holds for every range and every M alike.
// At least 1/35 of them name an exercise, whatever E and S are. For tau <= D / 2 one of S_i - L
// and U - S_i is at least D / 2, so W(S, tau) holds a cube [0, c]^3 turned by signs, c =
// min(M, floor(D / (2 * tau))) >= 1, and (c + 1) / k_b >= 4/9 in each coordinate: where c = M,
// (M + 1) / (2M + 1) > 1/2; else c + 1 >= (x + 1) / 2 for x = D / tau, and k_b <= D / tau0 + 1 <=
// (9/8) * x + 1. In such a cube at least a third of the points are primitive with n . u != 0: on
// each line along an axis j with n_j != 0 at most one point has n . u = 0, (c + 1)^2 of them with
// 0; the other points that are not primitive are g * p with g >= 2 and p primitive in
// [0, floor(c / g)]^3, at most sum over g = 2..c of ((c / g + 1)^3 - 1) <= (zeta(3) - 1) * c^3 +
// 3 * (zeta(2) - 1) * c^2 + 3c * ln(c); for c >= 10 the two together stay below 2/3 of the
// (c + 1)^3 points, and for c < 10 the tests count them. So a trial hits with a chance of at least
// (4/9)^3 / 3 = 64/2187 > 1/35.
//
// (3) Long steps, tau > D / 2, from m = max(T0, floor(D / 2) + 1) to D. Then |u_i| <= D / tau < 2,
// and the boxes W(S, tau) are too thin for (2)'s bound. Two ways, the first where it costs
// little:
// (a) One more block of (2), [m, D] with k = 2: its 8 * N_E tuples a tau are wasted where S lies
//     in the middle of Q, and it is taken where it adds at most half to W: then a trial still
//     hits with a chance above (2/3) * 64/2187 > 1/52 (so for T0 = 1 and D >= 4).
// (b) Else each of the at most 26 u in {-1, 0, 1}^3 with n . u != 0 apart: (tau, u, S) is an
//     exercise where S lies in B(tau * u) = Q ∩ (Q + tau * u), the box with the sides
//     [L + max(0, tau * u_i), U + min(0, tau * u_i)], which shrinks as tau grows. The tau fall
//     into the blocks [m], [m + 1, m + 4], [m + 5, m + 20], ... (4^a of them, the last cut at D),
//     and the box H_a of the first tau of a block holds B(tau * u) for every tau of the block. A
//     tuple (u, tau, i) of a block, i a rank of E ∩ H_a, names (tau, u, S) where S lies in
//     B(tau * u): each exercise once. At least a fifth of these tuples hit: block a >= 1 has
//     4^a * |E ∩ H_a| tuples, at most four times the exercises of block a - 1, whose 4^(a-1) tau
//     each have B(tau * u) around H_a; block 0 names exactly its exercises: Z_B <= P_0 + 4P <=
//     5P. The blocks of a u end at the first whose box holds no point of E (the later lie in
//     it). Set-up: at most 26 * 17 counts of E in a box, O(log) each.
// So a trial of schneidend hits with a chance of at least 1/52, in every range and for every M.
//
// (4) parallel and enthalten are products: an anchor A times a direction w along E
// (families/gerade_ebene/directions.h), drawn apart by two uniform numbers, which is uniform on
// the product. enthalten: A uniform in E ∩ Q, every tuple an anchor. parallel: A uniform in Q
// (its rank in ascending (x1, x2, x3)), an anchor where n . A != C; at least half are, as E
// holds at most (D + 1)^2 of the (D + 1)^3 points of Q (one above each point of a coordinate
// plane) for D >= 1, and for D = 0 the one point is an anchor or the pool is empty (Z = 0). The
// directions' tuples are all directions where E's lattice has few lines in the cube, and at least
// a twentieth where it has many. So a trial of enthalten hits with a chance of at least 1/20, one
// of parallel with at least 1/40.
//
// (5) Tuples beyond 126 bits. N_E <= (D + 1)^2 <= 2^64 and W <= D * (2M + 1)^3 < 2^95, so
// schneidend's Z = N_E * W + Z_B may pass 2^126 (for large M on the widest ranges), and so may
// parallel's (D + 1)^3 times its directions. A trial never forms Z. schneidend draws
// x < W + q + 1 with Z_B = q * N_E + r: x < W is a tuple of (2), with S drawn uniformly; else
// with y < N_E, the rank of S, (x - W) * N_E + y < Z_B is the tuple of (3b), and where it is not,
// x is drawn again (less than half of the time): uniform on the Z tuples. parallel draws the
// anchor and the direction apart. proposal_size() is Z where Z < 2^126, the most that
// uniform_below_128 draws from, and kMostTuples beyond (approximate_proposal_size() has it as a
// double); the same cut holds for listing_cost() and exact_size().
//
// (6) Listing. schneidend: S in E's order (ascending (x1, x2, x3)), then u in W(S, T0) in
// ascending (u1, u2, u3), then tau from T0 to the last tau of (S, u), the least over u_i != 0 of
// floor((S_i - L) / u_i) or floor((U - S_i) / -u_i): each of these tau is an exercise. It visits
// k(T0)^3 boxes' points for each S and one step for each exercise; the parts are spans of the
// pairs (S, u1). parallel and enthalten: the anchors in their order (the points of Q in ascending
// (x1, x2, x3) without E's; E's in E's order), each with every direction in the directions'
// order; the parts are spans of the pairs (anchor, unit of the directions).
//
// (7) Exact sizes: schneidend as the sum over (tau, u) of |E ∩ B(tau * u)| where the pairs are at
// most kCountedPairs (small ranges), else nothing; parallel and enthalten as their products.
//
// Arithmetic. n has 32-bit components and |C| < 2^64 (well_formed), the coordinates are 32-bit
// numbers, D < 2^32 and M <= 10^6: |n . A| < 3 * 2^62, |n . u| < 3 * 2^51, every box's bounds
// stay within Q, N_E <= 2^64, W < 2^95 and Z_B <= 26 * D * N_E < 2^101. Everything is exact in
// 128 bits, the sums that may pass 2^126 cut there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <variant>
#include <vector>

#include "families/gerade_ebene/directions.h"
#include "families/gerade_ebene/setting.h"
#include "search/affine_plane_lattice.h"
#include "search/whole_numbers.h"
#include "search/whole_setting.h"

namespace aufgaben::gerade_ebene {

// The most tuples proposal_size() says: 2^126 - 1 (5).
inline constexpr Int128 kMostTuples = (Int128{1} << 126) - 1;
// (7): up to this many pairs (tau, u), some milliseconds of counts.
inline constexpr Int128 kCountedPairs = 4096;

// The least share of a case's trials that hit, by (2) to (4).
double least_hit_share(Case lage);

// The lines of schneidend: (1) to (3).
class CrossingLines {
 public:
  explicit CrossingLines(const Setting& setting);

  Int128 proposal_size() const;
  double approximate_proposal_size() const;
  std::optional<Key> trial(std::mt19937_64& engine) const;
  Int128 listing_cost() const;
  void list(std::size_t part, std::size_t parts, const std::function<void(const Key&)>& take) const;
  std::optional<Int128> exact_size() const;

 private:
  // (2): tau = first..last with k values a coordinate, and the running sum of |block| * k^3.
  struct ShortBlock {
    Int128 first, last, k, end;
    Int128 tuples() const { return (last - first + 1) * k * k * k; }
  };
  // (3b): tau = first..last for the step u, the box of the first tau with its count of E's
  // points, and the running sum of the tuples. (The box's points are found again in a trial:
  // some hundred blocks of them would cost more to keep than to count.)
  struct LongBlock {
    Whole3 u;
    Int128 first, last;
    Box box;
    Int128 count;
    Int128 end;
    Int128 tuples() const { return (last - first + 1) * count; }
  };

  bool in_range(const Whole3& x) const;
  // B(tau * u): where S lies for the step tau * u.
  Box step_box(const Whole3& v) const;
  // W(S, tau): the interval of u_i.
  Interval step_interval(const Whole3& S, int i, Int128 tau) const;
  std::optional<Key> short_trial(Int128 x, std::mt19937_64& engine) const;
  std::optional<Key> long_trial(Int128 r, std::mt19937_64& engine) const;
  // The exercises of S with u1 = lo_1 + j1 for j1 in [j_from, j_to), in the listing's order.
  void list_at(const Whole3& S, Int128 j_from, Int128 j_to,
               const std::function<void(const Key&)>& take) const;

  bool empty_ = true;
  Whole3 n_;
  Int128 L_ = 0, U_ = -1, D_ = -1, M_ = 0, T0_ = 1;
  AffinePlaneLattice plane_;
  PlanePointsInBox points_;  // E ∩ Q
  Int128 N_E_ = 0;
  std::vector<ShortBlock> short_;
  Int128 W_ = 0;
  std::vector<LongBlock> long_;
  Int128 Z_B_ = 0, q_ = 0;  // Z_B = q * N_E + r
  Int128 k0_ = 0;           // k(T0): the values of u1 a listing tries for each S
};

// The lines of parallel and enthalten: (4).
class LinesAlongE {
 public:
  LinesAlongE(const Setting& setting, bool contained);

  Int128 proposal_size() const;
  double approximate_proposal_size() const;
  std::optional<Key> trial(std::mt19937_64& engine) const;
  Int128 listing_cost() const;
  void list(std::size_t part, std::size_t parts, const std::function<void(const Key&)>& take) const;
  std::optional<Int128> exact_size() const;

 private:
  // The point of Q of rank `a` in ascending (x1, x2, x3).
  Whole3 point_of_Q(Int128 a) const;
  bool on_E(const Whole3& A) const { return dot(n_, A) == C_; }

  bool contained_ = false;
  Whole3 n_;
  Int128 C_ = 0, L_ = 0, D_ = -1;
  AffinePlaneLattice plane_;
  PlanePointsInBox points_;  // E ∩ Q
  Int128 anchors_ = 0;       // the anchors' tuples: N_E, or (D + 1)^3
  Int128 anchor_count_ = 0;  // the anchors
  PlaneDirections directions_;
};

class Pool {
 public:
  // The pool of `lage`. Empty where the setting is not well formed. Set-up: one count of E in a
  // box, up to some 170 blocks of tau, and for (3b) up to 26 * 17 more counts; for parallel and
  // enthalten up to kExactLines counts of the directions.
  Pool(const Setting& setting, Case lage);

  Case lage() const { return lage_; }
  // Z: how many tuples one trial draws from; 0 only when the pool is empty. Cut at kMostTuples
  // (5).
  Int128 proposal_size() const;
  // Z as a floating-point number, also beyond kMostTuples.
  double approximate_proposal_size() const;
  // One trial: a uniform tuple of Z, and the exercise it names where it names one: each with
  // the chance 1 / Z; at least least_hit_share(lage()) of the trials hit. Draws with
  // search/random_numbers.h only; O(log^2) at most. Nothing where the pool is empty.
  std::optional<Key> trial(std::mt19937_64& engine) const;
  // About how many steps list() takes over all its parts (6), cut at kMostTuples.
  Int128 listing_cost() const;
  // The exercises in the order of (6), in `parts` spans of about equal work; span `part` hands
  // them to `take`. const and without state: spans may run side by side. Nothing where
  // part >= parts.
  void list(std::size_t part, std::size_t parts, const std::function<void(const Key&)>& take) const;
  // The exact size where (7) has it and it is below 2^126, else nothing.
  std::optional<Int128> exact_size() const;

 private:
  Case lage_;
  std::variant<CrossingLines, LinesAlongE> lines_;
};

}  // namespace aufgaben::gerade_ebene
