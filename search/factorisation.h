// Prime factors of the numbers the exercises produce: |R - F|^2 < 3 * 2^64 for the distance,
// gcd(R - F) < 2^33 for the candidates that share a point R.
//
// Small primes go by trial division, in the narrowest word the number fits, so that the
// numbers of ordinary ranges (below 10^6, say) cost a few divisions of 32-bit words; a rest
// without a factor below 1000 goes by Pollard's rho (Brent's variant) into parts that
// Miller-Rabin, with the first 13 primes as bases, proves prime (no composite below 3.3 * 10^24
// passes them all). Products modulo n < 2^67 are formed from the two halves of one factor, so
// that nothing passes 2^100. The work is O(n^(1/4)) steps at most; the result does not depend
// on the rho's starting points. Nothing is allocated.
#pragma once

#include <array>
#include <cassert>
#include <vector>

#include "search/whole_numbers.h"

namespace aufgaben {

struct PrimePower {
  Int128 prime;
  int exponent;
};

// The prime powers of one number, primes ascending. The product of the first 17 primes passes
// 2^67, so 16 places suffice.
struct Factorisation {
  std::array<PrimePower, 16> powers{};
  int count = 0;

  const PrimePower* begin() const { return powers.data(); }
  const PrimePower* end() const { return powers.data() + count; }
};

// The prime factorisation of 1 <= n < 2^67.
Factorisation factorise(Int128 n);

// Calls fn(q) for every positive divisor q of the factorised number, in no particular order,
// until fn returns false; returns whether it went through all of them.
template <typename Fn>
bool for_each_divisor(const Factorisation& f, Fn&& fn, int from = 0, Int128 product = 1) {
  if (from == f.count) return fn(product);
  const PrimePower& power = f.powers[static_cast<std::size_t>(from)];
  for (int e = 0; e <= power.exponent; ++e) {
    if (!for_each_divisor(f, fn, from + 1, product)) return false;
    product *= power.prime;
  }
  return true;
}

// Every positive divisor of 1 <= n < 2^67, ascending.
std::vector<Int128> divisors(Int128 n);

// Splits 0 <= value < 2^67 into factor^2 * radicand with a square-free radicand (factor = 0
// and radicand = 1 for 0): the simplified root sqrt(value) = factor * sqrt(radicand).
void split_square(Int128 value, Int128& factor, Int128& radicand);

}  // namespace aufgaben
