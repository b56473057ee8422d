/*
 * Fills a Scene with the sketch of one exercise of the perpendicular from R onto the line g: the
 * points A, F, R and, where asked and R differs from F, the mirror point. The four index constants
 * tie each point to the clearances, segments, right-angle mark and label order that refer to it.
 * The overload taking a Scene resizes or reassigns every list, so a reused Scene keeps its
 * storage. The returning overload builds a fresh Scene through it.
 */
#include "families/lot_gerade/scene.h"

namespace aufgaben {

void perpendicular_scene(const Parameters& line, const Exercise& e, bool mirror, Scene& scene) {
  constexpr int kA = 0, kF = 1, kR = 2, kMirror = 3, kG = 0;
  using Clear = LabelClearance::Kind;
  using Label = SceneLabel::Kind;
  // With R equal to F there is no perpendicular, so no segment and no mark, and the mirror is
  // dropped even where asked for.
  const bool perpendicular = e.R != e.F;
  const bool with_mirror = mirror && perpendicular;
  // Each list cleared and filled again, so that a scene made again keeps its room.
  scene.points.resize(with_mirror ? 4 : 3);
  const auto set_point = [&](int i, const char* label, const Vector3& position,
                             std::initializer_list<LabelClearance> clearances) {
    ScenePoint& p = scene.points[static_cast<std::size_t>(i)];
    p.label = label;
    p.position = position;
    p.clearances.assign(clearances);
  };
  set_point(kA, "A", line.A, {{Clear::kLine, kG}});
  if (!perpendicular) {
    set_point(kF, "F", e.F, {{Clear::kLine, kG}});
    set_point(kR, "R", e.R, {{Clear::kLineForward, kG}});
  } else if (!with_mirror) {
    set_point(kF, "F", e.F, {{Clear::kLine, kG}, {Clear::kPoint, kR}});
    set_point(kR, "R", e.R, {{Clear::kPoint, kF}});
  } else {
    set_point(kF, "F", e.F, {{Clear::kLine, kG}, {Clear::kPoint, kR}, {Clear::kPoint, kMirror}});
    set_point(kR, "R", e.R, {{Clear::kPoint, kF}});
    // R' = F - (R - F), exact: the coordinates are whole numbers of the range.
    set_point(kMirror, "R'", e.F + e.F - e.R, {{Clear::kPoint, kF}});
  }
  scene.lines.resize(1);
  SceneLine& g = scene.lines.front();
  g.label = "g";
  // g is anchored at F rather than A, matching the scene's origin at F.
  g.through = kF;
  g.direction = line.w;
  g.span.assign({kA});
  scene.planes.clear();
  // A non-perpendicular scene clears its segments and marks, so a reused Scene keeps none from an
  // earlier exercise.
  if (perpendicular) {
    scene.segments.resize(1);
    if (with_mirror) {
      scene.segments.front().points.assign({kR, kF, kMirror});
    } else {
      scene.segments.front().points.assign({kR, kF});
    }
    scene.right_angles.assign({{.corner = kF, .line = kG, .plane = -1, .towards = kR}});
  } else {
    scene.segments.clear();
    scene.right_angles.clear();
  }
  scene.label_order.assign({{Label::kPoint, kF}, {Label::kPoint, kA}, {Label::kPoint, kR}});
  if (with_mirror) scene.label_order.push_back({Label::kPoint, kMirror});
  scene.label_order.push_back({Label::kLine, kG});
  scene.origin = kF;
  scene.sliding = kA;
  scene.right_angle_plane = "Ebene von g und h";
}

Scene perpendicular_scene(const Parameters& line, const Exercise& exercise, bool mirror) {
  Scene scene;
  perpendicular_scene(line, exercise, mirror, scene);
  return scene;
}

}  // namespace aufgaben
