#include "search/worked_solution.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace aufgaben {
namespace {

Int128 dot(const std::array<Int128, 3>& a, const std::array<Int128, 3>& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The square part of |R - F|^2 < 3 * 2^64 < 2^66 takes a factorisation: small primes by trial
// division, the rest split by Pollard's rho (Brent's variant) into parts that Miller-Rabin
// proves prime. Products below the modulus n < 2^67 are formed in two halves of b, so that
// nothing passes 2^100.
__extension__ typedef unsigned __int128 Unsigned128;

constexpr Unsigned128 kLargestModulus = Unsigned128{1} << 67;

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

Unsigned128 gcd_unsigned(Unsigned128 a, Unsigned128 b) {
  while (b != 0) {
    const Unsigned128 r = a % b;
    a = b;
    b = r;
  }
  return a;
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
        g = gcd_unsigned(q, n);
      }
    }
    if (g == n) {
      // The batch overshot: step through it one by one.
      do {
        ys = f(ys);
        g = gcd_unsigned(x > ys ? x - ys : ys - x, n);
      } while (g == 1);
    }
    if (g != n) return g;
  }
}

// Adds the prime factors of n > 1 to `primes`, with multiplicity.
void factorise(Unsigned128 n, std::vector<Unsigned128>& primes) {
  if (n == 1) return;
  if (is_prime(n)) {
    primes.push_back(n);
    return;
  }
  const Unsigned128 d = pollard_brent(n);
  factorise(d, primes);
  factorise(n / d, primes);
}

}  // namespace

void split_square(Int128 value, Int128& factor, Int128& radicand) {
  factor = 1;
  radicand = 1;
  if (value == 0) {
    factor = 0;
    return;
  }
  Unsigned128 n = static_cast<Unsigned128>(value);
  assert(n < kLargestModulus);
  std::vector<Unsigned128> primes;
  for (Unsigned128 p = 2; p < 1000 && p * p <= n; p += p == 2 ? 1 : 2) {
    while (n % p == 0) {
      n /= p;
      primes.push_back(p);
    }
  }
  factorise(n, primes);
  std::sort(primes.begin(), primes.end());
  for (std::size_t i = 0; i < primes.size();) {
    std::size_t j = i;
    while (j < primes.size() && primes[j] == primes[i]) ++j;
    for (std::size_t e = 0; e < (j - i) / 2; ++e) factor *= static_cast<Int128>(primes[i]);
    if ((j - i) % 2 == 1) radicand *= static_cast<Int128>(primes[i]);
    i = j;
  }
}

WorkedSolution work_out(const Parameters& parameters, const Exercise& exercise) {
  const auto A = whole_coordinates(parameters.A);
  const auto w = whole_coordinates(parameters.w);
  const auto R = whole_coordinates(exercise.R);
  WorkedSolution s{};
  for (int i = 0; i < 3; ++i) s.R_minus_A[i] = R[i] - A[i];
  s.R_minus_A_dot_w = dot(s.R_minus_A, w);
  s.w_dot_w = dot(w, w);
  assert(s.w_dot_w != 0);
  s.t = s.R_minus_A_dot_w / s.w_dot_w;
  for (int i = 0; i < 3; ++i) {
    s.F[i] = A[i] + s.t * w[i];
    s.R_minus_F[i] = R[i] - s.F[i];
  }
  s.check = dot(s.R_minus_F, w);
  s.distance_squared = dot(s.R_minus_F, s.R_minus_F);
  split_square(s.distance_squared, s.distance_factor, s.distance_radicand);
  return s;
}

std::array<Int128, 3> whole_coordinates(const Vector3& v) {
  return {static_cast<long long>(v[1]), static_cast<long long>(v[2]), static_cast<long long>(v[3])};
}

}  // namespace aufgaben
