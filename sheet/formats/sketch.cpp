#include "sheet/formats/sketch.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace aufgaben {
namespace {

Vector3 plus(const Vector3& a, const Vector3& b, double scale = 1) {
  return {a[1] + scale * b[1], a[2] + scale * b[2], a[3] + scale * b[3]};
}

double length(const Vector3& v) { return std::sqrt(v[1] * v[1] + v[2] * v[2] + v[3] * v[3]); }

constexpr double kMargin = 14;     // room for the labels
constexpr double kMarkPixels = 9;  // the side of the right-angle mark, as drawn

}  // namespace

Sketch make_sketch(const Parameters& p, const Exercise& e, double width, double height) {
  const Vector3 origin(0, 0, 0);
  const double t1 = std::min(0.0, e.t) - 0.6, t2 = std::max(0.0, e.t) + 0.6;
  const Vector3 g_from = plus(p.A, p.w, t1), g_to = plus(p.A, p.w, t2);
  const Vector3 points[] = {origin, p.A, e.F, e.R, g_from, g_to};

  // Each axis covers the coordinates of all points on it, with a little to spare.
  std::array<Vector3, 3> axis_from, axis_to;
  for (int i = 1; i <= 3; ++i) {
    double lo = 0, hi = 0;
    for (const Vector3& q : points) {
      lo = std::min(lo, q[i]);
      hi = std::max(hi, q[i]);
    }
    const double spare = 0.15 * std::max(hi - lo, 1.0);
    axis_from[i - 1] = axis_to[i - 1] = origin;
    axis_from[i - 1][i] = lo - spare;
    axis_to[i - 1][i] = hi + spare;
  }

  std::vector<Point2> flat;
  for (const Vector3& q : points) flat.push_back(project_oblique(q));
  for (int i = 0; i < 3; ++i) {
    flat.push_back(project_oblique(axis_from[i]));
    flat.push_back(project_oblique(axis_to[i]));
  }
  double min_x = flat[0].x, max_x = flat[0].x, min_y = flat[0].y, max_y = flat[0].y;
  for (const Point2& q : flat) {
    min_x = std::min(min_x, q.x);
    max_x = std::max(max_x, q.x);
    min_y = std::min(min_y, q.y);
    max_y = std::max(max_y, q.y);
  }
  const double span_x = std::max(max_x - min_x, 1e-9), span_y = std::max(max_y - min_y, 1e-9);
  const double scale = std::min((width - 2 * kMargin) / span_x, (height - 2 * kMargin) / span_y);
  const double offset_x = (width - span_x * scale) / 2, offset_y = (height - span_y * scale) / 2;
  auto place = [&](const Vector3& q) {
    const Point2 flat_q = project_oblique(q);
    return Point2{offset_x + (flat_q.x - min_x) * scale, offset_y + (flat_q.y - min_y) * scale};
  };

  Sketch sketch;
  sketch.width = width;
  sketch.height = height;
  for (int i = 0; i < 3; ++i) sketch.axes[i] = {place(axis_from[i]), place(axis_to[i])};
  sketch.g_from = place(g_from);
  sketch.g_to = place(g_to);
  sketch.A = place(p.A);
  sketch.F = place(e.F);
  sketch.R = place(e.R);

  const Vector3 h = plus(e.R, e.F, -1);
  const double h_length = length(h), w_length = length(p.w);
  sketch.has_perpendicular = h_length > 0 && w_length > 0;
  if (sketch.has_perpendicular) {
    const double side = std::min({kMarkPixels / scale, 0.4 * h_length, 0.4 * w_length});
    const Vector3 along_g = plus(e.F, p.w, side / w_length);
    sketch.right_angle = {place(along_g), place(plus(along_g, h, side / h_length)),
                          place(plus(e.F, h, side / h_length))};
  }
  return sketch;
}

}  // namespace aufgaben
