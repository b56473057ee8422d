#include "sheet/formats/formula.h"

#include <string>
#include <utility>

#include "sheet/formats/number_text.h"

namespace aufgaben {
namespace {

Formula leaf(Formula::Kind kind, std::string_view name = {}) {
  Formula f;
  f.kind = kind;
  f.name = name;
  return f;
}

Formula node(Formula::Kind kind, std::vector<Formula> parts) {
  Formula f;
  f.kind = kind;
  f.parts = std::move(parts);
  return f;
}

constexpr std::string_view kMinus = "\u2212";

std::string triple(const Whole3& c) {
  return "(" + signed_text(c[1]) + " | " + signed_text(c[2]) + " | " + signed_text(c[3]) + ")";
}

bool is_compound(const Formula& f) {
  switch (f.kind) {
    case Formula::Kind::kSum:
    case Formula::Kind::kDifference:
    case Formula::Kind::kProduct:
    case Formula::Kind::kDot:
    case Formula::Kind::kQuotient:
      return true;
    default:
      return false;
  }
}

// As a factor of a product or the base of a square: negative numbers and sums in parentheses.
std::string plain_factor(const Formula& f) {
  const std::string text = plain_text(f);
  const bool wrap = is_negative_number(f) || f.kind == Formula::Kind::kSum ||
                    f.kind == Formula::Kind::kDifference;
  return wrap ? "(" + text + ")" : text;
}

}  // namespace

Formula number(Int128 value) {
  Formula f = leaf(Formula::Kind::kNumber);
  f.number = value;
  return f;
}
Formula symbol(std::string_view name) { return leaf(Formula::Kind::kSymbol, name); }
Formula vector_name(std::string_view name) { return leaf(Formula::Kind::kVectorName, name); }
Formula column(const Whole3& coordinates) {
  Formula f = leaf(Formula::Kind::kColumn);
  f.coordinates = coordinates;
  return f;
}
Formula point(std::string_view name, const Whole3& coordinates) {
  Formula f = leaf(Formula::Kind::kPoint, name);
  f.coordinates = coordinates;
  return f;
}
Formula named_vector(std::string_view name, const Whole3& coordinates) {
  Formula f = leaf(Formula::Kind::kNamedVector, name);
  f.coordinates = coordinates;
  return f;
}
Formula segment(std::string_view two_points) { return leaf(Formula::Kind::kSegment, two_points); }
Formula distance() { return leaf(Formula::Kind::kDistance); }
Formula line(const Whole3& anchor, const Whole3& direction) {
  return node(Formula::Kind::kLine, {column(anchor), column(direction)});
}
Formula sum(std::vector<Formula> terms) { return node(Formula::Kind::kSum, std::move(terms)); }
Formula difference(Formula a, Formula b) {
  return node(Formula::Kind::kDifference, {std::move(a), std::move(b)});
}
Formula product(Formula a, Formula b) {
  return node(Formula::Kind::kProduct, {std::move(a), std::move(b)});
}
Formula dot(Formula a, Formula b) {
  return node(Formula::Kind::kDot, {std::move(a), std::move(b)});
}
Formula square(Formula a) { return node(Formula::Kind::kSquare, {std::move(a)}); }
Formula quotient(Formula a, Formula b) {
  return node(Formula::Kind::kQuotient, {std::move(a), std::move(b)});
}
Formula root(Formula a) { return node(Formula::Kind::kRoot, {std::move(a)}); }
Formula scientific(std::string mantissa, int exponent) {
  Formula f = leaf(Formula::Kind::kScientific);
  f.digits = std::move(mantissa);
  f.number = exponent;
  return f;
}

Formula absolute(Formula a) { return node(Formula::Kind::kAbsolute, {std::move(a)}); }
Formula at_least(Formula a, Formula b) {
  return node(Formula::Kind::kAtLeast, {std::move(a), std::move(b)});
}

std::string signed_text(Int128 value) {
  return value < 0 ? std::string(kMinus) + decimal(-value) : decimal(value);
}

std::string superscript(Int128 value) {
  constexpr std::string_view kDigits[] = {"\u2070", "\u00b9", "\u00b2", "\u00b3", "\u2074",
                                          "\u2075", "\u2076", "\u2077", "\u2078", "\u2079"};
  std::string text = value < 0 ? "\u207b" : "";
  for (const char c : decimal(value < 0 ? -value : value)) text += kDigits[c - '0'];
  return text;
}

bool is_negative_number(const Formula& f) {
  return f.kind == Formula::Kind::kNumber && f.number < 0;
}

std::string plain_text(const Formula& f) {
  using Kind = Formula::Kind;
  switch (f.kind) {
    case Kind::kNumber:
      return signed_text(f.number);
    case Kind::kSymbol:
    case Kind::kVectorName:
      return std::string(f.name);
    case Kind::kColumn:
      return triple(f.coordinates);
    case Kind::kPoint:
    case Kind::kNamedVector:
      return std::string(f.name) + triple(f.coordinates);
    case Kind::kSegment:
      return "|" + std::string(f.name) + "|";
    case Kind::kDistance:
      return "d(R, g)";
    case Kind::kLine:
      return "g: X = " + plain_text(f.parts[0]) + " + t \u00b7 " + plain_text(f.parts[1]);
    case Kind::kSum: {
      std::string text;
      for (const Formula& term : f.parts) text += (text.empty() ? "" : " + ") + plain_text(term);
      return text;
    }
    case Kind::kDifference:
      return plain_text(f.parts[0]) + " " + std::string(kMinus) + " " + plain_text(f.parts[1]);
    case Kind::kProduct:
    case Kind::kDot:
      return plain_factor(f.parts[0]) + " \u00b7 " + plain_factor(f.parts[1]);
    case Kind::kSquare:
      return plain_factor(f.parts[0]) + "\u00b2";
    case Kind::kQuotient: {
      auto operand = [](const Formula& part) {
        return is_compound(part) ? "(" + plain_text(part) + ")" : plain_text(part);
      };
      return operand(f.parts[0]) + " / " + operand(f.parts[1]);
    }
    case Kind::kRoot: {
      const Formula& radicand = f.parts[0];
      const bool bare = radicand.kind == Kind::kNumber && radicand.number >= 0;
      return "\u221a" + (bare ? plain_text(radicand) : "(" + plain_text(radicand) + ")");
    }
    case Kind::kScientific:
      return f.digits + " \u00b7 10" + superscript(f.number);
    case Kind::kAbsolute:
      return "|" + plain_text(f.parts[0]) + "|";
    case Kind::kAtLeast:
      return plain_text(f.parts[0]) + " \u2265 " + plain_text(f.parts[1]);
  }
  return {};
}

}  // namespace aufgaben
