// The selection of a sheet: uniform within each case and each listed case equally likely, by
// chi-square against the pools by their definition; the cases equally often on a mixed sheet;
// lines of their own; every exercise of the pools in their order; and the cases known to have
// none.
#include "families/gerade_gerade/selection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "families/gerade_gerade/definition_testing.h"

namespace aufgaben::gerade_gerade {
namespace {

using definition::tuple_of;

Setting setting(Point32 A, Point32 w, int L, int U, int M, bool distance = false) {
  Setting s;
  s.A = A;
  s.w = w;
  s.lower = L;
  s.upper = U;
  s.direction_bound = M;
  s.distance = distance;
  return s;
}

std::vector<Item> items_of(const ExerciseSelection& selection) {
  std::vector<Item> items;
  for (std::size_t i = 0; i < selection.size(); ++i) {
    ExerciseItem room;
    selection.item(i, room);
    items.push_back(room.as<Item>());
  }
  return items;
}

// Pearson's statistic of `counts` against `expected`; it stays below its mean k - 1 plus five
// of its standard deviations sqrt(2 (k - 1)) but with a chance far below 10^-5.
void expect_chi_square(const std::vector<double>& counts, const std::vector<double>& expected,
                       const std::string& what) {
  ASSERT_EQ(counts.size(), expected.size());
  double chi = 0;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    chi += (counts[i] - expected[i]) * (counts[i] - expected[i]) / expected[i];
  }
  const double k = static_cast<double>(counts.size()) - 1;
  EXPECT_LT(chi, k + 5 * std::sqrt(2 * k))
      << what << ": chi-square " << chi << " with " << k << " degrees of freedom";
}

// Sheets of one exercise, each with a seed of its own: each listed case with exercises comes
// with the chance 1 / (such cases), and within it each exercise of its pool by the definition
// equally likely. On small boxes whose pools hold a few dozen exercises each, and an empty
// case (parallel beyond M) listed among them.
TEST(Selection, EachCaseEquallyLikelyAndUniformWithinIt) {
  const struct {
    Setting setting;
    std::vector<Case> cases;
  } sheets[] = {
      {setting({0, 0, 0}, {1, 1, 0}, 0, 2, 1), {Case::kIdentical, Case::kParallel}},
      {setting({1, 1, 1}, {1, 0, 0}, 0, 2, 1),
       {Case::kIdentical, Case::kParallel, Case::kIntersecting}},
      {setting({0, 0, 0}, {1, 2, 2}, 0, 2, 1), {Case::kParallel, Case::kIntersecting}},
      {setting({0, 0, 0}, {1, 0, 0}, -1, 1, 1, true), {Case::kIntersecting, Case::kSkew}},
  };
  for (const auto& [s, cases] : sheets) {
    SCOPED_TRACE(testing::Message() << s);
    const std::map<Case, definition::Lines> pools = definition::pools_by_definition(s);
    std::map<std::tuple<int, int, int, int, int, int>, std::size_t> cell;
    std::vector<double> expected;
    std::size_t open = 0;
    for (const Case c : cases) open += !pools.at(c).empty();
    ASSERT_GE(open, 1u);
    for (const Case c : cases) {
      for (const auto& key : pools.at(c)) {
        cell[key] = expected.size();
        expected.push_back(1.0 / static_cast<double>(open * pools.at(c).size()));
      }
    }
    ASSERT_GT(expected.size(), 10u);
    ASSERT_LT(expected.size(), 400u);
    const int draws = 60 * static_cast<int>(expected.size());
    std::vector<double> counts(expected.size(), 0);
    for (int seed = 1; seed <= draws; ++seed) {
      const std::unique_ptr<ExerciseSelection> one =
          select_exercises({s, cases, false}, 1, static_cast<std::uint64_t>(seed), 1);
      ASSERT_EQ(one->size(), 1u);
      const Item item = items_of(*one)[0];
      const auto at = cell.find(tuple_of(item.key));
      ASSERT_NE(at, cell.end()) << item.key << " is in no listed pool";
      ASSERT_TRUE(pools.at(item.lage).contains(tuple_of(item.key)));
      counts[at->second] += 1;
    }
    for (double& e : expected) e *= draws;
    expect_chi_square(counts, expected, "the exercises of sheets of one");
  }
}

// A sheet of many from pools that each hold more: the cases come equally often, each exercise
// once, each of its listed case and on the sheet's line.
TEST(Selection, CasesComeEquallyOftenOnAMixedSheet) {
  const Setting s = setting({1, 2, 3}, {-1, 5, 7}, -10, 10, 7);
  const std::vector<Case> cases = {Case::kParallel, Case::kIntersecting, Case::kSkew};
  const std::unique_ptr<ExerciseSelection> sheet = select_exercises({s, cases, false}, 600, 9, 4);
  ASSERT_EQ(sheet->size(), 600u);
  EXPECT_EQ(sheet->outcome().kind, SelectionOutcome::Kind::kSheet);
  std::vector<double> counts(3, 0);
  std::set<std::tuple<int, int, int, int, int, int>> seen;
  for (const Item& item : items_of(*sheet)) {
    EXPECT_EQ(item.A, s.A);
    EXPECT_EQ(item.w, s.w);
    EXPECT_TRUE(seen.insert(tuple_of(item.key)).second);
    EXPECT_EQ(exercise_of(s, item.key).lage, item.lage);
    counts[static_cast<std::size_t>(std::find(cases.begin(), cases.end(), item.lage) -
                                    cases.begin())] += 1;
  }
  expect_chi_square(counts, {200, 200, 200}, "the cases of the sheet");
  // A case that runs out leaves the others: both identical lines, and the rest parallel.
  const std::unique_ptr<ExerciseSelection> few =
      select_exercises({s, {Case::kIdentical, Case::kParallel}, false}, 50, 3, 1);
  ASSERT_EQ(few->size(), 50u);
  int identical = 0;
  for (const Item& item : items_of(*few)) identical += item.lage == Case::kIdentical;
  EXPECT_EQ(identical, 2);
}

// Lines of their own: each exercise's line is drawn in the range with a direction of H(M), its
// exercise is of its case for that line, the cases come equally often, and the sheet says how
// many it drew.
TEST(Selection, LinesOfTheirOwnDrawTheirCaseEquallyOften) {
  const Setting s = setting({1, 2, 3}, {-1, 5, 7}, -10, 10, 5);
  const std::vector<Case> cases(kCases.begin(), kCases.end());
  const std::unique_ptr<ExerciseSelection> sheet = select_exercises({s, cases, true}, 400, 11, 1);
  ASSERT_EQ(sheet->size(), 400u);
  EXPECT_EQ(sheet->outcome().available.exact, 400u);
  std::vector<double> counts(4, 0);
  std::set<Point32> anchors;
  for (const Item& item : items_of(*sheet)) {
    const Setting own = with_line(s, item.A, item.w);
    ASSERT_TRUE(is_valid(own));
    for (int i = 1; i <= 3; ++i) {
      EXPECT_TRUE(item.A[i] >= -10 && item.A[i] <= 10);
      EXPECT_LE(std::abs(item.w[i]), 5);
      EXPECT_LE(std::abs(item.key.v[i]), 5);
      EXPECT_TRUE(item.key.B[i] >= -10 && item.key.B[i] <= 10);
    }
    EXPECT_TRUE(is_direction(convert<Int128>(item.w)));
    EXPECT_TRUE(is_direction(convert<Int128>(item.key.v)));
    const Exercise e = exercise_of(own, item.key);
    EXPECT_EQ(e.lage, item.lage);
    if (item.lage == Case::kIntersecting) {
      EXPECT_TRUE(e.meeting.has_value());
    }
    anchors.insert(item.A);
    counts[static_cast<std::size_t>(item.lage)] += 1;
  }
  EXPECT_GT(anchors.size(), 300u) << "each exercise draws a line of its own";
  expect_chi_square(counts, {100, 100, 100, 100}, "the cases of lines of their own");
  // The same seed, the same sheet.
  const std::unique_ptr<ExerciseSelection> again = select_exercises({s, cases, true}, 400, 11, 4);
  const std::vector<Item> first = items_of(*sheet), second = items_of(*again);
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(tuple_of(first[i].key), tuple_of(second[i].key));
    EXPECT_EQ(first[i].A, second[i].A);
  }
}

