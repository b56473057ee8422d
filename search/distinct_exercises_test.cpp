#include "search/distinct_exercises.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <tuple>

#include "search/search_testing.h"

namespace aufgaben {
namespace {

TEST(DistinctExercises, BuiltInSettings) {
  const Parameters p;
  int with_F[2] = {0, 0};
  for (const Exercise& e : exercises_of(p)) {
    if (!is_first_with_its_R(whole_setting(p), e)) continue;
    EXPECT_NE(e.R, e.F) << e;
    ++with_F[e.F == Vector3(0, 7, 10)];
  }
  EXPECT_EQ(with_F[0], 45);  // F = (2, -3, -4)
  EXPECT_EQ(with_F[1], 12);  // F = (0, 7, 10)
}

// The memory-free test against remembering every R seen.
TEST(DistinctExercises, AgreesWithASetOfSeenPoints) {
  std::mt19937_64 random(7);
  int distinct = 0;
  for (int round = 0; round < 400; ++round) {
    const Parameters p = random_narrow_setting(random);
    std::set<std::tuple<double, double, double>> seen;
    for (const Exercise& e : exercises_of(p)) {
      const bool is_new = e.R != e.F && seen.emplace(e.R[1], e.R[2], e.R[3]).second;
      ASSERT_EQ(is_first_with_its_R(whole_setting(p), e), is_new) << p << ": " << e;
      distinct += is_new;
    }
  }
  EXPECT_GT(distinct, 2000);
}

// The first candidate with R, found from R alone, is the one the search lists first.
TEST(DistinctExercises, FirstExerciseWithRAgreesWithTheSearch) {
  std::mt19937_64 random(17);
  int checked = 0;
  for (int round = 0; round < 300; ++round) {
    const Parameters p = random_narrow_setting(random);
    const WholeSetting s = whole_setting(p);
    const std::map<Point64, Exercise> pool = pool_of(p);
    for (const auto& [R, first] : pool) {
      const std::optional<Exercise> found = first_exercise_with_R(s, R);
      ASSERT_TRUE(found) << p << " R " << first.R;
      EXPECT_EQ(*found, first) << p;
      ++checked;
    }
    // In some settings, every point of the range's cube that is not in the pool has no
    // exercise: on g, off every plane of a whole t, or without a direction in the range.
    for (std::int64_t x = p.lower; round < 40 && x <= p.upper; ++x) {
      for (std::int64_t y = p.lower; y <= p.upper; ++y) {
        for (std::int64_t z = p.lower; z <= p.upper; ++z) {
          const Point64 R{x, y, z};
          if (pool.count(R) == 0) {
            EXPECT_FALSE(first_exercise_with_R(s, R)) << p << " " << x << " " << y << " " << z;
          }
        }
      }
    }
    // Outside the range.
    EXPECT_FALSE(first_exercise_with_R(s, {p.upper + 1LL, 0, 0}));
  }
  EXPECT_GT(checked, 3000);
}

// Each reason a point has no exercise, in the built-in setting.
TEST(DistinctExercises, PointsWithoutAnExercise) {
  const WholeSetting s = whole_setting(Parameters{});  // A = (1, 2, 3), w = (-1, 5, 7)
  const struct {
    Point64 R;
    const char* why;
  } cases[] = {
      {{1, 2, 3}, "A itself, on g"},
      {{2, -3, -4}, "F of t = -1, on g"},
      {{2, 2, 3}, "(R - A) . w = -1: off every plane of a whole t"},
      {{6, 3, 3}, "(R - A) . w = 0: t = 0, F = A"},
      {{11, 7, -10}, "outside the range"},
  };
  for (const auto& c : cases) EXPECT_FALSE(first_exercise_with_R(s, c.R)) << c.why;
  EXPECT_TRUE(first_exercise_with_R(s, {10, 7, -10}));  // the first exercise of the listing
}

}  // namespace
}  // namespace aufgaben
