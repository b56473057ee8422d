// An exercise of the family gerade-gerade: the line h: X = B + t * v against the given line
// g: X = A + s * w, its case and everything the case shows, from its key (B, v).
//
// The cases, for v != 0 and w != 0:
// - v x w = 0 (the directions are parallel): identical where B lies on g ((B - A) x w = 0),
//   else parallel;
// - otherwise g and h meet exactly when they lie in one plane, (B - A) . (w x v) = 0, and then
//   in one point S; else they are skew. For skew lines the common perpendicular meets g in F_g
//   and h in F_h: F_h - F_g is normal to w and to v, and d(g, h) = |F_g F_h|.
//
// The systems, solved exactly (the worked solution shows the same numbers):
// - Meeting: A + s * w = B + t * v in two rows (i, j), the first of (1, 2), (1, 3), (2, 3) whose
//   determinant D = w_j * v_i - w_i * v_j is not 0 (one is: w x v != 0), by Cramer's rule:
//   s = (v_i * (B_j - A_j) - v_j * (B_i - A_i)) / D, t = (w_i * (B_j - A_j) - w_j * (B_i - A_i)) /
//   D. The lines meet exactly when the third row holds as well, in S = A + s * w.
// - The perpendicular: F_g = A + s * w and F_h = B + t * v with (F_h - F_g) . w = 0 and
//   (F_h - F_g) . v = 0, that is
//       (w . w) * s - (w . v) * t = (B - A) . w,
//       (w . v) * s - (v . v) * t = (B - A) . v,
//   whose determinant (w . v)^2 - (w . w)(v . v) = -|w x v|^2 is not 0 for skew lines.
//
// Arithmetic: A, B, w are 32-bit and v within the bound kMostDirectionBound of every pool, so
// D < 2^52, the numerators of the rows below 2^54, the products of the perpendicular's system
// below 2^119, and everything is exact in 128 bits. Points with rational coordinates are formed
// with checked products and left out where one would pass 128 bits (never for a key of a pool:
// its S, F_g and F_h are whole points of the range).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "families/gerade_gerade/setting.h"
#include "family/rational.h"

namespace aufgaben::gerade_gerade {

// An exercise's identity: the drawn line h by its point B and its direction v.
struct Key {
  Point32 B;
  Point32 v;

  friend bool operator==(const Key&, const Key&) = default;
};

std::size_t hash(const Key& key);

// The case of h against g by the rules above; v != 0 and w != 0.
Case case_of(const Whole3& A, const Whole3& w, const Whole3& B, const Whole3& v);

// A + s * w = B + t * v in the rows (first, second) of the fixed rule above, with `third` the
// row of the check. REQUIRES: w x v != 0.
struct RowSystem {
  int first = 1, second = 2, third = 3;
  Int128 det = 0;
  Fraction s, t;
};
RowSystem row_system(const Whole3& A, const Whole3& w, const Whole3& B, const Whole3& v);

// The perpendicular's system above, with its coefficients and its solution; nothing where w and
// v are parallel or a product would leave 128 bits.
struct PerpendicularSystem {
  Int128 ww = 0, wv = 0, vv = 0;  // w . w, w . v, v . v
  Int128 aw = 0, av = 0;          // (B - A) . w, (B - A) . v
  Int128 det = 0;                 // (w . v)^2 - (w . w)(v . v)
  Fraction s, t;
};
std::optional<PerpendicularSystem> perpendicular_system(const Whole3& A, const Whole3& w,
                                                        const Whole3& B, const Whole3& v);

// Where g and h meet: S = A + s * w = B + t * v.
struct Meeting {
  Point32 S;
  Fraction s;  // whole where w is primitive
  std::int64_t t = 0;
};

// The common perpendicular of skew lines, where its feet are whole: F_g = A + s * w,
// F_h = B + t * v = F_g + k * n0 with n0 = (w x v) / gcd(w x v), d(g, h)^2 = k^2 * (n0 . n0).
struct Perpendicular {
  Point32 F_g, F_h;
  Fraction s;
  std::int64_t t = 0;
  Whole3 n0;
  std::int64_t k = 0;
  Int128 d_squared = 0;
};

struct Exercise {
  Case lage = Case::kSkew;
  Key key;
  std::optional<Meeting> meeting;              // intersecting lines
  std::optional<Perpendicular> perpendicular;  // skew lines, with the distance asked
};

// The exercise of `key`, a key of one of the pools of `setting`. For another key the case is
// still told, and the meeting and the perpendicular are given only where their points are whole
// and 32-bit; where the setting names no pool or v = 0, only the key (and the case windschief).
Exercise exercise_of(const Setting& setting, const Key& key);

}  // namespace aufgaben::gerade_gerade
