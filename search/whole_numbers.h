// Whole-number arithmetic for every layer: one 128-bit integer, division that rounds down or up,
// and the cut of an entered coordinate to a whole 32-bit number.
#pragma once

#include <utility>

#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>

namespace aufgaben {

// Wide enough for every product the search and the worked solutions form. The values they
// multiply (coordinates, bounds, lattice vectors, line numbers) stay far below 2^100, which
// therefore stands for infinity at the open ends of intervals; search/plane_lattice.h bounds
// them and their products. Each place that relies on this asserts it (is_moderate).
__extension__ typedef __int128 Int128;

inline constexpr Int128 kBeyondEveryValue = Int128{1} << 100;

constexpr bool is_moderate(Int128 value) {
  return -kBeyondEveryValue < value && value < kBeyondEveryValue;
}

// a / b rounded down and up, for b != 0, in any signed integer type. 128-bit numbers that fit
// 64 bits go through 64-bit division, which is far quicker.
constexpr bool fits_64(Int128 a) {
  return a >= std::numeric_limits<std::int64_t>::min() &&
         a <= std::numeric_limits<std::int64_t>::max();
}

template <typename T>
constexpr T floor_div(T a, T b) {
  assert(b != 0);
  if constexpr (sizeof(T) > sizeof(std::int64_t)) {
    if (fits_64(a) && fits_64(b) && b != -1) {
      return floor_div<std::int64_t>(static_cast<std::int64_t>(a), static_cast<std::int64_t>(b));
    }
  }
  T q = a / b;
  if (a % b != 0 && ((a < 0) != (b < 0))) --q;
  return q;
}

template <typename T>
constexpr T ceil_div(T a, T b) {
  assert(b != 0);
  if constexpr (sizeof(T) > sizeof(std::int64_t)) {
    if (fits_64(a) && fits_64(b) && b != -1) {
      return ceil_div<std::int64_t>(static_cast<std::int64_t>(a), static_cast<std::int64_t>(b));
    }
  }
  T q = a / b;
  if (a % b != 0 && ((a < 0) == (b < 0))) ++q;
  return q;
}

// gcd(|a|, |b|) in any integer type, signed or not; 0 only when both are 0. The magnitudes must
// fit the type (not the most negative value of a signed one).
template <typename T>
constexpr T gcd(T a, T b) {
  if constexpr (T(-1) < T(0)) {
    if (a < 0) a = -a;
    if (b < 0) b = -b;
  }
  while (b != 0) {
    const T r = a % b;
    a = b;
    b = r;
  }
  return a;
}

// Whole x and y with a*x + b*y = gcd(a, b) >= 0.
inline void extended_gcd(Int128 a, Int128 b, Int128& x, Int128& y) {
  Int128 r0 = a, r1 = b, x0 = 1, x1 = 0, y0 = 0, y1 = 1;
  while (r1 != 0) {
    const Int128 q = r0 / r1;
    std::swap(r0, r1);
    r1 -= q * r0;
    std::swap(x0, x1);
    x1 -= q * x0;
    std::swap(y0, y1);
    y1 -= q * y0;
  }
  if (r0 < 0) {
    x0 = -x0;
    y0 = -y0;
  }
  x = x0;
  y = y0;
}

// A coordinate as the programs use it: truncated toward zero and saturated to the 32-bit range;
// not-a-number counts as 0.
inline std::int32_t cut_to_int32(double value) {
  if (std::isnan(value)) return 0;
  const double cut = std::trunc(value);
  if (cut <= std::numeric_limits<std::int32_t>::min()) {
    return std::numeric_limits<std::int32_t>::min();
  }
  if (cut >= std::numeric_limits<std::int32_t>::max()) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(cut);
}

}  // namespace aufgaben
