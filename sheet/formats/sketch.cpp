#include "sheet/formats/sketch.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "sheet/formats/recent.h"

namespace aufgaben {
namespace {

constexpr double kPi = 3.14159265358979323846;

Point2 operator+(Point2 a, Point2 b) { return {a.x + b.x, a.y + b.y}; }
Point2 operator-(Point2 a, Point2 b) { return {a.x - b.x, a.y - b.y}; }
Point2 operator*(double s, Point2 a) { return {s * a.x, s * a.y}; }
double dot(Point2 a, Point2 b) { return a.x * b.x + a.y * b.y; }
double cross(Point2 a, Point2 b) { return a.x * b.y - a.y * b.x; }
double length(Point2 a) { return std::hypot(a.x, a.y); }
Point2 unit(Point2 a) { return (1 / std::max(length(a), 1e-300)) * a; }

double length(const Vector3& v) { return std::sqrt(v[1] * v[1] + v[2] * v[2] + v[3] * v[3]); }
Vector3 difference(const Vector3& a, const Vector3& b) {
  return {a[1] - b[1], a[2] - b[2], a[3] - b[3]};
}
Vector3 scaled(double s, const Vector3& v) { return {s * v[1], s * v[2], s * v[3]}; }

// A projection with the caption that names it; empty for the school's view.
struct View {
  std::string_view caption;
  Projection projection;

