// The oblique projection that German schools use to draw coordinate systems in space.
#pragma once

#include "search/exercise.h"

namespace aufgaben {

// A point of the drawing plane: x to the right, y upwards.
struct Point2 {
  double x = 0;
  double y = 0;
};

// Projects a point of space: the x1 axis points to the lower left at 45 degrees, shortened by
// 1/2 * sqrt(2); x2 points to the right and x3 upwards, both at full scale.
// So (x1, x2, x3) goes to (x2 - x1 / 2, x3 - x1 / 2).
Point2 project_oblique(const Vector3& p);

}  // namespace aufgaben
