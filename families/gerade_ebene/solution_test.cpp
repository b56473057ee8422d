#include "families/gerade_ebene/solution.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <sstream>
#include <string>

#include "families/gerade_ebene/pool.h"

namespace aufgaben::gerade_ebene {
namespace {

std::string text(const Setting& s, const Key& k) {
  std::ostringstream out;
  out << "n = (" << s.n[1] << ", " << s.n[2] << ", " << s.n[3]
      << "), C = " << static_cast<long long>(s.C) << ", A(" << k.A[1] << ", " << k.A[2] << ", "
      << k.A[3] << "), w(" << k.w[1] << ", " << k.w[2] << ", " << k.w[3] << ")";
  return out.str();
}

// A rational number p / q in lowest terms, q > 0: the direct computation, compared in lowest
// terms (without the products that would pass 128 bits).
struct Q {
  Int128 p, q;
};
Q lowest(Int128 p, Int128 q) {
  if (q < 0) p = -p, q = -q;
  const Int128 g = gcd(p, q);
  return {p / g, q / g};
}
Q operator+(Q a, Q b) { return lowest(a.p * b.q + b.p * a.q, a.q * b.q); }
Q operator*(Q a, Q b) { return lowest(a.p * b.p, a.q * b.q); }
Q whole(Int128 x) { return {x, 1}; }
bool same(Q a, const Fraction& b) { return a.p == b.numerator && a.q == b.denominator; }
bool same(Q a, const RationalPoint& b, int i) {
  const Q c = lowest(b.numerator[i], b.denominator);
  return a.p == c.p && a.q == c.q;
}
bool reduced(const RationalPoint& x) {
  return x.denominator > 0 &&
         gcd(gcd(gcd(x.numerator[1], x.numerator[2]), x.numerator[3]), x.denominator) == 1;
}

// Against a direct computation in rationals, for lines in and off the pools: random planes with
// small and 32-bit normals, anchors in the 32-bit range and directions up to 10^6; t chosen whole
// and not.
TEST(WorkOut, AgainstRationals) {
  std::mt19937_64 random(11);
  auto pick = [&](std::int64_t lo, std::int64_t hi) {
    return lo + static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(hi - lo + 1));
  };
  int meets = 0, parallel = 0, contained = 0, whole_t = 0;
  for (int round = 0; round < 20000; ++round) {
    const std::int64_t reach = round % 2 ? 2147483647 : 9;
    const std::int64_t w_reach = round % 3 ? 1000000 : 3;
    Setting s;
    Key k;
    for (int i = 1; i <= 3; ++i) {
      s.n[i] = static_cast<std::int32_t>(pick(-reach, reach));
      k.A[i] = static_cast<std::int32_t>(pick(-2147483648LL, 2147483647));
      k.w[i] = static_cast<std::int32_t>(pick(-w_reach, w_reach));
    }
    if (s.n == Point32{} || k.w == Point32{}) continue;
    const Whole3 n = convert<Int128>(s.n), A = convert<Int128>(k.A);
    // A quarter with n . w = 0 (w turned into the plane), and C so that t is whole in some.
    if (round % 4 == 0) {
      const Whole3 u =
          Whole3{n[2], -n[1], 0} == Whole3{} ? Whole3{0, n[3], -n[2]} : Whole3{n[2], -n[1], 0};
      if (std::max({u[1], u[2], u[3], -u[1], -u[2], -u[3]}) > 1000000) continue;
      k.w = convert<std::int32_t>(u);
    }
    const Int128 nA = dot(n, A), nw = dot(n, convert<Int128>(k.w));
    const Int128 t_wanted = pick(-1000, 1000);
    s.C = round % 8 == 0 ? nA : round % 3 == 0 ? nA + t_wanted * nw : nA + pick(-1000000, 1000000);
    const Solution x = work_out(s, k);
    const std::string where = text(s, k);
    ASSERT_TRUE(x.n_dot_A == nA && x.n_dot_w == nw) << where;
    ASSERT_TRUE(x.offset == nA - s.C) << where;
    if (nw == 0) {
      ASSERT_EQ(x.lage, nA == s.C ? Case::kContained : Case::kParallel) << where;
      (nA == s.C ? contained : parallel)++;
      continue;
    }
    ASSERT_EQ(x.lage, Case::kIntersecting) << where;
    ++meets;
    const Q t = lowest(s.C - nA, nw);
    ASSERT_TRUE(same(t, x.t)) << where;
    whole_t += x.t.is_whole();
    const Whole3 wk = convert<Int128>(k.w);
    Int128 check = 0;  // n . S over the denominator n . w
    for (int i = 1; i <= 3; ++i) {
      const Q S_i = whole(A[i]) + t * whole(wk[i]);
      ASSERT_TRUE(same(S_i, x.S, i)) << where;
      ASSERT_TRUE(same(whole(A[i]) + Q{-t.p, t.q} * whole(wk[i]), x.S_wrong_sign, i)) << where;
      ASSERT_TRUE(same(t * whole(wk[i]), x.S_without_A, i)) << where;
      check += n[i] * (A[i] * nw + (s.C - nA) * wk[i]);
    }
    ASSERT_TRUE(reduced(x.S) && reduced(x.S_wrong_sign) && reduced(x.S_without_A)) << where;
    ASSERT_TRUE(x.n_dot_S.is_whole() && x.n_dot_S.numerator == s.C) << where;
    ASSERT_TRUE(same(lowest(check, nw), x.n_dot_S)) << where;
    if (x.t.is_whole()) {
      ASSERT_TRUE(x.S.is_whole() && x.S_wrong_sign.is_whole()) << where;
    }
  }
  EXPECT_GT(meets, 5000);
  EXPECT_GT(parallel, 1000);
  EXPECT_GT(contained, 500);
  EXPECT_GT(whole_t, 3000);
}

// Every exercise of small pools works out to its case; where g meets E, t is whole with
// |t| >= least_t, S lies in the range, and the mistakes are whole points other than S.
TEST(WorkOut, ExercisesOfThePools) {
  for (const std::int32_t least_t : {1, 2}) {
    Setting s;
    s.n = {1, -2, 2};
    s.C = 3;
    s.lower = -3;
    s.upper = 4;
    s.direction_bound = 2;
    s.least_t = least_t;
    for (const Case c : kCases) {
      const Pool pool(s, c);
      int exercises = 0;
      std::set<std::size_t> hashes;
      pool.list(0, 1, [&](const Key& k) {
        ++exercises;
        hashes.insert(hash(k));
        const Exercise e = exercise_of(s, k);
        const Solution x = work_out(s, k);
        ASSERT_EQ(e.lage, c) << text(s, k);
        ASSERT_EQ(x.lage, c) << text(s, k);
        if (c != Case::kIntersecting) {
          EXPECT_EQ(e.offset == 0, c == Case::kContained) << text(s, k);
          return;
        }
        ASSERT_TRUE(x.t.is_whole() && x.S.is_whole()) << text(s, k);
        EXPECT_TRUE(e.t == x.t.numerator && e.S == x.S.numerator) << text(s, k);
        EXPECT_TRUE(e.t != 0 && (e.t < 0 ? -e.t : e.t) >= least_t) << text(s, k);
        for (int i = 1; i <= 3; ++i) EXPECT_TRUE(s.lower <= e.S[i] && e.S[i] <= s.upper);
        EXPECT_TRUE(e.S == e.A + e.t * e.w) << text(s, k);
        EXPECT_TRUE(x.S_wrong_sign.is_whole() && x.S_without_A.is_whole()) << text(s, k);
        EXPECT_FALSE(x.S_wrong_sign == x.S) << text(s, k);
      });
      EXPECT_GT(exercises, 10) << case_name(c);
      // The hash tells apart the keys of a pool (all six coordinates go into it).
      EXPECT_EQ(hashes.size(), static_cast<std::size_t>(exercises)) << case_name(c);
    }
  }
}

TEST(Setting, CaseNamesAndWellFormed) {
  for (const Case c : kCases) EXPECT_EQ(case_named(case_name(c)), c);
  EXPECT_FALSE(case_named("schief"));
  Setting s;
  EXPECT_TRUE(well_formed(s));
  s.direction_bound = 0;
  EXPECT_FALSE(well_formed(s));
  s.direction_bound = kMostDirectionBound;
  EXPECT_TRUE(well_formed(s));
  s.least_t = 0;
  EXPECT_FALSE(well_formed(s));
  s.least_t = 1;
  s.C = Int128{1} << 64;
  EXPECT_FALSE(well_formed(s));
  // The plane family's forms of E are those of the same plane and range.
  const lot_ebene::Setting plane = plane_setting(s);
  EXPECT_TRUE(plane.n == s.n && plane.C == s.C && plane.lower == s.lower);
  EXPECT_TRUE(with_plane(Setting{}, plane).C == s.C);
}

}  // namespace
}  // namespace aufgaben::gerade_ebene
