// The run of the console program: start-up text, question, listing, closing.
#pragma once

#include <optional>
#include <string>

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

// Writes the exercise blocks of one listing, for one set of parameters. The lines after R
// depend only on A, w and F; they are rendered once per foot point, so that long listings are
// written at the speed of copying.
class ExercisePrinter {
 public:
  explicit ExercisePrinter(const Parameters& parameters);

  // Writes the seven lines of one block: R, the line g, the foot point F and the request to
  // press a key.
  void print_exercise(ConsoleOutput& output, const Exercise& exercise);

 private:
  std::string line_g_;  // the two lines that show A and w, with the line before and after
  Vector3 F_;
  bool have_F_ = false;
  std::string after_R_;  // the six lines after R, for F_
};

}  // namespace aufgaben
