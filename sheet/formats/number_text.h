// Whole numbers as the sheets write them.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "search/whole_numbers.h"

namespace aufgaben {

// `value` in decimal, with a leading '-' when negative; and the same appended to `out`.
std::string decimal(Int128 value);
void append_decimal(Int128 value, std::string& out);

namespace number_text_internal {

// The digits of each number below 1000, most of a sheet's, and their length.
struct SmallDigits {
  char digits[3];
  std::uint8_t length;
};
inline constexpr std::array<SmallDigits, 1000> kSmallDigits = [] {
  std::array<SmallDigits, 1000> all{};
  for (int v = 0; v < 1000; ++v) {
    SmallDigits& d = all[static_cast<std::size_t>(v)];
    d.length = static_cast<std::uint8_t>(v >= 100 ? 3 : v >= 10 ? 2 : 1);
    for (int i = d.length - 1, rest = v; i >= 0; --i, rest /= 10) {
      d.digits[i] = static_cast<char>('0' + rest % 10);
    }
  }
  return all;
}();

char* write_long_digits(char* at, std::uint64_t value);

}  // namespace number_text_internal

// The decimal digits of `value` at `at`, at most 20; returns their end. And those of a
// magnitude 0 <= value < 2^127, at most 39. Either may write up to three bytes from `at` where
// the digits are fewer, which later text overwrites. Numbers below 1000, most of a sheet's
// millions, are written where they are asked for, without a call.
inline char* write_digits(char* at, std::uint64_t value) {
  if (value >= 1000) return number_text_internal::write_long_digits(at, value);
  // Three bytes at once, of which those past the length are scratch.
  const number_text_internal::SmallDigits& small = number_text_internal::kSmallDigits[value];
  std::memcpy(at, small.digits, 3);
  return at + small.length;
}
char* write_magnitude(char* at, Int128 value);

// A whole number held in a double, in decimal.
std::string whole_text(double value);

// A count as the sheets write it: "57" when counted; "etwa 1,23 · 10^12" or "etwa 4560" when
// estimated (three digits), with its precision "mit 95 % Wahrscheinlichkeit auf 3 % genau"
// (rounded up to a percent; empty when counted).
struct PoolSize;
std::string count_text(const PoolSize& size);
std::string precision_text(const PoolSize& size);

// An estimate to three significant digits with a decimal comma: {"1,23", 12} for 1.234e12,
// {"4560", 0} below a million.
struct ThreeDigits {
  std::string mantissa;
  int exponent;
};
ThreeDigits three_digits(double value);

// The precision of an estimate in whole percent, rounded up, at least 1.
long long percent_of(double relative_error);

// An estimated count as every form states it, in the numbers that JSON writes: the estimate as
// the three digits that count_text shows, as a whole number ("1230000000000" for
// "etwa 1,23 · 10^12"), and its error as the percent that precision_text shows, as a fraction
// ("0.03" for "auf 3 % genau"). One estimate, one error, in the words and in the numbers.
std::string stated_estimate(const PoolSize& size);
std::string stated_error(const PoolSize& size);

// A coordinate of a drawing, to two decimals, as printf's "%.2f" writes it: 12.50; and any
// number to 1 to 6 places as "%.Nf" writes it, on every platform alike.
std::string two_decimals(double value);
void append_two_decimals(double value, std::string& out);
void append_fixed(double value, int places, std::string& out);
// The same written at `out`, which has kFixedRoom bytes of room; returns the end. The longest
// "%.6f" of a double has 309 digits, the sign, the point and six decimals.
inline constexpr std::size_t kFixedRoom = 330;
char* write_fixed(double value, int places, char* out);

}  // namespace aufgaben
