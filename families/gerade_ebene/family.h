// The family gerade-ebene as the worksheet tool knows it (family/exercise_family.h): a line g and
// a plane E, whether and where they meet. Its options, the rules among them, and its side of a
// sheet: the pools of the listed cases of one plane drawn by the engine (engine/case_draw.h), or
// a plane of its own for each exercise (engine/own_givens.h), the words of words.h, the answers
// (the case as a choice, S where g meets E), the scene of scene.h and the JSON keys.
#pragma once

#include "family/exercise_family.h"

namespace aufgaben::gerade_ebene {

// The row of the table of families: "gerade-ebene".
const ExerciseFamily& family();

}  // namespace aufgaben::gerade_ebene
