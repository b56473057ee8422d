// The parallel projections that sketches of space are drawn in, the oblique projection of
// German schools first.
#pragma once

#include <array>

#include "search/exercise.h"

namespace aufgaben {

// A point of the drawing plane: x to the right, y upwards.
struct Point2 {
  double x = 0;
  double y = 0;
};

// A linear map of space onto the drawing plane, by two rows: p goes to (rows[0] . p,
// rows[1] . p).
struct Projection {
  std::array<Vector3, 2> rows;

  Point2 operator()(const Vector3& p) const {
    return {rows[0][1] * p[1] + rows[0][2] * p[2] + rows[0][3] * p[3],
            rows[1][1] * p[1] + rows[1][2] * p[2] + rows[1][3] * p[3]};
  }
};

// An oblique view: the axis `front` points to the lower left at 45 degrees, shortened by
// 1/2 * sqrt(2) (its unit goes to (-1/2, -1/2)); the axis `right` points to the right and `up`
// upwards, both at full scale. The three are 1, 2 and 3 in some order.
Projection oblique_view(int front, int right, int up);

// The school's view: x1 to the front, x2 to the right, x3 upwards, so that (x1, x2, x3) goes
// to (x2 - x1 / 2, x3 - x1 / 2).
Projection school_view();

// A point in the school's view.
Point2 project_oblique(const Vector3& p);

// The school's view of space turned by `yaw` about the x3 axis and then by `pitch` about the
// axis that points to the right in the picture (both in radians): the view a learner gets by
// turning a sketch; (0, 0) is the school's view itself.
Projection turned_school_view(double yaw, double pitch);

}  // namespace aufgaben
