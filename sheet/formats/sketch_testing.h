// Plane geometry for the tests of laid-out sketches: a label's box, overlaps, lengths, angles,
// distances, and whether a drawn segment crosses a box. In doubles, as the layout computes; the
// tests compare with margins far above their rounding.
#pragma once

#include <algorithm>
#include <cmath>

#include "sheet/formats/sketch.h"

namespace aufgaben::sketch_testing {

struct Rect {
  double x0, y0, x1, y1;
};

inline Rect box(const Label& l) {
  return {l.corner.x, l.corner.y, l.corner.x + l.width, l.corner.y + l.height};
}

inline bool overlap(const Rect& a, const Rect& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

inline bool within(const Rect& r, double width, double height) {
  return r.x0 >= 0 && r.y0 >= 0 && r.x1 <= width && r.y1 <= height;
}

inline Point2 minus(Point2 a, Point2 b) { return {a.x - b.x, a.y - b.y}; }
inline double length(Point2 a) { return std::hypot(a.x, a.y); }
inline double length(Point2 a, Point2 b) { return length(minus(b, a)); }

// The sine of the angle between two directions of the picture.
inline double sine(Point2 a, Point2 b) {
  return std::abs(a.x * b.y - a.y * b.x) / (length(a) * length(b));
}

// Distance from p to the segment a-b.
inline double distance_to(Point2 p, Point2 a, Point2 b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double t =
      std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// Whether the segment a-b crosses the rectangle: sampled finely enough for boxes of a few units.
inline bool crosses(const Rect& r, Point2 a, Point2 b) {
  for (int i = 0; i <= 400; ++i) {
    const double t = i / 400.0;
    const double x = a.x + t * (b.x - a.x), y = a.y + t * (b.y - a.y);
    if (x > r.x0 && x < r.x1 && y > r.y0 && y < r.y1) return true;
  }
  return false;
}

}  // namespace aufgaben::sketch_testing