// Without a size, every exercise of the listed pools in the order of the cases, and their
// sizes for the sheet's head; an empty selection says so.
TEST(Selection, EveryExerciseOfTheListedPools) {
  const Setting s = setting({0, 0, 0}, {1, 1, 0}, -2, 2, 2);
  const std::map<Case, definition::Lines> pools = definition::pools_by_definition(s);
  const std::vector<Case> cases = {Case::kIdentical, Case::kIntersecting};
  const std::unique_ptr<ExerciseSelection> all = select_exercises({s, cases, false}, {}, 1, 2);
  EXPECT_FALSE(all->drawn());
  const std::size_t size = pools.at(Case::kIdentical).size() + pools.at(Case::kIntersecting).size();
  EXPECT_FALSE(all->outcome().available.estimated);
  EXPECT_EQ(all->outcome().available.exact, size);
  std::vector<Case> order;
  std::size_t n = 0;
  all->for_each([&](const ExerciseItem& room) {
    const Item& item = room.as<Item>();
    EXPECT_TRUE(pools.at(item.lage).contains(tuple_of(item.key)));
    if (order.empty() || order.back() != item.lage) order.push_back(item.lage);
    ++n;
    return true;
  });
  EXPECT_EQ(n, size);
  EXPECT_EQ(order, cases);
  // Stopped by the writer: no more after it says so.
  n = 0;
  all->for_each([&](const ExerciseItem&) { return ++n < 3; });
  EXPECT_EQ(n, 3u);

  const Setting point = setting({0, 0, 0}, {1, 1, 0}, 0, 0, 2);
  EXPECT_EQ(select_exercises({point, {Case::kIntersecting}, false}, 5, 1, 1)->outcome().kind,
            SelectionOutcome::Kind::kEmpty);
  EXPECT_EQ(select_exercises({point, {Case::kIntersecting}, false}, {}, 1, 1)->outcome().kind,
            SelectionOutcome::Kind::kEmpty);
}

