// The worked solution of an exercise of lot-ebene, in the school's method, with the values of
// the typical mistakes.
//
// The perpendicular through R is l: X = R + s * n. Inserted into E: n . (R + s * n) = C, that is
// n . R + s * (n . n) = C, so s = (C - n . R) / (n . n) and F = R + s * n; the check n . F = C.
// d = |RF| = sqrt(|F - R|^2), simplified to a * sqrt(b) with b square-free: as |s| * |n|, from
// the square-free split of n . n (search/factorisation.h), so that its cost does not grow with
// the range. Where |n| is whole, the Hesse normal form gives d a second way:
// d = |n . R - C| / |n|. The mirror point is R' = R + 2s * n, with (R + R') / 2 = F. For an
// exercise of the pool, F - R = s * n = -k * n0 is whole, d^2 = k^2 * (n0 . n0), and R' is whole.
//
// The typical mistakes, each a value a learner may give instead:
// - s with the wrong sign: F = R - s * n, on the far side of E (the mirror point);
// - n . n not divided: F = R - (n . R - C) * n;
// - C on the wrong side of the equation: n . R + s * (n . n) + C = 0, s = -(C + n . R) / (n . n);
// - for d, |n . R - C| without dividing by |n|;
// - for R', the point F + R and the point 2R - F.
// Each is exact, as a reduced rational point that says whether it is whole.
#pragma once

#include <optional>

#include "families/lot_ebene/pool.h"
#include "families/lot_ebene/setting.h"
#include "family/rational.h"
#include "search/whole_numbers.h"
#include "search/whole_setting.h"

namespace aufgaben::lot_ebene {

struct Mistakes {
  RationalPoint F_wrong_sign;    // R - s * n
  RationalPoint F_not_divided;   // R - (n . R - C) * n
  RationalPoint F_C_wrong_side;  // R - ((C + n . R) / (n . n)) * n
  Int128 d_not_divided = 0;      // |n . R - C|, a whole number
  RationalPoint R_mirror_sum;    // F + R
  RationalPoint R_mirror_twice;  // 2R - F
};

struct Solution {
  Whole3 R;
  Whole3 n;
  Int128 C = 0;
  // l: X = R + s * n inserted into E: n_dot_R + s * n_dot_n = C.
  Int128 n_dot_R = 0;
  Int128 n_dot_n = 0;
  Fraction s;          // (C - n . R) / (n . n), reduced
  Whole3 s_times_n;    // s * n = F - R
  Whole3 F;            // R + s * n
  Int128 n_dot_F = 0;  // the check: C
  Whole3 RF;           // F - R
  Int128 d_squared = 0;
  Int128 d_factor = 0;    // d = d_factor * sqrt(d_radicand)
  Int128 d_radicand = 1;  // square-free; 1 where d is whole
  // The Hesse normal form, where |n| is whole: d = hesse_numerator / n_length.
  std::optional<Int128> n_length;
  Int128 hesse_numerator = 0;  // |n . R - C|
  Whole3 R_mirror;             // R + 2s * n
  Whole3 midpoint;             // (R + R') / 2: F
  Mistakes mistakes;
};

// The solution of the exercise `key`, which must be one of the pool of `setting` (or of the same
// plane and range without the filters). Worked from R, n and C alone, not from the pool's F or
// k, so that comparing the two checks the pool. Every value is exact (the bounds of pool.h).
Solution work_out(const Setting& setting, const Key& key);

}  // namespace aufgaben::lot_ebene
