#include "families/gerade_gerade/setting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <unordered_set>

#include "families/gerade_gerade/exercise.h"

namespace aufgaben::gerade_gerade {
namespace {

TEST(Cases, HaveTheirNames) {
  for (const Case c : kCases) EXPECT_EQ(case_named(name(c)), c);
  EXPECT_EQ(name(Case::kSkew), "windschief");
  EXPECT_FALSE(case_named("senkrecht"));
  EXPECT_FALSE(case_named(""));
}

// H(m) in its numbering is every point of [-m, m]^3 whose first component that is not 0 is
// positive, each once, in ascending lexicographic order.
TEST(HalfCube, NumbersTheDirectionsOfTheCube) {
  for (const Int128 m : {1, 2, 3}) {
    std::vector<Whole3> expected;
    for (Int128 x = -m; x <= m; ++x) {
      for (Int128 y = -m; y <= m; ++y) {
        for (Int128 z = -m; z <= m; ++z) {
          const Whole3 v{x, y, z};
          if (!(v == Whole3{}) && leading_positive(v) == v) expected.push_back(v);
        }
      }
    }
    ASSERT_EQ(half_cube_size(m), static_cast<Int128>(expected.size()));
    for (std::size_t r = 0; r < expected.size(); ++r) {
      EXPECT_EQ(half_cube_point(m, static_cast<Int128>(r)), expected[r]);
    }
  }
}

// A random line has A in the box and w a direction within M, and every pair comes equally
// often: chi-square over the 49 directions of M = 2 and the 3^3 anchors of 0..2 (f = 1322
// degrees of freedom; f + 5 * sqrt(2f) is exceeded by chance with a probability below 0.001).
TEST(RandomLine, IsUniformAmongTheLines) {
  std::mt19937_64 engine(3);
  std::map<std::pair<Point32, Point32>, int> counts;
  const int draws = 1323 * 100;
  for (int i = 0; i < draws; ++i) {
    const std::optional<Line> line = random_line(engine, 0, 2, 2);
    ASSERT_TRUE(line);
    const Whole3 w = convert<Int128>(line->w);
    ASSERT_TRUE(is_direction(w));
    ASSERT_LE(max_norm(w), 2);
    for (const std::int32_t a : line->A.components) ASSERT_TRUE(a >= 0 && a <= 2);
    ++counts[{line->A, line->w}];
  }
  ASSERT_EQ(counts.size(), 1323u);
  double chi_square = 0;
  for (const auto& [line, count] : counts) chi_square += (count - 100.0) * (count - 100.0) / 100.0;
  const double f = 1322;
  EXPECT_LT(chi_square, f + 5 * std::sqrt(2 * f));
}

TEST(RandomLine, RefusesWhatNamesNoLine) {
  std::mt19937_64 engine(1);
  EXPECT_FALSE(random_line(engine, 1, 0, 5));
  EXPECT_FALSE(random_line(engine, 0, 1, 0));
  EXPECT_FALSE(random_line(engine, 0, 1, kMostDirectionBound + 1));
  const std::optional<Line> widest =
      random_line(engine, std::numeric_limits<std::int32_t>::min(),
                  std::numeric_limits<std::int32_t>::max(), kMostDirectionBound);
  ASSERT_TRUE(widest);
  EXPECT_TRUE(is_direction(convert<Int128>(widest->w)));
}

// Keys of a box of lines spread over the hash values: distinct keys rarely share one.
TEST(Keys, HashApart) {
  std::unordered_set<std::size_t> hashes;
  int keys = 0;
  for (int x = -3; x <= 3; ++x) {
    for (int y = -3; y <= 3; ++y) {
      for (int z = -3; z <= 3; ++z) {
        for (const Point32& v : {Point32{1, 0, 0}, Point32{0, 1, -1}, Point32{1, 2, 3}}) {
          hashes.insert(hash(Key{{x, y, z}, v}));
          ++keys;
        }
      }
    }
  }
  EXPECT_GE(static_cast<int>(hashes.size()), keys - 2);
}

}  // namespace
}  // namespace aufgaben::gerade_gerade
