/*
 * Checks work_out and exercise_of against a computation of the test's own. It uses a small
 * rational type Q, always reduced by make, and points P of three Q. Every exercise that
 * definition::pools_by_definition gives for five settings is worked out. The first test follows
 * each step of the school method and compares every fraction and point with its value recomputed
 * in Q. The second checks exercise_of's meeting point and perpendicular. The third checks the case
 * of keys that belong to no pool.
 */
#include "families/gerade_gerade/solution.h"

#include <gtest/gtest.h>

#include <vector>

#include "families/gerade_gerade/definition_testing.h"

namespace aufgaben::gerade_gerade {
namespace {

// --- Rationals of their own, for the direct computation.
struct Q {
  // When built by make, q > 0 and p / q is reduced; the default is 0/1.
  Int128 p = 0, q = 1;
};
// The sign moves to the numerator, then both parts are divided by gcd(p, q). For example make(6,
// -4) becomes (-6, 4), then -3/2.
Q make(Int128 p, Int128 q = 1) {
  if (q < 0) {
    p = -p;
    q = -q;
  }
  const Int128 h = gcd(p, q);
  return {p / h, q / h};
}
// Each result goes through make, so == can compare p and q directly.
Q operator+(Q a, Q b) { return make(a.p * b.q + b.p * a.q, a.q * b.q); }
Q operator-(Q a, Q b) { return make(a.p * b.q - b.p * a.q, a.q * b.q); }
Q operator*(Q a, Q b) { return make(a.p * b.p, a.q * b.q); }
bool operator==(Q a, Q b) { return a.p == b.p && a.q == b.q; }
// of copies numerator and denominator without reducing. A comparison with make(...) therefore
// holds only where work_out's fraction is already reduced with a positive denominator, so each
// such check also tests that form.
Q of(const Fraction& f) { return {f.numerator, f.denominator}; }

using P = std::array<Q, 3>;
// P is indexed from 0, Whole3 from 1.
P point(const Whole3& x) { return {make(x[1]), make(x[2]), make(x[3])}; }
// X + f * d, component by component.
P along(const P& X, Q f, const Whole3& d) {
  return {X[0] + f * make(d[1]), X[1] + f * make(d[2]), X[2] + f * make(d[3])};
}
// Each coordinate is reduced on its own, so x[i].q may differ between coordinates.
P of(const RationalPoint& x) {
  return {make(x.numerator[1], x.denominator), make(x.numerator[2], x.denominator),
          make(x.numerator[3], x.denominator)};
}
bool operator==(const P& a, const P& b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }
Q dot(const P& a, const Whole3& b) {
  return a[0] * make(b[1]) + a[1] * make(b[2]) + a[2] * make(b[3]);
}
// Whole where every denominator is 1, which make's reduction makes exact.
bool whole(const P& x) { return x[0].q == 1 && x[1].q == 1 && x[2].q == 1; }

// The settings whose pools are worked out: the built-in line, a short and an axis direction,
// one that is not primitive (s is then a fraction), and one with whole distances.
std::vector<Setting> settings() {
  std::vector<Setting> all;
  // Every setting asks for the distance, so each skew exercise must have its perpendicular.
  const auto add = [&](Point32 A, Point32 w, int L, int U, int M) {
    Setting s;
    s.A = A;
    s.w = w;
    s.lower = L;
    s.upper = U;
    s.direction_bound = M;
    s.distance = true;
    all.push_back(s);
  };
  add({1, 2, 3}, {-1, 5, 7}, -4, 4, 7);
  add({0, 1, -1}, {1, 1, 0}, -3, 3, 2);
  add({2, 3, 0}, {0, 0, 1}, 0, 5, 2);
  // w = (2, 2, -4) is not primitive, so s comes out as a fraction.
  add({2, 0, 1}, {2, 2, -4}, -2, 5, 2);
  add({1, 1, 1}, {1, 2, 2}, -2, 4, 2);
  return all;
}

// Every exercise of the pools, by the definition, worked out: each number against the
// definition's, in rationals of the test's own.
TEST(WorkOut, GivesTheNumbersOfTheSchoolMethodExactly) {
  // Counted per Case value, before the assertions, so the check at the end sees every case that
  // was reached.
  int worked[4] = {0, 0, 0, 0};
  for (const Setting& s : settings()) {
    const Whole3 A = convert<Int128>(s.A), w = convert<Int128>(s.w);
    for (const auto& [lage, lines] : definition::pools_by_definition(s)) {
      for (const auto& [b1, b2, b3, v1, v2, v3] : lines) {
        const Key key{{b1, b2, b3}, {v1, v2, v3}};
        const Whole3 B = convert<Int128>(key.B), v = convert<Int128>(key.v);
        SCOPED_TRACE(testing::Message() << s << " " << key);
        const Solution sol = work_out(s, key);
        ++worked[static_cast<int>(lage)];
        ASSERT_EQ(sol.lage, lage);
        // 1. lambda_i = v_i / w_i.
        for (int i = 1; i <= 3; ++i) {
          const auto& lambda = sol.lambda[static_cast<std::size_t>(i - 1)];
          // lambda_i exists exactly where w_i != 0; the same holds for the point test below.
          ASSERT_EQ(lambda.has_value(), w[i] != 0);
          if (lambda) {
            EXPECT_TRUE(of(*lambda) == make(v[i], w[i]));
          }
        }
        const bool parallel = lage == Case::kIdentical || lage == Case::kParallel;
        ASSERT_EQ(sol.parallel_directions, parallel);
        if (parallel) {
          for (int i = 1; i <= 3; ++i) {
            const auto& si = sol.point_test[static_cast<std::size_t>(i - 1)];
            ASSERT_EQ(si.has_value(), w[i] != 0);
            if (si) {
              EXPECT_TRUE(of(*si) == make(B[i] - A[i], w[i]));
            }
          }
          EXPECT_EQ(sol.on_g, lage == Case::kIdentical);
          EXPECT_EQ(sol.confused_case,
                    lage == Case::kIdentical ? Case::kParallel : Case::kIdentical);
          // Parallel directions leave the row system empty.
          EXPECT_FALSE(sol.rows);
          continue;
        }
        // 3. The rows: the first pair whose determinant is not 0, solved in both.
        ASSERT_TRUE(sol.rows);
        const RowSystem& rows = *sol.rows;
        // The first pair (i, j) with w_j v_i - w_i v_j != 0 must be the one chosen. The check row
        // is 6 - i - j, because 1 + 2 + 3 = 6: the pair (1, 3) checks in row 2.
        const int pairs[3][2] = {{1, 2}, {1, 3}, {2, 3}};
        for (const auto& [i, j] : pairs) {
          if (w[j] * v[i] - w[i] * v[j] == 0) continue;
          EXPECT_EQ(rows.first, i);
          EXPECT_EQ(rows.second, j);
          EXPECT_EQ(rows.third, 6 - i - j);
          break;
        }
        // Both lines are evaluated at the system's s and t. Their chosen rows must agree, and
        // their third rows are what the Probe step shows.
        const P on_g = along(point(A), of(rows.s), w), on_h = along(point(B), of(rows.t), v);
        for (const int i : {rows.first, rows.second}) EXPECT_TRUE(on_g[i - 1] == on_h[i - 1]);
        EXPECT_TRUE(of(sol.third_on_g) == on_g[rows.third - 1]);
        EXPECT_TRUE(of(sol.third_on_h) == on_h[rows.third - 1]);
        // The third row holds exactly for intersecting lines.
        EXPECT_EQ(sol.third_on_g == sol.third_on_h, lage == Case::kIntersecting);
        if (lage == Case::kIntersecting) {
          ASSERT_TRUE(sol.S && sol.swapped_on_g && sol.swapped_on_h);
          EXPECT_TRUE(of(*sol.S) == on_g);
          EXPECT_TRUE(whole(of(*sol.S)));
          EXPECT_TRUE(of(*sol.swapped_on_g) == along(point(A), of(rows.t), w));
          EXPECT_TRUE(of(*sol.swapped_on_h) == along(point(B), of(rows.s), v));
          // Intersecting lines have neither a two-row point nor a perpendicular.
          EXPECT_FALSE(sol.two_rows_point || sol.perpendicular);
          continue;
        }
        // Skew: the point of the two rows, and the perpendicular.
        ASSERT_TRUE(sol.two_rows_point);
        EXPECT_TRUE(of(*sol.two_rows_point) == on_g);
        ASSERT_TRUE(sol.perpendicular);
        const Solution::Perpendicular& p = *sol.perpendicular;
        EXPECT_EQ(p.n, cross(w, v));
        const P F_g = of(p.F_g), F_h = of(p.F_h);
        EXPECT_TRUE(F_g == along(point(A), of(p.system.s), w));
        EXPECT_TRUE(F_h == along(point(B), of(p.system.t), v));
        const P d{F_h[0] - F_g[0], F_h[1] - F_g[1], F_h[2] - F_g[2]};
        // The line between the feet must be normal to both directions.
        EXPECT_TRUE(dot(d, w) == make(0)) << "F_g F_h normal to w";
        EXPECT_TRUE(dot(d, v) == make(0)) << "F_g F_h normal to v";
        EXPECT_TRUE(whole(F_g) && whole(F_h));
        const Q d2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        EXPECT_TRUE(of(p.d_squared) == d2);
        // The feet are whole, so d² is whole and d2.p is d² itself; factor² * radicand must give
        // it back.
        EXPECT_EQ(p.factor * p.factor * p.radicand, d2.p);
        // Trial division: no square f² > 1 may divide the radicand.
        for (Int128 f = 2; f * f <= p.radicand; ++f) EXPECT_NE(p.radicand % (f * f), 0);
        // The system's coefficients hold for its solution.
        const PerpendicularSystem& sys = p.system;
        EXPECT_EQ(sys.ww, dot(w, w));
        EXPECT_EQ(sys.vv, dot(v, v));
        EXPECT_EQ(sys.wv, dot(w, v));
        EXPECT_EQ(sys.aw, dot(B - A, w));
        EXPECT_EQ(sys.av, dot(B - A, v));
        // (B - A + t v - s w) · w = 0 rearranged gives ww s - wv t = aw, and the same with v gives
        // wv s - vv t = av.
        EXPECT_TRUE(make(sys.ww) * of(sys.s) - make(sys.wv) * of(sys.t) == make(sys.aw));
        EXPECT_TRUE(make(sys.wv) * of(sys.s) - make(sys.vv) * of(sys.t) == make(sys.av));
      }
    }
  }
  // Each of the four cases must be reached by at least one setting.
  for (const int count : worked) EXPECT_GT(count, 0) << "every case was worked out";
}

// exercise_of gives what each case shows, consistent with its definition: the meeting point
// on both lines, the feet with n0, k and d^2.
TEST(ExerciseOf, ShowsTheMeetingPointAndThePerpendicular) {
  for (const Setting& s : settings()) {
    const Whole3 A = convert<Int128>(s.A), w = convert<Int128>(s.w);
    for (const auto& [lage, lines] : definition::pools_by_definition(s)) {
      for (const auto& [b1, b2, b3, v1, v2, v3] : lines) {
        const Key key{{b1, b2, b3}, {v1, v2, v3}};
        const Whole3 B = convert<Int128>(key.B), v = convert<Int128>(key.v);
        SCOPED_TRACE(testing::Message() << s << " " << key);
        const Exercise e = exercise_of(s, key);
        ASSERT_EQ(e.lage, lage);
        EXPECT_EQ(e.key, key);
        ASSERT_EQ(e.meeting.has_value(), lage == Case::kIntersecting);
        ASSERT_EQ(e.perpendicular.has_value(), lage == Case::kSkew);
        if (e.meeting) {
          const P S = point(convert<Int128>(e.meeting->S));
          EXPECT_TRUE(S == along(point(A), of(e.meeting->s), w));
          // The meeting's t is compared as a whole number, while s is a Fraction.
          EXPECT_TRUE(S == along(point(B), make(e.meeting->t), v));
          // A meeting point equal to A or B does not count as an exercise.
          EXPECT_FALSE(S == point(A) || S == point(B));
        }
        if (e.perpendicular) {
          const Perpendicular& p = *e.perpendicular;
          const Whole3 F_g = convert<Int128>(p.F_g), F_h = convert<Int128>(p.F_h);
          EXPECT_TRUE(point(F_g) == along(point(A), of(p.s), w));
          EXPECT_TRUE(point(F_h) == along(point(B), make(p.t), v));
          const Whole3 n = cross(w, v);
          // n0 is the primitive multiple of w × v that points the same way (positive dot product).
          EXPECT_EQ(p.n0, primitive(n));
          EXPECT_GT(dot(p.n0, n), 0);
          // The feet differ by a nonzero whole multiple k of n0, so d² = k² * |n0|².
          EXPECT_EQ(F_h - F_g, Int128{p.k} * p.n0);
          EXPECT_NE(p.k, 0);
          EXPECT_EQ(p.d_squared, Int128{p.k} * p.k * dot(p.n0, p.n0));
        }
      }
    }
  }
}

// For skew lines without the distance asked there is no perpendicular; keys that are no
// exercise of the setting still have their case.
TEST(ExerciseOf, TellsTheCaseOfAnyLine) {
  // The default setting is taken to ask no distance, as the check on the skew pair's perpendicular
  // below expects.
  Setting s;  // the built-in line
  const Exercise e = exercise_of(s, Key{{1, 2, 3}, {1, 0, 0}});
  EXPECT_EQ(e.lage, Case::kIntersecting);  // through A: S = A is no exercise, but they meet
  EXPECT_TRUE(e.meeting);
  // B = A + w and v = -w, so h is g with the opposite direction.
  EXPECT_EQ(exercise_of(s, Key{{0, 7, 10}, {1, -5, -7}}).lage, Case::kIdentical);
  // The origin is not on g, and the direction is -w.
  EXPECT_EQ(exercise_of(s, Key{{0, 0, 0}, {1, -5, -7}}).lage, Case::kParallel);
  const Exercise skew = exercise_of(s, Key{{0, 0, 0}, {1, 0, 0}});
  EXPECT_EQ(skew.lage, Case::kSkew);
  EXPECT_FALSE(skew.perpendicular);
}

}  // namespace
}  // namespace aufgaben::gerade_gerade
