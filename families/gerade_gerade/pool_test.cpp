#include "families/gerade_gerade/pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "families/gerade_gerade/definition_testing.h"
#include "families/gerade_gerade/solution.h"
#include "search/random_numbers.h"

namespace aufgaben::gerade_gerade {
namespace {

using definition::Lines;
using definition::pools_by_definition;
using definition::tuple_of;

Lines listed(const Pool& pool, std::size_t parts, std::vector<Key>* order = nullptr) {
  Lines lines;
  std::vector<Key> all;
  for (std::size_t part = 0; part < parts; ++part) {
    pool.list(part, parts, [&](const Key& key) { all.push_back(key); });
  }
  for (const Key& key : all) {
    EXPECT_TRUE(lines.insert(tuple_of(key)).second) << "listed twice";
  }
  if (order) *order = all;
  return lines;
}

// The lines g and ranges the pools are tried on: the built-in line, a short direction, an axis,
// a direction that is not primitive, a line that passes by the box, and one-sided ranges.
std::vector<Setting> table_of_settings() {
  std::vector<Setting> settings;
  const auto add = [&](Point32 A, Point32 w, int L, int U, int M) {
    Setting s;
    s.A = A;
    s.w = w;
    s.lower = L;
    s.upper = U;
    s.direction_bound = M;
    settings.push_back(s);
  };
  add({1, 2, 3}, {-1, 5, 7}, -3, 3, 3);
  add({1, 2, 3}, {-1, 5, 7}, -2, 5, 2);
  add({1, 2, 3}, {-1, 5, 7}, 0, 5, 1);
  add({1, 2, 3}, {-1, 5, 7}, -4, 4, 7);
  add({0, 1, -1}, {1, 1, 0}, -3, 3, 3);
  add({1, 2, 1}, {1, 1, 0}, 0, 4, 2);
  add({1, -1, 0}, {0, 0, 1}, -3, 3, 2);
  add({2, 3, 0}, {0, 0, 1}, 0, 5, 3);
  add({2, 0, 1}, {2, 2, -4}, -2, 5, 2);
  add({1, 1, 1}, {1, 2, 2}, -2, 4, 3);
  add({0, 0, 0}, {2, 3, 6}, -3, 3, 2);
  add({9, 9, 9}, {1, 0, 0}, -3, 3, 2);
  return settings;
}

// Every way of drawing the pool of `c`: the defaults, and for the intersecting lines and the skew
// lines with the distance the table alone or the blocks alone; for the intersecting lines each
// superset, for whole distances the normals from their tuples or not.
std::vector<PoolTuning> tunings(const Setting& s, Case c) {
  if (c == Case::kIdentical || c == Case::kParallel || (c == Case::kSkew && !s.distance)) {
    return {PoolTuning{}};
  }
  std::vector<PoolTuning> t(8);
  t[1].table_reach = 0;
  t[2].table_reach = 1;
  t[3].superset = PoolTuning::Superset::kDirections;
  t[4].superset = PoolTuning::Superset::kPoints;
  t[5].table_reach = 0;
  t[5].superset = PoolTuning::Superset::kDirections;
  t[6].table_reach = 0;
  t[6].whole_lengths = PoolTuning::WholeLengths::kAlways;
  t[7].table_reach = 0;
  t[7].whole_lengths = PoolTuning::WholeLengths::kNever;
  if (c == Case::kIntersecting) t.resize(6);
  if (c == Case::kSkew) t.erase(t.begin() + 3, t.begin() + (s.whole_distance ? 6 : 8));
  return t;
}

// The estimate Z * hits / trials: hits is binomial, and lies within 5 standard deviations of
// its mean (a false alarm below 10^-6 per pool).
void expect_estimate(const Pool& pool, std::size_t size, int trials, std::uint64_t seed,
                     const Lines& definition, const Setting& s) {
  std::mt19937_64 engine(seed);
  const double p = static_cast<double>(size) / static_cast<double>(pool.proposal_size());
  int hits = 0;
  for (int i = 0; i < trials; ++i) {
    const std::optional<Key> key = pool.trial(engine);
    if (!key) continue;
    ++hits;
    ASSERT_EQ(definition.count(tuple_of(*key)), 1u) << s << " " << name(pool.lage());
  }
  const double mean = trials * p, deviation = std::sqrt(trials * p * (1 - p));
  EXPECT_LE(std::abs(hits - mean), 5 * deviation + 1) << s << " " << name(pool.lage());
}

// Each case's pool, listed in 1, 3 and 7 parts, counted where it is counted, and estimated from
// its trials, against the definition, for every tuning.
void compare_with_definition(Setting s) {
  const std::map<Case, Lines> definition = pools_by_definition(s);
  for (const Case c : kCases) {
    for (const PoolTuning& tuning : tunings(s, c)) {
      const Pool pool(s, c, tuning);
      const Lines& expected = definition.at(c);
      SCOPED_TRACE(testing::Message() << s << " " << name(c) << " reach " << tuning.table_reach);
      std::vector<Key> order;
      EXPECT_EQ(listed(pool, 1, &order), expected);
      for (const std::size_t parts : {3, 7}) {
        std::vector<Key> in_parts;
        EXPECT_EQ(listed(pool, parts, &in_parts), expected);
        EXPECT_EQ(in_parts, order) << "the spans in ascending order are the whole order";
      }
      if (const std::optional<Int128> size = pool.exact_size()) {
        EXPECT_EQ(*size, static_cast<Int128>(expected.size()));
      }
      if (expected.empty()) {
        std::mt19937_64 engine(5);
        for (int i = 0; i < 200 && pool.proposal_size() > 0; ++i) EXPECT_FALSE(pool.trial(engine));
        continue;
      }
      ASSERT_GT(pool.proposal_size(), 0);
      EXPECT_GE(pool.proposal_size(), static_cast<Int128>(expected.size()));
      EXPECT_GE(pool.listing_cost(), static_cast<Int128>(expected.size()));
      expect_estimate(pool, expected.size(), 4000, 11, expected, s);
    }
  }
}

TEST(Pools, HoldTheirDefinitionOnSmallBoxes) {
  for (const Setting& s : table_of_settings()) compare_with_definition(s);
}

TEST(Pools, HoldTheirDefinitionWithTheDistance) {
  for (Setting s : table_of_settings()) {
    s.distance = true;
    compare_with_definition(s);
  }
}

TEST(Pools, HoldTheirDefinitionWithWholeDistances) {
  for (Setting s : table_of_settings()) {
    s.distance = true;
    s.whole_distance = true;
    compare_with_definition(s);
  }
}

Setting setting_of(Point32 A, Point32 w, int L, int U, int M, bool distance = false,
                   bool whole_distance = false) {
  Setting s;
  s.A = A;
  s.w = w;
  s.lower = L;
  s.upper = U;
  s.direction_bound = M;
  s.distance = distance;
  s.whole_distance = whole_distance;
  return s;
}

// Every exercise of a small pool comes equally often: a chi-square test over the trials, for
// each case and each way of drawing. With f = |pool| - 1 degrees of freedom, f + 5 * sqrt(2f) is
// exceeded by chance with a probability far below 0.001 per pool.
TEST(Pools, DrawUniformly) {
  struct Draw {
    Setting setting;
    Case lage;
    PoolTuning tuning;
  };
  PoolTuning blocks, points, whole_lengths;
  blocks.table_reach = 0;
  points.superset = PoolTuning::Superset::kPoints;
  whole_lengths.table_reach = 0;
  whole_lengths.whole_lengths = PoolTuning::WholeLengths::kAlways;
  const std::vector<Draw> draws = {
      {setting_of({0, 1, -1}, {1, 1, 0}, -3, 3, 3), Case::kIdentical, {}},
      {setting_of({1, 2, 1}, {1, 1, 0}, 0, 4, 2), Case::kParallel, {}},
      {setting_of({1, 2, 1}, {1, 1, 0}, 0, 4, 2), Case::kIntersecting, {}},
      {setting_of({1, 2, 1}, {1, 1, 0}, 0, 4, 2), Case::kIntersecting, blocks},
      {setting_of({1, 2, 1}, {1, 1, 0}, 0, 4, 2), Case::kIntersecting, points},
      {setting_of({1, 2, 1}, {1, 1, 0}, 0, 2, 1), Case::kSkew, {}},
      {setting_of({1, 2, 3}, {-1, 5, 7}, -2, 5, 2, true), Case::kSkew, {}},
      {setting_of({1, 2, 3}, {-1, 5, 7}, -2, 5, 2, true), Case::kSkew, blocks},
      // Normals of an axis: every box is fat, and drawn by rejection.
      {setting_of({1, 1, 0}, {0, 0, 1}, 0, 2, 2, true), Case::kSkew, blocks},
      {setting_of({1, 1, 1}, {1, 2, 2}, -2, 4, 3, true, true), Case::kSkew, {}},
      {setting_of({1, 2, 1}, {1, 1, 0}, 0, 4, 2, true, true), Case::kSkew, whole_lengths},
  };
  for (const Draw& d : draws) {
    const Lines pool = pools_by_definition(d.setting).at(d.lage);
    SCOPED_TRACE(testing::Message() << d.setting << " " << name(d.lage));
    ASSERT_GE(pool.size(), 5u);
    ASSERT_LE(pool.size(), 400u);
    const Pool drawn(d.setting, d.lage, d.tuning);
    std::map<std::tuple<int, int, int, int, int, int>, int> counts;
    for (const auto& line : pool) counts[line] = 0;
    const int per = 150;
    const std::uint64_t wanted = per * pool.size();
    std::mt19937_64 engine(17);
    std::uint64_t hits = 0;
    for (std::uint64_t trial = 0; hits < wanted; ++trial) {
      ASSERT_LT(trial, 200 * wanted) << "too few hits";
      const std::optional<Key> key = drawn.trial(engine);
      if (!key) continue;
      ASSERT_EQ(counts.count(tuple_of(*key)), 1u) << *key;
      ++counts[tuple_of(*key)];
      ++hits;
    }
    double chi_square = 0;
    for (const auto& [line, count] : counts)
      chi_square += (count - per) * (count - per) / double{per};
    const double f = static_cast<double>(pool.size() - 1);
    EXPECT_LT(chi_square, f + 5 * std::sqrt(2 * f));
  }
}

// On the full 32-bit range a trial hits at least as often as the derivation guarantees: hits
// are binomial, and fall 5 standard deviations below the bound's mean with a chance below
// 10^-6.
void expect_share_at_least(const Pool& pool, double bound, int trials, const char* what) {
  ASSERT_GT(pool.proposal_size(), 0) << what;
  std::mt19937_64 engine(29);
  int hits = 0;
  for (int i = 0; i < trials; ++i) hits += pool.trial(engine).has_value();
  EXPECT_GE(hits, bound * trials - 5 * std::sqrt(bound * trials)) << what << ": " << hits;
}

TEST(Pools, HitAsOftenAsTheDerivationSaysOnTheFullRange) {
  constexpr int kMin = std::numeric_limits<std::int32_t>::min();
  constexpr int kMax = std::numeric_limits<std::int32_t>::max();
  // The built-in line; its direction needs M = 7 for the parallel cases.
  const Setting wide = setting_of({1, 2, 3}, {-1, 5, 7}, kMin, kMax, 5);
  const Setting seven = setting_of({1, 2, 3}, {-1, 5, 7}, kMin, kMax, 7);
  expect_share_at_least(Pool(seven, Case::kIdentical), 1.0, 3000, "identisch: every trial");
  expect_share_at_least(Pool(seven, Case::kParallel), 0.75, 3000, "parallel: 1 - 1/n^2");
  // M' = 5 <= q/4: the table alone, 1/16.
  expect_share_at_least(Pool(wide, Case::kIntersecting), 1.0 / 16, 3000, "schneidend");
  expect_share_at_least(Pool(wide, Case::kSkew), 0.4, 3000, "windschief");
  // With the feet: f/64 for the table, f the share of g's points in the middle box.
  Setting feet = wide;
  feet.distance = true;
  const Geometry g = geometry_of(feet);
  const Int128 quarter = g.q / 4;
  const Interval middle = steps_in_box(g.A, g.w0, g.L + quarter + 1, g.U - quarter - 1);
  const double f = static_cast<double>(middle.size()) / static_cast<double>(g.feet.size());
  EXPECT_GT(f, 0.45);  // the built-in line runs through the middle of the range
  expect_share_at_least(Pool(feet, Case::kSkew), f / 64, 3000, "windschief with the feet");
  // The planes of large M: no bound is proved for them; their share is measured at 0.017, and
  // a third of it guards against its loss.
  feet.direction_bound = kMostDirectionBound;
  expect_share_at_least(Pool(feet, Case::kSkew), 0.017 / 3, 20000, "windschief, planes");
}

// Where the tuples pass what Z says (windschief near the full 32 bits with a large M), Z is cut
// below 2^126, the bound of uniform_below_128, so that a caller may draw below it; the trials and
// the approximate Z go on from the tuples themselves.
TEST(Pools, ProposalSizeIsCutBelowTheBoundOfTheDraws) {
  constexpr int kMin = std::numeric_limits<std::int32_t>::min();
  constexpr int kMax = std::numeric_limits<std::int32_t>::max();
  const Pool pool(setting_of({1, 2, 3}, {-1, 5, 7}, kMin, kMax, kMostDirectionBound), Case::kSkew);
  ASSERT_EQ(pool.proposal_size(), Pool::kMostProposal);
  EXPECT_LT(pool.proposal_size(), Int128{1} << 126);
  EXPECT_GT(pool.approximate_proposal_size(), std::ldexp(1.0, 126));
  std::mt19937_64 engine(3);
  EXPECT_LT(uniform_below_128(engine, pool.proposal_size()), pool.proposal_size());
  int hits = 0;
  for (int i = 0; i < 200; ++i) hits += pool.trial(engine).has_value();
  EXPECT_GT(hits, 50);
}

// Settings that name no pool, and requests beyond a pool, give nothing and never fail.
TEST(Pools, BadSettingsGiveEmptyPools) {
  std::vector<Setting> bad(5);
  bad[0].w = {0, 0, 0};
  bad[1].lower = 3;
  bad[1].upper = 2;
  bad[2].direction_bound = 0;
  bad[3].direction_bound = kMostDirectionBound + 1;
  bad[4].whole_distance = true;  // without the distance
  for (const Setting& s : bad) {
    EXPECT_FALSE(is_valid(s)) << s;
    for (const Case c : kCases) {
      const Pool pool(s, c);
      EXPECT_EQ(pool.proposal_size(), 0) << s;
      EXPECT_EQ(pool.exact_size(), Int128{0}) << s;
      std::mt19937_64 engine(1);
      EXPECT_FALSE(pool.trial(engine)) << s;
      int listed = 0;
      pool.list(0, 1, [&](const Key&) { ++listed; });
      EXPECT_EQ(listed, 0) << s;
    }
    const Key key{{1, 2, 3}, {1, 0, 0}};
    EXPECT_FALSE(exercise_of(s, key).meeting) << s;
    EXPECT_FALSE(work_out(s, key).rows) << s;
  }
  const Pool pool(Setting{}, Case::kSkew);
  int listed = 0;
  pool.list(3, 3, [&](const Key&) { ++listed; });
  EXPECT_EQ(listed, 0);
}

}  // namespace
}  // namespace aufgaben::gerade_gerade
