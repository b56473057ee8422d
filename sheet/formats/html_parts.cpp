#include "sheet/formats/html_parts.h"

#include <array>

#include "sheet/formats/markup.h"
#include "sheet/formats/number_text.h"
#include "sheet/formats/sketch.h"

namespace aufgaben {

const std::string_view kSketchStyle = R"(svg { flex: none; width: 62mm; height: 50mm; }
svg .axis { stroke: #777; stroke-width: 0.8; }
svg .g { stroke: #1f4fa0; stroke-width: 1.6; }
svg .h { stroke: #b02020; stroke-width: 1.4; stroke-dasharray: 5 3; }
svg .mark { stroke: #b02020; stroke-width: 0.9; fill: none; }
svg text { font-size: 10px; font-family: "DejaVu Serif", "Times New Roman", serif; }
svg .label, svg .axis-label { font-style: italic; }
svg .index { font-size: 7px; font-style: normal; }
svg .caption { font-size: 7.5px; font-style: normal; fill: #555;
               font-family: "DejaVu Sans", Arial, sans-serif; }
)";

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

namespace {

// The sketch's style in SVG units: labels in 10px italic, about 6.5px a letter.
constexpr SketchStyle kSvgStyle{240, 190, 6.5, 8, 2.2};

// The pieces of the SVG, each appended in place to the sketch's text: an attribute's text up to
// its value, then the value to two places.
void append_number(std::string_view before, double value, std::string& svg) {
  svg += before;
  append_two_decimals(value, svg);
}

void svg_line(const Point2& a, const Point2& b, double height, std::string_view cls,
              std::string& svg, std::string_view extra = "") {
  svg += "<line class=\"";
  svg += cls;
  append_number("\" x1=\"", a.x, svg);
  append_number("\" y1=\"", height - a.y, svg);
  append_number("\" x2=\"", b.x, svg);
  append_number("\" y2=\"", height - b.y, svg);
  svg += '"';
  svg += extra;
  svg += "/>";
}

// A label in its box: the text on the box's baseline, an axis number as an index.
void svg_label(const Label& label, double height, std::string_view cls, std::string& svg) {
  svg += "<text class=\"";
  svg += cls;
  append_number("\" x=\"", label.corner.x + 0.5, svg);
  append_number("\" y=\"", height - label.corner.y - 1, svg);
  svg += "\">";
  svg += escape_markup(label.text.substr(0, 1));
  if (label.text.size() > 1 && label.text[1] == '\'') {
    svg += "\u2032";  // R': the prime of print
  } else if (label.text.size() > 1) {
    svg += "<tspan class=\"index\" baseline-shift=\"sub\">";
    svg += escape_markup(label.text.substr(1));
    svg += "</tspan>";
  }
  svg += "</text>";
}

void svg_point(const Point2& at, double height, std::string& svg) {
  append_number("<circle cx=\"", at.x, svg);
  append_number("\" cy=\"", height - at.y, svg);
  append_number("\" r=\"", kSvgStyle.point_radius, svg);
  svg += "\"/>";
}

}  // namespace

std::string svg_sketch(const Parameters& p, const Exercise& e, std::string_view id,
                       std::uint64_t number, const Projection* turned, bool mirror) {
  const Sketch s = make_sketch(p, e, kSvgStyle, turned, mirror);
  const double H = kSvgStyle.height;
  std::string svg;
  svg.reserve(3000);
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 240 190\" role=\"img\"";
  svg += " aria-label=\"";
  svg += escape_markup("Skizze zu Aufgabe " + std::to_string(number));
  svg += "\"><defs><marker id=\"arrow-";
  svg += id;
  svg +=
      "\" viewBox=\"0 0 10 10\" refX=\"9\" refY=\"5\" markerWidth=\"5\" markerHeight=\"5\" "
      "orient=\"auto\"><path d=\"M0,0 L10,5 L0,10 z\" fill=\"#777\"/></marker></defs>";
  if (!s.caption.empty()) {
    // The axes' names with their numbers as indices: x2 is x₂.
    std::string caption = escape_markup(s.caption);
    for (const char* digit : {"1", "2", "3"}) {
      for (std::size_t at = caption.find(std::string("x") + digit); at != std::string::npos;
           at = caption.find(std::string("x") + digit, at + 1)) {
        caption.replace(
            at + 1, 1,
            "<tspan class=\"index\" baseline-shift=\"sub\">" + std::string(digit) + "</tspan>");
      }
    }
    append_number("<text class=\"caption\" x=\"", s.caption_corner.x, svg);
    append_number("\" y=\"", H - s.caption_corner.y - 1, svg);
    svg += "\">";
    svg += caption;
    svg += "</text>";
  }
  const std::string marker_end = " marker-end=\"url(#arrow-" + std::string(id) + ")\"";
  for (const Sketch::Axis& axis : s.axes) {
    if (!axis.shown) continue;
    svg_line(s.axis_origin, axis.tip, H, "axis", svg, marker_end);
    svg_label(axis.label, H, "axis-label", svg);
  }
  svg_line(s.g_from, s.g_to, H, "g", svg);
  svg_label(s.g_label, H, "label", svg);
  if (s.has_perpendicular) {
    svg_line(s.R, s.has_mirror ? s.mirror : s.F, H, "h", svg);
    svg += "<polyline class=\"mark\" points=\"";
    for (const Point2& q : s.right_angle) {
      append_number("", q.x, svg);
      append_number(",", H - q.y, svg);
      svg += ' ';
    }
    svg += "\"/>";
  }
  svg_point(s.A, H, svg);
  svg_point(s.F, H, svg);
  svg_point(s.R, H, svg);
  if (s.has_mirror) svg_point(s.mirror, H, svg);
  for (const Label* label : {&s.A_label, &s.F_label, &s.R_label}) {
    svg_label(*label, H, "label", svg);
  }
  if (s.has_mirror) svg_label(s.mirror_label, H, "label", svg);
  svg += "</svg>";
  return svg;
}

}  // namespace aufgaben
