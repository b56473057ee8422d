// The words of the perpendicular from a point onto a line: the sentence that gives the line, the
// task, the steps of the worked solution (seven, and two more with the mirror point), the result,
// the sentence about a sheet, and the typical mistakes with their hints.
//
// Every number of the steps is one of A, w and the solution's, and every choice among the
// steps' forms is made by their shape (solution_shape), so that the text depends on the numbers
// through their signs and digits alone: the words come through the templates of their numbers.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "family/exercise_family.h"
#include "family/phrase.h"
#include "search/exercise.h"
#include "search/whole_setting.h"
#include "search/worked_solution.h"

namespace aufgaben::lot_gerade {

// "Die Gerade g hat den Aufpunkt A(..) und den Richtungsvektor w(..)": g: X = A + t · w.
Givens line_givens(const Whole3& A, const Whole3& w);
Phrase line_sentence(const Whole3& A, const Whole3& w);
Formula line_equation(const Whole3& A, const Whole3& w);

// What the learner is asked: F and d(R, g), and with `mirror` the mirror point R' of R at g.
Phrase task(const Whole3& R, bool mirror = false);
// "Fußpunkt F(..)", and "Spiegelpunkt R'(..)" with `mirror`.
Phrase result(const WorkedSolution& solution, bool mirror = false);

// The forms a solution's steps take beside their numbers: with the mirror point or not, with a
// whole distance, or with a root whose factor is 1.
inline constexpr std::uint32_t kShapeMirror = 1, kShapeWholeDistance = 2, kShapeFactorOne = 4;
std::uint32_t solution_shape(const WorkedSolution& solution, bool mirror);

// The steps to F and d(R, g); with the mirror shape two more: R' = 2 · F − R and the check that
// F is the midpoint of R and R'.
std::vector<SolutionStep> solution_steps(const Whole3& A, const Whole3& w,
                                         const WorkedSolution& solution, std::uint32_t shape);

// The numbers of an exercise's task (A, w, R) and of its solution (A, w and every number of the
// worked solution), as the templates take them, and read back.
inline constexpr std::size_t kTaskNumbers = 9;
inline constexpr std::size_t kSolutionNumbers = 28;
std::array<Int128, kTaskNumbers> task_numbers(const Whole3& A, const Whole3& w, const Whole3& R);
std::array<Int128, kSolutionNumbers> solution_numbers(const Whole3& A, const Whole3& w,
                                                      const WorkedSolution& solution);
struct TaskNumbers {
  Whole3 A, w, R;
};
TaskNumbers read_task_numbers(std::span<const Int128> numbers);
struct SolutionNumbers {
  Whole3 A, w;
  WorkedSolution solution;
};
SolutionNumbers read_solution_numbers(std::span<const Int128> numbers);

// What a sheet draws its exercises from, for the sentence about it.
struct SheetKind {
  std::int32_t lower = -10, upper = 10;
  std::int32_t least_t = 1;
  bool own_lines = false;
  bool all_candidates = false;
  bool whole_distance = false;
  bool mirror = false;
};
// The range, which exercises and how they were chosen, in words and numbers.
Phrase about(const SheetKind& kind, const SheetFacts& facts);

// A wrong foot point that a typical mistake produces, with the hint it deserves: the sign of t
// turned, A forgotten in F = A + t · w, R − F given for F, and t computed with |w| for w · w; a
// mistake that would give the right F is left out.
struct TypicalMistake {
  Vector3 F;
  bool whole;  // all three coordinates whole numbers
  std::string_view hint;
};
std::vector<TypicalMistake> typical_mistakes(const Whole3& A, const Whole3& w, const Whole3& R,
                                             const WorkedSolution& solution);

// A wrong mirror point R' that a typical mistake produces, with its hint: F reflected at R
// (2 · R − F), F − R given for R', and R + F; one that would give the right R' is left out.
struct MirrorMistake {
  Whole3 mirror;
  std::string_view hint;
};
std::vector<MirrorMistake> mirror_mistakes(const Whole3& R, const WorkedSolution& solution);

}  // namespace aufgaben::lot_gerade
