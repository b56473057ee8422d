// The words of a line and a plane: the plane as the sheet shows it (coordinate, normal or
// parameter form), the task, the steps of the school's method, the result, the sentence about a
// sheet and the typical mistakes with their hints.
//
// The school's method: g: X = A + t * w inserted into E: n . x = C gives n . A + t * (n . w) = C.
// Where n . w != 0 it has the one solution t = (C - n . A) / (n . w), and g meets E in
// S = A + t * w, checked by n . S = C. Where n . w = 0 it reads n . A = C for every t: a
// contradiction where n . A != C (g is parallel to E, at the distance |n . A - C| / |n|), an
// identity where n . A = C (g lies in E, checked with a second point B = A + w). A plane in normal
// form E: (X - P) . n = 0 first gets its C = n . P; one in parameter form E: X = P + r * u + s * v
// first its normal n = u x v (which spans E's lattice, so n = n0) and then C = n . P; the steps
// after those are the same for every form.
//
// Every number of the steps is one of the exercise's (A, w, the plane's as shown, and the worked
// solution's), and every choice among the steps' forms is made by their shape: the case, the
// plane's form, for the coordinate form which coefficients are 0 or +-1 (which the equation
// writes without their digits), and for a parallel line whether |n| and the distance are whole.
// So the text depends on the numbers through their signs and digits alone, and the words come
// through the templates of their numbers (sheet/formats/number_template.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "families/gerade_ebene/setting.h"
#include "family/exercise_family.h"
#include "family/phrase.h"
#include "search/whole_numbers.h"
#include "search/whole_setting.h"

