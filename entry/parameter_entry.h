// The parameter entry: the eight prompts that replace A, w and the range bounds.
#pragma once

#include <cstdint>

#include "console/console_input.h"
#include "console/console_output.h"
#include "search/exercise.h"

namespace aufgaben {

// Asks for x1, x2, x3 of A, w1, w2, w3 of w, the lower and the upper bound, in that order, one
// prompt and one read each, and changes `parameters` in place. Nothing is checked: a field
// whose read finds no number keeps its value. At end of input the remaining prompts are written
// at once.
void enter_parameters(ConsoleInput& input, ConsoleOutput& output, Parameters& parameters);

// Skips white space, reads a real number, drops the rest of the line and cuts `coordinate`
// (new or kept) to a whole number: truncated toward zero, saturated to the 32-bit range.
// Without a number the value is kept.
void read_coordinate(ConsoleInput& input, double& coordinate);

// Skips white space, reads a whole number (saturated to the 32-bit range) into `bound` and
// drops the rest of the line. Without a number the value is kept.
void read_bound(ConsoleInput& input, std::int32_t& bound);

// Drops the input through the next line end, reading on until it or the end of input arrives.
// When nothing of a line is pending it does nothing, so it never waits for a new line.
void discard_line(ConsoleInput& input);

}  // namespace aufgaben
