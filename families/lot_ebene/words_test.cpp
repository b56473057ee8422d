/*
 * Checks the family's words against text worked out by hand. It compares the plain-text steps and
 * results of five exercises covering each plane form, whole and fractional s, whole distances,
 * roots with and without factor 1, and the mirror point. It also checks the German givens and task
 * sentences, the sentence about a sheet, the hints' characters, and that each number list handed
 * to the templates reads back into the fields it came from.
 */
#include "families/lot_ebene/words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "families/lot_ebene/solution.h"
#include "sheet/formats/formula.h"
#include "sheet/formats/sheet_words.h"

namespace aufgaben::lot_ebene {
namespace {

// One worked exercise: the form E is given in, the plane whose n and C also build the Setting, R,
// whether R' is asked for, and the expected lines and result.
struct Case {
  const char* name;
  PlaneForm form;
  PlaneGivens plane;  // n and C as the steps work with them, and P, u, v of the form
  Whole3 R;
  bool mirror;
  std::vector<std::string> steps;
  std::string result;
};

// Each exercise's steps as the text sheet prints them, worked from the setting of its plane;
// every value below is worked by hand.
TEST(LotEbeneWords, WorkedSolutionsStepByStep) {
  const Case cases[] = {
      {"the built-in plane, whole distances, with the mirror point",
       PlaneForm::kCoordinates,
       {{2, 1, 2}, 9, {}, {}, {}},
       {6, 8, -1},
       true,
       {"n = (2 | 1 | 2)", "l: X = R + s · n = (6 | 8 | −1) + s · (2 | 1 | 2)",
        "n · R = 2 · 6 + 1 · 8 + 2 · (−1) = 18", "n · n = 2² + 1² + 2² = 9",
        "l in E: n · (R + s · n) = n · R + s · (n · n) = 18 + 9 · s = 9",
        "s = (C − n · R) / (n · n) = (9 − 18) / 9 = −1",
        "F = R + s · n = (6 | 8 | −1) + (−1) · (2 | 1 | 2) = (4 | 7 | −3)",
        "Probe: n · F = 2 · 4 + 1 · 7 + 2 · (−3) = 9",
        "d(R, E) = |RF| = √((4 − 6)² + (7 − 8)² + (−3 + 1)²) = √9 = 3",
        "HNF: d(R, E) = |n · R − C| / |n| = |18 − 9| / 3 = 9 / 3 = 3",
        "R' = R + 2 · s · n = (6 | 8 | −1) + 2 · (−1) · (2 | 1 | 2) = (2 | 6 | −5)",
        "Probe: (R + R') / 2 = ((6 | 8 | −1) + (2 | 6 | −5)) / 2 = (4 | 7 | −3)"},
       "Fußpunkt F(4 | 7 | −3), Abstand d(R, E) = 3, Spiegelpunkt R'(2 | 6 | −5)"},
      {"n not primitive: s = 1 / 2, and n · R negative",
       PlaneForm::kCoordinates,
       {{2, 4, 4}, 6, {}, {}, {}},
       {-4, -7, 6},
       true,
       {"n = (2 | 4 | 4)", "l: X = R + s · n = (−4 | −7 | 6) + s · (2 | 4 | 4)",
        "n · R = 2 · (−4) + 4 · (−7) + 4 · 6 = −12", "n · n = 2² + 4² + 4² = 36",
        "l in E: n · (R + s · n) = n · R + s · (n · n) = −12 + 36 · s = 6",
        "s = (C − n · R) / (n · n) = (6 + 12) / 36 = 1 / 2",
        "F = R + s · n = (−4 | −7 | 6) + (1 / 2) · (2 | 4 | 4) = (−3 | −5 | 8)",
        "Probe: n · F = 2 · (−3) + 4 · (−5) + 4 · 8 = 6",
        "d(R, E) = |RF| = √((−3 + 4)² + (−5 + 7)² + (8 − 6)²) = √9 = 3",
        "HNF: d(R, E) = |n · R − C| / |n| = |−12 − 6| / 6 = 18 / 6 = 3",
        "R' = R + 2 · s · n = (−4 | −7 | 6) + 2 · (1 / 2) · (2 | 4 | 4) = (−2 | −3 | 10)",
        "Probe: (R + R') / 2 = ((−4 | −7 | 6) + (−2 | −3 | 10)) / 2 = (−3 | −5 | 8)"},
       "Fußpunkt F(−3 | −5 | 8), Abstand d(R, E) = 3, Spiegelpunkt R'(−2 | −3 | 10)"},
      {"the normal form, a distance that is a root",
       PlaneForm::kNormal,
       {{1, -2, 3}, 4, {1, 0, 1}, {}, {}},
       {6, -4, 6},
       false,
       {"C = n · P = 1 · 1 + (−2) · 0 + 3 · 1 = 4",
        "l: X = R + s · n = (6 | −4 | 6) + s · (1 | −2 | 3)",
        "n · R = 1 · 6 + (−2) · (−4) + 3 · 6 = 32", "n · n = 1² + (−2)² + 3² = 14",
        "l in E: n · (R + s · n) = n · R + s · (n · n) = 32 + 14 · s = 4",
        "s = (C − n · R) / (n · n) = (4 − 32) / 14 = −2",
        "F = R + s · n = (6 | −4 | 6) + (−2) · (1 | −2 | 3) = (4 | 0 | 0)",
        "Probe: n · F = 1 · 4 + (−2) · 0 + 3 · 0 = 4",
        "d(R, E) = |RF| = √((4 − 6)² + (0 + 4)² + (0 − 6)²) = √56 = 2 · √14"},
       "Fußpunkt F(4 | 0 | 0), Abstand d(R, E) = 2 · √14"},
      {"a root whose factor is 1",
       PlaneForm::kCoordinates,
       {{1, -2, 3}, 4, {}, {}, {}},
       {5, -2, 3},
       false,
       {"n = (1 | −2 | 3)", "l: X = R + s · n = (5 | −2 | 3) + s · (1 | −2 | 3)",
        "n · R = 1 · 5 + (−2) · (−2) + 3 · 3 = 18", "n · n = 1² + (−2)² + 3² = 14",
        "l in E: n · (R + s · n) = n · R + s · (n · n) = 18 + 14 · s = 4",
        "s = (C − n · R) / (n · n) = (4 − 18) / 14 = −1",
        "F = R + s · n = (5 | −2 | 3) + (−1) · (1 | −2 | 3) = (4 | 0 | 0)",
        "Probe: n · F = 1 · 4 + (−2) · 0 + 3 · 0 = 4",
        "d(R, E) = |RF| = √((4 − 5)² + (0 + 2)² + (0 − 3)²) = √14"},
       "Fußpunkt F(4 | 0 | 0), Abstand d(R, E) = √14"},
      {"the parameter form: first n = u × v, then C = n · P",
       PlaneForm::kParametric,
       {{1, 2, 2}, 3, {1, 0, 1}, {0, 1, -1}, {-2, 0, 1}},
       {2, 10, -5},
       false,
       {"n = u × v = (0 | 1 | −1) × (−2 | 0 | 1) = (1 | 2 | 2)",
        "C = n · P = 1 · 1 + 2 · 0 + 2 · 1 = 3",
        "l: X = R + s · n = (2 | 10 | −5) + s · (1 | 2 | 2)",
        "n · R = 1 · 2 + 2 · 10 + 2 · (−5) = 12", "n · n = 1² + 2² + 2² = 9",
        "l in E: n · (R + s · n) = n · R + s · (n · n) = 12 + 9 · s = 3",
        "s = (C − n · R) / (n · n) = (3 − 12) / 9 = −1",
        "F = R + s · n = (2 | 10 | −5) + (−1) · (1 | 2 | 2) = (1 | 8 | −7)",
        "Probe: n · F = 1 · 1 + 2 · 8 + 2 · (−7) = 3",
        "d(R, E) = |RF| = √((1 − 2)² + (8 − 10)² + (−7 + 5)²) = √9 = 3",
        "HNF: d(R, E) = |n · R − C| / |n| = |12 − 3| / 3 = 9 / 3 = 3"},
       "Fußpunkt F(1 | 8 | −7), Abstand d(R, E) = 3"},
  };
  // Each case is worked by work_out on a Setting of n and C with range −20 to 20. P, u and v reach
  // only the text, so they are chosen with n · P = C and, in the parameter form, u × v = n.
  for (const Case& c : cases) {
    Setting s;
    s.n = convert<std::int32_t>(c.plane.n);
    s.C = c.plane.C;
    s.lower = -20;
    s.upper = 20;
    const StepValues v = step_values(work_out(s, {convert<std::int32_t>(c.R)}));
    // The shape is derived from the worked values, so the cases also test which steps
    // solution_shape turns on. The two root cases end without HNF, and only the first two cases
    // get the mirror steps.
    const std::uint32_t shape = solution_shape(v, c.plane.n, c.mirror);
    std::vector<std::string> lines;
    for (const SolutionStep& step : solution_steps(c.form, c.plane, v, shape)) {
      lines.push_back(plain_text(step));
    }
    EXPECT_EQ(lines, c.steps) << c.name;
    EXPECT_EQ(plain_text(result(v, shape)), c.result) << c.name;
  }
}

// The plane in each form, the coordinate equation as a teacher writes it whatever the classes
// of its coefficients; the task with and without the mirror point.
TEST(LotEbeneWords, SentencesInGerman) {
  // n = (1, −2, 3) equals u × v, and n · P = 4 = C, so all three forms describe one plane.
  const PlaneGivens plane{{1, -2, 3}, 4, {1, 0, 1}, {2, 1, 0}, {-3, 0, 1}};
  const auto given = [](PlaneForm form, const PlaneGivens& p) {
    const Givens g = plane_givens(form, p, coefficient_classes(p.n));
    return plain_text(g.sentence) + ": " + plain_text(g.equation);
  };
  EXPECT_EQ(given(PlaneForm::kCoordinates, plane),
            "Die Ebene E ist in Koordinatenform gegeben: E: x₁ − 2x₂ + 3x₃ = 4");
  EXPECT_EQ(given(PlaneForm::kNormal, plane),
            "Die Ebene E geht durch den Punkt P(1 | 0 | 1) und hat den Normalenvektor "
            "n(1 | −2 | 3): E: (X − (1 | 0 | 1)) · (1 | −2 | 3) = 0");
  EXPECT_EQ(given(PlaneForm::kParametric, plane),
            "Die Ebene E hat den Aufpunkt P(1 | 0 | 1) und die Richtungsvektoren u(2 | 1 | 0) "
            "und v(−3 | 0 | 1): E: X = (1 | 0 | 1) + r · (2 | 1 | 0) + t · (−3 | 0 | 1)");
  // These cases mix the classes. Zero coefficients drop out, a unit shows its sign but no digit
  // (−x₂), other numbers keep their digits, and a first term carries its own minus.
  for (const auto& [n, C, text] :
       {std::tuple{Whole3{0, -1, 1}, Int128{-3}, "E: −x₂ + x₃ = −3"},
        std::tuple{Whole3{5, -1, 0}, Int128{7}, "E: 5x₁ − x₂ = 7"},
        std::tuple{Whole3{0, 0, -7}, Int128{0}, "E: −7x₃ = 0"},
        std::tuple{Whole3{-1, 12, -12}, Int128{-2}, "E: −x₁ + 12x₂ − 12x₃ = −2"}}) {
    EXPECT_EQ(
        plain_text(plane_givens(PlaneForm::kCoordinates, {n, C, {}, {}, {}}, coefficient_classes(n))
                       .equation),
        text);
  }
  EXPECT_EQ(plain_text(task({6, 8, -1}, false)),
            "Vom Punkt R(6 | 8 | −1) wird das Lot auf die Ebene E gefällt. Berechne den "
            "Fußpunkt F und den Abstand d(R, E).");
  EXPECT_EQ(plain_text(task({6, 8, -1}, true)),
            "Vom Punkt R(6 | 8 | −1) wird das Lot auf die Ebene E gefällt. Berechne den "
            "Fußpunkt F, den Abstand d(R, E) und den Spiegelpunkt R' von R an E.");
}

// The default SheetKind's range of −10 to 10, with a seed and an exact pool of 752.
TEST(LotEbeneWords, TheSentenceAboutASheet) {
  SheetKind kind;
  SheetFacts facts;
  facts.seed = 2027;
  facts.exercises = 5;
  facts.available.exact = 752;
  EXPECT_EQ(plain_text(about(kind, facts)),
            "Alle Werte liegen zwischen −10 und 10. Das Blatt enthält 5 von 752 verschiedenen "
            "Aufgaben, ausgewählt mit Seed 2027.");
  // Both filters together are joined with und.
  kind.mirror = kind.whole_distance = true;
  facts.available.exact = 470;
  EXPECT_EQ(plain_text(about(kind, facts)),
            "Alle Werte liegen zwischen −10 und 10. Das Blatt enthält 5 von 470 verschiedenen "
            "Aufgaben mit ganzzahligem Abstand und einem Spiegelpunkt im Bereich, ausgewählt mit "
            "Seed 2027.");
  // The range at the int32 limits, no seed and an estimated pool: 8.34e27 is set as 8,34 · 10²⁷,
  // and a relative error of 0.011 as 2 %.
  kind = {-2147483647 - 1, 2147483647, false, false, false};
  facts.seed.reset();
  facts.available = PoolSize{.estimated = true, .estimate = 8.34e27, .relative_error = 0.011};
  EXPECT_EQ(plain_text(about(kind, facts)),
            "Alle Werte liegen zwischen −2147483648 und 2147483647. Alle etwa 8,34 · 10²⁷ "
            "verschiedenen Aufgaben (Anzahl mit 95 % Wahrscheinlichkeit auf 2 % genau).");
  // With own planes the sentence names neither the pool nor the mirror filter, although mirror is
  // set.
  kind = {-10, 10, true, false, true};
  facts.seed = 9;
  EXPECT_EQ(plain_text(about(kind, facts)),
            "Alle Werte liegen zwischen −10 und 10. Das Blatt enthält 5 Aufgaben, jede mit ihrer "
            "eigenen Ebene E, ausgewählt mit Seed 9.");
}

// The hints stand in Moodle's cloze fields, whose syntax reserves } # ~ / " and the backslash.
TEST(LotEbeneWords, HintsAvoidTheCharactersOfTheClozeSyntax) {
  for (const std::string_view hint :
       {kHintWrongSign, kHintNotDivided, kHintWrongSide, kHintHesseNotDivided, kHintSquare,
        kHintMirrorSum, kHintMirrorTwice}) {
    // find_first_of matches any one of the six reserved characters, so npos means none of them
    // appears.
    EXPECT_EQ(hint.find_first_of("}#~/\"\\"), std::string_view::npos) << hint;
  }
}

// What a sheet hands to the templates reads back as it was, for every form and shape, within
// the numbers a task and a solution may have; the sheet's own plane is not among them.
TEST(LotEbeneWords, NumbersReadBackAsTheyWereHanded) {
  // Every field of own differs from shared's nines, and each number in v differs from the others.
  // A number read into the wrong field, or taken from the wrong plane, therefore shows up.
  const PlaneGivens own{{1, 2, -2}, -7, {3, -5, 1}, {2, -1, 0}, {-4, 0, 1}};
  const PlaneGivens shared{{9, 9, 9}, 9, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
  StepValues v;
  v.R = {-3, 4, 5};
  v.F = {1, -6, 7};
  v.mirror = {-8, 9, -10};
  v.n_dot_R = -11;
  v.n_dot_n = 12;
  v.s = {-13, 14};
  v.d_squared = 15;
  v.d_factor = 16;
  v.d_radicand = 17;
  v.n_length = 18;
  v.hesse = 19;
  for (const PlaneForm form :
       {PlaneForm::kCoordinates, PlaneForm::kNormal, PlaneForm::kParametric}) {
    for (const bool is_own : {false, true}) {
      // 24 leaves room beyond the 12 numbers a task may need.
      std::array<Int128, 24> task;
      const std::size_t task_count = task_numbers(form, is_own, own, v.R, task);
      const TaskNumbers t =
          read_task_numbers(form, is_own, std::span(task).first(task_count), shared);
      EXPECT_EQ(t.R, v.R);
      const PlaneGivens& plane = is_own ? own : shared;
      // P is read only in the normal and parameter forms, and u only in the parameter form;
      // elsewhere shared's value stays.
      EXPECT_EQ(t.plane.P, form == PlaneForm::kCoordinates ? shared.P : plane.P);
      EXPECT_EQ(t.plane.u, form == PlaneForm::kParametric ? plane.u : shared.u);
      const std::size_t plane_count[] = {4, 6, 9};  // n and C; P and n; P, u and v
      // The own plane's count for the form (coordinates 4, normal 6, parameter 9), plus R's three.
      EXPECT_EQ(task_count, (is_own ? plane_count[static_cast<int>(form)] : 0) + 3);
      // Every combination of the four flag bits with classes zero, including whole distance
      // together with factor one, which solution_shape never sets.
      for (std::uint32_t shape = 0; shape < 16; ++shape) {
        std::array<Int128, 30> numbers;
        const std::size_t count = solution_numbers(form, is_own, shape, own, v, numbers);
        ASSERT_LE(count, 30u);  // kMostSolutionNumbers
        const SolutionNumbers s =
            read_solution_numbers(form, is_own, shape, std::span(numbers).first(count), shared);
        EXPECT_EQ(s.plane.n, plane.n);
        EXPECT_EQ(s.plane.C, plane.C);
        EXPECT_EQ(s.values.R, v.R);
        EXPECT_EQ(s.values.F, v.F);
        EXPECT_EQ(s.values.s.numerator, v.s.numerator);
        // A whole s hands no denominator, so the read value is the one StepValues starts with,
        // expected here to be 1.
        EXPECT_EQ(s.values.s.denominator, shape & kShapeWholeS ? 1 : v.s.denominator);
        EXPECT_EQ(s.values.n_dot_R, v.n_dot_R);
        EXPECT_EQ(s.values.n_dot_n, v.n_dot_n);
        EXPECT_EQ(s.values.d_squared, v.d_squared);
        EXPECT_EQ(s.values.d_factor, v.d_factor);
        // A whole distance hands |n| and |n · R − C|, a root its radicand; only the handed fields
        // are compared.
        if (shape & kShapeWholeDistance) {
          EXPECT_EQ(s.values.n_length, v.n_length);
          EXPECT_EQ(s.values.hesse, v.hesse);
        } else {
          EXPECT_EQ(s.values.d_radicand, v.d_radicand);
        }
        if (shape & kShapeMirror) {
          EXPECT_EQ(s.values.mirror, v.mirror);
        }
      }
    }
  }
}

}  // namespace
}  // namespace aufgaben::lot_ebene
