// The sketch of a line and a plane, laid out from the family's scene for many exercises of each
// case and planes of every kind: the scene is what it says (S and F on E, A - F along n, g along
// E where it does not meet it), and its sketch places every label inside the box and clear of
// the others, draws the patch of E around the points on it, and marks the right angle at F.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "families/gerade_ebene/family.h"
#include "sheet/formats/sketch.h"

namespace aufgaben::gerade_ebene {
namespace {

double cross(Point2 a, Point2 b) { return a.x * b.y - a.y * b.x; }
Point2 minus(Point2 a, Point2 b) { return {a.x - b.x, a.y - b.y}; }

// Whether p lies in the parallelogram `corners` (in turn around it), with a little slack.
bool inside(const std::array<Point2, 4>& corners, Point2 p) {
  double sign = 0;
  for (int i = 0; i < 4; ++i) {
    const double c = cross(minus(corners[(i + 1) % 4], corners[i]), minus(p, corners[i]));
    if (std::abs(c) < 1e-6) continue;
    if (sign == 0) sign = c;
    if (c * sign < 0) return false;
  }
  return true;
}

bool overlap(const Label& a, const Label& b) {
  return a.corner.x < b.corner.x + b.width && b.corner.x < a.corner.x + a.width &&
         a.corner.y < b.corner.y + b.height && b.corner.y < a.corner.y + a.height;
}

double on_plane(const Vector3& p, const Point32& n, double C) {
  return (n[1] * p[1] + n[2] * p[2] + n[3] * p[3] - C) / std::max(1.0, std::abs(C));
}

TEST(LinePlaneScene, EachCaseLaidOut) {
  struct Setting {
    const char* what;
    std::vector<std::int64_t> plane;  // empty for planes of their own
    std::int32_t lower, upper;
  } settings[] = {
      {"built-in plane", {2, 1, 2, 9}, -10, 10},
      {"E: x3 = 2, seen flat in the school's view", {0, 0, 1, 2}, -8, 8},
      {"E: x1 = -3, seen edge-on along x1", {1, 0, 0, -3}, -8, 8},
      {"n = (1, 1, 1)", {1, 1, 1, 0}, -6, 6},
      {"wide", {3, -5, 7, 11}, -1000000, 1000000},
      {"own planes", {}, -10, 10},
  };
  const SketchStyle style;
  int counted[3] = {0, 0, 0};
  for (const Setting& s : settings) {
    std::vector<GivenOption> given;
    for (const OptionRow& row : family().options()) {
      if (s.plane.empty() && row.name == "--zufallsebenen") given.push_back({&row, {}});
      if (!s.plane.empty() && row.name == "--ebene") given.push_back({&row, {.numbers = s.plane}});
    }
    SheetRequest request;
    request.lower = s.lower;
    request.upper = s.upper;
    request.count = 1;
    request.given = given;
    const std::unique_ptr<FamilySheet> sheet = family().make_sheet(request);
    const std::unique_ptr<ExerciseSelection> selection = sheet->select(150, 5, 1);
    ASSERT_EQ(selection->size(), 150u) << s.what;
    ExerciseItem item;
    Scene scene;
    Sketch sketch;
    for (std::size_t i = 0; i < selection->size(); ++i) {
      selection->item(i, item);
      sheet->scene(item, scene);
      char json[1024];
      const std::string keys(json, sheet->json_keys(item, json));
      const std::string where = std::string(s.what) + ": " + keys;
      // The plane of the exercise, from its JSON keys.
      Point32 n;
      double C = 0;
      ASSERT_EQ(
          std::sscanf(keys.c_str(), ",\"aufgabe\":\"gerade-ebene\",\"n\":[%d,%d,%d],\"c\":%lf",
                      &n[1], &n[2], &n[3], &C),
          4)
          << keys;
      ASSERT_EQ(scene.planes.size(), 1u);
      ASSERT_EQ(scene.lines.size(), 1u);
      const Vector3& w = scene.lines[0].direction;
      const Vector3& first = scene.points[0].position;
      EXPECT_LT(std::abs(on_plane(first, n, C)), 1e-9) << where << ": the origin lies on E";
      const bool meets = keys.find("\"lage\":\"schneidend\"") != std::string::npos;
      const bool parallel = keys.find("\"lage\":\"parallel\"") != std::string::npos;
      ++counted[meets ? 0 : parallel ? 1 : 2];
      const double n_dot_w = n[1] * w[1] + n[2] * w[2] + n[3] * w[3];
      EXPECT_EQ(n_dot_w == 0, !meets) << where;
      if (parallel) {
        // A - F along n.
        const Vector3& A = scene.points[1].position;
        const double d[] = {A[1] - first[1], A[2] - first[2], A[3] - first[3]};
        const double across = std::hypot(d[1] * n[3] - d[2] * n[2], d[2] * n[1] - d[0] * n[3],
                                         d[0] * n[2] - d[1] * n[1]);
        EXPECT_LT(across, 1e-6 * std::hypot(d[0], d[1], d[2]) * std::hypot(n[1], n[2], n[3]))
            << where;
        ASSERT_EQ(scene.right_angles.size(), 1u) << where;
      } else {
        EXPECT_TRUE(scene.right_angles.empty()) << where;
        EXPECT_LT(std::abs(on_plane(scene.points[meets ? 0 : 1].position, n, C)), 1e-9) << where;
      }

      make_sketch(scene, style, nullptr, sketch);
      std::vector<const Label*> labels;
      for (const Sketch::Point& p : sketch.points) labels.push_back(&p.label);
      labels.push_back(&sketch.lines[0].label);
      labels.push_back(&sketch.planes[0].label);
      for (const Sketch::Axis& axis : sketch.axes) {
        if (axis.shown) labels.push_back(&axis.label);
      }
      for (std::size_t a = 0; a < labels.size(); ++a) {
        const Label& l = *labels[a];
        EXPECT_FALSE(l.text.empty()) << where << ": label " << a << " not placed";
        EXPECT_TRUE(l.corner.x >= 0 && l.corner.y >= 0 && l.corner.x + l.width <= style.width &&
                    l.corner.y + l.height <= style.height)
            << where << ": " << l.text << " outside the box";
        for (std::size_t b = a + 1; b < labels.size(); ++b) {
          EXPECT_FALSE(overlap(l, *labels[b]))
              << where << ": " << l.text << " on " << labels[b]->text;
        }
      }
      const std::array<Point2, 4>& corners = sketch.planes[0].corners;
      const double area =
          std::abs(cross(minus(corners[1], corners[0]), minus(corners[3], corners[0])));
      EXPECT_GT(area, 0.05 * style.width * style.height) << where << ": the patch is thin";
      // The points on E lie on its patch: S, F, or A and B.
      EXPECT_TRUE(inside(corners, sketch.points[0].at)) << where;
      if (!meets && !parallel) {
        EXPECT_TRUE(inside(corners, sketch.points[1].at)) << where;
      }
      if (parallel) {
        EXPECT_EQ(sketch.right_angles.size(), 1u) << where;
      }
    }
  }
  for (const int c : counted) EXPECT_GT(c, 100);
}

}  // namespace
}  // namespace aufgaben::gerade_ebene
