#include "search/affine_plane_lattice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "search/random_numbers.h"

namespace aufgaben {
namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();

Whole3 whole(std::int64_t a, std::int64_t b, std::int64_t c) { return {a, b, c}; }

Box box_of(std::int64_t lo, std::int64_t hi) { return {{Interval{lo, hi}, {lo, hi}, {lo, hi}}}; }

std::string text(const Whole3& v) {
  std::ostringstream out;
  out << "(" << static_cast<long long>(v[1]) << ", " << static_cast<long long>(v[2]) << ", "
      << static_cast<long long>(v[3]) << ")";
  return out.str();
}

std::string text(const Whole3& n, Int128 C, const Box& box) {
  std::ostringstream out;
  out << text(n) << " . x = " << static_cast<long long>(C) << " in";
  for (int i = 1; i <= 3; ++i) {
    out << " [" << static_cast<long long>(box[i].lo) << ", " << static_cast<long long>(box[i].hi)
        << "]";
  }
  return out.str();
}

// Every whole point of the box on the plane, in ascending (x1, x2, x3): the definition.
std::vector<Whole3> points_by_definition(const Whole3& n, Int128 C, const Box& box) {
  std::vector<Whole3> points;
  for (Int128 a = box[1].lo; a <= box[1].hi; ++a) {
    for (Int128 b = box[2].lo; b <= box[2].hi; ++b) {
      for (Int128 c = box[3].lo; c <= box[3].hi; ++c) {
        if (dot(n, Whole3{a, b, c}) == C) points.push_back({a, b, c});
      }
    }
  }
  return points;
}

Int128 twice_distance_squared(const Whole3& x, const Box& box) {
  Int128 sum = 0;
  for (int i = 1; i <= 3; ++i) {
    const Int128 d = 2 * x[i] - box[i].lo - box[i].hi;
    sum += d * d;
  }
  return sum;
}

// The point nearest to the box's centre among `points` (ties to the first).
Whole3 nearest(const std::vector<Whole3>& points, const Box& box) {
  Whole3 best = points.front();
  for (const Whole3& x : points) {
    if (twice_distance_squared(x, box) < twice_distance_squared(best, box)) best = x;
  }
  return best;
}

struct Case {
  Whole3 n;
  Int128 C;
  Box box;
};

// Planes of every kind in small boxes: along an axis, with zeros, not primitive, steep and
// flat, through a corner only, outside, without whole points, and boxes with unequal sides.
std::vector<Case> small_cases() {
  std::vector<Case> cases = {
      {whole(0, 0, 1), 2, box_of(-3, 3)},
      {whole(0, 0, -3), 6, box_of(-3, 3)},
      {whole(1, 0, 0), -3, box_of(-3, 3)},
      {whole(0, 2, 0), 4, box_of(0, 4)},
      {whole(1, -1, 0), 1, box_of(-2, 5)},
      {whole(0, 3, 5), 1, box_of(-4, 4)},
      {whole(2, 4, 4), 6, box_of(-3, 3)},
      {whole(2, 4, 4), 5, box_of(-3, 3)},  // gcd 2 does not divide 5
      {whole(2, 1, 2), 9, box_of(-3, 3)},
      {whole(2, 1, 2), 0, box_of(0, 5)},
      {whole(1, 1, 1), 9, box_of(-3, 3)},   // the corner (3, 3, 3) alone
      {whole(1, 1, 1), 10, box_of(-3, 3)},  // outside
      {whole(3, -7, 11), 4, box_of(-5, 5)},
      {whole(13, 1, 0), 0, box_of(-4, 4)},
      {whole(5, 7, 9), 80, box_of(-2, 5)},
      {whole(1, 2, 3), 0, {{Interval{-1, 1}, {-6, 2}, {0, 9}}}},
      {whole(-4, 6, 1), 3, {{Interval{-2, 2}, {3, 3}, {-9, 9}}}},
      {whole(1, 1, 0), 0, {{Interval{-3, 3}, {1, 0}, {-3, 3}}}},  // an empty side
  };
  std::mt19937_64 random(7);
  for (int round = 0; round < 60; ++round) {
    auto pick = [&](int m) { return static_cast<std::int64_t>(random() % (2 * m + 1)) - m; };
    Whole3 n = whole(pick(6), pick(6), pick(6));
    if (n == Whole3{}) n[3] = 1;
    Box box;
    for (int i = 1; i <= 3; ++i) {
      const std::int64_t lo = pick(5);
      box[i] = {lo, lo + static_cast<std::int64_t>(random() % 7)};
    }
    cases.push_back({n, pick(20), box});
  }
  return cases;
}

// The count, every rank, the listing from every rank, membership and the point near the
// centre, against the points tried one by one.
TEST(AffinePlaneLattice, PointsOfSmallBoxesAsTheDefinitionHasThem) {
  int outside = 0;
  for (const Case& c : small_cases()) {
    const std::string where = text(c.n, c.C, c.box);
    const AffinePlaneLattice plane(c.n, c.C);
    const PlanePointsInBox points = plane.in_box(c.box);
    const std::vector<Whole3> expected = points_by_definition(c.n, c.C, c.box);
    ASSERT_EQ(points.count(), static_cast<Int128>(expected.size())) << where;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(points.select(static_cast<Int128>(i)), expected[i]) << where << " rank " << i;
      std::vector<Whole3> listed;
      points.for_each_from(static_cast<Int128>(i), [&](const Whole3& x) {
        listed.push_back(x);
        return true;
      });
      EXPECT_EQ(listed, std::vector<Whole3>(expected.begin() + static_cast<std::ptrdiff_t>(i),
                                            expected.end()))
          << where << " from rank " << i;
    }
    for (Int128 a = c.box[1].lo - 1; a <= c.box[1].hi + 1; ++a) {
      for (Int128 b = c.box[2].lo - 1; b <= c.box[2].hi + 1; ++b) {
        for (Int128 d = c.box[3].lo - 1; d <= c.box[3].hi + 1; ++d) {
          const Whole3 x{a, b, d};
          const bool inside = std::binary_search(expected.begin(), expected.end(), x);
          EXPECT_EQ(points.contains(x), inside) << where << " " << text(x);
        }
      }
    }
    const std::optional<Whole3> centre = points.near_centre();
    ASSERT_EQ(centre.has_value(), !expected.empty()) << where;
    if (expected.empty()) continue;
    // The nearest point of the plane overall, searched in a box wide enough for every lattice
    // of these normals; where it lies in the box it is the answer, else the middle one.
    Box wide = c.box;
    for (int i = 1; i <= 3; ++i) wide[i] = {c.box[i].lo - 30, c.box[i].hi + 30};
    const Whole3 overall = nearest(points_by_definition(c.n, c.C, wide), c.box);
    const bool overall_inside = std::binary_search(expected.begin(), expected.end(), overall);
    EXPECT_EQ(*centre, overall_inside ? overall : expected[expected.size() / 2]) << where;
    if (overall_inside) {
      EXPECT_EQ(*centre, nearest(expected, c.box)) << where;
    }
    outside += !overall_inside;
  }
  EXPECT_GE(outside, 3);  // the middle point was put to the test
}

