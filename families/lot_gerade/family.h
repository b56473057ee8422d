// The family lot-gerade: from a point R the perpendicular is dropped onto a line g; find the foot
// point F, the distance d(R, g) and, where asked, the mirror point R'. The tool's first family,
// and its default: the pool is the search's (search/exercise_search.h), drawn by the sampler
// (search/exercise_sampler.h) through the selection of families/lot_gerade/selection.h.
#pragma once

#include "family/exercise_family.h"

namespace aufgaben::lot_gerade {

// The family's row of the table of families.
const ExerciseFamily& family();

}  // namespace aufgaben::lot_gerade
