// The words of two lines as the text sheet prints them, step by step, for a table of cases; the
// numbers of each solution read back as the templates read them; the task, the result and the
// typical mistakes.
#include "families/gerade_gerade/words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "families/gerade_gerade/definition_testing.h"
#include "families/gerade_gerade/pool.h"
#include "sheet/formats/sheet_words.h"

namespace aufgaben::gerade_gerade {
namespace {

Setting line(Point32 A, Point32 w, int L = -10, int U = 10, int M = 7, bool distance = false) {
  Setting s;
  s.A = A;
  s.w = w;
  s.lower = L;
  s.upper = U;
  s.direction_bound = M;
  s.distance = distance;
  return s;
}

Numbers numbers_of(const Setting& s, const Key& key) {
  Numbers n;
  n.A = convert<Int128>(s.A);
  n.w = convert<Int128>(s.w);
  n.B = convert<Int128>(key.B);
  n.v = convert<Int128>(key.v);
  n.worked = worked_of(s, key);
  complete(n);
  return n;
}

// The steps as the sheet makes them: the numbers written and read back through the layout of
// the shape, A and w from the sheet where it gives g, and the words made from what was read.
std::vector<std::string> plain_steps(const Setting& s, const Key& key, bool own_line,
                                     std::string* result_text = nullptr) {
  Numbers written = numbers_of(s, key);
  const std::uint32_t shape =
      solution_shape(written.A, written.w, written.B, written.v, written.worked);
  Int128 room[30];
  const std::size_t count = solution_numbers(written, shape, own_line, room);
  EXPECT_LE(count, 30u);
  Numbers read;
  read_solution_numbers(std::span<const Int128>(room, count), shape, own_line, read);
  if (!own_line) {
    read.A = written.A;
    read.w = written.w;
  }
  std::vector<std::string> lines;
  for (const SolutionStep& step : solution_steps(read, shape, own_line)) {
    lines.push_back(plain_text(step));
  }
  if (result_text) *result_text = plain_text(result(read, shape));
  return lines;
}

using Lines = std::vector<std::string>;

// Each case in the school method, worked out by hand: the built-in line g: X = (1 | 2 | 3) +
// s · (−1 | 5 | 7), an axis direction (rows with w_i = 0), a direction that is not primitive (s
// a fraction), and the distance asked (n = w × v first).
TEST(LinesWords, WorkedSolutionsStepByStep) {
  const Setting built_in = line({1, 2, 3}, {-1, 5, 7});
  const Setting axis = line({1, -1, 0}, {0, 0, 1});
  const Setting halves = line({1, 2, 3}, {2, 2, 4}, -20, 20, 5, true);
  const Setting primitive = line({1, 2, 3}, {1, 1, 2}, -20, 20, 5, true);
  const struct {
    const char* what;
    Setting setting;
    Key key;
    bool own_line;
    Lines steps;
    std::string result;
  } cases[] = {
      {"schneidend: s = t = -1 from rows 1 and 2, the check in row 3",
       built_in,
       {{4, 2, 1}, {2, 5, 5}},
       false,
       {"Richtungen: r = 2 / (−1) = −2", "r = 5 / 5 = 1", "r = 5 / 7",
        "gleichsetzen: X = (1 | 2 | 3) + s · (−1 | 5 | 7) = (4 | 2 | 1) + t · (2 | 5 | 5)",
        "x₁ = 1 + (−1) · s = 4 + 2 · t", "x₂ = 2 + 5 · s = 2 + 5 · t", "s = −1", "t = −1",
        "Probe: x₃ = 3 + 7 · (−1) = −4 = 1 + 5 · (−1)", "Lage = schneidend",
        "S = A + s · w = (1 | 2 | 3) + (−1) · (−1 | 5 | 7) = (2 | −3 | −4)"},
       "Die Geraden g und h schneiden sich im Punkt S(2 | −3 | −4)."},
      {"identisch: one s in every row",
       built_in,
       {{0, 7, 10}, {1, -5, -7}},
       false,
       {"Richtungen: r = 1 / (−1) = −1", "r = −5 / 5 = −1", "r = −7 / 7 = −1",
        "Punktprobe: s = (0 − 1) / (−1) = 1", "s = (7 − 2) / 5 = 1", "s = (10 − 3) / 7 = 1",
        "Lage = identisch"},
       "Die Geraden g und h sind identisch."},
      {"parallel: the rows give different s",
       built_in,
       {{10, 5, 1}, {1, -5, -7}},
       true,
       {"Richtungen: r = 1 / (−1) = −1", "r = −5 / 5 = −1", "r = −7 / 7 = −1",
        "Punktprobe: s = (10 − 1) / (−1) = −9", "s = (5 − 2) / 5 = 3 / 5",
        "s = (1 − 3) / 7 = −2 / 7", "Lage = parallel"},
       "Die Geraden g und h sind parallel und nicht identisch."},
      {"windschief: s and t fractions, the check fails",
       built_in,
       {{0, 1, -7}, {7, -1, 1}},
       false,
       {"Richtungen: r = 7 / (−1) = −7", "r = −1 / 5", "r = 1 / 7",
        "gleichsetzen: X = (1 | 2 | 3) + s · (−1 | 5 | 7) = (0 | 1 | −7) + t · (7 | −1 | 1)",
        "x₁ = 1 + (−1) · s = 0 + 7 · t", "x₂ = 2 + 5 · s = 1 + (−1) · t", "s = −4 / 17",
        "t = 3 / 17", "Probe: x₃ = 3 + (7 · (−4)) / 17 = 23 / 17 ≠ −116 / 17 = −7 + (1 · 3) / 17",
        "Lage = windschief"},
       "Die Geraden g und h sind windschief."},
      {"rows with w_i = 0, and the rows 1 and 3 where rows 1 and 2 have no determinant",
       axis,
       {{3, 1, 2}, {1, 1, 0}},
       false,
       {"Richtungen: r · 0 = 0 ≠ 1", "r · 0 = 0 ≠ 1", "r = 0 / 1 = 0",
        "gleichsetzen: X = (1 | −1 | 0) + s · (0 | 0 | 1) = (3 | 1 | 2) + t · (1 | 1 | 0)",
        "x₁ = 1 + 0 · s = 3 + 1 · t", "x₃ = 0 + 1 · s = 2 + 0 · t", "s = 2", "t = −2",
        "Probe: x₂ = −1 + 0 · 2 = −1 = 1 + 1 · (−2)", "Lage = schneidend",
        "S = A + s · w = (1 | −1 | 0) + 2 · (0 | 0 | 1) = (1 | −1 | 2)"},
       "Die Geraden g und h schneiden sich im Punkt S(1 | −1 | 2)."},
      {"identisch by its own rows on the axis: a row of the point test with w_i = 0",
       axis,
       {{1, -1, 5}, {0, 0, 1}},
       false,
       {"Richtungen: r · 0 = 0", "r · 0 = 0", "r = 1 / 1 = 1", "Punktprobe: s · 0 = 1 − 1",
        "s · 0 = −1 + 1", "s = (5 − 0) / 1 = 5", "Lage = identisch"},
       "Die Geraden g und h sind identisch."},
      {"windschief with the distance on the sheet's line: the conditions with their numbers",
       halves,
       {{-4, -20, -16}, {0, 1, 2}},
       false,
       {"Richtungen: n = w × v = (2 | 2 | 4) × (0 | 1 | 2) = (0 | −4 | 2)",
        "(B − A) · n = (−4 − 1) · 0 + (−20 − 2) · (−4) + (−16 − 3) · 2 = 50", "Lage = windschief",
        "Lot: Q − P = B − A + t · v − s · w", "(Q − P) · w = −130 + 10 · t − 24 · s = 0",
        "(Q − P) · v = −60 + 5 · t − 10 · s = 0", "s = −5 / 2", "t = 7",
        "P = A + s · w = (1 | 2 | 3) − 5 / 2 · (2 | 2 | 4) = (−4 | −3 | −7)",
        "Q = B + t · v = (−4 | −20 | −16) + 7 · (0 | 1 | 2) = (−4 | −13 | −2)",
        "d(g, h) = |PQ| = √(0² + (−10)² + 5²) = √125 = 5 · √5"},
       "Die Geraden g und h sind windschief. Fußpunkte des gemeinsamen Lots: P(−4 | −3 | −7) auf "
       "g und Q(−4 | −13 | −2) auf h; Abstand d(g, h) = 5 · √5."},
      {"the same on a line of its own, whose w is primitive: the conditions without their "
       "coefficients",
       primitive,
       {{-4, -20, -16}, {0, 1, 2}},
       true,
       {"Richtungen: n = w × v = (1 | 1 | 2) × (0 | 1 | 2) = (0 | −2 | 1)",
        "(B − A) · n = (−4 − 1) · 0 + (−20 − 2) · (−2) + (−16 − 3) · 1 = 25", "Lage = windschief",
        "Lot: Q − P = B − A + t · v − s · w", "(Q − P) · w = 0", "(Q − P) · v = 0", "s = −5",
        "t = 7", "P = A + s · w = (1 | 2 | 3) + (−5) · (1 | 1 | 2) = (−4 | −3 | −7)",
        "Q = B + t · v = (−4 | −20 | −16) + 7 · (0 | 1 | 2) = (−4 | −13 | −2)",
        "d(g, h) = |PQ| = √(0² + (−10)² + 5²) = √125 = 5 · √5"},
       "Die Geraden g und h sind windschief. Fußpunkte des gemeinsamen Lots: P(−4 | −3 | −7) auf "
       "g und Q(−4 | −13 | −2) auf h; Abstand d(g, h) = 5 · √5."},
      {"identisch with the distance asked: parallel directions by n = 0",
       line({1, 2, 3}, {-1, 5, 7}, -10, 10, 7, true),
       {{0, 7, 10}, {1, -5, -7}},
       false,
       {"Richtungen: n = w × v = (−1 | 5 | 7) × (1 | −5 | −7) = (0 | 0 | 0)",
        "Punktprobe: s = (0 − 1) / (−1) = 1", "s = (7 − 2) / 5 = 1", "s = (10 − 3) / 7 = 1",
        "Lage = identisch"},
       "Die Geraden g und h sind identisch."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string result_text;
    EXPECT_EQ(plain_steps(c.setting, c.key, c.own_line, &result_text), c.steps);
    EXPECT_EQ(result_text, c.result);
  }
}

// Every exercise of the pools of small boxes takes at most the 30 numbers of a solution's
// template, on a line of its own too (whose w is primitive, as every line drawn for an exercise
// is), and its words are the same from the numbers read back as from the numbers themselves.
TEST(LinesWords, EverySolutionFitsItsTemplateAndReadsBack) {
  const Setting settings[] = {
      line({1, 2, 3}, {-1, 5, 7}, -3, 3, 7), line({1, 2, 3}, {2, 2, 4}, -4, 4, 3, true),
      line({0, 0, 0}, {1, 0, 0}, -2, 3, 2, true), line({1, -1, 0}, {0, 0, 1}, -3, 3, 2)};
  int exercises = 0;
  for (const Setting& s : settings) {
    for (const Case lage : kCases) {
      const Pool pool(s, lage);
      // Every exercise of the small pools, every so many of the large ones.
      std::int64_t size = 0;
      pool.list(0, 1, [&](const Key&) { ++size; });
      const std::int64_t stride = std::max<std::int64_t>(1, size / 2000);
      std::int64_t place = 0;
      pool.list(0, 1, [&](const Key& key) {
        if (place++ % stride != 0) return;
        for (const bool own : {false, true}) {
          if (own && gcd3(convert<Int128>(s.w)) != 1) continue;
          Numbers n = numbers_of(s, key);
          const std::uint32_t shape = solution_shape(n.A, n.w, n.B, n.v, n.worked);
          ASSERT_LT(shape, 1u << 16);
          ASSERT_EQ(case_of_shape(shape), lage);
          Int128 room[31];
          const std::size_t count = solution_numbers(n, shape, own, std::span(room, 31));
          ASSERT_LE(count, 30u) << s << " " << key;
          Numbers read;
          read_solution_numbers(std::span<const Int128>(room, count), shape, own, read);
          read.A = n.A;
          read.w = n.w;
          std::vector<std::string> direct, from_read;
          for (const SolutionStep& step : solution_steps(n, shape, own)) {
            direct.push_back(plain_text(step));
          }
          for (const SolutionStep& step : solution_steps(read, shape, own)) {
            from_read.push_back(plain_text(step));
          }
          ASSERT_EQ(direct, from_read) << s << " " << key;
          EXPECT_EQ(plain_text(result(n, shape)), plain_text(result(read, shape)));
          ++exercises;
        }
      });
    }
  }
  EXPECT_GT(exercises, 1000);
}

TEST(LinesWords, TheTaskAsksTheSameForEveryCase) {
  EXPECT_EQ(plain_text(task({4, 2, 1}, {2, 5, 5}, false)),
            "Gegeben ist außerdem die Gerade h: X = (4 | 2 | 1) + t · (2 | 5 | 5). Untersuche die "
            "gegenseitige Lage der Geraden g und h. Schneiden sie sich, so berechne ihren "
            "Schnittpunkt S.");
  EXPECT_EQ(plain_text(task({4, -2, 1}, {2, 5, 5}, true)),
            "Gegeben ist außerdem die Gerade h: X = (4 | −2 | 1) + t · (2 | 5 | 5). Untersuche die "
            "gegenseitige Lage der Geraden g und h. Schneiden sie sich, so berechne ihren "
            "Schnittpunkt S. Sind sie windschief, so berechne die Fußpunkte P auf g und Q auf h "
            "ihres gemeinsamen Lots und den Abstand d(g, h).");
  const Givens g = line_givens({1, 2, 3}, {-1, 5, 7});
  EXPECT_EQ(plain_text(g.sentence),
            "Die Gerade g hat den Aufpunkt A(1 | 2 | 3) und den Richtungsvektor w(−1 | 5 | 7)");
  EXPECT_EQ(plain_text(g.equation), "g: X = (1 | 2 | 3) + s · (−1 | 5 | 7)");
}

// The hints of the cases name the mistake of each other case; s and t swapped give the points of
// the other parameter; the feet swapped give the other foot.
TEST(LinesWords, TypicalMistakes) {
  for (const Case lage : kCases) {
    const std::vector<AnswerMistake> m = case_mistakes(lage);
    ASSERT_EQ(m.size(), 3u);
    for (const AnswerMistake& mistake : m) {
      EXPECT_NE(mistake.choice, static_cast<std::size_t>(lage));
      EXPECT_EQ(mistake.hint.find_first_of("}#~/\"\\"), std::string_view::npos) << mistake.hint;
    }
  }
  EXPECT_NE(case_mistakes(Case::kParallel)[0].hint.find("Punktprobe"), std::string_view::npos);
  EXPECT_EQ(case_mistakes(Case::kSkew)[2].choice, static_cast<std::size_t>(Case::kIntersecting));
  EXPECT_NE(case_mistakes(Case::kSkew)[2].hint.find("dritte Zeile"), std::string_view::npos);

  // S = (1 | -1 | 2) with s = 2 and t = -2: A + t * w and B + s * v.
  const Setting axis = line({1, -1, 0}, {0, 0, 1});
  const Key meeting{{3, 1, 2}, {1, 1, 0}};
  const std::vector<PointMistake> swapped =
      meeting_mistakes(axis, meeting, worked_of(axis, meeting));
  ASSERT_EQ(swapped.size(), 2u);
  EXPECT_EQ(swapped[0].point, Vector3(1, -1, -2));
  EXPECT_EQ(swapped[1].point, Vector3(5, 3, 2));
  // Where s = t, both give S itself and are left out.
  const Setting built_in = line({1, 2, 3}, {-1, 5, 7});
  const Key same{{4, 2, 1}, {2, 5, 5}};
  EXPECT_TRUE(meeting_mistakes(built_in, same, worked_of(built_in, same)).empty());

  // P = (-4 | -3 | -7), Q = (-4 | -13 | -2), s = -5/2, t = 7.
  const Setting halves = line({1, 2, 3}, {2, 2, 4}, -20, 20, 5, true);
  const Key skew{{-4, -20, -16}, {0, 1, 2}};
  const Worked x = worked_of(halves, skew);
  const std::vector<PointMistake> on_g = foot_mistakes(halves, skew, x, true);
  ASSERT_EQ(on_g.size(), 2u);
  EXPECT_EQ(on_g[0].point, Vector3(-4, -13, -2));
  EXPECT_EQ(on_g[1].point, Vector3(15, 16, 31));
  const std::vector<PointMistake> on_h = foot_mistakes(halves, skew, x, false);
  ASSERT_EQ(on_h.size(), 2u);
  EXPECT_EQ(on_h[0].point, Vector3(-4, -3, -7));
  EXPECT_EQ(on_h[1].point, Vector3(-4, -22.5, -21));
  EXPECT_FALSE(on_h[1].whole);
  for (const PointMistake& m : on_g) {
    EXPECT_EQ(m.hint.find_first_of("}#~/\"\\"), std::string_view::npos) << m.hint;
  }
}

}  // namespace
}  // namespace aufgaben::gerade_gerade
