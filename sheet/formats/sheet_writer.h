// The interface of every form a sheet is written in.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "family/pool_size.h"
#include "search/exercise.h"
#include "search/whole_setting.h"
#include "search/worked_solution.h"
#include "sheet/formats/number_template.h"
#include "sheet/formats/sheet_output.h"

namespace aufgaben {

enum class SheetFormat { kText, kMarkdown, kJson, kHtml, kLatex, kMoodle, kPractice };

// Which parts of a sheet are written: the exercises, the solutions, or both; by the names that
// the option --teil and the JSON lines give them.
enum class SheetPart { kExercises, kSolutions, kBoth };
inline constexpr std::pair<std::string_view, SheetPart> kSheetParts[] = {
    {"aufgaben", SheetPart::kExercises},
    {"loesungen", SheetPart::kSolutions},
    {"beides", SheetPart::kBoth},
};
std::string_view part_name(SheetPart part);

// What a sheet says about itself.
struct SheetHeader {
  std::string title;
  Parameters parameters;              // the line and the range; with own_lines, only the range
  bool own_lines = false;             // each exercise has a line of its own
  std::int32_t least_t = 1;           // every exercise has |t| >= least_t
  std::optional<std::uint64_t> seed;  // when a selection was drawn
  std::uint64_t exercises = 0;        // on each version of the sheet, when drawn
  PoolSize available;                 // to choose from
  bool all_candidates = false;
  int groups = 1;  // versions of the sheet, Gruppe A, B, ...
  SheetPart part = SheetPart::kBoth;
  bool mirror = false;          // each exercise asks for the mirror point R' as well
  bool whole_distance = false;  // every exercise has a whole d(R, g)
};

// One exercise of a sheet with its number (from 1, in its group), its group (from 0), its line
// (also as whole numbers) and its worked solution, which is worked out when a writer first asks
// for it: the exercises of a sheet with a section of solutions mostly need only their R.
struct SheetEntry {
  // A constructor, not aggregate initialisation: GCC clears all of an aggregate's 400 bytes
  // (the room for the solution) before it fills it in, once for every exercise of a sheet.
  SheetEntry(std::uint64_t number, int group, const Parameters& line, const WholeSetting& setting,
             const Exercise& exercise)
      : number(number), group(group), line(line), setting(setting), exercise(exercise) {}

  std::uint64_t number;
  int group;
  const Parameters& line;
  const WholeSetting& setting;  // of `line`
  const Exercise& exercise;

  const WorkedSolution& solution() const {
    if (!worked) worked = work_out(setting, exact_whole(exercise.R));
    return *worked;
  }
  mutable std::optional<WorkedSolution> worked;
};

// The numbers of an exercise as the writers' templates take them (sheet/formats/
// number_template.h), and read back: its number, A, w and R for what it asks; its number, A, w
// and every number of its worked solution for the solution, whose steps also have a shape. They
// decide the text of either, in every form. Read back for a sheet whose exercises share its
// line, A and w are the sheet's own, not the numbers': their digits then go into the templates'
// text, and fewer numbers are filled in.
struct ExerciseNumbers {
  std::uint64_t number;
  Whole3 A, w, R;
};
inline constexpr std::size_t kExerciseNumbers = 10;
std::array<Int128, kExerciseNumbers> exercise_numbers(const SheetEntry& entry);
ExerciseNumbers from_exercise_numbers(std::span<const Int128> numbers, const SheetHeader& sheet);

// The forms a solution's steps take beside their numbers: with the mirror point or not, with a
// whole distance, or with a root whose factor is 1.
inline constexpr std::uint32_t kShapeMirror = 1, kShapeWholeDistance = 2, kShapeFactorOne = 4;
std::uint32_t solution_shape(const WorkedSolution& solution, bool mirror);

struct SolutionNumbers {
  std::uint64_t number;
  Whole3 A, w;
  WorkedSolution solution;
  std::uint32_t shape;
};
inline constexpr std::size_t kSolutionNumbers = 29;
std::array<Int128, kSolutionNumbers> solution_numbers(const SheetEntry& entry);
SolutionNumbers from_solution_numbers(std::span<const Int128> numbers, std::uint32_t shape,
                                      const SheetHeader& sheet);

// Writes one sheet: begin; for each group, begin_exercises and its exercises; then, for the
// forms that have a section of solutions, for each group begin_solutions and its solutions (the
// same exercises in the same order); and end. Without groups the one group is 0. The part of
// the sheet decides which of the two sections are written; forms without a section of
// solutions always get the exercises.
class SheetWriter {
 public:
  virtual ~SheetWriter() = default;

