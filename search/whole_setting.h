// The setting of a search as exact whole numbers, built once for the search, the sampler, the
// test for repeats and the worked solution alike.
//
// The dialogue and the options hold A and w as doubles (Vector3), as the listing shows them.
// Every computation takes them as whole numbers: cut to 32 bits as the dialogue has always
// taken an entered coordinate (truncated toward zero, saturated to the 32-bit range,
// not-a-number as 0). "Whole" means one of three things, each with its own name here:
// cut_to_int32 cuts any double; exact_whole converts a double that already is a whole number
// (and asserts it); as_vector3 builds the double record of a whole point.
#pragma once

#include <cstdint>

#include "search/exercise.h"
#include "search/triple.h"
#include "search/whole_numbers.h"

namespace aufgaben {

// Exact coordinates, and the narrower ones of the points that searches deliver and sheets keep.
using Whole3 = Triple<Int128>;
using Point64 = Triple<std::int64_t>;
using Point32 = Triple<std::int32_t>;

// The line g: F = A + t*w, and the range L..U that every value must lie in.
struct WholeSetting {
  Whole3 A;
  Whole3 w;
  Int128 L = 0;
  Int128 U = -1;

  Whole3 foot_point(Int128 t) const { return A + t * w; }
  bool in_range(Int128 x) const { return L <= x && x <= U; }
  bool in_range(const Whole3& p) const {
    return in_range(p[1]) && in_range(p[2]) && in_range(p[3]);
  }
};

// The parameters as every search takes them: A and w cut to 32 bits, the bounds as they are.
WholeSetting whole_setting(const Parameters& parameters);

// The coordinates of `v`, which must be whole numbers (asserted) below 2^63 in magnitude.
Whole3 exact_whole(const Vector3& v);

// The record of a whole point; exact for coordinates below 2^53 in magnitude.
Vector3 as_vector3(const Whole3& v);

}  // namespace aufgaben