namespace aufgaben::gerade_ebene {

// How E stands on the sheet, by the names of --ebenenform.
enum class PlaneForm : std::uint8_t { kCoordinates, kNormal, kParametric };
inline constexpr std::array<std::string_view, 3> kPlaneFormNames = {"koordinaten", "normalen",
                                                                    "parameter"};

// The plane as a sheet shows it, and the n and C its solution computes with: the plane's own in
// the coordinate and the normal form (where C = n . P), u x v = n0 and n0 . P = C / gcd(n) in
// the parameter form, which does not show n.
struct ShownPlane {
  PlaneForm form = PlaneForm::kCoordinates;
  Whole3 n;
  Int128 C = 0;
  Whole3 P, u, v;  // P in the normal and the parameter form, u and v in the latter
};

// The plane of `setting` (n, C and its range) in `form`: P the whole point of E nearest to the
// centre of the range's box, u and v the reduced basis of E's lattice (families/lot_ebene/
// forms.h). Nothing for the normal and the parameter form where E has no whole point in the box.
std::optional<ShownPlane> shown_plane(PlaneForm form, const Setting& setting);

// "Die Ebene E hat die Koordinatengleichung": E: 2x₁ + x₂ + 2x₃ = 9 (or the normal or parameter
// equation), as the plane is shown.
Givens plane_givens(const ShownPlane& plane);
// The task: the line g by A and w, and what is asked.
Phrase task(const Whole3& A, const Whole3& w);

// The shape of a task: its case (bits 0-1, which also decide what is asked), the plane's form
// (bits 2-3) and, in the coordinate form, which of n's coefficients are 0, +-1 or other
// (bits 4-8, 3^(i-1) times 0, 1 or 2 for coefficient i). A solution's shape adds, for a
// parallel line, whether |n| is whole and whether so is the distance.
inline constexpr std::uint32_t kFormShift = 2, kPatternShift = 4;
inline constexpr std::uint32_t kWholeNorm = 1u << 9, kWholeDistance = 1u << 10;
std::uint32_t task_shape(Case lage, const ShownPlane& plane);
Case case_in(std::uint32_t shape);
PlaneForm form_in(std::uint32_t shape);

// The numbers of a task: the plane as shown (coordinate form n, C; normal form P, n; parameter
// form P, u, v), then A and w. At most 15.
struct TaskNumbers {
  ShownPlane plane;
  Whole3 A, w;
};
inline constexpr std::size_t kTaskNumbers = 15;
std::size_t write_task_numbers(const TaskNumbers& numbers, std::uint32_t shape,
                               std::span<Int128> out);
TaskNumbers read_task_numbers(std::span<const Int128> numbers, std::uint32_t shape);
TaskWords task_words(const TaskNumbers& numbers, std::uint32_t shape);

// The worked solution as its steps show it.
struct Worked {
  Case lage = Case::kIntersecting;
  ShownPlane plane;
  Whole3 A, w;
  Int128 n_dot_A = 0, n_dot_w = 0;
  // schneidend: t * (n . w) = C - n . A = rest, and S.
  Int128 rest = 0, t = 0;
  Whole3 S;
  // parallel: n . A - C, n . n, and where n . n is a square its root and the distance
  // |n . A - C| / |n| in lowest terms.
  Int128 offset = 0, n_dot_n = 0, norm = 0, distance_numerator = 0, distance_denominator = 1;
  // enthalten: the second point B = A + w of the check.
  Whole3 A_plus_w;
};

// The solution of the line `key` and the plane as shown; `key` is an exercise of the pools of
// that plane (where g meets E, t is whole). Exact: |n . A| < 3 * 2^62, and the rest as
// families/gerade_ebene/solution.h says.
Worked work_out(const ShownPlane& plane, const Key& key);
std::uint32_t solution_shape(const Worked& worked);

// The numbers of a solution: the plane as it computes (the task's, and n and C where it does
// not show them), A, w, n . A, n . w, then schneidend C - n . A, t, S; parallel n . A - C,
// n . n and with a whole |n| that, and the distance's numerator and denominator; enthalten
// A + w. At most 28.
inline constexpr std::size_t kSolutionNumbers = 28;
std::size_t write_solution_numbers(const Worked& worked, std::uint32_t shape,
                                   std::span<Int128> out);
Worked read_solution_numbers(std::span<const Int128> numbers, std::uint32_t shape);

// The steps: C (normal form), n and C (parameter form); n . A, n . w, g inserted; then t, S
// and the check; or the contradiction and the distance; or the identity and its check.
std::vector<SolutionStep> solution_steps(const Worked& worked, std::uint32_t shape);
// The case in words, with S where g meets E.
Phrase result(const Worked& worked, std::uint32_t shape);
SolutionWords solution_words(const Worked& worked, std::uint32_t shape);

// The answers' choices, in the order of kCases, and the hints of the typical mistakes.
inline constexpr std::array<std::string_view, 3> kChoices = {"g schneidet E", "g ist parallel zu E",
                                                             "g liegt in E"};
// A wrong S that a typical mistake produces, with its hint: t with the wrong sign (S = A - t * w)
// and A forgotten (S = t * w); one that gives the right S is left out.
struct PointMistake {
  Whole3 S;
  std::string_view hint;
};
std::vector<PointMistake> point_mistakes(const Worked& worked);
// The wrong case that a typical mistake gives, with its hint: "parallel" for a line in E and
// "enthalten" for a parallel one; nothing where g meets E.
struct ChoiceMistake {
  Case chosen;
  std::string_view hint;
};
std::optional<ChoiceMistake> choice_mistake(Case lage);

// What a sheet draws from, for the sentence about it.
struct SheetKind {
  std::int32_t lower = -10, upper = 10;
  std::int32_t direction_bound = 5;
  std::int32_t least_t = 1;
  bool own_planes = false;
  std::vector<Case> cases;  // the cases listed, in the order of kCases
};
// The range, the bounds, which exercises and how they were chosen, in words and numbers; with
// `each`, what the draw found for each listed case (in the order of kind.cases), a case without
// exercises said so.
Phrase about(const SheetKind& kind, const SheetFacts& facts, std::span<const PoolSize> each);

}  // namespace aufgaben::gerade_ebene
