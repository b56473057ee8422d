// The run of the console program: start-up text, question, listing, closing.
#pragma once

#include <optional>

#include "console/console_input.h"
#include "console/console_output.h"
#include "search/exercise.h"

namespace aufgaben {

// The whole dialogue over `input` and `output`, from the start-up text to the final wait.
// Returns the exit status: 0, or 1 when the output could no longer be written (the run then
// stops at once instead of searching on).
int run_program(ConsoleInput& input, ConsoleOutput& output);

// Takes the next character, whatever it is, line ends and blanks included. Returns nothing at
// end of input, at once.
std::optional<char> read_char(ConsoleInput& input);

// Writes the seven lines of one exercise block: R, the line g, the foot point F and the request
// to press a key.
void print_exercise(ConsoleOutput& output, const Parameters& parameters, const Exercise& exercise);

}  // namespace aufgaben
