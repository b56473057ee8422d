// The worksheet tool aufgabenblatt: options in, a sheet out.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string_view>
#include <vector>

namespace aufgaben {

// What the tool takes from its surroundings, so that tests can fix it.
struct WorksheetEnvironment {
  // Draws a seed when none is given.
  std::function<std::uint64_t()> random_seed;
  // Told how much of a long listing has been written (0 to 1), from time to time and finally
  // with 1. May be empty.
  std::function<void(double)> progress;
  // A drawn sheet of more than two parts of this many exercises is written on `threads`
  // threads, each part by a writer of its own (engine/side_by_side.h); 0 writes every sheet on
  // one. The bytes are the same either way.
  std::uint64_t exercises_per_part = 1024;
  // How many threads the run spreads its work over (listing and counting a large pool, writing a
  // large sheet): the program gives the cores it may run on (side_by_side_threads()), read once;
  // tests give more than one to run the paths side by side on a machine of one core too.
  unsigned threads = 1;
  // For tests: every part of a sheet written side by side is made as a text, by whichever
  // thread comes to it, and taken in its turn; none is written straight into the output, so
  // that the texts' path runs on a machine of one core too. The bytes are the same.
  bool parts_as_texts = false;
};

// Runs aufgabenblatt with `arguments` (after the program name). The sheet goes to `out`, errors
// and notes to `err`. Returns the exit status: 0 for a sheet (also when fewer exercises exist
// than asked for, which `err` then says once the sheet is written), 1 when `out` failed (then
// one German line on `err` says that alone), 2 for bad options and for a sheet larger than a
// sheet may be (one German line naming the problem and a usage hint on `err`, nothing on `out`),
// 3 when the settings give no exercise at all, or the draws found none (one German line on
// `err`, nothing on `out`).
int run_worksheet(const std::vector<std::string_view>& arguments, std::ostream& out,
                  std::ostream& err, const WorksheetEnvironment& environment);

// The sketch of exercise `number` (from 1) of the drawn sheet that `arguments` make, as an
// inline <svg> seen in the school's view turned by `yaw` and `pitch` (radians; 0 and 0 is the
// school's view, drawn as the sheet draws it): what the browser page shows while a learner
// turns a practice exercise's sketch. Empty where the arguments make no drawn sheet with that
// exercise.
std::string turned_sketch(const std::vector<std::string_view>& arguments, std::uint64_t number,
                          double yaw, double pitch, const WorksheetEnvironment& environment);

}  // namespace aufgaben
