// The worked solution of an exercise of gerade-ebene, in the school's method, with the values of
// the typical mistakes.
//
// g: X = A + t * w inserted into E: n . (A + t * w) = C, that is n . A + t * (n . w) = C.
// - n . w != 0: the one solution t = (C - n . A) / (n . w); g meets E in S = A + t * w, and the
//   check n . S = C. For an exercise of the pool t is whole and not 0, so S is whole.
// - n . w = 0 and n . A != C: the equation reads n . A = C, a contradiction for every t: g is
//   parallel to E, at the distance |n . A - C| / |n| (shown beside, not asked).
// - n . w = 0 and n . A = C: it reads C = C for every t, an identity: g lies in E.
// The typical mistakes where g meets E, each a point a learner may give instead of S: t with the
// wrong sign, S = A - t * w; and S = t * w without A. (The others, "parallel" for a line in E
// and the reverse, are cases, not values.) Every value is exact, the points as reduced rational
// points that say whether they are whole; for an exercise of the pool all are whole.
//
// Arithmetic: A, n with 32-bit components, |w_i| <= 10^6 and |C| < 2^64: |n . w| < 2^53, the
// numerators of S below 2^86 and n . S's below 2^119.
#pragma once

#include "families/gerade_ebene/setting.h"
#include "family/rational.h"
#include "search/whole_numbers.h"
#include "search/whole_setting.h"

namespace aufgaben::gerade_ebene {

struct Solution {
  Case lage = Case::kIntersecting;
  Whole3 A;
  Whole3 w;
  Whole3 n;
  Int128 C = 0;
  // g inserted into E: n_dot_A + t * n_dot_w = C.
  Int128 n_dot_A = 0;
  Int128 n_dot_w = 0;
  // Where g meets E (else 0):
  Fraction t;                  // (C - n . A) / (n . w)
  RationalPoint S;             // A + t * w
  Fraction n_dot_S;            // the check: C
  RationalPoint S_wrong_sign;  // A - t * w
  RationalPoint S_without_A;   // t * w
  // n . A - C: 0 where g lies in E; the distance of a parallel g is |offset| / sqrt(n_dot_n).
  Int128 offset = 0;
  Int128 n_dot_n = 0;
};

// The solution for the line `key` and the plane of `setting` (well formed), worked from A, w, n
// and C alone, not from the pool's S or t, so that comparing the two checks the pool. Any key
// with |w_i| <= 10^6 and w != 0, in the pool or not.
Solution work_out(const Setting& setting, const Key& key);

// Everything an exercise shows, from its key: the case, and where g meets E the whole t and S.
struct Exercise {
  Case lage = Case::kIntersecting;
  Whole3 A;
  Whole3 w;
  Int128 t = 0;       // where g meets E
  Whole3 S;           // where g meets E
  Int128 offset = 0;  // n . A - C
};

// The exercise of `key`, which must be one of a pool of `setting` (its t whole).
Exercise exercise_of(const Setting& setting, const Key& key);

}  // namespace aufgaben::gerade_ebene
