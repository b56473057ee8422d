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
namespace {

std::string mn(Int128 value) { return "<mn>" + signed_text(value) + "</mn>"; }

std::string mrow(const std::string& inner) { return "<mrow>" + inner + "</mrow>"; }

// Parentheses that grow with what they hold: around columns and fractions.
std::string fenced(const std::string& inner) { return mrow("<mo>(</mo>" + inner + "<mo>)</mo>"); }

// Parentheses as print sets them around a negative number or a sum on one line, (−5): of the
// text's height and close to what they hold, without the space a browser gives an operator.
std::string tight_fenced(const std::string& inner) {
  return mrow("<mo stretchy=\"false\" lspace=\"0\" rspace=\"0\">(</mo>" + inner +
              "<mo stretchy=\"false\" lspace=\"0\" rspace=\"0\">)</mo>");
}

std::string arrow(const std::string& base) {
  return "<mover accent=\"true\">" + mrow(base) + "<mo>\u2192</mo></mover>";
}

std::string mathml_factor(const Formula& f) {
  const bool wrap = is_negative_number(f) || f.kind == Formula::Kind::kSum ||
                    f.kind == Formula::Kind::kDifference;
  return wrap ? tight_fenced(mathml(f)) : mrow(mathml(f));
}

std::string mathml_column(const Whole3& c) {
  std::string rows;
  for (Int128 value : c.components) rows += "<mtr><mtd>" + mn(value) + "</mtd></mtr>";
  return fenced("<mtable>" + rows + "</mtable>");
}

}  // namespace

std::string mathml(const Formula& f) {
  using Kind = Formula::Kind;
  switch (f.kind) {
    case Kind::kNumber:
      return mn(f.number);
    case Kind::kSymbol:
      return "<mi>" + escape_markup(f.name) + "</mi>";
    case Kind::kVectorName:
      return arrow("<mi>" + escape_markup(f.name) + "</mi>");
    case Kind::kColumn:
      return mathml_column(f.coordinates);
    case Kind::kPoint:
      return "<mi>" + escape_markup(f.name) + "</mi><mo stretchy=\"false\">(</mo>" +
             mn(f.coordinates[1]) + "<mo>|</mo>" + mn(f.coordinates[2]) + "<mo>|</mo>" +
             mn(f.coordinates[3]) + "<mo stretchy=\"false\">)</mo>";
    case Kind::kNamedVector:
      return arrow("<mi>" + escape_markup(f.name) + "</mi>") + "<mo>=</mo>" +
             mathml_column(f.coordinates);
    case Kind::kSegment: {
      std::string letters;
      for (char c : f.name) letters += "<mi>" + std::string(1, c) + "</mi>";
      return "<mo>|</mo>" + arrow(letters) + "<mo>|</mo>";
    }
    case Kind::kDistance:
      return "<mi>d</mi><mo stretchy=\"false\">(</mo><mi>R</mi><mo>,</mo><mi>g</mi>"
             "<mo stretchy=\"false\">)</mo>";
    case Kind::kLine:
      return "<mi>g</mi><mo>:</mo>" + arrow("<mi>x</mi>") + "<mo>=</mo>" + mathml(f.parts[0]) +
             "<mo>+</mo><mi>t</mi><mo>\u00b7</mo>" + mathml(f.parts[1]);
    case Kind::kSum: {
      std::string text;
      for (const Formula& term : f.parts) {
        text += (text.empty() ? "" : "<mo>+</mo>") + mrow(mathml(term));
      }
      return text;
    }
    case Kind::kDifference:
      return mrow(mathml(f.parts[0])) + "<mo>\u2212</mo>" + mrow(mathml(f.parts[1]));
    case Kind::kProduct:
      // A number before a root stands without a dot.
      if (f.parts[1].kind == Kind::kRoot) return mathml_factor(f.parts[0]) + mathml(f.parts[1]);
      [[fallthrough]];
    case Kind::kDot:
      return mathml_factor(f.parts[0]) + "<mo>\u00b7</mo>" + mathml_factor(f.parts[1]);
    case Kind::kSquare:
      return "<msup>" + mathml_factor(f.parts[0]) + "<mn>2</mn></msup>";
    case Kind::kQuotient:
      return "<mfrac>" + mrow(mathml(f.parts[0])) + mrow(mathml(f.parts[1])) + "</mfrac>";
    case Kind::kRoot:
      return "<msqrt>" + mathml(f.parts[0]) + "</msqrt>";
    case Kind::kScientific:
      return "<mn>" + escape_markup(f.digits) + "</mn><mo>\u00b7</mo><msup><mn>10</mn>" +
             mn(f.number) + "</msup>";
    case Kind::kAbsolute:
      return "<mo>|</mo>" + mathml(f.parts[0]) + "<mo>|</mo>";
    case Kind::kAtLeast:
      return mathml(f.parts[0]) + "<mo>\u2265</mo>" + mathml(f.parts[1]);
  }
  return {};
}

std::string inline_math(const Formula& f) { return "<math>" + mrow(mathml(f)) + "</math>"; }

// Words escaped, formulae as inline MathML.
std::string html(const Phrase& phrase) {
  std::string text;
  for (const Piece& piece : phrase) {
    text += piece.math ? inline_math(*piece.math) : escape_markup(piece.words);
  }
  return text;
}

std::string step_math(const SolutionStep& step) {
  std::string row = step.caption.empty()
                        ? ""
                        : "<mtext>" + escape_markup(std::string(step.caption)) + ":\u2003</mtext>";
  row += mrow(mathml(step.label));
  for (const Formula& term : step.terms) row += "<mo>=</mo>" + mrow(mathml(term));
  return "<math displaystyle=\"true\">" + mrow(row) + "</math>";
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
  if (label.text.size() > 1) {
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
                       std::uint64_t number) {
  const Sketch s = make_sketch(p, e, kSvgStyle);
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
    svg += svg_line(s.R, s.F, H, "h");
    svg += "<polyline class=\"mark\" points=\"";
    for (const Point2& q : s.right_angle) {
      svg += two_decimals(q.x) + "," + two_decimals(H - q.y) + " ";
    }
    svg += "\"/>";
  }
  svg += svg_point(s.A, H) + svg_point(s.F, H) + svg_point(s.R, H);
  for (const Label* label : {&s.A_label, &s.F_label, &s.R_label}) {
    svg += svg_label(*label, H, "label");
  }
  return svg + "</svg>";
}

}  // namespace aufgaben
