// The reference enumeration: four nested loops over the whole range, in double arithmetic.
// Its cost grows with the fourth power of the range; the tests and benchmarks compare the
// real search against it.
#pragma once

#include "search/exercise_search.h"

namespace aufgaben {

// Tests every candidate (t, u2, u3, k) in lower..upper, in that loop order, and hands the
// accepted ones to `visitor`. All arithmetic is IEEE double, so products beyond 2^53 round.
void search_exercises_literally(const Parameters& parameters, ExerciseVisitor& visitor);

}  // namespace aufgaben
