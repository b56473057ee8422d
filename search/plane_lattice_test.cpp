/*
 * Tests the plane lattice routines against plain checks of their definitions. Reduced bases are
 * checked to lie in the plane, to span it (the squared area of b1 x b2 equals the squared mesh
 * area), and to be reduced. Line families are checked to be bases with c short along v, and
 * floor_sum is checked against a direct loop. BoxLines is compared with a brute walk over a square
 * of (lambda, n): per-line membership, counts over stretches, next_line_with_points and its bound
 * on tries. Fixed seeds make every random case repeat.
 */
#include "search/plane_lattice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace aufgaben {
namespace {

Whole3 whole(long long a, long long b, long long c) { return {a, b, c}; }

// Components are 1-based, so |a x b|^2 is the squared area of the mesh that a and b span.
Whole3 cross(const Whole3& a, const Whole3& b) {
  return {a[2] * b[3] - a[3] * b[2], a[3] * b[1] - a[1] * b[3], a[1] * b[2] - a[2] * b[1]};
}

// The area of a mesh of Lambda, squared: |w|^2 / gcd(w)^2.
Int128 mesh_squared(const Whole3& w) {
  // g > 0 because w != 0, and g divides every component, so the division is exact. For example, w
  // = (4, 6, 10) has g = 2 and |w|^2 = 152, giving 38.
  const Int128 g = gcd(gcd(w[1], w[2]), w[3]);
  return dot(w, w) / (g * g);
}

std::string text(const Whole3& v) {
  std::ostringstream out;
  out << "(" << static_cast<long long>(v[1]) << ", " << static_cast<long long>(v[2]) << ", "
      << static_cast<long long>(v[3]) << ")";
  return out.str();
}

// The basis lies in the plane, spans all of Lambda (its mesh has the area of Lambda's), and is
// reduced.
void expect_reduced_basis_of(const Whole3& w) {
  const ReducedBasis basis = plane_lattice_basis(w);
  const Whole3& a = basis.b1;
  const Whole3& b = basis.b2;
  EXPECT_EQ(dot(a, w), 0) << text(w);
  EXPECT_EQ(dot(b, w), 0) << text(w);
  const Whole3 n = cross(a, b);
  // Equal areas mean the basis spans all of Lambda rather than a sublattice of larger index.
  EXPECT_EQ(dot(n, n), mesh_squared(w)) << text(w);
  EXPECT_LE(dot(a, a), dot(b, b)) << text(w);
  const Int128 ab = dot(a, b);
  EXPECT_LE(2 * (ab < 0 ? -ab : ab), dot(a, a)) << text(w);
}

TEST(PlaneLattice, ReducedBasisOfEveryKindOfNormal) {
  // The list covers normals along an axis, zero components, a common factor (4, 6, 10), and 32-bit
  // extremes including -2^31.
  for (const Whole3& w :
       {whole(-1, 5, 7), whole(1, 0, 0), whole(0, 0, 3), whole(2, 1, 1), whole(4, 6, 10),
        whole(999999937, 1, -999999929), whole(-2147483648LL, 1, -999999991),
        whole(2147483647, 2147483646, 2147483645),
        whole(-2147483648LL, -2147483648LL, -2147483648LL)}) {
    expect_reduced_basis_of(w);
  }
  std::mt19937_64 random(3);
  for (int i = 0; i < 2000; ++i) {
    // bits cycles through 1..31, and pick is uniform in [-2^bits, 2^bits - 1]. For bits = 1 that
    // is random % 4 - 2, in -2..1.
    const int bits = 1 + i % 31;
    auto pick = [&] { return static_cast<long long>(random() % (2ULL << bits)) - (1LL << bits); };
    Whole3 w = whole(pick(), pick(), pick());
    // A zero normal is not allowed, so it becomes (1, 0, 0).
    if (w == Whole3{}) w[1] = 1;
    expect_reduced_basis_of(w);
    // The test ends at the first failing w, so later rounds add no messages.
    if (HasFailure()) return;
  }
}

TEST(PlaneLattice, TheShortVectorOfACoarseLattice) {
  // u2 = 999999929*u3 - 999999937*u1: (1, -8, 1) is the shortest direction.
  const ReducedBasis basis = plane_lattice_basis(whole(999999937, 1, -999999929));
  const Whole3& b1 = basis.b1;
  EXPECT_TRUE(b1 == whole(1, -8, 1) || b1 == whole(-1, 8, -1)) << text(b1);
}

TEST(PlaneLattice, LineFamiliesAreBases) {
  const Whole3 w = whole(-1, 5, 7);
  const ReducedBasis basis = plane_lattice_basis(w);
  // (7, 0, 1), (5, 1, 0) and (0, 7, -5) each have a zero dot product with w. The basis
  // combinations have coprime coefficients, so each one is primitive.
  for (const Whole3& v : {whole(7, 0, 1), whole(5, 1, 0), whole(0, 7, -5), basis.b1, basis.b2,
                          basis.b1 + basis.b2, 3 * basis.b1 - 2 * basis.b2}) {
    const LineFamily family = line_family(basis, v);
    EXPECT_EQ(family.v, v);
    EXPECT_EQ(dot(family.c, w), 0);
    const Whole3 n = cross(family.c, family.v);
    // c and v span Lambda exactly when |c x v| equals the mesh area.
    EXPECT_EQ(dot(n, n), mesh_squared(w)) << text(v);
    // c is as short as v allows: its part along v is at most half of v.
    const Int128 cv = dot(family.c, family.v);
    EXPECT_LE(2 * (cv < 0 ? -cv : cv), dot(v, v)) << text(v);
  }
}

TEST(PlaneLattice, FloorSumAgainstTheSum) {
  std::mt19937_64 random(5);
  for (int i = 0; i < 3000; ++i) {
    // a and b range over negative values, so negative floors are compared with floor_div too.
    const Int128 n = static_cast<Int128>(random() % 40);
    const Int128 m = 1 + static_cast<Int128>(random() % 30);
    const Int128 a = static_cast<Int128>(random() % 200) - 100;
    const Int128 b = static_cast<Int128>(random() % 2000) - 1000;
    Int128 sum = 0;
    for (Int128 x = 0; x < n; ++x) sum += floor_div(a * x + b, m);
    ASSERT_EQ(floor_sum(n, m, a, b), sum)
        << static_cast<long long>(n) << " " << static_cast<long long>(m) << " "
        << static_cast<long long>(a) << " " << static_cast<long long>(b);
  }
  // Large: x*(x-1)/2 summed 2^33 times with a slope near 2^33.
  const Int128 n = Int128{1} << 33, a = (Int128{1} << 33) - 1;
  // With m = 1 and b = 0 each term is a*x, so the sum is a*n*(n-1)/2, near 2^98, within 128 bits.
  EXPECT_EQ(floor_sum(n, 1, a, 0), a * (n * (n - 1) / 2));
}

// Every point of a box, by walking a generous square of (lambda, n).
struct Brute {
  std::vector<std::pair<Int128, Int128>> points;  // (lambda, n)
};

Brute brute_points(const LineFamily& f, const Box& box, int reach) {
  Brute brute;
  // The walk tries (2*reach + 1)^2 pairs and keeps those whose point lies in the box.
  for (Int128 lambda = -reach; lambda <= reach; ++lambda) {
    for (Int128 n = -reach; n <= reach; ++n) {
      const Whole3 u = lambda * f.c + n * f.v;
      bool in = true;
      for (int i = 1; i <= 3; ++i) in = in && box[i].contains(u[i]);
      if (in) brute.points.emplace_back(lambda, n);
    }
  }
  return brute;
}

TEST(BoxLines, CountsAndFindsWhatAWalkFinds) {
  std::mt19937_64 random(8);
  auto pick = [&](int lo, int hi) { return lo + static_cast<int>(random() % (hi - lo + 1)); };
  int non_empty = 0;
  for (int round = 0; round < 600; ++round) {
    // w1 is 1..5 with either sign, so it is never zero; w2 and w3 lie in -5..5.
    const Whole3 w = whole(pick(1, 5) * (pick(0, 1) ? 1 : -1), pick(-5, 5), pick(-5, 5));
    const ReducedBasis basis = plane_lattice_basis(w);
    // b1 - 2*b2 has coprime coefficients, so all four directions are primitive; round % 4 cycles
    // through them.
    const Whole3 directions[] = {basis.b1, basis.b2, basis.b1 + basis.b2, basis.b1 - 2 * basis.b2};
    const LineFamily f = line_family(basis, directions[round % 4]);
    Box box;
    for (int i = 1; i <= 3; ++i) {
      const int lo = pick(-12, 8);
      // hi can be lo - 1, which gives an empty interval; widths go up to 15.
      box[i] = {lo, lo + pick(-1, 14)};
    }
    const BoxLines lines(f, box);
    // The walk reaches every point of the box: |lambda|, |n| <= 60 covers |u| <= 12 here.
    const Brute brute = brute_points(f, box, 60);
    non_empty += !brute.points.empty();
    std::map<long long, Int128> per_line;
    for (const auto& [lambda, n] : brute.points) {
      // No brute point may fall outside lines() or on_line. The counts below then rule out extra
      // points.
      ASSERT_TRUE(lines.lines().contains(lambda));
      ASSERT_TRUE(lines.on_line(lambda).contains(n));
      ++per_line[static_cast<long long>(lambda)];
    }
    // from starts one line before lines() and runs one line past it, so stretches partly outside
    // are counted too; to advances by 1 to 3 lines.
    for (Int128 from = lines.lines().lo - 1; from <= lines.lines().hi + 1; ++from) {
      for (Int128 to = from; to <= lines.lines().hi + 1;
           to += 1 + static_cast<Int128>(random() % 3)) {
        Int128 expected = 0;
        for (const auto& [lambda, count] : per_line)
          expected += (lambda >= from && lambda <= to) ? count : 0;
        ASSERT_EQ(lines.count({from, to}), expected);
      }
      std::uint64_t tries = 0;
      const std::optional<Int128> next = lines.next_line_with_points(from, tries);
      // The first line at or after from that holds a brute point is what next_line_with_points
      // must return.
      const auto expected = per_line.lower_bound(static_cast<long long>(from));
      if (expected == per_line.end()) {
        EXPECT_FALSE(next);
      } else {
        ASSERT_TRUE(next);
        EXPECT_EQ(*next, expected->first);
      }
      const double span = static_cast<double>(lines.lines().size());
      // This is the bound on tries that the header promises.
      EXPECT_LE(static_cast<double>(tries), 2 * std::log2(span + 1) + 3);
    }
  }
  // The checks above say little when boxes are empty, so most rounds must hold points.
  EXPECT_GT(non_empty, 200);
}

// A billion rows, none with a point: found out in a few dozen tries.
TEST(BoxLines, SkipsEmptyStretchesInLogarithmicTime) {
  // Here u2 = 999999929*d - 8*u1 with d = u3 - u1. For u1 <= 3000 that is at most -8 when d <= 0
  // and at least 999975929 when d >= 1, which is above the box's 999900000, so no row holds a
  // point.
  const Whole3 w = whole(999999937, 1, -999999929);
  const ReducedBasis basis = plane_lattice_basis(w);
  const LineFamily rows = line_family(basis, whole(-999999929, 0, -999999937));
  Box box;
  box[1] = {1, 3000};
  box[2] = {1, 999900000};
  box[3] = {1, 2147483646};
  const BoxLines lines(rows, box);
  EXPECT_GT(lines.lines().size(), 100000000);
  // One count covers every line in the box at once.
  EXPECT_EQ(lines.count(lines.lines()), 0);
  std::uint64_t tries = 0;
  EXPECT_FALSE(lines.next_line_with_points(lines.lines().lo, tries));
  EXPECT_LE(tries, 70u);
}

}  // namespace
}  // namespace aufgaben
