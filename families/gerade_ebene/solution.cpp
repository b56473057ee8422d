/*
 * Solves X = A + t·w against n·X = C in exact Int128 arithmetic: n·w and n·A − C choose the case,
 * and a meeting point keeps t, S, the check and two wrong points as reduced fractions; exercise_of
 * keeps only the whole values an exercise shows.
 */
#include "families/gerade_ebene/solution.h"

namespace aufgaben::gerade_ebene {

Solution work_out(const Setting& setting, const Key& key) {
  Solution x;
  x.A = convert<Int128>(key.A);
  x.w = convert<Int128>(key.w);
  x.n = convert<Int128>(setting.n);
  x.C = setting.C;
  x.n_dot_A = dot(x.n, x.A);
  x.n_dot_w = dot(x.n, x.w);
  x.n_dot_n = dot(x.n, x.n);
  x.offset = x.n_dot_A - x.C;
  if (x.n_dot_w == 0) {
    x.lage = x.offset == 0 ? Case::kContained : Case::kParallel;
    return x;
  }
  x.lage = Case::kIntersecting;
  const Int128 p = x.C - x.n_dot_A, q = x.n_dot_w;  // t = p / q
  x.t = Fraction::of(p, q);
  // Everything is over q = n·w: A = (1,0,0), w = (1,1,0), n = (1,0,0), C = 3 give p = 2, q = 1 and
  // S = (3,2,0).
  x.S = RationalPoint::of(q * x.A + p * x.w, q);
  x.n_dot_S = Fraction::of(dot(x.n, x.S.numerator), x.S.denominator);
  x.S_wrong_sign = RationalPoint::of(q * x.A - p * x.w, q);
  x.S_without_A = RationalPoint::of(p * x.w, q);
  return x;
}

Exercise exercise_of(const Setting& setting, const Key& key) {
  const Solution x = work_out(setting, key);
  Exercise e;
  e.lage = x.lage;
  e.A = x.A;
  e.w = x.w;
  e.offset = x.offset;
  if (x.lage == Case::kIntersecting) {
    assert(x.t.is_whole() && x.S.is_whole());
    e.t = x.t.numerator;
    e.S = x.S.numerator;
  }
  return e;
}

}  // namespace aufgaben::gerade_ebene
