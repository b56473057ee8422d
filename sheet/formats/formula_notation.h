// What each kind of formula is made of, said once for plain text, MathML and LaTeX.
//
// The layout of a kind is a short list of pieces: a name, a number, a sign, a part of the
// formula as it stands, grouped or as a factor, a fraction, a root, a column, ... Each notation
// has one renderer of these pieces (plain_text in sheet/formats/formula.h, mathml in
// sheet/formats/html_parts.h, latex in sheet/formats/latex_text.h): it walks the layout of a
// formula's kind piece by piece and writes each piece with its own markup, the parts of the
// formula by the same walk. Where a notation has a rule of its own (plain text writes a quotient
// on one line, MathML and LaTeX leave out the dot before a root, ...), the rule belongs to one
// piece and is said at that piece, once. So a new kind of formula is its builder in formula.h
// and its layout in formula_notation.cpp, and every notation writes it.
//
// A part that the formula lacks (a tree not made by the builders) is written as nothing, so
// that no tree reads past its parts.
//
// Cost: a layout is a constant table, found by a switch; writing a formula reads each of its
// pieces once and allocates nothing but the text it appends to.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "sheet/formats/formula.h"

namespace aufgaben {

// The signs between the pieces, each spelt in every notation with the spaces it wants there.
enum class Sign : std::uint8_t {
  kPlus,
  kMinus,  // in plain text the minus of the call (Minus), with a space on each side
  kTimes,
  kCross,
  kEquals,
  kNotEqual,
  kAtLeast,
  kColon,  // after the name of a line or a plane, and after the condition of a case
  kComma,
  kBar,   // of an absolute value and a segment's length
  kOpen,  // parentheses of the text's height: around a point's coordinates, a distance's names
  kClose,
  kGrowOpen,  // parentheses that grow with what they hold: around a difference with a column
  kGrowClose,
};

struct SignSpelling {
  std::string_view text, mathml, latex;
};

inline constexpr std::array<SignSpelling, 14> kSignSpellings = {{
    {" + ", "<mo>+</mo>", " + "},
    {" \u2212 ", "<mo>\u2212</mo>", " - "},
    {" \u00b7 ", "<mo>\u00b7</mo>", " \\cdot "},
    {" \u00d7 ", "<mo>\u00d7</mo>", " \\times "},
    {" = ", "<mo>=</mo>", " = "},
    {" \u2260 ", "<mo>\u2260</mo>", " \\neq "},
    {" \u2265 ", "<mo>\u2265</mo>", " \\geq "},
    {": ", "<mo>:</mo>", "\\colon "},
    {", ", "<mo>,</mo>", ", "},
    {"|", "<mo>|</mo>", "|"},
    {"(", "<mo stretchy=\"false\">(</mo>", "("},
    {")", "<mo stretchy=\"false\">)</mo>", ")"},
    {"(", "<mrow><mo>(</mo>", "\\left("},
    {")", "<mo>)</mo></mrow>", "\\right)"},
}};

constexpr const SignSpelling& spelling(Sign sign) {
  return kSignSpellings[static_cast<std::size_t>(sign)];
}

// How the columns of a table of rows line up.
enum class Table : std::uint8_t {
  // At the relation sign: the left sides to the right, the sign and the right sides to the
  // left, as equations one below the other (MathML mtable, LaTeX aligned).
  kAtRelation,
  // Each column to the left: the conditions, then the outcomes (MathML mtable, LaTeX array).
  kCases,
};

// The pieces a layout is made of. "The formula's" name, number, text or coordinates are the
// fields of the formula being written; "part i" is its parts[i].
enum class PieceKind : std::uint8_t {
  kNumber,    // the formula's number: −5 (MathML <mn>−5</mn>, LaTeX -5)
  kConstant,  // the number `value` of the piece, as kNumber writes it
  kName,      // the formula's name, letter by letter (MathML <mi> each, R' with the prime ′)
  kLetters,   // the letters `letters` of the piece, as kName writes them
  kArrow,     // the formula's name as a vector: text w, MathML w with an arrow, LaTeX \vec{w}
  // The formula's name with a long arrow over its letters, the vector of a segment: text RF,
  // MathML as kArrow, LaTeX \overrightarrow{RF}.
  kWideArrow,
  // The variable point of an equation of a line or a plane: plain text writes the point X,
  // MathML and LaTeX the position vector x with an arrow.
  kPositionVector,
  kColumn,       // the formula's coordinates one below the other, in parentheses that grow
  kCoordinates,  // the formula's coordinates as a point's: (7 | 5 | −9), LaTeX with \mid
  // The formula's coordinates after a vector's name: plain text writes them as a point's,
  // w(−1 | 5 | 7); MathML and LaTeX write the vector equal to its column, w = (...).
  kVectorValue,
  // c1 x1 + c2 x2 + c3 x3 of the formula's coordinates c, as a teacher writes it: 2x₁ + x₂ − 2x₃
  // (a coefficient 1 without the 1, −1 as a minus, zero terms left out, the first term without a
  // plus, 0 when every coefficient is 0; text subscripts ₁₂₃, MathML msub, LaTeX x_1).
  kCoordinateTerms,
  kDigits,   // the formula's text as a number, a decimal comma in it ("1,23"; LaTeX 1{,}23)
  kWords,    // the formula's text as words (MathML mtext, LaTeX \text)
  kSign,     // the sign `sign`
  kPart,     // part `part` as it stands
  kGrouped,  // part `part` as one group: MathML wraps it in an mrow, the others write it as is
  // Part `part` as a factor: negative numbers, and parts of Binding::kTerms, in parentheses of
  // the text's height (in MathML tight ones), the rest grouped.
  kFactor,
  // A times sign and part `part` as a factor, after a factor: MathML and LaTeX write a root
  // right after the factor before it, without the dot and (MathML) without a group: 10√2.
  kTimesFactor,
  kEachPart,  // every part grouped, the sign `sign` between them: a + b + c
  // Part `part` over part `part` + 1: MathML mfrac, LaTeX \frac; plain text writes the quotient
  // on one line, a / b, and puts a part of Binding kFactors or kTerms in parentheses.
  kFraction,
  // The square root of part `part`: MathML msqrt, LaTeX \sqrt; plain text √ and then the part,
  // in parentheses unless it is a number of at least 0.
  kRoot,
  // The pieces from here to the next exponent are the base of a superscript (MathML msup).
  kSuperscriptBase,
  // The exponent `value` of the piece, which ends the superscript: text ², LaTeX ^2 (braced
  // from two characters on).
  kExponent,
  // The formula's number as the exponent, which ends the superscript: text ¹², LaTeX always
  // braced, ^{12}, for a number has as many digits as it has and a template of the sheet (with
  // 19-digit markers in place of the numbers) must have the braces where the number has them.
  kOwnExponent,
  // Every part as a row of a table lined up as `table` says: MathML mtable; LaTeX aligned
  // (kAtRelation) or an array of two left columns (kCases); plain text keeps to one line and
  // joins the rows by "; ".
  kRows,
  // Where a row of a table goes on in its next column: only in the layout of the formula that
  // is the row itself; anywhere else (a part of a row, a formula out of a table) nothing.
  kCellBreak,
};

struct LayoutPiece {
  PieceKind kind;
  std::uint8_t part = 0;
  Sign sign = Sign::kPlus;
  Table table = Table::kAtRelation;
  std::int8_t value = 0;
  std::string_view letters;
};

// How a formula binds to what stands around it, for the parentheses that a factor and a
// quotient on one line put around it.
enum class Binding : std::uint8_t {
  kTight,    // a name, a number, a column, a point, a root, a square, ... and statements
  kFactors,  // factors joined by · or /: a · b, a / b
  kTerms,    // terms joined by +, − or ×: a + b, a − b, a × b
};

struct Layout {
  std::span<const LayoutPiece> pieces;
  Binding binding;
};

// The layout of every kind: a view of a constant table.
Layout layout(Formula::Kind kind);

// The terms of kCoordinateTerms in order, as a teacher writes them: for each coefficient that
// is not 0, fn(term) with its index 1 to 3, whether it is the first term written (which has no
// plus, and a minus without spaces), whether it is negative, and the magnitude written before
// x, 0 where the coefficient is 1 or −1 and stands without it. Returns whether there was any
// term (none for three zeros, where the left side is written 0).
struct CoordinateTerm {
  int index;
  bool first;
  bool negative;
  Int128 shown;
};
template <typename Fn>
bool for_each_coordinate_term(const Whole3& c, Fn&& fn) {
  bool any = false;
  for (int i = 1; i <= 3; ++i) {
    if (c[i] == 0) continue;
    const Int128 magnitude = c[i] < 0 ? -c[i] : c[i];
    fn(CoordinateTerm{i, !any, c[i] < 0, magnitude == 1 ? Int128{0} : magnitude});
    any = true;
  }
  return any;
}

// parts[i] of `f`, or nullptr where it has fewer parts.
inline const Formula* part_of(const Formula& f, std::size_t i) {
  return i < f.parts.size() ? &f.parts[i] : nullptr;
}

// As a factor (kFactor): negative numbers and terms in parentheses.
inline bool factor_in_parentheses(const Formula& f) {
  return is_negative_number(f) || layout(f.kind).binding == Binding::kTerms;
}

// As the numerator or denominator of a quotient on one line (plain text's kFraction): factors
// and terms in parentheses.
inline bool in_parentheses_on_one_line(const Formula& f) {
  return layout(f.kind).binding != Binding::kTight;
}

}  // namespace aufgaben
