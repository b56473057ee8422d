#include "search/exercise_search.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "search/exercise_printers.h"
#include "search/literal_search.h"

namespace aufgaben {
namespace {

using Search = void (*)(const Parameters&, ExerciseVisitor&);

std::vector<Exercise> collect(Search search, const Parameters& p, std::size_t limit = SIZE_MAX) {
  std::vector<Exercise> found;
  FunctionVisitor visitor([&](const Exercise& e) {
    found.push_back(e);
    return found.size() < limit;
  });
  search(p, visitor);
  return found;
}

std::vector<Exercise> fast(const Parameters& p) { return collect(search_exercises, p); }

Parameters make(Vector3 A, Vector3 w, std::int32_t lower, std::int32_t upper) {
  Parameters p;
  p.A = A;
  p.w = w;
  p.lower = lower;
  p.upper = upper;
  return p;
}

// Bit for bit, so that the sign of a zero counts too.
bool same_bits(const Vector3& a, const Vector3& b) {
  for (int i = 1; i <= 3; ++i) {
    if (std::bit_cast<std::uint64_t>(a[i]) != std::bit_cast<std::uint64_t>(b[i])) return false;
  }
  return true;
}

bool same_bits(const Exercise& a, const Exercise& b) {
  return std::bit_cast<std::uint64_t>(a.t) == std::bit_cast<std::uint64_t>(b.t) &&
         std::bit_cast<std::uint64_t>(a.k) == std::bit_cast<std::uint64_t>(b.k) &&
         same_bits(a.u, b.u) && same_bits(a.F, b.F) && same_bits(a.R, b.R);
}

void expect_same_sequence(const std::vector<Exercise>& expected, const std::vector<Exercise>& got,
                          const Parameters& p) {
  ASSERT_EQ(expected.size(), got.size()) << p;
  for (std::size_t i = 0; i < got.size(); ++i) {
    ASSERT_TRUE(same_bits(expected[i], got[i]))
        << p << " at " << i << ": expected " << expected[i] << ", got " << got[i];
  }
}

TEST(ExerciseSearch, BuiltInSettings) {
  const std::vector<Exercise> found = fast(Parameters{});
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

TEST(ExerciseSearch, DeliversInAscendingOrder) {
  const std::vector<Exercise> found = fast(make({1, 5, 6}, {-1, 5, 7}, -10, 10));
  for (std::size_t i = 1; i < found.size(); ++i) {
    const auto key = [](const Exercise& e) { return std::tuple(e.t, e.u[2], e.u[3], e.k); };
    EXPECT_LT(key(found[i - 1]), key(found[i])) << found[i];
  }
}

TEST(ExerciseSearch, KnownCases) {
  struct Case {
    Parameters parameters;
    std::size_t count;
    std::size_t zero_direction;
  } cases[] = {
      {make({0, 0, 0}, {1, 0, 0}, -1, 1), 36, 4},
      {make({0, 0, 0}, {2, 1, 1}, -2, 2), 20, 8},
      {make({1, 5, 6}, {-1, 5, 7}, -10, 10), 262, 40},
      {make({1, 2, 3}, {0, 5, 7}, -10, 10), 0, 0},
      {make({1, 2, 3}, {-1, 5, 7}, 10, -10), 0, 0},
      {make({1, 2, 3}, {-1, 5, 7}, 3, 3), 0, 0},
      {make({0, 0, 0}, {1, 0, 0}, 0, 0), 0, 0},
      {make({1, 2, 3}, {-1, 5, 7}, INT32_MAX, INT32_MAX), 0, 0},
      {make({1, 2, 3}, {-1, 5, 7}, INT32_MIN, INT32_MIN), 0, 0},
  };
  for (const Case& c : cases) {
    const std::vector<Exercise> found = fast(c.parameters);
    EXPECT_EQ(found.size(), c.count) << c.parameters;
    std::size_t zero_direction = 0;
    for (const Exercise& e : found) zero_direction += e.R == e.F;
    EXPECT_EQ(zero_direction, c.zero_direction) << c.parameters;
    expect_same_sequence(collect(search_exercises_literally, c.parameters), found, c.parameters);
  }
}

TEST(ExerciseSearch, OddSumsNeverGiveWholeU1) {
  const std::vector<Exercise> found = fast(make({0, 0, 0}, {2, 1, 1}, -2, 2));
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
  for (const Exercise& e : fast(Parameters{})) {
    if (e.u[2] == -7 && e.u[3] == 5) {
      seen = true;
      EXPECT_TRUE(std::signbit(e.u[1])) << e;
      EXPECT_FALSE(std::signbit(e.F[1]) || std::signbit(e.R[1]));
    }
  }
  EXPECT_TRUE(seen);
}

TEST(ExerciseSearch, StopsWhenTheVisitorSaysSo) {
  EXPECT_EQ(collect(search_exercises, Parameters{}, 5).size(), 5u);
  EXPECT_EQ(collect(search_exercises_literally, Parameters{}, 1).size(), 1u);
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
    Parameters p =
        make({coordinate(), coordinate(), coordinate()},
             {double(pick(-4, 4)), double(pick(-4, 4)), double(pick(-4, 4))}, lower, upper);
    if (round % 7 == 0) p.w[1] = 0;
    const std::vector<Exercise> expected = collect(search_exercises_literally, p);
    expect_same_sequence(expected, fast(p), p);
    if (HasFatalFailure()) return;
    total += expected.size();
    non_empty += !expected.empty();
  }
  // The random settings must exercise the search, not only its trivial cases.
  EXPECT_GT(non_empty, 300u);
  EXPECT_GT(total, 20000u);
}

TEST(ExerciseSearch, RangesAwayFromZero) {
  const Parameters cases[] = {
      make({1, -15, 26}, {1, 2, -2}, 2, 15),
      make({-1, 15, -26}, {1, 2, -2}, -15, -2),
      make({30, 40, 50}, {1, 2, -2}, 2, 15),  // A outside the range
      make({3, 3, 3}, {2, -4, 6}, 1, 9),
  };
  for (const Parameters& p : cases) {
    const std::vector<Exercise> expected = collect(search_exercises_literally, p);
    expect_same_sequence(expected, fast(p), p);
  }
  EXPECT_FALSE(fast(cases[0]).empty());
}

TEST(ExerciseSearch, FullIntegerRange) {
  const Parameters p = make({1, 2, 3}, {-1, 5, 7}, INT32_MIN, INT32_MAX);
  const std::vector<Exercise> first = collect(search_exercises, p, 1000);
  ASSERT_EQ(first.size(), 1000u);
  // The lowest t whose F3 = 3 + 7t still lies in the range.
  EXPECT_EQ(first.front().t, -306783378);
  for (const Exercise& e : first) {
    EXPECT_EQ(e.F[3], 3 + 7 * e.t);
    EXPECT_GE(e.R[3], INT32_MIN);
    EXPECT_EQ(-e.u[1] + 5 * e.u[2] + 7 * e.u[3], 0) << e;
  }
}

TEST(ExerciseSearch, EndsAtTheTopOfTheIntegerRange) {
  // F = (t, M, M) lies in the range for every t; R never does.
  const Parameters p = make({0, INT32_MAX - 1, INT32_MAX - 1}, {1, 0, 0}, INT32_MAX - 2, INT32_MAX);
  const std::vector<Exercise> found = fast(p);
  expect_same_sequence(collect(search_exercises_literally, p), found, p);
}

}  // namespace
}  // namespace aufgaben

