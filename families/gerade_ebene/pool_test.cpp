#include "families/gerade_ebene/pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace aufgaben::gerade_ebene {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// A key of a small box (every coordinate in -15..16) as one number, in the order of the
// coordinates (A1, A2, A3, w1, w2, w3): sorted, these numbers are the keys in ascending order.
using KeyTuple = std::uint32_t;

KeyTuple code(std::int64_t a1, std::int64_t a2, std::int64_t a3, std::int64_t w1, std::int64_t w2,
              std::int64_t w3) {
  KeyTuple c = 0;
  for (const std::int64_t x : {a1, a2, a3, w1, w2, w3}) {
    assert(-15 <= x && x <= 16);
    c = c * 32 + static_cast<KeyTuple>(x + 15);
  }
  return c;
}

KeyTuple tuple_of(const Key& k) { return code(k.A[1], k.A[2], k.A[3], k.w[1], k.w[2], k.w[3]); }

std::string text(const Setting& s) {
  std::ostringstream out;
  out << "n = (" << s.n[1] << ", " << s.n[2] << ", " << s.n[3]
      << "), C = " << static_cast<long long>(s.C) << ", " << s.lower << ".." << s.upper
      << ", M = " << s.direction_bound << ", |t| >= " << s.least_t;
  return out.str();
}

std::string text(const Key& k) {
  std::ostringstream out;
  out << "A(" << k.A[1] << ", " << k.A[2] << ", " << k.A[3] << ") w(" << k.w[1] << ", " << k.w[2]
      << ", " << k.w[3] << ")";
  return out.str();
}

Setting make_setting(Point32 n, std::int64_t C, std::int32_t lower, std::int32_t upper,
                     std::int32_t M, std::int32_t least_t) {
  Setting s;
  s.n = n;
  s.C = C;
  s.lower = lower;
  s.upper = upper;
  s.direction_bound = M;
  s.least_t = least_t;
  return s;
}

// The case of the line (A, w) by the definition, for A in the range and w admissible: nothing
// where it is none of the pool. In 64 bits for the small boxes, in 128 for the wide ones.
template <typename T>
std::optional<Case> case_by_definition(const Setting& s, const Triple<T>& A, const Triple<T>& w) {
  const Triple<T> n = convert<T>(s.n);
  const T C = static_cast<T>(s.C);
  const T nw = dot(n, w), nA = dot(n, A);
  if (nw == 0) return nA == C ? Case::kContained : Case::kParallel;
  if ((C - nA) % nw != 0) return std::nullopt;
  const T t = (C - nA) / nw;
  if (t == 0 || (t < 0 ? -t : t) < s.least_t) return std::nullopt;
  const Triple<T> S = A + t * w;
  for (int i = 1; i <= 3; ++i) {
    if (S[i] < s.lower || S[i] > s.upper) return std::nullopt;
  }
  return Case::kIntersecting;
}

// Whether w is a direction of the pools: whole, primitive, in -M..M, its first non-zero positive.
template <typename T>
bool admissible(const Setting& s, const Triple<T>& w) {
  if (w == Triple<T>{}) return false;
  if (gcd(gcd(w[1], w[2]), w[3]) != 1) return false;
  for (int i = 1; i <= 3; ++i) {
    if (w[i] < -s.direction_bound || w[i] > s.direction_bound) return false;
  }
  for (int i = 1; i <= 3; ++i) {
    if (w[i] != 0) return w[i] > 0;
  }
  return false;
}

// Every line of the box, tried: the three pools by the definition.
// Each in ascending order.
std::map<Case, std::vector<KeyTuple>> pools_by_definition(const Setting& s) {
  std::map<Case, std::vector<KeyTuple>> pools;
  for (const Case c : kCases) pools[c];
  const std::int32_t M = s.direction_bound;
  for (std::int32_t a1 = s.lower; a1 <= s.upper; ++a1) {
    for (std::int32_t a2 = s.lower; a2 <= s.upper; ++a2) {
      for (std::int32_t a3 = s.lower; a3 <= s.upper; ++a3) {
        for (std::int32_t w1 = 0; w1 <= M; ++w1) {
          for (std::int32_t w2 = -M; w2 <= M; ++w2) {
            for (std::int32_t w3 = -M; w3 <= M; ++w3) {
              const Point64 A{a1, a2, a3}, w{w1, w2, w3};
              if (!admissible(s, w)) continue;
              if (const std::optional<Case> c = case_by_definition(s, A, w)) {
                pools[*c].push_back(code(a1, a2, a3, w1, w2, w3));
              }
            }
          }
        }
      }
    }
  }
  // The loops run in ascending order of the keys.
  for (const auto& pool : pools)
    EXPECT_TRUE(std::is_sorted(pool.second.begin(), pool.second.end()));
  return pools;
}

