// When the distance d(R, g) of an exercise is a whole number, and for which lines it can be.
//
// R - F = k*u with u in Lambda = {u in Z^3 : u . w = 0}, so d^2 = k^2 * (u . u), and d is whole
// exactly when u . u is a perfect square: the test is on the direction alone. Every candidate
// with the same R has a direction parallel to u, (k/k')*u, whose square length is the same
// square times (k/k')^2: a whole distance belongs to R, not to the candidate.
//
// Claim: Lambda holds a direction u != 0 with u . u a square exactly when n = w . w is a sum of
// two squares.
// Proof. Over the rationals, Q(x) = x . x on Q^3 is the sum of its restrictions to the line W
// of w and to the plane P = W-perp: Q = <n> + Q_P, and Q = <1, 1, 1>. Comparing determinants,
// det Q_P = 1/n, which is n up to a square, so a binary Q_P that represents 1 is <1, n>.
// (=>) If u in P has u . u = s^2, u/s in P has Q = 1, so Q_P = <1, n> and
//     <1, 1, 1> = <n> + <1, n> = <1, n, n>. Witt's cancellation takes away <1>: <1, 1> = <n, n>,
//     so <1, 1> represents n, and n is a sum of two rational squares.
// (<=) If n is a sum of two rational squares, <1, 1> represents n, and as a binary form of
//     determinant 1 = n^2 up to squares it is then <n, n>. So <n> + Q_P = <1, 1, 1> = <1, n, n>,
//     and Witt's cancellation takes away <n>: Q_P = <1, n> represents 1 at some x in P.
// From rational to whole: x = u/m with u whole and m > 0 the common denominator; u is in P and
// in Z^3, so in Lambda, and u . u = m^2 is a square; the converse is the step (=>) above.
// A whole number is a sum of two rational squares exactly when it is a sum of two whole
// squares, which is so exactly when every prime p = 3 (mod 4) divides it to an even power
// (Fermat, Euler): that is what has_whole_length_directions tests, from the factorisation of
// w . w < 3 * 2^62.
//
// Drawing them. In the reduced basis b1, b2 of Lambda, u = a*b1 + b*b2 has u . u = q(a, b) =
// alpha*a^2 + 2*beta*a*b + gamma*b^2 (alpha = b1 . b1, beta = b1 . b2, gamma = b2 . b2, and
// D = alpha*gamma - beta^2 > 0), so the directions of whole length s are the whole points of the
// conic q(a, b) = s^2. From one of them, p0 = (a0, b0) with length s0, the line through
// (a0 : b0 : s0) and (m : n : 0) meets the conic a second time at
//     (a, b, s) = q(m, n) * (a0, b0, s0) - 2 * B(m, n) * (m, n, 0),
// B(m, n) = alpha*m*a0 + beta*(m*b0 + n*a0) + gamma*n*b0 (the polar form of q at p0),
// and every point of the conic is met so by exactly one (m : n), the tangent at p0 giving p0
// itself. No point has s = 0 (q is definite), and s = q(m, n) * s0 > 0 for every (m, n) != 0:
// the coprime (m, n) up to their sign and the primitive directions p of whole length (with their
// sign) correspond one to one, p = (a*b1 + b*b2) / g with g = gcd(a, b, s), of length s / g.
// Every direction of whole length is j*p for exactly one j >= 1 (its gcd) and one such p.
// The g are bounded: a, b and s are binary quadratic forms in (m, n), and for coprime (m, n)
// the gcd of two forms' values divides their resultant (which times m^3 and times n^3 lies in
// the ideal of the two forms). So g divides G, the gcd of the three resultants.
// Covering a box [-h, h]^3: j*p in it has |p| <= sqrt(3) * floor(h / j) =: S_j, so
// q(m, n) = s * g / s0 <= S_j * G / s0 =: X_j, and then m^2 <= X_j * gamma / D and
// n^2 <= X_j * alpha / D (the least of q over a line m = const is m^2 * D / gamma). The tuples
// (j, m, n) with those bounds, n >= 0, cover every direction of whole length in the box once;
// the j run in blocks [2^e, 2^(e+1)), each with the bounds of its first j, which overcounts a
// block less than twofold. A tuple is one of the directions when (m, n) is coprime, with n > 0
// or (m, n) = (1, 0), and j*p lies in the box.
// Strata. Most (m, n) have a small g (for w = (-3, 4, -4), G = 2050 = 2 * 5^2 * 41, and more
// than half have g = 1), and the boxes scaled for G would hold mostly numbers that name
// nothing. Whether p^k divides g depends on (m, n) mod p^k only, up to the square of a unit, so
// for each prime p of G the classes of the projective line mod p^k where p^k divides a, b and s
// can be listed (T_k, few: they lie around the tangent directions), and (m, n) has p^k in g
// exactly when (m, n) = lambda * c mod p^k for a unit lambda and one c in T_k. A stratum fixes
// the exponent k_p of every prime in g; its (m, n) are those of |T_k| * phi(p^k) classes mod
// p^k for each p, put together by the Chinese remainder theorem into classes mod M, and its box
// is scaled for d = prod p^(k_p) alone. A tuple of the stratum picks a class and a cell of the
// box's points of that class (the cells of every class are as many, enough for any); it names a
// direction only where its g has exactly the stratum's exponents, so every direction is named
// once, in its own stratum. The boxes cost about the sum over k of |T_k| for each prime instead
// of p^e. Primes whose classes are too many to list stay in every box at their highest power.
#pragma once

