#include "sheet/formats/oblique_projection.h"

#include <cassert>
#include <cmath>

namespace aufgaben {

Projection oblique_view(int front, int right, int up) {
  assert(front + right + up == 6 && front != right && right != up && up != front);
  Projection view;
  view.rows[0][front] = -0.5;
  view.rows[1][front] = -0.5;
  view.rows[0][right] = 1;
  view.rows[1][up] = 1;
  return view;
}

Projection school_view() { return oblique_view(1, 2, 3); }

Point2 project_oblique(const Vector3& p) { return school_view()(p); }

Projection turned_school_view(double yaw, double pitch) {
  // p is first turned by yaw about x3, then by pitch about x2 (the picture's right), and then
  // seen in the school's view: each row of the view times the two turns.
  const double cy = std::cos(yaw), sy = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
  const Vector3 turned_axes[3] = {
      // Where the unit of x1, x2 and x3 goes.
      {cp * cy, sy, -sp * cy},
      {-cp * sy, cy, sp * sy},
      {sp, 0, cp},
  };
  const Projection school = school_view();
  Projection view;
  for (int r = 0; r < 2; ++r) {
    for (int i = 1; i <= 3; ++i) {
      const Vector3& axis = turned_axes[i - 1];
      view.rows[static_cast<std::size_t>(r)][i] =
          school.rows[static_cast<std::size_t>(r)][1] * axis[1] +
          school.rows[static_cast<std::size_t>(r)][2] * axis[2] +
          school.rows[static_cast<std::size_t>(r)][3] * axis[3];
    }
  }
  return view;
}

}  // namespace aufgaben
