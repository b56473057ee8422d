/*
 * Converts between the doubles of the dialogue and exact whole numbers: whole_setting cuts A and w
 * once per search, and exact_whole and as_vector3 move single points across, each asserting the
 * range in which its conversion is exact.
 */
#include "search/whole_setting.h"

#include <cmath>

namespace aufgaben {

WholeSetting whole_setting(const Parameters& p) {
  WholeSetting s;
  for (int i = 1; i <= 3; ++i) {
    s.A[i] = cut_to_int32(p.A[i]);
    s.w[i] = cut_to_int32(p.w[i]);
  }
  s.L = p.lower;
  s.U = p.upper;
  return s;
}

Whole3 exact_whole(const Vector3& v) {
  Whole3 whole;
  for (int i = 1; i <= 3; ++i) {
    // Below 2^63 in magnitude the cast to int64 is defined.
    assert(std::trunc(v[i]) == v[i] && std::abs(v[i]) < 0x1p63);
    whole[i] = static_cast<std::int64_t>(v[i]);
  }
  return whole;
}

Vector3 as_vector3(const Whole3& v) {
  Vector3 record;
  for (int i = 1; i <= 3; ++i) {
    assert(-(Int128{1} << 53) < v[i] && v[i] < (Int128{1} << 53));
    record[i] = static_cast<double>(static_cast<std::int64_t>(v[i]));
  }
  return record;
}

}  // namespace aufgaben
