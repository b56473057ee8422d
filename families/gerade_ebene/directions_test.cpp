#include "families/gerade_ebene/directions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "search/random_numbers.h"

namespace aufgaben::gerade_ebene {
namespace {

using Direction = std::tuple<std::int64_t, std::int64_t, std::int64_t>;

Direction tuple_of(const Whole3& w) {
  return {static_cast<std::int64_t>(w[1]), static_cast<std::int64_t>(w[2]),
          static_cast<std::int64_t>(w[3])};
}

std::string text(const Whole3& n, Int128 M) {
  std::ostringstream out;
  out << "n = (" << static_cast<long long>(n[1]) << ", " << static_cast<long long>(n[2]) << ", "
      << static_cast<long long>(n[3]) << "), M = " << static_cast<long long>(M);
  return out.str();
}

bool leading_positive_primitive(const Whole3& w) {
  if (gcd(gcd64(w[1], w[2]), static_cast<std::int64_t>(w[3])) != 1) return false;
  for (int i = 1; i <= 3; ++i) {
    if (w[i] != 0) return w[i] > 0;
  }
  return false;
}

// The directions by the definition, from every point of the lattice in the cube: the points
// x * b1 + y * b2 with |x| up to a bound that reaches every one of them (|u| <= sqrt(3) * M over
// the basis' area |n0|), and for each x the y where each component lies in -M..M; sorted.
std::vector<Direction> directions_by_definition(const Whole3& n, Int128 M) {
  const ReducedBasis basis = plane_lattice_basis(n);
  const Int128 n0 = dot(primitive(n), primitive(n));
  const double b2 = std::sqrt(static_cast<double>(dot(basis.b2, basis.b2)));
  const double reach = std::sqrt(3.0) * static_cast<double>(M);
  const auto x_most =
      static_cast<std::int64_t>(reach * b2 / std::sqrt(static_cast<double>(n0))) + 1;
  const auto m = static_cast<std::int64_t>(M);
  std::vector<Direction> found;
  for (std::int64_t x = -x_most; x <= x_most; ++x) {
    std::int64_t y_lo = -(std::int64_t{1} << 40), y_hi = std::int64_t{1} << 40;
    for (int i = 1; i <= 3; ++i) {
      const auto a = static_cast<std::int64_t>(x * basis.b1[i]);
      const auto b = static_cast<std::int64_t>(basis.b2[i]);
      // -m <= a + y * b <= m
      if (b == 0) {
        if (a < -m || a > m) y_lo = 1, y_hi = 0;
        continue;
      }
      const Interval y = solve_linear(b, -m - a, m - a);
      y_lo = std::max(y_lo, static_cast<std::int64_t>(y.lo));
      y_hi = std::min(y_hi, static_cast<std::int64_t>(y.hi));
    }
    for (std::int64_t y = y_lo; y <= y_hi; ++y) {
      const Whole3 u = Int128{x} * basis.b1 + Int128{y} * basis.b2;
      if (leading_positive_primitive(u)) found.push_back(tuple_of(u));
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

struct Listing {
  std::vector<Direction> in_order;
  std::vector<Direction> sorted;
};

Listing listing(const PlaneDirections& d) {
  Listing l;
  for (Int128 unit = 0; unit < d.units(); ++unit) {
    d.for_each_in(unit, [&](const Whole3& w) { l.in_order.push_back(tuple_of(w)); });
  }
  l.sorted = l.in_order;
  std::sort(l.sorted.begin(), l.sorted.end());
  return l;
}

// Lattices of every kind, with few lines: every tuple is a direction, in the listing's order,
// and they are exactly the directions of the definition.
TEST(PlaneDirections, FewLinesAgainstTheDefinition) {
  const Whole3 normals[] = {{0, 0, 1}, {1, -2, 0}, {2, 4, -2},  {3, 5, 7},
                            {2, 1, 2}, {1, 30, 0}, {-7, 11, 13}};
  for (const Whole3& n : normals) {
    for (const Int128 M : {1, 2, 3, 7, 40, 100}) {
      const std::vector<Direction> expected = directions_by_definition(n, M);
      const PlaneDirections d(plane_lattice_basis(n), M);
      ASSERT_TRUE(d.exact()) << text(n, M);
      ASSERT_TRUE(d.count() == static_cast<Int128>(expected.size())) << text(n, M);
      ASSERT_TRUE(d.tuples() == d.count()) << text(n, M);
      const Listing l = listing(d);
      ASSERT_EQ(l.sorted, expected) << text(n, M);
      std::vector<Direction> by_tuple;
      for (Int128 i = 0; i < d.tuples(); ++i) {
        const std::optional<Whole3> w = d.at(i);
        ASSERT_TRUE(w) << text(n, M);
        by_tuple.push_back(tuple_of(*w));
      }
      EXPECT_EQ(by_tuple, l.in_order) << text(n, M);
    }
  }
}

// A lattice whose points in the cube lie on one line: the one direction, not a million tuples.
TEST(PlaneDirections, ThinLatticeHasItsOneDirection) {
  const PlaneDirections d(plane_lattice_basis({1, 10000000, 0}), 1000000);
  EXPECT_TRUE(d.tuples() == 1);
  EXPECT_TRUE(d.count() == 1);
  EXPECT_TRUE(d.at(0) == (Whole3{0, 0, 1}));
}

// The way of many lines, taken on small cubes: tuples that are no direction say so, the others
// are directions, each from one tuple in the listing's order, and the count by Moebius inversion
// is the definition's.
TEST(PlaneDirections, ManyLinesAgainstTheDefinition) {
  const Whole3 normals[] = {{0, 0, 1}, {1, -2, 0}, {3, 5, 7}, {2, 1, 2}, {-7, 11, 13}};
  std::mt19937_64 engine(5);
  int fat = 0;
  for (const Whole3& n : normals) {
    for (const Int128 M : {7, 40, 120}) {
      const PlaneDirections d(plane_lattice_basis(n), M, 2);
      if (d.exact()) continue;
      ++fat;
      const std::vector<Direction> expected = directions_by_definition(n, M);
      ASSERT_TRUE(d.count() == static_cast<Int128>(expected.size())) << text(n, M);
      const Listing l = listing(d);
      ASSERT_EQ(l.sorted, expected) << text(n, M);
      std::vector<Direction> by_tuple;
      for (Int128 i = 0; i < d.tuples(); ++i) {
        if (const std::optional<Whole3> w = d.at(i)) by_tuple.push_back(tuple_of(*w));
      }
      EXPECT_EQ(by_tuple, l.in_order) << text(n, M);
    }
  }
  EXPECT_GE(fat, 12);
}

// With more lines than kExactLines, at least a twentieth of the tuples are directions: the
// derivation's bound, on lattices of every shape up to M = 10^6.
TEST(PlaneDirections, ManyLinesHitWithTheSharePromised) {
  const Whole3 normals[] = {{0, 0, 1},    {1, 1, 0},       {3, 5, 7},
                            {1, 1000, 0}, {1, 1, 1000000}, {999999937, 1, -999999929},
                            {2, 1, 2},    {-7, 11, 13}};
  int fat = 0;
  for (const Whole3& n : normals) {
    for (const Int128 M : {1100, 20000, 1000000}) {
      const PlaneDirections d(plane_lattice_basis(n), M);
      if (d.exact()) continue;
      ++fat;
      EXPECT_GE(static_cast<double>(d.count()) / static_cast<double>(d.tuples()), 1.0 / 20)
          << text(n, M);
    }
  }
  EXPECT_GE(fat, 12);
}

// The numbers the derivation of many lines takes: the least mean of phi(lambda) / lambda over
// 1..x is above 0.6 for every x up to 2 * 10^6.
TEST(PlaneDirections, MeanOfPhiAboveThreeFifths) {
  const int most = 2000000;
  std::vector<int> phi(most + 1);
  for (int i = 0; i <= most; ++i) phi[i] = i;
  for (int p = 2; p <= most; ++p) {
    if (phi[p] != p) continue;
    for (int m = p; m <= most; m += p) phi[m] -= phi[m] / p;
  }
  double sum = 0, least = 1;
  for (int x = 1; x <= most; ++x) {
    sum += static_cast<double>(phi[x]) / x;
    least = std::min(least, sum / x);
  }
  EXPECT_GT(least, 0.6);
}

}  // namespace
}  // namespace aufgaben::gerade_ebene
