// The interface of every form a sheet is written in.
#pragma once

#include <cstdint>
#include <optional>

#include "search/exercise.h"
#include "search/worked_solution.h"

namespace aufgaben {

enum class SheetFormat { kText, kMarkdown, kJson, kHtml, kLatex, kMoodle };

// How many exercises there are to choose from: counted, or estimated by drawing.
struct PoolSize {
  bool estimated = false;
  std::uint64_t exact = 0;    // when counted
  double estimate = 0;        // when estimated,
  double relative_error = 0;  // within about this fraction (two standard errors)
};

// What a sheet says about itself.
struct SheetHeader {
  Parameters parameters;
  std::optional<std::uint64_t> seed;  // when a selection was drawn
  std::uint64_t exercises = 0;        // on this sheet, when a selection was drawn
  PoolSize available;                 // to choose from
  bool all_candidates = false;
};

// One exercise of a sheet with its number (from 1) and its worked solution.
struct SheetEntry {
  std::uint64_t number;
  const Exercise& exercise;
  const WorkedSolution& solution;
};

// Writes one sheet: begin, every exercise in order, then, for the forms that have a section of
// solutions, begin_solutions and every solution in the same order; and end.
class SheetWriter {
 public:
  virtual ~SheetWriter() = default;

  // False for the forms that give each exercise its solution at once (or none).
  bool has_solution_section() const { return has_solution_section_; }

  virtual void begin(const SheetHeader& header) = 0;
  virtual void exercise(const SheetEntry& entry) = 0;
  virtual void begin_solutions() {}
  virtual void solution(const SheetEntry&) {}
  virtual void end() {}

 protected:
  explicit SheetWriter(bool has_solution_section) : has_solution_section_(has_solution_section) {}

 private:
  bool has_solution_section_;
};

}  // namespace aufgaben
