#include "sheet/formats/html_parts.h"

#include <array>

#include "sheet/formats/formula_notation.h"
#include "sheet/formats/markup.h"
#include "sheet/formats/number_text.h"

namespace aufgaben {

// MathML, which browsers render natively: the formulae as a teacher writes them on the board.
// Each piece is appended to the text it belongs to, so that no part is built twice.
namespace {

void append_mathml(const Formula& f, std::string& out);

void append_mn(Int128 value, std::string& out) {
  out += "<mn>";
  out += signed_text(value);
  out += "</mn>";
}

void append_mrow(const Formula& f, std::string& out) {
  out += "<mrow>";
  append_mathml(f, out);
  out += "</mrow>";
}

// Parentheses as print sets them around a negative number or a sum on one line, (−5): of the
// text's height and close to what they hold, without the space a browser gives an operator.
constexpr std::string_view kTightOpen = "<mo stretchy=\"false\" lspace=\"0\" rspace=\"0\">(</mo>";
constexpr std::string_view kTightClose = "<mo stretchy=\"false\" lspace=\"0\" rspace=\"0\">)</mo>";

// The cells of a table's rows. MathML Core lines up a cell's content by CSS alone, where
// Chromium reads the -webkit- value; Firefox reads the columnalign of MathML 3. Rows lined up
// at the relation sign keep the cells' padding off that sign.
constexpr std::string_view kCellToTheRight =
    "<mtd columnalign=\"right\" style=\"text-align:right;text-align:-webkit-right;"
    "padding-right:0\">";
constexpr std::string_view kCellToTheLeftAtSign =
    "<mtd columnalign=\"left\" style=\"text-align:left;text-align:-webkit-left;"
    "padding-left:0\">";
constexpr std::string_view kCellToTheLeft =
    "<mtd columnalign=\"left\" style=\"text-align:left;text-align:-webkit-left\">";

// A name of the sheets: a letter, R' with the prime of print.
void append_name(std::string_view name, std::string& out) {
  for (const char c : name) {
    if (c == '\'') {
      out += "<mo>\u2032</mo>";
      continue;
    }
    out += "<mi>";
    out += c;
    out += "</mi>";
  }
}

// An arrow over a name, or over the letters of a segment.
void append_arrow(std::string_view letters, std::string& out) {
  out += "<mover accent=\"true\"><mrow>";
  append_name(letters, out);
  out += "</mrow><mo>\u2192</mo></mover>";
}

void append_factor(const Formula* f, std::string& out) {
  if (f == nullptr) return;
  if (!factor_in_parentheses(*f)) return append_mrow(*f, out);
  out += "<mrow>";
  out += kTightOpen;
  append_mathml(*f, out);
  out += kTightClose;
  out += "</mrow>";
}

// Parentheses that grow with what they hold, around a column.
void append_column(const Whole3& c, std::string& out) {
  out += "<mrow><mo>(</mo><mtable>";
  for (const Int128 value : c.components) {
    out += "<mtr><mtd>";
    append_mn(value, out);
    out += "</mtd></mtr>";
  }
  out += "</mtable><mo>)</mo></mrow>";
}

// 2x₁ + x₂ − 2x₃, the coefficients' signs as operators.
void append_coordinate_terms(const Whole3& c, std::string& out) {
  const bool any = for_each_coordinate_term(c, [&](const CoordinateTerm& term) {
    if (term.negative) {
      out += spelling(Sign::kMinus).mathml;
    } else if (!term.first) {
      out += spelling(Sign::kPlus).mathml;
    }
    if (term.shown != 0) append_mn(term.shown, out);
    out += "<msub><mi>x</mi><mn>";
    out += static_cast<char>('0' + term.index);
    out += "</mn></msub>";
  });
  if (!any) out += "<mn>0</mn>";
}

// The pieces of `f`'s layout; `row` for the formula that is a row of a table, whose first cell
// break ends its cell and begins the next (`next_cell`), and sets `broke`.
struct RowCells {
  std::string_view next_cell;
  bool broke = false;
};

void append_piece(const Formula& f, const LayoutPiece& p, std::string& out, RowCells* row);

void append_pieces(const Formula& f, std::string& out, RowCells* row) {
  for (const LayoutPiece& p : layout(f.kind).pieces) append_piece(f, p, out, row);
}

void append_mathml(const Formula& f, std::string& out) { append_pieces(f, out, nullptr); }

void append_rows(const Formula& f, Table table, std::string& out) {
  const bool at_relation = table == Table::kAtRelation;
  out += "<mtable>";
  for (const Formula& r : f.parts) {
    out += "<mtr>";
    out += at_relation ? kCellToTheRight : kCellToTheLeft;
    RowCells cells{at_relation ? kCellToTheLeftAtSign : kCellToTheLeft};
    append_pieces(r, out, &cells);
    out += "</mtd></mtr>";
  }
  out += "</mtable>";
}

void append_piece(const Formula& f, const LayoutPiece& p, std::string& out, RowCells* row) {
  switch (p.kind) {
    case PieceKind::kNumber:
      return append_mn(f.number, out);
    case PieceKind::kConstant:
      return append_mn(p.value, out);
    case PieceKind::kName:
      return append_name(f.name, out);
    case PieceKind::kLetters:
      return append_name(p.letters, out);
    case PieceKind::kArrow:
    case PieceKind::kWideArrow:
      return append_arrow(f.name, out);
    case PieceKind::kPositionVector:
      return append_arrow("x", out);
    case PieceKind::kColumn:
      return append_column(f.coordinates, out);
    case PieceKind::kCoordinates:
      out += spelling(Sign::kOpen).mathml;
      append_mn(f.coordinates[1], out);
      out += "<mo>|</mo>";
      append_mn(f.coordinates[2], out);
      out += "<mo>|</mo>";
      append_mn(f.coordinates[3], out);
      out += spelling(Sign::kClose).mathml;
      return;
    case PieceKind::kVectorValue:
      out += spelling(Sign::kEquals).mathml;
      return append_column(f.coordinates, out);
    case PieceKind::kCoordinateTerms:
      return append_coordinate_terms(f.coordinates, out);
    case PieceKind::kDigits:
      out += "<mn>";
      out += escape_markup(f.text);
      out += "</mn>";
      return;
    case PieceKind::kWords:
      out += "<mtext>";
      out += escape_markup(f.text);
      out += "</mtext>";
      return;
    case PieceKind::kSign:
      out += spelling(p.sign).mathml;
      return;
    case PieceKind::kPart:
      if (const Formula* part = part_of(f, p.part)) append_mathml(*part, out);
      return;
    case PieceKind::kGrouped:
      if (const Formula* part = part_of(f, p.part)) append_mrow(*part, out);
      return;
    case PieceKind::kFactor:
      return append_factor(part_of(f, p.part), out);
    case PieceKind::kTimesFactor: {
      // A number before a root stands without a dot.
      const Formula* part = part_of(f, p.part);
      if (part != nullptr && part->kind == Formula::Kind::kRoot) return append_mathml(*part, out);
      out += spelling(Sign::kTimes).mathml;
      return append_factor(part, out);
    }
    case PieceKind::kEachPart:
      for (std::size_t i = 0; i < f.parts.size(); ++i) {
        if (i > 0) out += spelling(p.sign).mathml;
        append_mrow(f.parts[i], out);
      }
      return;
    case PieceKind::kFraction:
      out += "<mfrac>";
      for (const std::size_t i : {std::size_t{p.part}, std::size_t{p.part} + 1}) {
        if (const Formula* part = part_of(f, i)) {
          append_mrow(*part, out);
        } else {
          out += "<mrow></mrow>";
        }
      }
      out += "</mfrac>";
      return;
    case PieceKind::kRoot:
      out += "<msqrt>";
      if (const Formula* part = part_of(f, p.part)) append_mathml(*part, out);
      out += "</msqrt>";
      return;
    case PieceKind::kSuperscriptBase:
      out += "<msup>";
      return;
    case PieceKind::kExponent:
      append_mn(p.value, out);
      out += "</msup>";
      return;
    case PieceKind::kOwnExponent:
      append_mn(f.number, out);
      out += "</msup>";
      return;
    case PieceKind::kRows:
      return append_rows(f, p.table, out);
    case PieceKind::kCellBreak:
      if (row == nullptr || row->broke) return;
      out += "</mtd>";
      out += row->next_cell;
      row->broke = true;
      return;
  }
}

void append_inline(const Formula& f, std::string& out) {
  out += "<math><mrow>";
  append_mathml(f, out);
  out += "</mrow></math>";
}

}  // namespace

std::string mathml(const Formula& f) {
  std::string text;
  append_mathml(f, text);
  return text;
}

std::string inline_math(const Formula& f) {
  std::string text;
  append_inline(f, text);
  return text;
}

// Words escaped, formulae as inline MathML.
std::string html(const Phrase& phrase) {
  std::string text;
  for (const Piece& piece : phrase) {
    if (piece.math) {
      append_inline(*piece.math, text);
    } else {
      text += escape_markup(piece.words);
    }
  }
  return text;
}

std::string step_math(const SolutionStep& step) {
  std::string row = "<math displaystyle=\"true\"><mrow>";
  if (!step.caption.empty()) {
    row += "<mtext>";
    row += escape_markup(std::string(step.caption));
    row += ":\u2003</mtext>";
  }
  append_mrow(*step.label, row);
  step.for_each_term([&](const Formula& term) {
    row += "<mo>=</mo>";
    append_mrow(term, row);
  });
  row += "</mrow></math>";
  return row;
}

}  // namespace aufgaben
