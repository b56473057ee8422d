#include "sheet/formats/number_text.h"

#include "family/pool_size.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace aufgaben {
namespace {

TEST(NumberText, WholeNumbersOfEveryWidth) {
  EXPECT_EQ(decimal(0), "0");
  EXPECT_EQ(decimal(-75), "-75");
  const Int128 big = Int128{1} << 100;
  EXPECT_EQ(decimal(big), "1267650600228229401496703205376");
  EXPECT_EQ(decimal(-big), "-1267650600228229401496703205376");
  EXPECT_EQ(whole_text(-2147483648.0), "-2147483648");
  EXPECT_EQ(whole_text(-0.0), "0");
  // The digits of a 64-bit magnitude at every change of their length and of its bit width,
  // where the count of the digits is decided.
  std::vector<std::uint64_t> edges = {0, 1, UINT64_MAX, UINT64_MAX - 1};
  for (std::uint64_t power = 1; power <= UINT64_MAX / 10; power *= 10) {
    edges.insert(edges.end(), {power - 1, power, power + 1, power * 10 - 1});
  }
  edges.push_back(10000000000000000000u);
  for (int bit = 1; bit < 64; ++bit) {
    const std::uint64_t two = std::uint64_t{1} << bit;
    edges.insert(edges.end(), {two - 1, two, two + 1});
  }
  for (const std::uint64_t value : edges) {
    char text[24];
    EXPECT_EQ(std::string(text, write_digits(text, value)), std::to_string(value)) << value;
  }
}

// An estimate as every form states it: its words and its numbers say the same, the estimate to
// three digits and the error rounded up to a whole percent.
TEST(NumberText, AnEstimateIsStatedAlikeInWordsAndNumbers) {
  const struct {
    double estimate, error;
    const char* words;
    const char* precision;
    const char* number;
    const char* fraction;
  } cases[] = {
      {49123.4, 0.0551, "etwa 49100", "auf 6 % genau", "49100", "0.06"},
      {49123.4, 0.0549, "etwa 49100", "auf 6 % genau", "49100", "0.06"},
      {1.0093e27, 0.0501, "etwa 1,01 · 10^27", "auf 6 % genau", "1010000000000000000000000000",
       "0.06"},
      {999.6, 0.001, "etwa 1000", "auf 1 % genau", "1000", "0.01"},
      {9996000, 0.2, "etwa 1,00 · 10^7", "auf 20 % genau", "10000000", "0.20"},
      {123, 2.0, "etwa 123", "auf 200 % genau", "123", "2.00"},
  };
  for (const auto& c : cases) {
    const PoolSize size{.estimated = true, .estimate = c.estimate, .relative_error = c.error};
    EXPECT_EQ(count_text(size), c.words);
    EXPECT_EQ(precision_text(size), std::string("mit 95 % Wahrscheinlichkeit ") + c.precision);
    EXPECT_EQ(stated_estimate(size), c.number);
    EXPECT_EQ(stated_error(size), c.fraction);
  }
}

// The coordinates of a drawing as printf's "%.2f" writes them, which the fast path must match
// byte for byte: halves that are exact in binary (rounded to even), negative values that round
// to 0, and values of every size.
TEST(NumberText, TwoDecimalsAsPrintfWritesThem) {
  std::vector<double> values = {0,      -0.0,   0.125,   0.375, -0.125, 2.675, 1.005,
                                -0.001, -0.005, 239.995, 1e14,  -1e14,  1e300, -1e-300};
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> coordinate(-300, 300);
  for (int i = 0; i < 100000; ++i) values.push_back(coordinate(random));
  for (int i = -800; i <= 800; ++i) values.push_back(i / 8.0);  // every exact half-hundredth
  for (const double value : values) {
    char expected[400];
    std::snprintf(expected, sizeof expected, "%.2f", value);
    ASSERT_EQ(two_decimals(value), expected) << value;
    for (const int places : {3, 4}) {
      std::snprintf(expected, sizeof expected, "%.*f", places, value);
      std::string fixed;
      append_fixed(value, places, fixed);
      ASSERT_EQ(fixed, expected) << value << " to " << places;
    }
  }
}

}  // namespace
}  // namespace aufgaben
