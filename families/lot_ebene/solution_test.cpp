#include "families/lot_ebene/solution.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "families/lot_ebene/pool.h"
#include "search/whole_distance.h"

namespace aufgaben::lot_ebene {
namespace {

// A rational number of the test's own, reduced, for the direct computation.
struct Q {
  Int128 p = 0, q = 1;
  Q(Int128 a = 0, Int128 b = 1) {
    if (b < 0) {
      a = -a;
      b = -b;
    }
    const Int128 h = gcd(a, b);
    p = a / h;
    q = b / h;
  }
  friend Q operator+(Q a, Q b) { return {a.p * b.q + b.p * a.q, a.q * b.q}; }
  friend Q operator-(Q a, Q b) { return {a.p * b.q - b.p * a.q, a.q * b.q}; }
  friend Q operator*(Q a, Q b) { return {a.p * b.p, a.q * b.q}; }
  friend bool operator==(Q a, Q b) { return a.p == b.p && a.q == b.q; }
};

using Q3 = Triple<Q>;

Q3 rational(const Whole3& x) { return {Q(x[1]), Q(x[2]), Q(x[3])}; }
Q3 plus(const Q3& a, const Q3& b) { return {a[1] + b[1], a[2] + b[2], a[3] + b[3]}; }
Q3 times(Q s, const Q3& a) { return {s * a[1], s * a[2], s * a[3]}; }
Q dot_q(const Q3& a, const Q3& b) { return a[1] * b[1] + a[2] * b[2] + a[3] * b[3]; }

// The rational point as the solution has it: equal exactly when reduced alike.
bool same(const RationalPoint& point, const Q3& x) {
  for (int i = 1; i <= 3; ++i) {
    if (!(Q(point.numerator[i], point.denominator) == x[i])) return false;
  }
  const Int128 h =
      gcd(gcd(gcd(point.numerator[1], point.numerator[2]), point.numerator[3]), point.denominator);
  return point.denominator > 0 && h == 1;
}

bool is_whole(const Q3& x) { return x[1].q == 1 && x[2].q == 1 && x[3].q == 1; }

std::string text(const Setting& s, const Key& key) {
  std::ostringstream out;
  out << "(" << s.n[1] << ", " << s.n[2] << ", " << s.n[3]
      << ") . x = " << static_cast<long long>(s.C) << " on " << s.lower << ".." << s.upper
      << ", R = (" << key.R[1] << ", " << key.R[2] << ", " << key.R[3] << ")";
  return out.str();
}

// Every exercise of a few small pools, worked out, against the school's computation in
// rationals: s from the equation, F = R + s*n on E, d^2 = |RF|^2 and its root, the Hesse form,
// R' and its midpoint, and each typical mistake with whether it is whole. And the solution
// agrees with the pool's exercise.
TEST(LotEbeneSolution, TheSchoolMethodInRationals) {
  const Setting settings[] = {
      [] {
        Setting s;
        s.lower = -6;
        s.upper = 6;
        return s;
      }(),
      [] {
        Setting s;
        s.n = {2, 4, 4};  // not primitive: s is a fraction
        s.C = 6;
        s.lower = -4;
        s.upper = 5;
        return s;
      }(),
      [] {
        Setting s;
        s.n = {1, -2, 3};  // |n| is not whole
        s.C = 4;
        s.lower = -3;
        s.upper = 5;
        return s;
      }(),
      [] {
        Setting s;
        s.n = {0, 0, -3};
        s.C = 0;
        s.lower = -3;
        s.upper = 3;
        s.mirror = true;
        return s;
      }(),
  };
  int exercises = 0, fractional_s = 0, whole_wrong_side = 0, fractional_wrong_side = 0, hesse = 0,
      root = 0;
  for (const Setting& s : settings) {
    const Pool pool(s);
    pool.list(0, 1, [&](const Key& key) {
      ++exercises;
      const std::string where = text(s, key);
      const Solution x = work_out(s, key);
      const Whole3 n = convert<Int128>(s.n);
      const Q3 R = rational(convert<Int128>(key.R)), nq = rational(n);
      const Q C(s.C);
      // n . (R + s*n) = C.
      const Q sq = (C - dot_q(nq, R)) * Q(1, dot(n, n));
      EXPECT_TRUE(Q(x.s.numerator, x.s.denominator) == sq && x.s.denominator > 0 &&
                  gcd(x.s.numerator, x.s.denominator) == 1)
          << where;
      fractional_s += !x.s.is_whole();
      EXPECT_EQ(x.n_dot_R, dot(n, convert<Int128>(key.R))) << where;
      EXPECT_EQ(x.n_dot_n, dot(n, n)) << where;
      const Q3 F = plus(R, times(sq, nq));
      ASSERT_TRUE(is_whole(F)) << where;
      EXPECT_TRUE(same(RationalPoint::whole(x.F), F)) << where;
      EXPECT_EQ(x.F, x.R + x.s_times_n) << where;
      EXPECT_EQ(x.n_dot_F, s.C) << where;
      EXPECT_EQ(x.RF, x.F - x.R) << where;
      const Q d2 = dot_q(plus(F, times(Q(-1), R)), plus(F, times(Q(-1), R)));
      EXPECT_TRUE(Q(x.d_squared) == d2) << where;
      EXPECT_EQ(x.d_factor * x.d_factor * x.d_radicand, x.d_squared) << where;
      for (Int128 p = 2; p * p <= x.d_radicand; ++p) {
        EXPECT_NE(x.d_radicand % (p * p), 0) << where << ": not square-free";
      }
      root += x.d_radicand > 1;
      // d = |n . R - C| / |n| where |n| is whole.
      EXPECT_EQ(x.hesse_numerator * x.hesse_numerator, x.d_squared * dot(n, n)) << where;
      EXPECT_EQ(x.n_length.has_value(), is_square(dot(n, n))) << where;
      if (x.n_length) {
        ++hesse;
        EXPECT_EQ(*x.n_length * *x.n_length, dot(n, n)) << where;
      }
      const Q3 R_mirror = plus(R, times(Q(2) * sq, nq));
      EXPECT_TRUE(same(RationalPoint::whole(x.R_mirror), R_mirror)) << where;
      EXPECT_EQ(x.midpoint, x.F) << where;
      // The mistakes.
      const Mistakes& m = x.mistakes;
      EXPECT_TRUE(same(m.F_wrong_sign, plus(R, times(Q(-1) * sq, nq)))) << where;
      EXPECT_TRUE(same(m.F_not_divided, plus(R, times(Q(-1) * (dot_q(nq, R) - C), nq)))) << where;
      const Q3 wrong_side = plus(R, times((Q(0) - C - dot_q(nq, R)) * Q(1, dot(n, n)), nq));
      EXPECT_TRUE(same(m.F_C_wrong_side, wrong_side)) << where;
      EXPECT_EQ(m.F_C_wrong_side.is_whole(), is_whole(wrong_side)) << where;
      (m.F_C_wrong_side.is_whole() ? whole_wrong_side : fractional_wrong_side) += 1;
      EXPECT_EQ(m.d_not_divided * m.d_not_divided, x.d_squared * dot(n, n)) << where;
      EXPECT_TRUE(same(m.R_mirror_sum, plus(F, R))) << where;
      EXPECT_TRUE(same(m.R_mirror_twice, plus(times(Q(2), R), times(Q(-1), F)))) << where;
      // The pool's exercise of the key.
      const Exercise e = exercise_of(s, key);
      EXPECT_EQ(e.F, x.F) << where;
      EXPECT_EQ(e.s, x.s) << where;
      EXPECT_EQ(e.d_squared, x.d_squared) << where;
      EXPECT_EQ(e.R_mirror, x.R_mirror) << where;
    });
  }
  // Each kind of value was met.
  EXPECT_GE(exercises, 500);
  EXPECT_GT(fractional_s, 0);
  EXPECT_GT(whole_wrong_side, 0);
  EXPECT_GT(fractional_wrong_side, 0);
  EXPECT_GT(hesse, 0);
  EXPECT_GT(root, 0);
}

// Exercises of the full range: the values stay exact where products pass 64 bits.
TEST(LotEbeneSolution, WideExercisesStayExact) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  Setting s;
  s.n = {65537, -65521, 99991};
  s.C = 12345;
  s.lower = kMin;
  s.upper = kMax;
  const Pool pool(s);
  std::mt19937_64 engine(3);
  int checked = 0;
  for (int trial = 0; trial < 200; ++trial) {
    const std::optional<Key> key = pool.trial(engine);
    if (!key) continue;
    ++checked;
    const Solution x = work_out(s, *key);
    const Whole3 n = convert<Int128>(s.n);
    EXPECT_EQ(dot(n, x.F), s.C);
    EXPECT_EQ(x.R + x.R_mirror, Int128{2} * x.F);
    EXPECT_EQ(x.d_factor * x.d_factor * x.d_radicand, x.d_squared);
    // F - R is along n: its cross product with n is 0.
    const Whole3 RF = x.F - x.R;
    EXPECT_EQ(RF[1] * n[2] - RF[2] * n[1], 0);
    EXPECT_EQ(RF[2] * n[3] - RF[3] * n[2], 0);
    // R - (n . R - C) * n: products beyond 2^90.
    EXPECT_EQ(x.mistakes.F_not_divided.numerator, x.R - (dot(n, x.R) - s.C) * n);
  }
  EXPECT_GT(checked, 50);
}

}  // namespace
}  // namespace aufgaben::lot_ebene
