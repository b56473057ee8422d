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
#pragma once

#include "search/whole_numbers.h"
#include "search/whole_setting.h"

namespace aufgaben {

// Whether 0 <= n is a perfect square.
bool is_square(Int128 n);

// Whether some direction u != 0 with u . w = 0 has a whole length: w . w is a sum of two
// squares. w != 0 with 32-bit components.
bool has_whole_length_directions(const Whole3& w);

}  // namespace aufgaben
