#include "families/lot_ebene/setting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>

#include "families/lot_ebene/pool.h"
#include "search/whole_distance.h"

namespace aufgaben::lot_ebene {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

Setting plane(Point32 n, std::int64_t C, bool whole_distance = false) {
  Setting s;
  s.n = n;
  s.C = C;
  s.whole_distance = whole_distance;
  return s;
}

TEST(LotEbeneSetting, Refusals) {
  EXPECT_EQ(refusal(plane({0, 0, 0}, 0)), Refusal::kNoPlane);
  EXPECT_EQ(refusal(plane({2, 4, 4}, 5)), Refusal::kNoWholePoints);
  EXPECT_EQ(refusal(plane({2, 4, 4}, 5, true)), Refusal::kNoWholePoints);
  EXPECT_EQ(refusal(plane({kMin, 0, 0}, Int128{1} << 30)), Refusal::kNoWholePoints);
  EXPECT_EQ(refusal(plane({1, 1, 1}, 0, true)), Refusal::kNoWholeDistances);
  EXPECT_EQ(refusal(plane({2, 4, 4}, 6, true)), std::nullopt);  // n0 = (1, 2, 2)
  EXPECT_EQ(refusal(plane({6, 4, 2}, 5)), Refusal::kNoWholePoints);
  EXPECT_EQ(refusal(plane({1, 1, 1}, 0)), std::nullopt);
  EXPECT_TRUE(whole_distances_possible(plane({2, 3, 6}, 0)));
  EXPECT_TRUE(whole_distances_possible(plane({0, 0, -5}, 0)));
  EXPECT_FALSE(whole_distances_possible(plane({0, 0, 0}, 0)));
  EXPECT_FALSE(whole_distances_possible(plane({1, 2, 3}, 0)));
  // A whole length of n itself is not needed: n0 decides.
  EXPECT_TRUE(whole_distances_possible(plane({3, 6, 6}, 0)));
  EXPECT_EQ(primitive_normal(plane({-6, 0, 9}, 0)), (Whole3{-2, 0, 3}));
  EXPECT_EQ(normal_gcd(plane({-6, 0, 9}, 0)), 3);
  // Settings without exercises have an empty pool and nothing to draw.
  for (const Setting& s : {plane({0, 0, 0}, 0), plane({2, 4, 4}, 5), plane({1, 1, 1}, 0, true)}) {
    const Pool pool(s);
    EXPECT_EQ(pool.proposal_size(), 0);
    EXPECT_EQ(pool.exact_size(), Int128{0});
  }
}

// The built-in setting: a plane of whole distances whose pool holds some hundreds.
TEST(LotEbeneSetting, TheBuiltInPlane) {
  const Setting s;
  EXPECT_TRUE(whole_distances_possible(s));
  EXPECT_EQ(refusal(s), std::nullopt);
  const std::optional<Int128> size = Pool(s).exact_size();
  ASSERT_TRUE(size);
  EXPECT_GE(*size, 200);
  EXPECT_LE(*size, 1000);
  Setting mirror = s;
  mirror.mirror = true;
  EXPECT_GE(*Pool(mirror).exact_size(), 200);
}

// Every primitive triple of whole length with its odd component first is phi(alpha) of exactly
// four quaternions alpha: counted for every length up to 41.
TEST(LotEbeneSetting, FourQuaternionsForEachPrimitiveTriple) {
  constexpr int kMost = 41;
  std::map<Whole3, int> images;
  for (Int128 m = -6; m <= 6; ++m) {
    for (Int128 p = -6; p <= 6; ++p) {
      for (Int128 q = -6; q <= 6; ++q) {
        for (Int128 r = -6; r <= 6; ++r) {
          if (m * m + p * p + q * q + r * r > kMost) continue;
          const Whole3 v{m * m + p * p - q * q - r * r, 2 * (m * r + p * q), 2 * (p * r - m * q)};
          if (gcd(gcd(v[1], v[2]), v[3]) == 1) ++images[v];
        }
      }
    }
  }
  int triples = 0;
  for (Int128 a = -kMost; a <= kMost; ++a) {
    for (Int128 b = -kMost; b <= kMost; ++b) {
      for (Int128 c = -kMost; c <= kMost; ++c) {
        const Int128 d2 = a * a + b * b + c * c;
        if (a % 2 == 0 || !is_square(d2) || d2 > kMost * kMost || gcd(gcd(a, b), c) != 1) continue;
        ++triples;
        EXPECT_EQ(images[(Whole3{a, b, c})], 4)
            << static_cast<long long>(a) << " " << static_cast<long long>(b) << " "
            << static_cast<long long>(c);
      }
    }
  }
  EXPECT_EQ(static_cast<std::size_t>(triples), images.size());
}

// Random planes: every normal of the cube with its first component that is not 0 positive
// (primitive, of whole length where asked) comes equally often, a chi-square test over all of
// them; C puts a point of the range on the plane.
TEST(LotEbeneSetting, RandomPlanesAreUniform) {
  for (const auto& [M, whole_length] : {std::pair{3, false}, std::pair{9, true}}) {
    std::map<Whole3, int> drawn;
    for (Int128 a = -M; a <= M; ++a) {
      for (Int128 b = -M; b <= M; ++b) {
        for (Int128 c = -M; c <= M; ++c) {
          const Whole3 n{a, b, c};
          const Int128 first = a != 0 ? a : b != 0 ? b : c;
          if (first <= 0 || gcd(gcd(a, b), c) != 1) continue;
          if (whole_length && !is_square(dot(n, n))) continue;
          drawn[n] = 0;
        }
      }
    }
    ASSERT_GE(drawn.size(), 20u);
    std::mt19937_64 engine(M);
    const int per = 200;
    for (std::size_t i = 0; i < per * drawn.size(); ++i) {
      const std::optional<Setting> s = random_plane(engine, -5, 7, M, whole_length);
      ASSERT_TRUE(s);
      const Whole3 n = convert<Int128>(s->n);
      ASSERT_EQ(drawn.count(n), 1u)
          << static_cast<long long>(n[1]) << " " << static_cast<long long>(n[2]) << " "
          << static_cast<long long>(n[3]);
      ++drawn[n];
      // C = n . P for some P of the range: within the range of n . x over the box.
      Int128 lo = 0, hi = 0;
      for (int k = 1; k <= 3; ++k) {
        lo += std::min(n[k] * -5, n[k] * 7);
        hi += std::max(n[k] * -5, n[k] * 7);
      }
      ASSERT_TRUE(lo <= s->C && s->C <= hi);
      ASSERT_EQ(s->lower, -5);
      ASSERT_EQ(s->upper, 7);
      ASSERT_EQ(s->whole_distance, whole_length);
    }
    double chi_square = 0;
    for (const auto& [n, count] : drawn) chi_square += (count - per) * (count - per) / double{per};
    // f = |normals| - 1 degrees of freedom: f + 5*sqrt(2f) is passed by chance with a
    // probability below 0.001.
    const double f = static_cast<double>(drawn.size() - 1);
    EXPECT_LT(chi_square, f + 5 * std::sqrt(2 * f)) << M;
  }
}

TEST(LotEbeneSetting, RandomPlanesOfLargeBounds) {
  std::mt19937_64 engine(5);
  for (const std::int32_t M : {1, 1000000, kMax}) {
    for (const bool whole_length : {false, true}) {
      for (int i = 0; i < 200; ++i) {
        const std::optional<Setting> s = random_plane(engine, kMin, kMax, M, whole_length);
        ASSERT_TRUE(s);
        const Whole3 n = convert<Int128>(s->n);
        EXPECT_EQ(gcd(gcd(n[1], n[2]), n[3]), 1);
        for (int k = 1; k <= 3; ++k) EXPECT_LE(n[k] < 0 ? -n[k] : n[k], M);
        if (whole_length) {
          EXPECT_TRUE(whole_distances_possible(*s));
        }
        EXPECT_EQ(refusal(*s), std::nullopt);
      }
    }
  }
  EXPECT_FALSE(random_plane(engine, 5, 4, 10, false));
  EXPECT_FALSE(random_plane(engine, -5, 4, 0, true));
}

}  // namespace
}  // namespace aufgaben::lot_ebene
