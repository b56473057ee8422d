#include "search/exercise_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "search/distinct_exercises.h"
#include "search/search_testing.h"
#include "search/whole_setting.h"

namespace aufgaben {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

auto search_order(const Exercise& e) { return std::tuple(e.t, e.u[2], e.u[3], e.k); }

void expect_same_sequence(const Parameters& p, const std::vector<Exercise>& expected,
                          const std::vector<Exercise>& got) {
  const std::ptrdiff_t at = first_difference(expected, got);
  if (at < 0) return;
  const auto i = static_cast<std::size_t>(at);
  ADD_FAILURE() << p << ": " << expected.size() << " expected, " << got.size() << " found; at " << i
                << " expected " << (i < expected.size() ? expected[i] : Exercise{}) << ", got "
                << (i < got.size() ? got[i] : Exercise{});
}

// Exact, in search order, and within the bound on tries.
void expect_sound(const Parameters& p, const std::vector<Exercise>& found,
                  const SearchCounters& counters) {
  for (std::size_t i = 0; i < found.size(); ++i) {
    ASSERT_TRUE(is_exact_exercise(p, found[i])) << p << ": " << found[i];
    if (i > 0) {
      ASSERT_LT(search_order(found[i - 1]), search_order(found[i])) << p;
    }
  }
  EXPECT_LE(counters.tries, tries_bound(p, counters, true)) << p;
}

TEST(ExerciseSearch, BuiltInSettings) {
  const std::vector<Exercise> found = exercises_of(Parameters{});
  ASSERT_EQ(found.size(), 202u);

  EXPECT_EQ(found.front().t, -1);
  EXPECT_EQ(found.front().u, Vector3(-8, -10, 6));
  EXPECT_EQ(found.front().k, -1);
  EXPECT_EQ(found.front().R, Vector3(10, 7, -10));
  EXPECT_EQ(found.front().F, Vector3(2, -3, -4));
  EXPECT_EQ(found.back().t, 1);
  EXPECT_EQ(found.back().u, Vector3(8, 3, -1));
  EXPECT_EQ(found.back().k, 1);
  EXPECT_EQ(found.back().R, Vector3(8, 10, 9));
  EXPECT_EQ(found.back().F, Vector3(0, 7, 10));

  std::set<std::tuple<double, double, double, double, double, double>> pairs;
  int zero_direction[2] = {0, 0};
  for (const Exercise& e : found) {
    ASSERT_TRUE(e.t == -1 || e.t == 1) << e;
    EXPECT_EQ(e.F, e.t == -1 ? Vector3(2, -3, -4) : Vector3(0, 7, 10));
    pairs.emplace(e.R[1], e.R[2], e.R[3], e.F[1], e.F[2], e.F[3]);
    if (e.u[2] == 0 && e.u[3] == 0) {
      EXPECT_EQ(e.R, e.F);
      ++zero_direction[e.t > 0];
    }
  }
  EXPECT_EQ(pairs.size(), 59u);
  EXPECT_EQ(zero_direction[0], 20);
  EXPECT_EQ(zero_direction[1], 20);
}

TEST(ExerciseSearch, KnownCases) {
  struct Case {
    Parameters parameters;
    std::size_t count;
    std::size_t zero_direction;
  } cases[] = {
      {make_parameters({0, 0, 0}, {1, 0, 0}, -1, 1), 36, 4},
      {make_parameters({0, 0, 0}, {2, 1, 1}, -2, 2), 20, 8},
      {make_parameters({1, 5, 6}, {-1, 5, 7}, -10, 10), 262, 40},
      {make_parameters({1, 2, 3}, {0, 5, 7}, -10, 10), 0, 0},
      {make_parameters({1, 2, 3}, {-1, 5, 7}, 10, -10), 0, 0},
      {make_parameters({1, 2, 3}, {-1, 5, 7}, 3, 3), 0, 0},
      {make_parameters({0, 0, 0}, {1, 0, 0}, 0, 0), 0, 0},
      {make_parameters({1, 2, 3}, {-1, 5, 7}, kMax, kMax), 0, 0},
      {make_parameters({1, 2, 3}, {-1, 5, 7}, kMin, kMin), 0, 0},
  };
  for (const Case& c : cases) {
    const std::vector<Exercise> found = exercises_of(c.parameters);
    EXPECT_EQ(found.size(), c.count) << c.parameters;
    std::size_t zero_direction = 0;
    for (const Exercise& e : found) zero_direction += e.R == e.F;
    EXPECT_EQ(zero_direction, c.zero_direction) << c.parameters;
    expect_same_sequence(c.parameters, literal_exercises_of(c.parameters), found);
  }
}

TEST(ExerciseSearch, OddSumsNeverGiveWholeU1) {
  const std::vector<Exercise> found = exercises_of(make_parameters({0, 0, 0}, {2, 1, 1}, -2, 2));
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found.front().t, -1);
  EXPECT_EQ(found.front().u, Vector3(1, -1, -1));
  EXPECT_EQ(found.front().k, 1);
  EXPECT_EQ(found.front().R, Vector3(-1, -2, -2));
  EXPECT_EQ(found.front().F, Vector3(-2, -1, -1));
  for (const Exercise& e : found) {
    EXPECT_EQ(static_cast<int>(e.u[2] + e.u[3]) % 2, 0) << e;
  }
}