  // False for the forms that give each exercise its solution at once (or none).
  bool has_solution_section() const { return has_solution_section_; }

  // Every piece of the sheet rendered anew instead of filled into its template: the same text,
  // for tests that hold the templates to it.
  void render_directly() { templates_.render_directly(); }

  // Keeps the header for what follows, and writes the head of the document.
  void begin(const SheetHeader& header) {
    header_ = header;
    start();
  }
  // The head of the sheet of `group`: after the first, on a page of its own.
  virtual void begin_exercises(int group) = 0;
  virtual void exercise(const SheetEntry& entry) = 0;
  // The head of the solutions of `group`, each group's on a page of its own.
  virtual void begin_solutions(int) {}
  virtual void solution(const SheetEntry&) {}
  // Writes the end of the document and hands everything to the stream.
  void end() {
    finish();
    out_.flush();
  }
  // Hands what was written so far to the stream, so that other bytes may follow it there.
  void hand_over() { out_.flush(); }
  // Whether exercise() and solution() write what follows from the entry and the header alone,
  // so that writers of the same form and header, each begun on a stream of its own, may write
  // the entries of one sheet side by side, their bytes joined in order afterwards.
  virtual bool writes_entries_alone() const { return true; }
  // What the entries since the last call added to the piece that the form writes at its end
  // (the practice page's data of its exercises), moved into `data`: a writer beside the sheet's
  // own hands it over with its entries, and the sheet's writer adds it in their turn with
  // add_closing_data. Nothing for the forms without such a piece.
  virtual void take_closing_data(std::string& data) { data.clear(); }
  virtual void add_closing_data(std::string&&) {}

 protected:
  SheetWriter(std::ostream& out, bool has_solution_section)
      : out_(out), has_solution_section_(has_solution_section) {}

  // The head of the document, once header_ is set, and its end; nothing by default.
  virtual void start() {}
  virtual void finish() {}

  // Writes `render(numbers, text)` through the writer's templates (sheet/formats/
  // number_template.h): `piece` (from 1) names the render function and `shape` what it chooses
  // by beside the numbers, and the text may depend on the numbers through their signs and
  // digits alone.
  template <typename Render>
  void write_numbers(std::uint32_t piece, std::uint32_t shape, std::span<const Int128> numbers,
                     const Render& render) {
    assert(piece >= 1 && piece < 256);
    templates_.write(piece | shape << 8, numbers, render, out_);
  }
  // The same for a piece of an exercise, `render(const ExerciseNumbers&, std::string&)`, and of
  // its solution, `render(const SolutionNumbers&, std::string&)`.
  template <typename Render>
  void write_exercise_piece(std::uint32_t piece, const SheetEntry& entry, const Render& render) {
    write_numbers(piece, 0, exercise_numbers(entry),
                  [&](std::span<const Int128> numbers, std::string& text) {
                    render(from_exercise_numbers(numbers, header_), text);
                  });
  }
  template <typename Render>
  void write_solution_piece(std::uint32_t piece, const SheetEntry& entry, const Render& render) {
    const std::uint32_t shape = solution_shape(entry.solution(), header_.mirror);
    write_numbers(piece, shape, solution_numbers(entry),
                  [&](std::span<const Int128> numbers, std::string& text) {
                    render(from_solution_numbers(numbers, shape, header_), text);
                  });
  }

  SheetOutput out_;
  SheetHeader header_;
  NumberTemplates templates_;

 private:
  bool has_solution_section_;
};

}  // namespace aufgaben
