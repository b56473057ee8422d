/*
 * Writes a Formula as one line of plain text with either the typographic or the ASCII minus.
 * append_plain_text makes a PlainText over the output string and calls formula, which writes each
 * piece of the layout for the formula's kind. piece dispatches on the piece kind and recurses into
 * parts through wrapped, factor and formula, setting parentheses for factors, fractions and roots.
 * signed_text and superscript write single numbers.
 */
#include "sheet/formats/formula.h"

#include <string>
#include <utility>

#include "sheet/formats/formula_notation.h"
#include "sheet/formats/number_text.h"

namespace aufgaben {
namespace {

void append_signed(Int128 value, std::string_view minus, std::string& out) {
  if (value < 0) {
    out += minus;
    value = -value;
  }
  append_decimal(value, out);
}

// Subscript digits, for the coordinates x₁, x₂, x₃ of a plane's equation.
constexpr std::string_view kSubscripts[] = {"\u2080", "\u2081", "\u2082", "\u2083"};

// Plain text with the chosen minus sign: each piece of a layout as it is written by hand.
struct PlainText {
  std::string_view minus;
  std::string& out;

  // Writes entries 1 to 3 as "(a | b | c)", for example "(1 | −2 | 3)".
  void triple(const Whole3& c) {
    out += '(';
    append_signed(c[1], minus, out);
    out += " | ";
    append_signed(c[2], minus, out);
    out += " | ";
    append_signed(c[3], minus, out);
    out += ')';
  }

  // A minus between terms gets a space on each side; every other sign is written as its spelling's
  // text.
  void sign(Sign s) {
    if (s == Sign::kMinus) {
      out += ' ';
      out += minus;
      out += ' ';
      return;
    }
    out += spelling(s).text;
  }

  // `f` in parentheses where `wrap` says so.
  void wrapped(const Formula* f, bool wrap) {
    if (f == nullptr) return;
    if (wrap) out += '(';
    formula(*f);
    if (wrap) out += ')';
  }

  void factor(const Formula* f) { wrapped(f, f != nullptr && factor_in_parentheses(*f)); }

  void coordinate_terms(const Whole3& c) {
    const bool any = for_each_coordinate_term(c, [&](const CoordinateTerm& term) {
      // The first negative term takes its minus bare, as in −2x₁, later ones " − " between terms;
      // a positive first term gets no plus.
      if (term.negative) {
        if (term.first) {
          out += minus;
        } else {
          sign(Sign::kMinus);
        }
      } else if (!term.first) {
        sign(Sign::kPlus);
      }
      // A shown value of 0 writes no coefficient, only the variable.
      if (term.shown != 0) append_decimal(term.shown, out);
      out += 'x';
      out += kSubscripts[term.index];
    });
    // When no term was written the expression reads "0".
    if (!any) out += '0';
  }

  void formula(const Formula& f) {
    for (const LayoutPiece& p : layout(f.kind).pieces) piece(f, p);
  }

  void piece(const Formula& f, const LayoutPiece& p) {
    switch (p.kind) {
      case PieceKind::kNumber:
        append_signed(f.number, minus, out);
        return;
      case PieceKind::kConstant:
        append_signed(p.value, minus, out);
        return;
      case PieceKind::kName:
      case PieceKind::kArrow:
      case PieceKind::kWideArrow:
        out += f.name;
        return;
      case PieceKind::kLetters:
        out += p.letters;
        return;
      case PieceKind::kPositionVector:
        out += 'X';
        return;
      case PieceKind::kColumn:
      case PieceKind::kCoordinates:
      case PieceKind::kVectorValue:
        triple(f.coordinates);
        return;
      case PieceKind::kCoordinateTerms:
        coordinate_terms(f.coordinates);
        return;
      case PieceKind::kDigits:
      case PieceKind::kWords:
        out += f.text;
        return;
      case PieceKind::kSign:
        sign(p.sign);
        return;
      case PieceKind::kPart:
      case PieceKind::kGrouped:
        wrapped(part_of(f, p.part), false);
        return;
      case PieceKind::kFactor:
        factor(part_of(f, p.part));
        return;
      case PieceKind::kTimesFactor:
        sign(Sign::kTimes);
        factor(part_of(f, p.part));
        return;
      case PieceKind::kEachPart:
        for (std::size_t i = 0; i < f.parts.size(); ++i) {
          // Parts are joined by the piece's own sign, with nothing before the first.
          if (i > 0) sign(p.sign);
          formula(f.parts[i]);
        }
        return;
      case PieceKind::kFraction: {
        // The numerator is p.part and the denominator the part after it; the numerator is put in
        // parentheses only where in_parentheses_on_one_line asks for it.
        const Formula* over = part_of(f, p.part);
        const Formula* under = part_of(f, p.part + 1u);
        wrapped(over, over != nullptr && in_parentheses_on_one_line(*over));
        out += " / ";
        // A negative divisor in parentheses, as a negative factor is: "30 / (−6)".
        wrapped(under,
                under != nullptr && (in_parentheses_on_one_line(*under) ||
                                     (under->kind == Formula::Kind::kNumber && under->number < 0)));
        return;
      }
      case PieceKind::kRoot: {
        const Formula* radicand = part_of(f, p.part);
        out += "\u221a";
        // Only a non-negative number stands bare under the root, as in √25; anything else is
        // written √(…).
        wrapped(radicand, radicand != nullptr &&
                              !(radicand->kind == Formula::Kind::kNumber && radicand->number >= 0));
        return;
      }
      // These pieces write nothing in plain text.
      case PieceKind::kSuperscriptBase:
      case PieceKind::kCellBreak:
        return;
      case PieceKind::kExponent:
        out += superscript(p.value);
        return;
      case PieceKind::kOwnExponent:
        out += superscript(f.number);
        return;
      case PieceKind::kRows:
        for (std::size_t i = 0; i < f.parts.size(); ++i) {
          // Rows follow one another on the same line, separated by "; ".
          if (i > 0) out += "; ";
          formula(f.parts[i]);
        }
        return;
    }
  }
};

}  // namespace

// Always uses the typographic minus U+2212.
std::string signed_text(Int128 value) {
  std::string text;
  append_signed(value, "\u2212", text);
  return text;
}

std::string superscript(Int128 value) {
  constexpr std::string_view kDigits[] = {"\u2070", "\u00b9", "\u00b2", "\u00b3", "\u2074",
                                          "\u2075", "\u2076", "\u2077", "\u2078", "\u2079"};
  // A negative value gets the superscript minus, then each decimal digit of its magnitude is
  // mapped through kDigits: −12 becomes ⁻¹².
  std::string text = value < 0 ? "\u207b" : "";
  for (const char c : decimal(value < 0 ? -value : value)) text += kDigits[c - '0'];
  return text;
}

std::string plain_text(const Formula& f, Minus minus) {
  std::string text;
  append_plain_text(f, text, minus);
  return text;
}

void append_plain_text(const Formula& f, std::string& out, Minus minus) {
  // kTypographic selects U+2212, any other Minus the ASCII hyphen; PlainText holds a reference to
  // out, so the text is appended to it in place.
  PlainText{minus == Minus::kTypographic ? std::string_view("\u2212") : std::string_view("-"), out}
      .formula(f);
}

}  // namespace aufgaben
