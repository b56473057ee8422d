#include "sheet/formats/class_test.h"

#include <gtest/gtest.h>

#include <numeric>

namespace aufgaben {
namespace {

// Points shared out add up to the total, follow the weights, and spread evenly where they are
// fewer than the steps.
TEST(ClassTest, SharesPointsOutByTheWeightsOfTheSteps) {
  const struct {
    std::vector<int> weights;
    int total;
    std::vector<int> points;
  } cases[] = {
      {{1, 1, 1, 1}, 4, {1, 1, 1, 1}},
      {{1, 1, 1, 1}, 8, {2, 2, 2, 2}},
      {{1, 1, 1}, 4, {1, 2, 1}},  // 1.33, 2.67, 4 so far
      {{1, 2, 1}, 6, {2, 3, 1}},  // 1.5, 4.5, 6 so far: halves rounded up
      {{2, 0, 1}, 5, {3, 0, 2}},  // a step of weight 0 gets none
      {{3, 1}, 0, {0, 0}},
      {{1, 1, 1, 1, 1, 1, 1}, 3, {0, 1, 0, 1, 0, 1, 0}},  // spread, not the first three
      {{1, 1, 0, 1, 1, 1, 1}, 6, {1, 1, 0, 1, 1, 1, 1}},  // the weights where they add up to it
  };
  for (const auto& c : cases) {
    const std::vector<int> points = shared_points(c.weights, c.total);
    EXPECT_EQ(points, c.points) << c.total;
    EXPECT_EQ(std::accumulate(points.begin(), points.end(), 0), c.total);
  }
}

// The grades' least points: the share rounded up, so that a grade is never given below its
// percentage; and the thresholds as the option writes them.
TEST(ClassTest, GradesByTheShareOfTheTotal) {
  EXPECT_EQ(least_points(kUsualGrades, 100), (std::array<int, 5>{87, 73, 59, 45, 18}));
  EXPECT_EQ(least_points(kUsualGrades, 23), (std::array<int, 5>{21, 17, 14, 11, 5}));
  EXPECT_EQ(least_points(kUsualGrades, 0), (std::array<int, 5>{0, 0, 0, 0, 0}));
  const ParsedScale own = parse_grade_scale("90,80,65,50,20");
  ASSERT_TRUE(own.scale) << own.error;
  EXPECT_EQ(own.scale->least_percent, (std::array<int, 5>{90, 80, 65, 50, 20}));
  for (const char* wrong : {"90,80,65,50", "90,80,65,50,20,10", "90,80,80,50,20", "101,80,65,50,20",
                            "90,80,65,50,0", "90,,65,50,20", "neunzig", ""}) {
    const ParsedScale parsed = parse_grade_scale(wrong);
    EXPECT_FALSE(parsed.scale) << wrong;
    EXPECT_TRUE(parsed.error.starts_with("--notenschluessel erwartet fünf Prozentzahlen"))
        << parsed.error;
  }
}

}  // namespace
}  // namespace aufgaben
