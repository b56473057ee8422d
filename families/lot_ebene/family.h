// The family lot-ebene: from a point R the perpendicular is dropped onto a plane E; find the
// foot point F, the distance d(R, E) and, where asked, the mirror point R'. The pool is
// families/lot_ebene/pool.h's, drawn by the engine (engine/pool_draw.h), or with a plane of its
// own for each exercise (engine/own_givens.h, the planes of families/lot_ebene/setting.h).
#pragma once

#include "family/exercise_family.h"

namespace aufgaben::lot_ebene {

// The family's row of the table of families.
const ExerciseFamily& family();

}  // namespace aufgaben::lot_ebene
