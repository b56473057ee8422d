// The words of the perpendicular from a point onto a plane: the sentence that gives the plane in
// the form the sheet asks for, the task, the steps of the worked solution, the result, the
// sentence about a sheet, and the hints of the typical mistakes.
//
// The school method, from the form of E given:
//   coordinate form E: n . x = C:  n read off;
//   normal form E: (X - P) . n = 0:  C = n . P;
//   parameter form E: X = P + r * u + t * v:  n = u x v, then C = n . P;
// and then alike: the perpendicular l: X = R + s * n, inserted into E coordinate by coordinate,
// n . R + s * (n . n) = C, so s = (C - n . R) / (n . n); F = R + s * n and the check n . F = C;
// d(R, E) = |RF| from the coordinates of F and R; where |n| is whole the Hesse normal form
// d = |n . R - C| / |n| as a second way; with the mirror point R' = R + 2 * s * n and the check
// (R + R') / 2 = F.
//
// Every number a step shows is one of the numbers handed out (the plane's where each exercise
// has a plane of its own, R, n . R, n . n, s, F, d^2 and the factor and radicand of d, |n| and
// |n . R - C|, R'), and every choice among the steps' forms is made by the shape: s whole or a
// fraction, d whole (with the Hesse form) or a root, its factor 1, the mirror point, and for
// the coordinate equation whether each coefficient of n is 0, 1 or -1, or another number. A
// difference whose second number is negative is written as the sum with its magnitude, which
// depends on the sign alone. So the text depends on the numbers through their signs and digits
// alone, and the words come through the templates of their numbers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "families/lot_ebene/solution.h"
#include "family/exercise_family.h"
#include "family/phrase.h"
#include "family/rational.h"
#include "search/whole_numbers.h"
#include "search/whole_setting.h"

