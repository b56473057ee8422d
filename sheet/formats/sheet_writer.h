// The interface of every form a sheet is written in.
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "family/exercise_family.h"
#include "family/pool_size.h"
#include "sheet/formats/class_test.h"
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

// The exercises of one family on a class test, in the order of the sheet: its family, and the
// points of each of its exercises.
struct SheetSlot {
  const FamilySheet* family = nullptr;
  int points = 0;
  PoolSize available;  // what its exercises were drawn from
};

// What a sheet says about itself. The family's side of it says what the exercises are.
struct SheetHeader {
  std::string title;
  std::optional<std::uint64_t> seed;  // when a selection was drawn
  std::uint64_t exercises = 0;        // on each version of the sheet, when drawn
  PoolSize available;                 // to choose from
  int groups = 1;                     // versions of the sheet, Gruppe A, B, ...
  SheetPart part = SheetPart::kBoth;
  // The family's sheet, or a class test's words about itself.
  const SheetAbout* family = nullptr;
  // A class test with points: its families in their order, each exercise's entry naming its
  // slot, the total of each group's points, and the table of grades under it where asked for.
  // Empty for a sheet without points.
  std::vector<SheetSlot> slots;
  int total_points = 0;
  std::optional<GradeScale> grades;

  bool has_points() const { return !slots.empty(); }

  SheetFacts facts() const { return {seed, exercises, available}; }
};

// One exercise of a sheet with its number (from 1, in its group), its group (from 0), the
// family's record of it, its slot of a class test (0 on any other sheet), and its worked solution,
// which is worked out when a writer first asks for it: the exercises of a sheet with a section of
// solutions mostly need only their task.
class SheetEntry {
 public:
  // Neither clears the room of the solution: it is made where it is first asked for, once for
  // every exercise of a sheet.
  SheetEntry(std::uint64_t number, int group, const FamilySheet& family, const ExerciseItem& item,
             std::size_t slot = 0)
      : number(number), group(group), family(family), item(item), slot(slot) {}
  SheetEntry(const SheetEntry&) = delete;
  SheetEntry& operator=(const SheetEntry&) = delete;

  std::uint64_t number;
  int group;
  const FamilySheet& family;
  const ExerciseItem& item;
  std::size_t slot;

  const SolutionRoom& solution() const {
    if (!worked_) {
      family.work_out(item, solution_);
      worked_ = true;
    }
    return solution_;
  }

 private:
  mutable bool worked_ = false;
  mutable SolutionRoom solution_;
};

// The most numbers a family hands out for a task and for a solution, beside the exercise's
// number and the place the practice page gives it.
inline constexpr std::size_t kMostTaskNumbers = 24;
inline constexpr std::size_t kMostSolutionNumbers = 30;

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
  void render_directly() {
    direct_ = true;
    for (NumberTemplates& templates : templates_) templates.render_directly();
  }

  // Keeps the header for what follows, and writes the head of the document.
  void begin(const SheetHeader& header) {
    header_ = header;
    shared_givens_ = header.family->shared_givens();
    templates_.resize(std::max<std::size_t>(1, header.slots.size()));
    if (direct_) render_directly();
    start();
  }
  // The head of the sheet of `group`: after the first, on a page of its own.
  virtual void begin_exercises(int group) = 0;
  virtual void exercise(const SheetEntry& entry) = 0;
  // After the exercises of `group`: a class test's total and table of grades.
  virtual void end_exercises(int) {}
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
  // digits alone, and on the slot of a class test, whose families and points have templates of
  // their own.
  template <typename Render>
  void write_numbers(std::uint32_t piece, std::uint32_t shape, std::span<const Int128> numbers,
                     const Render& render, std::size_t slot = 0) {
    assert(piece >= 1 && piece < 256 && shape < (1u << 24) && slot < templates_.size());
    templates_[slot].write(piece | shape << 8, numbers, render, out_);
  }
  // The same for a piece of an exercise's task, `render(number, const TaskWords&, text)`, which
  // returns the task's shape, and of its solution, `render(number, const SolutionWords&,
  // text)`: the exercise's number first, then the family's numbers, from which the family makes
  // the words with the shape; on a class test with the points of the exercise and its steps.
  template <typename Render>
  std::uint32_t write_task_piece(std::uint32_t piece, const SheetEntry& entry,
                                 const Render& render) {
    std::array<Int128, 1 + kMostTaskNumbers> numbers;
    numbers[0] = static_cast<Int128>(entry.number);
    std::uint32_t shape = 0;
    const std::size_t count =
        1 + entry.family.task_numbers(entry.item, std::span(numbers).subspan(1), shape);
    const FamilySheet& family = entry.family;
    const int points = exercise_points(entry);
    write_numbers(
        piece, shape, std::span(numbers.data(), count),
        [&](std::span<const Int128> n, std::string& text) {
          TaskWords words = family.task_words(n.subspan(1), shape);
          words.points = points;
          render(static_cast<std::uint64_t>(n[0]), words, text);
        },
        entry.slot);
    return shape;
  }
  template <typename Render>
  void write_solution_piece(std::uint32_t piece, const SheetEntry& entry, const Render& render) {
    std::array<Int128, 1 + kMostSolutionNumbers> numbers;
    numbers[0] = static_cast<Int128>(entry.number);
    std::uint32_t shape = 0;
    const std::size_t count =
        1 + entry.family.solution_numbers(entry.item, entry.solution(),
                                          std::span(numbers).subspan(1), shape);
    const FamilySheet& family = entry.family;
    const int points = exercise_points(entry);
    write_numbers(
        piece, shape, std::span(numbers.data(), count),
        [&](std::span<const Int128> n, std::string& text) {
          SolutionWords words = family.solution_words(n.subspan(1), shape);
          words.points = points;
          if (points > 0) {
            std::vector<int> weights = family.step_weights(words.steps, shape);
            // Where every step weighs nothing, each the same.
            if (weights.size() != words.steps.size() ||
                std::find_if(weights.begin(), weights.end(), [](int w) { return w > 0; }) ==
                    weights.end()) {
              weights.assign(words.steps.size(), 1);
            }
            words.step_points = shared_points(weights, points);
          }
          render(static_cast<std::uint64_t>(n[0]), words, text);
        },
        entry.slot);
  }
  // The points of the entry's exercise on a class test; 0 on any other sheet.
  int exercise_points(const SheetEntry& entry) const {
    return header_.has_points() ? header_.slots[entry.slot].points : 0;
  }

  SheetOutput out_;
  SheetHeader header_;
  // What every exercise of the sheet is given, where they share it.
  std::optional<Givens> shared_givens_;
  std::vector<NumberTemplates> templates_ = std::vector<NumberTemplates>(1);

 private:
  bool has_solution_section_;
  bool direct_ = false;
};

}  // namespace aufgaben