  Point2 operator()(const Vector3& p) const { return projection(p); }
};

// The usual views, the school's first (oblique_projection.h); then the same with another axis
// to the front, and the views along each axis.
const View kViews[] = {
    {"", school_view()},
    {"Schrägbild mit der x2-Achse nach vorn", oblique_view(2, 1, 3)},
    {"Schrägbild mit der x3-Achse nach vorn", oblique_view(3, 2, 1)},
    {"Ansicht längs der x1-Achse", {{{{0, 1, 0}, {0, 0, 1}}}}},
    {"Ansicht längs der x2-Achse", {{{{1, 0, 0}, {0, 0, 1}}}}},
    {"Draufsicht längs der x3-Achse", {{{{0, 1, 0}, {-1, 0, 0}}}}},
};
constexpr std::string_view kPlaneCaption = "Ansicht senkrecht zur Ebene von g und h";
constexpr std::string_view kTurnedCaption = "gedreht";
constexpr std::string_view kNotToScale = "nicht maßstäblich";

// A view shows the right angle when g and h keep a third of their length and lie at least
// 30 degrees apart.
constexpr double kLeastShortening = 1.0 / 3;
constexpr double kLeastSine = 0.5;

bool shows_right_angle(const View& view, const Vector3& g, const Vector3& h) {
  const Point2 pg = view(g), ph = view(h);
  return length(pg) >= kLeastShortening && length(ph) >= kLeastShortening &&
         std::abs(cross(pg, ph)) >= kLeastSine * length(pg) * length(ph);
}

struct Rect {
  double x0, y0, x1, y1;
};

Rect box(const Label& l) {
  return {l.corner.x, l.corner.y, l.corner.x + l.width, l.corner.y + l.height};
}

bool overlap(const Rect& a, const Rect& b, double gap) {
  return a.x0 < b.x1 + gap && b.x0 < a.x1 + gap && a.y0 < b.y1 + gap && b.y0 < a.y1 + gap;
}

bool inside(const Rect& inner, const Rect& outer) {
  return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 &&
         inner.y1 <= outer.y1;
}

bool touches_circle(const Rect& r, Point2 c, double radius) {
  const double x = std::clamp(c.x, r.x0, r.x1), y = std::clamp(c.y, r.y0, r.y1);
  // The square of the distance decides wherever it is clear of radius^2 by far more than the
  // rounding of either (a part in 10^4 against a few in 10^16); only near the circle does
  // hypot, the measure of the layout, decide.
  const double dx = c.x - x, dy = c.y - y, d2 = dx * dx + dy * dy, r2 = radius * radius;
  if (d2 > r2 * 1.0001) return false;
  if (d2 < r2 * 0.9999) return true;
  return std::hypot(dx, dy) < radius;
}

// Whether the segment a-b passes through the rectangle (Liang-Barsky clipping).
bool touches_segment(const Rect& r, Point2 a, Point2 b) {
  double t0 = 0, t1 = 1;
  const Point2 d = b - a;
  const double p[] = {-d.x, d.x, -d.y, d.y};
  const double q[] = {a.x - r.x0, r.x1 - a.x, a.y - r.y0, r.y1 - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  return true;
}

// What labels must keep clear of.
struct Obstacles {
  Rect area;                  // where labels may go
  std::vector<Rect> blocked;  // other labels, the caption, the axis cross
  std::vector<std::pair<Point2, Point2>> segments;
  std::vector<Point2> points;
  double radius;

  bool free(const Rect& r) const {
    if (!inside(r, area)) return false;
    for (const Rect& b : blocked) {
      if (overlap(r, b, 0.5)) return false;
    }
    const Rect grown{r.x0 - 0.5, r.y0 - 0.5, r.x1 + 0.5, r.y1 + 0.5};
    for (const auto& [a, b] : segments) {
      if (touches_segment(grown, a, b)) return false;
    }
    for (const Point2& p : points) {
      if (touches_circle(r, p, radius + 0.5)) return false;
    }
    return true;
  }

  // The first of the `count` tries make(0), make(1), ... (in order of preference) that is
  // free, or the first where none is; it blocks the labels after it. Each try is made only
  // when the ones before it are taken.
  template <typename Make>
  Label take_first_free(int count, const Make& make) {
    std::optional<Label> first;
    for (int i = 0; i < count; ++i) {
      Label label = make(i);
      if (free(box(label))) {
        blocked.push_back(box(label));
        return label;
      }
      if (!first) first = std::move(label);
    }
    blocked.push_back(box(*first));
    return *first;
  }
};

// A label beside `anchor` in the direction (c, s) = (cos, sin) of an angle.
Label label_at(const std::string& text, Point2 anchor, double c, double s,
               const SketchStyle& style) {
  Label l{text, {}, 0, style.label_height};
  l.width = style.char_width * static_cast<double>(l.text.size()) + 1;
  l.corner = {anchor.x + (c - 1) / 2 * l.width, anchor.y + (s - 1) / 2 * l.height};
  return l;
}

// The sixteen directions a point's label is tried in, from the angle 0 counterclockwise.
struct Direction {
  double angle, c, s;
};
const std::array<Direction, 16>& label_directions() {
  static const std::array<Direction, 16> directions = [] {
    std::array<Direction, 16> all{};
    for (int i = 0; i < 16; ++i) {
      const double angle = 2 * kPi * i / 16;
      all[static_cast<std::size_t>(i)] = {angle, std::cos(angle), std::sin(angle)};
    }
    return all;
  }();
  return directions;
}

// How far each of the sixteen directions keeps from the lines through a point: the least angle
// to any of them, acos(c) of a cosine c in [-1, 1]. The cosines are kept, not the angles: the
// angles are only compared, and acos decreases, so that the larger of two cosines is the
// smaller angle. Where the cosines differ by more than kNearCosines, the exact angles differ by
// at least as much (the slope of acos is at least 1 in magnitude), far more than the rounding
// of acos (an ulp, below 5e-16 for angles up to pi): the rounded angles compare as the cosines
// do, without computing them. Only nearer cosines need their angles, so that ties come out as
// the rounded angles have them.
using Clearances = std::array<double, 16>;
constexpr double kNearCosines = 1e-9;

// Whether acos(a), rounded, is smaller than acos(b); angle_a() and angle_b() give those angles
// where the cosines are near.
template <typename AngleA, typename AngleB>
bool smaller_angle(double a, double b, const AngleA& angle_a, const AngleB& angle_b) {
  if (a - b > kNearCosines) return true;
  if (b - a > kNearCosines || a == b) return false;
  return angle_a() < angle_b();
}
bool smaller_angle(double a, double b) {
  return smaller_angle(
      a, b, [a] { return std::acos(a); }, [b] { return std::acos(b); });
}

// The cosine of the angle of each direction to the line (or ray) `towards`.
Clearances clearances_from(Point2 towards) {
  const Point2 u = unit(towards);
  Clearances cosines;
  for (std::size_t i = 0; i < 16; ++i) {
    const Direction& d = label_directions()[i];
    cosines[i] = std::clamp(dot({d.c, d.s}, u), -1.0, 1.0);
  }
  return cosines;
}

// The least of each direction's clearances; the first where they are as far.
Clearances least(Clearances a, const Clearances& b) {
  for (std::size_t i = 0; i < 16; ++i) {
    if (smaller_angle(b[i], a[i])) a[i] = b[i];
  }
  return a;
}

// The clearances from g and -g, kept for the last directions of g: every sketch of one line in
// one view has the same.
const Clearances& clearances_along(Point2 g_direction) {
  thread_local Recent<Point2, Clearances, 2> kept;
  return kept.get(
      g_direction, [](Point2 a, Point2 b) { return a.x == b.x && a.y == b.y; },
      [&] { return least(clearances_from(g_direction), clearances_from(-1.0 * g_direction)); });
}

// The label of a point, in the direction that keeps farthest from the lines through it (the
// clearances of each direction), then in the others, nearer first; each placed label blocks
// those after it.
Label place_point_label(std::string text, Point2 at, const Clearances& clearances,
                        Obstacles& obstacles, const SketchStyle& style) {
  struct Candidate {
    const Direction* direction;
    double clearance;  // the cosine of its least angle
    double angle;      // that angle, once a near cosine asked for it; -1 before
  };
  std::array<Candidate, 16> candidates;
  for (std::size_t i = 0; i < 16; ++i) {
    candidates[i] = {&label_directions()[i], clearances[i], -1};
  }
  // smaller_angle, with each candidate's angle computed once: directions on either side of a
  // line have cosines that are near, and the sort compares them again and again.
  auto angle_of = [](Candidate& c) {
    if (c.angle < 0) c.angle = std::acos(c.clearance);
    return c.angle;
  };
  auto smaller = [&](Candidate& a, Candidate& b) {
    return smaller_angle(
        a.clearance, b.clearance, [&] { return angle_of(a); }, [&] { return angle_of(b); });
  };
  // Farthest from the lines first; equally far, in the order of the angles: the stable order
  // by falling clearance, found only as far as the tries need it (mostly the first or the
  // first few), each next one the farthest not yet taken, the first of equals.
  std::array<std::size_t, 16> order;
  std::size_t ordered = 0;
  std::uint32_t taken = 0;
  auto nth = [&](std::size_t n) -> const Candidate& {
    for (; ordered <= n; ++ordered) {
      std::size_t best = 16;
      for (std::size_t i = 0; i < 16; ++i) {
        if (taken & (1u << i)) continue;
        if (best == 16 || smaller(candidates[best], candidates[i])) best = i;
      }
      taken |= 1u << best;
      order[ordered] = best;
    }
    return candidates[order[n]];
  };
  const double distances[] = {style.point_radius + 2, style.point_radius + 6,
                              style.point_radius + 12, style.point_radius + 20};
  return obstacles.take_first_free(4 * 16, [&](int i) {
    const Candidate& c = nth(static_cast<std::size_t>(i % 16));
    const Point2 anchor = at + distances[i / 16] * Point2{c.direction->c, c.direction->s};
    return label_at(text, anchor, c.direction->c, c.direction->s, style);
  });
}

// The axis cross of a view in a square of side `cross_side`: each axis as the view shows it,
// the longest a little over half the square, with its name beside it. The same for every sketch
// of one view, so the last one is kept.
struct AxisCross {
  Point2 origin;
  std::array<Sketch::Axis, 3> axes;
};

AxisCross make_axis_cross(const Projection& view, double cross_side, const SketchStyle& style) {
  AxisCross cross;
  const Rect cross_box{0, 0, cross_side, cross_side};
  std::array<Point2, 3> tips;
  double longest = 0;
  for (int i = 0; i < 3; ++i) {
    Vector3 axis{0, 0, 0};
    axis[i + 1] = 1;
    tips[static_cast<std::size_t>(i)] = view(axis);
    longest = std::max(longest, length(tips[static_cast<std::size_t>(i)]));
  }
  const double arm = 0.5 * cross_side / longest;
  double min_x = 0, max_x = 0, min_y = 0, max_y = 0;
  for (Point2& tip : tips) {
    tip = arm * tip;
    min_x = std::min(min_x, tip.x);
    max_x = std::max(max_x, tip.x);
    min_y = std::min(min_y, tip.y);
    max_y = std::max(max_y, tip.y);
  }
  cross.origin = {cross_side / 2 - (min_x + max_x) / 2, cross_side / 2 - (min_y + max_y) / 2};
  Obstacles cross_obstacles{cross_box, {}, {}, {}, 0};
  for (int i = 0; i < 3; ++i) {
    Sketch::Axis& axis = cross.axes[static_cast<std::size_t>(i)];
    axis.tip = cross.origin + tips[static_cast<std::size_t>(i)];
    axis.shown = length(tips[static_cast<std::size_t>(i)]) >= 0.2 * arm * longest;
    if (axis.shown) cross_obstacles.segments.emplace_back(cross.origin, axis.tip);
  }
  for (int i = 0; i < 3; ++i) {
    Sketch::Axis& axis = cross.axes[static_cast<std::size_t>(i)];
    if (!axis.shown) continue;
    const std::string name = "x" + std::to_string(i + 1);
    axis.label = place_point_label(name, axis.tip, clearances_from(cross.origin - axis.tip),
                                   cross_obstacles, style);
  }
  return cross;
}

bool same(const Projection& a, const Projection& b) {
  for (std::size_t r = 0; r < 2; ++r) {
    for (int c = 1; c <= 3; ++c) {
      if (a.rows[r][c] != b.rows[r][c]) return false;
    }
  }
  return true;
}

const AxisCross& axis_cross(const Projection& view, double cross_side, const SketchStyle& style) {
  struct Key {
    Projection view;
    double cross_side;
    SketchStyle style;
  };
  // A few, since sketches with and without a caption alternate (its room shrinks the square).
  thread_local Recent<Key, AxisCross, 4> kept;
  const auto same_key = [](const Key& a, const Key& b) {
    return same(a.view, b.view) && a.cross_side == b.cross_side &&
           a.style.char_width == b.style.char_width &&
           a.style.label_height == b.style.label_height &&
           a.style.point_radius == b.style.point_radius;
  };
  return kept.get({view, cross_side, style}, same_key,
                  [&] { return make_axis_cross(view, cross_side, style); });
}

// The label of g beside the line near one of its ends, on either side.
Label place_line_label(Point2 from, Point2 to, Obstacles& obstacles, const SketchStyle& style) {
  const Point2 along = to - from;
  const Point2 normal = unit({-along.y, along.x});
  // The direction away from the line on each side, as the angle of the normal.
  double c[2], s[2];
  for (int i = 0; i < 2; ++i) {
    const double side = i == 0 ? 1.0 : -1.0;
    const double angle = std::atan2(side * normal.y, side * normal.x);
    c[i] = std::cos(angle);
    s[i] = std::sin(angle);
  }
  const std::string g = "g";
  constexpr double kDistances[] = {4.0, 8.0, 14.0};
  constexpr double kFractions[] = {0.92, 0.08, 0.8, 0.2, 0.65, 0.35, 0.5};
  return obstacles.take_first_free(3 * 7 * 2, [&](int i) {
    const int side_index = i % 2;
    const double side = side_index == 0 ? 1.0 : -1.0;
    const Point2 anchor = from + kFractions[i / 2 % 7] * along + kDistances[i / 14] * side * normal;
    return label_at(g, anchor, c[side_index], s[side_index], style);
  });
}

}  // namespace

Sketch make_sketch(const Parameters& line, const Exercise& e, const SketchStyle& style,
                   const Projection* turned, bool mirror) {
  Sketch sketch;
  sketch.style = style;
  const double W = style.width, H = style.height;

  // The directions of g and h in space, and the view that shows their right angle.
  const Vector3 d = difference(e.R, e.F);
  const double d_length = length(d);
  sketch.has_perpendicular = d_length > 0;
  const Vector3 g_unit = scaled(1 / length(line.w), line.w);
  Vector3 h_unit;
  if (sketch.has_perpendicular) {
    h_unit = scaled(1 / d_length, d);
  } else {
    // Any direction across g: the larger of two cross products with axes.
    const Vector3 a{0, -g_unit[3], g_unit[2]}, b{-g_unit[3], 0, g_unit[1]};
    h_unit = length(a) > length(b) ? scaled(1 / length(a), a) : scaled(1 / length(b), b);
  }
  View view{kPlaneCaption, {{g_unit, h_unit}}};
  for (const View& candidate : kViews) {
    if (shows_right_angle(candidate, g_unit, h_unit)) {
      view = candidate;
      break;
    }
  }
  if (turned != nullptr) view = {kTurnedCaption, *turned};

  // In the view, with F at the origin: h as it is; A along g, moved nearer or farther where
  // its true distance would make h too small or too large beside it.
  const Point2 g_direction = unit(view(line.w));
  const Point2 h_vector = view(d);
  Point2 a_vector = view(difference(line.A, e.F));
  const double h_drawn = sketch.has_perpendicular ? length(h_vector) : length(a_vector);
  bool to_scale = true;
  if (length(a_vector) > 2.5 * h_drawn) {
    a_vector = (2.5 * h_drawn / length(a_vector)) * a_vector;
    to_scale = false;
  } else if (length(a_vector) < 0.35 * h_drawn) {
    a_vector = (0.35 * h_drawn / length(a_vector)) * a_vector;
    to_scale = false;
  }
  const double s_A = dot(a_vector, g_direction);
  double s_min = std::min(0.0, s_A), s_max = std::max(0.0, s_A);
  const double margin = 0.35 * std::max(s_max - s_min, h_drawn);
  s_min -= margin;
  s_max += margin;
  if (s_max - s_min < 1.4 * h_drawn) {
    const double grow = (1.4 * h_drawn - (s_max - s_min)) / 2;
    s_min -= grow;
    s_max += grow;
  }
  // R' = F - (R - F): in the view, -h from F.
  sketch.has_mirror = mirror && sketch.has_perpendicular;
  const Point2 scene[] = {{0, 0},
                          a_vector,
                          sketch.has_perpendicular ? h_vector : Point2{0, 0},
                          s_min * g_direction,
                          s_max * g_direction,
                          sketch.has_mirror ? -1.0 * h_vector : Point2{0, 0}};

  sketch.caption = std::string(view.caption);
  if (!to_scale)
    sketch.caption += sketch.caption.empty() ? kNotToScale : ", " + std::string(kNotToScale);
  const double caption_height = sketch.caption.empty() ? 0 : style.label_height + 3;
  sketch.caption_corner = {2, H - style.label_height - 1};

  // The axis cross in its own square at the lower left; the scene above it or beside it,
  // whichever lets it be larger, with room for labels around.
  const double cross_side = 0.3 * std::min(W, H - caption_height);
  const double pad = style.label_height + 2 * style.char_width;
  double lo_x = scene[0].x, hi_x = lo_x, lo_y = scene[0].y, hi_y = lo_y;
  for (const Point2& p : scene) {
    lo_x = std::min(lo_x, p.x);
    hi_x = std::max(hi_x, p.x);
    lo_y = std::min(lo_y, p.y);
    hi_y = std::max(hi_y, p.y);
  }
  const double span_x = std::max(hi_x - lo_x, 1e-9), span_y = std::max(hi_y - lo_y, 1e-9);
  const Rect regions[] = {{0, cross_side, W, H - caption_height},
                          {cross_side, 0, W, H - caption_height}};
  double scale = 0;
  Rect region = regions[0];
  for (const Rect& r : regions) {
    const double s = std::min((r.x1 - r.x0 - 2 * pad) / span_x, (r.y1 - r.y0 - 2 * pad) / span_y);
    if (s > scale) {
      scale = s;
      region = r;
    }
  }
  const Point2 centre{(region.x0 + region.x1) / 2, (region.y0 + region.y1) / 2};
  const Point2 scene_centre{(lo_x + hi_x) / 2, (lo_y + hi_y) / 2};
  auto place = [&](Point2 p) { return centre + scale * (p - scene_centre); };
  sketch.F = place(scene[0]);
  sketch.A = place(scene[1]);
  sketch.R = place(scene[2]);
  sketch.g_from = place(scene[3]);
  sketch.g_to = place(scene[4]);
  sketch.mirror = place(scene[5]);

  // The mark at F, towards the longer part of g.
  if (sketch.has_perpendicular) {
    const Point2 along = (s_max > -s_min ? 1.0 : -1.0) * g_direction;
    const Point2 across = unit(h_vector);
    const double side = std::min({0.045 * std::min(W, H), 0.3 * length(sketch.R - sketch.F),
                                  0.3 * length(sketch.g_to - sketch.g_from)});
    sketch.right_angle = {sketch.F + side * along, sketch.F + side * along + side * across,
                          sketch.F + side * across};
  }

  // The axis cross: each axis as the view shows it, in the square at the lower left.
  const Rect cross_box{0, 0, cross_side, cross_side};
  const AxisCross& cross = axis_cross(view.projection, cross_side, style);
  sketch.axis_origin = cross.origin;
  sketch.axes = cross.axes;

  // The scene's labels, F first: it has the most lines around it.
  Obstacles obstacles{
      {0, 0, W, H}, {cross_box}, {}, {sketch.A, sketch.F, sketch.R}, style.point_radius};
  if (sketch.has_mirror) {
    obstacles.points.push_back(sketch.mirror);
    obstacles.segments.emplace_back(sketch.F, sketch.mirror);
  }
  if (!sketch.caption.empty()) obstacles.blocked.push_back({0, H - caption_height, W, H});
  obstacles.segments.emplace_back(sketch.g_from, sketch.g_to);
  if (sketch.has_perpendicular) {
    obstacles.segments.emplace_back(sketch.R, sketch.F);
    obstacles.segments.emplace_back(sketch.right_angle[0], sketch.right_angle[1]);
    obstacles.segments.emplace_back(sketch.right_angle[1], sketch.right_angle[2]);
  }
  // The lines at the points are g and h: each direction's angle to g, -g, h and -h is worked
  // out once, and g's once for every sketch of the same line in the same view.
  const Clearances& along_g = clearances_along(g_direction);
  const Clearances to_h = clearances_from(h_vector), to_minus_h = clearances_from(-1.0 * h_vector);
  Clearances at_F = along_g;
  if (sketch.has_perpendicular) at_F = least(at_F, to_h);
  if (sketch.has_mirror) at_F = least(at_F, to_minus_h);
  sketch.F_label = place_point_label("F", sketch.F, at_F, obstacles, style);
  sketch.A_label = place_point_label("A", sketch.A, along_g, obstacles, style);
  sketch.R_label = place_point_label(
      "R", sketch.R, sketch.has_perpendicular ? to_minus_h : clearances_from(g_direction),
      obstacles, style);
  if (sketch.has_mirror) {
    sketch.mirror_label = place_point_label("R'", sketch.mirror, to_h, obstacles, style);
  }
  sketch.g_label = place_line_label(sketch.g_from, sketch.g_to, obstacles, style);
  return sketch;
}

}  // namespace aufgaben