TEST(ExerciseSearch, KeepsTheNegativeZeroOfU1) {
  // w = (-1, 5, 7), u2 = -7, u3 = 5: (-5 * -7 - 7 * 5) / -1 is -0 in double arithmetic.
  bool seen = false;
  for (const Exercise& e : exercises_of(Parameters{})) {
    if (e.u[2] == -7 && e.u[3] == 5) {
      seen = true;
      EXPECT_TRUE(std::signbit(e.u[1])) << e;
      EXPECT_FALSE(std::signbit(e.F[1]) || std::signbit(e.R[1]));
    }
  }
  EXPECT_TRUE(seen);
}

TEST(ExerciseSearch, StopsWhenTheVisitorSaysSo) {
  EXPECT_EQ(exercises_of(Parameters{}, 5).size(), 5u);
}

// Both searches over thousands of random narrow settings: the same exercises, bit for bit.
TEST(ExerciseSearch, AgreesWithTheLiteralEnumeration) {
  std::mt19937_64 random(20261216);
  auto pick = [&](int lo, int hi) {
    return static_cast<int>(lo + static_cast<int>(random() % static_cast<unsigned>(hi - lo + 1)));
  };
  std::size_t total = 0, non_empty = 0;
  for (int round = 0; round < 5000; ++round) {
    const int lower = pick(-7, 4);
    const int upper = lower + pick(-2, 10);
    // Mostly an anchor near the range, sometimes far outside it.
    const bool far = round % 4 == 0;
    auto coordinate = [&] { return double(far ? pick(-20, 20) : pick(lower - 2, upper + 2)); };
    Parameters p = make_parameters({coordinate(), coordinate(), coordinate()},
                                   {double(pick(-4, 4)), double(pick(-4, 4)), double(pick(-4, 4))},
                                   lower, upper);
    if (round % 7 == 0) p.w[1] = 0;
    const std::vector<Exercise> expected = literal_exercises_of(p);
    SearchCounters counters;
    const std::vector<Exercise> found =
        exercises_of(p, std::numeric_limits<std::size_t>::max(), &counters);
    expect_same_sequence(p, expected, found);
    EXPECT_LE(counters.tries, tries_bound(p, counters, true)) << p;
    // Without the zero direction: the same but for u = 0, within its own bound.
    std::vector<Exercise> with_perpendicular;
    std::copy_if(expected.begin(), expected.end(), std::back_inserter(with_perpendicular),
                 [](const Exercise& e) { return e.R != e.F; });
    SearchCounters without_zero;
    expect_same_sequence(
        p, with_perpendicular,
        exercises_of(p, std::numeric_limits<std::size_t>::max(), &without_zero, false));
    EXPECT_LE(without_zero.tries, tries_bound(p, without_zero, false)) << p;
    if (HasFailure()) return;
    total += expected.size();
    non_empty += !expected.empty();
  }
  // The random settings must exercise the search, not only its trivial cases.
  EXPECT_GT(non_empty, 300u);
  EXPECT_GT(total, 20000u);
}

