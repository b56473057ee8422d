// The exercises of the family lot-ebene: from a point R the perpendicular is dropped onto the
// plane E: n . x = C; its foot point F, the distance d(R, E) and the mirror point R' = 2F - R.
//
// The pool of a setting (n != 0, C, the range L..U, Q = [L, U]^3): every whole point R of Q,
// R not on E, whose foot point F = R - ((n . R - C) / (n . n)) * n is whole and lies in Q; with
// the mirror point, only those whose R' lies in Q as well. Empty where E has no whole point
// (gcd(n) does not divide C) and where whole distances are asked for but n0 . n0 is no square.
//
// The bijection. With g = gcd(n), n0 = n / g and C0 = C / g: n . R - C = g * (n0 . R - C0) and
// n . n = g^2 * (n0 . n0), so R - F = k * n0 with k = (n0 . R - C0) / (n0 . n0). F is whole
// exactly when k is (n0 is primitive: k * n0 whole makes k whole), and R lies off E exactly
// when k != 0. Conversely, a whole point F of E and a whole k != 0 give R = F + k * n0, whose
// foot point is F (R - F is normal to E, F lies on E) with that k. So the pool is the pairs
// (F, k) of a whole point F of E and a whole k != 0 with F and F + k * n0 in Q (and with the
// mirror point, R' = F - k * n0 in Q), each R once. Then s = (C - n . R) / (n . n) = -k / g,
// d = |k| * |n0| and d^2 = k^2 * (n0 . n0): every d is whole exactly when n0 . n0 is a square.
//
// The boxes of k. F and F + k * n0 in Q is F in B_k = Q ∩ (Q - k * n0), the box with the sides
// [max(L, L - k * n0_i), min(U, U - k * n0_i)]; with the mirror point B_k = Q ∩ (Q - k * n0) ∩
// (Q + k * n0), the sides [L + |k * n0_i|, U - |k * n0_i|]. For k' = t * k with t >= 1, B_k'
// lies in B_k (Q is convex, and F + k * n0 lies between F and F + k' * n0; the same for -n0):
// the boxes shrink as |k| grows in each sign. So the k whose box holds a point of E are
// 1..K+ and -K-..-1, with K+- at most K = (U - L) / max |n0_i| (halved with the mirror point):
// beyond it B_k is empty.
//
// Listing: k by k in ascending order, -K-, ..., -1, 1, ..., K+, and for each k the whole points
// F of E in B_k in ascending (x1, x2, x3), row by row (search/affine_plane_lattice.h), each
// giving R = F + k * n0. K+- follow by bisection on whether B_k holds a point. Where the k are
// at most kCountedKs, every B_k is counted: their sum is the exact size of the pool (a sum of
// lattice counts, O(log) each), and the parts of a listing are spans of equal length of the
// order. Where they are more, the parts are spans of whole k of about equal work, estimated from
// the counts at the first k of the blocks below, linear in between.
//
// Drawing, exactly uniformly from any range. The k of each sign fall into the blocks
// [2^j, 2^(j+1)) (the last cut at K), and the box H_j of the first k of a block holds B_k for
// every k of the block. A trial draws one of
//     Z = sum over the blocks of |block| * |E ∩ H_j|
// tuples (block, k, i) uniformly (the block with the chance of its share of Z, then k and i
// uniformly in it), takes F as the point of rank i of E in H_j (or where H_j is fat, a point
// drawn by rejection instead, which comes with the same chance), and names the exercise
// R = F + k * n0 where F lies in B_k (R in Q, and with the mirror point R' in Q). Each exercise
// (F, k) is named by exactly one tuple: its k lies in one block, and F, which lies in B_k and so
// in H_j, has one rank there. So each comes back with the chance 1 / Z per trial.
// The share of hits is at least a third, in every range: block j >= 1 has 2^j k's, each with
// B_k inside H_j; block j - 1 has 2^(j-1) k's, each with B_k around B_(2^j) = H_j. So
// |block_j| * |E ∩ H_j| is at most twice the exercises of block j - 1, and block 0 (the k = 1
// or -1 alone) names its exercises alone: Z <= P_0 + 2 * P <= 3 * P for the P exercises of each
// sign.
// Cost: the set-up counts the points of E in one box per block, at most 2 * 32 blocks, O(log)
// each; a trial is O(1) expected where H_j is fat (as in wide ranges), else O(log^2) for the
// rank.
//
// Arithmetic. n, L and U are 32-bit numbers. A plane that meets Q has |C| <= |n|_1 * 2^31 <=
// 3 * 2^62 (those that miss it have an empty pool, told before any product with C). R, F and R'
// lie in Q, |k| <= K < 2^32 and |k * n0_i| <= U - L < 2^32 (B_k is empty beyond), |n . R| <=
// 3 * 2^62, d^2 = |R - F|^2 < 3 * 2^64, and the pool and Z are at most 3 * 2^96. Everything is
// exact in 128 bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "families/lot_ebene/setting.h"
#include "family/rational.h"
#include "search/affine_plane_lattice.h"
#include "search/whole_numbers.h"
#include "search/whole_setting.h"

