#include "families/lot_gerade/selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "search/search_testing.h"
#include "search/whole_distance.h"
#include "sheet/formats/number_text.h"

namespace aufgaben::lot_gerade {
namespace {

using Point = Point64;

std::vector<Point> drawn(const Parameters& p, std::uint64_t size, std::uint64_t seed) {
  const Selection selection(Pool{p}, size, seed);
  std::vector<Point> points;
  for (std::size_t i = 0; i < selection.size(); ++i) {
    points.push_back(whole_point(selection.item(i).exercise.R));
  }
  return points;
}

const Parameters kWide = make_parameters({1, 2, 3}, {-1, 5, 7}, -1000000, 1000000);

TEST(Selection, ASeedAlwaysGivesTheSameDistinctExercises) {
  for (const Parameters& p : {Parameters{}, kWide}) {
    const std::vector<Point> first = drawn(p, 5, 2027);
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(drawn(p, 5, 2027), first);
    EXPECT_EQ(std::set<Point>(first.begin(), first.end()).size(), 5u);
    int differing = 0;
    for (std::uint64_t seed = 0; seed < 20; ++seed) differing += drawn(p, 5, seed) != first;
    EXPECT_GE(differing, 19) << p;
  }
}

// Saved seeds must keep their sheets: the points R that a seed drew when this was written.
TEST(Selection, SeedsKeepTheirSheets) {
  EXPECT_EQ(drawn(Parameters{}, 5, 2027),
            (std::vector<Point>{{-6, 10, 7}, {4, 3, -8}, {-5, -3, -5}, {-10, 3, -10}, {8, 1, -6}}));
  EXPECT_EQ(drawn(kWide, 5, 2027), (std::vector<Point>{{-293199, 6789, 281673},
                                                       {28264, 243084, 607657},
                                                       {710679, 280856, 744872},
                                                       {-887601, -657137, -476798},
                                                       {-871059, -889631, -658532}}));
}

// Every drawn exercise is the search's first candidate with its R, and the sheet lists them in
// the order drawn, not in the search's order.
TEST(Selection, DrawsFromThePoolInShuffledOrder) {
  const std::map<Point, Exercise> pool = pool_of(Parameters{});
  int out_of_order = 0;
  for (std::uint64_t seed = 0; seed < 20; ++seed) {
    const Selection selection(Pool{Parameters{}}, 10, seed);
    std::vector<Point> points;
    for (std::size_t i = 0; i < selection.size(); ++i) {
      const Exercise e = selection.item(i).exercise;
      const auto in_pool = pool.find(whole_point(e.R));
      EXPECT_TRUE(in_pool != pool.end() && in_pool->second == e) << e;
      points.push_back(whole_point(e.R));
    }
    out_of_order +=
        !std::is_sorted(points.begin(), points.end(), [&](const Point& a, const Point& b) {
          const auto order = [](const Exercise& e) { return std::tuple(e.t, e.u[2], e.u[3], e.k); };
          return order(pool.at(a)) < order(pool.at(b));
        });
  }
  EXPECT_GE(out_of_order, 18);
}

// Over many seeds every exercise of the pool is drawn about equally often.
TEST(Selection, DrawsEveryExerciseAboutEquallyOften) {
  const std::map<Point, Exercise> pool = pool_of(Parameters{});
  ASSERT_EQ(pool.size(), 57u);
  constexpr int kSeeds = 4000;
  constexpr std::uint64_t kSize = 5;
  std::map<Point, int> times;
  for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
    for (const Point& R : drawn(Parameters{}, kSize, seed)) ++times[R];
  }
  ASSERT_EQ(times.size(), pool.size());
  const double expected = double(kSeeds) * kSize / double(pool.size());
  double chi_square = 0;
  for (const auto& [R, n] : times) chi_square += (n - expected) * (n - expected) / expected;
  // 56 degrees of freedom: 100 is exceeded by chance with a probability below 0.001.
  EXPECT_LT(chi_square, 100) << "chi-square " << chi_square;
}

TEST(Selection, AtLeastThePoolGivesThePool) {
  const Selection selection(Pool{Parameters{}}, 1000000000000, 1);
  EXPECT_EQ(selection.size(), 57u);
  EXPECT_FALSE(selection.available().estimated);
  EXPECT_EQ(selection.available().exact, 57u);
}

// A whole pool on the sheet is shuffled as far as its places are read. Read in any order, from
// threads side by side, it is the same sheet as read in order, and its first n - 1 places are
// those of a sheet of n - 1 drawn with the same seed, shuffled before it is read.
TEST(Selection, AWholePoolIsTheSameSheetHoweverItIsRead) {
  const Parameters p = make_parameters({1, 2, 3}, {-1, 5, 7}, -60, 60);
  const std::vector<Point> in_order = drawn(p, 1000000000000, 9);
  const std::size_t n = in_order.size();
  ASSERT_GT(n, 20000u);
  std::vector<Point> shorter = drawn(p, n - 1, 9);
  ASSERT_EQ(shorter.size(), n - 1);
  EXPECT_TRUE(std::equal(shorter.begin(), shorter.end(), in_order.begin()));

  std::vector<std::size_t> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937(4));
  const Selection selection(Pool{p}, 1000000000000, 9);
  std::vector<Point> read(n);
  constexpr std::size_t kThreads = 4;
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (std::size_t i = t; i < n; i += kThreads) {
        read[order[i]] = whole_point(selection.item(order[i]).exercise.R);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(read, in_order);
}

TEST(Selection, NoExerciseAtAll) {
  for (const Parameters& p : {make_parameters({1, 2, 3}, {-1, 5, 7}, 0, 0),
                              make_parameters({1, 2, 3}, {1, 2, 3}, 1, 1000000)}) {
    EXPECT_TRUE(Selection(Pool{p}, 5, 1).empty()) << p;
    EXPECT_TRUE(Selection(Pool{p}, std::nullopt, 0).empty()) << p;
  }
}

TEST(CountExercises, ExactWhereTheSearchIsQuick) {
  const PoolSize distinct = count_exercises(Pool{Parameters{}}, 0.01, 1 << 16);
  EXPECT_FALSE(distinct.estimated);
  EXPECT_EQ(distinct.exact, 57u);
  EXPECT_EQ(count_exercises(Pool{Parameters{}, true}, 0.01, 1 << 16).exact, 202u);
}

// A wide range is estimated; two estimates of different precision agree within their errors.
TEST(CountExercises, EstimatesWideRangesWithTheirError) {
  const PoolSize fine = count_exercises(Pool{kWide}, 0.01, 1 << 20);
  const PoolSize coarse = Selection(Pool{kWide}, 10, 3).available();
  ASSERT_TRUE(fine.estimated && coarse.estimated);
  EXPECT_LE(fine.relative_error, 0.011);
  EXPECT_LT(std::abs(fine.estimate - coarse.estimate),
            (fine.relative_error + coarse.relative_error) * fine.estimate);
}

// All candidates drawn directly, as wide settings draw them: every candidate of the search, the
// zero directions (R = F) included, with the same chance, by a chi-square test over narrow
// settings; and a sheet as large as the pool holds each of them once.
TEST(Selection, AllCandidatesDrawnDirectlyAreUniform) {
  const Pool pools[] = {
      {make_parameters({0, 0, 0}, {1, 0, 0}, -1, 1), true},
      {make_parameters({0, 0, 0}, {2, 1, 1}, -2, 2), true},
      {make_parameters({1, -1, 2}, {1, 2, -1}, -4, 4), true, 2},
      {make_parameters({4, 4, 1}, {1, -1, 0}, 1, 8), true},  // one-sided: no zero direction
  };
  for (const Pool& pool : pools) {
    using Key = std::tuple<double, double, double, double>;
    auto key = [](const Exercise& e) { return Key{e.t, e.u[2], e.u[3], e.k}; };
    std::map<Key, int> drawn;
    for (const Exercise& e : exercises_of(pool.parameters)) {
      if (std::abs(e.t) >= pool.least_t) drawn[key(e)] = 0;
    }
    ASSERT_GT(drawn.size(), 5u) << pool.parameters;
    const int per = 150;
    for (std::uint64_t seed = 0; seed < per * drawn.size(); ++seed) {
      const Selection one = Selection::candidates_drawn_directly(pool, 1, seed);
      ASSERT_EQ(one.size(), 1u);
      const Exercise e = one.item(0).exercise;
      ASSERT_TRUE(is_exact_exercise(pool.parameters, e)) << pool.parameters << ": " << e;
      ASSERT_EQ(drawn.count(key(e)), 1u) << e;
      ++drawn[key(e)];
    }
    double chi_square = 0;
    for (const auto& [k, count] : drawn) chi_square += (count - per) * (count - per) / double(per);
    const double f = static_cast<double>(drawn.size() - 1);
    EXPECT_LT(chi_square, f + 5 * std::sqrt(2 * f)) << pool.parameters;
    // As many as there are: each once.
    const Selection all = Selection::candidates_drawn_directly(pool, drawn.size(), 9);
    std::set<Key> seen;
    for (std::size_t i = 0; i < all.size(); ++i) seen.insert(key(all.item(i).exercise));
    EXPECT_EQ(seen.size(), drawn.size()) << pool.parameters;
  }
}

// An estimate keeps its word: over many seeds, on settings whose exact count the search gives,
// at least kConfidencePercent of the estimates lie within the error they state (rounded up to a
// whole percent, as the sheets print it).
TEST(Selection, EstimatesLieWithinTheirErrorAsOftenAsTheySay) {
  const Pool pools[] = {
      {make_parameters({1, 2, 3}, {-1, 5, 7}, -60, 60)},
      {make_parameters({0, 10, -10}, {2, 0, -1}, -50, 50), true},
      {make_parameters({0, 0, 0}, {1, 4, 5}, -40, 40), false, 2},
      {make_parameters({5, -7, 10}, {3, 2, -1}, 1, 80)},
  };
  int within = 0, estimates = 0;
  for (const Pool& pool : pools) {
    const PoolSize exact = count_exercises(pool, 0.01, 1 << 18);
    ASSERT_FALSE(exact.estimated) << pool.parameters;
    ASSERT_GT(exact.exact, 1000u) << pool.parameters;
    const ExerciseSampler sampler(pool.parameters, pool.least_t);
    for (std::uint64_t seed = 1; seed <= 100; ++seed) {
      const std::optional<PoolSize> e = estimate_pool(pool, sampler, 0.05, 1 << 16, seed);
      ASSERT_TRUE(e.has_value());
      const double stated = static_cast<double>(percent_of(e->relative_error)) / 100;
      const double truth = static_cast<double>(exact.exact);
      within += std::abs(e->estimate - truth) <= stated * truth;
      ++estimates;
    }
  }
  EXPECT_GE(within * 100, kConfidencePercent * estimates) << within << " of " << estimates;
}

// The filters of a pool by their definitions, computed here from the distinct exercises of the
// search: a whole distance is a square |R - F|^2, a mirror point 2F - R in the range.
bool whole_by_definition(const Exercise& e) {
  Int128 d2 = 0;
  for (int i = 1; i <= 3; ++i) {
    const auto d = static_cast<Int128>(e.R[i] - e.F[i]);
    d2 += d * d;
  }
  // The root by bisection: d2 < 3 * 2^64 on every range, so r < 2^33.
  long long lo = 0, hi = 1LL << 33;
  while (lo < hi) {
    const long long mid = (lo + hi + 1) / 2;
    if (static_cast<Int128>(mid) * mid <= d2)
      lo = mid;
    else
      hi = mid - 1;
  }
  return static_cast<Int128>(lo) * lo == d2;
}
bool mirror_by_definition(const Parameters& p, const Exercise& e) {
  for (int i = 1; i <= 3; ++i) {
    const double m = 2 * e.F[i] - e.R[i];
    if (m < p.lower || m > p.upper) return false;
  }
  return true;
}

struct FilteredSetting {
  Parameters parameters;
  std::int32_t least_t;
};
const FilteredSetting kFilteredSettings[] = {
    {make_parameters({0, 0, 0}, {2, 1, 2}, -6, 6), 1},     // w . w = 9: whole lengths
    {make_parameters({1, 2, 0}, {1, -1, 0}, -5, 7), 1},    // w . w = 2 = 1 + 1
    {make_parameters({0, 1, 2}, {3, 4, 0}, -8, 8), 2},     // w . w = 25, |t| >= 2
    {make_parameters({4, 4, 1}, {1, -1, 0}, 1, 8), 1},     // one-sided
    {make_parameters({1, 2, 3}, {-1, 5, 7}, -10, 10), 1},  // w . w = 75: no whole length
    {make_parameters({0, 0, 0}, {1, 1, 1}, -6, 6), 1},     // w . w = 3: none
};

// Each filtered pool is exactly the distinct exercises that its definition keeps: listed whole,
// and counted.
TEST(FilteredPools, AreTheDistinctExercisesTheirDefinitionKeeps) {
  int nonempty = 0;
  for (const FilteredSetting& setting : kFilteredSettings) {
    const Parameters& p = setting.parameters;
    for (const auto& [whole, mirror] :
         {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
      std::set<Point> expected;
      for (const auto& [R, e] : pool_of(p)) {
        if (std::abs(e.t) < setting.least_t) continue;
        if (whole && !whole_by_definition(e)) continue;
        if (mirror && !mirror_by_definition(p, e)) continue;
        expected.insert(R);
      }
      const Pool pool{p, false, setting.least_t, whole, mirror};
      const Selection all(pool, 1000000, 5);
      std::set<Point> drawn;
      for (std::size_t i = 0; i < all.size(); ++i) {
        const Exercise e = all.item(i).exercise;
        EXPECT_TRUE(is_exact_exercise(p, e)) << p << ": " << e;
        drawn.insert(whole_point(e.R));
      }
      EXPECT_EQ(drawn, expected) << p << " whole " << whole << " mirror " << mirror;
      EXPECT_EQ(all.empty(), expected.empty()) << p;
      const PoolSize count = count_exercises(pool, 0.01, 1 << 16);
      EXPECT_FALSE(count.estimated);
      EXPECT_EQ(count.exact, expected.size()) << p;
      nonempty += !expected.empty();
    }
  }
  EXPECT_GE(nonempty, 8);
}

// All candidates of a filtered pool are exactly those of the search that the definition keeps,
// a whole distance being one above 0 (so no candidate with R = F, whose d is 0), a mirror point
// in the range (so every candidate with R = F, whose R' is F): listed whole, counted, and drawn
// directly as wide settings draw them.
TEST(FilteredPools, AllCandidatesAreTheCandidatesTheirDefinitionKeeps) {
  using Key = std::tuple<double, double, double, double>;
  auto key = [](const Exercise& e) { return Key{e.t, e.u[2], e.u[3], e.k}; };
  int with_zero = 0;
  for (const FilteredSetting& setting : kFilteredSettings) {
    const Parameters& p = setting.parameters;
    for (const auto& [whole, mirror] :
         {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
      std::multiset<Key> expected;
      for (const Exercise& e : exercises_of(p)) {
        if (std::abs(e.t) < setting.least_t) continue;
        const bool zero = e.R == e.F;
        if (whole && (zero || !whole_by_definition(e))) continue;
        if (mirror && !mirror_by_definition(p, e)) continue;
        expected.insert(key(e));
        with_zero += zero;
      }
      const Pool pool{p, true, setting.least_t, whole, mirror};
      const Selection all(pool, 1000000, 5);
      std::multiset<Key> listed;
      for (std::size_t i = 0; i < all.size(); ++i) listed.insert(key(all.item(i).exercise));
      EXPECT_EQ(listed, expected) << p << " whole " << whole << " mirror " << mirror;
      const PoolSize count = count_exercises(pool, 0.01, 1 << 16);
      EXPECT_FALSE(count.estimated);
      EXPECT_EQ(count.exact, expected.size()) << p << " whole " << whole << " mirror " << mirror;
      if (expected.empty()) continue;
      const Selection drawn = Selection::candidates_drawn_directly(pool, expected.size(), 9);
      std::multiset<Key> direct;
      for (std::size_t i = 0; i < drawn.size(); ++i) direct.insert(key(drawn.item(i).exercise));
      EXPECT_EQ(direct, expected) << p << " whole " << whole << " mirror " << mirror;
    }
  }
  EXPECT_GT(with_zero, 0);  // the mirror's candidates with R = F were put to the test
}

// The draws of a filtered pool: the sampler's uniform draws, kept where they pass, are uniform
// over the pool, by a chi-square test.
TEST(FilteredPools, DrawsUniformly) {
  for (const FilteredSetting& setting : {kFilteredSettings[0], kFilteredSettings[2]}) {
    for (const auto& [whole, mirror] : {std::pair{true, false}, std::pair{false, true}}) {
      const Parameters& p = setting.parameters;
      const Pool pool{p, false, setting.least_t, whole, mirror};
      const WholeSetting s = whole_setting(p);
      std::map<Point, int> drawn;
      for (const auto& [R, e] : pool_of(p)) {
        if (std::abs(e.t) >= setting.least_t &&
            pool.passes(s, exact_whole(e.F), exact_whole(e.R))) {
          drawn[R] = 0;
        }
      }
      ASSERT_GT(drawn.size(), 5u) << p;
      const ExerciseSampler sampler(p, setting.least_t);
      std::mt19937_64 engine(17);
      const int per = 200;
      for (std::uint64_t hits = 0, trials = 0; hits < per * drawn.size(); ++trials) {
        ASSERT_LT(trials, 10'000'000u) << "too few hits: " << p;
        const ExerciseSampler::Trial t = sampler.trial(engine);
        if (!t.R) continue;
        const Whole3 R = convert<Int128>(*t.R);
        const Whole3 F = s.foot_point(t.candidate->t);
        if (!pool.passes(s, F, R)) continue;
        ASSERT_EQ(drawn.count(*t.R), 1u);
        ++drawn[*t.R];
        ++hits;
      }
      double chi_square = 0;
      for (const auto& [R, count] : drawn)
        chi_square += (count - per) * (count - per) / double(per);
      const double f = static_cast<double>(drawn.size() - 1);
      EXPECT_LT(chi_square, f + 5 * std::sqrt(2 * f)) << p << " whole " << whole;
    }
  }
}

// On wide settings every drawn exercise is exact and passes its filters.
TEST(FilteredPools, WideSettingsDrawExactExercisesThatPass) {
  const Parameters wide[] = {
      make_parameters({0, 0, 0}, {2, 1, 2}, -100000, 100000),
      make_parameters({1, 2, 3}, {-1, 5, 7}, -1000000, 1000000),
      make_parameters({500000, 500000, 500000}, {3, 2, -1}, 1, 1000000),  // one-sided
      make_parameters({1, 2, 3}, {-1, 5, 7}, -2147483648, 2147483647),
      make_parameters({1, 2, 3}, {2, 1, 2}, -2147483648, 2147483647),
      make_parameters({-7, 0, 12}, {3, 4, 5}, -1000000, 1000000),
      make_parameters({1 << 30, 1 << 30, 1 << 30}, {2, -3, 6}, 0, 2147483647)};  // one-sided
  for (const Parameters& p : wide) {
    for (const auto& [whole, mirror] :
         {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
      if (whole && !has_whole_length_directions(whole_setting(p).w)) continue;
      const Selection sheet(Pool{p, false, 1, whole, mirror}, 10, 3);
      EXPECT_EQ(sheet.size(), 10u) << p;
      std::set<Point> seen;
      for (std::size_t i = 0; i < sheet.size(); ++i) {
        const Exercise e = sheet.item(i).exercise;
        EXPECT_TRUE(is_exact_exercise(p, e)) << p << ": " << e;
        EXPECT_TRUE(!whole || whole_by_definition(e)) << e;
        EXPECT_TRUE(!mirror || mirror_by_definition(p, e)) << e;
        seen.insert(whole_point(e.R));
      }
      EXPECT_EQ(seen.size(), sheet.size());
    }
  }
}

}  // namespace
}  // namespace aufgaben::lot_gerade
