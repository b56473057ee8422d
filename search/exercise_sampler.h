// Draws the distinct exercises of one setting uniformly at random, without listing them.
//
// The pool is every point R that the search reaches, once (search/distinct_exercises.h). Its
// candidates with u != 0 are the triples (t, k, u): t != 0 with F = A + t*w in Q = [L, U]^3,
// k != 0 in [L, U], and u != 0 a direction of Lambda in D(t, k) = {u in [L, U]^3 : F + k*u in Q}.
//
// Why a draw is uniform:
// (1) D(t, k) = [L, U]^3 ∩ (Q - F) / k, and Q - F is a box around 0, so D(t, k') lies in D(t, k)
//     when k' has the sign of k and |k'| >= |k|: D shrinks as |k| grows.
// (2) The t of the foot-point range fall into at most kTBlocks blocks beta, and the k of each
//     sign into the blocks [m*r^a, m*r^(a+1)) from the least |k| = m of that sign, with the
//     ratio r = kKBlockRatio. For a block pair, the hull H of D(t, k0) over t in beta (k0 the
//     first k of the block; the bounds of D are monotone in t, so the hull is the box of their
//     extremes at the ends of beta) holds D(t, k) for every t in beta and k in the block, by (1).
// (3) A trial draws one of Z = sum over block pairs of |beta| * |block| * |H ∩ Lambda \ {0}|
//     tuples (t, k, i), each equally likely, and takes u as the i-th point of H. Each candidate
//     is the image of exactly one tuple, so a trial that lands on a candidate (u in D(t, k),
//     t != 0) has chosen each candidate with the same chance 1/Z.
// (4) It keeps the candidate only if it is the first with its R. Each R of the pool has exactly
//     one first candidate, so every R is kept with the same chance 1/Z per trial.
// Cost: by (1) the blocks of k overcount a t's candidates at most (2r - 1)-fold, threefold for
// r = 2: each block is bounded by its first k, and the block before it, at least 1/r as long,
// has every term at least that large. The hulls over blocks of t add what D drifts within a
// block, which stays small with kTBlocks blocks. Each trial costs O(log^2) for the index, and
// O(gcd(R - F)^(1/4)) for the repeat test of a candidate, or O(1) for the index where H is fat:
// then u comes from a rectangle of coordinates in the reduced basis of Lambda, drawn until it
// lies in H, which draws uniformly from H as well. Setting up counts O(log) points for each of
// at most kMaxBlockPairs block pairs, and keeps them.
// Only directions of whole length (search/whole_distance.h): where the lattice has a
// parametrisation of them, a block pair whose hull has fewer tuples (j, m, n) than points draws
// u from those tuples instead, each direction of whole length of H once, so (3) and (4) hold
// for the candidates with a whole distance; the other pairs draw every point of H as before and
// leave the test of the length to the caller. Then Z is the smaller sum, and the tuples of a pair
// are the O(log) blocks of j to find the one of an index.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "search/exercise.h"
#include "search/plane_lattice.h"
#include "search/whole_distance.h"
#include "search/whole_setting.h"

namespace aufgaben {

// (2): the blocks of t, the growth of the blocks of k, and the table they make (33 blocks of
// each sign reach every 32-bit k).
inline constexpr int kTBlocks = 64;
inline constexpr int kKBlockRatio = 2;
inline constexpr int kKBlocksPerSign = 33;
inline constexpr int kMaxBlockPairs = kTBlocks * 2 * kKBlocksPerSign;

class ExerciseSampler {
 public:
  // What the block pairs draw u from: every point of H; the directions of whole length where
  // they have fewer tuples than H has points (trials that would land on a candidate whose u
  // has no whole length may then be left out); or them alone in every pair, where the lattice
  // has their parametrisation, for tests of it on narrow settings (where their tuples may be
  // more than the points, and on wide ones more than Z can count).
  enum class Directions { kEveryPoint, kWholeLengthsWhereFewer, kWholeLengthsOnly };

  // The exercises of `parameters` with |t| >= least_t >= 1, with the t range in at most
  // `t_block_count` blocks (1 to kTBlocks): fewer make the set-up cheaper, as it counts the
  // points of each block pair's hull, and the trials' hits rarer, as a hull over a longer block
  // holds more that D(t, k) leaves out; the draws are uniform for any number (2), (3). A draw of
  // one exercise, as for a line of its own, wants few.
  explicit ExerciseSampler(const Parameters& parameters, std::int32_t least_t = 1,
                           Directions directions = Directions::kEveryPoint,
                           int t_block_count = kTBlocks);

  // Z of (3): 0 only when the setting has no exercise at all.
  Int128 proposal_size() const { return total_; }
  // Z of every point of the hulls, whole lengths or not: a bound on what listing the search
  // costs.
  Int128 search_size() const { return search_total_; }
  // The number of t values with |t| >= least_t: when it is small, the search lists the pool
  // quickly.
  Int128 t_values() const { return t_values_; }

  // One trial of (3) and (4): the candidate it landed on, if any, and the point R of a
  // uniformly drawn exercise when that candidate is the first with its R. Needs
  // proposal_size() > 0.
  struct Candidate {
    std::int64_t t;
    Point64 u;
    std::int64_t k;
  };
  struct Trial {
    std::optional<Candidate> candidate;
    std::optional<Point64> R;
  };
  Trial trial(std::mt19937_64& engine) const;
  // The same for the tuple numbered `r` < proposal_size() of (3), drawn by the caller.
  Trial trial_at(Int128 r, std::mt19937_64& engine) const;

 private:
  // One block of t and one of k, with the hull H of their directions and what drawing from it
  // takes.
  struct BlockPair {
    Interval t;
    Int128 k_first;  // signed; the block runs k_first, k_first + sign, ...
    Int128 k_count;
    Box hull;
    BoxLines lines;      // the rows of H
    Int128 points;       // |H ∩ Lambda \ {0}|
    Int128 origin_rank;  // how many points of H come before 0; -1 when 0 is not in H
    // Where H is fat: a rectangle of whole (x, y) whose points x*b1 + y*b2 cover H, small
    // enough (at most kFatRatio times the points of H) to draw from it by rejection.
    bool fat = false;
    Interval x, y;
    // Where the directions of whole length are drawn from their tuples: the covering of a box
    // around H that numbers them.
    bool by_length = false;
    int covering = -1;
    Int128 draws = 0;  // what a direction is drawn from: points, or the tuples
    Int128 end = 0;    // the running sum of the tuples up to and with this pair

    Int128 tuples() const { return t.size() * k_count * draws; }
  };

  // The pair of `t_block` and the k block from `k_first`, or nothing when its hull holds no
  // direction but 0.
  std::optional<BlockPair> block_pair(const Interval& t_block, Int128 k_first, Int128 k_count);
  // The `index`-th direction of H \ {0}, or a uniform one where H is fat; by length, the
  // direction of tuple `index` where it is one and lies in H.
  std::optional<Whole3> direction(const BlockPair& pair, Int128 index,
                                  std::mt19937_64& engine) const;

  WholeSetting setting_;
  ReducedBasis basis_;
  LineFamily rows_;
  CoordinatePlane plane_;
  Directions directions_;
  std::optional<WholeLengthDirections> whole_lengths_;
  std::vector<BlockPair> pairs_;
  Int128 total_ = 0;
  Int128 search_total_ = 0;
  Int128 t_values_ = 0;
};

}  // namespace aufgaben
