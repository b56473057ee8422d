// Prime factors of the numbers the exercises produce: |R - F|^2 < 3 * 2^64 for the distance,
// gcd(R - F) < 2^33 for the candidates that share a point R.
//
// Small primes go by trial division, the rest by Pollard's rho (Brent's variant) into parts
// that Miller-Rabin, with the first 13 primes as bases, proves prime (no composite below
// 3.3 * 10^24 passes them all). Products modulo n < 2^67 are formed from the two halves of one
// factor, so that nothing passes 2^100. The work is O(n^(1/4)) steps at most; the result does
// not depend on the rho's starting points.
#pragma once

#include <vector>

#include "search/whole_numbers.h"

namespace aufgaben {

struct PrimePower {
  Int128 prime;
  int exponent;
};

// The prime factorisation of 1 <= n < 2^67, primes ascending.
std::vector<PrimePower> prime_factors(Int128 n);

// Every positive divisor of 1 <= n < 2^67, ascending.
std::vector<Int128> divisors(Int128 n);

// Splits 0 <= value < 2^67 into factor^2 * radicand with a square-free radicand (factor = 0
// and radicand = 1 for 0): the simplified root sqrt(value) = factor * sqrt(radicand).
void split_square(Int128 value, Int128& factor, Int128& radicand);

}  // namespace aufgaben
