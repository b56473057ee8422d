#include "search/factorisation.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>

namespace aufgaben {
namespace {

__extension__ typedef unsigned __int128 Unsigned128;

[[maybe_unused]] constexpr Unsigned128 kLargestModulus = Unsigned128{1} << 67;

Unsigned128 mul_mod(Unsigned128 a, Unsigned128 b, Unsigned128 n) {
  assert(n < kLargestModulus && a < n && b < n);
  const Unsigned128 high = ((a * (b >> 32)) % n) << 32;
  return (high + a * (b & 0xffffffffu)) % n;
}

Unsigned128 pow_mod(Unsigned128 base, Unsigned128 exponent, Unsigned128 n) {
  Unsigned128 result = 1 % n;
  for (base %= n; exponent > 0; exponent >>= 1) {
    if (exponent & 1) result = mul_mod(result, base, n);
    base = mul_mod(base, base, n);
  }
  return result;
}

// Miller-Rabin with the first 13 primes as bases: no composite below 3.3 * 10^24 passes all.
bool is_prime(Unsigned128 n) {
  constexpr unsigned kBases[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41};
  if (n < 2) return false;
  for (unsigned p : kBases) {
    if (n % p == 0) return n == p;
  }
  Unsigned128 d = n - 1;
  int s = 0;
  while ((d & 1) == 0) {
    d >>= 1;
    ++s;
  }
  for (unsigned a : kBases) {
    Unsigned128 x = pow_mod(a, d, n);
    if (x == 1 || x == n - 1) continue;
    bool composite = true;
    for (int r = 1; r < s && composite; ++r) {
      x = mul_mod(x, x, n);
      composite = x != n - 1;
    }
    if (composite) return false;
  }
  return true;
}

// A proper divisor of the odd composite n, by Brent's cycle search on x -> x^2 + c.
Unsigned128 pollard_brent(Unsigned128 n) {
  for (Unsigned128 c = 1;; ++c) {
    auto f = [&](Unsigned128 x) { return (mul_mod(x, x, n) + c) % n; };
    Unsigned128 y = 2, x = 2, ys = 2, g = 1, q = 1;
    constexpr Unsigned128 kBatch = 128;
    for (Unsigned128 r = 1; g == 1; r *= 2) {
      x = y;
      for (Unsigned128 i = 0; i < r; ++i) y = f(y);
      for (Unsigned128 k = 0; k < r && g == 1; k += kBatch) {
        ys = y;
        for (Unsigned128 i = 0; i < kBatch && i < r - k; ++i) {
          y = f(y);
          q = mul_mod(q, x > y ? x - y : y - x, n);
        }
        g = gcd(q, n);
      }
    }
    if (g == n) {
      // The batch overshot: step through it one by one.
      do {
        ys = f(ys);
        g = gcd(x > ys ? x - ys : ys - x, n);
      } while (g == 1);
    }
    if (g != n) return g;
  }
}

// Adds the prime factors of n > 1 to `primes`, with multiplicity, in any order.
template <typename Primes>
void split_large(Unsigned128 n, Primes& primes) {
  if (n == 1) return;
  if (is_prime(n)) {
    primes.push_back(n);
    return;
  }
  const Unsigned128 d = pollard_brent(n);
  split_large(d, primes);
  split_large(n / d, primes);
}

// The factors of n below 1000 by trial division in the word type T, into `f`; returns the rest,
// which has no factor below 1000 (or is 1), and whether that rest is known to be 1 or a prime.
template <typename T>
T divide_small(T n, Factorisation& f, bool& rest_is_prime) {
  for (T p = 2; p < 1000; p += p == 2 ? 1 : 2) {
    if (p * p > n) {
      rest_is_prime = true;
      return n;
    }
    if (n % p != 0) continue;
    PrimePower& power = f.powers[static_cast<std::size_t>(f.count++)];
    power = {static_cast<Int128>(p), 0};
    do {
      n /= p;
      ++power.exponent;
    } while (n % p == 0);
  }
  rest_is_prime = n == 1;
  return n;
}

// A few values in place, for the parts of the rest.
struct PrimeList {
  std::array<Unsigned128, 16> values{};
  int size = 0;
  void push_back(Unsigned128 v) { values[static_cast<std::size_t>(size++)] = v; }
};

// The odd primes below 1626, whose cube passes 2^32, each with its inverse modulo 2^32 and the
// largest quotient (2^32 - 1) / p: n is a multiple of p exactly when n * inverse, modulo 2^32,
// is at most that quotient (the multiples of p are the n * inverse that stay small), so that a
// trial costs a multiplication instead of a division.
struct OddPrime {
  std::uint32_t prime, inverse, most;
};
constexpr std::uint32_t kCubeRootBound = 1626;  // 1625^3 < 2^32 <= 1626^3

constexpr auto kOddPrimes = [] {
  std::array<OddPrime, 256> primes{};
  std::size_t count = 0;
  for (std::uint32_t n = 3; n < kCubeRootBound; n += 2) {
    bool prime = true;
    for (std::uint32_t d = 3; d * d <= n && prime; d += 2) prime = n % d != 0;
    if (!prime) continue;
    std::uint32_t inverse = n;  // correct to 3 bits; each step of Newton's doubles them
    for (int i = 0; i < 4; ++i) inverse *= 2 - n * inverse;
    primes[count++] = {n, inverse, UINT32_MAX / n};
  }
  return primes;
}();
static_assert(kOddPrimes.back().prime == 1621 &&
              kOddPrimes.back().prime * 1621 * 1621 < UINT32_MAX);

// split_square below 2^32. Once the primes p with p^3 <= n are divided out, every prime factor
// of the rest exceeds its cube root, so the rest is 1, a prime, the product of two primes or
// the square of one: a square exactly when its root is whole.
void split_small_square(std::uint32_t n, Int128& factor, Int128& radicand) {
  std::uint32_t square = 1, free = 1;
  const int twos = __builtin_ctz(n);
  n >>= twos;
  square <<= twos / 2;
  free <<= twos % 2;
  for (const OddPrime& p : kOddPrimes) {
    if (p.prime * p.prime * p.prime > n) break;
    if (n * p.inverse > p.most) continue;
    int exponent = 0;
    do {
      n /= p.prime;
      ++exponent;
    } while (n * p.inverse <= p.most);
    for (int e = 0; e < exponent / 2; ++e) square *= p.prime;
    if (exponent % 2 == 1) free *= p.prime;
  }
  // The root of a whole square below 2^32 is exact in double.
  const auto root = static_cast<std::uint32_t>(std::sqrt(static_cast<double>(n)));
  factor = square;
  radicand = free;
  if (std::uint64_t{root} * root == n) {
    factor *= root;
  } else {
    radicand *= n;
  }
}

}  // namespace

Factorisation factorise(Int128 value) {
  assert(value >= 1);
  Unsigned128 n = static_cast<Unsigned128>(value);
  assert(n < kLargestModulus);
  Factorisation f;
  bool rest_is_prime = false;
  if (n <= UINT32_MAX) {
    n = divide_small(static_cast<std::uint32_t>(n), f, rest_is_prime);
  } else if (n <= UINT64_MAX) {
    n = divide_small(static_cast<std::uint64_t>(n), f, rest_is_prime);
  } else {
    n = divide_small(n, f, rest_is_prime);
  }
  if (n == 1) return f;
  // The rest's primes all exceed those found so far.
  PrimeList rest;
  if (rest_is_prime) {
    rest.push_back(n);
  } else {
    split_large(n, rest);
  }
  std::sort(rest.values.begin(), rest.values.begin() + rest.size);
  for (int i = 0; i < rest.size; ++i) {
    const auto p = static_cast<Int128>(rest.values[static_cast<std::size_t>(i)]);
    if (f.count > 0 && f.powers[static_cast<std::size_t>(f.count - 1)].prime == p) {
      ++f.powers[static_cast<std::size_t>(f.count - 1)].exponent;
    } else {
      f.powers[static_cast<std::size_t>(f.count++)] = {p, 1};
    }
  }
  return f;
}

void split_square(Int128 value, Int128& factor, Int128& radicand) {
  factor = 1;
  radicand = 1;
  if (value == 0) {
    factor = 0;
    return;
  }
  if (value <= UINT32_MAX)
    return split_small_square(static_cast<std::uint32_t>(value), factor, radicand);
  for (const PrimePower& power : factorise(value)) {
    for (int e = 0; e < power.exponent / 2; ++e) factor *= power.prime;
    if (power.exponent % 2 == 1) radicand *= power.prime;
  }
}

std::vector<Int128> divisors(Int128 n) {
  std::vector<Int128> all;
  for_each_divisor(factorise(n), [&](Int128 q) {
    all.push_back(q);
    return true;
  });
  std::sort(all.begin(), all.end());
  return all;
}

}  // namespace aufgaben
