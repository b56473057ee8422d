#include "entry/number_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <string>
#include <system_error>

namespace aufgaben {
namespace {

bool is_digit(int c) { return c >= '0' && c <= '9'; }

bool is_white_space(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The digits of a decimal number as far as they decide its double: value = digits * 10^exponent.
// Beyond the digits kept, only whether a non-zero digit was dropped matters; no double lies
// halfway between two numbers that agree in their first 800 digits.
class Significand {
 public:
  void add_integer_digit(int c) {
    if (count_ == 0 && c == '0') return;
    if (!keep(c)) ++exponent_;
  }
  void add_fraction_digit(int c) {
    if (count_ == 0 && c == '0') {
      --exponent_;
    } else if (keep(c)) {
      --exponent_;
    }
  }

  // The correctly rounded magnitude times 10^`scale`.
  double value(std::int64_t scale) const {
    if (count_ == 0) return 0.0;
    const std::int64_t exponent = exponent_ + scale - (sticky_ ? 1 : 0);
    const std::int64_t leading = exponent + count_ + (sticky_ ? 1 : 0) - 1;
    if (leading > 400) return std::numeric_limits<double>::infinity();
    if (leading < -400) return 0.0;
    std::array<char, kKept + 32> text;
    std::copy(digits_.begin(), digits_.begin() + count_, text.begin());
    char* end = text.data() + count_;
    if (sticky_) *end++ = '1';
    *end++ = 'e';
    end = std::to_chars(end, text.data() + text.size(), exponent).ptr;
    double result = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), end, result);
    if (ec == std::errc::result_out_of_range) {
      return leading > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return result;
  }

 private:
  static constexpr int kKept = 800;

  // Stores a significant digit; returns false when it was dropped.
  bool keep(int c) {
    if (count_ < kKept) {
      digits_[static_cast<std::size_t>(count_++)] = static_cast<char>(c);
      return true;
    }
    if (c != '0') sticky_ = true;
    return false;
  }

  std::array<char, kKept> digits_{};
  int count_ = 0;
  bool sticky_ = false;
  std::int64_t exponent_ = 0;
};

// Takes an optional sign; returns true for a minus.
bool take_sign(ConsoleInput& input) {
  const int c = input.peek();
  if (c != '+' && c != '-') return false;
  input.get();
  return c == '-';
}

}  // namespace

void skip_white_space(ConsoleInput& input) {
  while (is_white_space(input.peek())) input.get();
}

std::optional<double> read_real(ConsoleInput& input) {
  const bool negative = take_sign(input);
  Significand significand;
  bool any_digit = false;
  for (; is_digit(input.peek()); any_digit = true) significand.add_integer_digit(input.get());
  if (input.peek() == '.') {
    input.get();
    for (; is_digit(input.peek()); any_digit = true) significand.add_fraction_digit(input.get());
  }
  if (!any_digit) return std::nullopt;

  std::int64_t exponent = 0;
  if (input.peek() == 'e' || input.peek() == 'E') {
    input.get();
    const bool negative_exponent = take_sign(input);
    constexpr std::int64_t kLimit = std::int64_t{1} << 40;  // far beyond any double
    while (is_digit(input.peek())) {
      exponent = std::min(kLimit, exponent * 10 + (input.get() - '0'));
    }
    if (negative_exponent) exponent = -exponent;
  }
  const double magnitude = significand.value(exponent);
  return negative ? -magnitude : magnitude;
}

std::optional<std::int32_t> read_whole(ConsoleInput& input) {
  const bool negative = take_sign(input);
  if (!is_digit(input.peek())) return std::nullopt;
  constexpr std::int64_t kLimit = std::int64_t{1} << 32;  // beyond the range on both sides
  std::int64_t magnitude = 0;
  while (is_digit(input.peek())) magnitude = std::min(kLimit, magnitude * 10 + (input.get() - '0'));
  const std::int64_t value = negative ? -magnitude : magnitude;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace aufgaben
