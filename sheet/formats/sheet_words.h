// The words of a sheet, once for every format: the title, the sentence that gives the line,
// the task, the result and the steps of a worked solution (seven, and two more with the mirror
// point), as text with formulae in it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "search/exercise.h"
#include "search/worked_solution.h"
#include "sheet/formats/formula.h"
#include "sheet/formats/sheet_writer.h"

namespace aufgaben {

// Words, or a formula amid them.
struct Piece {
  std::string words;
  std::optional<Formula> math;
};
using Phrase = std::vector<Piece>;

// One step of a worked solution: [caption:] label [= symbolic] = terms[0] = terms[1] = ...,
// the last term being its value. The label and the symbolic form are the same for every
// exercise and kept for the whole run; the terms hold the exercise's numbers.
struct SolutionStep {
  std::string_view caption;
  const Formula* label;
  const Formula* symbolic;  // or nullptr
  std::vector<Formula> terms;

  // Every term after the label, the symbolic one first: f(term) for each.
  template <typename Fn>
  void for_each_term(Fn&& fn) const {
    if (symbolic != nullptr) fn(*symbolic);
    for (const Formula& term : terms) fn(term);
  }
};

inline constexpr std::string_view kSheetTitle =
    "Aufgabenblatt: Lot von einem Punkt auf eine Gerade";
inline constexpr std::string_view kSolutionsHeading = "Lösungen";

// The fields a pupil fills in at the head of a sheet, with the characters of room each.
inline constexpr std::pair<std::string_view, int> kNameFields[] = {
    {"Name", 22}, {"Klasse", 8}, {"Datum", 14}};
// The fields as one line of text: "Name: ______   Klasse: ____   Datum: ______".
std::string name_line();

std::string exercise_heading(std::uint64_t number);  // Aufgabe 3
std::string solution_heading(std::uint64_t number);  // Lösung zu Aufgabe 3
std::string group_name(int group);                   // Gruppe A for 0
// "Lösungen", or "Lösungen, Gruppe B" where there are groups.
std::string solutions_heading(int group, int groups);

// "Die Gerade g hat den Aufpunkt A(..) und den Richtungsvektor w(..)".
Phrase line_sentence(const Whole3& A, const Whole3& w);
Phrase line_sentence(const Parameters& parameters);
// g: X = A + t * w.
Formula line_equation(const Whole3& A, const Whole3& w);
Formula line_equation(const Parameters& parameters);
// The range, which exercises and how they were chosen, in words and numbers.
Phrase about(const SheetHeader& header);
// What the learner is asked: F and d(R, g), and with `mirror` the mirror point R' of R at g.
Phrase task(const Whole3& R, bool mirror = false);
// "Fußpunkt F(..)", and "Spiegelpunkt R'(..)" with `mirror`.
Phrase result(const WorkedSolution& solution, bool mirror = false);

// The steps to F and d(R, g); with `mirror` two more: R' = 2 · F − R and the check that F is
// the midpoint of R and R'. Every number of the steps is one of A, w and the solution's, and
// every choice among the steps' forms is made by their shape (solution_shape in
// sheet/formats/sheet_writer.h), so that the text depends on the numbers through their signs
// and digits alone.
std::vector<SolutionStep> solution_steps(const Whole3& A, const Whole3& w,
                                         const WorkedSolution& solution, std::uint32_t shape);
std::vector<SolutionStep> solution_steps(const Parameters& parameters,
                                         const WorkedSolution& solution, bool mirror = false);
// A wrong foot point that a typical mistake produces, with the hint it deserves. The hints
// avoid the characters that Moodle's cloze syntax reserves: } # ~ / " and the backslash.
struct TypicalMistake {
  Vector3 F;
  bool whole;  // all three coordinates whole numbers
  std::string_view hint;
};

// The sign of t turned, A forgotten in F = A + t · w, R − F given for F, and t computed with |w|
// for w · w; a mistake that would give the right F is left out.
std::vector<TypicalMistake> typical_mistakes(const Parameters& line, const Exercise& exercise,
                                             const WorkedSolution& solution);

// A wrong mirror point R' that a typical mistake produces, with its hint: F reflected at R
// (2 · R − F), F − R given for R', and R + F; one that would give the right R' is left out.
struct MirrorMistake {
  Whole3 mirror;
  std::string_view hint;
};
std::vector<MirrorMistake> mirror_mistakes(const Exercise& exercise,
                                           const WorkedSolution& solution);

// How many characters a UTF-8 text shows (its code points): the length of an underline.
std::size_t display_width(std::string_view utf8);

// In plain UTF-8, formulae as plain_text writes them.
std::string plain_text(const Phrase& phrase, Minus minus = Minus::kTypographic);
std::string plain_text(const SolutionStep& step);

}  // namespace aufgaben
