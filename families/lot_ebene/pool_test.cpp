#include "families/lot_ebene/pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "search/whole_distance.h"

namespace aufgaben::lot_ebene {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

Setting setting_of(Point32 n, std::int64_t C, std::int32_t L, std::int32_t U, bool mirror = false,
                   bool whole_distance = false) {
  Setting s;
  s.n = n;
  s.C = C;
  s.lower = L;
  s.upper = U;
  s.mirror = mirror;
  s.whole_distance = whole_distance;
  return s;
}

std::string text(const Setting& s) {
  std::ostringstream out;
  out << "(" << s.n[1] << ", " << s.n[2] << ", " << s.n[3]
      << ") . x = " << static_cast<long long>(s.C) << " on " << s.lower << ".." << s.upper
      << (s.mirror ? " with R'" : "") << (s.whole_distance ? " whole d" : "");
  return out.str();
}

bool in_range(const Setting& s, const Whole3& x) {
  for (int i = 1; i <= 3; ++i) {
    if (x[i] < s.lower || x[i] > s.upper) return false;
  }
  return true;
}

// Whether R is an exercise of the setting, by the definition: R in the range and off E, its
// foot point F = R - ((n . R - C) / (n . n)) * n whole and in the range, R' = 2F - R in the
// range with the mirror point, |RF| whole with whole distances. Then its k along n0 = n / gcd.
std::optional<Int128> k_by_definition(const Setting& s, const Whole3& R) {
  const Whole3 n = convert<Int128>(s.n);
  if (n == Whole3{} || !in_range(s, R)) return std::nullopt;
  const Int128 off = dot(n, R) - s.C, nn = dot(n, n);
  if (off == 0) return std::nullopt;
  Whole3 F;
  for (int i = 1; i <= 3; ++i) {
    if (off * n[i] % nn != 0) return std::nullopt;
    F[i] = R[i] - off * n[i] / nn;
  }
  if (!in_range(s, F)) return std::nullopt;
  if (s.mirror && !in_range(s, Int128{2} * F - R)) return std::nullopt;
  if (s.whole_distance && !is_square(dot(R - F, R - F))) return std::nullopt;
  const Int128 g = gcd(gcd(n[1], n[2]), n[3]);
  // R - F = k * n0: k from the first component of n0 that is not 0.
  for (int i = 1; i <= 3; ++i) {
    if (n[i] != 0) return (R[i] - F[i]) / (n[i] / g);
  }
  return std::nullopt;
}

// The pool tried point by point: (k, F) -> R, in the pool's order.
std::map<std::tuple<Int128, Whole3>, Whole3> pool_by_definition(const Setting& s) {
  std::map<std::tuple<Int128, Whole3>, Whole3> pool;
  for (Int128 a = s.lower; a <= s.upper; ++a) {
    for (Int128 b = s.lower; b <= s.upper; ++b) {
      for (Int128 c = s.lower; c <= s.upper; ++c) {
        const Whole3 R{a, b, c};
        const std::optional<Int128> k = k_by_definition(s, R);
        if (!k) continue;
        const Whole3 n = convert<Int128>(s.n);
        const Int128 g = gcd(gcd(n[1], n[2]), n[3]);
        pool[{*k, R - *k * Whole3{n[1] / g, n[2] / g, n[3] / g}}] = R;
      }
    }
  }
  return pool;
}

std::vector<Whole3> listed(const Pool& pool, std::size_t parts) {
  std::vector<Whole3> all;
  for (std::size_t part = 0; part < parts; ++part) {
    pool.list(part, parts, [&](const Key& key) { all.push_back(convert<Int128>(key.R)); });
  }
  return all;
}

// Planes of every kind: along an axis, with a zero, not primitive, without whole points,
// outside the box, through its middle and off it; with and without whole lengths.
std::vector<Setting> table() {
  const Point32 normals[] = {{0, 0, 1},  {0, 3, 4}, {2, 4, 4}, {2, 1, 2},
                             {1, -2, 3}, {3, 0, 0}, {1, 1, 0}, {-2, 0, -4}};
  const std::int64_t levels[] = {1, 2, 6, 9, 4, 3, 1, -4};
  const std::pair<std::int32_t, std::int32_t> ranges[] = {{-3, 3}, {0, 4}, {-2, 5}, {0, 5}};
  std::vector<Setting> settings;
  for (std::size_t i = 0; i < std::size(normals); ++i) {
    for (const auto& [L, U] : ranges) {
      for (const bool mirror : {false, true}) {
        for (const bool whole : {false, true}) {
          settings.push_back(setting_of(normals[i], levels[i], L, U, mirror, whole));
        }
      }
    }
  }
  for (const auto& [L, U] : ranges) {
    settings.push_back(setting_of({2, 4, 4}, 5, L, U));   // no whole points
    settings.push_back(setting_of({1, 1, 1}, 40, L, U));  // outside the box
    settings.push_back(setting_of({1, 2, 2}, 15, L, U));  // the corner (5, 5, 5) alone
    settings.push_back(setting_of({0, 0, 0}, 0, L, U));   // no plane
  }
  return settings;
}

// The listed pool in every split, its exact size, and the estimate from trials, against the
// definition; every trial that hits names an exercise of the definition; the trials hit at
// least a third of the time, as Z <= 3 * |pool| says.
TEST(LotEbenePool, TheDefinitionOnSmallBoxes) {
  int empty = 0, filled = 0;
  for (const Setting& s : table()) {
    const std::string where = text(s);
    const auto expected = pool_by_definition(s);
    std::vector<Whole3> in_order;
    for (const auto& [kF, R] : expected) in_order.push_back(R);
    const Pool pool(s);
    for (const std::size_t parts : {1u, 3u, 7u}) {
      EXPECT_EQ(listed(pool, parts), in_order) << where << " in " << parts << " parts";
    }
    const std::optional<Int128> size = pool.exact_size();
    ASSERT_TRUE(size) << where;
    EXPECT_EQ(*size, static_cast<Int128>(expected.size())) << where;
    EXPECT_EQ(pool.proposal_size() == 0, expected.empty()) << where;
    EXPECT_LE(pool.proposal_size(), 3 * static_cast<Int128>(expected.size())) << where;
    EXPECT_GE(pool.listing_cost(), static_cast<Int128>(expected.size())) << where;
    (expected.empty() ? empty : filled) += 1;
    if (expected.empty()) {
      std::mt19937_64 engine(1);
      for (int trial = 0; trial < 100; ++trial) EXPECT_FALSE(pool.trial(engine)) << where;
      continue;
    }
    std::set<Whole3> members(in_order.begin(), in_order.end());
    std::mt19937_64 engine(17);
    const int trials = 20000;
    int hits = 0;
    for (int trial = 0; trial < trials; ++trial) {
      const std::optional<Key> key = pool.trial(engine);
      if (!key) continue;
      ++hits;
      ASSERT_EQ(members.count(convert<Int128>(key->R)), 1u) << where;
    }
    // Z * hits / trials within 5 standard errors of the share: a false alarm below 10^-6.
    const double share =
        static_cast<double>(expected.size()) / static_cast<double>(pool.proposal_size());
    const double error = 5 * std::sqrt(share * (1 - share) / trials);
    EXPECT_NEAR(static_cast<double>(hits) / trials, share, error + 1e-12) << where;
  }
  EXPECT_GE(filled, 60);
  EXPECT_GE(empty, 20);
}

// Every exercise of a small pool comes back equally often: a chi-square test.
TEST(LotEbenePool, DrawsUniformly) {
  for (const Setting& s : {setting_of({2, 1, 2}, 9, -4, 4), setting_of({1, -2, 3}, 4, -6, 6, true),
                           setting_of({0, 3, 4}, 10, -3, 6), setting_of({2, 4, 4}, 6, -3, 3)}) {
    const std::string where = text(s);
    const auto expected = pool_by_definition(s);
    ASSERT_GE(expected.size(), 10u) << where;
    ASSERT_LE(expected.size(), 2000u) << where;
    std::map<Whole3, int> drawn;
    for (const auto& [kF, R] : expected) drawn[R] = 0;
    const Pool pool(s);
    std::mt19937_64 engine(29);
    const int per = 200;
    const std::size_t wanted = per * expected.size();
    std::size_t hits = 0;
    for (std::size_t trial = 0; hits < wanted; ++trial) {
      ASSERT_LT(trial, 4 * wanted) << where << ": fewer hits than a third";
      const std::optional<Key> key = pool.trial(engine);
      if (!key) continue;
      ++hits;
      ++drawn[convert<Int128>(key->R)];
    }
    ASSERT_EQ(drawn.size(), expected.size()) << where;
    double chi_square = 0;
    for (const auto& [R, count] : drawn) chi_square += (count - per) * (count - per) / double{per};
    // f = |pool| - 1 degrees of freedom: f + 5*sqrt(2f) is passed by chance with a probability
    // below 0.001.
    const double f = static_cast<double>(expected.size() - 1);
    EXPECT_LT(chi_square, f + 5 * std::sqrt(2 * f)) << where;
  }
}

// On the full 32-bit range, and on wide ranges of every kind, the trials hit at least a third
// of the time, and every hit is an exercise by the definition.
TEST(LotEbenePool, HitsAThirdOfTheTrialsOnEveryRange) {
  const Setting settings[] = {
      setting_of({2, 1, 2}, 9, kMin, kMax),
      setting_of({2, 1, 2}, 9, kMin, kMax, true, true),
      setting_of({1, -2, 3}, 4, kMin, kMax),
      setting_of({0, 0, 1}, 0, kMin, kMax, true),
      setting_of({2, 4, 4}, 6, kMin, kMax),
      setting_of({999999937, 1, -999999929}, 123456789, kMin, kMax),
      setting_of({kMax, kMax - 1, kMax - 2}, 7, kMin, kMax),
      setting_of({1, 1, 1}, 3LL * kMax - 2, kMin, kMax),  // near a corner
      setting_of({2, 3, 6}, 11000, -1, kMax, true),
      setting_of({7, 1, -5}, 3, -1000000, 1000000),
  };
  for (const Setting& s : settings) {
    const std::string where = text(s);
    const Pool pool(s);
    ASSERT_GT(pool.proposal_size(), 0) << where;
    std::mt19937_64 engine(41);
    const int trials = 4000;
    int hits = 0;
    for (int trial = 0; trial < trials; ++trial) {
      const std::optional<Key> key = pool.trial(engine);
      if (!key) continue;
      ++hits;
      const std::optional<Int128> k = k_by_definition(s, convert<Int128>(key->R));
      ASSERT_TRUE(k) << where;
      EXPECT_EQ(exercise_of(s, *key).k, *k) << where;
    }
    // With a share of at least 1/3, fewer than trials/3 - 4 standard errors come by chance
    // with a probability below 10^-4.
    EXPECT_GE(hits, trials / 3.0 - 4 * std::sqrt(trials * (1 / 3.0) * (2 / 3.0))) << where;
  }
}

// A plane through a corner of a wide box: one point of E for every k of one sign, more k than
// are counted exactly. The listing in every split against the definition, tried on the points
// of E near the corner (the only ones in the box) with every k.
TEST(LotEbenePool, ManyKsListedInSpansOfWholeK) {
  for (const Setting& s :
       {setting_of({1, 1, 1}, 3 * 6000 - 1, 0, 6000), setting_of({1, 2, 2}, 5 * 9000, -3, 9000)}) {
    const std::string where = text(s);
    const Whole3 n = convert<Int128>(s.n);
    std::vector<Whole3> expected;
    std::map<Int128, std::vector<Whole3>> by_k;
    for (Int128 a = s.upper - 2; a <= s.upper; ++a) {
      for (Int128 b = s.upper - 2; b <= s.upper; ++b) {
        for (Int128 c = s.upper - 2; c <= s.upper; ++c) {
          const Whole3 F{a, b, c};
          if (dot(n, F) != s.C) continue;
          for (Int128 k = -(s.upper - s.lower); k <= s.upper - s.lower; ++k) {
            if (k != 0 && k_by_definition(s, F + k * n)) by_k[k].push_back(F + k * n);
          }
        }
      }
    }
    for (auto& [k, Rs] : by_k) {
      std::sort(Rs.begin(), Rs.end());
      expected.insert(expected.end(), Rs.begin(), Rs.end());
    }
    ASSERT_GT(by_k.size(), static_cast<std::size_t>(kCountedKs)) << where;
    const Pool pool(s);
    EXPECT_FALSE(pool.exact_size()) << where;
    for (const std::size_t parts : {1u, 3u, 7u, 64u}) {
      EXPECT_EQ(listed(pool, parts), expected) << where << " in " << parts << " parts";
    }
    // The spans are of about equal size: here every k has about as many exercises.
    std::size_t largest = 0;
    for (std::size_t part = 0; part < 7; ++part) {
      std::size_t count = 0;
      pool.list(part, 7, [&](const Key&) { ++count; });
      largest = std::max(largest, count);
    }
    EXPECT_LT(largest, 2 * expected.size() / 7) << where;
  }
}

TEST(LotEbenePool, ExerciseOfAKey) {
  const Setting s = setting_of({2, 4, 4}, 6, -10, 10);  // n0 = (1, 2, 2), gcd 2
  const Exercise e = exercise_of(s, {{5, 4, 4}});       // n0 . R = 21 = 3 + 2 * 9
  EXPECT_EQ(e.k, 2);
  EXPECT_EQ(e.F, (Whole3{3, 0, 0}));
  EXPECT_EQ(e.s, (Fraction{-1, 1}));  // -k / gcd = -2 / 2
  EXPECT_EQ(e.d_squared, 36);
  EXPECT_EQ(e.R_mirror, (Whole3{1, -4, -4}));
  EXPECT_EQ(exercise_of(s, {{4, 2, 2}}).s, (Fraction{-1, 2}));
  EXPECT_NE(hash(Key{{1, 2, 3}}), hash(Key{{3, 2, 1}}));
}

}  // namespace
}  // namespace aufgaben::lot_ebene
