// Draws the distinct exercises of one setting uniformly at random, without listing them.
//
// The pool is every point R that the search reaches, once (search/distinct_exercises.h). Its
// candidates with u != 0 are the triples (t, k, u): t != 0 with F = A + t*w in Q = [L, U]^3,
// k != 0 in [L, U], and u != 0 a direction of Lambda in D(t, k) = {u in [L, U]^3 : F + k*u in Q}.
//
// Why a draw is uniform:
// (1) D(t, k) = [L, U]^3 ∩ (Q - F) / k, and Q - F is a box around 0, so D(t, k') lies in D(t, k)
//     when k' has the sign of k and |k'| >= |k|: D shrinks as |k| grows.
// (2) The t of the foot-point range fall into blocks beta, and the k of each sign into the
//     blocks [m*2^a, m*2^(a+1)) from the least |k| = m of that sign. For a block pair, the hull
//     H of D(t, k0) over t in beta (k0 the first k of the block; the bounds of D are monotone in
//     t, so the hull is the box of their extremes at the ends of beta) holds D(t, k) for every t
//     in beta and k in the block, by (1).
// (3) A trial draws one of Z = sum over block pairs of |beta| * |block| * |H ∩ Lambda \ {0}|
//     tuples (t, k, i), each equally likely, and takes u as the i-th point of H. Each candidate
//     is the image of exactly one tuple, so a trial that lands on a candidate (u in D(t, k),
//     t != 0) has chosen each candidate with the same chance 1/Z.
// (4) It keeps the candidate only if it is the first with its R. Each R of the pool has exactly
//     one first candidate, so every R is kept with the same chance 1/Z per trial.
// Cost: by (1) the blocks of k overcount a t's candidates at most threefold (each block is
// bounded by its first k, and the block before it is at least half as long, with every term at
// least that large); the hulls over blocks of t add what D drifts within a block, which stays
// small with 64 blocks of t. Each trial costs O(log^2) for the index, and O(sqrt(gcd(R - F)))
// for a candidate, or O(1) where H is fat: then u comes from a rectangle of coordinates in the
// reduced basis of Lambda, drawn until it lies in H, which draws uniformly from H as well.
// Setting up counts O(log) points for at most 64 * 2 * 33 block pairs.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "search/exercise.h"
#include "search/plane_lattice.h"

namespace aufgaben {

class ExerciseSampler {
 public:
  // The exercises of `parameters` with |t| >= least_t >= 1.
  explicit ExerciseSampler(const Parameters& parameters, std::int32_t least_t = 1);

  // Z of (3): 0 only when the setting has no exercise at all.
  Int128 proposal_size() const { return total_; }
  // The number of t values with |t| >= least_t: when it is small, the search lists the pool
  // quickly.
  Int128 t_values() const { return t_values_; }

  // One trial of (3) and (4): whether it landed on a candidate, and the point R of a uniformly
  // drawn exercise when that candidate is the first with its R. Needs proposal_size() > 0.
  struct Trial {
    bool candidate = false;
    std::optional<std::array<std::int64_t, 3>> R;
  };
  Trial trial(std::mt19937_64& engine) const;

 private:
  struct BlockPair {
    Int128 t_first;
    Int128 t_count;
    Int128 k_first;      // signed
    Int128 k_count;      // the block runs k_first, k_first + sign, ...
    Int128 points;       // |H ∩ Lambda \ {0}|
    Int128 origin_rank;  // how many points of H come before 0; -1 when 0 is not in H
    Box hull;
    Int128 end;  // the running sum of the tuples up to and with this pair
    // Where H is fat: a rectangle of whole (x, y) whose points x*b1 + y*b2 cover H, small
    // enough (at most kFatRatio times the points of H) to draw from it by rejection.
    bool fat = false;
    Interval x, y;
  };

  Parameters parameters_;
  std::array<Int128, 3> A_{}, w_{};
  Int128 L_ = 0, U_ = -1;
  LineFamily rows_;
  ReducedBasis basis_;
  int plane_i_ = 1, plane_j_ = 2;  // the coordinate plane where the basis is widest
  Int128 plane_det_ = 1;
  std::vector<BlockPair> pairs_;
  Int128 total_ = 0;
  Int128 t_values_ = 0;
};

}  // namespace aufgaben