bool contains(const std::vector<KeyTuple>& sorted, const Key& k) {
  return std::binary_search(sorted.begin(), sorted.end(), tuple_of(k));
}

// The keys in ascending order, and whether one came twice.
std::vector<KeyTuple> sorted_keys(const std::vector<Key>& keys, bool& repeated) {
  std::vector<KeyTuple> sorted;
  sorted.reserve(keys.size());
  for (const Key& k : keys) sorted.push_back(tuple_of(k));
  std::sort(sorted.begin(), sorted.end());
  repeated = std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
  return sorted;
}

std::vector<Key> listed(const Pool& pool, std::size_t parts) {
  std::vector<Key> keys;
  for (std::size_t part = 0; part < parts; ++part) {
    pool.list(part, parts, [&](const Key& k) { keys.push_back(k); });
  }
  return keys;
}

// Planes of every kind: along an axis, with a zero, not primitive, without whole points, through
// a corner alone, beside the box; in boxes of every kind, one-sided too.
std::vector<Setting> small_settings() {
  const std::tuple<Point32, std::int64_t> planes[] = {
      {{0, 0, 1}, 1},   {{1, 0, 0}, 0},  {{1, -2, 0}, 1}, {{2, 4, -2}, 4},
      {{3, 3, 0}, 3},   {{2, 2, 2}, 3},  {{1, 2, 3}, 2},  {{2, 1, 2}, 9},
      {{1, 1, 1}, 100}, {{-1, 1, 1}, 5}, {{1, 1, 1}, 12},
  };
  const std::pair<std::int32_t, std::int32_t> ranges[] = {{-3, 3}, {0, 4}, {-2, 5},
                                                          {1, 4},  {0, 0}, {0, 1}};
  // Each plane in three of the ranges, in turn, so that every range meets planes of each kind.
  std::vector<Setting> settings;
  const std::size_t range_count = std::size(ranges);
  for (std::size_t p = 0; p < std::size(planes); ++p) {
    const auto& [n, C] = planes[p];
    for (std::size_t r = 0; r < 3; ++r) {
      const auto& [lower, upper] = ranges[(p + 2 * r) % range_count];
      for (std::int32_t M = 1; M <= 3; ++M) {
        for (std::int32_t least_t = 1; least_t <= 2; ++least_t) {
          settings.push_back(make_setting(n, C, lower, upper, M, least_t));
        }
      }
    }
  }
  return settings;
}

