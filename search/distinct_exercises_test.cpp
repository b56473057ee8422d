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
    if (!is_first_with_its_R(p, e)) continue;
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
      ASSERT_EQ(is_first_with_its_R(p, e), is_new) << p << ": " << e;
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
    for (const auto& [R, first] : pool_of(p)) {
      const std::optional<Exercise> found = first_exercise_with_R(p, R);
      ASSERT_TRUE(found) << p << " R " << first.R;
      EXPECT_EQ(*found, first) << p;
      ++checked;
    }
    // Points beside the pool: on g, outside the range, or off every plane of a whole t.
    EXPECT_FALSE(first_exercise_with_R(p, whole_point(p.A)).has_value() &&
                 pool_of(p).count(whole_point(p.A)) == 0);
    EXPECT_FALSE(first_exercise_with_R(p, {p.upper + 1LL, 0, 0}));
  }
  EXPECT_GT(checked, 3000);
}

}  // namespace
}  // namespace aufgaben
