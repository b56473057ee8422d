// The table of families: every kind of exercise the tool knows, one row each, the default
// first. Nothing else of the tool names a family.
#pragma once

#include <span>
#include <string_view>

#include "family/exercise_family.h"

namespace aufgaben {

// Every family, in the order of the help and of the browser page's choice; the first is the
// default of --aufgabe.
std::span<const ExerciseFamily* const> exercise_families();

// The family of `name`, or nullptr.
const ExerciseFamily* find_family(std::string_view name);

// For tests of the seam: adds `family` after the others, for the rest of the process. Call it
// before the options are first read (as the initialiser of a static), for the tool keeps the
// names of the families from then on. Returns true.
bool add_family_for_tests(const ExerciseFamily& family);

}  // namespace aufgaben
