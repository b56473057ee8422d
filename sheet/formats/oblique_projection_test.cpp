#include "sheet/formats/oblique_projection.h"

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

// Another axis to the front: each axis goes where its role says.
TEST(ObliqueProjection, ViewsWithAnotherAxisToTheFront) {
  const struct { int front, right, up; } views[] = {{1, 2, 3}, {2, 1, 3}, {3, 2, 1}};
  for (const auto& v : views) {
    const Projection view = oblique_view(v.front, v.right, v.up);
    Vector3 front, right, up;
    front[v.front] = 1;
    right[v.right] = 1;
    up[v.up] = 1;
    EXPECT_DOUBLE_EQ(view(front).x, -0.5);
    EXPECT_DOUBLE_EQ(view(front).y, -0.5);
    EXPECT_DOUBLE_EQ(view(right).x, 1);
    EXPECT_DOUBLE_EQ(view(right).y, 0);
    EXPECT_DOUBLE_EQ(view(up).x, 0);
    EXPECT_DOUBLE_EQ(view(up).y, 1);
  }
}

}  // namespace
}  // namespace aufgaben