TEST(AffinePlaneLattice, WholePointsOnlyWhereTheGcdDividesC) {
  EXPECT_TRUE(AffinePlaneLattice(whole(2, 4, 4), 6).has_whole_points());
  EXPECT_FALSE(AffinePlaneLattice(whole(2, 4, 4), 5).has_whole_points());
  EXPECT_FALSE(AffinePlaneLattice(whole(0, 0, 0), 0).has_whole_points());
  EXPECT_EQ(AffinePlaneLattice(whole(0, 0, 0), 0).in_box(box_of(-3, 3)).count(), 0);
  const AffinePlaneLattice plane(whole(-6, 0, 9), 30);
  EXPECT_EQ(plane.normal_gcd(), 3);
  EXPECT_EQ(plane.primitive_normal(), whole(-2, 0, 3));
  EXPECT_EQ(plane.primitive_level(), 10);
}

// Draws of the point of a uniform rank, by rank or by rejection, hit every point equally
// often: a chi-square test for boxes of either kind.
TEST(AffinePlaneLattice, DrawsUniformly) {
  const Case cases[] = {
      {whole(0, 0, 1), 2, box_of(-3, 3)},   // fat: a square of the lattice
      {whole(1, 1, 1), 0, box_of(-4, 4)},   // fat: a hexagon
      {whole(2, 1, 2), 9, box_of(-5, 5)},   //
      {whole(1, 1, 1), 10, box_of(-4, 4)},  // corners
      {whole(1, 2, 3), 18, box_of(-4, 4)},
      {whole(1, 3, 7), 0, {{Interval{-30, 30}, {0, 0}, {-30, 30}}}},   // thin: one row, askew
      {whole(2, 5, 9), 1, {{Interval{-40, 40}, {-1, 0}, {-40, 40}}}},  // two rows
      {whole(7, 1, -5), 3, box_of(-10, 10)},                           //
      {whole(1, 40, 50), 0, box_of(-30, 30)},                          // a coarse lattice
      {whole(13, 17, 1), 11, box_of(-12, 12)},                         //
  };
  int fat = 0, thin = 0;
  for (const Case& c : cases) {
    const std::string where = text(c.n, c.C, c.box);
    const PlanePointsInBox points = AffinePlaneLattice(c.n, c.C).in_box(c.box);
    const std::vector<Whole3> expected = points_by_definition(c.n, c.C, c.box);
    ASSERT_GE(expected.size(), 5u) << where;
    (points.fat() ? fat : thin) += 1;
    std::map<Whole3, int> drawn;
    for (const Whole3& x : expected) drawn[x] = 0;
    std::mt19937_64 engine(11);
    const int per = 200;
    for (std::size_t trial = 0; trial < per * expected.size(); ++trial) {
      const Whole3 x = points.uniform(engine);
      ASSERT_EQ(drawn.count(x), 1u) << where << " " << text(x);
      ++drawn[x];
    }
    double chi_square = 0;
    for (const auto& [x, count] : drawn) chi_square += (count - per) * (count - per) / double{per};
    // f = |points| - 1 degrees of freedom: f + 5*sqrt(2f) is passed by chance with a
    // probability below 0.001.
    const double f = static_cast<double>(expected.size() - 1);
    EXPECT_LT(chi_square, f + 5 * std::sqrt(2 * f)) << where;
  }
  EXPECT_GE(fat, 2);
  EXPECT_GE(thin, 2);
}

