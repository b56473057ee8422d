// The forms a sheet is written in.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>

#include "search/exercise.h"
#include "sheet/sheet_options.h"
#include "sheet/worked_solution.h"

namespace aufgaben {

// What a sheet says about itself.
struct SheetHeader {
  Parameters parameters;
  std::optional<std::uint64_t> seed;  // when a selection was drawn
  std::uint64_t exercises = 0;        // on this sheet
  std::uint64_t available = 0;        // to choose from
  bool all_candidates = false;
};

// Writes one sheet: begin, the exercises in order, then (where the form has them) the solutions
// in the same order, and end. Numbers start at 1.
class SheetWriter {
 public:
  virtual ~SheetWriter() = default;
  virtual void begin(const SheetHeader& header) = 0;
  virtual void exercise(std::uint64_t number, const Exercise& exercise) = 0;
  // False for forms that carry the solution with each exercise.
  virtual bool has_solution_section() const { return true; }
  virtual void begin_solutions() {}
  virtual void solution(std::uint64_t number, const Exercise& exercise,
                        const WorkedSolution& solution) = 0;
  virtual void end() {}
};

// The writer for `format`, writing to `out`.
std::unique_ptr<SheetWriter> make_sheet_writer(SheetFormat format, std::ostream& out);

// A point or vector as the sheets write it: (1 | 2 | 3).
std::string coordinates(const Vector3& v);

// A whole number held in a double, in decimal.
std::string whole_text(double value);

// A factor of a product: negative numbers in parentheses.
std::string factor_text(WideInt value);

// The terms of a scalar product: a1 `times` b1 + a2 `times` b2 + a3 `times` b3.
std::string dot_text(const std::array<WideInt, 3>& a, const std::array<WideInt, 3>& b,
                     std::string_view times);

// The terms of v * v: v1^2 + v2^2 + v3^2.
std::string squares_text(const std::array<WideInt, 3>& v);

// The distance as a root and, where it simplifies, as the simplified form: sqrt(200) =
// 10 * sqrt(2), with `open` and `close` around each radicand and `times` before the root.
std::string root_text(const WorkedSolution& solution, std::string_view open, std::string_view close,
                      std::string_view times);

// The texts that every form of a sheet shares, in plain ASCII.
std::string line_g_text(const Parameters& parameters);  // g: X = (..) + t * (..)
std::string about_text(const SheetHeader& header);      // the range and the selection
std::string task_text(const Exercise& exercise);        // what the learner is asked
std::string result_text(const Exercise& exercise);      // Fusspunkt F(..)

// The steps of a worked solution as lines of plain ASCII text, without line ends.
std::vector<std::string> solution_steps(const Parameters& parameters,
                                        const WorkedSolution& solution);

}  // namespace aufgaben
