// The worked solution of an exercise of the family gerade-gerade, in the school method, with
// every number exact:
// 1. The directions compared: v = lambda * w, with lambda_i = v_i / w_i in each row where
//    w_i != 0 (where w_i = 0, parallel directions need v_i = 0).
// 2. Parallel directions: the point test B - A = s * w, s_i = (B_i - A_i) / w_i in each row where
//    w_i != 0 (where w_i = 0, B_i = A_i): one s for every row puts B on g (identical lines).
// 3. Otherwise the system A + s * w = B + t * v from two rows, the first of (1, 2), (1, 3),
//    (2, 3) whose determinant is not 0 (exercise.h), s and t as reduced fractions, checked in
//    the third row: where it holds, g and h meet in S = A + s * w; else they are skew.
// 4. Skew lines with the distance asked: n = w x v, the conditions (F_h - F_g) . w = 0 and
//    (F_h - F_g) . v = 0 as the system in s and t of exercise.h, F_g = A + s * w,
//    F_h = B + t * v, and d = |F_g F_h| = sqrt(d^2) = a * sqrt(b) with b square-free.
// The values of the typical mistakes: the case taken the other way round for parallel
// directions (identical for parallel, parallel for identical); for skew lines the point A + s * w
// that the two rows give, taken for a point where they meet (only two rows checked); for
// intersecting lines s and t swapped, the points A + t * w and B + s * v. Whether each is whole
// is its is_whole().
#pragma once

#include <array>
#include <optional>

#include "families/gerade_gerade/exercise.h"
#include "families/gerade_gerade/setting.h"
#include "family/rational.h"

namespace aufgaben::gerade_gerade {

struct Solution {
  Case lage = Case::kSkew;

  // 1. lambda[i - 1] = v_i / w_i where w_i != 0.
  std::array<std::optional<Fraction>, 3> lambda;
  bool parallel_directions = false;

  // 2. s[i - 1] = (B_i - A_i) / w_i where w_i != 0.
  std::array<std::optional<Fraction>, 3> point_test;
  bool on_g = false;

  // 3. The rows, and both sides of the third row: A_k + s * w_k and B_k + t * v_k.
  std::optional<RowSystem> rows;
  Fraction third_on_g, third_on_h;
  std::optional<RationalPoint> S;  // where they meet

  // 4. The common perpendicular.
  struct Perpendicular {
    Whole3 n;  // w x v
    PerpendicularSystem system;
    RationalPoint F_g, F_h;
    Fraction d_squared;
    // d = factor * sqrt(radicand) where d^2 is whole.
    Int128 factor = 0, radicand = 1;
  };
  std::optional<Perpendicular> perpendicular;

  // The typical mistakes.
  std::optional<Case> confused_case;
  std::optional<RationalPoint> two_rows_point;
  std::optional<RationalPoint> swapped_on_g, swapped_on_h;
};

// The worked solution of `key` for `setting`; for a key of one of the setting's pools every
// part it has is exact. Parts whose points would pass 128 bits are left out (never for a key of
// a pool); where the setting names no pool or v = 0, nothing but the default.
Solution work_out(const Setting& setting, const Key& key);

}  // namespace aufgaben::gerade_gerade