// Boxes of the full 32-bit range and planes of every size: the count of a box is the sum of
// the counts of its two halves (each with a point of its own to count from), the ranks run in
// ascending order and list as they select, and every point handed out lies on the plane and in
// the box.
TEST(AffinePlaneLattice, WideBoxesAreConsistent) {
  const Case cases[] = {
      {whole(2, 1, 2), 9, box_of(kMin, kMax)},
      {whole(0, 0, 1), kMax, box_of(kMin, kMax)},
      {whole(kMin, 1, 0), 5, box_of(kMin, kMax)},
      {whole(999999937, 1, -999999929), 123456789, box_of(kMin, kMax)},
      {whole(kMax, kMax - 1, kMax - 2), 1, box_of(kMin, kMax)},
      {whole(kMin, kMin, kMin), 0, box_of(kMin, kMax)},
      {whole(kMin, kMin, kMin), Int128{kMin} * 3 * kMax, box_of(kMin, kMax)},  // one corner
      {whole(3, 5, 7), Int128{15} * kMax - 10, box_of(kMin, kMax)},  // two points near one
      {whole(1, 2, 3), 0, box_of(-1000000, 1000000)},
      {whole(1, 1, 1), Int128{3} * kMax - 1, box_of(0, kMax)},
      {whole(46341, 46340, 1), 1000000000, box_of(0, kMax)},
  };
  std::mt19937_64 engine(3);
  for (const Case& c : cases) {
    const std::string where = text(c.n, c.C, c.box);
    const AffinePlaneLattice plane(c.n, c.C);
    const PlanePointsInBox points = plane.in_box(c.box);
    ASSERT_GT(points.count(), 0) << where;
    for (int axis = 1; axis <= 3; ++axis) {
      Box low = c.box, high = c.box;
      const Int128 middle = floor_div<Int128>(c.box[axis].lo + c.box[axis].hi, 2);
      low[axis].hi = middle;
      high[axis].lo = middle + 1;
      EXPECT_EQ(plane.in_box(low).count() + plane.in_box(high).count(), points.count()) << where;
    }
    const std::optional<Whole3> centre = points.near_centre();
    ASSERT_TRUE(centre) << where;
    EXPECT_TRUE(points.contains(*centre)) << where;
    for (int round = 0; round < 50; ++round) {
      const Int128 index = uniform_below_128(engine, points.count());
      const Whole3 x = points.select(index);
      EXPECT_TRUE(points.contains(x)) << where << " " << text(x);
      std::vector<Whole3> listed;
      points.for_each_from(index, [&](const Whole3& y) {
        listed.push_back(y);
        return listed.size() < 3;
      });
      for (std::size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(listed[i], points.select(index + static_cast<Int128>(i))) << where;
        if (i > 0) {
          EXPECT_LT(listed[i - 1], listed[i]) << where;
        }
      }
      EXPECT_TRUE(points.contains(points.uniform(engine))) << where;
    }
    if (points.count() > 1) {
      EXPECT_LT(points.select(0), points.select(points.count() - 1)) << where;
    }
  }
}

}  // namespace
}  // namespace aufgaben
