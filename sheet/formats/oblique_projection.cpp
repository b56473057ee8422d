#include "sheet/formats/oblique_projection.h"

namespace aufgaben {

Point2 project_oblique(const Vector3& p) {
  // The x1 unit has length sqrt(2)/2 and points at 225 degrees: (-1/2, -1/2).
  return {p[2] - 0.5 * p[1], p[3] - 0.5 * p[1]};
}

}  // namespace aufgaben
