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

void append_signed(Int128 value, std::string_view minus, std::string& out) {
  if (value < 0) {
    out += minus;
    value = -value;
  }
  append_decimal(value, out);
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

// Plain text with the chosen minus sign.
struct PlainText {
  std::string_view minus;
  std::string& out;

  void triple(const Whole3& c) {
    out += '(';
    append_signed(c[1], minus, out);
    out += " | ";
    append_signed(c[2], minus, out);
    out += " | ";
    append_signed(c[3], minus, out);
    out += ')';
  }

  // `f` in parentheses where `wrap` says so.
  void wrapped(const Formula& f, bool wrap) {
    if (wrap) out += '(';
    formula(f);
    if (wrap) out += ')';
  }

  // As a factor of a product or the base of a square: negative numbers and sums in parentheses.
  void factor(const Formula& f) {
    wrapped(f, is_negative_number(f) || f.kind == Formula::Kind::kSum ||
                   f.kind == Formula::Kind::kDifference);
  }

  void formula(const Formula& f) {
    using Kind = Formula::Kind;
    switch (f.kind) {
      case Kind::kNumber:
        append_signed(f.number, minus, out);
        return;
      case Kind::kSymbol:
      case Kind::kVectorName:
        out += f.name;
        return;
      case Kind::kColumn:
        triple(f.coordinates);
        return;
      case Kind::kPoint:
      case Kind::kNamedVector:
        out += f.name;
        triple(f.coordinates);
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
        formula(f.parts[0]);
        out += " + t \u00b7 ";
        formula(f.parts[1]);
        return;
      case Kind::kSum:
        for (std::size_t i = 0; i < f.parts.size(); ++i) {
          if (i > 0) out += " + ";
          formula(f.parts[i]);
        }
        return;
      case Kind::kDifference:
        formula(f.parts[0]);
        out += " ";
        out += minus;
        out += " ";
        formula(f.parts[1]);
        return;
      case Kind::kProduct:
      case Kind::kDot:
        factor(f.parts[0]);
        out += " \u00b7 ";
        factor(f.parts[1]);
        return;
      case Kind::kSquare:
        factor(f.parts[0]);
        out += "\u00b2";
        return;
      case Kind::kQuotient:
        wrapped(f.parts[0], is_compound(f.parts[0]));
        out += " / ";
        wrapped(f.parts[1], is_compound(f.parts[1]));
        return;
      case Kind::kRoot: {
        const Formula& radicand = f.parts[0];
        out += "\u221a";
        wrapped(radicand, !(radicand.kind == Kind::kNumber && radicand.number >= 0));
        return;
      }
      case Kind::kScientific:
        out += f.digits;
        out += " \u00b7 10";
        out += superscript(f.number);
        return;
      case Kind::kAbsolute:
        out += '|';
        formula(f.parts[0]);
        out += '|';
        return;
      case Kind::kAtLeast:
        formula(f.parts[0]);
        out += " \u2265 ";
        formula(f.parts[1]);
        return;
    }
  }
};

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
  append_signed(value, "\u2212", text);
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

std::string plain_text(const Formula& f, Minus minus) {
  std::string text;
  append_plain_text(f, text, minus);
  return text;
}

void append_plain_text(const Formula& f, std::string& out, Minus minus) {
  PlainText{minus == Minus::kTypographic ? std::string_view("\u2212") : std::string_view("-"), out}
      .formula(f);
}

}  // namespace aufgaben
