/*
 * Turns titles, sentences and formulae into LaTeX source. escape_latex makes any UTF-8 text
 * compile: it escapes the characters LaTeX treats as special, keeps the letters inputenc can set,
 * maps typographic marks, and turns everything else into '?'. A formula is written by walking the
 * pieces of its kind's layout through append_piece, which recurses into the formula's parts. Rows
 * of a table carry a flag, so only their first cell break writes '&'. latex(Phrase) puts escaped
 * words and boxed inline formulae together.
 */
#include "sheet/formats/latex_text.h"

#include <algorithm>
#include <utility>

#include "sheet/formats/formula_notation.h"
#include "sheet/formats/number_text.h"

namespace aufgaben {

// Text as LaTeX sets it with the fonts of any installation (T1 with Latin Modern, or OT1 with
// Computer Modern): the characters LaTeX gives a meaning escaped, the Latin-1 letters kept
// (inputenc composes them), typographic marks written as LaTeX writes them, and anything else
// shown as '?', so that no text of a title can stop the document from compiling.
std::string escape_latex(std::string_view text) {
  // Each of these letters takes two bytes in UTF-8, so the table is searched in steps of two
  // bytes.
  static constexpr std::string_view kLetters =
      "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÑÒÓÔÕÖØÙÚÛÜÝßàáâãäåæçèéêëìíîïñòóôõöøùúûüýÿ";
  // Math symbols are wrapped in $...$ so that they can stand in running text.
  static constexpr std::pair<std::string_view, std::string_view> kMarks[] = {
      {"„", ",,"},       {"“", "``"},      {"”", "''"},      {"‚", ","},          {"‘", "`"},
      {"’", "'"},        {"–", "--"},      {"—", "---"},     {"…", "\\dots{}"},   {"−", "$-$"},
      {"·", "$\\cdot$"}, {"≥", "$\\geq$"}, {"≤", "$\\leq$"}, {"≈", "$\\approx$"}, {"√", "$\\surd$"},
      {"²", "$^2$"},     {"\u00a0", "~"},
  };
  std::string escaped;
  // i moves on by one byte for ASCII and by the whole length of a multi-byte character.
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      switch (c) {
        // A backslash is written as \textbackslash{}, because a doubled backslash would be read as
        // a line break.
        case '\\':
          escaped += "\\textbackslash{}";
          break;
        case '&':
        case '%':
        case '$':
        case '#':
        case '_':
        case '{':
        case '}':
          // These seven are escaped with a leading backslash, so "50%" becomes "50\%".
          escaped += '\\';
          escaped += static_cast<char>(c);
          break;
        // Tilde and circumflex get text commands, since \~ and \^ would be read as accents.
        case '~':
          escaped += "\\textasciitilde{}";
          break;
        case '^':
          escaped += "\\textasciicircum{}";
          break;
        // The angle brackets get text commands, so that both font encodings show them as signs.
        case '<':
          escaped += "\\textless{}";
          break;
        case '>':
          escaped += "\\textgreater{}";
          break;
        // The bar is set in math mode.
        case '|':
          escaped += "$|$";
          break;
        default:
          escaped += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    // One UTF-8 character (the options let only valid UTF-8 through).
    std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    // Clamps at the end of the text, so a character cut short at the end is still read only within
    // the text.
    length = std::min(length, text.size() - i);
    const std::string_view character = text.substr(i, length);
    i += length;
    // Any character found in neither table stays '?'.
    std::string replacement = "?";
    // A character of three or four bytes never matches here, because only two-byte slices are
    // compared.
    for (std::size_t at = 0; at + 1 < kLetters.size(); at += 2) {
      if (kLetters.substr(at, 2) == character) replacement = std::string(character);
    }
    for (const auto& [mark, latex] : kMarks) {
      if (mark == character) replacement = std::string(latex);
    }
    escaped += replacement;
  }
  return escaped;
}

namespace {

void append_latex(const Formula& f, std::string& out);

// A null factor writes nothing; otherwise factor_in_parentheses decides whether parentheses go
// around it.
void append_factor(const Formula* f, std::string& out) {
  if (f == nullptr) return;
  const bool wrap = factor_in_parentheses(*f);
  if (wrap) out += '(';
  append_latex(*f, out);
  if (wrap) out += ')';
}

// Coordinates 1 to 3, in that order, from top to bottom.
void append_column(const Whole3& c, std::string& out) {
  out += "\\begin{pmatrix}";
  append_decimal(c[1], out);
  out += "\\\\";
  append_decimal(c[2], out);
  out += "\\\\";
  append_decimal(c[3], out);
  out += "\\end{pmatrix}";
}

// 2x_1 + x_2 - 2x_3.
void append_coordinate_terms(const Whole3& c, std::string& out) {
  // A leading negative term gets a plain "-" instead of the binary minus sign, and terms after the
  // first get their operator; if no term is written, the result is "0".
  const bool any = for_each_coordinate_term(c, [&](const CoordinateTerm& term) {
    if (term.negative) {
      out += term.first ? "-" : spelling(Sign::kMinus).latex;
    } else if (!term.first) {
      out += spelling(Sign::kPlus).latex;
    }
    // A shown value of zero writes no coefficient, only the variable.
    if (term.shown != 0) append_decimal(term.shown, out);
    out += "x_";
    // The index is written as one digit character.
    out += static_cast<char>('0' + term.index);
  });
  if (!any) out += '0';
}

// The pieces of `f`'s layout; `row_broke` for the formula that is a row of a table, whose first
// cell break begins its next cell and sets it.
void append_piece(const Formula& f, const LayoutPiece& p, std::string& out, bool* row_broke);

// The layout of the formula's kind fixes which pieces are written and in what order.
void append_pieces(const Formula& f, std::string& out, bool* row_broke) {
  for (const LayoutPiece& p : layout(f.kind).pieces) append_piece(f, p, out, row_broke);
}

// Outside a table the flag is null, so cell breaks write nothing.
void append_latex(const Formula& f, std::string& out) { append_pieces(f, out, nullptr); }

// The braces are written even for a missing part, so \frac and \sqrt always get their arguments.
void append_in_braces(const Formula* f, std::string& out) {
  out += '{';
  if (f != nullptr) append_latex(*f, out);
  out += '}';
}

void append_piece(const Formula& f, const LayoutPiece& p, std::string& out, bool* row_broke) {
  switch (p.kind) {
    case PieceKind::kNumber:
      return append_decimal(f.number, out);
    case PieceKind::kConstant:
      return append_decimal(p.value, out);
    case PieceKind::kName:
      // The name is written as it stands, without escaping.
      out += f.name;
      return;
    case PieceKind::kLetters:
      out += p.letters;
      return;
    case PieceKind::kArrow:
      out += "\\vec{";
      out += f.name;
      out += '}';
      return;
    case PieceKind::kWideArrow:
      out += "\\overrightarrow{";
      out += f.name;
      out += '}';
      return;
    case PieceKind::kPositionVector:
      out += "\\vec{x}";
      return;
    case PieceKind::kColumn:
      return append_column(f.coordinates, out);
    case PieceKind::kCoordinates:
      out += '(';
      append_decimal(f.coordinates[1], out);
      out += " \\mid ";
      append_decimal(f.coordinates[2], out);
      out += " \\mid ";
      append_decimal(f.coordinates[3], out);
      out += ')';
      return;
    case PieceKind::kVectorValue:
      out += spelling(Sign::kEquals).latex;
      return append_column(f.coordinates, out);
    case PieceKind::kCoordinateTerms:
      return append_coordinate_terms(f.coordinates, out);
    // "2,5" becomes "2{,}5"; only the first comma is wrapped.
    case PieceKind::kDigits: {
      // The decimal comma in braces, so that LaTeX sets no space after it.
      const std::size_t comma = f.text.find(',');
      if (comma == std::string::npos) {
        out += f.text;
        return;
      }
      out.append(f.text, 0, comma);
      out += "{,}";
      out.append(f.text, comma + 1);
      return;
    }
    case PieceKind::kWords:
      out += "\\text{";
      out += escape_latex(f.text);
      out += '}';
      return;
    case PieceKind::kSign:
      out += spelling(p.sign).latex;
      return;
    case PieceKind::kPart:
    // LaTeX needs no grouping element, so a grouped part is written like a plain part.
    case PieceKind::kGrouped:
      if (const Formula* part = part_of(f, p.part)) append_latex(*part, out);
      return;
    case PieceKind::kFactor:
      return append_factor(part_of(f, p.part), out);
    case PieceKind::kTimesFactor: {
      // A number before a root stands without a dot: 10\sqrt{2}.
      const Formula* part = part_of(f, p.part);
      if (part != nullptr && part->kind == Formula::Kind::kRoot) return append_latex(*part, out);
      out += spelling(Sign::kTimes).latex;
      return append_factor(part, out);
    }
    case PieceKind::kEachPart:
      // The layout's sign is written between neighbouring parts, not before the first.
      for (std::size_t i = 0; i < f.parts.size(); ++i) {
        if (i > 0) out += spelling(p.sign).latex;
        append_latex(f.parts[i], out);
      }
      return;
    case PieceKind::kFraction:
      out += "\\frac";
      append_in_braces(part_of(f, p.part), out);
      // The denominator is the part after the numerator's index; a missing part leaves empty
      // braces.
      append_in_braces(part_of(f, p.part + 1u), out);
      return;
    case PieceKind::kRoot:
      out += "\\sqrt";
      return append_in_braces(part_of(f, p.part), out);
    // LaTeX needs no opening mark here; the base comes from the pieces that follow, and the
    // exponent adds the '^'.
    case PieceKind::kSuperscriptBase:
      return;
    case PieceKind::kExponent:
      out += '^';
      // A single digit needs no braces, so 2 gives "^2", while 12 or -1 give "^{12}" or "^{-1}".
      if (p.value >= 0 && p.value <= 9) {
        out += static_cast<char>('0' + p.value);
      } else {
        out += '{';
        append_decimal(p.value, out);
        out += '}';
      }
      return;
    case PieceKind::kOwnExponent:
      // The formula's own number always gets braces, whatever its size.
      out += "^{";
      append_decimal(f.number, out);
      out += '}';
      return;
    case PieceKind::kRows: {
      const bool at_relation = p.table == Table::kAtRelation;
      // Rows aligned at the relation use aligned; other rows use two left-aligned columns without
      // outer padding.
      out += at_relation ? "\\begin{aligned}" : "\\begin{array}{@{}ll@{}}";
      for (std::size_t i = 0; i < f.parts.size(); ++i) {
        if (i > 0) out += "\\\\";
        // The flag starts fresh for each row, so each row's first cell break writes its '&'.
        bool broke = false;
        append_pieces(f.parts[i], out, &broke);
      }
      out += at_relation ? "\\end{aligned}" : "\\end{array}";
      return;
    }
    case PieceKind::kCellBreak:
      // Later breaks in the same row, and breaks outside a table, write nothing.
      if (row_broke == nullptr || *row_broke) return;
      out += '&';
      *row_broke = true;
      return;
  }
}

}  // namespace

// Only the formula's math-mode content, without dollar signs.
std::string latex(const Formula& f) {
  std::string text;
  append_latex(f, text);
  return text;
}

std::string latex(const Phrase& phrase) {
  std::string text;
  for (const Piece& piece : phrase) {
    // A box keeps every formula of a sentence on one line: a point or a number never breaks.
    text += piece.math ? "\\mbox{$" + latex(*piece.math) + "$}" : escape_latex(piece.words);
  }
  return text;
}

}  // namespace aufgaben