// Spans of t searched one after the other deliver the whole search, bit for bit: cut at random
// places, including spans of one t, spans beyond the foot points and empty ones, on narrow
// settings and on wider ones where the sparse families of lines take over.
TEST(ExerciseSearch, AdjoiningSpansOfTDeliverTheWholeSearchInTurn) {
  std::mt19937_64 random(20261217);
  std::vector<Parameters> settings = {make_parameters({1, 2, 3}, {-1, 5, 7}, -40, 40),
                                      make_parameters({0, 0, 0}, {3, 1, 7}, -60, 25),
                                      make_parameters({5, -9, 2}, {1, 20, 31}, -50, 50)};
  for (int i = 0; i < 300; ++i) settings.push_back(random_narrow_setting(random));
  for (const Parameters& p : settings) {
    for (const bool zero_direction : {true, false}) {
      const std::vector<Exercise> whole =
          exercises_of(p, std::numeric_limits<std::size_t>::max(), nullptr, zero_direction);
      const FootPointRange feet = foot_point_t_range(p);
      std::vector<Exercise> in_turn;
      FunctionVisitor collect([&](const Exercise& e) {
        in_turn.push_back(e);
        return true;
      });
      std::int64_t first = std::min<std::int64_t>(feet.first, 0) - 3;
      const std::int64_t end = std::max<std::int64_t>(feet.last, 0) + 3;
      while (first <= end) {
        if (random() % 5 == 0) search_exercises_in(p, first, first - 1, collect, zero_direction);
        const std::int64_t last = first + static_cast<std::int64_t>(random() % 4);
        search_exercises_in(p, first, last, collect, zero_direction);
        first = last + 1;
      }
      EXPECT_EQ(first_difference(whole, in_turn), -1) << p << " " << zero_direction;
      if (HasFailure()) return;
    }
  }
}

// Without opposites, the search leaves out only candidates that are not the first with their
// R, and in a symmetric range all candidates whose u leads above 0: the first candidates are
// the same, in the same order, on narrow settings (symmetric or not) and wider ones.
TEST(ExerciseSearch, WithoutOppositesLosesNoFirstCandidate) {
  std::mt19937_64 random(20261218);
  std::vector<Parameters> settings = {make_parameters({1, 2, 3}, {-1, 5, 7}, -40, 40),
                                      make_parameters({5, -9, 2}, {1, 20, 31}, -50, 50),
                                      make_parameters({0, 0, 0}, {3, 1, 7}, -60, 25)};
  for (int i = 0; i < 400; ++i) {
    Parameters p = random_narrow_setting(random);
    if (i % 2 == 0) p.lower = -p.upper;
    settings.push_back(p);
  }
  std::size_t left_out = 0;
  for (const Parameters& p : settings) {
    const WholeSetting s = whole_setting(p);
    const FootPointRange feet = foot_point_t_range(p);
    auto firsts = [&](bool without_opposites, std::size_t* others) {
      std::vector<Exercise> found;
      FunctionVisitor collect([&](const Exercise& e) {
        if (is_first_with_its_R(s, e)) {
          found.push_back(e);
        } else if (others != nullptr) {
          ++*others;
        }
        return true;
      });
      search_exercises_in(p, feet.first, feet.last, collect, false, without_opposites);
      return found;
    };
    std::size_t all_others = 0, kept_others = 0;
    const std::vector<Exercise> every = firsts(false, &all_others);
    EXPECT_EQ(first_difference(every, firsts(true, &kept_others)), -1) << p;
    if (p.lower == -p.upper) {
      // None of the candidates leading above 0 is delivered.
      FunctionVisitor leading([&](const Exercise& e) {
        EXPECT_TRUE(e.u[2] < 0 || (e.u[2] == 0 && e.u[3] < 0)) << p << " " << e.u;
        return !HasFailure();
      });
      search_exercises_in(p, feet.first, feet.last, leading, false, true);
    } else {
      EXPECT_EQ(kept_others, all_others) << p;
    }
    left_out += all_others - kept_others;
    if (HasFailure()) return;
  }
  EXPECT_GT(left_out, 10000u);
}

