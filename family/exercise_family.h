// A kind of exercise (a family), as the worksheet tool knows it: everything the command line,
// the engine that draws a sheet, the forms and the browser page need of it, and nothing of how
// it does it. Each family lives in a folder of its own under families/ and is one row of the
// table of families (families/family_table.h); nothing else names it.
//
// The life of a sheet: the options are read with the tool's rows and the family's
// (options()), and check() says what is wrong among the family's. make_sheet() then gives the
// sheet's side of the family, a FamilySheet: it refuses a setting that has no exercise on any
// range at once, counts its pool (--zaehlen), and selects the exercises (an ExerciseSelection).
// The writers take each exercise as an ExerciseItem, a record in room of their own that only the
// family reads, and ask the FamilySheet for its words, its numbers, its answers, its scene and
// its JSON keys.
//
// The words come through the templates of their numbers (sheet/formats/number_template.h): a
// family hands out an exercise's numbers (task_numbers, solution_numbers, with a shape that
// names the form of its steps), and builds its words from those numbers alone, so that the text
// depends on each number only through its sign and its digits.
//
// Thread safety: a FamilySheet and an ExerciseSelection are made on one thread and then only
// read; their const functions may be called from several threads at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "family/answer.h"
#include "family/option_row.h"
#include "family/phrase.h"
#include "family/pool_size.h"
#include "family/scene.h"
#include "search/whole_numbers.h"

namespace aufgaben {

// Room for a family's record of one exercise, or of its worked solution: a trivially
// destructible type of at most kBytes, made in place.
template <std::size_t kBytes>
class Room {
 public:
  Room() {}  // uninitialised: made by the family before it is read
  Room(const Room&) = delete;
  Room& operator=(const Room&) = delete;

  template <typename T, typename... Args>
  T& make(Args&&... args) {
    static_assert(sizeof(T) <= kBytes && alignof(T) <= 16);
    static_assert(std::is_trivially_destructible_v<T>);
    return *::new (static_cast<void*>(bytes_)) T(std::forward<Args>(args)...);
  }
  template <typename T>
  const T& as() const {
    return *std::launder(reinterpret_cast<const T*>(bytes_));
  }

 private:
  alignas(16) unsigned char bytes_[kBytes];
};
using ExerciseItem = Room<256>;
using SolutionRoom = Room<768>;

// What the command line asks of a family's sheet: the range, how many, and every option given.
struct SheetRequest {
  std::int32_t lower = -10;
  std::int32_t upper = 10;
  std::optional<std::int64_t> count;  // --anzahl, per group
  int groups = 1;
  bool count_only = false;                  // --zaehlen
  std::span<const GivenOption> given = {};  // in the order given
  // A class test: a sheet of several families, or with points; each exercise then names its
  // family in JSON, and a family whose givens the options do not fix draws them for each.
  bool class_test = false;
  // --hilfsmittelfrei: only exercises that can be worked without a calculator. The family keeps
  // what it alone knows (every distance whole, every division exact), the tool the numbers of
  // each worked solution within -kCalculatorFreeMost..kCalculatorFreeMost.
  bool calculator_free = false;