// Each pool against the definition: listed in one part and in 3 and 7 (the same order), its
// exact size, Z's promise for empty pools and the least share of hits, and the estimate of the
// trials, every hit one of the pool.
TEST(Pool, EachCaseAgainstTheDefinitionOnSmallBoxes) {
  int empty = 0, full = 0, estimated = 0;
  std::mt19937_64 engine(17);
  for (const Setting& s : small_settings()) {
    const std::map<Case, std::vector<KeyTuple>> pools = pools_by_definition(s);
    for (const Case c : kCases) {
      const std::vector<KeyTuple>& expected = pools.at(c);
      const std::string where = text(s) + " " + std::string(case_name(c));
      const Pool pool(s, c);
      const std::vector<Key> keys = listed(pool, 1);
      bool repeated = false;
      ASSERT_EQ(sorted_keys(keys, repeated), expected) << where;
      ASSERT_FALSE(repeated) << where << ": an exercise listed twice";
      for (const std::size_t parts : {3, 7}) {
        ASSERT_TRUE(listed(pool, parts) == keys) << where << " in " << parts << " parts";
      }
      // Small boxes are counted in every case.
      const std::optional<Int128> exact = pool.exact_size();
      ASSERT_TRUE(exact) << where;
      EXPECT_TRUE(*exact == static_cast<Int128>(expected.size())) << where;
      const Int128 Z = pool.proposal_size();
      if (expected.empty()) {
        ++empty;
        for (int i = 0; i < 200 && Z > 0; ++i) ASSERT_FALSE(pool.trial(engine)) << where;
        continue;
      }
      ++full;
      ASSERT_GT(Z, 0) << where;
      EXPECT_DOUBLE_EQ(pool.approximate_proposal_size(), static_cast<double>(Z)) << where;
      // The share of hits the derivation promises, exactly.
      EXPECT_GE(static_cast<double>(expected.size()) / static_cast<double>(Z), least_hit_share(c))
          << where;
      const int trials = 1000;
      int hits = 0;
      for (int i = 0; i < trials; ++i) {
        const std::optional<Key> k = pool.trial(engine);
        if (!k) continue;
        ASSERT_TRUE(contains(expected, *k)) << where << ": " << text(*k);
        ++hits;
      }
      // hits ~ Binomial(trials, |pool| / Z): within 5 standard deviations (a false alarm far
      // below 10^-5 per pool).
      const double p = static_cast<double>(expected.size()) / static_cast<double>(Z);
      const double mean = trials * p, sd = std::sqrt(trials * p * (1 - p));
      EXPECT_NEAR(hits, mean, 5 * sd + 1) << where;
      ++estimated;
    }
  }
  EXPECT_GT(empty, 40);
  EXPECT_GT(full, 300);
  EXPECT_EQ(estimated, full);
}

// Both ways of (3): the long steps as one more block of boxes (T0 = 1) and apart, step by step
// (T0 near the range's width), in the same pool's definition.
TEST(Pool, LongStepsEitherWay) {
  for (const std::int32_t least_t : {1, 3, 4}) {
    const Setting s = make_setting({1, -1, 2}, 1, 0, 6, 3, least_t);
    const std::vector<KeyTuple> expected = pools_by_definition(s).at(Case::kIntersecting);
    const Pool pool(s, Case::kIntersecting);
    bool repeated = false;
    EXPECT_EQ(sorted_keys(listed(pool, 1), repeated), expected) << text(s);
    EXPECT_FALSE(repeated) << text(s);
    ASSERT_FALSE(expected.empty()) << text(s);
    EXPECT_GE(static_cast<double>(expected.size()) / static_cast<double>(pool.proposal_size()),
              least_hit_share(Case::kIntersecting))
        << text(s);
  }
}

// Within a case every exercise comes equally often: a chi-square test over small pools.
TEST(Pool, DrawsEachCaseUniformly) {
  const Setting settings[] = {
      make_setting({1, 2, 3}, 2, -2, 2, 1, 1),
      make_setting({2, 1, 2}, 9, 0, 4, 2, 2),
      make_setting({0, 0, 1}, 1, 0, 3, 1, 1),
      make_setting({1, -1, 2}, 1, 0, 6, 3, 4),
  };
  std::mt19937_64 engine(31);
  int tested = 0;
  for (const Setting& s : settings) {
    const std::map<Case, std::vector<KeyTuple>> pools = pools_by_definition(s);
    for (const Case c : kCases) {
      const std::vector<KeyTuple>& pool_keys = pools.at(c);
      if (pool_keys.size() < 5 || pool_keys.size() > 800) continue;
      ++tested;
      const Pool pool(s, c);
      std::map<KeyTuple, int> drawn;
      const int per = 100;
      const std::size_t wanted = per * pool_keys.size();
      std::size_t hits = 0;
      for (std::size_t trial = 0; hits < wanted; ++trial) {
        ASSERT_LT(trial, 200 * wanted) << text(s) << ": too few hits";
        const std::optional<Key> k = pool.trial(engine);
        if (!k) continue;
        ++drawn[tuple_of(*k)];
        ++hits;
      }
      ASSERT_EQ(drawn.size(), pool_keys.size()) << text(s) << " " << case_name(c);
      double chi_square = 0;
      for (const auto& [key, count] : drawn) {
        ASSERT_TRUE(std::binary_search(pool_keys.begin(), pool_keys.end(), key));
        chi_square += (count - per) * (count - per) / static_cast<double>(per);
      }
      // Degrees of freedom f = |pool| - 1; f + 5 * sqrt(2f) is exceeded by chance with a
      // probability far below 0.001.
      const double f = static_cast<double>(pool_keys.size() - 1);
      EXPECT_LT(chi_square, f + 5 * std::sqrt(2 * f))
          << text(s) << " " << case_name(c) << ": chi-square " << chi_square;
    }
  }
  EXPECT_GE(tested, 8);
}

