#include "sheet/formats/sketch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "search/search_testing.h"

namespace aufgaben {
namespace {

struct Rect {
  double x0, y0, x1, y1;
};

Rect box(const Label& l) {
  return {l.corner.x, l.corner.y, l.corner.x + l.width, l.corner.y + l.height};
}

bool overlap(const Rect& a, const Rect& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Distance from p to the segment a-b.
double distance_to(Point2 p, Point2 a, Point2 b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double t =
      std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// Whether the segment crosses the rectangle: sampled finely enough for boxes of a few units.
bool crosses(const Rect& r, Point2 a, Point2 b) {
  for (int i = 0; i <= 400; ++i) {
    const double t = i / 400.0;
    const double x = a.x + t * (b.x - a.x), y = a.y + t * (b.y - a.y);
    if (x > r.x0 && x < r.x1 && y > r.y0 && y < r.y1) return true;
  }
  return false;
}

bool within(const Rect& r, double width, double height) {
  return r.x0 >= 0 && r.y0 >= 0 && r.x1 <= width && r.y1 <= height;
}

double length(Point2 a, Point2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The layout's promises for one sketch.
void expect_sound(const Sketch& s, const Parameters& p, const Exercise& e) {
  const double W = s.style.width, H = s.style.height, size = std::min(W, H);
  for (Point2 q : {s.A, s.F, s.R, s.g_from, s.g_to}) {
    ASSERT_TRUE(q.x >= 0 && q.y >= 0 && q.x <= W && q.y <= H) << p << " " << e;
  }
  // g and h long enough to see, and far enough apart for the right angle to show.
  const double g = length(s.g_from, s.g_to), h = length(s.F, s.R);
  EXPECT_GE(g, 0.3 * size) << p << " " << e;
  ASSERT_TRUE(s.has_perpendicular);
  EXPECT_GE(h, 0.08 * size) << p << " " << e;
  const double sine = std::abs((s.g_to.x - s.g_from.x) * (s.R.y - s.F.y) -
                               (s.g_to.y - s.g_from.y) * (s.R.x - s.F.x)) /
                      (g * h);
  EXPECT_GE(sine, 0.5 - 1e-9) << p << " " << e << " caption " << s.caption;
  // A and F on g, the mark at F.
  EXPECT_LT(distance_to(s.A, s.g_from, s.g_to), 1e-6);
  EXPECT_LT(distance_to(s.F, s.g_from, s.g_to), 1e-6);
  EXPECT_LT(length(s.right_angle[0], s.F), 0.1 * size);

  std::vector<Rect> labels = {box(s.A_label), box(s.F_label), box(s.R_label), box(s.g_label)};
  std::vector<std::pair<Point2, Point2>> lines = {{s.g_from, s.g_to},
                                                  {s.F, s.R},
                                                  {s.right_angle[0], s.right_angle[1]},
                                                  {s.right_angle[1], s.right_angle[2]}};
  int axes = 0;
  for (const Sketch::Axis& axis : s.axes) {
    if (!axis.shown) continue;
    ++axes;
    labels.push_back(box(axis.label));
    lines.emplace_back(s.axis_origin, axis.tip);
  }
  EXPECT_GE(axes, 2);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    EXPECT_TRUE(within(labels[i], W, H)) << p << " " << e << " label " << i;
    for (std::size_t j = i + 1; j < labels.size(); ++j) {
      EXPECT_FALSE(overlap(labels[i], labels[j])) << p << " " << e << " labels " << i << ", " << j;
    }
    for (Point2 q : {s.A, s.F, s.R}) {
      const double x = std::clamp(q.x, labels[i].x0, labels[i].x1);
      const double y = std::clamp(q.y, labels[i].y0, labels[i].y1);
      EXPECT_GE(std::hypot(q.x - x, q.y - y), s.style.point_radius) << p << " " << e;
    }
    for (const auto& [a, b] : lines) {
      EXPECT_FALSE(crosses(labels[i], a, b)) << p << " " << e << " label " << i;
    }
  }
}

// Exercises from many lines: random ones, the directions that defeat the school view, and
// directions along the axes; each drawn in both styles.
TEST(Sketch, NeverBreaks) {
  std::mt19937_64 random(15);
  auto pick = [&](int lo, int hi) { return lo + static_cast<int>(random() % (hi - lo + 1)); };
  std::vector<Vector3> directions = {{2, 1, 1},  {-4, -2, -2}, {6, 3, 3}, {1, 0, 0},
                                     {-3, 0, 0}, {1, 1, 0},    {1, 0, 1}, {-1, 5, 7}};
  for (int i = 0; i < 40; ++i) {
    Vector3 w(pick(-6, 6), pick(-6, 6), pick(-6, 6));
    if (w[1] == 0) w[1] = 1;
    directions.push_back(w);
  }
  const SketchStyle styles[] = {{240, 190, 6.5, 8, 2.2}, {170, 135, 6.5, 7, 1.5}};
  int sketches = 0;
  for (const Vector3& w : directions) {
    for (int anchor = 0; anchor < 6; ++anchor) {
      const Parameters p = make_parameters(
          {double(pick(-8, 8)), double(pick(-8, 8)), double(pick(-8, 8))}, w, -12, 12);
      const std::vector<Exercise> all = exercises_of(p);
      for (std::size_t n = 0; n < all.size() && n < 400; n += 1 + all.size() / 25) {
        if (all[n].R == all[n].F) continue;
        for (const SketchStyle& style : styles) {
          expect_sound(make_sketch(p, all[n], style), p, all[n]);
          ++sketches;
          if (HasFailure()) return;
        }
      }
    }
  }
  EXPECT_GT(sketches, 2000);
}

TEST(Sketch, TheSchoolViewWhereItShowsTheAngleAnotherViewWhereNot) {
  const Parameters built_in;
  const Exercise first = exercises_of(built_in).front();
  EXPECT_EQ(make_sketch(built_in, first, {}).caption, "");
  // w = (2, 1, 1) projects to a point in the school view.
  const Parameters parallel = make_parameters({0, 0, 0}, {2, 1, 1}, -2, 2);
  const Exercise e = exercises_of(parallel).front();
  const Sketch s = make_sketch(parallel, e, {});
  EXPECT_NE(s.caption, "");
  EXPECT_GT(length(s.g_from, s.g_to), 50);
}

// Where the sketch has no caption it is the school's view: h and g point where the projection
// sends them (the picture may be scaled and moved, not turned).
TEST(Sketch, TheSchoolViewIsTheProjectionsOwn) {
  const Parameters built_in;
  int checked = 0;
  for (const Exercise& e : exercises_of(built_in)) {
    const Sketch s = make_sketch(built_in, e, {});
    if (!s.caption.empty() || e.R == e.F) continue;
    ++checked;
    auto direction = [](Point2 v) { return std::atan2(v.y, v.x); };
    const Point2 h = project_oblique({e.R[1] - e.F[1], e.R[2] - e.F[2], e.R[3] - e.F[3]});
    const Point2 g = project_oblique(built_in.w);
    EXPECT_NEAR(direction({s.R.x - s.F.x, s.R.y - s.F.y}), direction(h), 1e-9) << e;
    const Point2 drawn_g{s.g_to.x - s.g_from.x, s.g_to.y - s.g_from.y};
    EXPECT_NEAR(std::abs(std::sin(direction(drawn_g) - direction(g))), 0, 1e-9) << e;
  }
  EXPECT_GT(checked, 50);
}

TEST(Sketch, FarAnchorsAreDrawnNearerAndSaidSo) {
  // A is 40 steps of w from F, h a single step long.
  const Parameters p = make_parameters({1, 0, 0}, {1, 0, 0}, -100, 100);
  Exercise e;
  e.t = 40;
  e.F = Vector3(41, 0, 0);
  e.R = Vector3(41, 1, 0);
  const Sketch s = make_sketch(p, e, {});
  EXPECT_NE(s.caption.find("nicht maßstäblich"), std::string::npos) << s.caption;
  EXPECT_GE(length(s.F, s.R), 0.08 * 190);
}

}  // namespace
}  // namespace aufgaben
