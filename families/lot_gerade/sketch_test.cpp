#include "sheet/formats/sketch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "families/lot_gerade/scene.h"
#include "search/search_testing.h"
#include "sheet/formats/sketch_testing.h"
#include "sheet/formats/svg_sketch.h"
#include "sheet/formats/tex_sketch.h"

namespace aufgaben {
namespace {

using namespace sketch_testing;

// What every sketch promises, whatever its scene: the points and lines in the box, and the
// labels inside it, clear of each other, of the points and of everything drawn as a line.
// `what` names the sketch in the messages.
void expect_labels_clear(const Sketch& s, const std::string& what) {
  const double W = s.style.width, H = s.style.height;
  std::vector<Point2> points;
  for (const Sketch::Point& p : s.points) points.push_back(p.at);
  std::vector<std::pair<Point2, Point2>> lines;
  std::vector<Rect> labels;
  for (const Sketch::Point& p : s.points) labels.push_back(box(p.label));
  for (const Sketch::Line& l : s.lines) {
    lines.emplace_back(l.from, l.to);
    points.push_back(l.from);
    points.push_back(l.to);
    labels.push_back(box(l.label));
  }
  for (const Sketch::Segment& segment : s.segments) lines.emplace_back(segment.from, segment.to);
  for (const std::array<Point2, 3>& mark : s.right_angles) {
    lines.emplace_back(mark[0], mark[1]);
    lines.emplace_back(mark[1], mark[2]);
  }
  for (const Sketch::Plane& plane : s.planes) {
    for (std::size_t c = 0; c < 4; ++c) {
      lines.emplace_back(plane.corners[c], plane.corners[(c + 1) % 4]);
      points.push_back(plane.corners[c]);
    }
    labels.push_back(box(plane.label));
  }
  int axes = 0;
  for (const Sketch::Axis& axis : s.axes) {
    if (!axis.shown) continue;
    ++axes;
    labels.push_back(box(axis.label));
    lines.emplace_back(s.axis_origin, axis.tip);
  }
  EXPECT_GE(axes, 2) << what;
  for (Point2 q : points) {
    ASSERT_TRUE(q.x >= 0 && q.y >= 0 && q.x <= W && q.y <= H) << what;
  }
  for (std::size_t i = 0; i < labels.size(); ++i) {
    EXPECT_TRUE(within(labels[i], W, H)) << what << " label " << i;
    for (std::size_t j = i + 1; j < labels.size(); ++j) {
      EXPECT_FALSE(overlap(labels[i], labels[j])) << what << " labels " << i << ", " << j;
    }
    for (const Sketch::Point& p : s.points) {
      const double x = std::clamp(p.at.x, labels[i].x0, labels[i].x1);
      const double y = std::clamp(p.at.y, labels[i].y0, labels[i].y1);
      EXPECT_GE(std::hypot(p.at.x - x, p.at.y - y), s.style.point_radius) << what;
    }
    for (const auto& [a, b] : lines) {
      EXPECT_FALSE(crosses(labels[i], a, b)) << what << " label " << i;
    }
  }
}

// The layout's promises for the sketch of the perpendicular from R onto g.
void expect_sound(const Sketch& s, const Parameters& p, const Exercise& e) {
  std::ostringstream what;
  what << p << " " << e << " caption " << s.caption;
  const double size = std::min(s.style.width, s.style.height);
  ASSERT_EQ(s.points.size(), 3u);
  ASSERT_EQ(s.lines.size(), 1u);
  ASSERT_EQ(s.right_angles.size(), 1u);
  ASSERT_EQ(s.segments.size(), 1u);
  const Point2 A = s.points[0].at, F = s.points[1].at, R = s.points[2].at;
  const Sketch::Line& g = s.lines[0];
  // g and h long enough to see, and far enough apart for the right angle to show.
  EXPECT_GE(length(g.from, g.to), 0.3 * size) << what.str();
  EXPECT_GE(length(F, R), 0.08 * size) << what.str();
  EXPECT_GE(sine(minus(g.to, g.from), minus(R, F)), 0.5 - 1e-9) << what.str();
  // A and F on g, h from R to F, the mark at F.
  EXPECT_LT(distance_to(A, g.from, g.to), 1e-6);
  EXPECT_LT(distance_to(F, g.from, g.to), 1e-6);
  EXPECT_LT(length(s.segments[0].from, R), 1e-9);
  EXPECT_LT(length(s.segments[0].to, F), 1e-9);
  EXPECT_LT(length(s.right_angles[0][0], F), 0.1 * size);
  EXPECT_EQ(s.points[0].label.text, "A");
  EXPECT_EQ(s.points[1].label.text, "F");
  EXPECT_EQ(s.points[2].label.text, "R");
  EXPECT_EQ(g.label.text, "g");
  expect_labels_clear(s, what.str());
}

Sketch sketch_of(const Parameters& p, const Exercise& e, const SketchStyle& style = {},
                 bool mirror = false) {
  return make_sketch(perpendicular_scene(p, e, mirror), style);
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
          expect_sound(sketch_of(p, all[n], style), p, all[n]);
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
  EXPECT_EQ(sketch_of(built_in, first).caption, "");
  // w = (2, 1, 1) projects to a point in the school view.
  const Parameters parallel = make_parameters({0, 0, 0}, {2, 1, 1}, -2, 2);
  const Exercise e = exercises_of(parallel).front();
  const Sketch s = sketch_of(parallel, e);
  EXPECT_NE(s.caption, "");
  EXPECT_GT(length(s.lines[0].from, s.lines[0].to), 50);
}

// Where the sketch has no caption it is the school's view: h and g point where the projection
// sends them (the picture may be scaled and moved, not turned).
TEST(Sketch, TheSchoolViewIsTheProjectionsOwn) {
  const Parameters built_in;
  int checked = 0;
  for (const Exercise& e : exercises_of(built_in)) {
    const Sketch s = sketch_of(built_in, e);
    if (!s.caption.empty() || e.R == e.F) continue;
    ++checked;
    auto direction = [](Point2 v) { return std::atan2(v.y, v.x); };
    const Point2 h = project_oblique({e.R[1] - e.F[1], e.R[2] - e.F[2], e.R[3] - e.F[3]});
    const Point2 g = project_oblique(built_in.w);
    EXPECT_NEAR(direction(minus(s.points[2].at, s.points[1].at)), direction(h), 1e-9) << e;
    const Point2 drawn_g = minus(s.lines[0].to, s.lines[0].from);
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
  const Sketch s = sketch_of(p, e);
  EXPECT_NE(s.caption.find("nicht maßstäblich"), std::string::npos) << s.caption;
  EXPECT_GE(length(s.points[1].at, s.points[2].at), 0.08 * 190);
}

// R = F: no perpendicular and no mark, and with the mirror asked for, no R' either.
TEST(Sketch, APointOnTheLineHasNoPerpendicular) {
  const Parameters p = make_parameters({1, 2, 3}, {-1, 5, 7}, -20, 20);
  Exercise e;
  e.t = 2;
  e.F = Vector3(-1, 12, 17);
  e.R = e.F;
  const Sketch s = sketch_of(p, e, {}, true);
  EXPECT_EQ(s.points.size(), 3u);
  EXPECT_TRUE(s.segments.empty());
  EXPECT_TRUE(s.right_angles.empty());
  EXPECT_EQ(s.caption, "");
  expect_labels_clear(s, "R = F");
}

// The mirror point: R' drawn beyond F, as far from it as R, and h from R through F to R'.
TEST(Sketch, TheMirrorPointLiesBeyondTheFoot) {
  const Parameters built_in;
  for (const Exercise& e : exercises_of(built_in)) {
    if (e.R == e.F) continue;
    const Sketch s = sketch_of(built_in, e, {}, true);
    ASSERT_EQ(s.points.size(), 4u);
    const Point2 F = s.points[1].at, R = s.points[2].at, mirror = s.points[3].at;
    EXPECT_NEAR(F.x - R.x, mirror.x - F.x, 1e-9) << e;
    EXPECT_NEAR(F.y - R.y, mirror.y - F.y, 1e-9) << e;
    EXPECT_LT(length(s.segments[0].to, mirror), 1e-9);
    EXPECT_EQ(s.points[3].label.text, "R'");
    expect_labels_clear(s, "with R'");
    if (HasFailure()) return;
  }
}

// Scenes of the other kinds of exercise, built here as their families will build them.

Vector3 cross(const Vector3& a, const Vector3& b) {
  return {a[2] * b[3] - a[3] * b[2], a[3] * b[1] - a[1] * b[3], a[1] * b[2] - a[2] * b[1]};
}

// The perpendicular from R onto the plane E through F spanned by u and v (u and v
// perpendicular, n across both): R = F + k n, and R' = F - k n; and a point P of E away from F
// that the patch must cover as well.
Scene plane_scene(const Vector3& F, const Vector3& u, const Vector3& v, const Vector3& n,
                  double k) {
  using Clear = LabelClearance::Kind;
  using Kind = SceneLabel::Kind;
  constexpr int kF = 0, kR = 1, kMirror = 2, kP = 3;
  Scene scene;
  scene.points = {{"F", F, {{Clear::kPoint, kR}, {Clear::kPoint, kMirror}}},
                  {"R", F + k * n, {{Clear::kPoint, kF}}},
                  {"R'", F - k * n, {{Clear::kPoint, kF}}},
                  {"P", F + 2 * u - 1.5 * v, {}}};
  scene.segments = {{{kR, kF, kMirror}}};
  scene.planes = {{"E", kF, u, v}};
  scene.right_angles = {{.corner = kF, .line = -1, .plane = 0, .towards = kR}};
  scene.label_order = {{Kind::kPoint, kF},
                       {Kind::kPoint, kR},
                       {Kind::kPoint, kMirror},
                       {Kind::kPoint, kP},
                       {Kind::kPlane, 0}};
  scene.origin = kF;
  scene.right_angle_plane = "Ebene von E und h";
  return scene;
}

// How far p lies inside the parallelogram: the least distance to a side, negative outside.
double inside_by(Point2 p, const Sketch::Plane& plane) {
  const auto& c = plane.corners;
  const double orientation =
      (c[1].x - c[0].x) * (c[3].y - c[0].y) - (c[1].y - c[0].y) * (c[3].x - c[0].x) > 0 ? 1 : -1;
  double least = 1e300;
  for (std::size_t i = 0; i < 4; ++i) {
    const Point2 a = c[i], b = c[(i + 1) % 4];
    const double signed_distance =
        orientation * ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / length(a, b);
    least = std::min(least, signed_distance);
  }
  return least;
}

// The sine of the angle between the drawn sides of a plane's parallelogram. Where the plane is
// spanned by perpendicular directions, it is at least the least shortening of its directions
// over the most stretching, 1/3 over sqrt(3/2) for the oblique views and 1/3 for the others.
double drawn_sine(const Sketch::Plane& plane) {
  return sine(minus(plane.corners[1], plane.corners[0]), minus(plane.corners[3], plane.corners[0]));
}

// Planes through F in every position that matters: lying flat, upright, edge-on in the
// school's view (holding (2, 1, 1)), edge-on in every oblique view but one, and at random.
TEST(Sketch, APlaneIsNeverSeenEdgeOn) {
  struct Case {
    Vector3 u, v;
    bool school;  // whether the school's view shows it
  };
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}, true},     // x3 = 0, the floor
      {{0, 1, 0}, {0, 0, 1}, true},     // x1 = 0
      {{1, 0, 0}, {0, 0, 1}, true},     // x2 = 0
      {{2, 1, 1}, {0, 1, -1}, false},   // holds the school view's direction of sight
      {{2, 1, 1}, {1, -1, -1}, false},  // so does this one, n = (0, 1, -1)
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  std::mt19937_64 random(3);
  auto pick = [&](int lo, int hi) { return lo + static_cast<int>(random() % (hi - lo + 1)); };
  for (int i = 0; i < 300; ++i) {
    const Vector3 u(pick(-4, 4), pick(-4, 4), pick(-4, 4)),
        w(pick(-4, 4), pick(-4, 4), pick(-4, 4));
    const Vector3 v = cross(cross(u, w), u);  // in the plane of u and w, across u
    if (u == Vector3(0, 0, 0) || v == Vector3(0, 0, 0)) continue;
    all.push_back({u, v, true});
  }
  int other = 0;
  for (std::size_t c = 0; c < all.size(); ++c) {
    const Case& test = all[c];
    const Vector3 n = cross(test.u, test.v);
    const Scene scene = plane_scene({1, -2, 3}, test.u, test.v, n, 1 + c % 3);
    const Sketch s = make_sketch(scene, {});
    const std::string what = "plane " + std::to_string(c) + " caption " + s.caption;
    ASSERT_EQ(s.planes.size(), 1u);
    if (c < std::size(cases)) {
      EXPECT_EQ(s.caption.empty(), test.school) << what;
    }
    if (!s.caption.empty()) ++other;
    // The patch around F, not flat.
    EXPECT_GE(drawn_sine(s.planes[0]), 0.27) << what;
    // F and P inside the patch, away from its edges; R and R' off it.
    for (const std::size_t point : {0, 3}) {
      EXPECT_GT(inside_by(s.points[point].at, s.planes[0]), 2 * s.style.point_radius) << what;
    }
    // The right angle between E and h shows: the mark's legs far enough apart.
    ASSERT_EQ(s.right_angles.size(), 1u);
    const auto& mark = s.right_angles[0];
    EXPECT_GE(sine(minus(mark[0], mark[1]), minus(mark[2], mark[1])), 0.5 - 1e-9) << what;
    EXPECT_EQ(s.planes[0].label.text, "E");
    expect_labels_clear(s, what);
    if (HasFailure()) return;
  }
  EXPECT_GT(other, 2);
}

// The plane with the normal n = (0, 1, -1) holds the school view's direction of sight (2, 1, 1),
// and with its direction u = (1, -3, -3) as the leg of the mark, no usual view shows both the
// plane and the right angle. The view onto the plane of the right angle looks along E, as it
// does for every mark on a plane; tilted by 40 degrees about u, it shows E and keeps the right
// angle as it is.
TEST(Sketch, TheViewOntoTheRightAngleIsTiltedWhereItWouldHideThePlane) {
  const Vector3 u(1, -3, -3), n(0, 1, -1);
  const Sketch s = make_sketch(plane_scene({2, 0, -1}, u, cross(n, u), n, 2), {});
  EXPECT_EQ(s.caption, "Ansicht schräg zur Ebene von E und h");
  const auto& mark = s.right_angles[0];
  EXPECT_NEAR(sine(minus(mark[0], mark[1]), minus(mark[2], mark[1])), 1, 1e-9);
  // The leg along u keeps its length, so that E is drawn with sides at a right angle too, and
  // it is seen at sin 40 degrees: its side along v shortened to 0.64.
  EXPECT_NEAR(drawn_sine(s.planes[0]), 1, 1e-9);
  expect_labels_clear(s, "tilted");
}

// Two lines g and h, skew, with their common perpendicular from F_g to F_h; the directions
// and feet are chosen so that the school's view shows the first right angle, another view the
// second, or neither.
Scene two_lines_scene(const Vector3& g, const Vector3& h, const Vector3& Fg, double distance,
                      const Vector3& A) {
  using Clear = LabelClearance::Kind;
  using Kind = SceneLabel::Kind;
  constexpr int kFg = 0, kFh = 1, kA = 2;
  const Vector3 n = cross(g, h);
  const Vector3 Fh = Fg + distance * n;
  Scene scene;
  scene.points = {{"Fg", Fg, {{Clear::kLine, 0}, {Clear::kPoint, kFh}}},
                  {"Fh", Fh, {{Clear::kLine, 1}, {Clear::kPoint, kFg}}},
                  {"A", A, {{Clear::kLine, 0}}}};
  scene.lines = {{"g", kFg, g, {kA}}, {"h", kFh, h, {}}};
  scene.segments = {{{kFg, kFh}}};
  scene.right_angles = {{.corner = kFg, .line = 0, .plane = -1, .towards = kFh},
                        {.corner = kFh, .line = 1, .plane = -1, .towards = kFg}};
  scene.label_order = {{Kind::kPoint, kFg},
                       {Kind::kPoint, kFh},
                       {Kind::kPoint, kA},
                       {Kind::kLine, 0},
                       {Kind::kLine, 1}};
  scene.origin = kFg;
  scene.sliding = kA;
  scene.right_angle_plane = "Ebene von g und FgFh";
  return scene;
}

TEST(Sketch, TwoLinesWithTheirCommonPerpendicular) {
  std::mt19937_64 random(7);
  auto pick = [&](int lo, int hi) { return lo + static_cast<int>(random() % (hi - lo + 1)); };
  std::vector<std::pair<Vector3, Vector3>> directions = {{{1, 0, 0}, {0, 1, 0}},
                                                         {{2, 1, 1}, {0, 1, -1}},
                                                         {{1, 2, 0}, {0, 1, 3}},
                                                         {{-1, 5, 7}, {1, 1, 0}}};
  for (int i = 0; i < 200; ++i) {
    const Vector3 g(pick(-5, 5), pick(-5, 5), pick(-5, 5)),
        h(pick(-5, 5), pick(-5, 5), pick(-5, 5));
    if (cross(g, h) == Vector3(0, 0, 0)) continue;
    directions.emplace_back(g, h);
  }
  int sketches = 0;
  for (const auto& [g, h] : directions) {
    // The common perpendicular as long as g's direction; A a step and a half of it from F_g,
    // and 60. Both legs of the first right angle keep a third of their length at least and are
    // stretched by sqrt(3/2) at most, so that 60 steps are more than 2.5 times F_g F_h.
    for (const double t : {1.5, 60.0}) {
      const Vector3 Fg(1, 2, 3);
      const double distance = std::sqrt(dot(g, g) / dot(cross(g, h), cross(g, h)));
      const Scene scene = two_lines_scene(g, h, Fg, distance, Fg + t * g);
      const Sketch s = make_sketch(scene, {});
      std::ostringstream what;
      what << g << " " << h << " t " << t << " caption " << s.caption;
      ASSERT_EQ(s.right_angles.size(), 2u);
      ASSERT_EQ(s.lines.size(), 2u);
      // Each mark at its foot, the first right angle shown, every line long enough to see.
      EXPECT_LT(length(s.right_angles[0][1], s.points[0].at), 0.1 * 190) << what.str();
      EXPECT_LT(length(s.right_angles[1][1], s.points[1].at), 0.1 * 190) << what.str();
      const Point2 Fg_Fh = minus(s.points[1].at, s.points[0].at);
      EXPECT_GE(sine(minus(s.lines[0].to, s.lines[0].from), Fg_Fh), 0.5 - 1e-9) << what.str();
      for (const Sketch::Line& line : s.lines) {
        EXPECT_GE(length(line.from, line.to), 0.2 * 190) << what.str();
      }
      // A far from F_g is drawn nearer, and said so.
      if (t > 10) {
        EXPECT_NE(s.caption.find("nicht maßstäblich"), std::string::npos) << what.str();
      }
      expect_labels_clear(s, what.str());
      ++sketches;
      if (HasFailure()) return;
    }
  }
  EXPECT_GT(sketches, 300);
}

// g = (0, 1, -1) and its common perpendicular (2, -2, -2) with h = (2, 1, 1) make a right
// angle that the school's view shows, but it sees h end-on: another view shows all three.
TEST(Sketch, ALineSeenEndOnMovesTheView) {
  const Vector3 g(0, 1, -1), h(2, 1, 1), Fg(1, 2, 3);
  const Sketch s = make_sketch(two_lines_scene(g, h, Fg, 0.5, Fg + 2 * g), {});
  EXPECT_EQ(s.caption, "Schrägbild mit der x2-Achse nach vorn");
  const Sketch::Line& drawn_h = s.lines[1];
  // h's piece as long as the line's true direction is drawn, and a third of it at least.
  const Point2 h_in_view = oblique_view(2, 1, 3)(h);
  EXPECT_GE(length(h_in_view), std::sqrt(dot(h, h)) / 3);
  EXPECT_GE(length(drawn_h.from, drawn_h.to), 0.2 * 190);
  expect_labels_clear(s, "h end-on");
}

// A scene whose references name nothing it holds is drawn without what they would draw.
TEST(Sketch, ReferencesToNothingAreLeftOut) {
  const Parameters built_in;
  const Exercise e = exercises_of(built_in).front();
  Scene scene = perpendicular_scene(built_in, e, true);
  scene.lines.push_back({"k", 9, {1, 0, 0}, {0}});         // through no point
  scene.lines.push_back({"l", 0, {0, 0, 0}, {0}});         // without a direction
  scene.segments.push_back({{0, 17}});                     // to no point
  scene.planes.push_back({"E", 0, {1, 0, 0}, {2, 0, 0}});  // spanned by one direction
  scene.right_angles.push_back({.corner = 0, .line = 5, .plane = -1, .towards = 1});
  scene.label_order.push_back({SceneLabel::Kind::kLine, 2});
  scene.points[0].clearances.push_back({LabelClearance::Kind::kPoint, -3});
  scene.sliding = 40;
  const Sketch s = make_sketch(scene, {});
  EXPECT_EQ(s.lines.size(), 1u);
  EXPECT_EQ(s.segments.size(), 1u);
  EXPECT_EQ(s.planes.size(), 0u);
  EXPECT_EQ(s.right_angles.size(), 1u);
  EXPECT_EQ(s.points.size(), 4u);
  expect_labels_clear(s, "broken");
  // An empty scene is an axis cross alone.
  const Sketch empty = make_sketch(Scene{}, {});
  EXPECT_TRUE(empty.points.empty());
  EXPECT_EQ(empty.caption, "");
}

// The forms draw everything the layout lays out: a circle, a polygon, a line of class g and a
// mark for each point, plane, line and right angle, and every label once.
TEST(Sketch, TheFormsDrawEveryPart) {
  const Scene planes = plane_scene({1, -2, 3}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 2);
  const Scene lines = two_lines_scene({1, 2, 0}, {0, 1, 3}, {1, 2, 3}, 1, {4, 8, 3});
  auto count = [](const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
      ++n;
    }
    return n;
  };
  for (const Scene* scene : {&planes, &lines}) {
    const std::string svg = svg_sketch(*scene, "t", 1);
    EXPECT_EQ(count(svg, "<circle"), static_cast<int>(scene->points.size()));
    EXPECT_EQ(count(svg, "<polygon"), static_cast<int>(scene->planes.size()));
    EXPECT_EQ(count(svg, "class=\"g\""), static_cast<int>(scene->lines.size()));
    EXPECT_EQ(count(svg, "class=\"h\""), static_cast<int>(scene->segments.size()));
    EXPECT_EQ(count(svg, "class=\"mark\""), static_cast<int>(scene->right_angles.size()));
    EXPECT_EQ(count(svg, "class=\"label\""), static_cast<int>(scene->label_order.size()));
    std::ostringstream stream;
    {
      SheetOutput out(stream);
      tex_sketch(*scene, out);
    }
    const std::string tex = stream.str();
    EXPECT_EQ(count(tex, "\\circle*"), static_cast<int>(scene->points.size()));
    // Each label once, the axes' three, and the caption where there is one.
    EXPECT_EQ(count(tex, "\\makebox(0,0)[bl]{$"), static_cast<int>(scene->label_order.size()) + 3);
    EXPECT_EQ(tex.find("nan"), std::string::npos);
  }
}

}  // namespace
}  // namespace aufgaben
