/*
 * Checks how exercises are chosen against the full search. is_first_with_its_R keeps one exercise
 * per point R that differs from F, both on the default parameters and on random ones compared with
 * a set of seen points. belongs_on_sheet with all candidates keeps every candidate. uniform_below
 * stays below its bound and spreads evenly. ReservoirSample repeats its picks for a seed, returns
 * them in offered order and draws each exercise about equally often.
 */
#include "sheet/selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "search/exercise_search.h"
#include "search/search_testing.h"

namespace aufgaben {
namespace {

// The visitor returns true, so the search runs to its end and every candidate is kept in the order
// the search visits it.
std::vector<Exercise> all_candidates(const Parameters& p) {
  std::vector<Exercise> found;
  FunctionVisitor visitor([&](const Exercise& e) {
    found.push_back(e);
    return true;
  });
  search_exercises(p, visitor);
  return found;
}

TEST(Distinct, BuiltInSettings) {
  const Parameters p;
  int with_F[2] = {0, 0};
  for (const Exercise& e : all_candidates(p)) {
    if (!is_first_with_its_R(p, e)) continue;
    EXPECT_NE(e.R, e.F) << e;
    // The bool selects the slot: 1 where the foot point is (0, 7, 10), 0 otherwise. The two counts
    // add up to the 57 distinct exercises of the default parameters.
    ++with_F[e.F == Vector3(0, 7, 10)];
  }
  EXPECT_EQ(with_F[0], 45);  // F = (2, -3, -4)
  EXPECT_EQ(with_F[1], 12);  // F = (0, 7, 10)
}

// The memory-free test against remembering every R seen.
TEST(Distinct, AgreesWithASetOfSeenPoints) {
  std::mt19937_64 random(7);
  auto pick = [&](int lo, int hi) { return lo + static_cast<int>(random() % (hi - lo + 1)); };
  int distinct = 0;
  for (int round = 0; round < 400; ++round) {
    Parameters p;
    p.lower = pick(-8, 3);
    p.upper = p.lower + pick(0, 12);
    for (int i = 1; i <= 3; ++i) {
      p.A[i] = pick(p.lower - 2, p.upper + 2);
      p.w[i] = pick(-4, 4);
    }
    // A zero w1 becomes 1, so the direction is never the zero vector.
    if (p.w[1] == 0) p.w[1] = 1;
    std::set<std::tuple<double, double, double>> seen;
    for (const Exercise& e : all_candidates(p)) {
      // Short-circuit: a point R equal to F is never new and never enters the set, and a repeated
      // R fails emplace.
      const bool is_new = e.R != e.F && seen.emplace(e.R[1], e.R[2], e.R[3]).second;
      ASSERT_EQ(is_first_with_its_R(p, e), is_new) << p << ": " << e;
      distinct += is_new;
    }
  }
  // Guards against rounds that are nearly all empty, so the comparison above has actually been
  // exercised.
  EXPECT_GT(distinct, 2000);
}

TEST(Distinct, AllCandidatesTakesRepeatsAndRAtF) {
  const Parameters p;
  int taken = 0;
  for (const Exercise& e : all_candidates(p)) taken += belongs_on_sheet(p, e, true);
  // 202 candidates against 57 distinct exercises: the other 145 repeat an R or have R = F.
  EXPECT_EQ(taken, 202);
}

TEST(UniformBelow, StaysBelowAndCoversTheRange) {
  std::mt19937_64 engine(1);
  std::vector<int> hits(7);
  for (int i = 0; i < 7000; ++i) {
    const std::uint64_t x = uniform_below(engine, 7);
    ASSERT_LT(x, 7u);
    ++hits[x];
  }
  // 7000 draws over 7 values expect 1000 each, and 150 leaves room for chance.
  for (int h : hits) EXPECT_NEAR(h, 1000, 150);
  // A bound of 1 leaves only 0, and the largest bound must still give a value below it.
  EXPECT_EQ(uniform_below(engine, 1), 0u);
  EXPECT_LT(uniform_below(engine, UINT64_MAX), UINT64_MAX);
}

// Offers every exercise once, checks the offered count and returns the picks in the order they
// were offered.
std::vector<Exercise> sample(const std::vector<Exercise>& from, std::uint64_t size,
                             std::uint64_t seed) {
  ReservoirSample s(size, seed);
  for (const Exercise& e : from) s.offer(e);
  EXPECT_EQ(s.offered(), from.size());
  return s.in_offered_order();
}

std::vector<Exercise> distinct_exercises(const Parameters& p) {
  std::vector<Exercise> distinct;
  for (const Exercise& e : all_candidates(p)) {
    if (is_first_with_its_R(p, e)) distinct.push_back(e);
  }
  return distinct;
}

// Returns all.size() where e is missing, since find then yields end.
std::size_t position_in(const std::vector<Exercise>& all, const Exercise& e) {
  return static_cast<std::size_t>(std::find(all.begin(), all.end(), e) - all.begin());
}

TEST(ReservoirSample, ASeedAlwaysGivesTheSameSelectionInSearchOrder) {
  const std::vector<Exercise> all = distinct_exercises(Parameters{});
  const std::vector<Exercise> first = sample(all, 5, 2027);
  ASSERT_EQ(first.size(), 5u);
  EXPECT_EQ(sample(all, 5, 2027), first);
  for (std::size_t i = 1; i < first.size(); ++i) {
    EXPECT_LT(position_in(all, first[i - 1]), position_in(all, first[i]));
  }
  int differing = 0;
  for (std::uint64_t seed = 0; seed < 20; ++seed) differing += sample(all, 5, seed) != first;
  // None of the seeds 0 to 19 is 2027, so at most one of them may match by chance.
  EXPECT_GE(differing, 19);
  // 100 exceeds the 57 on offer, so all of them come back in search order.
  EXPECT_EQ(sample(all, 100, 1), all);  // fewer than asked for: all of them
}

// Over a fixed list of seeds every exercise is drawn about equally often.
TEST(ReservoirSample, DrawsEveryExerciseAboutEquallyOften) {
  const std::vector<Exercise> all = distinct_exercises(Parameters{});
  ASSERT_EQ(all.size(), 57u);
  constexpr int kSeeds = 4000;
  constexpr std::uint64_t kSize = 5;
  std::vector<int> drawn(all.size());
  for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
    for (const Exercise& e : sample(all, kSize, seed)) ++drawn[position_in(all, e)];
  }
  // 4000 * 5 / 57, about 350.9 draws per exercise.
  const double expected = double(kSeeds) * kSize / double(all.size());
  double chi_square = 0;
  for (int d : drawn) chi_square += (d - expected) * (d - expected) / expected;
  // 56 degrees of freedom: 100 is exceeded by chance with a probability below 0.001.
  EXPECT_LT(chi_square, 100) << "chi-square " << chi_square;
}

}  // namespace
}  // namespace aufgaben