TEST(ExerciseSearch, RangesAwayFromZero) {
  const Parameters cases[] = {
      make_parameters({1, -15, 26}, {1, 2, -2}, 2, 15),
      make_parameters({-1, 15, -26}, {1, 2, -2}, -15, -2),
      make_parameters({30, 40, 50}, {1, 2, -2}, 2, 15),  // A outside the range
      make_parameters({3, 3, 3}, {2, -4, 6}, 1, 9),
  };
  for (const Parameters& p : cases)
    expect_same_sequence(p, literal_exercises_of(p), exercises_of(p));
  EXPECT_FALSE(exercises_of(cases[0]).empty());
}

TEST(ExerciseSearch, FullIntegerRange) {
  const Parameters p = make_parameters({1, 2, 3}, {-1, 5, 7}, kMin, kMax);
  SearchCounters counters;
  const std::vector<Exercise> first = exercises_of(p, 1000, &counters);
  ASSERT_EQ(first.size(), 1000u);
  // The lowest t whose F3 = 3 + 7t still lies in the range.
  EXPECT_EQ(first.front().t, -306783378);
  expect_sound(p, first, counters);
}

TEST(ExerciseSearch, EndsAtTheTopOfTheIntegerRange) {
  // F = (t, M, M) lies in the range for every t; R never does.
  const Parameters p = make_parameters({0, kMax - 1, kMax - 1}, {1, 0, 0}, kMax - 2, kMax);
  expect_same_sequence(p, literal_exercises_of(p), exercises_of(p));
}

// With w2 and w3 near 2^31 and u near 2^24 the products reach 2^55, where doubles are 8 apart.
// Only t = 1 puts F = (0, 0, 0) in the range, and the exact solutions are u = j * (1, -3, 3).
TEST(ExerciseSearch, ExactBeyondDoublePrecision) {
  const double w2 = 2147483647, w3 = 2147483646;
  const Parameters p = make_parameters({-3, -w2, -w3}, {3, w2, w3}, -(1 << 24), 1 << 24);
  const auto double_u1 = [&](double u2, double u3) { return ((-w2) * u2 - w3 * u3) / 3; };

  const std::vector<Exercise> first = exercises_of(p, 20);
  ASSERT_EQ(first.size(), 20u);
  EXPECT_EQ(first[0].u, Vector3(5592405, -16777215, 16777215));
  EXPECT_EQ(first[0].k, -1);
  EXPECT_EQ(first[1].k, 1);
  for (const Exercise& e : first) {
    EXPECT_EQ(e.t, 1);
    EXPECT_EQ(e.u[2], -3 * e.u[1]) << e;
    EXPECT_EQ(e.u[3], 3 * e.u[1]) << e;
  }
  // Doubles would reject the first exercise, whose u1 is whole...
  EXPECT_NE(std::floor(double_u1(-16777215, 16777215)), double_u1(-16777215, 16777215));
  // ...and accept u = (5592404, -16777214, 16777214), which is not orthogonal to w.
  EXPECT_EQ(double_u1(-16777214, 16777214), 5592404);
}