  // The value of the last option `name` given, or nothing.
  const OptionValue* last(std::string_view name) const {
    const OptionValue* found = nullptr;
    for (const GivenOption& option : given) {
      if (option.row->name == name) found = &option.value;
    }
    return found;
  }
  bool has(std::string_view name) const { return last(name) != nullptr; }
};

// The largest number a worked solution of --hilfsmittelfrei holds: three digits, as one works
// them in the head and on paper.
inline constexpr Int128 kCalculatorFreeMost = 999;

// How a selection came out: a sheet, or why it is none or short, with what the sentences about
// it need (sheet/worksheet.cpp says them).
struct SelectionOutcome {
  enum class Kind {
    kSheet,       // everything asked for, or the whole pool
    kEmpty,       // no exercise at all
    kTooLarge,    // more asked for than a sheet holds, and more in the pool: nothing drawn
    kTooRare,     // a filtered pool too thin to draw the sheet: `found` of them
    kGaveUp,      // givens of their own: `found` before `futile` in a row had none
    kFewQualify,  // --hilfsmittelfrei: only `found` of the `drawn` exercises drawn qualify
  };
  Kind kind = Kind::kSheet;
  PoolSize available;  // what the pool holds; with givens of their own, how many were drawn
  std::uint64_t found = 0;
  int futile = 0;                    // kGaveUp: givens in a row without an exercise,
  int rare = 0;                      // of which those whose draws ran out (and may have some)
  std::int64_t direction_reach = 0;  // the bound of the directions drawn; below 1: none at all
  std::uint64_t drawn = 0;           // kFewQualify: how many were drawn
};

// The exercises of one sheet, drawn or every one of the pool.
class ExerciseSelection {
 public:
  virtual ~ExerciseSelection() = default;
  virtual const SelectionOutcome& outcome() const = 0;
  // A drawn sheet: its exercises in the order drawn, each by item().
  virtual bool drawn() const = 0;
  virtual std::uint64_t size() const = 0;
  // Exercise `index` of a drawn sheet, made in `into`. Safe from several threads at once, in any
  // order of the indices.
  virtual void item(std::size_t index, ExerciseItem& into) const = 0;
  // A sheet of every exercise: hands them to `fn` in the pool's order until it returns false.
  virtual void for_each(const std::function<bool(const ExerciseItem&)>& fn) const = 0;
};

// What a sheet says of itself, for the family's sentence about it.
struct SheetFacts {
  std::optional<std::uint64_t> seed;  // when drawn
  std::uint64_t exercises = 0;        // on each version of the sheet, when drawn
  PoolSize available;
};

// The words of an exercise's task, from its numbers: what it gives (set where each exercise has
// its own, and in every question of a quiz) and what it asks.
struct TaskWords {
  Givens givens;
  Phrase task;
  int points = 0;  // on a class test, its points, which the tool sets
};

// The words of its worked solution: its givens as above, the steps and the result.
struct SolutionWords {
  Givens givens;
  std::vector<SolutionStep> steps;
  Phrase result;
  // On a class test, which the tool sets: the exercise's points and those of each step.
  int points = 0;
  std::vector<int> step_points = {};
};

// A setting refused at once: no exercise on any range (status 3), with its line, and what
// --zaehlen then prints.
struct Refusal {
  std::string message;
  std::string count;
};

// The words of the sentences about a selection that came out short or empty.
struct OutcomeWords {
  std::string_view own_givens;  // "Geraden": what each exercise has of its own
  std::string empty_reason;     // "kein Punkt R mit ganzzahligem Lot auf g im Bereich"
  std::string too_narrow;       // "der Bereich ist zu schmal für einen Schritt |t| ≥ 2"
  std::string_view exercises;   // "Aufgaben", or "Kandidaten" where repeats are taken
};

// What a sheet says of itself as a whole: a family's sheet, or a class test of several.
class SheetAbout {
 public:
  virtual ~SheetAbout() = default;
  // What every exercise of the sheet is given, where they share it; nothing where each has its
  // own.
  virtual std::optional<Givens> shared_givens() const = 0;
  // The range, which exercises and how they were chosen.
  virtual Phrase about(const SheetFacts& facts) const = 0;
  // A quiz's category names the setting: the givens, the range and every other option of the
  // family that changes the sheet, in brief words ("A(1 | 2 | 3) w(−1 | 5 | 7) -10 bis 10,
  // |t| ≥ 2, mit Spiegelpunkt"), so that two settings with different sheets never name the
  // same; the Moodle writer adds the family's short name, which also begins each question
  // ("Lot auf g"), and the tool's options. A practice page keeps its progress under a key that
  // names the setting.
  virtual std::string category_setting() const = 0;
  virtual std::string storage_setting() const = 0;
  // The sheet's short name, with which its category and each question of a quiz begin
  // ("Lot auf g").
  virtual std::string_view question_name() const = 0;
};

class FamilySheet : public SheetAbout {
 public:
  // --- The pool.
  virtual std::optional<Refusal> refusal() const { return std::nullopt; }
  // The line(s) --zaehlen prints: counted where the pool is listed in about a second (on
  // `threads` threads), else estimated to `precision` with at most `max_trials` draws.
  virtual std::string count(double precision, std::uint64_t max_trials, unsigned threads) const = 0;
  // `size` exercises (over all groups) drawn with `seed`; without it, every exercise.
  virtual std::unique_ptr<ExerciseSelection> select(std::optional<std::uint64_t> size,
                                                    std::uint64_t seed, unsigned threads) const = 0;
  virtual OutcomeWords outcome_words() const = 0;

  // --- The sheet's words: those of SheetAbout, and the family's short name, with which each
  // question of a quiz begins ("Lot auf g").

