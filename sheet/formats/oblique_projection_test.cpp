#include "sheet/formats/oblique_projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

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

// p(a + s*b) = p(a) + s*p(b) for points and factors of every size.
TEST(ObliqueProjection, IsLinear) {
  std::mt19937_64 random(4);
  std::uniform_real_distribution<double> coordinate(-1e6, 1e6);
  for (int i = 0; i < 1000; ++i) {
    const Vector3 a(coordinate(random), coordinate(random), coordinate(random));
    const Vector3 b(coordinate(random), coordinate(random), coordinate(random));
    const double s = coordinate(random) / 1e4;
    const Point2 left = project_oblique({a[1] + s * b[1], a[2] + s * b[2], a[3] + s * b[3]});
    const Point2 pa = project_oblique(a), pb = project_oblique(b);
    EXPECT_NEAR(left.x, pa.x + s * pb.x, 1e-6 * (1 + std::abs(left.x)));
    EXPECT_NEAR(left.y, pa.y + s * pb.y, 1e-6 * (1 + std::abs(left.y)));
  }
}

}  // namespace
}  // namespace aufgaben
