#include "search/factorisation.h"

#include <gtest/gtest.h>

#include <random>

#include "search/search_testing.h"

namespace aufgaben {
namespace {

TEST(Factorisation, PrimeFactorsAndDivisors) {
  const Int128 p = 4294967291;                          // the largest prime below 2^32
  const Int128 q = 2147483647;                          // 2^31 - 1
  const Factorisation factors = factorise(p * q * 12);  // below 2^66
  ASSERT_EQ(factors.count, 4);
  EXPECT_EQ(factors.powers[0].prime, 2);
  EXPECT_EQ(factors.powers[0].exponent, 2);
  EXPECT_EQ(factors.powers[1].prime, 3);
  EXPECT_EQ(factors.powers[2].prime, q);
  EXPECT_EQ(factors.powers[3].prime, p);
  EXPECT_EQ(factorise(p * p).powers[0].exponent, 2);
  EXPECT_EQ(factorise(1).count, 0);
  // A prime just beyond the trial divisions, its square, and a product of two such: in each
  // word width.
  for (const Int128 r : {Int128{1009}, Int128{1009} * 1009, Int128{1009} * 1013, Int128{4294967311},
                         Int128{4294967311} * 1013 * 1013 * 2}) {
    Int128 product = 1;
    for (const PrimePower& power : factorise(r)) {
      EXPECT_TRUE(square_free(power.prime) && divisors(power.prime).size() == 2u);
      for (int e = 0; e < power.exponent; ++e) product *= power.prime;
    }
    EXPECT_EQ(product, r);
  }
  EXPECT_EQ(divisors(12), (std::vector<Int128>{1, 2, 3, 4, 6, 12}));
  EXPECT_EQ(divisors(p * q), (std::vector<Int128>{1, q, p, p * q}));
  // Every divisor of a number below 2^33, by trial against the factorisation's list.
  std::mt19937_64 random(9);
  for (int i = 0; i < 200; ++i) {
    const Int128 n = 1 + static_cast<Int128>(random() % 100000);
    std::vector<Int128> expected;
    for (Int128 d = 1; d <= n; ++d) {
      if (n % d == 0) expected.push_back(d);
    }
    ASSERT_EQ(divisors(n), expected);
  }
}

// Values built as factor^2 * radicand from known primes, up to the largest |R - F|^2.
TEST(Factorisation, SplitsSquaresOfEverySize) {
  const Int128 p = 4294967291;  // the largest prime below 2^32
  const Int128 q = 2147483647;  // 2^31 - 1
  const Int128 r = 65521;       // the largest prime below 2^16
  const struct {
    Int128 factor, radicand;
  } cases[] =
      {
          {1, 1}, {7, 1},     {1, 2},      {3, 10},    {p, 3},
          {q, 2}, {1, p * q}, {r, p},      {r * r, 1}, {2 * 3 * 5, q},
          {p, 1}, {1, q * 3}, {12, r * 7}, {r, r + 2},  // r + 2 = 65523 = 3 * 21841
      };
  for (const auto& c : cases) {
    Int128 factor = 0, radicand = 0;
    const Int128 value = c.factor * c.factor * c.radicand;
    ASSERT_LT(value, Int128{1} << 67);
    split_square(value, factor, radicand);
    EXPECT_EQ(factor * factor * radicand, value);
    // 65523 = 3 * 21841 is square-free, so every case names its own split.
    EXPECT_EQ(factor, c.factor) << static_cast<long long>(c.factor);
    EXPECT_EQ(radicand, c.radicand) << static_cast<long long>(c.radicand);
  }
  std::mt19937_64 random(12);
  for (int i = 0; i < 2000; ++i) {
    const Int128 value = static_cast<Int128>(random() >> (i % 40));
    Int128 factor = 0, radicand = 0;
    split_square(value, factor, radicand);
    ASSERT_EQ(factor * factor * radicand, value);
    if (radicand < (Int128{1} << 30)) {
      EXPECT_TRUE(square_free(radicand));
    }
  }
}

// Below 2^32 the split divides by the primes up to the cube root and looks at the root of
// what is left: every number below 2^20 against a sieve of smallest prime factors, and the rests
// that a cube root leaves (a prime, the product of two, the square of one) near 2^32.
TEST(Factorisation, SplitsSmallNumbersAsASieveDoes) {
  constexpr std::uint32_t kSieved = 1 << 20;
  std::vector<std::uint32_t> smallest(kSieved, 0);
  for (std::uint32_t p = 2; p < kSieved; ++p) {
    if (smallest[p] != 0) continue;
    for (std::uint32_t m = p; m < kSieved; m += p) {
      if (smallest[m] == 0) smallest[m] = p;
    }
  }
  for (std::uint32_t n = 1; n < kSieved; ++n) {
    Int128 expected_factor = 1, expected_radicand = 1;
    for (std::uint32_t m = n; m > 1;) {
      const std::uint32_t p = smallest[m];
      int exponent = 0;
      for (; m % p == 0; m /= p) ++exponent;
      for (int e = 0; e < exponent / 2; ++e) expected_factor *= p;
      if (exponent % 2 == 1) expected_radicand *= p;
    }
    Int128 factor = 0, radicand = 0;
    split_square(n, factor, radicand);
    ASSERT_EQ(factor, expected_factor) << n;
    ASSERT_EQ(radicand, expected_radicand) << n;
  }
  const struct {
    Int128 value, factor, radicand;
  } cases[] = {
      {Int128{1627} * 1627, 1627, 1},            // the first prime beyond the cube root
      {Int128{1621} * 1621 * 1621, 1621, 1621},  // the last prime of the trials, cubed
      {Int128{1627} * 1627 * 1621, 1627, 1621},  // both
      {Int128{65521} * 65521, 65521, 1},         // the largest square of a prime below 2^32
      {Int128{65521} * 65519, 1, Int128{65521} * 65519},
      {Int128{4294967291}, 1, 4294967291},  // the largest prime below 2^32
      {Int128{4294967295}, 1, 4294967295},  // 3 * 5 * 17 * 257 * 65537
      {Int128{4294967296}, 65536, 1},       // 2^32, the first beyond
      {Int128{2} * 1627 * 1627 * 3, 1627, 6},
  };
  for (const auto& c : cases) {
    Int128 factor = 0, radicand = 0;
    split_square(c.value, factor, radicand);
    EXPECT_EQ(factor, c.factor) << static_cast<long long>(c.value);
    EXPECT_EQ(radicand, c.radicand) << static_cast<long long>(c.value);
  }
}

}  // namespace
}  // namespace aufgaben
