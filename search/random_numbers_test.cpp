#include "search/random_numbers.h"

#include <gtest/gtest.h>

#include <vector>

namespace aufgaben {
namespace {

TEST(UniformBelow, StaysBelowAndCoversTheRange) {
  std::mt19937_64 engine(1);
  std::vector<int> hits(7);
  for (int i = 0; i < 7000; ++i) {
    const std::uint64_t x = uniform_below(engine, 7);
    ASSERT_LT(x, 7u);
    ++hits[x];
  }
  for (int h : hits) EXPECT_NEAR(h, 1000, 150);
  EXPECT_EQ(uniform_below(engine, 1), 0u);
  EXPECT_LT(uniform_below(engine, UINT64_MAX), UINT64_MAX);
}

// The same draws as rejection written out in full, where rejection is rare and where it takes
// half the draws (n just above 2^63).
TEST(UniformBelow, DrawsAsPlainRejection) {
  auto plain = [](std::mt19937_64& engine, std::uint64_t n) {
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;
    std::uint64_t x;
    do {
      x = engine();
    } while (x >= limit);
    return x % n;
  };
  const std::uint64_t half = std::uint64_t{1} << 63;
  for (const std::uint64_t n :
       {std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{7}, (std::uint64_t{1} << 32) + 3,
        half - 1, half, half + 1, half + (half >> 1), UINT64_MAX - 1, UINT64_MAX}) {
    std::mt19937_64 engine(n), twin(n);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(uniform_below(engine, n), plain(twin, n)) << n;
    EXPECT_EQ(engine(), twin()) << n;  // as many raw draws taken
  }
}

// Beyond 64 bits: below 3 * 2^100 the top third is as likely as the rest.
TEST(UniformBelow, WideBounds) {
  std::mt19937_64 engine(2);
  const Int128 third = Int128{1} << 100;
  int top = 0;
  for (int i = 0; i < 3000; ++i) {
    const Int128 x = uniform_below_128(engine, 3 * third);
    ASSERT_GE(x, 0);
    ASSERT_LT(x, 3 * third);
    top += x >= 2 * third;
  }
  EXPECT_NEAR(top, 1000, 120);
  EXPECT_EQ(uniform_below_128(engine, 1), 0);
}

// The draws of a seed are fixed forever, on every platform: saved seeds make the same sheets.
TEST(UniformBelow, ASeedGivesTheSameNumbersEverywhere) {
  std::mt19937_64 engine(2027);
  EXPECT_EQ(uniform_below(engine, 1000), 88u);
  EXPECT_EQ(uniform_below(engine, 1000), 658u);
  EXPECT_EQ(uniform_below(engine, 1000), 827u);
  EXPECT_EQ(uniform_below(engine, 1000), 803u);
  const Int128 wide = uniform_below_128(engine, Int128{3} << 100);
  EXPECT_EQ(wide, (Int128{45747590755} << 64) + Int128{1348533178869003246});
}

}  // namespace
}  // namespace aufgaben
