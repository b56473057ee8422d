// The sheet as a Moodle XML quiz: a category, then one cloze question per exercise.
#pragma once

#include <memory>
#include <ostream>

#include "search/whole_numbers.h"
#include "sheet/formats/sheet_writer.h"

namespace aufgaben {

// The largest magnitude of a whole number that a NUMERICAL field of Moodle grades exactly.
// Moodle widens even a tolerance of 0 by 10^-14 times the answer (PHP's precision of 14 digits,
// its guard against rounding), so from 10^14 on a neighbour of the right number is graded right.
// Up to 10^13 the band is at most 0.1 on either side, and a double holds the number and the
// band's ends to 2^-9: every other whole number lies far outside. A field whose numbers pass
// this bound is asked as SHORTANSWER instead, which compares the typed digits with the right
// ones, character by character.
inline constexpr Int128 kMoodleExactWhole = 10'000'000'000'000;

// No section of solutions: each question carries its worked solution as general feedback.
std::unique_ptr<SheetWriter> make_moodle_writer(std::ostream& out);

}  // namespace aufgaben