#include <optional>
#include <vector>

#include "search/plane_lattice.h"
#include "search/whole_numbers.h"
#include "search/whole_setting.h"

namespace aufgaben {

// Whether 0 <= n is a perfect square.
bool is_square(Int128 n);

// Whether some direction u != 0 with u . w = 0 has a whole length: w . w is a sum of two
// squares. w != 0 with 32-bit components.
bool has_whole_length_directions(const Whole3& w);

// floor(sqrt(n)) for 0 <= n < 2^126.
Int128 floor_sqrt(Int128 n);

// The directions of whole length of Lambda, numbered as the tuples (j, m, n) above.
class WholeLengthDirections {
 public:
  // Nothing where the lattice has no direction of whole length among its kStartPoints points
  // nearest 0 up to the length 4 * |w| + 16, or where the numbers of the parametrisation would
  // grow beyond what 128 bits hold on a 33-bit box (then whole lengths are only found by
  // testing).
  static std::optional<WholeLengthDirections> of(const ReducedBasis& basis);

  // The tuples that cover the directions of whole length in [-h, h]^3, 1 <= h < 2^34, made
  // once for each reach: h is rounded up to c * 2^e with 4 <= c < 8 (by less than a quarter),
  // so that the boxes of a sampler's many hulls share at most some 140 coverings. Returns the
  // covering's number.
  int covering(Int128 h);
  // Its tuples, fewer than 2^80.
  Int128 tuples(int covering) const {
    return coverings_[static_cast<std::size_t>(covering)].blocks.back().end;
  }
  // The direction of tuple `index` < tuples(covering): j*p, or nothing where the tuple is none.
  // Whether it lies in the box is the caller's test. O(log) for the block of j.
  std::optional<Whole3> direction(int covering, Int128 index) const;

  // For tests: the start p0 and the bound G of the gcds.
  const Whole3& start() const { return start_; }
  Int128 gcd_bound() const { return gcd_bound_; }

  static constexpr double kStartPoints = 1 << 16;

 private:
  struct Box {
    Int128 m, n;  // |m| <= m, 0 <= n <= n
  };
  // The box of j*p in [-h, h]^3 for the (m, n) whose g is at most d.
  Box box(Int128 h, Int128 j, Int128 d) const;

  // A class of the projective line mod p^k: (1, n) or (m, 1) with p | m.
  struct Class {
    Int128 m, n;
  };
  // A prime of G with the classes of each exponent, levels[k - 1] = T_k for k = 1..most.
  struct Prime {
    Int128 p;
    std::vector<Int128> powers;  // p^0 .. p^most
    std::vector<std::vector<Class>> levels;
  };
  // The exponent of every listed prime in the g of its tuples, and what follows from it.
  struct Stratum {
    std::vector<int> exponents;
    Int128 d;        // the bound of g: prod p^k, times the primes not listed at their highest
    Int128 modulus;  // M = prod p^k over the listed primes
    Int128 classes;  // prod |T_k| * phi(p^k)
  };
  // The cells of one class in a box: x and y steps of M.
  struct Cells {
    Int128 x, y;
    Int128 size() const { return x * y; }
  };
  static Cells cells(const Box& b, Int128 modulus) {
    return {2 * b.m / modulus + 1, b.n / modulus + 1};
  }
  // One block of j and one stratum: j0, j0 + 1, ... with the box of j0, and the running sum of
  // the tuples.
  struct Block {
    Int128 j0, j_count;
    int stratum;  // or kEveryG: one box for every g, scaled for G
    Box box;
    Cells cells;
    Int128 per_j;  // the stratum's classes times the cells of each
    Int128 end;
  };
  struct Covering {
    Int128 reach;
    std::vector<Block> blocks;  // at least one: reach >= 1
  };
  static constexpr int kEveryG = -1;
  // The blocks of [-reach, reach]^3, with the running sum of their tuples.
  std::vector<Block> blocks(Int128 reach) const;
  // The class (m, n) mod M of class number `index` < classes of `stratum`.
  Class class_of(const Stratum& stratum, Int128 index) const;

  std::vector<Prime> primes_;
  Int128 unlisted_ = 1;  // the primes of G not listed, at their highest power
  std::vector<Stratum> strata_;
  std::vector<Covering> coverings_;

  ReducedBasis basis_;
  Whole3 start_;
  Int128 alpha_ = 0, beta_ = 0, gamma_ = 0, det_ = 0;
  Int128 a0_ = 0, b0_ = 0, s0_ = 0;
  Int128 gcd_bound_ = 0;
};

}  // namespace aufgaben
