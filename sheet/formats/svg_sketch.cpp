#include "sheet/formats/svg_sketch.h"

#include <array>
#include <string>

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

// A label in its box: the text on the box's baseline, an axis number as an index; nothing for
// a label left out.
void svg_label(const Label& label, double height, std::string_view cls, std::string& svg) {
  if (label.text.empty()) return;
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

std::string svg_sketch(const Scene& scene, std::string_view id, std::uint64_t number,
                       const Projection* turned) {
  // One sketch's room kept for the next: sheets draw them one after the other.
  thread_local Sketch s;
  make_sketch(scene, kSvgStyle, turned, s);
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
  // A plane's piece lightly filled in the colour of the lines, with its style on the element:
  // the sheet's style sheet is the same for every sketch.
  for (const Sketch::Plane& plane : s.planes) {
    svg += "<polygon class=\"plane\" points=\"";
    for (const Point2& q : plane.corners) {
      append_number("", q.x, svg);
      append_number(",", H - q.y, svg);
      svg += ' ';
    }
    svg +=
        "\" fill=\"#1f4fa0\" fill-opacity=\"0.08\" stroke=\"#1f4fa0\" stroke-opacity=\"0.45\" "
        "stroke-width=\"0.8\"/>";
    svg_label(plane.label, H, "label", svg);
  }
  for (const Sketch::Line& line : s.lines) {
    svg_line(line.from, line.to, H, "g", svg);
    svg_label(line.label, H, "label", svg);
  }
  for (const Sketch::Segment& segment : s.segments) {
    svg_line(segment.from, segment.to, H, "h", svg);
  }
  for (const std::array<Point2, 3>& mark : s.right_angles) {
    svg += "<polyline class=\"mark\" points=\"";
    for (const Point2& q : mark) {
      append_number("", q.x, svg);
      append_number(",", H - q.y, svg);
      svg += ' ';
    }
    svg += "\"/>";
  }
  for (const Sketch::Point& point : s.points) svg_point(point.at, H, svg);
  for (const Sketch::Point& point : s.points) svg_label(point.label, H, "label", svg);
  svg += "</svg>";
  return svg;
}

}  // namespace aufgaben
