/*
 * Fills a reusable Scene for line g and plane E in one of three cases. Every case uses exactly two
 * points, one line and one plane, so these lists are resized to fixed counts. The switch then sets
 * the points, what g runs through and spans, the patch's side directions, any perpendicular with
 * its right-angle mark, and the points' label order. g's and E's labels are appended after it.
 */
#include "families/gerade_ebene/scene.h"

#include <cmath>
#include <initializer_list>

namespace aufgaben::gerade_ebene {
namespace {

Vector3 cross(const Vector3& a, const Vector3& b) {
  return {a[2] * b[3] - a[3] * b[2], a[3] * b[1] - a[1] * b[3], a[1] * b[2] - a[2] * b[1]};
}

// A direction of the plane with the normal n, across the axis along which n is shortest.
Vector3 across(const Vector3& n) {
  // Finds the axis along which |n_i| is smallest, keeping the first on ties. n crossed with that
  // unit axis is never zero for n != 0 and lies in E. Example: n = (2, 1, 2) gives k = 2 and (-2,
  // 0, 2), whose dot with n is 0.
  int k = 1;
  for (int i = 2; i <= 3; ++i) {
    if (std::abs(n[i]) < std::abs(n[k])) k = i;
  }
  Vector3 axis{0, 0, 0};
  axis[k] = 1;
  return cross(n, axis);
}

}  // namespace

void line_plane_scene(Case lage, const Whole3& n, Int128 C, const Whole3& A, const Whole3& w,
                      const Whole3& S, Scene& scene) {
  // Both are 0 because the scene holds a single line and a single plane.
  constexpr int kG = 0, kE = 0;
  using Clear = LabelClearance::Kind;
  using Label = SceneLabel::Kind;
  const Vector3 normal = as_vector3(n), direction = as_vector3(w);
  // Each list cleared and filled again, so that a scene made again keeps its room.
  scene.points.resize(2);
  const auto set_point = [&](int i, const char* label, const Vector3& position,
                             std::initializer_list<LabelClearance> clearances) {
    ScenePoint& p = scene.points[static_cast<std::size_t>(i)];
    p.label = label;
    p.position = position;
    p.clearances.assign(clearances);
  };
  scene.lines.resize(1);
  SceneLine& g = scene.lines.front();
  g.label = "g";
  g.direction = direction;
  scene.planes.resize(1);
  ScenePlane& E = scene.planes.front();
  E.label = "E";
  E.around = 0;
  scene.sliding = -1;
  // Point 0 is S, F or A by case, the point the header puts at the origin.
  scene.origin = 0;
  switch (lage) {
    case Case::kIntersecting: {
      constexpr int kS = 0, kA = 1;
      set_point(kS, "S", as_vector3(S), {{Clear::kLine, kG}});
      set_point(kA, "A", as_vector3(A), {{Clear::kLine, kG}});
      g.through = kS;
      g.span.assign({kA});
      E.u = across(normal);
      // v = n x u is perpendicular to both n and u, so the patch's sides are two perpendicular
      // directions in E.
      E.v = cross(normal, E.u);
      scene.segments.clear();
      scene.right_angles.clear();
      scene.label_order.assign({{Label::kPoint, kS}, {Label::kPoint, kA}});
      scene.right_angle_plane.clear();
      break;
    }
    case Case::kParallel: {
      constexpr int kF = 0, kA = 1;
      // F = A - ((n . A - C) / (n . n)) * n, the foot point of A on E.
      const double share = static_cast<double>(dot(n, A) - C) / static_cast<double>(dot(n, n));
      const Vector3 a = as_vector3(A);
      const Vector3 F{a[1] - share * normal[1], a[2] - share * normal[2], a[3] - share * normal[3]};
      set_point(kF, "F", F, {{Clear::kPoint, kA}});
      set_point(kA, "A", a, {{Clear::kLine, kG}, {Clear::kPoint, kF}});
      g.through = kA;
      g.span.clear();
      // Here n . w = 0, so w lies in E, and the patch runs along g and across it.
      E.u = direction;
      E.v = cross(normal, direction);
      scene.segments.resize(1);
      scene.segments.front().points.assign({kA, kF});
      scene.right_angles.assign({{.corner = kF, .line = -1, .plane = kE, .towards = kA}});
      scene.label_order.assign({{Label::kPoint, kF}, {Label::kPoint, kA}});
      scene.right_angle_plane = "Ebene von g und dem Lot";
      break;
    }
    case Case::kContained: {
      constexpr int kA = 0, kB = 1;
      set_point(kA, "A", as_vector3(A), {{Clear::kLine, kG}});
      set_point(kB, "B", as_vector3(A + w), {{Clear::kLine, kG}});
      g.through = kA;
      g.span.assign({kB});
      E.u = direction;
      E.v = cross(normal, direction);
      scene.segments.clear();
      scene.right_angles.clear();
      scene.label_order.assign({{Label::kPoint, kA}, {Label::kPoint, kB}});
      scene.right_angle_plane.clear();
      break;
    }
  }
  scene.label_order.push_back({Label::kLine, kG});
  scene.label_order.push_back({Label::kPlane, kE});
}

}  // namespace aufgaben::gerade_ebene
