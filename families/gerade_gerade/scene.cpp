/*
 * Builds the 3D sketch of two lines g and h from a setting and a key by classifying them with
 * exercise_of and filling one case of points, lines, segments, right-angle marks and label order
 * into a caller-owned Scene. Each case sizes the point and line lists first and then fills them in
 * place by index through two local helpers, so the helpers rely on that resize. Fields that only
 * some cases set (origin, sliding) are reset before the switch. The skew case finds the feet of
 * the common perpendicular exactly, then converts them to doubles.
 */
#include "families/gerade_gerade/scene.h"

#include <initializer_list>

namespace aufgaben::gerade_gerade {
namespace {

// The whole-number vectors are indexed from 1 to 3 here, so components 1..3 are read and nothing
// at 0.
Vector3 as_double(const Whole3& p) {
  return {static_cast<double>(p[1]), static_cast<double>(p[2]), static_cast<double>(p[3])};
}
// All three coordinates share one denominator; for example numerator (3, 6, -9) over 3 gives (1,
// 2, -3).
Vector3 as_double(const RationalPoint& p) {
  const double q = static_cast<double>(p.denominator);
  return {static_cast<double>(p.numerator[1]) / q, static_cast<double>(p.numerator[2]) / q,
          static_cast<double>(p.numerator[3]) / q};
}
// Left squared because it is only compared, never shown, so no square root is needed.
double distance_squared(const Vector3& a, const Vector3& b) {
  const double x = a[1] - b[1], y = a[2] - b[2], z = a[3] - b[3];
  return x * x + y * y + z * z;
}

}  // namespace

// Overwrites every list of `scene` for the case of the pair, so a Scene reused from an earlier
// call keeps no stale entries.
void two_lines_scene(const Setting& setting, const Key& key, Scene& scene) {
  using Clear = LabelClearance::Kind;
  using Label = SceneLabel::Kind;
  const Exercise e = exercise_of(setting, key);
  const Whole3 A = convert<Int128>(setting.A), w = convert<Int128>(setting.w);
  const Whole3 B = convert<Int128>(key.B), v = convert<Int128>(key.v);
  // Each list filled again in place, so that a scene made again keeps its room.
  const auto set_point = [&](std::size_t i, const char* label, const Vector3& position,
                             std::initializer_list<LabelClearance> clearances) {
    // Indexes without a bounds check: each case resizes scene.points before calling this.
    ScenePoint& p = scene.points[i];
    p.label = label;
    p.position = position;
    p.clearances.assign(clearances);
  };
  const auto set_line = [&](std::size_t i, const char* label, int through, const Whole3& direction,
                            std::initializer_list<int> span) {
    SceneLine& l = scene.lines[i];
    l.label = label;
    l.through = through;
    l.direction = as_double(direction);
    // The span holds indices of points in scene.points, here the point on the other line, never
    // the line's own point.
    l.span.assign(span);
  };
  // Only the intersecting case sets sliding and origin; resetting them here keeps a reused scene
  // from carrying them into another case.
  scene.planes.clear();
  scene.sliding = -1;
  scene.origin = 0;
  switch (e.lage) {
    case Case::kIdentical: {
      constexpr int kA = 0, kB = 1;
      scene.points.resize(2);
      set_point(kA, "A", as_double(A), {{Clear::kLine, 0}});
      set_point(kB, "B", as_double(B), {{Clear::kLine, 0}});
      scene.lines.resize(1);
      // One line stands for both: it runs through A and is spanned to reach B.
      set_line(0, "g = h", kA, w, {kB});
      scene.segments.clear();
      scene.right_angles.clear();
      scene.label_order.assign({{Label::kPoint, kA}, {Label::kPoint, kB}, {Label::kLine, 0}});
      scene.right_angle_plane = "Ebene durch g";
      return;
    }
    case Case::kParallel: {
      constexpr int kA = 0, kB = 1;
      scene.points.resize(2);
      set_point(kA, "A", as_double(A), {{Clear::kLine, 0}});
      set_point(kB, "B", as_double(B), {{Clear::kLine, 1}});
      scene.lines.resize(2);
      set_line(0, "g", kA, w, {kB});
      set_line(1, "h", kB, v, {kA});
      scene.segments.clear();
      scene.right_angles.clear();
      scene.label_order.assign(
          {{Label::kPoint, kA}, {Label::kPoint, kB}, {Label::kLine, 0}, {Label::kLine, 1}});
      scene.right_angle_plane = "Ebene von g und h";
      return;
    }
    case Case::kIntersecting: {
      constexpr int kS = 0, kA = 1, kB = 2;
      // S from the exercise where it has it (every exercise of a pool), else where the two rows
      // put it.
      const RowSystem rows = row_system(A, w, B, v);
      const std::optional<RationalPoint> meeting = moved(A, rows.s, w);
      // S comes from the exercise first, then from the computed meeting point, and falls back to A
      // when neither is there.
      const Vector3 S = e.meeting ? as_double(convert<Int128>(e.meeting->S))
                        : meeting ? as_double(*meeting)
                                  : as_double(A);
      scene.points.resize(3);
      set_point(kS, "S", S, {{Clear::kLine, 0}, {Clear::kLine, 1}});
      set_point(kA, "A", as_double(A), {{Clear::kLine, 0}});
      set_point(kB, "B", as_double(B), {{Clear::kLine, 1}});
      scene.lines.resize(2);
      set_line(0, "g", kS, w, {kA});
      set_line(1, "h", kS, v, {kB});
      scene.segments.clear();
      scene.right_angles.clear();
      scene.label_order.assign({{Label::kPoint, kS},
                                {Label::kPoint, kA},
                                {Label::kPoint, kB},
                                {Label::kLine, 0},
                                {Label::kLine, 1}});
      // The sketch is centred on the meeting point rather than on A.
      scene.origin = kS;
      // The nearer of A and B may slide: the farther one sets the size, so that both lines are
      // drawn long beside it.
      scene.sliding =
          distance_squared(as_double(A), S) <= distance_squared(as_double(B), S) ? kA : kB;
      scene.right_angle_plane = "Ebene von g und h";
      return;
    }
    case Case::kSkew: {
      constexpr int kP = 0, kQ = 1;
      // The feet, exact and then as doubles: whole for an exercise with the distance asked.
      Vector3 P = as_double(A), Q = as_double(B);
      if (const std::optional<PerpendicularSystem> system = perpendicular_system(A, w, B, v)) {
        const std::optional<RationalPoint> F_g = moved(A, system->s, w);
        const std::optional<RationalPoint> F_h = moved(B, system->t, v);
        if (F_g && F_h) {
          P = as_double(*F_g);
          Q = as_double(*F_h);
        }
      }
      // Unnamed feet get empty labels but are still drawn and keep their clearances.
      const bool named = setting.distance;
      scene.points.resize(2);
      set_point(kP, named ? "P" : "", P, {{Clear::kLine, 0}, {Clear::kPoint, kQ}});
      set_point(kQ, named ? "Q" : "", Q, {{Clear::kLine, 1}, {Clear::kPoint, kP}});
      scene.lines.resize(2);
      // g gets no span, while h is spanned to reach P.
      set_line(0, "g", kP, w, {});
      set_line(1, "h", kQ, v, {kP});
      scene.segments.resize(1);
      scene.segments.front().points.assign({kP, kQ});
      // One mark at each foot, set against that foot's own line and pointing to the other foot,
      // with no plane.
      scene.right_angles.assign({{.corner = kP, .line = 0, .plane = -1, .towards = kQ},
                                 {.corner = kQ, .line = 1, .plane = -1, .towards = kP}});
      // Point labels enter the order only when named, and always ahead of the two line labels.
      scene.label_order.clear();
      if (named) scene.label_order.assign({{Label::kPoint, kP}, {Label::kPoint, kQ}});
      scene.label_order.push_back({Label::kLine, 0});
      scene.label_order.push_back({Label::kLine, 1});
      scene.right_angle_plane = "Ebene von g und dem gemeinsamen Lot";
      return;
    }
  }
}

// Convenience form that fills a fresh Scene, so nothing is reused.
Scene two_lines_scene(const Setting& setting, const Key& key) {
  Scene scene;
  two_lines_scene(setting, key, scene);
  return scene;
}

}  // namespace aufgaben::gerade_gerade
