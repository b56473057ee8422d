// Whole numbers as the sheets write them.
#pragma once

#include <cstdint>
#include <string>

#include "search/whole_numbers.h"

namespace aufgaben {

// `value` in decimal, with a leading '-' when negative; and the same appended to `out`.
std::string decimal(Int128 value);
void append_decimal(Int128 value, std::string& out);

// The decimal digits of `value` at `at`, at most 20; returns their end. And those of a
// magnitude 0 <= value < 2^127, at most 39. Either may write up to three bytes from `at` where
// the digits are fewer, which later text overwrites.
char* write_digits(char* at, std::uint64_t value);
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
