#include "search/exercise_sampler.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <random>
#include <vector>

#include "search/distinct_exercises.h"
#include "search/search_testing.h"

namespace aufgaben {
namespace {

using Point = Point64;

// Every draw lies in the pool, every point of the pool is drawn, and equally often: a
// chi-square test over the trials of many small settings.
TEST(ExerciseSampler, DrawsThePoolUniformly) {
  std::mt19937_64 random(23);
  int settings = 0, empty = 0;
  for (int round = 0; round < 400 && settings < 60; ++round) {
    const Parameters p = random_narrow_setting(random);
    const std::map<Point, Exercise> pool = pool_of(p);
    const ExerciseSampler sampler(p);
    if (pool.empty()) {
      // An empty pool may still have a proposal (hulls are generous); it never yields.
      std::mt19937_64 engine(static_cast<std::uint64_t>(round));
      for (int trial = 0; sampler.proposal_size() > 0 && trial < 2000; ++trial) {
        ASSERT_FALSE(sampler.trial(engine).R) << p;
      }
      ++empty;
      continue;
    }
    ASSERT_GT(sampler.proposal_size(), 0) << p;
    if (pool.size() < 5 || pool.size() > 400) continue;
    ++settings;
    std::map<Point, int> drawn;
    std::mt19937_64 engine(static_cast<std::uint64_t>(round));
    const int wanted = 200 * static_cast<int>(pool.size());
    // A sampler that stopped yielding fails here instead of running on.
    const std::uint64_t most_trials = 1000u * static_cast<std::uint64_t>(wanted);
    int hits = 0;
    for (std::uint64_t trial = 0; hits < wanted; ++trial) {
      ASSERT_LT(trial, most_trials) << "too few hits: " << p;
      const ExerciseSampler::Trial t = sampler.trial(engine);
      if (!t.R) continue;
      ASSERT_EQ(pool.count(*t.R), 1u) << p;
      ++drawn[*t.R];
      ++hits;
    }
    ASSERT_EQ(drawn.size(), pool.size()) << p;
    double chi_square = 0;
    for (const auto& [R, count] : drawn) chi_square += (count - 200.0) * (count - 200.0) / 200.0;
    // Degrees of freedom f = |pool| - 1; f + 5*sqrt(2f) is exceeded by chance with a
    // probability far below 0.001.
    const double f = static_cast<double>(pool.size() - 1);
    EXPECT_LT(chi_square, f + 5 * std::sqrt(2 * f)) << p << ": chi-square " << chi_square;
  }
  EXPECT_GE(settings, 40);
  EXPECT_GE(empty, 5);  // the promise for empty pools was put to the test
}

// On wide settings every draw is an exercise by the definition, checked exactly.
TEST(ExerciseSampler, DrawsExactExercisesOnWideRanges) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const Parameters cases[] = {
      make_parameters({1, 2, 3}, {-1, 5, 7}, kMin, kMax),
      make_parameters({0, 0, 0}, {1, 40, 50}, -1000000, 1000000),
      make_parameters({1, 2, 3}, {-1, 5, 7}, -1, 1000000000),
      make_parameters({1147469000, 1147583646, 999999930}, {999999937, 1, -999999929}, 1, kMax),
      make_parameters({5, -7, 1000}, {3, 2, -1}, 1, 1 << 20),
  };
  for (const Parameters& p : cases) {
    const ExerciseSampler sampler(p);
    ASSERT_GT(sampler.proposal_size(), 0) << p;
    std::mt19937_64 engine(5);
    int hits = 0;
    for (int trial = 0; trial < 20000 && hits < 200; ++trial) {
      const ExerciseSampler::Trial t = sampler.trial(engine);
      if (!t.R) continue;
      ++hits;
      const std::optional<Exercise> e = first_exercise_with_R(whole_setting(p), *t.R);
      ASSERT_TRUE(e) << p;
      EXPECT_TRUE(is_exact_exercise(p, *e)) << p << ": " << *e;
      EXPECT_TRUE(is_first_with_its_R(whole_setting(p), *e)) << p << ": " << *e;
    }
    EXPECT_GT(hits, 20) << p;
  }
}

TEST(ExerciseSampler, NothingToDrawWhereThereIsNoExercise) {
  for (const Parameters& p : {make_parameters({1, 2, 3}, {-1, 5, 7}, 0, 0),
                              make_parameters({1, 2, 3}, {1, 2, 3}, 1, 1000000),
                              make_parameters({1, 2, 3}, {0, 5, 7}, -10, 10),
                              make_parameters({1, 2, 3}, {-1, 5, 7}, 10, -10)}) {
    EXPECT_EQ(ExerciseSampler(p).proposal_size(), 0) << p;
  }
}

}  // namespace
}  // namespace aufgaben
