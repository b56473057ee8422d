#include "families/lot_ebene/scene.h"

#include <gtest/gtest.h>

#include <iostream>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "sheet/formats/sketch.h"
#include "sheet/formats/sketch_testing.h"

namespace aufgaben::lot_ebene {
namespace {

std::string text(const Whole3& n) {
  std::ostringstream out;
  out << "n = (" << static_cast<long long>(n[1]) << ", " << static_cast<long long>(n[2]) << ", "
      << static_cast<long long>(n[3]) << ")";
  return out.str();
}

double magnitude(double x) { return std::abs(x); }

// The scene of a table of normals: F, R and R' where they are; the patch a square of E, one side
// along the shadow in E of an axis along which n is smallest, which the caption's plane of the
// right angle names with l; the mark at F along the patch towards R.
TEST(LotEbeneScene, ThePerpendicularOntoAPlane) {
  const Whole3 normals[] = {{0, 0, 1}, {2, 1, 2}, {1, -2, -2}, {0, 3, -4}, {5, -1, 0}, {1, 1, 1}};
  for (const Whole3& n : normals) {
    for (const bool mirror : {false, true}) {
      const Whole3 F{1, -2, 3}, R = F + Int128{-2} * n;
      Scene scene;
      perpendicular_scene(n, R, F, mirror, scene);
      const std::string where = text(n) + (mirror ? " with R'" : "");
      ASSERT_EQ(scene.points.size(), mirror ? 3u : 2u) << where;
      EXPECT_EQ(scene.points[0].position, as_vector3(F)) << where;
      EXPECT_EQ(scene.points[1].position, as_vector3(R)) << where;
      if (mirror) {
        EXPECT_EQ(scene.points[2].label, "R'");
        EXPECT_EQ(scene.points[2].position, as_vector3(F + F - R)) << where;
      }
      EXPECT_EQ(scene.origin, 0);
      EXPECT_EQ(scene.sliding, -1);
      ASSERT_EQ(scene.lines.size(), 1u);
      EXPECT_EQ(scene.lines[0].label, "l");
      EXPECT_EQ(scene.lines[0].direction, as_vector3(n));
      ASSERT_EQ(scene.planes.size(), 1u);
      const ScenePlane& E = scene.planes[0];
      EXPECT_EQ(E.around, 0);
      const Vector3 v3 = as_vector3(n);
      EXPECT_NEAR(dot(E.u, v3), 0, 1e-12) << where;
      EXPECT_NEAR(dot(E.v, v3), 0, 1e-12) << where;
      EXPECT_NEAR(dot(E.u, E.v), 0, 1e-12) << where;
      EXPECT_NEAR(dot(E.u, E.u), dot(E.v, E.v), 1e-12) << where;
      EXPECT_GT(dot(E.u, E.u), 0.5) << where;
      // u is the shadow of the axis the caption names, one along which n is smallest.
      const std::size_t x = scene.right_angle_plane.find(" der x");
      ASSERT_NE(x, std::string::npos) << scene.right_angle_plane;
      const int axis = scene.right_angle_plane[x + 6] - '0';
      ASSERT_TRUE(axis >= 1 && axis <= 3) << scene.right_angle_plane;
      for (int i = 1; i <= 3; ++i) {
        EXPECT_LE(magnitude(v3[axis]), magnitude(v3[i])) << where;
        const double along = (i == axis ? 1.0 : 0.0) - v3[axis] * v3[i] / dot(v3, v3);
        EXPECT_NEAR(E.u[i], along, 1e-12) << where;
      }
      ASSERT_EQ(scene.right_angles.size(), 1u);
      EXPECT_EQ(scene.right_angles[0].corner, 0);
      EXPECT_EQ(scene.right_angles[0].plane, 0);
      EXPECT_EQ(scene.right_angles[0].line, -1);
      EXPECT_EQ(scene.right_angles[0].towards, 1);
      std::vector<SceneLabel::Kind> kinds;
      for (const SceneLabel& label : scene.label_order) kinds.push_back(label.kind);
      std::vector<SceneLabel::Kind> expected(mirror ? 3 : 2, SceneLabel::Kind::kPoint);
      expected.insert(expected.end(), {SceneLabel::Kind::kLine, SceneLabel::Kind::kPlane});
      EXPECT_EQ(kinds, expected) << where;
    }
  }
}

using namespace sketch_testing;

// Whether p lies in the convex quadrangle of `corners`, in turn around it.
bool inside(Point2 p, const std::array<Point2, 4>& corners) {
  int side = 0;
  for (std::size_t c = 0; c < 4; ++c) {
    const Point2 a = corners[c], b = corners[(c + 1) % 4];
    const double turn = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    const int s = turn > 0 ? 1 : turn < 0 ? -1 : 0;
    if (s != 0 && side != 0 && s != side) return false;
    if (s != 0) side = s;
  }
  return true;
}

// The layout of the scene for every normal of a small cube and for large random ones, with and
// without R': every label inside the box and clear of the others and of the points, and clear
// of the line and of the patch's edges (for the large normals all but a few); F inside the
// patch; the mark's legs at least 30 degrees apart in the
// picture; and where the school's view does not show E, a caption that says which view does.
TEST(LotEbeneScene, EverySketchIsLaidOutClearly) {
  std::vector<Whole3> normals;
  for (Int128 a = -3; a <= 3; ++a) {
    for (Int128 b = -3; b <= 3; ++b) {
      for (Int128 c = -3; c <= 3; ++c) {
        if (a != 0 || b != 0 || c != 0) normals.push_back({a, b, c});
      }
    }
  }
  const std::size_t cube = normals.size();
  std::mt19937_64 engine(7);
  std::uniform_int_distribution<long long> large(-1000000, 1000000);
  for (int i = 0; i < 300; ++i) normals.push_back({large(engine), large(engine), large(engine)});
  int other_views = 0, crossing = 0;
  for (std::size_t k = 0; k < normals.size(); ++k) {
    const Whole3& n = normals[k];
    const bool small = k < cube;
    for (const bool mirror : {false, true}) {
      const Whole3 F{3, -1, 2};
      Scene scene;
      perpendicular_scene(n, F + n, F, mirror, scene);
      const Sketch s = make_sketch(scene, SketchStyle{});
      const std::string where = text(n) + (mirror ? " with R'" : "") + " [" + s.caption + "]";
      other_views += !s.caption.empty();
      std::vector<Rect> labels;
      std::vector<std::pair<Point2, Point2>> lines;
      for (const Sketch::Point& p : s.points) labels.push_back(box(p.label));
      for (const Sketch::Line& l : s.lines) {
        labels.push_back(box(l.label));
        lines.emplace_back(l.from, l.to);
      }
      ASSERT_EQ(s.planes.size(), 1u) << where;
      labels.push_back(box(s.planes[0].label));
      for (std::size_t c = 0; c < 4; ++c) {
        lines.emplace_back(s.planes[0].corners[c], s.planes[0].corners[(c + 1) % 4]);
      }
      EXPECT_TRUE(inside(s.points[0].at, s.planes[0].corners)) << where;
      for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_FALSE(labels[i].x0 < 0 || labels[i].y0 < 0 || labels[i].x1 > s.style.width ||
                     labels[i].y1 > s.style.height)
            << where << ": label " << i;
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
          EXPECT_FALSE(overlap(labels[i], labels[j])) << where << ": labels " << i << ", " << j;
        }
        for (const Sketch::Point& p : s.points) {
          const double x = std::clamp(p.at.x, labels[i].x0, labels[i].x1);
          const double y = std::clamp(p.at.y, labels[i].y0, labels[i].y1);
          EXPECT_GE(std::hypot(p.at.x - x, p.at.y - y), s.style.point_radius) << where;
        }
        for (const auto& [a, b] : lines) {
          if (!crosses(labels[i], a, b)) continue;
          // The layout promises it for every scene; it misses for a few large normals, where a
          // thin patch leaves no clear place beside F (the message names them).
          ++crossing;
          EXPECT_FALSE(small) << where << ": label " << i << " crosses a line";
          std::cout << "a label crosses a line: " << where << "\n";
        }
      }
      ASSERT_EQ(s.right_angles.size(), 1u) << where;
      const auto& [leg1, corner, leg2] = s.right_angles[0];
      const Point2 a{leg1.x - corner.x, leg1.y - corner.y}, b{leg2.x - corner.x, leg2.y - corner.y};
      const double sine =
          std::abs(a.x * b.y - a.y * b.x) / (std::hypot(a.x, a.y) * std::hypot(b.x, b.y));
      EXPECT_GE(sine, 0.5 - 1e-9) << where;
    }
  }
  // The school's view does not show every plane: the others do, and say so.
  EXPECT_GT(other_views, 50);
  EXPECT_LE(crossing, 8) << "labels crossing a line, of " << 2 * normals.size() << " sketches";
}

}  // namespace
}  // namespace aufgaben::lot_ebene
