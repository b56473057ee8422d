#include "sheet/formats/number_text.h"

#include "sheet/formats/sheet_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace aufgaben {

std::string decimal(Int128 value) {
  if (value == 0) return "0";
  const bool negative = value < 0;
  std::string digits;
  while (value != 0) {
    const int digit = static_cast<int>(value % 10);
    digits.push_back(static_cast<char>('0' + (digit < 0 ? -digit : digit)));
    value /= 10;
  }
  if (negative) digits.push_back('-');
  std::reverse(digits.begin(), digits.end());
  return digits;
}

std::string whole_text(double value) { return decimal(static_cast<long long>(value)); }

ThreeDigits three_digits(double value) {
  // value = digits * 10^exponent with 100 <= digits < 1000 (fewer digits below 100). Only IEEE
  // operations, so that every platform prints the same.
  int exponent = 0;
  while (value >= 1000) {
    value /= 10;
    ++exponent;
  }
  long long digits = std::llround(value);
  if (digits == 1000) {
    digits = 100;
    ++exponent;
  }
  if (exponent + 2 < 6) {
    std::string text = std::to_string(digits);
    text.append(static_cast<std::size_t>(exponent), '0');
    return {text, 0};
  }
  const std::string d = std::to_string(digits);
  return {d.substr(0, 1) + "," + d.substr(1), exponent + 2};
}

long long percent_of(double relative_error) {
  return std::max(1LL, static_cast<long long>(std::ceil(relative_error * 100)));
}

std::string count_text(const PoolSize& size) {
  if (!size.estimated) return std::to_string(size.exact);
  const ThreeDigits digits = three_digits(size.estimate);
  return "etwa " + digits.mantissa +
         (digits.exponent > 0 ? " · 10^" + std::to_string(digits.exponent) : "");
}

std::string precision_text(const PoolSize& size) {
  if (!size.estimated) return {};
  return "auf " + std::to_string(percent_of(size.relative_error)) + " % genau";
}

std::string two_decimals(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace aufgaben
