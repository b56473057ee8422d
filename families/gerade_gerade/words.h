// The words of the relative position of two lines: the sentence that gives g, the task with h,
// the steps of the worked solution in the school method, the result, the sentence about a
// sheet, and the typical mistakes' hints.
//
// The steps. Without the distance the directions are compared row by row, v = r * w: each row
// with w_i != 0 gives r = v_i / w_i, a row with w_i = 0 holds for every r where v_i = 0 and for
// none where it is not ("r * 0 = 0 != v_i"). With the distance asked (--abstand) every exercise
// begins with n = w x v instead, which the distance of skew lines needs: n = 0 exactly where the
// directions are parallel.
// - Parallel directions: the point test, B - A = s * w row by row in the same way; one s for
//   every row puts B on g, and the lines are identical, else parallel.
// - Otherwise, without the distance: A + s * w = B + t * v, the two rows of exercise.h's rule as
//   equations in s and t, their solution, and the check in the third row, which holds where the
//   lines meet; then S = A + s * w. With the distance: (B - A) . n = 0 where they lie in one
//   plane (and meet, as the directions are not parallel), and then the same system and S; for
//   skew lines (B - A) . n != 0, the common perpendicular from Q - P = B - A + t * v - s * w
//   normal to w and to v, its feet P on g and Q on h, and d(g, h) = |PQ|.
// The feet are named P and Q in every form: a name with an index (F_g) is no formula of the
// sheets, whose names are letters (family/formula.h). The JSON keys keep F_g and F_h.
//
// Each case ends what decides it with the step "Lage = windschief" (the text forms print the
// steps without the result), and the captions stay short, as they stand left of the steps'
// equals signs that HTML and LaTeX line up.
//
// Every number a step shows is one of the solution's numbers (solution_numbers), and every
// choice among the steps' forms that a value makes (a row with w_i = 0, a fraction that is
// whole, the rows of the system, a whole distance) is made by the shape, so that the text
// depends on each number through its sign and digits alone and the words come through the
// templates of their numbers; a difference of two numbers is written "5 + 3" for 5 - (-3),
// which depends on the sign alone. The numbers of a shape are only those its steps show (a
// fraction's denominator only where it is not whole): at most 30 for an exercise of a pool,
// the 30 of a solution's template, reached by skew lines with the distance on a line of its
// own, whose w is primitive (every line drawn is), so that s and t of the feet are whole. The
// perpendicular's conditions show their coefficients only where the sheet gives g (5 numbers,
// where A and w take none), and stand as "= 0" where each exercise has its own line.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "families/gerade_gerade/exercise.h"
#include "families/gerade_gerade/setting.h"
#include "family/answer.h"
#include "family/exercise_family.h"
#include "family/phrase.h"