namespace aufgaben::lot_ebene {

// Where the k are at most this many, the pool is counted exactly and listed in spans of equal
// length: some milliseconds of counts.
inline constexpr Int128 kCountedKs = 2048;

// An exercise's identity: its point R.
struct Key {
  Point32 R;

  friend bool operator==(const Key&, const Key&) = default;
};

std::size_t hash(const Key& key);

// Everything an exercise shows.
struct Exercise {
  Whole3 R;
  Whole3 F;          // the foot point
  Int128 k = 0;      // R = F + k * n0
  Fraction s;        // (C - n . R) / (n . n) = -k / gcd(n): R + s * n = F
  Int128 d_squared;  // d(R, E)^2 = k^2 * (n0 . n0)
  Whole3 R_mirror;   // R' = 2F - R = F - k * n0
};

// The exercise of `key`, which must be one of the pool of `setting` (or of the same plane and
// range without the filters).
Exercise exercise_of(const Setting& setting, const Key& key);

class Pool {
 public:
  // O(log) counts of points of E in a box: one per block of k.
  explicit Pool(const Setting& setting);

  // Z: how many tuples one trial draws from; 0 only when the pool is empty.
  Int128 proposal_size() const { return total_; }
  // One trial: a uniform tuple of Z, and the exercise it names, where it names one. Each
  // exercise comes with the chance 1 / Z; at least a third of the trials hit. Nothing where
  // the pool is empty.
  std::optional<Key> trial(std::mt19937_64& engine) const;
  // About how many steps list() takes over all its parts: Z, which is between the pool and
  // three times it, and one for each k it looks at.
  Int128 listing_cost() const { return total_ + ks_; }
  // The exercises in ascending k, each k's in ascending F, in `parts` spans of about equal
  // work; span `part` hands them to `take`. const and without state: spans may run side by
  // side. Nothing where part >= parts.
  void list(std::size_t part, std::size_t parts, const std::function<void(const Key&)>& take) const;
  // The exact size where the k are at most kCountedKs, else nothing.
  std::optional<Int128> exact_size() const;

 private:
  // The k of one sign from `first` on, `count` of them, with the points of E in the box of the
  // first, and the running sum of the tuples up to and with this block.
  struct Block {
    int sign;
    Int128 first;
    Int128 count;
    PlanePointsInBox box;
    Int128 end;

    Int128 tuples() const { return count * box.count(); }
  };
  // The k whose box holds a point: 1..most[1] and -most[0]..-1.
  struct Ks {
    Int128 most[2] = {0, 0};
    Int128 count() const { return most[0] + most[1]; }
  };

  // B_k: where F lies for k.
  Box box_of(Int128 k) const;
  // Whether F with the factor k is an exercise: R and, with the mirror point, R' in the range.
  bool names_exercise(const Whole3& F, Int128 k) const;
  Ks ks() const;
  // The k of the listing order: -most[0], ..., -1, 1, ..., most[1].
  static Int128 k_at(const Ks& ks, Int128 position);
  Key key_of(const Whole3& F, Int128 k) const;

  Setting setting_;
  AffinePlaneLattice plane_;
  Whole3 n0_;
  Int128 L_ = 0, U_ = -1;
  std::vector<Block> blocks_;
  Int128 total_ = 0;
  Int128 ks_ = 0;  // the k of the blocks
};

}  // namespace aufgaben::lot_ebene
