#include "families/gerade_ebene/words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet/formats/sheet_words.h"

namespace aufgaben::gerade_ebene {
namespace {

Setting plane_of(Point32 n, std::int64_t C, std::int32_t lower = -10, std::int32_t upper = 10) {
  Setting s;
  s.n = n;
  s.C = C;
  s.lower = lower;
  s.upper = upper;
  return s;
}

// The steps of the line A + t * w with the plane in `form`, as the text sheet prints them, each
// also through the numbers and the shape alone: the words a template fills in.
std::vector<std::string> plain_steps(const Setting& plane, PlaneForm form, Point32 A, Point32 w) {
  const std::optional<ShownPlane> shown = shown_plane(form, plane);
  EXPECT_TRUE(shown);
  const Worked x = work_out(*shown, Key{A, w});
  const std::uint32_t shape = solution_shape(x);
  std::vector<std::string> lines;
  for (const SolutionStep& step : solution_steps(x, shape)) lines.push_back(plain_text(step));
  Int128 numbers[kSolutionNumbers];
  const std::size_t count = write_solution_numbers(x, shape, numbers);
  EXPECT_LE(count, kSolutionNumbers);
  const SolutionWords read = solution_words(read_solution_numbers({numbers, count}, shape), shape);
  std::vector<std::string> again;
  for (const SolutionStep& step : read.steps) again.push_back(plain_text(step));
  EXPECT_EQ(again, lines);
  EXPECT_EQ(plain_text(read.result), plain_text(result(x, shape)));
  return lines;
}

const Setting kBuiltIn = plane_of({2, 1, 2}, 9);

// The worked solutions of a table of exercises, step by step as the text sheet prints them: each
// case, a whole and a rational distance and one under a root, and each form of the plane.
TEST(LinePlaneWords, WorkedSolutionsStepByStep) {
  const struct {
    const char* what;
    Setting plane;
    PlaneForm form;
    Point32 A, w;
    std::vector<std::string> steps;
  } table[] = {
      {"g meets E, t = 1",
       kBuiltIn,
       PlaneForm::kCoordinates,
       {6, -5, -7},
       {4, -2, 5},
       {"n · A = 2 · 6 + 1 · (−5) + 2 · (−7) = −7", "n · w = 2 · 4 + 1 · (−2) + 2 · 5 = 16",
        "eingesetzt: n · (A + t · w) = −7 + 16 · t = 9",
        "eine Lösung: t = (C − n · A) / (n · w) = 16 / 16 = 1",
        "Schnittpunkt: S = A + t · w = (6 | −5 | −7) + 1 · (4 | −2 | 5) = (10 | −7 | −2)",
        "Probe: n · S = 2 · 10 + 1 · (−7) + 2 · (−2) = 9"}},
      {"g meets E, t = -2, n with a zero and a -1",
       plane_of({0, -1, 3}, 4),
       PlaneForm::kCoordinates,
       {1, 2, 0},
       {1, 0, -1},
       {"n · A = 0 · 1 + (−1) · 2 + 3 · 0 = −2", "n · w = 0 · 1 + (−1) · 0 + 3 · (−1) = −3",
        "eingesetzt: n · (A + t · w) = −2 + (−3) · t = 4",
        "eine Lösung: t = (C − n · A) / (n · w) = 6 / (−3) = −2",
        "Schnittpunkt: S = A + t · w = (1 | 2 | 0) + (−2) · (1 | 0 | −1) = (−1 | 2 | 2)",
        "Probe: n · S = 0 · (−1) + (−1) · 2 + 3 · 2 = 4"}},
      {"parallel, |n| = 3, the distance 11 / 3",
       kBuiltIn,
       PlaneForm::kCoordinates,
       {-10, -2, 10},
       {2, -2, -1},
       {"n · A = 2 · (−10) + 1 · (−2) + 2 · 10 = −2", "n · w = 2 · 2 + 1 · (−2) + 2 · (−1) = 0",
        "eingesetzt: n · (A + t · w) = −2 + 0 · t = −2 ≠ 9",
        "parallel, Abstand: d(g, E) = |n · A − C| / |n| = 11 / √9 = 11 / 3"}},
      {"parallel, a whole distance",
       plane_of({1, 2, 2}, 3),
       PlaneForm::kCoordinates,
       {6, 0, 0},
       {0, 1, -1},
       {"n · A = 1 · 6 + 2 · 0 + 2 · 0 = 6", "n · w = 1 · 0 + 2 · 1 + 2 · (−1) = 0",
        "eingesetzt: n · (A + t · w) = 6 + 0 · t = 6 ≠ 3",
        "parallel, Abstand: d(g, E) = |n · A − C| / |n| = 3 / √9 = 1"}},
      {"parallel below E, |n| under the root",
       plane_of({1, 1, 1}, 0),
       PlaneForm::kCoordinates,
       {-1, 0, -1},
       {1, -1, 0},
       {"n · A = 1 · (−1) + 1 · 0 + 1 · (−1) = −2", "n · w = 1 · 1 + 1 · (−1) + 1 · 0 = 0",
        "eingesetzt: n · (A + t · w) = −2 + 0 · t = −2 ≠ 0",
        "parallel, Abstand: d(g, E) = |n · A − C| / |n| = 2 / √3"}},
      {"g lies in E",
       kBuiltIn,
       PlaneForm::kCoordinates,
       {4, -5, 3},
       {5, -2, -4},
       {"n · A = 2 · 4 + 1 · (−5) + 2 · 3 = 9", "n · w = 2 · 5 + 1 · (−2) + 2 · (−4) = 0",
        "eingesetzt: n · (A + t · w) = 9 + 0 · t = 9",
        "g in E, Probe mit B = A + w: n · B = 2 · 9 + 1 · (−7) + 2 · (−1) = 9"}},
      {"the normal form: C first",
       kBuiltIn,
       PlaneForm::kNormal,
       {-1, 7, 2},
       {3, -4, -1},
       {"Koordinatenform: C = n · P = 2 · 2 + 1 · 1 + 2 · 2 = 9",
        "n · A = 2 · (−1) + 1 · 7 + 2 · 2 = 9", "n · w = 2 · 3 + 1 · (−4) + 2 · (−1) = 0",
        "eingesetzt: n · (A + t · w) = 9 + 0 · t = 9",
        "g in E, Probe mit B = A + w: n · B = 2 · 2 + 1 · 3 + 2 · 1 = 9"}},
      {"the parameter form of a plane whose n is not primitive: n = u × v = n / 2",
       plane_of({2, 4, -2}, 4),
       PlaneForm::kParametric,
       {3, 0, 0},
       {1, 0, 0},
       {"n = u × v = ...", "Koordinatenform: C = n · P = ...",
        "n · A = 1 · 3 + 2 · 0 + (−1) · 0 = 3", "n · w = 1 · 1 + 2 · 0 + (−1) · 0 = 1",
        "eingesetzt: n · (A + t · w) = 3 + 1 · t = 2",
        "eine Lösung: t = (C − n · A) / (n · w) = −1 / 1 = −1",
        "Schnittpunkt: S = A + t · w = (3 | 0 | 0) + (−1) · (1 | 0 | 0) = (2 | 0 | 0)",
        "Probe: n · S = 1 · 2 + 2 · 0 + (−1) · 0 = 2"}},
  };
  for (const auto& row : table) {
    const std::vector<std::string> steps = plain_steps(row.plane, row.form, row.A, row.w);
    ASSERT_EQ(steps.size(), row.steps.size()) << row.what;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      // "..." stands for numbers a row leaves to the lines after it.
      const std::string& expected = row.steps[i];
      const std::size_t open = expected.find("...");
      if (open == std::string::npos) {
        EXPECT_EQ(steps[i], expected) << row.what;
      } else {
        EXPECT_EQ(steps[i].substr(0, open), expected.substr(0, open)) << row.what;
      }
    }
  }
}

// The plane as each form shows it, the coordinate form as a teacher writes it (a coefficient 1
// without its 1, a zero left out), the same through the numbers and the shape; the task and the
// result in each case.
TEST(LinePlaneWords, PlaneTaskAndResult) {
  const struct {
    Setting plane;
    PlaneForm form;
    std::string sentence, equation;
  } planes[] = {
      {plane_of({1, 0, -1}, -4), PlaneForm::kCoordinates,
       "Die Ebene E hat die Koordinatengleichung", "E: x₁ − x₃ = −4"},
      {plane_of({0, -3, 1}, 0), PlaneForm::kCoordinates, "Die Ebene E hat die Koordinatengleichung",
       "E: −3x₂ + x₃ = 0"},
      {kBuiltIn, PlaneForm::kNormal, "Die Ebene E hat die Normalengleichung",
       "E: (X − (2 | 1 | 2)) · (2 | 1 | 2) = 0"},
      {kBuiltIn, PlaneForm::kParametric, "Die Ebene E hat die Parametergleichung",
       "E: X = (2 | 1 | 2) + r · (1 | 0 | −1) + s · (−1 | 2 | 0)"},
  };
  for (const auto& row : planes) {
    const std::optional<ShownPlane> shown = shown_plane(row.form, row.plane);
    ASSERT_TRUE(shown);
    const Givens givens = plane_givens(*shown);
    EXPECT_EQ(plain_text(givens.sentence), row.sentence);
    EXPECT_EQ(plain_text(givens.equation), row.equation);
    for (const Case c : kCases) {
      const std::uint32_t shape = task_shape(c, *shown);
      EXPECT_EQ(case_in(shape), c);
      EXPECT_EQ(form_in(shape), row.form);
      Int128 numbers[kTaskNumbers];
      const std::size_t count = write_task_numbers({*shown, {1, 2, 3}, {-1, 5, 7}}, shape, numbers);
      const TaskWords words = task_words(read_task_numbers({numbers, count}, shape), shape);
      EXPECT_EQ(plain_text(words.givens.equation), row.equation);
      EXPECT_EQ(plain_text(words.task),
                "Die Gerade g hat den Aufpunkt A(1 | 2 | 3) und den Richtungsvektor "
                "w(−1 | 5 | 7). Untersuche die gegenseitige Lage der Geraden g und der Ebene E "
                "und berechne gegebenenfalls den Schnittpunkt S.");
    }
  }
  // No whole point of E in the box: no normal or parameter form.
  EXPECT_FALSE(shown_plane(PlaneForm::kNormal, plane_of({1, 1, 1}, 100)));
  EXPECT_FALSE(shown_plane(PlaneForm::kParametric, plane_of({2, 2, 2}, 3)));
  EXPECT_TRUE(shown_plane(PlaneForm::kCoordinates, plane_of({2, 2, 2}, 3)));

  const ShownPlane E = *shown_plane(PlaneForm::kCoordinates, kBuiltIn);
  const struct {
    Point32 A, w;
    std::string said;
  } results[] = {
      {{6, -5, -7}, {4, -2, 5}, "Die Gerade g schneidet die Ebene E im Punkt S(10 | −7 | −2)."},
      {{-10, -2, 10},
       {2, -2, -1},
       "Die Gerade g ist parallel zur Ebene E und hat keinen Punkt mit ihr gemeinsam."},
      {{4, -5, 3}, {5, -2, -4}, "Die Gerade g liegt in der Ebene E."},
  };
  for (const auto& row : results) {
    const Worked x = work_out(E, Key{row.A, row.w});
    EXPECT_EQ(plain_text(result(x, solution_shape(x))), row.said);
  }
}

// The typical mistakes: S with t's sign turned and S without A, where they differ from S; the
// case mistaken for the other one along E, with its hint.
TEST(LinePlaneWords, TypicalMistakes) {
  const ShownPlane E = *shown_plane(PlaneForm::kCoordinates, kBuiltIn);
  const Worked x = work_out(E, Key{{6, -5, -7}, {4, -2, 5}});
  const std::vector<PointMistake> mistakes = point_mistakes(x);
  ASSERT_EQ(mistakes.size(), 2u);
  EXPECT_TRUE(mistakes[0].S == (Whole3{2, -3, -12}));  // A - t * w with t = 1
  EXPECT_TRUE(mistakes[1].S == (Whole3{4, -2, 5}));    // t * w
  EXPECT_NE(std::string(mistakes[0].hint).find("Vorzeichen von t"), std::string::npos);
  EXPECT_NE(std::string(mistakes[1].hint).find("A vergessen"), std::string::npos);
  // A = 0: S = t * w is the right S, left out.
  const Worked from_zero = work_out(E, Key{{0, 0, 0}, {1, 1, 0}});
  ASSERT_EQ(from_zero.lage, Case::kIntersecting);
  EXPECT_EQ(point_mistakes(from_zero).size(), 1u);
  EXPECT_TRUE(point_mistakes(work_out(E, Key{{4, -5, 3}, {5, -2, -4}})).empty());

  EXPECT_FALSE(choice_mistake(Case::kIntersecting));
  EXPECT_EQ(choice_mistake(Case::kParallel)->chosen, Case::kContained);
  EXPECT_EQ(choice_mistake(Case::kContained)->chosen, Case::kParallel);
  // The hints avoid what Moodle's cloze syntax reserves.
  std::vector<std::string_view> hints = {choice_mistake(Case::kParallel)->hint,
                                         choice_mistake(Case::kContained)->hint};
  for (const PointMistake& m : mistakes) hints.push_back(m.hint);
  for (const std::string_view hint : hints) {
    EXPECT_EQ(hint.find_first_of("}#~/\"\\"), std::string_view::npos) << hint;
  }
}

// The sentence about a sheet: the range and the bounds, the cases listed, what each holds (a
// case without exercises said so), and how the exercises were chosen.
TEST(LinePlaneWords, AboutTheSheet) {
  SheetKind kind;
  kind.cases = {kCases.begin(), kCases.end()};
  SheetFacts facts;
  facts.seed = 7;
  facts.exercises = 4;
  facts.available.exact = 10;
  PoolSize six, four, none;
  six.exact = 6;
  four.exact = 4;
  const PoolSize each[] = {six, four, none};
  EXPECT_EQ(plain_text(about(kind, facts, each)),
            "Alle Werte liegen zwischen −10 und 10, die Komponenten von w zwischen −5 und 5. Das "
            "Blatt enthält 4 von 10 verschiedenen Aufgaben: schneidend 6, parallel 4, enthalten "
            "keine; jede dieser Lagen gleich wahrscheinlich, ausgewählt mit Seed 7.");
  kind.cases = {Case::kIntersecting, Case::kContained};
  kind.least_t = 2;
  kind.direction_bound = 3;
  facts.seed.reset();
  facts.available = PoolSize{.estimated = true, .estimate = 1.234e9, .relative_error = 0.011};
  EXPECT_EQ(plain_text(about(kind, facts, {})),
            "Alle Werte liegen zwischen −10 und 10, die Komponenten von w zwischen −3 und 3. Nur "
            "Schnittpunkte mit |t| ≥ 2. Nur Geraden, die E schneiden oder in E liegen. Alle etwa "
            "1,23 · 10⁹ verschiedenen Aufgaben (Anzahl mit 95 % Wahrscheinlichkeit auf 2 % "
            "genau).");
  kind.own_planes = true;
  facts.seed = 3;
  facts.exercises = 1;
  EXPECT_EQ(plain_text(about(kind, facts, {})),
            "Alle Werte liegen zwischen −10 und 10, die Komponenten von w zwischen −3 und 3. Nur "
            "Schnittpunkte mit |t| ≥ 2. Nur Geraden, die E schneiden oder in E liegen. Das Blatt "
            "enthält 1 Aufgabe mit ihrer eigenen Ebene E und einer ihrer Lagen, jede gleich "
            "wahrscheinlich, ausgewählt mit Seed 3.");
}

}  // namespace
}  // namespace aufgaben::gerade_ebene