namespace aufgaben::gerade_gerade {

// "Die Gerade g hat den Aufpunkt A(..) und den Richtungsvektor w(..)": g: X = A + s * w.
Givens line_givens(const Whole3& A, const Whole3& w);

// What the learner is asked about h: X = B + t * v, the same words for every case (the fields
// of a quiz name what is asked): the relative position, S where the lines meet, and with the
// distance the feet and d(g, h) of skew lines.
Phrase task(const Whole3& B, const Whole3& v, bool distance);

// A fraction as the steps show it.
struct Ratio {
  Int128 p = 0, q = 1;
  friend bool operator==(const Ratio&, const Ratio&) = default;
};

// The numbers of a worked solution, all whole: what the steps of its case show.
struct Worked {
  Case lage = Case::kSkew;
  bool cross = false;  // the directions by n = w x v (with the distance)
  // The directions: r = v_i / w_i of each row with w_i != 0 (or n = w x v, in Numbers).
  std::array<Ratio, 3> r;
  // Parallel directions: s = (B_i - A_i) / w_i of each row with w_i != 0.
  std::array<Ratio, 3> point_test;
  // Otherwise: the system of the rows `rows` (0 for rows 1 and 2, 1 for 1 and 3, 2 for 2 and
  // 3), its s and t, the third row on g and on h, and S.
  int rows = 0;
  Ratio s, t, third_g, third_h;
  Whole3 S;
  // Skew lines with the distance: the conditions' coefficients w . w, w . v, v . v and
  // (B - A) . w, (B - A) . v, s and t of the feet, P, Q, and d^2 = factor^2 * radicand.
  Int128 ww = 0, wv = 0, vv = 0, aw = 0, av = 0;
  Ratio foot_s, foot_t;
  Whole3 P, Q;
  Int128 d2 = 0, factor = 0, radicand = 1;
};

// The worked solution of `key` for `setting` (its line g), for a key of one of its pools.
Worked worked_of(const Setting& setting, const Key& key);

// The forms the task and the steps take beside their numbers. The task's shape is the case and
// whether the distance is asked; the solution's as below.
std::uint32_t task_shape(Case lage, bool distance);
std::uint32_t solution_shape(const Whole3& A, const Whole3& w, const Whole3& B, const Whole3& v,
                             const Worked& worked);
Case case_of_shape(std::uint32_t shape);

// The numbers of a task (A and w where the exercise has a line of its own, then B and v) and of
// a solution (the same, then what the steps show), as the templates take them, and read back.
// `own_line` is the sheet's: the layout of every exercise of a sheet is the same.
// Beside the givens and the worked solution they hold what follows from them: n = w x v,
// (B - A) . n and Q - P (complete() sets them).
struct Numbers {
  Whole3 A, w, B, v;
  Worked worked;
  Whole3 n;
  Int128 triple = 0;
  Whole3 PQ;
};
void complete(Numbers& n);
std::size_t task_numbers(const Numbers& n, bool own_line, std::span<Int128> out);
void read_task_numbers(std::span<const Int128> in, bool own_line, Numbers& n);
std::size_t solution_numbers(Numbers& n, std::uint32_t shape, bool own_line, std::span<Int128> out);
void read_solution_numbers(std::span<const Int128> in, std::uint32_t shape, bool own_line,
                           Numbers& n);

// The steps of the solution of shape `shape`; `own_line` as above (the perpendicular's
// conditions with their coefficients only where the sheet gives g). And the result.
std::vector<SolutionStep> solution_steps(const Numbers& n, std::uint32_t shape, bool own_line);
Phrase result(const Numbers& n, std::uint32_t shape);

// What a sheet draws its exercises from, for the sentence about it.
struct SheetKind {
  std::int32_t lower = -10, upper = 10;
  std::int32_t direction_bound = kDefaultDirectionBound;
  bool own_lines = false;
  bool distance = false;
  bool whole_distance = false;
  std::vector<Case> cases;   // listed, in the order of kCases
  std::vector<Case> absent;  // listed, and known to have no exercise
};
// The range, the directions, the cases, which exercises and how they were chosen.
Phrase about(const SheetKind& kind, const SheetFacts& facts);

// The typical mistakes. The case: the other cases a learner may take it for, each with the
// hint of the mistake behind it (parallel for identical and the reverse, intersecting for skew
// where only two rows were checked, a multiple missed or seen where there is none).
std::vector<AnswerMistake> case_mistakes(Case lage);
// A wrong point and its hint; its coordinates may be rational.
struct PointMistake {
  Vector3 point;
  bool whole = true;
  std::string_view hint;
};
// S with s and t swapped: A + t * w and B + s * v; the feet swapped (Q for P, P for Q) and with
// s and t swapped: A + t * w for P, B + s * v for Q. A mistake that gives the right point is
// left out.
std::vector<PointMistake> meeting_mistakes(const Setting& setting, const Key& key,
                                           const Worked& worked);
std::vector<PointMistake> foot_mistakes(const Setting& setting, const Key& key,
                                        const Worked& worked, bool on_g);

// The words of the answers' fields and hints.
inline constexpr std::string_view kRootNotSimplified =
    "Die Wurzel lässt sich noch vereinfachen: Ziehe Quadratzahlen heraus, bis unter der Wurzel "
    "keine mehr steckt.";
inline constexpr std::string_view kSquareForDistance =
    "Das ist d², das Quadrat des Abstands; der Abstand ist die Wurzel daraus.";

}  // namespace aufgaben::gerade_gerade
