#include "sheet/formats/sketch.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sheet/formats/recent.h"

namespace aufgaben {
namespace {

// The layout decides by comparisons of numbers it computes, and the same sheet must come out
// byte for byte the same from the native program and from its WebAssembly build in the browser
// page. It therefore computes with the operations that IEEE 754 rounds exactly and alike on
// every platform (+, -, *, / and sqrt, none fused: neither x86-64's baseline nor WebAssembly has
// a fused multiply-add to contract them into) and with constants written out, and calls no
// function of the mathematical library (cos, sin, atan2, acos, hypot), whose last bit differs
// between glibc and the libc of Emscripten.

Point2 operator+(Point2 a, Point2 b) { return {a.x + b.x, a.y + b.y}; }
Point2 operator-(Point2 a, Point2 b) { return {a.x - b.x, a.y - b.y}; }
Point2 operator*(double s, Point2 a) { return {s * a.x, s * a.y}; }
double dot(Point2 a, Point2 b) { return a.x * b.x + a.y * b.y; }
double cross(Point2 a, Point2 b) { return a.x * b.y - a.y * b.x; }
// Never past the range of a double: the sketch's coordinates stay far below 1e150.
double length(Point2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }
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
constexpr std::string_view kPlaneCaption = "Ansicht senkrecht zur ";
constexpr std::string_view kTiltedCaption = "Ansicht schräg zur ";
constexpr std::string_view kTurnedCaption = "gedreht";
constexpr std::string_view kNotToScale = "nicht maßstäblich";

// A view shows a right angle when its legs keep a third of their length and lie at least
// 30 degrees apart; a line when it keeps a third of its length; a plane when none of its
// directions is shortened below a third.
constexpr double kLeastShortening = 1.0 / 3;
constexpr double kLeastSine = 0.5;

bool shows_right_angle(const View& view, const Vector3& g, const Vector3& h) {
  const Point2 pg = view(g), ph = view(h);
  return length(pg) >= kLeastShortening && length(ph) >= kLeastShortening &&
         std::abs(cross(pg, ph)) >= kLeastSine * length(pg) * length(ph);
}

// The plane of the orthonormal e1, e2: the view maps it by the 2x2 matrix (p1 p2), whose
// singular values s1 >= s2 are the most and the least any of its directions keeps; s1^2 and
// s2^2 are the roots of x^2 - f x + det^2 with f = |p1|^2 + |p2|^2 and det = p1 x p2.
bool shows_plane(const View& view, const Vector3& e1, const Vector3& e2) {
  const Point2 p1 = view(e1), p2 = view(e2);
  const double f = dot(p1, p1) + dot(p2, p2), det = cross(p1, p2);
  const double least_square = (f - std::sqrt(std::max(0.0, f * f - 4 * det * det))) / 2;
  return least_square >= kLeastShortening * kLeastShortening;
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
  const double dx = c.x - x, dy = c.y - y;
  return dx * dx + dy * dy < radius * radius;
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

// The sixteen directions a point's label is tried in, from the angle 0 counterclockwise: the
// cosine and the sine of the double nearest to 2 pi i / 16, each rounded to the nearest double
// (so that the directions along the axes have a tiny other part, cos(pi / 2) = 6.1e-17), written
// out rather than computed by a library.
struct Direction {
  double c, s;
};
constexpr std::array<Direction, 16> kLabelDirections = {{
    {0x1p+0, 0x0p+0},
    {0x1.d906bcf328d46p-1, 0x1.87de2a6aea963p-2},
    {0x1.6a09e667f3bcdp-1, 0x1.6a09e667f3bccp-1},
    {0x1.87de2a6aea964p-2, 0x1.d906bcf328d46p-1},
    {0x1.1a62633145c07p-54, 0x1p+0},
    {-0x1.87de2a6aea962p-2, 0x1.d906bcf328d46p-1},
    {-0x1.6a09e667f3bccp-1, 0x1.6a09e667f3bcdp-1},
    {-0x1.d906bcf328d46p-1, 0x1.87de2a6aea965p-2},
    {-0x1p+0, 0x1.1a62633145c07p-53},
    {-0x1.d906bcf328d47p-1, -0x1.87de2a6aea961p-2},
    {-0x1.6a09e667f3bcep-1, -0x1.6a09e667f3bccp-1},
    {-0x1.87de2a6aea96dp-2, -0x1.d906bcf328d44p-1},
    {-0x1.a79394c9e8a0ap-53, -0x1p+0},
    {0x1.87de2a6aea967p-2, -0x1.d906bcf328d45p-1},
    {0x1.6a09e667f3bcbp-1, -0x1.6a09e667f3bcep-1},
    {0x1.d906bcf328d44p-1, -0x1.87de2a6aea96ep-2},
}};

// How far each of the sixteen directions keeps from the lines through a point: the least angle
// to any of them, acos(c) of a cosine c in [-1, 1]. The cosines are kept and compared, never the
// angles: acos decreases, so that the larger of two cosines is the smaller angle, exactly. Equal
// cosines are equally far.
using Clearances = std::array<double, 16>;

// Whether acos(a) is smaller than acos(b).
bool smaller_angle(double a, double b) { return a > b; }

// The cosine of the angle of each direction to the line (or ray) `towards`.
Clearances clearances_from(Point2 towards) {
  const Point2 u = unit(towards);
  Clearances cosines;
  for (std::size_t i = 0; i < 16; ++i) {
    const Direction& d = kLabelDirections[i];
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
  };
  std::array<Candidate, 16> candidates;
  for (std::size_t i = 0; i < 16; ++i) candidates[i] = {&kLabelDirections[i], clearances[i]};
  auto smaller = [](const Candidate& a, const Candidate& b) {
    return smaller_angle(a.clearance, b.clearance);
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

// The label of a line beside it near one of its ends, on either side.
Label place_line_label(const std::string& text, Point2 from, Point2 to, Obstacles& obstacles,
                       const SketchStyle& style) {
  const Point2 along = to - from;
  const Point2 normal = unit({-along.y, along.x});
  // The direction away from the line on each side: the normal, and its opposite.
  const double c[2] = {normal.x, -normal.x}, s[2] = {normal.y, -normal.y};
  constexpr double kDistances[] = {4.0, 8.0, 14.0};
  constexpr double kFractions[] = {0.92, 0.08, 0.8, 0.2, 0.65, 0.35, 0.5};
  return obstacles.take_first_free(3 * 7 * 2, [&](int i) {
    const int side_index = i % 2;
    const double side = side_index == 0 ? 1.0 : -1.0;
    const Point2 anchor = from + kFractions[i / 2 % 7] * along + kDistances[i / 14] * side * normal;
    return label_at(text, anchor, c[side_index], s[side_index], style);
  });
}

// The label of a plane inside its parallelogram near one of the corners, the box on the inner
// side of its anchor.
Label place_plane_label(const std::string& text, const std::array<Point2, 4>& corners,
                        Obstacles& obstacles, const SketchStyle& style) {
  const Point2 centre = 0.25 * (corners[0] + corners[1] + corners[2] + corners[3]);
  constexpr double kDistances[] = {6.0, 12.0, 20.0};
  return obstacles.take_first_free(3 * 4, [&](int i) {
    const Point2 corner = corners[static_cast<std::size_t>(i % 4)];
    const Point2 inwards = unit(centre - corner);
    const double reach = std::min(kDistances[i / 4], 0.5 * length(centre - corner));
    return label_at(text, corner + reach * inwards, inwards.x, inwards.y, style);
  });
}

Vector3 cross(const Vector3& a, const Vector3& b) {
  return {a[2] * b[3] - a[3] * b[2], a[3] * b[1] - a[1] * b[3], a[1] * b[2] - a[2] * b[1]};
}
double dot(const Vector3& a, const Vector3& b) { return a[1] * b[1] + a[2] * b[2] + a[3] * b[3]; }
Vector3 unit(const Vector3& v) { return scaled(1 / length(v), v); }
bool is_zero(const Vector3& v) { return v[1] == 0 && v[2] == 0 && v[3] == 0; }

// Any direction across the unit g: the larger of two cross products with axes.
Vector3 across(const Vector3& g) {
  const Vector3 a{0, -g[3], g[2]}, b{-g[3], 0, g[1]};
  return length(a) > length(b) ? scaled(1 / length(a), a) : scaled(1 / length(b), b);
}

// An orthonormal basis of the plane spanned by u and v.
std::array<Vector3, 2> plane_basis(const ScenePlane& plane) {
  const Vector3 e1 = unit(plane.u);
  return {e1, unit(difference(plane.v, scaled(dot(plane.v, e1), e1)))};
}

// Whether every reference of the scene names something it holds, and every direction is one.
bool well_formed(const Scene& s) {
  const int points = static_cast<int>(s.points.size()), lines = static_cast<int>(s.lines.size()),
            planes = static_cast<int>(s.planes.size());
  const auto point = [&](int i) { return i >= 0 && i < points; };
  if (points > 0 ? !point(s.origin) : s.origin != 0) return false;
  if (s.sliding != -1 && !point(s.sliding)) return false;
  for (const ScenePoint& p : s.points) {
    for (const LabelClearance& c : p.clearances) {
      if (c.kind == LabelClearance::Kind::kPoint ? !point(c.index)
                                                 : c.index < 0 || c.index >= lines) {
        return false;
      }
    }
  }
  for (const SceneLine& l : s.lines) {
    if (!point(l.through) || is_zero(l.direction)) return false;
    if (!std::all_of(l.span.begin(), l.span.end(), point)) return false;
  }
  for (const SceneSegment& segment : s.segments) {
    if (segment.points.size() < 2) return false;
    if (!std::all_of(segment.points.begin(), segment.points.end(), point)) return false;
  }
  for (const ScenePlane& p : s.planes) {
    if (!point(p.around) || is_zero(cross(p.u, p.v))) return false;
  }
  for (const SceneRightAngle& m : s.right_angles) {
    const bool leg =
        m.line == -1 ? m.plane >= 0 && m.plane < planes : m.line >= 0 && m.line < lines;
    if (!leg || !point(m.corner) || !point(m.towards)) return false;
  }
  for (const SceneLabel& l : s.label_order) {
    const int count = l.kind == SceneLabel::Kind::kPoint  ? points
                      : l.kind == SceneLabel::Kind::kLine ? lines
                                                          : planes;
    if (l.index < 0 || l.index >= count) return false;
  }
  return true;
}

// The scene without what refers to something it does not hold (and what refers to that); its
// lines and planes renumbered where some are left out.
Scene well_formed_part(const Scene& s) {
  Scene kept;
  kept.points = s.points;
  const int points = static_cast<int>(s.points.size());
  const auto point = [&](int i) { return i >= 0 && i < points; };
  std::vector<int> line_at(s.lines.size(), -1), plane_at(s.planes.size(), -1);
  for (std::size_t i = 0; i < s.lines.size(); ++i) {
    const SceneLine& l = s.lines[i];
    if (!point(l.through) || is_zero(l.direction)) continue;
    line_at[i] = static_cast<int>(kept.lines.size());
    kept.lines.push_back({l.label, l.through, l.direction, {}});
    std::copy_if(l.span.begin(), l.span.end(), std::back_inserter(kept.lines.back().span), point);
  }
  const auto line = [&](int i) {
    return i >= 0 && i < static_cast<int>(line_at.size()) ? line_at[static_cast<std::size_t>(i)]
                                                          : -1;
  };
  for (std::size_t i = 0; i < s.planes.size(); ++i) {
    const ScenePlane& p = s.planes[i];
    if (!point(p.around) || is_zero(cross(p.u, p.v))) continue;
    plane_at[i] = static_cast<int>(kept.planes.size());
    kept.planes.push_back(p);
  }
  const auto plane = [&](int i) {
    return i >= 0 && i < static_cast<int>(plane_at.size()) ? plane_at[static_cast<std::size_t>(i)]
                                                           : -1;
  };
  for (ScenePoint& p : kept.points) {
    std::vector<LabelClearance> clearances;
    for (LabelClearance c : p.clearances) {
      if (c.kind != LabelClearance::Kind::kPoint) c.index = line(c.index);
      if (c.kind == LabelClearance::Kind::kPoint ? point(c.index) : c.index >= 0) {
        clearances.push_back(c);
      }
    }
    p.clearances = std::move(clearances);
  }
  for (const SceneSegment& segment : s.segments) {
    SceneSegment in;
    std::copy_if(segment.points.begin(), segment.points.end(), std::back_inserter(in.points),
                 point);
    if (in.points.size() >= 2) kept.segments.push_back(std::move(in));
  }
  for (SceneRightAngle m : s.right_angles) {
    m.line = line(m.line);
    m.plane = m.line == -1 ? plane(m.plane) : -1;
    if ((m.line != -1 || m.plane != -1) && point(m.corner) && point(m.towards)) {
      kept.right_angles.push_back(m);
    }
  }
  for (SceneLabel l : s.label_order) {
    l.index = l.kind == SceneLabel::Kind::kPoint  ? (point(l.index) ? l.index : -1)
              : l.kind == SceneLabel::Kind::kLine ? line(l.index)
                                                  : plane(l.index);
    if (l.index >= 0) kept.label_order.push_back(l);
  }
  kept.origin = point(s.origin) ? s.origin : 0;
  kept.sliding = point(s.sliding) ? s.sliding : -1;
  kept.right_angle_plane = s.right_angle_plane;
  return kept;
}

// The two legs a view must show: those of the first right angle; for a scene without one its
// first line and a direction across it, or the first plane's two directions.
struct Legs {
  Vector3 a, b;
  int line = -1;  // the line along a, whose own test is the legs'
};

std::optional<Legs> legs_of(const Scene& s) {
  if (!s.right_angles.empty()) {
    const SceneRightAngle& mark = s.right_angles.front();
    const Vector3& along = mark.line >= 0 ? s.lines[static_cast<std::size_t>(mark.line)].direction
                                          : s.planes[static_cast<std::size_t>(mark.plane)].u;
    const Vector3 a = scaled(1 / length(along), along);
    const Vector3 d = difference(s.points[static_cast<std::size_t>(mark.towards)].position,
                                 s.points[static_cast<std::size_t>(mark.corner)].position);
    const double d_length = length(d);
    return Legs{a, d_length > 0 ? scaled(1 / d_length, d) : across(a), mark.line};
  }
  if (!s.lines.empty()) {
    const Vector3& w = s.lines.front().direction;
    const Vector3 a = scaled(1 / length(w), w);
    return Legs{a, across(a), 0};
  }
  if (!s.planes.empty()) {
    const std::array<Vector3, 2> e = plane_basis(s.planes.front());
    return Legs{e[0], e[1], -1};
  }
  return std::nullopt;
}

// The view of the scene as the header says, its caption kept in `caption` where it is made.
View choose_view(const Scene& s, std::string& caption) {
  const std::optional<Legs> legs = legs_of(s);
  const auto fits = [&](const View& view) {
    if (legs && !shows_right_angle(view, legs->a, legs->b)) return false;
    for (std::size_t l = 0; l < s.lines.size(); ++l) {
      if (legs && legs->line == static_cast<int>(l)) continue;
      const Vector3& w = s.lines[l].direction;
      if (length(view(scaled(1 / length(w), w))) < kLeastShortening) return false;
    }
    for (const ScenePlane& p : s.planes) {
      const std::array<Vector3, 2> e = plane_basis(p);
      if (!shows_plane(view, e[0], e[1])) return false;
    }
    return true;
  };
  for (const View& candidate : kViews) {
    if (fits(candidate)) return candidate;
  }
  if (!legs) return kViews[0];
  // Onto the plane of the legs a, b (perpendicular units): the picture's x along a, y along b,
  // seen along m = a x b. Tilted by an angle about a, the view looks along cos * m + sin * b
  // and keeps a as it is: its rows are a and cos * b - sin * m. Tilted about b, they are
  // cos * a - sin * m and b. Either way the right angle stays a right angle in the picture.
  const Vector3 &a = legs->a, &b = legs->b, m = cross(a, b);
  const View plane{{}, {{a, b}}};
  caption = std::string(kPlaneCaption) + s.right_angle_plane;
  if (fits(plane)) return {caption, plane.projection};
  // The cosine and the sine of 40 degrees (of the double nearest to 40 pi / 180), rounded to
  // the nearest double.
  constexpr double c = 0x1.8836fa2cf5039p-1, kSine = 0x1.491b7523c161cp-1;
  for (const double sine : {kSine, -kSine}) {
    for (const bool about_a : {true, false}) {
      const View tilted{{},
                        about_a ? Projection{{a, difference(scaled(c, b), scaled(sine, m))}}
                                : Projection{{difference(scaled(c, a), scaled(sine, m)), b}}};
      if (fits(tilted)) {
        caption = std::string(kTiltedCaption) + s.right_angle_plane;
        return {caption, tilted.projection};
      }
    }
  }
  return {caption, plane.projection};
}

// A line in the view: its direction, and the piece drawn, from s_min to s_max along the
// direction from the point it passes through.
struct LineLayout {
  Point2 direction;
  double s_min = 0, s_max = 0;
};

// The room a sketch's layout works in, kept from one sketch to the next on each thread: a sheet
// lays out its sketches one after the other, all of much the same size.
struct Room {
  std::vector<Point2> at;
  std::vector<LineLayout> lines;
  std::vector<std::pair<Point2, Point2>> line_ends;
  std::vector<std::array<Point2, 4>> plane_corners;
  Obstacles obstacles;
  // The clearances from the directions between points worked out so far: a segment's two ends
  // ask for the same direction, one each way.
  std::vector<std::pair<Point2, Clearances>> towards_clearances;
};

void lay_out(const Scene& scene, const SketchStyle& style, const Projection* turned,
             Sketch& sketch) {
  thread_local Room room;
  sketch.style = style;
  const double W = style.width, H = style.height;
  const std::size_t point_count = scene.points.size();
  const auto origin = static_cast<std::size_t>(scene.origin);
  const Vector3 origin_position =
      point_count > 0 ? scene.points[origin].position : Vector3{0, 0, 0};

  std::string caption;
  const View view = turned != nullptr ? View{kTurnedCaption, *turned} : choose_view(scene, caption);

  // In the view, with the origin at (0, 0): each point as the view of its difference from
  // the origin; the sliding point moved nearer or farther where its true distance would make
  // the rest too small or too large beside it. The rest's size is the largest distance of the
  // others from the origin, or the sliding point's own where they all lie there.
  std::vector<Point2>& at = room.at;
  at.resize(point_count);
  for (std::size_t i = 0; i < point_count; ++i) {
    at[i] =
        i == origin ? Point2{0, 0} : view(difference(scene.points[i].position, origin_position));
  }
  double size = 0;
  for (std::size_t i = 0; i < point_count; ++i) {
    if (i != origin && static_cast<int>(i) != scene.sliding) size = std::max(size, length(at[i]));
  }
  bool to_scale = true;
  double slide = 1;  // the sliding point's distance drawn, over its true one
  if (scene.sliding >= 0 && scene.sliding != scene.origin) {
    Point2& a_vector = at[static_cast<std::size_t>(scene.sliding)];
    if (size == 0) size = length(a_vector);
    if (length(a_vector) > 2.5 * size) {
      slide = 2.5 * size / length(a_vector);
      a_vector = slide * a_vector;
      to_scale = false;
    } else if (length(a_vector) < 0.35 * size) {
      slide = 0.35 * size / length(a_vector);
      a_vector = slide * a_vector;
      to_scale = false;
    }
  }
  // The difference from p to q in the view.
  const auto towards = [&](std::size_t p, std::size_t q) {
    if (p == origin) return at[q];
    if (q == origin) return -1.0 * at[p];
    return at[q] - at[p];
  };

  // Each line's piece: from the least to the largest position along it of its points, with a
  // margin of 0.35 of that length or of the size, whichever is larger; at least 1.4 of the
  // size long.
  std::vector<LineLayout>& lines = room.lines;
  std::vector<std::pair<Point2, Point2>>& line_ends = room.line_ends;
  lines.resize(scene.lines.size());
  line_ends.resize(scene.lines.size());
  for (std::size_t l = 0; l < scene.lines.size(); ++l) {
    const SceneLine& line = scene.lines[l];
    LineLayout& layout = lines[l];
    layout.direction = unit(view(line.direction));
    const auto through = static_cast<std::size_t>(line.through);
    double s_min = 0, s_max = 0;
    for (const int p : line.span) {
      if (p == line.through) continue;
      const double s = dot(towards(through, static_cast<std::size_t>(p)), layout.direction);
      s_min = std::min(s_min, s);
      s_max = std::max(s_max, s);
    }
    const double margin = 0.35 * std::max(s_max - s_min, size);
    s_min -= margin;
    s_max += margin;
    if (s_max - s_min < 1.4 * size) {
      const double grow = (1.4 * size - (s_max - s_min)) / 2;
      s_min -= grow;
      s_max += grow;
    }
    layout.s_min = s_min;
    layout.s_max = s_max;
    if (through == origin) {
      line_ends[l] = {s_min * layout.direction, s_max * layout.direction};
    } else {
      line_ends[l] = {at[through] + s_min * layout.direction,
                      at[through] + s_max * layout.direction};
    }
  }

  // Each plane's parallelogram: the coordinates along u and v of the points on the plane (the
  // sliding point where it is drawn), with margins as a line's.
  std::vector<std::array<Point2, 4>>& plane_corners = room.plane_corners;
  plane_corners.resize(scene.planes.size());
  for (std::size_t k = 0; k < scene.planes.size(); ++k) {
    const ScenePlane& plane = scene.planes[k];
    const Vector3& centre = scene.points[static_cast<std::size_t>(plane.around)].position;
    const Vector3 normal = cross(plane.u, plane.v);
    const double uu = dot(plane.u, plane.u), uv = dot(plane.u, plane.v), vv = dot(plane.v, plane.v),
                 gram = uu * vv - uv * uv;
    double ranges[2][2] = {{0, 0}, {0, 0}};
    for (std::size_t i = 0; i < point_count; ++i) {
      const Vector3 off = difference(scene.points[i].position, centre);
      if (std::abs(dot(normal, off)) > 1e-9 * length(normal) * length(off)) continue;
      Vector3 drawn = off;
      if (static_cast<int>(i) == scene.sliding && slide != 1) {
        drawn = difference(
            origin_position + scaled(slide, difference(scene.points[i].position, origin_position)),
            centre);
      }
      const double pu = dot(plane.u, drawn), pv = dot(plane.v, drawn);
      const double coordinates[2] = {(vv * pu - uv * pv) / gram, (uu * pv - uv * pu) / gram};
      for (int j = 0; j < 2; ++j) {
        ranges[j][0] = std::min(ranges[j][0], coordinates[j]);
        ranges[j][1] = std::max(ranges[j][1], coordinates[j]);
      }
    }
    const Point2 sides[2] = {view(plane.u), view(plane.v)};
    for (int j = 0; j < 2; ++j) {
      const double side = length(sides[j]);
      if (side == 0) continue;
      double& lo = ranges[j][0];
      double& hi = ranges[j][1];
      const double margin = 0.35 * std::max((hi - lo) * side, size) / side;
      lo -= margin;
      hi += margin;
      if ((hi - lo) * side < 1.4 * size) {
        const double grow = (1.4 * size / side - (hi - lo)) / 2;
        lo -= grow;
        hi += grow;
      }
    }
    const Point2 base = at[static_cast<std::size_t>(plane.around)];
    const auto corner = [&](int i, int j) {
      return base + ranges[0][i] * sides[0] + ranges[1][j] * sides[1];
    };
    plane_corners[k] = {corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1)};
  }

  sketch.caption.assign(view.caption);
  if (!to_scale) {
    if (!sketch.caption.empty()) sketch.caption += ", ";
    sketch.caption += kNotToScale;
  }
  const double caption_height = sketch.caption.empty() ? 0 : style.label_height + 3;
  sketch.caption_corner = {2, H - style.label_height - 1};

  // The axis cross in its own square at the lower left; the scene above it or beside it,
  // whichever lets it be larger, with room for labels around.
  const double cross_side = 0.3 * std::min(W, H - caption_height);
  const double pad = style.label_height + 2 * style.char_width;
  double lo_x = 0, hi_x = 0, lo_y = 0, hi_y = 0;
  const auto cover = [&](Point2 p) {
    lo_x = std::min(lo_x, p.x);
    hi_x = std::max(hi_x, p.x);
    lo_y = std::min(lo_y, p.y);
    hi_y = std::max(hi_y, p.y);
  };
  for (const Point2& p : at) cover(p);
  for (const auto& [from, to] : line_ends) {
    cover(from);
    cover(to);
  }
  for (const std::array<Point2, 4>& corners : plane_corners) {
    for (const Point2& p : corners) cover(p);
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
  // Labels are placed below; one that is not keeps an empty text.
  sketch.points.resize(point_count);
  for (std::size_t i = 0; i < point_count; ++i) {
    sketch.points[i].at = place(at[i]);
    sketch.points[i].label.text.clear();
  }
  sketch.lines.resize(scene.lines.size());
  for (std::size_t l = 0; l < scene.lines.size(); ++l) {
    sketch.lines[l].from = place(line_ends[l].first);
    sketch.lines[l].to = place(line_ends[l].second);
    sketch.lines[l].label.text.clear();
  }
  sketch.planes.resize(scene.planes.size());
  for (std::size_t k = 0; k < scene.planes.size(); ++k) {
    for (std::size_t c = 0; c < 4; ++c) sketch.planes[k].corners[c] = place(plane_corners[k][c]);
    sketch.planes[k].label.text.clear();
  }
  const auto drawn = [&](int point) { return sketch.points[static_cast<std::size_t>(point)].at; };
  sketch.segments.clear();
  for (const SceneSegment& segment : scene.segments) {
    sketch.segments.push_back({drawn(segment.points.front()), drawn(segment.points.back())});
  }

  // Each mark at its corner: along its line towards the longer part of the line's piece, or
  // along its plane's u; across towards its point.
  sketch.right_angles.clear();
  for (const SceneRightAngle& mark : scene.right_angles) {
    const auto corner = static_cast<std::size_t>(mark.corner);
    Point2 along;
    double leg;  // the most the first leg may take: 0.3 of its line's piece or plane's side
    if (mark.line >= 0) {
      const SceneLine& line = scene.lines[static_cast<std::size_t>(mark.line)];
      const LineLayout& layout = lines[static_cast<std::size_t>(mark.line)];
      bool forward;
      if (mark.corner == line.through) {
        forward = layout.s_max > -layout.s_min;
      } else {
        const double s =
            dot(towards(static_cast<std::size_t>(line.through), corner), layout.direction);
        forward = layout.s_max - s > s - layout.s_min;
      }
      along = (forward ? 1.0 : -1.0) * layout.direction;
      const Sketch::Line& drawn_line = sketch.lines[static_cast<std::size_t>(mark.line)];
      leg = 0.3 * length(drawn_line.to - drawn_line.from);
    } else {
      along = unit(view(scene.planes[static_cast<std::size_t>(mark.plane)].u));
      const std::array<Point2, 4>& c = sketch.planes[static_cast<std::size_t>(mark.plane)].corners;
      leg = 0.3 * std::min(length(c[1] - c[0]), length(c[3] - c[0]));
    }
    const Point2 across = unit(towards(corner, static_cast<std::size_t>(mark.towards)));
    const Point2 F = drawn(mark.corner);
    const double side =
        std::min({0.045 * std::min(W, H), 0.3 * length(drawn(mark.towards) - F), leg});
    sketch.right_angles.push_back(
        {F + side * along, F + side * along + side * across, F + side * across});
  }

  // The axis cross: each axis as the view shows it, in the square at the lower left.
  const Rect cross_box{0, 0, cross_side, cross_side};
  const AxisCross& cross = axis_cross(view.projection, cross_side, style);
  sketch.axis_origin = cross.origin;
  sketch.axes = cross.axes;

  // What the labels keep clear of: each other, the caption, the axis cross, the points, the
  // lines, segments, marks and the planes' edges.
  Obstacles& obstacles = room.obstacles;
  obstacles.area = {0, 0, W, H};
  obstacles.blocked.assign(1, cross_box);
  obstacles.segments.clear();
  obstacles.points.clear();
  obstacles.radius = style.point_radius;
  for (const Sketch::Point& p : sketch.points) obstacles.points.push_back(p.at);
  if (!sketch.caption.empty()) obstacles.blocked.push_back({0, H - caption_height, W, H});
  for (const Sketch::Line& l : sketch.lines) obstacles.segments.emplace_back(l.from, l.to);
  for (const SceneSegment& segment : scene.segments) {
    for (std::size_t i = 1; i < segment.points.size(); ++i) {
      obstacles.segments.emplace_back(drawn(segment.points[i - 1]), drawn(segment.points[i]));
    }
  }
  for (const std::array<Point2, 3>& mark : sketch.right_angles) {
    obstacles.segments.emplace_back(mark[0], mark[1]);
    obstacles.segments.emplace_back(mark[1], mark[2]);
  }
  for (const Sketch::Plane& plane : sketch.planes) {
    for (std::size_t c = 0; c < 4; ++c) {
      obstacles.segments.emplace_back(plane.corners[c], plane.corners[(c + 1) % 4]);
    }
  }

  // The clearances from a direction between points, worked out once a sketch: directions that
  // compare equal differ at most in the sign of a zero component, and so do their cosines,
  // which compare as equal too, so that the clearances of one serve the other.
  room.towards_clearances.clear();
  const auto clearances_towards = [&](Point2 direction) {
    for (const auto& [kept, clearances] : room.towards_clearances) {
      if (kept.x == direction.x && kept.y == direction.y) return clearances;
    }
    return room.towards_clearances.emplace_back(direction, clearances_from(direction)).second;
  };
  // A point's clearances: the least of those from what its label keeps clear of, in turn; the
  // angles along a line's direction worked out once for every sketch of the same line in the
  // same view.
  const auto clearances_of = [&](std::size_t point) {
    Clearances least_so_far{};
    bool first = true;
    for (const LabelClearance& c : scene.points[point].clearances) {
      const auto index = static_cast<std::size_t>(c.index);
      Clearances next;
      switch (c.kind) {
        case LabelClearance::Kind::kLine:
          next = clearances_along(lines[index].direction);
          break;
        case LabelClearance::Kind::kLineForward:
          next = clearances_from(lines[index].direction);
          break;
        case LabelClearance::Kind::kPoint:
          next = clearances_towards(towards(point, index));
          break;
      }
      least_so_far = first ? next : least(least_so_far, next);
      first = false;
    }
    if (first) least_so_far.fill(-1);  // nothing near: every direction as clear
    return least_so_far;
  };
  // The labels in the scene's order; one without a text is left out (its text stays empty).
  for (const SceneLabel& l : scene.label_order) {
    const auto i = static_cast<std::size_t>(l.index);
    switch (l.kind) {
      case SceneLabel::Kind::kPoint: {
        const std::string& text = scene.points[i].label;
        Sketch::Point& p = sketch.points[i];
        if (!text.empty()) {
          p.label = place_point_label(text, p.at, clearances_of(i), obstacles, style);
        }
        break;
      }
      case SceneLabel::Kind::kLine: {
        const std::string& text = scene.lines[i].label;
        Sketch::Line& line = sketch.lines[i];
        if (!text.empty()) {
          line.label = place_line_label(text, line.from, line.to, obstacles, style);
        }
        break;
      }
      case SceneLabel::Kind::kPlane: {
        const std::string& text = scene.planes[i].label;
        Sketch::Plane& plane = sketch.planes[i];
        if (!text.empty()) plane.label = place_plane_label(text, plane.corners, obstacles, style);
        break;
      }
    }
  }
}

}  // namespace

void make_sketch(const Scene& scene, const SketchStyle& style, const Projection* turned,
                 Sketch& sketch) {
  if (well_formed(scene)) {
    lay_out(scene, style, turned, sketch);
  } else {
    lay_out(well_formed_part(scene), style, turned, sketch);
  }
}

Sketch make_sketch(const Scene& scene, const SketchStyle& style, const Projection* turned) {
  Sketch sketch;
  make_sketch(scene, style, turned, sketch);
  return sketch;
}

}  // namespace aufgaben
