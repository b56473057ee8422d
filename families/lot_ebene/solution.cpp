#include "families/lot_ebene/solution.h"

#include "search/factorisation.h"
#include "search/whole_distance.h"

namespace aufgaben::lot_ebene {
namespace {

Int128 magnitude(Int128 x) { return x < 0 ? -x : x; }

// R + (p / q) * n as a reduced rational point.
RationalPoint along(const Whole3& R, Int128 p, Int128 q, const Whole3& n) {
  return RationalPoint::of(q * R + p * n, q);
}

}  // namespace

Solution work_out(const Setting& setting, const Key& key) {
  Solution x;
  x.R = convert<Int128>(key.R);
  x.n = normal(setting);
  x.C = setting.C;
  x.n_dot_R = dot(x.n, x.R);
  x.n_dot_n = dot(x.n, x.n);
  x.s = Fraction::of(x.C - x.n_dot_R, x.n_dot_n);
  // s * n is whole for an exercise: its denominator divides every component of n.
  for (int i = 1; i <= 3; ++i) {
    assert(x.n[i] % x.s.denominator == 0);
    x.s_times_n[i] = x.n[i] / x.s.denominator * x.s.numerator;
  }
  x.F = x.R + x.s_times_n;
  x.n_dot_F = dot(x.n, x.F);
  x.RF = x.F - x.R;
  x.d_squared = dot(x.RF, x.RF);
  // d = |s| * |n|: the root of n . n, which does not grow with the range, times |s|. With
  // n . n = a^2 * b (b square-free), |s| * a is whole: it is |k| times the factor of |n0|.
  Int128 a = 0;
  split_square(x.n_dot_n, a, x.d_radicand);
  const Int128 numerator = magnitude(x.s.numerator) * a;
  assert(numerator % x.s.denominator == 0);
  x.d_factor = numerator / x.s.denominator;
  x.hesse_numerator = magnitude(x.n_dot_R - x.C);
  if (is_square(x.n_dot_n)) x.n_length = floor_sqrt(x.n_dot_n);
  x.R_mirror = x.R + Int128{2} * x.s_times_n;
  const Whole3 sum = x.R + x.R_mirror;
  x.midpoint = {sum[1] / 2, sum[2] / 2, sum[3] / 2};

  Mistakes& m = x.mistakes;
  m.F_wrong_sign = RationalPoint::whole(x.R - x.s_times_n);
  m.F_not_divided = RationalPoint::whole(x.R - (x.n_dot_R - x.C) * x.n);
  m.F_C_wrong_side = along(x.R, -(x.C + x.n_dot_R), x.n_dot_n, x.n);
  m.d_not_divided = x.hesse_numerator;
  m.R_mirror_sum = RationalPoint::whole(x.F + x.R);
  m.R_mirror_twice = RationalPoint::whole(Int128{2} * x.R - x.F);
  return x;
}

}  // namespace aufgaben::lot_ebene