// Few whole directions on a huge plane section: |w1| = 2^31 and only a handful of u3 can occur.
TEST(ExerciseSearch, SparseDirectionsOnAWideRange) {
  const Parameters cases[] = {
      make_parameters({1, kMin, 3}, {kMin, 1, -999999991}, kMin, 10),
      make_parameters({0, 2, 3}, {kMin, 1, -999999991}, kMin, 10),
      make_parameters({1, 25, kMin}, {-1, 25, kMin}, -999999999, 10),
  };
  for (const Parameters& p : cases) {
    SearchCounters counters;
    const std::vector<Exercise> first = exercises_of(p, 5000, &counters);
    EXPECT_EQ(first.size(), 5000u) << p;
    expect_sound(p, first, counters);
  }
}

// w with large coprime components and a range that excludes 0: the directions of the one t lie
// on a few lines of Lambda along (1, -8, 1), spaced 10^8 apart, while the rows of constant u2
// number a billion. Moving A1 moves F1 and so the room for u1, from none to thousands of
// directions; each member of the family is found without scanning the rows.
TEST(ExerciseSearch, ThinSectionsOfACoarseLattice) {
  for (const double A1 : {1147480710.0, 1147480711.0, 1147470000.0, 1147469000.0, 1147460000.0}) {
    const Parameters p =
        make_parameters({A1, 1147583646, 999999930}, {999999937, 1, -999999929}, 1, kMax);
    SearchCounters counters;
    const std::vector<Exercise> found =
        exercises_of(p, std::numeric_limits<std::size_t>::max(), &counters);
    expect_sound(p, found, counters);
    // The exercises are those with u1 below the room 2147480647 - F1 leaves, on the line
    // u3 = u1 + 1: u2 = 999999929 - 8*u1 must fit under 2147483647 - 1147583646 = 999900000.
    const double room = 2147483647.0 - (A1 + 999999937);
    const double first_u1 = 12492;  // the least u1 with 999999929 - 8*u1 <= 999900000
    EXPECT_EQ(static_cast<double>(found.size()), std::max(0.0, room - first_u1 + 1)) << p;
  }
}

// Without the zero direction (as sheets search), a range whose box holds no direction u != 0
// has no exercise for any t, and the search says so without visiting them: against the literal
// enumeration on narrow twins, where the early end must lose nothing and a line with such
// directions must still be searched, and on the full one-sided range, where visiting each t
// took minutes.
TEST(ExerciseSearch, WithoutTheZeroDirectionARangeWithoutDirectionsEndsAtOnce) {
  const struct {
    Parameters parameters;
    bool directions;  // whether [L, U]^3 holds a u != 0 orthogonal to w
  } cases[] = {
      {make_parameters({1, 2, 3}, {7, 4, 4}, 0, 30), false},
      {make_parameters({-9, -5, -1}, {1, 2, 3}, -30, -1), false},
      {make_parameters({0, 0, 20}, {7, 4, -4}, 0, 30), true},        // u = (0, 1, 1)
      {make_parameters({-10, -10, -10}, {2, -1, 1}, -20, 0), true},  // u = (0, -1, -1)
  };
  for (const auto& c : cases) {
    std::vector<Exercise> expected;
    for (const Exercise& e : literal_exercises_of(c.parameters)) {
      if (!(e.R == e.F)) expected.push_back(e);
    }
    SearchCounters counters;
    const std::vector<Exercise> found =
        exercises_of(c.parameters, std::numeric_limits<std::size_t>::max(), &counters, false);
    expect_same_sequence(c.parameters, expected, found);
    EXPECT_EQ(!expected.empty(), c.directions) << c.parameters;
    if (!c.directions) {
      EXPECT_EQ(counters.t_values, 0u) << c.parameters;
    }
  }
  SearchCounters counters;
  const Parameters wide = make_parameters({73376, 33879, 62311}, {7, 4, 4}, 0, 1924793344);
  EXPECT_TRUE(exercises_of(wide, 10, &counters, false).empty());
  EXPECT_EQ(counters.t_values, 0u);
  EXPECT_EQ(exercises_of(wide, 10).size(), 10u);  // with the zero direction: R = F for each t
}

}  // namespace
}  // namespace aufgaben