namespace aufgaben::lot_ebene {

// How E stands on the sheet, in the order of --ebenenform's names.
enum class PlaneForm : std::uint8_t { kCoordinates, kNormal, kParametric };
inline constexpr std::string_view kPlaneFormNames[] = {"koordinaten", "normalen", "parameter"};

// The plane as the sheet gives it: n . x = C, and where its form needs them, a whole point P of
// E and the directions u, v of the parameter form (families/lot_ebene/forms.h).
struct PlaneGivens {
  Whole3 n;
  Int128 C = 0;
  Whole3 P, u, v;
};

// What decides the coordinate equation's text beside the signs: for each coefficient, whether it
// is 0, 1 or -1, or another number; two bits each, six in all.
std::uint32_t coefficient_classes(const Whole3& n);

// "Die Ebene E ist in Koordinatenform gegeben": E: 2x₁ + x₂ + 2x₃ = 9; "Die Ebene E geht durch
// den Punkt P(..) und hat den Normalenvektor n(..)": E: (X − P) · n = 0; "Die Ebene E hat den
// Aufpunkt P(..) und die Richtungsvektoren u(..) und v(..)": E: X = P + r · u + t · v. The
// coordinate equation's coefficients as `classes` say (coefficient_classes of the plane's n).
Givens plane_givens(PlaneForm form, const PlaneGivens& plane, std::uint32_t classes);

// The task: F and d(R, E), and with `mirror` the mirror point R' of R at E.
Phrase task(const Whole3& R, bool mirror);

// The shape of a task: the distance is whole (the quiz asks it in one field), and the classes of
// the coefficients above it.
inline constexpr std::uint32_t kTaskWholeDistance = 1;
inline constexpr int kTaskClassesShift = 1;

// The numbers of a worked solution's steps (families/lot_ebene/solution.h).
struct StepValues {
  Whole3 R, F, mirror;
  Int128 n_dot_R = 0, n_dot_n = 0;
  Fraction s;
  Int128 d_squared = 0, d_factor = 0, d_radicand = 1;
  Int128 n_length = 0;  // |n| where it is whole, else 0
  Int128 hesse = 0;     // |n . R - C|
};

// The numbers of the steps of a worked solution.
StepValues step_values(const Solution& solution);

// The forms the steps take beside their numbers.
inline constexpr std::uint32_t kShapeMirror = 1, kShapeWholeS = 2, kShapeWholeDistance = 4,
                               kShapeFactorOne = 8;
inline constexpr int kShapeClassesShift = 4;
std::uint32_t solution_shape(const StepValues& values, const Whole3& n, bool mirror);

// The steps from the form given to F, d(R, E) and, with the mirror shape, R'.
std::vector<SolutionStep> solution_steps(PlaneForm form, const PlaneGivens& plane,
                                         const StepValues& values, std::uint32_t shape);
// "Fußpunkt F(..), Abstand d(R, E) = .." and with the mirror shape ", Spiegelpunkt R'(..)".
Phrase result(const StepValues& values, std::uint32_t shape);

// The numbers of a task and of a solution as the templates take them, and read back: the
// plane's (those its form shows, and for the steps n and C) only where each exercise has a plane
// of its own (`own`); else the sheet's plane stands in the text as it is, given to the reading
// as `shared`. At most 12 for a task and 30 for a solution.
std::size_t task_numbers(PlaneForm form, bool own, const PlaneGivens& plane, const Whole3& R,
                         std::span<Int128> out);
struct TaskNumbers {
  PlaneGivens plane;
  Whole3 R;
};
TaskNumbers read_task_numbers(PlaneForm form, bool own, std::span<const Int128> numbers,
                              const PlaneGivens& shared);
std::size_t solution_numbers(PlaneForm form, bool own, std::uint32_t shape,
                             const PlaneGivens& plane, const StepValues& values,
                             std::span<Int128> out);
struct SolutionNumbers {
  PlaneGivens plane;
  StepValues values;
};
SolutionNumbers read_solution_numbers(PlaneForm form, bool own, std::uint32_t shape,
                                      std::span<const Int128> numbers, const PlaneGivens& shared);

// What a sheet draws its exercises from, for the sentence about it.
struct SheetKind {
  std::int32_t lower = -10, upper = 10;
  bool own_planes = false;
  bool whole_distance = false;
  bool mirror = false;
};
// The range, which exercises and how they were chosen, in words and numbers.
Phrase about(const SheetKind& kind, const SheetFacts& facts);

// The hints of the typical mistakes (family/answer.h: none of } # ~ / " or the backslash).
inline constexpr std::string_view kHintWrongSign =
    "Das Vorzeichen von s ist vertauscht, so liegt der Punkt auf der anderen Seite von E: aus "
    "n · R + s · (n · n) = C folgt s = (C − n · R) geteilt durch (n · n).";
inline constexpr std::string_view kHintNotDivided =
    "Hier fehlt die Division durch n · n: s = (C − n · R) geteilt durch (n · n), nicht nur "
    "C − n · R.";
inline constexpr std::string_view kHintWrongSide =
    "C steht auf der falschen Seite der Gleichung: aus n · R + s · (n · n) = C folgt "
    "s · (n · n) = C − n · R, nicht −C − n · R.";
inline constexpr std::string_view kHintHesseNotDivided =
    "Das ist |n · R − C|; für den Abstand fehlt noch die Division durch |n|: d(R, E) = "
    "|n · R − C| geteilt durch |n|.";
inline constexpr std::string_view kHintSquare =
    "Das ist d², das Quadrat des Abstands; der Abstand ist die Wurzel daraus.";
inline constexpr std::string_view kHintMirrorSum =
    "F + R ist kein Punkt der Spiegelung: R' = R + 2 · s · n = 2 · F − R.";
inline constexpr std::string_view kHintMirrorTwice =
    "Das ist F an R gespiegelt; gespiegelt wird R an E: R' = 2 · F − R, also F + (F − R).";

}  // namespace aufgaben::lot_ebene
