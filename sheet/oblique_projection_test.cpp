/*
 * Checks that project_oblique draws the three axes as schools do, with x1 to the lower left at 45
 * degrees and shortened, x2 to the right and x3 upward, and that it is linear with the origin
 * fixed.
 */
#include "sheet/oblique_projection.h"

#include <gtest/gtest.h>

#include <cmath>

namespace aufgaben {
namespace {

TEST(ObliqueProjection, AxesAsSchoolsDrawThem) {
  const Point2 x1 = project_oblique({1, 0, 0});
  // To the lower left at 45 degrees, shortened to 1/2 * sqrt(2).
  EXPECT_DOUBLE_EQ(std::hypot(x1.x, x1.y), std::sqrt(2.0) / 2);
  EXPECT_DOUBLE_EQ(std::atan2(x1.y, x1.x) * 180 / std::acos(-1.0), -135);
  const Point2 x2 = project_oblique({0, 1, 0});
  EXPECT_DOUBLE_EQ(x2.x, 1);
  EXPECT_DOUBLE_EQ(x2.y, 0);
  const Point2 x3 = project_oblique({0, 0, 1});
  EXPECT_DOUBLE_EQ(x3.x, 0);
  EXPECT_DOUBLE_EQ(x3.y, 1);
}

TEST(ObliqueProjection, IsLinear) {
  const Point2 p = project_oblique({4, -3, 7});
  // x1 adds 4 * (-1/2, -1/2) = (-2, -2) to the -3 of x2 and the 7 of x3.
  EXPECT_DOUBLE_EQ(p.x, -3 - 2);
  EXPECT_DOUBLE_EQ(p.y, 7 - 2);
  const Point2 origin = project_oblique({0, 0, 0});
  EXPECT_EQ(origin.x, 0);
  EXPECT_EQ(origin.y, 0);
}

}  // namespace
}  // namespace aufgaben
