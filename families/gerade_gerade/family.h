// The family gerade-gerade: the relative position of two lines g and h, identical, parallel,
// intersecting or skew, with the point S where they meet and, where asked, the distance of skew
// lines with the feet of their common perpendicular. Its pools are families/gerade_gerade/pool.h,
// drawn through the engine (families/gerade_gerade/selection.h).
#pragma once

#include "family/exercise_family.h"

namespace aufgaben::gerade_gerade {

// The family's row of the table of families.
const ExerciseFamily& family();

}  // namespace aufgaben::gerade_gerade
