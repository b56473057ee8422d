/*
 * Works out an exercise of two lines by the school method, with every number an exact fraction.
 * work_out compares the directions row by row. For parallel directions it runs the point test;
 * otherwise it solves two rows, checks the third, and, for skew lines with the distance asked,
 * finds the feet of the common perpendicular and d². Each step leaves its values in the Solution,
 * next to the values the typical mistakes would give. The two helpers use checked 128-bit products
 * and sums and give nullopt where a value would not fit.
 */
#include "families/gerade_gerade/solution.h"

#include "search/factorisation.h"

namespace aufgaben::gerade_gerade {
namespace {

// a_k + f * d_k as a fraction, where it fits.
std::optional<Fraction> row_value(Int128 a, const Fraction& f, Int128 d) {
  // (a * q + p * d) / q for f = p / q. For example a = 1, f = 3/2, d = 4 gives (2 + 12) / 2, which
  // Fraction::of turns into 7.
  const std::optional<Int128> x = checked_product(a, f.denominator);
  const std::optional<Int128> y = checked_product(f.numerator, d);
  if (!x || !y) return std::nullopt;
  const std::optional<Int128> sum = checked_sum(*x, *y);
  if (!sum) return std::nullopt;
  return Fraction::of(*sum, f.denominator);
}

// |Q - P|^2 for rational points, where it fits.
std::optional<Fraction> squared_distance(const RationalPoint& P, const RationalPoint& Q) {
  // Both points go over the common denominator P.den * Q.den, so each difference of components is
  // a whole number over it. For example P = (1/2, 0, 0), Q = (1, 0, 0): den = 2, d = 1*2 - 1*1 =
  // 1, sum 1 over den² = 4, so 1/4.
  const std::optional<Int128> den = checked_product(P.denominator, Q.denominator);
  if (!den) return std::nullopt;
  Int128 sum = 0;
  // Whole3 and the numerators are indexed from 1 to 3.
  for (int i = 1; i <= 3; ++i) {
    const std::optional<Int128> q = checked_product(Q.numerator[i], P.denominator);
    const std::optional<Int128> p = checked_product(P.numerator[i], Q.denominator);
    if (!q || !p) return std::nullopt;
    const std::optional<Int128> d = checked_sum(*q, -*p);
    if (!d) return std::nullopt;
    const std::optional<Int128> square = checked_product(*d, *d);
    if (!square) return std::nullopt;
    const std::optional<Int128> next = checked_sum(sum, *square);
    if (!next) return std::nullopt;
    sum = *next;
  }
  const std::optional<Int128> den2 = checked_product(*den, *den);
  if (!den2) return std::nullopt;
  return Fraction::of(sum, *den2);
}

}  // namespace

Solution work_out(const Setting& setting, const Key& key) {
  Solution s;
  // An invalid setting or v = 0 gives the default Solution: lage kSkew and no step filled in.
  if (!is_valid(setting) || key.v == Point32{}) return s;
  const Geometry g = geometry_of(setting);
  const Whole3& A = g.A;
  const Whole3& w = g.w;
  const Whole3 B = convert<Int128>(key.B), v = convert<Int128>(key.v);
  // The case is decided here on its own; the steps below reproduce it, and their values are what
  // the sheet shows.
  s.lage = case_of(A, w, B, v);

  // 1. The directions.
  std::optional<Fraction> common;
  // Rows with w_i = 0 need v_i = 0; every other row must give the same lambda as the row before.
  // For example w = (1, 0, 2), v = (2, 0, 4): row 1 gives 2, row 2 has v_2 = 0, row 3 gives 4/2 =
  // 2, so the directions are parallel.
  bool parallel = true;
  for (int i = 1; i <= 3; ++i) {
    if (w[i] == 0) {
      parallel = parallel && v[i] == 0;
      continue;
    }
    const Fraction lambda = Fraction::of(v[i], w[i]);
    s.lambda[static_cast<std::size_t>(i - 1)] = lambda;
    parallel = parallel && (!common || *common == lambda);
    common = lambda;
  }
  s.parallel_directions = parallel;

  if (parallel) {
    // 2. The point test.
    std::optional<Fraction> first;
    bool on_g = true;
    for (int i = 1; i <= 3; ++i) {
      if (w[i] == 0) {
        on_g = on_g && B[i] == A[i];
        continue;
      }
      const Fraction si = Fraction::of(B[i] - A[i], w[i]);
      s.point_test[static_cast<std::size_t>(i - 1)] = si;
      on_g = on_g && (!first || *first == si);
      first = si;
    }
    s.on_g = on_g;
    // The mistaken case is the other one of the two parallel cases: B on g (identical) is mistaken
    // for parallel, and the other way round.
    s.confused_case = on_g ? Case::kParallel : Case::kIdentical;
    return s;
  }

  // 3. The system from two rows, checked in the third.
  const RowSystem rows = row_system(A, w, B, v);
  s.rows = rows;
  const int k = rows.third;
  const std::optional<Fraction> on_g = row_value(A[k], rows.s, w[k]);
  const std::optional<Fraction> on_h = row_value(B[k], rows.t, v[k]);
  assert(on_g && on_h);  // 32-bit numbers and a determinant below 2^64
  s.third_on_g = *on_g;
  s.third_on_h = *on_h;
  // The swapped points use t on g and s on h, the values of the swap mistake; for skew lines they
  // stay empty.
  if (s.lage == Case::kIntersecting) {
    s.S = moved(A, rows.s, w);
    s.swapped_on_g = moved(A, rows.t, w);
    s.swapped_on_h = moved(B, rows.s, v);
    return s;
  }
  // For skew lines the point of the two rows is the one a student who checks only two rows would
  // take for S.
  s.two_rows_point = moved(A, rows.s, w);
  if (!setting.distance) return s;

  // 4. The common perpendicular.
  const std::optional<PerpendicularSystem> system = perpendicular_system(A, w, B, v);
  if (!system) return s;
  const std::optional<RationalPoint> F_g = moved(A, system->s, w);
  const std::optional<RationalPoint> F_h = moved(B, system->t, v);
  if (!F_g || !F_h) return s;
  const std::optional<Fraction> d2 = squared_distance(*F_g, *F_h);
  if (!d2) return s;
  Solution::Perpendicular p;
  p.n = cross(w, v);
  p.system = *system;
  p.F_g = *F_g;
  p.F_h = *F_h;
  p.d_squared = *d2;
  // factor and radicand are set only for a whole d² below 2^67; otherwise they keep the defaults 0
  // and 1. For example d² = 12 gives factor 2 and radicand 3.
  if (d2->is_whole() && d2->numerator < (Int128{1} << 67)) {
    split_square(d2->numerator, p.factor, p.radicand);
  }
  s.perpendicular = p;
  return s;
}

}  // namespace aufgaben::gerade_gerade