  // --- An exercise.
  // Its numbers for the task's template, at most 24, into `out`; how many; and the shape of its
  // task (below 2^16): what the task's words choose by beside the numbers (a case of the family,
  // which also decides what is asked). Numbers and shape decide task_words.
  virtual std::size_t task_numbers(const ExerciseItem& item, std::span<Int128> out,
                                   std::uint32_t& shape) const = 0;
  virtual TaskWords task_words(std::span<const Int128> numbers, std::uint32_t shape) const = 0;
  // Its worked solution, made in `into`.
  virtual void work_out(const ExerciseItem& item, SolutionRoom& into) const = 0;
  // The solution's numbers for its template, at most 30, and the shape of its steps (below
  // 2^16).
  virtual std::size_t solution_numbers(const ExerciseItem& item, const SolutionRoom& solution,
                                       std::span<Int128> out, std::uint32_t& shape) const = 0;
  virtual SolutionWords solution_words(std::span<const Int128> numbers,
                                       std::uint32_t shape) const = 0;
  // What a learner enters for a task of `shape`, in the order the quiz asks it; and an
  // exercise's values, one for each form of its task's shape, with their mistakes.
  virtual std::span<const AnswerForm> answer_forms(std::uint32_t task_shape) const = 0;
  virtual std::vector<AnswerValue> answers(const ExerciseItem& item,
                                           const SolutionRoom& solution) const = 0;
  // The picture of the exercise, made in `into`, whose room is used again.
  virtual void scene(const ExerciseItem& item, Scene& into) const = 0;
  // --- On a class test: an exercise's points (Bewertungseinheiten, BE) by default, the same
  // for every exercise of the setting, so that groups of equal make-up have equal points; and
  // the weights by which an exercise's points are shared out among `steps` (of a solution of
  // `shape`), one for each: by default 1 for each step and 0 for a check ("Probe").
  virtual int exercise_points() const { return 4; }
  virtual std::vector<int> step_weights(std::span<const SolutionStep> steps,
                                        std::uint32_t /*shape*/) const {
    std::vector<int> weights;
    for (const SolutionStep& step : steps) weights.push_back(step.caption == "Probe" ? 0 : 1);
    return weights;
  }
  // --hilfsmittelfrei: whether every division of the exercise's worked solution comes out
  // whole, which only the family can tell (the tool checks the sizes of its numbers itself).
  virtual bool divides_exactly(const ExerciseItem&, const SolutionRoom&) const { return true; }
  // Its keys of a JSON line, each as ,"key":value, written at `at` (room for json_room() bytes);
  // returns their end.
  virtual std::size_t json_room() const = 0;
  virtual char* json_keys(const ExerciseItem& item, char* at) const = 0;
};

// A level of practice: what the browser page's practice part asks a family for, in the order of
// difficulty, with the options that make its exercises.
struct PracticeLevel {
  std::string_view name;  // "leicht"
  std::vector<std::string_view> arguments;
};

class ExerciseFamily {
 public:
  virtual ~ExerciseFamily() = default;
  // Its name for --aufgabe ("lot-gerade") and in words ("Lot von einem Punkt auf eine Gerade").
  virtual std::string_view name() const = 0;
  virtual std::string_view title() const = 0;
  // The heading of a sheet without --titel.
  virtual std::string_view sheet_title() const = 0;
  // Its options, in the order of the help, and the help's paragraph about the family.
  virtual std::span<const OptionRow> options() const = 0;
  virtual std::string_view usage() const = 0;
  // The rules among its options once every option is read: the first that fails, as one
  // German line; nothing where they hold.
  virtual std::optional<OptionError> check(const SheetRequest& request) const = 0;
  // REQUIRES: check(request) holds.
  virtual std::unique_ptr<FamilySheet> make_sheet(const SheetRequest& request) const = 0;
  // The levels of practice, easiest first; each exercise of a level comes from a sheet of one
  // with its arguments and a seed of its own.
  virtual std::span<const PracticeLevel> practice_levels() const = 0;

  // On a class test of several families: the flag that gives each exercise givens of its own
  // ("--zufallsgeraden"), which the tool sets unless one of fixed_givens_options() is given;
  // empty where its exercises have no givens to draw.
  virtual std::string_view own_givens_option() const { return {}; }
  virtual std::vector<std::string_view> fixed_givens_options() const { return {}; }
  // The option that "NAME:COUNT:CASES" of --aufgabe sets for it ("--lage"); empty where none.
  virtual std::string_view cases_option() const { return {}; }
  // Whether it keeps --hilfsmittelfrei (SheetRequest::calculator_free), and what that means for
  // it, for the help: one line; empty where it does not.
  virtual std::string_view calculator_free() const { return {}; }
  // Its points by default on a class test and how its steps share them, for the help: one line.
  virtual std::string_view points_help() const { return {}; }
};

}  // namespace aufgaben
