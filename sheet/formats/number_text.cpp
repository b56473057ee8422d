#include "sheet/formats/number_text.h"

#include "sheet/formats/sheet_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace aufgaben {

void append_decimal(Int128 value, std::string& out) {
  // 64-bit numbers, nearly all of them, by the library; the rest digit by digit.
  if (fits_64(value)) {
    char digits[24];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, static_cast<std::int64_t>(value)).ptr;
    out.append(digits, end);
    return;
  }
  const bool negative = value < 0;
  char digits[48];
  char* at = digits + sizeof digits;
  while (value != 0) {
    const int digit = static_cast<int>(value % 10);
    *--at = static_cast<char>('0' + (digit < 0 ? -digit : digit));
    value /= 10;
  }
  if (negative) *--at = '-';
  out.append(at, digits + sizeof digits);
}

char* number_text_internal::write_long_digits(char* at, std::uint64_t value) {
  assert(value >= 1000);
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  // The length without a branch: log10(2) is about 1233 / 2^12, so (bits * 1233) >> 12 is
  // the number of digits of 2^(bits - 1) less one, or of the largest value of that many bits;
  // one comparison with that power of ten says which.
  static constexpr std::uint64_t kPowers[20] = {1,
                                                10,
                                                100,
                                                1000,
                                                10000,
                                                100000,
                                                1000000,
                                                10000000,
                                                100000000,
                                                1000000000,
                                                10000000000,
                                                100000000000,
                                                1000000000000,
                                                10000000000000,
                                                100000000000000,
                                                1000000000000000,
                                                10000000000000000,
                                                100000000000000000,
                                                1000000000000000000,
                                                10000000000000000000u};
  // value | 1 has the digits of value (powers of ten are even) and at least one.
  const std::uint64_t odd = value | 1;
  const auto below = static_cast<std::size_t>((std::bit_width(odd) * 1233) >> 12);
  const std::size_t length = below + (odd >= kPowers[below] ? 1 : 0);
  char* const end = at + length;
  char* digit = end;
  while (value >= 100) {
    const auto pair = static_cast<std::size_t>(value % 100) * 2;
    value /= 100;
    *--digit = kPairs[pair + 1];
    *--digit = kPairs[pair];
  }
  if (value >= 10) {
    *--digit = kPairs[value * 2 + 1];
    *--digit = kPairs[value * 2];
  } else {
    *--digit = static_cast<char>('0' + value);
  }
  return end;
}

char* write_magnitude(char* at, Int128 value) {
  assert(value >= 0);
  if (value <= static_cast<Int128>(UINT64_MAX))
    return write_digits(at, static_cast<std::uint64_t>(value));
  char digits[40];
  char* first = digits + sizeof digits;
  do {
    *--first = static_cast<char>('0' + static_cast<int>(value % 10));
    value /= 10;
  } while (value != 0);
  const auto length = static_cast<std::size_t>(digits + sizeof digits - first);
  std::memcpy(at, first, length);
  return at + length;
}

std::string decimal(Int128 value) {
  std::string text;
  append_decimal(value, text);
  return text;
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

std::string stated_estimate(const PoolSize& size) {
  const ThreeDigits digits = three_digits(size.estimate);
  if (digits.exponent == 0) return digits.mantissa;
  // "1,23" and 12: 123 and ten zeros.
  std::string whole = digits.mantissa;
  std::erase(whole, ',');
  whole.append(static_cast<std::size_t>(digits.exponent) + 1 - whole.size(), '0');
  return whole;
}

std::string stated_error(const PoolSize& size) {
  const long long percent = percent_of(size.relative_error);
  const long long hundredths = percent % 100;
  return std::to_string(percent / 100) + (hundredths < 10 ? ".0" : ".") +
         std::to_string(hundredths);
}

std::string count_text(const PoolSize& size) {
  if (!size.estimated) return std::to_string(size.exact);
  const ThreeDigits digits = three_digits(size.estimate);
  return (size.at_most ? "weniger als " : "etwa ") + digits.mantissa +
         (digits.exponent > 0 ? " · 10^" + std::to_string(digits.exponent) : "");
}

std::string precision_text(const PoolSize& size) {
  if (!size.estimated) return {};
  if (size.at_most) return "mit " + std::to_string(kConfidencePercent) + " % Wahrscheinlichkeit";
  return "mit " + std::to_string(kConfidencePercent) + " % Wahrscheinlichkeit auf " +
         std::to_string(percent_of(size.relative_error)) + " % genau";
}

namespace {

// write_fixed for a number of places known when compiling: the divisions by 10^places become
// multiplications, and the text is written at once.
template <int kPlaces>
char* write_places(double value, char* out) {
  constexpr std::int64_t kScale = [] {
    std::int64_t scale = 1;
    for (int i = 0; i < kPlaces; ++i) scale *= 10;
    return scale;
  }();
  // printf's "%.Nf" rounds the exact value to N places, halves to even, and keeps the sign of a
  // negative value that rounds to 0. The exact value * 10^N is p + e, p its double and e the
  // error that fma gives exactly; below 2^52 the floor f of p and p - f - 1/2 are exact, so
  // comparing p - f - 1/2 with -e decides the rounding as the exact value does. |e| is at most
  // half an ulp of p, |p| * 2^-53: where p - f - 1/2 is farther from 0 than |p| * 2^-52, its
  // sign alone decides, and e is needed only nearer a half.
  if (std::isfinite(value) && std::abs(value) * static_cast<double>(kScale) < 0x1p52) {
    const double p = value * static_cast<double>(kScale);
    // The floor, through the truncation to a whole number, which is exact below 2^52.
    // The comparisons are added rather than branched on: whether a coordinate lies above the
    // half is as good as random.
    double f = static_cast<double>(static_cast<std::int64_t>(p));
    f -= static_cast<double>(f > p);
    const double above_half = (p - f) - 0.5;
    auto n = static_cast<std::int64_t>(f);
    if (std::abs(above_half) > std::abs(p) * 0x1p-52) {
      n += above_half > 0;
    } else {
      const double e = std::fma(value, static_cast<double>(kScale), -p);
      if (above_half > -e || (above_half == -e && n % 2 != 0)) ++n;
    }
    const auto units = static_cast<std::uint64_t>(n < 0 ? -n : n);
    // The sign, the whole part, the point and the places.
    if (std::signbit(value)) *out++ = '-';
    out = write_digits(out, units / static_cast<std::uint64_t>(kScale));
    *out++ = '.';
    std::uint64_t places = units % static_cast<std::uint64_t>(kScale);
    for (int i = kPlaces - 1; i >= 0; --i) {
      out[i] = static_cast<char>('0' + places % 10);
      places /= 10;
    }
    return out + kPlaces;
  }
  const int length = std::snprintf(out, kFixedRoom, "%.*f", kPlaces, value);
  return out + length;
}

}  // namespace

char* write_fixed(double value, int places, char* out) {
  assert(places >= 1 && places <= 6);
  switch (places) {
    case 1:
      return write_places<1>(value, out);
    case 2:
      return write_places<2>(value, out);
    case 3:
      return write_places<3>(value, out);
    case 4:
      return write_places<4>(value, out);
    case 5:
      return write_places<5>(value, out);
    default:
      return write_places<6>(value, out);
  }
}

void append_fixed(double value, int places, std::string& out) {
  char text[kFixedRoom];
  out.append(text, write_fixed(value, places, text));
}

void append_two_decimals(double value, std::string& out) { append_fixed(value, 2, out); }

std::string two_decimals(double value) {
  std::string text;
  append_two_decimals(value, text);
  return text;
}

}  // namespace aufgaben
