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

std::string svg_line(const Point2& a, const Point2& b, double height, std::string_view cls,
                     std::string_view extra = "") {
  return "<line class=\"" + std::string(cls) + "\" x1=\"" + two_decimals(a.x) + "\" y1=\"" +
         two_decimals(height - a.y) + "\" x2=\"" + two_decimals(b.x) + "\" y2=\"" +
         two_decimals(height - b.y) + "\"" + std::string(extra) + "/>";
}

// A label in its box: the text on the box's baseline, an axis number as an index.
std::string svg_label(const Label& label, double height, std::string_view cls) {
  std::string text = escape_markup(label.text.substr(0, 1));
  if (label.text.size() > 1 && label.text[1] == '\'') {
    text += "\u2032";  // R': the prime of print
  } else if (label.text.size() > 1) {
    text += "<tspan class=\"index\" baseline-shift=\"sub\">" + escape_markup(label.text.substr(1)) +
            "</tspan>";
  }
  return "<text class=\"" + std::string(cls) + "\" x=\"" + two_decimals(label.corner.x + 0.5) +
         "\" y=\"" + two_decimals(height - label.corner.y - 1) + "\">" + text + "</text>";
}

std::string svg_point(const Point2& at, double height) {
  return "<circle cx=\"" + two_decimals(at.x) + "\" cy=\"" + two_decimals(height - at.y) +
         "\" r=\"" + two_decimals(kSvgStyle.point_radius) + "\"/>";
}

}  // namespace

std::string svg_sketch(const Parameters& p, const Exercise& e, std::string_view id,
                       std::uint64_t number, const Projection* turned, bool mirror) {
  const Sketch s = make_sketch(p, e, kSvgStyle, turned, mirror);
  const double H = kSvgStyle.height;
  const std::string arrow = "arrow-" + std::string(id);
  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 240 190\" role=\"img\"" +
      std::string(" aria-label=\"") + escape_markup("Skizze zu Aufgabe " + std::to_string(number)) +
      "\">";
  svg += "<defs><marker id=\"" + arrow +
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
    svg += "<text class=\"caption\" x=\"" + two_decimals(s.caption_corner.x) + "\" y=\"" +
           two_decimals(H - s.caption_corner.y - 1) + "\">" + caption + "</text>";
  }
  for (const Sketch::Axis& axis : s.axes) {
    if (!axis.shown) continue;
    svg += svg_line(s.axis_origin, axis.tip, H, "axis", " marker-end=\"url(#" + arrow + ")\"");
    svg += svg_label(axis.label, H, "axis-label");
  }
  svg += svg_line(s.g_from, s.g_to, H, "g") + svg_label(s.g_label, H, "label");
  if (s.has_perpendicular) {
    svg += svg_line(s.R, s.has_mirror ? s.mirror : s.F, H, "h");
    svg += "<polyline class=\"mark\" points=\"";
    for (const Point2& q : s.right_angle) {
      svg += two_decimals(q.x) + "," + two_decimals(H - q.y) + " ";
    }
    svg += "\"/>";
  }
  svg += svg_point(s.A, H) + svg_point(s.F, H) + svg_point(s.R, H);
  if (s.has_mirror) svg += svg_point(s.mirror, H);
  for (const Label* label : {&s.A_label, &s.F_label, &s.R_label}) {
    svg += svg_label(*label, H, "label");
  }
  if (s.has_mirror) svg += svg_label(s.mirror_label, H, "label");
  return svg + "</svg>";
}

}  // namespace aufgaben
