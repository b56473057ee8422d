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

void append_signed(Int128 value, std::string& out) {
  if (value < 0) {
    out += kMinus;
    value = -value;
  }
  append_decimal(value, out);
}

void append_triple(const Whole3& c, std::string& out) {
  out += '(';
  append_signed(c[1], out);
  out += " | ";
  append_signed(c[2], out);
  out += " | ";
  append_signed(c[3], out);
  out += ')';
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

void append_plain(const Formula& f, std::string& out);

// `f` in parentheses where `wrap` says so.
void append_wrapped(const Formula& f, bool wrap, std::string& out) {
  if (wrap) out += '(';
  append_plain(f, out);
  if (wrap) out += ')';
}

// As a factor of a product or the base of a square: negative numbers and sums in parentheses.
void append_factor(const Formula& f, std::string& out) {
  append_wrapped(f,
                 is_negative_number(f) || f.kind == Formula::Kind::kSum ||
                     f.kind == Formula::Kind::kDifference,
                 out);
}

void append_plain(const Formula& f, std::string& out) {
  using Kind = Formula::Kind;
  switch (f.kind) {
    case Kind::kNumber:
      append_signed(f.number, out);
      return;
    case Kind::kSymbol:
    case Kind::kVectorName:
      out += f.name;
      return;
    case Kind::kColumn:
      append_triple(f.coordinates, out);
      return;
    case Kind::kPoint:
    case Kind::kNamedVector:
      out += f.name;
      append_triple(f.coordinates, out);
      return;
    case Kind::kSegment:
      out += '|';
      out += f.name;
      out += '|';
      return;
    case Kind::kDistance:
      out += "d(R, g)";
      return;
    case Kind::kLine:
      out += "g: X = ";
      append_plain(f.parts[0], out);
      out += " + t \u00b7 ";
      append_plain(f.parts[1], out);
      return;
    case Kind::kSum:
      for (std::size_t i = 0; i < f.parts.size(); ++i) {
        if (i > 0) out += " + ";
        append_plain(f.parts[i], out);
      }
      return;
    case Kind::kDifference:
      append_plain(f.parts[0], out);
      out += " ";
      out += kMinus;
      out += " ";
      append_plain(f.parts[1], out);
      return;
    case Kind::kProduct:
    case Kind::kDot:
      append_factor(f.parts[0], out);
      out += " \u00b7 ";
      append_factor(f.parts[1], out);
      return;
    case Kind::kSquare:
      append_factor(f.parts[0], out);
      out += "\u00b2";
      return;
    case Kind::kQuotient:
      append_wrapped(f.parts[0], is_compound(f.parts[0]), out);
      out += " / ";
      append_wrapped(f.parts[1], is_compound(f.parts[1]), out);
      return;
    case Kind::kRoot: {
      const Formula& radicand = f.parts[0];
      out += "\u221a";
      append_wrapped(radicand, !(radicand.kind == Kind::kNumber && radicand.number >= 0), out);
      return;
    }
    case Kind::kScientific:
      out += f.digits;
      out += " \u00b7 10";
      out += superscript(f.number);
      return;
    case Kind::kAbsolute:
      out += '|';
      append_plain(f.parts[0], out);
      out += '|';
      return;
    case Kind::kAtLeast:
      append_plain(f.parts[0], out);
      out += " \u2265 ";
      append_plain(f.parts[1], out);
      return;
  }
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
  return node(Formula::Kind::kLine, terms(column(anchor), column(direction)));
}
Formula sum(std::vector<Formula> terms) { return node(Formula::Kind::kSum, std::move(terms)); }
Formula difference(Formula a, Formula b) {
  return node(Formula::Kind::kDifference, terms(std::move(a), std::move(b)));
}
Formula product(Formula a, Formula b) {
  return node(Formula::Kind::kProduct, terms(std::move(a), std::move(b)));
}
Formula dot(Formula a, Formula b) {
  return node(Formula::Kind::kDot, terms(std::move(a), std::move(b)));
}
Formula square(Formula a) { return node(Formula::Kind::kSquare, terms(std::move(a))); }
Formula quotient(Formula a, Formula b) {
  return node(Formula::Kind::kQuotient, terms(std::move(a), std::move(b)));
}
Formula root(Formula a) { return node(Formula::Kind::kRoot, terms(std::move(a))); }
Formula scientific(std::string mantissa, int exponent) {
  Formula f = leaf(Formula::Kind::kScientific);
  f.digits = std::move(mantissa);
  f.number = exponent;
  return f;
}

Formula absolute(Formula a) { return node(Formula::Kind::kAbsolute, terms(std::move(a))); }
Formula at_least(Formula a, Formula b) {
  return node(Formula::Kind::kAtLeast, terms(std::move(a), std::move(b)));
}

std::string signed_text(Int128 value) {
  std::string text;
  append_signed(value, text);
  return text;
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
  std::string text;
  append_plain(f, text);
  return text;
}

void append_plain_text(const Formula& f, std::string& out) { append_plain(f, out); }

}  // namespace aufgaben
