// The exercises of a family that can be worked without a calculator (--hilfsmittelfrei): every
// number of the task and of the worked solution lies within -kCalculatorFreeMost..
// kCalculatorFreeMost. What only the family knows (every distance whole, every division exact)
// it keeps itself, from SheetRequest::calculator_free; this part needs nothing but the family's
// numbers, which are every number its texts show (sheet/formats/number_template.h).
//
// The draw: the family draws a larger sheet (drawn_for(size) exercises, all groups together),
// and the sheet keeps those of them that qualify, in the order drawn, up to `size`. Where the
// family's draw is uniform and in random order (every family's pool is drawn so, by
// engine/pool_draw.h or a selection of its own), each of its first k draws is uniform among
// the exercises not yet drawn; so the first of them that qualifies is uniform among the
// qualifying ones, the next among the qualifying ones left, and so on: the sheet is a uniform
// draw from the qualifying exercises, each once. Where the larger sheet is the family's whole
// pool, the qualifying ones are counted exactly; else their share of what was drawn estimates
// them, with the binomial error of the share.
//
// Cost: the family's draw of drawn_for(size), and a worked solution of each exercise drawn.
// A whole pool (no size) is listed through the family and thinned as it goes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "family/exercise_family.h"

namespace aufgaben {

// Whether the exercise's task and worked solution hold only numbers within
// -kCalculatorFreeMost..kCalculatorFreeMost, and the family finds every division of it exact.
// `room` is used for the solution.
bool calculator_free(const FamilySheet& family, const ExerciseItem& item, SolutionRoom& room);

// How many the family draws for a sheet of `size` that keeps only some of them.
std::uint64_t drawn_for(std::uint64_t size);

// The family's selection of `size` exercises (or every one) with `seed`, thinned to those that
// qualify. Its outcome is the family's where the family's draw gave none or refused; kTooRare,
// with `found` and `futile` set to what was drawn, where too few of those drawn qualify.
std::unique_ptr<ExerciseSelection> calculator_free_selection(const FamilySheet& family,
                                                             std::optional<std::uint64_t> size,
                                                             std::uint64_t seed, unsigned threads);

}  // namespace aufgaben
