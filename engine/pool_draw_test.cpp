#include "engine/pool_draw.h"

#include "engine/case_draw.h"
#include "engine/own_givens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace aufgaben {
namespace {

struct Key {
  std::int64_t value;
  friend bool operator==(const Key&, const Key&) = default;
};
std::size_t hash(const Key& key) {
  return static_cast<std::size_t>(key.value * 0x9E3779B97F4A7C15ULL);
}

// The pool 0, 2, 4, ..., 2 * (size - 1): a trial draws one of 2 * size tuples and hits the even
// ones, so half the trials hit. How it lists and counts is set by the test.
struct EvenPool {
  std::int64_t size;
  Int128 cost;                 // listing_cost()
  bool counted = false;        // whether exact_size() answers
  std::int64_t hit_every = 2;  // a trial hits one tuple in this many

  Int128 proposal_size() const { return Int128{size} * hit_every; }
  std::optional<Key> trial(std::mt19937_64& engine) const {
    const auto r = static_cast<std::int64_t>(uniform_below_128(engine, proposal_size()));
    if (r % hit_every != 0) return std::nullopt;
    return Key{r / hit_every * 2};
  }
  Int128 listing_cost() const { return cost; }
  void list(std::size_t part, std::size_t parts,
            const std::function<void(const Key&)>& take) const {
    for (std::int64_t i = size * static_cast<std::int64_t>(part) / static_cast<std::int64_t>(parts);
         i < size * static_cast<std::int64_t>(part + 1) / static_cast<std::int64_t>(parts); ++i) {
      take({2 * i});
    }
  }
  std::optional<Int128> exact_size() const {
    return counted ? std::optional<Int128>(size) : std::nullopt;
  }
};

std::vector<std::int64_t> values(const DrawnKeys<Key>& drawn) {
  std::vector<std::int64_t> all;
  for (std::size_t i = 0; i < drawn.keys.size(); ++i) all.push_back(drawn.keys[i].value);
  return all;
}

// Listed, drawn by trials, and listed once the trials show the pool is small: distinct keys of
// the pool, as many as asked, the same for a seed on one thread and on several.
TEST(PoolDraw, DrawsDistinctExercisesOfThePoolByEveryWay) {
  const struct {
    EvenPool pool;
    std::uint64_t size;
    bool estimated;  // the head's count
  } cases[] = {
      {{50, 50}, 20, false},                      // listed: cheap
      {{1'000'000, 1'000'000'000}, 20, true},     // trials
      {{300, 1'000'000}, 200, true},              // trials: the sheet is full before they end
      {{300, 1'000'000, false, 64}, 200, false},  // trials, then listed: less than twice the sheet
      {{30, 1'000'000}, 100, false},              // the whole pool, fewer than asked
  };
  for (const auto& c : cases) {
    for (const unsigned threads : {1u, 4u}) {
      const DrawnKeys<Key> drawn = draw_from_pool(c.pool, c.size, 7, threads);
      const std::vector<std::int64_t> got = values(drawn);
      EXPECT_EQ(got.size(), std::min<std::uint64_t>(c.size, c.pool.size)) << c.pool.size;
      EXPECT_EQ(std::set<std::int64_t>(got.begin(), got.end()).size(), got.size());
      for (const std::int64_t v : got) EXPECT_TRUE(v % 2 == 0 && v >= 0 && v < 2 * c.pool.size);
      EXPECT_EQ(drawn.outcome.kind, SelectionOutcome::Kind::kSheet);
      EXPECT_EQ(drawn.outcome.available.estimated, c.estimated) << c.pool.size;
      if (!c.estimated) {
        EXPECT_EQ(drawn.outcome.available.exact, static_cast<std::uint64_t>(c.pool.size));
      }
      EXPECT_EQ(values(draw_from_pool(c.pool, c.size, 7, threads)), got);
    }
  }
}

// Each exercise comes with the same chance, by trials as from the list: the first place of a
// sheet of 3 from a pool of 10, over 5000 seeds, by chi-square with 9 degrees of freedom
// (threshold 27.9: a false alarm once in a thousand runs of a correct draw).
TEST(PoolDraw, EachExerciseIsEquallyLikely) {
  for (const Int128 cost : {Int128{10}, Int128{1} << 40}) {
    const EvenPool pool{10, cost};
    std::map<std::int64_t, int> first;
    constexpr int kSeeds = 5000;
    for (int seed = 0; seed < kSeeds; ++seed) {
      ++first[values(draw_from_pool(pool, 3, static_cast<std::uint64_t>(seed), 1))[0]];
    }
    double chi = 0;
    for (std::int64_t v = 0; v < 20; v += 2) {
      const double expected = kSeeds / 10.0;
      chi += (first[v] - expected) * (first[v] - expected) / expected;
    }
    EXPECT_LT(chi, 27.9) << static_cast<double>(cost);
  }
}

TEST(PoolDraw, SaysWhatItCouldNotDraw) {
  // More than a sheet holds from a pool that is larger still: refused after the first trials.
  const DrawnKeys<Key> huge =
      draw_from_pool(EvenPool{1'000'000'000, Int128{1} << 40}, kMostExercises + 1, 1, 1);
  EXPECT_EQ(huge.outcome.kind, SelectionOutcome::Kind::kTooLarge);
  EXPECT_EQ(huge.keys.size(), 0u);
  // A pool whose trials hit once in 2^30, too costly to list: what kRareTrials found.
  const DrawnKeys<Key> rare =
      draw_from_pool(EvenPool{100, Int128{1} << 40, false, std::int64_t{1} << 30}, 5, 1, 1);
  EXPECT_EQ(rare.outcome.kind, SelectionOutcome::Kind::kTooRare);
  EXPECT_LT(rare.keys.size(), 5u);
  // Nothing at all.
  EXPECT_EQ(draw_from_pool(EvenPool{0, 0}, 5, 1, 1).outcome.kind, SelectionOutcome::Kind::kEmpty);
}

// The count: exact where the pool says it or lists it cheaply, else estimated within its error.
TEST(PoolDraw, CountsExactlyOrEstimatesWithinTheErrorItStates) {
  EXPECT_EQ(count_pool(EvenPool{1000, Int128{1} << 40, true}, 0.01, 1 << 20, 1).exact, 1000u);
  const PoolSize listed = count_pool(EvenPool{5000, 5000}, 0.01, 1 << 20, 4);
  EXPECT_FALSE(listed.estimated);
  EXPECT_EQ(listed.exact, 5000u);
  const PoolSize estimated = count_pool(EvenPool{1'000'000'000, Int128{1} << 40}, 0.01, 1 << 20, 1);
  ASSERT_TRUE(estimated.estimated);
  EXPECT_LE(estimated.relative_error, 0.011);
  EXPECT_NEAR(estimated.estimate, 1e9, 1e9 * estimated.relative_error);
}

// The cases: each exercise a case with exercises left, each equally likely, then one of its own;
// a case of few gives them all, and the others the rest.
TEST(CaseDraw, EachCaseEquallyOftenUntilItRunsOut) {
  const EvenPool big{1000, 1000}, other{1000, Int128{1} << 40}, small{3, 3};
  std::vector<int> first(2);
  for (std::uint64_t seed = 0; seed < 2000; ++seed) {
    const DrawnCases<Key> drawn = draw_from_cases<EvenPool>({&big, &other}, 10, seed, 1);
    ASSERT_EQ(drawn.keys.size(), 10u);
    ++first[drawn.keys[0].which];
  }
  // Binomial(2000, 1/2): 4 standard errors are 89.
  EXPECT_NEAR(first[0], 1000, 89);
  const DrawnCases<Key> drawn = draw_from_cases<EvenPool>({&small, &big}, 20, 5, 1);
  ASSERT_EQ(drawn.keys.size(), 20u);
  std::set<std::int64_t> from_small, from_big;
  for (const auto& [which, key] : drawn.keys)
    (which == 0 ? from_small : from_big).insert(key.value);
  EXPECT_EQ(from_small.size(), 3u);
  EXPECT_EQ(from_big.size(), 17u);
  EXPECT_EQ(drawn.outcome.available.exact, 1003u);
  const EvenPool none{0, 0};
  EXPECT_EQ(draw_from_cases<EvenPool>({&none}, 5, 1, 1).outcome.kind,
            SelectionOutcome::Kind::kEmpty);
}

struct Givens {
  std::int64_t size;
  friend bool operator==(const Givens&, const Givens&) = default;
};
std::size_t hash(const Givens& g) { return static_cast<std::size_t>(g.size); }

// Givens of their own: each exercise from its givens' pool, each (givens, exercise) once;
// givens without an exercise drawn again, until so many in a row that the draw gives up.
TEST(OwnGivens, EachExerciseFromItsGivensPoolOnce) {
  auto pool_of = [](const Givens& g) { return EvenPool{g.size, g.size}; };
  const DrawnOwn<Givens, Key> drawn = draw_with_own_givens<Givens, EvenPool>(
      30, 3,
      [](std::mt19937_64& engine) {
        return std::optional<Givens>{{static_cast<std::int64_t>(uniform_below(engine, 4))}};
      },
      pool_of);
  ASSERT_EQ(drawn.exercises.size(), 6u);  // 1 + 2 + 3 of the pools of sizes 1, 2 and 3
  EXPECT_EQ(drawn.outcome.kind, SelectionOutcome::Kind::kGaveUp);
  EXPECT_EQ(drawn.outcome.futile, kFutileGivens);
  for (const auto& [givens, key] : drawn.exercises) {
    EXPECT_TRUE(key.value % 2 == 0 && key.value < 2 * givens.size);
  }
  // No givens at all: given up at once, the range too narrow.
  const DrawnOwn<Givens, Key> none = draw_with_own_givens<Givens, EvenPool>(
      5, 3, [](std::mt19937_64&) { return std::optional<Givens>(); }, pool_of);
  EXPECT_EQ(none.outcome.kind, SelectionOutcome::Kind::kGaveUp);
  EXPECT_EQ(none.outcome.direction_reach, 0);
  EXPECT_TRUE(none.exercises.empty());
}

}  // namespace
}  // namespace aufgaben