// The cases known to be empty without a draw: parallel directions beyond M, a range too
// narrow for a point S, and never a case of lines of their own.
TEST(Selection, CasesWithoutExercisesAreKnownWhereTheyAreEmpty) {
  const std::vector<Case> all(kCases.begin(), kCases.end());
  EXPECT_EQ(cases_without_exercises({setting({1, 2, 3}, {-1, 5, 7}, -10, 10, 5), all, false}),
            (std::vector<Case>{Case::kIdentical, Case::kParallel}));
  EXPECT_TRUE(
      cases_without_exercises({setting({1, 2, 3}, {-1, 5, 7}, -10, 10, 7), all, false}).empty());
  // The box [0, 0]^3 holds A alone: no B != A on g, no S != A, and the one point is on g.
  EXPECT_EQ(cases_without_exercises({setting({0, 0, 0}, {1, 0, 0}, 0, 0, 3), all, false}), all);
  EXPECT_TRUE(
      cases_without_exercises({setting({1, 2, 3}, {-1, 5, 7}, 0, 0, 1), all, true}).empty());
  // Each case said empty has no exercise by the definition.
  for (const Setting& s :
       {setting({3, 3, 3}, {1, 2, 0}, 0, 2, 1), setting({0, 0, 0}, {1, 1, 1}, 0, 1, 1)}) {
    const std::map<Case, definition::Lines> pools = definition::pools_by_definition(s);
    for (const Case c : cases_without_exercises({s, all, false})) {
      EXPECT_TRUE(pools.at(c).empty()) << s << " " << name(c);
    }
  }
}

}  // namespace
}  // namespace aufgaben::gerade_gerade
