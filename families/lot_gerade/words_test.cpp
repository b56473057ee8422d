/*
 * Checks the plain text of the line family's words against exact expected strings: the seven
 * solution steps for a root distance, a simplified root and a whole distance, the nine steps and
 * mistakes with the mirror point, and the German sentences for the line, task, result and sheet.
 * Each test builds a WorkedSolution with work_out from the parameters and R, then renders each
 * phrase or step with plain_text.
 */
#include "families/lot_gerade/words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/worked_solution.h"
#include "sheet/formats/sheet_words.h"

namespace aufgaben::lot_gerade {
namespace {

// Always uses the shape without the mirror point, so the list holds the seven steps to F and d.
std::vector<std::string> plain_steps(const Parameters& p, const Vector3& R) {
  std::vector<std::string> lines;
  const WorkedSolution s = work_out(whole_setting(p), exact_whole(R));
  for (const SolutionStep& step :
       solution_steps(exact_whole(p.A), exact_whole(p.w), s, solution_shape(s, false))) {
    lines.push_back(plain_text(step));
  }
  return lines;
}

// The worked solutions as the text sheet prints them, word for word, with the minus sign,
// the dot of products and the squares and roots as written by hand.
TEST(LineWords, WorkedSolutionsStepByStep) {
  // Default parameters: A = (1, 2, 3) and w = (−1, 5, 7), as the expected strings show.
  const Parameters built_in;
  // The README's sample: t = -1 and d = sqrt(74), which does not simplify.
  EXPECT_EQ(plain_steps(built_in, {10, 0, -5}),
            (std::vector<std::string>{
                "R − A = (9 | −2 | −8)",
                "(R − A) · w = 9 · (−1) + (−2) · 5 + (−8) · 7 = −75",
                "w · w = (−1)² + 5² + 7² = 75",
                "t = ((R − A) · w) / (w · w) = −75 / 75 = −1",
                "F = A + t · w = (1 | 2 | 3) + (−1) · (−1 | 5 | 7) = (2 | −3 | −4)",
                "Probe: (R − F) · w = 8 · (−1) + 3 · 5 + (−1) · 7 = 0",
                "d(R, g) = |RF| = √(8² + 3² + (−1)²) = √74",
            }));
  // d = sqrt(200) = 10 * sqrt(2).
  EXPECT_EQ(plain_steps(built_in, {10, 7, -10}).back(),
            "d(R, g) = |RF| = √(8² + 10² + (−6)²) = √200 = 10 · √2");
  // A whole distance, and t = 2 on another line: F = (2, 0, 0), R - F = (0, 3, -4).
  const Parameters other{.A = {0, 0, 0}, .w = {1, 0, 0}, .lower = -9, .upper = 9};
  // Here w · w = 1 and the radicand is 1, so the last distance term is the whole number 5.
  EXPECT_EQ(plain_steps(other, {2, 3, -4}),
            (std::vector<std::string>{
                "R − A = (2 | 3 | −4)",
                "(R − A) · w = 2 · 1 + 3 · 0 + (−4) · 0 = 2",
                "w · w = 1² + 0² + 0² = 1",
                "t = ((R − A) · w) / (w · w) = 2 / 1 = 2",
                "F = A + t · w = (0 | 0 | 0) + 2 · (1 | 0 | 0) = (2 | 0 | 0)",
                "Probe: (R − F) · w = 0 · 1 + 3 · 0 + (−4) · 0 = 0",
                "d(R, g) = |RF| = √(0² + 3² + (−4)²) = √25 = 5",
            }));
}

// With the mirror point: two more steps, R' = 2 · F − R and the check that F is the midpoint.
TEST(LineWords, TheMirrorPointStepByStep) {
  const Parameters built_in;
  Exercise e;
  e.R = Vector3(10, 0, -5);
  e.F = Vector3(2, -3, -4);
  std::vector<std::string> lines;
  const WorkedSolution s = work_out(whole_setting(built_in), exact_whole(e.R));
  for (const SolutionStep& step : solution_steps(exact_whole(built_in.A), exact_whole(built_in.w),
                                                 s, solution_shape(s, true))) {
    lines.push_back(plain_text(step));
  }
  // 7 + 2: the shape with the mirror point adds R' and its midpoint check at indices 7 and 8.
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[7], "R' = 2 · F − R = 2 · (2 | −3 | −4) − (10 | 0 | −5) = (−6 | −6 | −3)");
  EXPECT_EQ(lines[8], "Probe: (R + R') / 2 = ((10 | 0 | −5) + (−6 | −6 | −3)) / 2 = (2 | −3 | −4)");
  EXPECT_EQ(plain_text(task(exact_whole(e.R), true)),
            "Vom Punkt R(10 | 0 | −5) wird das Lot auf die Gerade g gefällt. Berechne den "
            "Fußpunkt F, den Abstand d(R, g) und den Spiegelpunkt R' von R an g.");
  EXPECT_EQ(plain_text(result(work_out(whole_setting(built_in), exact_whole(e.R)), true)),
            "Fußpunkt F(2 | −3 | −4), Spiegelpunkt R'(−6 | −6 | −3)");
  // The typical mistakes of R': F reflected at R, F − R, and R + F.
  const std::vector<MirrorMistake> mistakes = mirror_mistakes(exact_whole(e.R), s);
  // All three candidates are kept, because none of them equals R' = (−6, −6, −3).
  ASSERT_EQ(mistakes.size(), 3u);
  EXPECT_EQ(mistakes[0].mirror, (Whole3{18, 3, -6}));
  EXPECT_EQ(mistakes[1].mirror, (Whole3{-8, -3, 1}));
  EXPECT_EQ(mistakes[2].mirror, (Whole3{12, -3, -9}));
}

TEST(LineWords, SentencesInGerman) {
  const Parameters p;
  Exercise e;
  e.R = Vector3(7, 5, -9);
  e.F = Vector3(2, -3, -4);
  EXPECT_EQ(plain_text(line_sentence(exact_whole(p.A), exact_whole(p.w))),
            "Die Gerade g hat den Aufpunkt A(1 | 2 | 3) und den Richtungsvektor w(−1 | 5 | 7)");
  EXPECT_EQ(plain_text(line_equation(exact_whole(p.A), exact_whole(p.w))),
            "g: X = (1 | 2 | 3) + t · (−1 | 5 | 7)");
  EXPECT_EQ(plain_text(task(exact_whole(e.R))),
            "Vom Punkt R(7 | 5 | −9) wird das Lot auf die Gerade g gefällt. Berechne den "
            "Fußpunkt F und den Abstand d(R, g).");
  EXPECT_EQ(plain_text(result(work_out(whole_setting(p), exact_whole(e.R)))),
            "Fußpunkt F(2 | −3 | −4)");
  SheetKind kind;
  SheetFacts facts;
  facts.seed = 2027;
  facts.exercises = 5;
  facts.available.exact = 57;
  // Default SheetKind: range −10 to 10, no filters, so the kind reads " verschiedenen Aufgaben",
  // and the seed selects the "5 von 57" form.
  EXPECT_EQ(plain_text(about(kind, facts)),
            "Alle Werte liegen zwischen −10 und 10. Das Blatt enthält 5 von 57 verschiedenen "
            "Aufgaben, ausgewählt "
            "mit Seed 2027.");
  // Without a seed the pool sentence opens with "Alle" and ends with a plain full stop;
  // all_candidates switches the kind to " Kandidaten".
  facts.seed.reset();
  kind.all_candidates = true;
  EXPECT_EQ(plain_text(about(kind, facts)),
            "Alle Werte liegen zwischen −10 und 10. Alle 57 Kandidaten.");
  // An estimated pool shows its mantissa and power of ten, and the relative error 0.011 appears as
  // 2 %.
  facts.available = PoolSize{.estimated = true, .estimate = 1.234e12, .relative_error = 0.011};
  EXPECT_EQ(plain_text(about(kind, facts)),
            "Alle Werte liegen zwischen −10 und 10. Alle etwa 1,23 · 10¹² Kandidaten (Anzahl mit "
            "95 % Wahrscheinlichkeit auf 2 % genau).");
  // own_lines drops the pool count entirely; least_t = 2 adds the |t| sentence before it.
  kind.own_lines = true;
  kind.least_t = 2;
  facts.seed = 9;
  EXPECT_EQ(plain_text(about(kind, facts)),
            "Alle Werte liegen zwischen −10 und 10. Nur Aufgaben mit |t| ≥ 2. Das Blatt enthält 5 "
            "Aufgaben, jede mit "
            "ihrer eigenen Geraden g, ausgewählt mit Seed 9.");
  EXPECT_EQ(name_line(), "Name: ______________________   Klasse: ________   Datum: ______________");
}

}  // namespace
}  // namespace aufgaben::lot_gerade
