// A family of exercises for the tests of the seam, as small as a family can be: the points P of
// the range's box, each once, and the question for the sum of P's coordinates, one whole
// number, and whether it is even, a choice of two. It goes through every form, the practice
// page and --zaehlen like the real families, and shows what a family must bring and nothing
// more (docs/eine_neue_aufgabenart.md).
#pragma once

#include "family/exercise_family.h"

namespace aufgaben::testing {

// The family "punkte". It is no row of the table of families: a test adds it
// (add_family_for_tests in families/family_table.h).
const ExerciseFamily& point_family();

}  // namespace aufgaben::testing