// An exercise of wide ranges checked exactly by the definition, with 128-bit numbers.
void expect_exercise(const Setting& s, Case c, const Key& k) {
  const Whole3 A = convert<Int128>(k.A), w = convert<Int128>(k.w);
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(s.lower <= A[i] && A[i] <= s.upper) << text(s) << ": " << text(k);
  }
  ASSERT_TRUE(admissible(s, w)) << text(s) << ": " << text(k);
  const std::optional<Case> by_definition = case_by_definition(s, A, w);
  ASSERT_TRUE(by_definition == c) << text(s) << ": " << text(k);
}

// On the full 32-bit range, for small and large M and a least |t| beyond half the range, every
// case hits with at least the share of the derivation, and every hit is an exercise of its case.
TEST(Pool, HitsWithTheSharePromisedOnTheWidestRange) {
  const Setting settings[] = {
      make_setting({2, 1, 2}, 9, kMin, kMax, 5, 1),
      make_setting({2, 1, 2}, 9, kMin, kMax, 1000000, 1),
      make_setting({1, 0, 0}, kMin, kMin, kMax, 1, 1),
      make_setting({3, -5, 7}, 1000000007, kMin, kMax, 1000000, 1),
      make_setting({1, 1, 1}, 3LL * kMin + 5, kMin, kMax, 3, 2),
      make_setting({2, 1, 2}, 9, kMin, kMax, 5, kMax),
      make_setting({1, 2, -1}, -7, kMin, kMax, 2, 1073741824),
      make_setting({0, 0, 1}, 0, 0, kMax, 1000000, 1),
  };
  for (const Setting& s : settings) {
    for (const Case c : kCases) {
      const Pool pool(s, c);
      ASSERT_GT(pool.proposal_size(), 0) << text(s) << " " << case_name(c);
      std::mt19937_64 engine(7);
      const int trials = 3000;
      int hits = 0;
      for (int i = 0; i < trials; ++i) {
        const std::optional<Key> k = pool.trial(engine);
        if (!k) continue;
        ++hits;
        expect_exercise(s, c, *k);
        if (HasFatalFailure()) return;
      }
      EXPECT_GE(hits, least_hit_share(c) * trials) << text(s) << " " << case_name(c);
    }
  }
}

// Settings that are not well formed, or whose pools are empty on every range, give empty pools.
TEST(Pool, NothingFromBadSettings) {
  std::vector<Setting> bad = {
      make_setting({0, 0, 0}, 0, -10, 10, 5, 1),       make_setting({1, 2, 3}, 4, -10, 10, 0, 1),
      make_setting({1, 2, 3}, 4, -10, 10, 1000001, 1), make_setting({1, 2, 3}, 4, -10, 10, 5, 0),
      make_setting({1, 2, 3}, 4, -10, 10, 5, -3),      make_setting({1, 2, 3}, 4, 10, -10, 5, 1),
      make_setting({1, 2, 3}, 4, -10, 10, 5, 21),
  };
  bad.push_back(make_setting({1, 2, 3}, 0, -10, 10, 5, 1));
  bad.back().C = Int128{1} << 70;
  std::mt19937_64 engine(1);
  for (const Setting& s : bad) {
    for (const Case c : kCases) {
      // |t| >= 21 leaves the lines along E.
      if (s.least_t == 21 && c != Case::kIntersecting) continue;
      const Pool pool(s, c);
      EXPECT_EQ(pool.proposal_size(), 0) << text(s);
      EXPECT_FALSE(pool.trial(engine)) << text(s);
      int listed_keys = 0;
      pool.list(0, 1, [&](const Key&) { ++listed_keys; });
      EXPECT_EQ(listed_keys, 0) << text(s);
      EXPECT_EQ(pool.exact_size().value_or(0), 0) << text(s);
    }
  }
  // A plane without whole points: no line meets it or lies in it, every one with n . w = 0 is
  // parallel.
  const Setting no_points = make_setting({2, 2, 2}, 3, -10, 10, 2, 1);
  EXPECT_EQ(Pool(no_points, Case::kIntersecting).proposal_size(), 0);
  EXPECT_EQ(Pool(no_points, Case::kContained).proposal_size(), 0);
  EXPECT_GT(Pool(no_points, Case::kParallel).exact_size().value_or(0), 0);
}

