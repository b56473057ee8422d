#include "sheet/formats/oblique_projection.h"

#include <cassert>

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

}  // namespace aufgaben
