#include "search/exercise_sampler.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <random>
#include <vector>

#include "search/distinct_exercises.h"
#include "search/search_testing.h"
#include "search/whole_distance.h"

namespace aufgaben {
namespace {

using Point = Point64;

// Every draw lies in the pool, every point of the pool is drawn, and equally often: a
// chi-square test over the trials of many small settings, with the t range in kTBlocks blocks,
// and in one or a few blocks every third setting (as for a line of its own).
TEST(ExerciseSampler, DrawsThePoolUniformly) {
  std::mt19937_64 random(23);
  int settings = 0, empty = 0;
  for (int round = 0; round < 400 && settings < 60; ++round) {
    const Parameters p = random_narrow_setting(random);
    const std::map<Point, Exercise> pool = pool_of(p);
    const int t_blocks = round % 3 == 0 ? 1 + round % 8 : kTBlocks;
    const ExerciseSampler sampler(p, 1, ExerciseSampler::Directions::kEveryPoint, t_blocks);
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
    EXPECT_LT(chi_square, f + 5 * std::sqrt(2 * f))
        << p << " in " << t_blocks << " blocks of t: chi-square " << chi_square;
  }
  EXPECT_GE(settings, 40);
  EXPECT_GE(empty, 5);  // the promise for empty pools was put to the test
}

// Drawing the directions of whole length alone (every block pair from their tuples): every
// candidate has a whole length, every draw is an exercise with a whole distance, every such
// exercise is drawn, and equally often. Over small settings of lines that have them.
TEST(ExerciseSampler, DrawsWholeDistancesUniformlyFromTheirTuples) {
  std::mt19937_64 random(29);
  int settings = 0;
  for (int round = 0; round < 2000 && settings < 25; ++round) {
    const Parameters p = random_narrow_setting(random);
    const Whole3 w = whole_setting(p).w;
    if (!has_whole_length_directions(w)) continue;
    std::map<Point, int> drawn;
    for (const auto& [R, e] : pool_of(p)) {
      Int128 d2 = 0;
      for (int i = 1; i <= 3; ++i) {
        const auto d = static_cast<Int128>(e.R[i] - e.F[i]);
        d2 += d * d;
      }
      if (is_square(d2)) drawn[R] = 0;
    }
    if (drawn.size() < 5 || drawn.size() > 300) continue;
    const ExerciseSampler sampler(p, 1, ExerciseSampler::Directions::kWholeLengthsOnly);
    // A trial hits each exercise with the chance 1 / Z: lines whose tuples are many for their
    // pool (a large bound of the gcds) would take long here.
    if (sampler.proposal_size() > 1000 * static_cast<Int128>(drawn.size())) continue;
    ++settings;
    std::mt19937_64 engine(static_cast<std::uint64_t>(round));
    const int per = 200;
    const std::uint64_t wanted = per * drawn.size();
    std::uint64_t hits = 0;
    for (std::uint64_t trial = 0; hits < wanted; ++trial) {
      ASSERT_LT(trial, 3000 * wanted) << "too few hits: " << p;
      const ExerciseSampler::Trial t = sampler.trial(engine);
      if (!t.candidate) continue;
      const Whole3 u = convert<Int128>(t.candidate->u);
      ASSERT_TRUE(is_square(dot(u, u))) << p;
      if (!t.R) continue;
      ASSERT_EQ(drawn.count(*t.R), 1u) << p;
      ++drawn[*t.R];
      ++hits;
    }
    double chi_square = 0;
    for (const auto& [R, count] : drawn) {
      ASSERT_GT(count, 0) << p;
      chi_square += (count - per) * (count - per) / static_cast<double>(per);
    }
    const double f = static_cast<double>(drawn.size() - 1);
    EXPECT_LT(chi_square, f + 5 * std::sqrt(2 * f)) << p << ": chi-square " << chi_square;
  }
  EXPECT_GE(settings, 15);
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