namespace aufgaben {
namespace {

// With w2 and w3 near 2^31 and u near 2^24 the products reach 2^55, where doubles are 8 apart.
// Only t = 1 puts F = (0, 0, 0) in the range, and the exact solutions are u = j * (1, -3, 3).
TEST(ExerciseSearch, ExactBeyondDoublePrecision) {
  const double w2 = 2147483647, w3 = 2147483646;
  const Parameters p = make({-3, -w2, -w3}, {3, w2, w3}, -(1 << 24), 1 << 24);
  const auto double_u1 = [&](double u2, double u3) { return ((-w2) * u2 - w3 * u3) / 3; };

  const std::vector<Exercise> first = collect(search_exercises, p, 20);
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

}  // namespace
}  // namespace aufgaben

namespace aufgaben {
namespace {

// Exact check of one delivered exercise, in 128-bit integers.
bool is_exact_exercise(const Parameters& p, const Exercise& e) {
  __extension__ typedef __int128 Wide;
  const auto whole = [](double v) { return static_cast<Wide>(static_cast<long long>(v)); };
  const Wide L = p.lower, U = p.upper, t = whole(e.t), k = whole(e.k);
  Wide dot = 0;
  bool in_range = t != 0 && k != 0 && L <= t && t <= U && L <= k && k <= U;
  for (int i = 1; i <= 3; ++i) {
    const Wide F = whole(p.A[i]) + t * whole(p.w[i]), u = whole(e.u[i]), R = F + k * u;
    in_range = in_range && whole(e.F[i]) == F && whole(e.R[i]) == R && L <= F && F <= U && L <= u &&
               u <= U && L <= R && R <= U;
    dot += u * whole(p.w[i]);
  }
  return in_range && dot == 0;
}

// Few whole directions on a huge plane section: |w1| = 2^31 and only a handful of u3 can occur.
// The exercises arrive at once instead of after a scan through two billion u2.
TEST(ExerciseSearch, SparseDirectionsOnAWideRange) {
  const Parameters cases[] = {
      make({1, INT32_MIN, 3}, {INT32_MIN, 1, -999999991}, INT32_MIN, 10),
      make({0, 2, 3}, {INT32_MIN, 1, -999999991}, INT32_MIN, 10),
      make({1, 25, INT32_MIN}, {-1, 25, INT32_MIN}, -999999999, 10),
  };
  for (const Parameters& p : cases) {
    const std::vector<Exercise> first = collect(search_exercises, p, 5000);
    EXPECT_EQ(first.size(), 5000u) << p;
    for (std::size_t i = 0; i < first.size(); ++i) {
      ASSERT_TRUE(is_exact_exercise(p, first[i])) << p << ": " << first[i];
      if (i > 0) {
        const auto key = [](const Exercise& e) { return std::tuple(e.t, e.u[2], e.u[3], e.k); };
        ASSERT_LT(key(first[i - 1]), key(first[i])) << p << ": " << first[i];
      }
    }
  }
}

}  // namespace
}  // namespace aufgaben
