#include "sheet/formats/sketch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "search/exercise_search.h"
#include "search/search_testing.h"

namespace aufgaben {
namespace {

bool inside(const Point2& p, const Sketch& s) {
  return p.x >= -1e-9 && p.y >= -1e-9 && p.x <= s.width + 1e-9 && p.y <= s.height + 1e-9;
}

double distance(const Point2& a, const Point2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(Sketch, FitsItsBoxAndMarksTheRightAngleAtF) {
  std::vector<std::pair<Parameters, Exercise>> cases;
  for (const Parameters& p : {Parameters{}, [] {
                                Parameters wide;
                                wide.A = Vector3(0, 0, 0);
                                wide.w = Vector3(1, 40, 50);
                                wide.lower = -100;
                                wide.upper = 100;
                                return wide;
                              }()}) {
    FunctionVisitor take([&](const Exercise& e) {
      if (e.R != e.F) cases.emplace_back(p, e);
      return cases.size() % 40 != 0;
    });
    search_exercises(p, take);
  }
  ASSERT_EQ(cases.size(), 80u);
  for (const auto& [p, e] : cases) {
    const Sketch s = make_sketch(p, e, 240, 190);
    for (const Point2& q :
         {s.A, s.F, s.R, s.g_from, s.g_to, s.right_angle[0], s.right_angle[1], s.right_angle[2]}) {
      EXPECT_TRUE(inside(q, s)) << e;
    }
    for (const Sketch::Axis& axis : s.axes) EXPECT_TRUE(inside(axis.from, s) && inside(axis.to, s));
    // The points lie where the projection puts them, relative to each other.
    const Point2 a = project_oblique(p.A), f = project_oblique(e.F), r = project_oblique(e.R);
    const double scale = distance(s.A, s.F) / distance(a, f);
    EXPECT_NEAR(distance(s.F, s.R), scale * distance(f, r), 1e-6) << e;
    // The mark starts on g, near F, and ends on h.
    ASSERT_TRUE(s.has_perpendicular);
    EXPECT_LT(distance(s.right_angle[0], s.F), 12) << e;
    const double cross = (s.R.x - s.F.x) * (s.right_angle[2].y - s.F.y) -
                         (s.R.y - s.F.y) * (s.right_angle[2].x - s.F.x);
    EXPECT_NEAR(cross, 0, 1e-6) << e;
  }
}

TEST(Sketch, NoPerpendicularWhenRIsOnTheLine) {
  Exercise e;
  e.t = -1;
  e.F = e.R = Vector3(2, -3, -4);
  EXPECT_FALSE(make_sketch(Parameters{}, e, 240, 190).has_perpendicular);
}

}  // namespace
}  // namespace aufgaben
