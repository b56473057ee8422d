#include "sheet/formats/html_parts.h"

#include <array>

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

void append_factor(const Formula& f, std::string& out) {
  const bool wrap = is_negative_number(f) || f.kind == Formula::Kind::kSum ||
                    f.kind == Formula::Kind::kDifference;
  if (!wrap) return append_mrow(f, out);
  out += "<mrow>";
  out += kTightOpen;
  append_mathml(f, out);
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

void append_mathml(const Formula& f, std::string& out) {
  using Kind = Formula::Kind;
  switch (f.kind) {
    case Kind::kNumber:
      return append_mn(f.number, out);
    case Kind::kSymbol:
      return append_name(f.name, out);
    case Kind::kVectorName:
      return append_arrow(f.name, out);
    case Kind::kColumn:
      return append_column(f.coordinates, out);
    case Kind::kPoint:
      append_name(f.name, out);
      out += "<mo stretchy=\"false\">(</mo>";
      append_mn(f.coordinates[1], out);
      out += "<mo>|</mo>";
      append_mn(f.coordinates[2], out);
      out += "<mo>|</mo>";
      append_mn(f.coordinates[3], out);
      out += "<mo stretchy=\"false\">)</mo>";
      return;
    case Kind::kNamedVector:
      append_arrow(f.name, out);
      out += "<mo>=</mo>";
      return append_column(f.coordinates, out);
    case Kind::kSegment:
      out += "<mo>|</mo>";
      append_arrow(f.name, out);
      out += "<mo>|</mo>";
      return;
    case Kind::kDistance:
      out +=
          "<mi>d</mi><mo stretchy=\"false\">(</mo><mi>R</mi><mo>,</mo><mi>g</mi>"
          "<mo stretchy=\"false\">)</mo>";
      return;
    case Kind::kLine:
      out += "<mi>g</mi><mo>:</mo>";
      append_arrow("x", out);
      out += "<mo>=</mo>";
      append_mathml(f.parts[0], out);
      out += "<mo>+</mo><mi>t</mi><mo>\u00b7</mo>";
      return append_mathml(f.parts[1], out);
    case Kind::kSum:
      for (std::size_t i = 0; i < f.parts.size(); ++i) {
        if (i > 0) out += "<mo>+</mo>";
        append_mrow(f.parts[i], out);
      }
      return;
    case Kind::kDifference:
      append_mrow(f.parts[0], out);
      out += "<mo>\u2212</mo>";
      return append_mrow(f.parts[1], out);
    case Kind::kProduct:
      // A number before a root stands without a dot.
      if (f.parts[1].kind == Kind::kRoot) {
        append_factor(f.parts[0], out);
        return append_mathml(f.parts[1], out);
      }
      [[fallthrough]];
    case Kind::kDot:
      append_factor(f.parts[0], out);
      out += "<mo>\u00b7</mo>";
      return append_factor(f.parts[1], out);
    case Kind::kSquare:
      out += "<msup>";
      append_factor(f.parts[0], out);
      out += "<mn>2</mn></msup>";
      return;
    case Kind::kQuotient:
      out += "<mfrac>";
      append_mrow(f.parts[0], out);
      append_mrow(f.parts[1], out);
      out += "</mfrac>";
      return;
    case Kind::kRoot:
      out += "<msqrt>";
      append_mathml(f.parts[0], out);
      out += "</msqrt>";
      return;
    case Kind::kScientific:
      out += "<mn>";
      out += escape_markup(f.digits);
      out += "</mn><mo>\u00b7</mo><msup><mn>10</mn>";
      append_mn(f.number, out);
      out += "</msup>";
      return;
    case Kind::kAbsolute:
      out += "<mo>|</mo>";
      append_mathml(f.parts[0], out);
      out += "<mo>|</mo>";
      return;
    case Kind::kAtLeast:
      append_mathml(f.parts[0], out);
      out += "<mo>\u2265</mo>";
      return append_mathml(f.parts[1], out);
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
