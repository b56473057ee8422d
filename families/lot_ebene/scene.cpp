#include "families/lot_ebene/scene.h"

#include <cmath>
#include <initializer_list>

namespace aufgaben::lot_ebene {
namespace {

// "Ebene von l und der x1-Achse" for the axis i.
constexpr const char* kRightAnglePlanes[] = {"", "Ebene von l und der x1-Achse",
                                             "Ebene von l und der x2-Achse",
                                             "Ebene von l und der x3-Achse"};

double magnitude(double x) { return x < 0 ? -x : x; }

}  // namespace

void perpendicular_scene(const Whole3& n_whole, const Whole3& R, const Whole3& F, bool mirror,
                         Scene& scene) {
  constexpr int kF = 0, kR = 1, kMirror = 2, kL = 0, kE = 0;
  using Clear = LabelClearance::Kind;
  using Label = SceneLabel::Kind;
  const Vector3 n = as_vector3(n_whole);
  // Each list cleared and filled again, so that a scene made again keeps its room.
  scene.points.resize(mirror ? 3 : 2);
  const auto set_point = [&](int i, const char* label, const Vector3& position,
                             std::initializer_list<LabelClearance> clearances) {
    ScenePoint& p = scene.points[static_cast<std::size_t>(i)];
    p.label = label;
    p.position = position;
    p.clearances.assign(clearances);
  };
  set_point(kF, "F", as_vector3(F), {{Clear::kLine, kL}});
  set_point(kR, "R", as_vector3(R), {{Clear::kLine, kL}});
  // R' = F - (R - F), exact: the coordinates are whole numbers of the range.
  if (mirror) set_point(kMirror, "R'", as_vector3(F + F - R), {{Clear::kLine, kL}});

  scene.lines.resize(1);
  SceneLine& l = scene.lines.front();
  l.label = "l";
  l.through = kF;
  l.direction = n;
  if (mirror) {
    l.span.assign({kR, kMirror});
  } else {
    l.span.assign({kR});
  }
  scene.segments.clear();

  // The axis along which n is smallest (the first on a tie), its shadow in E.
  int axis = 1;
  for (int i = 2; i <= 3; ++i) {
    if (magnitude(n[i]) < magnitude(n[axis])) axis = i;
  }
  Vector3 u{0, 0, 0};
  u[axis] = 1;
  u = u - (n[axis] / dot(n, n)) * n;
  // n x u, as long as u: the patch is a square of E.
  Vector3 v{n[2] * u[3] - n[3] * u[2], n[3] * u[1] - n[1] * u[3], n[1] * u[2] - n[2] * u[1]};
  v = std::sqrt(dot(u, u) / dot(v, v)) * v;
  scene.planes.resize(1);
  ScenePlane& plane = scene.planes.front();
  plane.label = "E";
  plane.around = kF;
  plane.u = u;
  plane.v = v;

  scene.right_angles.assign({{.corner = kF, .line = -1, .plane = kE, .towards = kR}});
  scene.label_order.assign({{Label::kPoint, kF}, {Label::kPoint, kR}});
  if (mirror) scene.label_order.push_back({Label::kPoint, kMirror});
  scene.label_order.push_back({Label::kLine, kL});
  scene.label_order.push_back({Label::kPlane, kE});
  scene.origin = kF;
  scene.sliding = -1;
  scene.right_angle_plane = kRightAnglePlanes[axis];
}

}  // namespace aufgaben::lot_ebene