// Where the tuples pass 2^126 (large M on the widest range), Z is cut, and trials still draw
// exercises of the pool; exact sizes that do not fit are nothing.
TEST(Pool, TuplesBeyondWhatInt128Draws) {
  const Setting s = make_setting({0, 0, 1}, 0, kMin, kMax, 1000000, 1);
  for (const Case c : {Case::kIntersecting, Case::kParallel}) {
    const Pool pool(s, c);
    EXPECT_EQ(pool.proposal_size(), kMostTuples) << case_name(c);
    EXPECT_GT(pool.approximate_proposal_size(), 1e38) << case_name(c);
    EXPECT_FALSE(pool.exact_size()) << case_name(c);
    EXPECT_EQ(pool.listing_cost(), kMostTuples) << case_name(c);
    std::mt19937_64 engine(3);
    int hits = 0;
    for (int i = 0; i < 1000; ++i) {
      if (const std::optional<Key> k = pool.trial(engine)) {
        expect_exercise(s, c, *k);
        ++hits;
      }
    }
    EXPECT_GT(hits, 100) << case_name(c);
  }
}

// (2)'s claim on the cubes [0, c]^3, c < 10, where the bound by sums does not yet reach: at
// least a third of the points are primitive with n . u != 0, whatever n is (the points with
// n . u = 0 are at most one on each line along an axis). Beyond, the bound by sums holds.
TEST(Pool, ThirdOfEveryCubeIsADirection) {
  for (int c = 1; c < 10; ++c) {
    int primitive = 0;
    for (int a = 0; a <= c; ++a) {
      for (int b = 0; b <= c; ++b) {
        for (int d = 0; d <= c; ++d) primitive += gcd(gcd(a, b), d) == 1;
      }
    }
    const int points = (c + 1) * (c + 1) * (c + 1);
    EXPECT_GE(3 * (primitive - ((c + 1) * (c + 1) - 1)), points) << c;
  }
  const double zeta2 = M_PI * M_PI / 6, zeta3 = 1.2020569031595942;
  for (double c = 10; c < 1e7; c *= 1.01) {
    const double bad =
        (zeta3 - 1) * c * c * c + 3 * (zeta2 - 1) * c * c + 3 * c * std::log(c) + (c + 1) * (c + 1);
    ASSERT_LE(bad, 2.0 / 3 * (c + 1) * (c + 1) * (c + 1)) << c;
  }
  // And exactly on a table of n for c = 1, 2: the points with n . u != 0 and gcd 1.
  for (const Whole3 n : {Whole3{1, -1, 0}, Whole3{1, 1, -1}, Whole3{1, 0, 0}, Whole3{1, 1, -2}}) {
    for (Int128 c = 1; c <= 2; ++c) {
      int good = 0;
      for (Int128 a = 0; a <= c; ++a) {
        for (Int128 b = 0; b <= c; ++b) {
          for (Int128 d = 0; d <= c; ++d) {
            const Whole3 u{a, b, d};
            good += dot(n, u) != 0 && gcd(gcd(a, b), d) == 1;
          }
        }
      }
      EXPECT_GE(3 * good, (c + 1) * (c + 1) * (c + 1));
    }
  }
}

}  // namespace
}  // namespace aufgaben::gerade_ebene
