// The sketch of a solution: the axes, the line g, the points A, F and R and the perpendicular h,
// in oblique projection, scaled to fit a box.
#pragma once

#include <array>

#include "search/exercise.h"
#include "sheet/formats/oblique_projection.h"

namespace aufgaben {

// Everything in box coordinates: from (0, 0) at the lower left to (width, height), y upwards.
struct Sketch {
  struct Axis {
    Point2 from;
    Point2 to;  // the positive end, where the arrow and the label x1, x2 or x3 go
  };
  double width = 0;
  double height = 0;
  std::array<Axis, 3> axes;
  Point2 g_from, g_to;  // a piece of g through A and F
  Point2 A, F, R;
  bool has_perpendicular = false;     // false when R = F
  std::array<Point2, 3> right_angle;  // the mark at F: a point on g, the corner, a point on h
};

// Lays out the sketch of `exercise` in a box of `width` by `height` (both > 0), keeping a
// margin for the labels.
Sketch make_sketch(const Parameters& parameters, const Exercise& exercise, double width,
                   double height);

}  // namespace aufgaben
