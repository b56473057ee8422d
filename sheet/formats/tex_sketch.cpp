#include "sheet/formats/tex_sketch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>

#include "sheet/formats/latex_text.h"
#include "sheet/formats/number_text.h"
#include "sheet/formats/recent.h"
#include "sheet/formats/sketch.h"

namespace aufgaben {
namespace {

// The sketches use the picture environment of the LaTeX kernel, whose \line knows only a few
// slopes; every straight line is therefore a \qbezier with its control point in the middle.
// They are written straight into the sheet's output: a sketch is some hundred numbers.
using namespace std::string_view_literals;

// "(x,y)" of a point of the picture.
void tex_coordinates(double x, double y, SheetOutput& out) {
  char* at = out.reserve(2 * kFixedRoom + 3);
  *at++ = '(';
  at = write_fixed(x, 2, at);
  *at++ = ',';
  at = write_fixed(y, 2, at);
  *at++ = ')';
  out.commit(at);
}

void tex_straight(const Point2& a, const Point2& b, SheetOutput& out) {
  out << "\\qbezier"sv;
  tex_coordinates(a.x, a.y, out);
  tex_coordinates((a.x + b.x) / 2, (a.y + b.y) / 2, out);
  tex_coordinates(b.x, b.y, out);
}

// The distance of two points of the picture, by the operations that every platform rounds
// alike (sqrt, not hypot), as the layout measures (sketch.cpp): the count of a line's dashes
// follows from it.
double distance(const Point2& a, const Point2& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

Point2 along(const Point2& a, const Point2& b, double fraction) {
  return {a.x + (b.x - a.x) * fraction, a.y + (b.y - a.y) * fraction};
}

void tex_dashed(const Point2& a, const Point2& b, SheetOutput& out) {
  const double length = distance(a, b);
  const int dashes = std::max(1, static_cast<int>(length / 6));
  for (int i = 0; i < dashes; ++i) {
    tex_straight(along(a, b, (i + 0.0) / dashes), along(a, b, (i + 0.6) / dashes), out);
    out << '\n';
  }
}

void tex_arrow(const Point2& from, const Point2& to, SheetOutput& out) {
  const double length = std::max(distance(from, to), 1e-9);
  const double ux = (to.x - from.x) / length, uy = (to.y - from.y) / length;
  const Point2 left{to.x - 5 * ux - 2.5 * uy, to.y - 5 * uy + 2.5 * ux};
  const Point2 right{to.x - 5 * ux + 2.5 * uy, to.y - 5 * uy - 2.5 * ux};
  tex_straight(from, to, out);
  tex_straight(left, to, out);
  tex_straight(right, to, out);
  out << '\n';
}

// The axes' names with their numbers as indices: x2 is $x_2$.
std::string axis_names_as_math(std::string text) {
  for (const char* digit : {"1", "2", "3"}) {
    const std::string name = std::string("x") + digit;
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
      text.replace(at, 2, "$x_" + std::string(digit) + "$");
    }
  }
  return text;
}

// The sketch's style in points: labels $A$ in 10pt math italic, about 7pt a letter.
constexpr SketchStyle kTexStyle{170, 135, 6.5, 7, 1.5};

// A label in its box: $A$, or $x_1$ for an axis; nothing for a label left out.
void tex_label(const Label& label, SheetOutput& out) {
  if (label.text.empty()) return;
  out << "\\put"sv;
  tex_coordinates(label.corner.x, label.corner.y, out);
  out << "{\\makebox(0,0)[bl]{$"sv;
  // x1 is x_1; R' stays R'.
  if (label.text.size() > 1 && label.text[1] != '\'') {
    out << label.text[0] << '_' << std::string_view(label.text).substr(1);
  } else {
    out << label.text;
  }
  out << "$}}\n"sv;
}

// A plane's piece: lightly filled with thin grey lines along its first side, a little under
// 3pt apart (the kernel's picture fills nothing), its edges in the grey of the axes, and its
// label.
void tex_plane(const Sketch::Plane& plane, SheetOutput& out) {
  const std::array<Point2, 4>& c = plane.corners;
  const Point2 side{c[1].x - c[0].x, c[1].y - c[0].y}, up{c[3].x - c[0].x, c[3].y - c[0].y};
  const double side_length = std::max(std::sqrt(side.x * side.x + side.y * side.y), 1e-9);
  const double height = std::abs(side.x * up.y - side.y * up.x) / side_length;
  const double rows = height / 2.8;  // not a number where the corners are none
  const int hatches = rows >= 1 ? static_cast<int>(std::min(rows, 200.0)) : 0;
  out << "{\\color[gray]{0.88}\n"sv;
  for (int i = 1; i <= hatches; ++i) {
    const double t = static_cast<double>(i) / (hatches + 1);
    tex_straight(along(c[0], c[3], t), along(c[1], c[2], t), out);
    out << '\n';
  }
  out << "}{\\color[gray]{0.45}\n"sv;
  for (std::size_t i = 0; i < 4; ++i) tex_straight(c[i], c[(i + 1) % 4], out);
  out << "\n}\n"sv;
  tex_label(plane.label, out);
}

// The text of a sketch's axis cross, the same in every sketch of one view: kept for the last
// few crosses, found again by what they draw.
const std::string& axis_cross_tex(const Sketch& s) {
  struct Cross {
    Point2 origin;
    std::array<Sketch::Axis, 3> axes;
  };
  const auto same = [](const Cross& a, const Cross& b) {
    auto at = [](Point2 p, Point2 q) { return p.x == q.x && p.y == q.y; };
    if (!at(a.origin, b.origin)) return false;
    for (std::size_t i = 0; i < 3; ++i) {
      const Sketch::Axis &x = a.axes[i], &y = b.axes[i];
      if (x.shown != y.shown || !at(x.tip, y.tip) || !at(x.label.corner, y.label.corner) ||
          x.label.text != y.label.text) {
        return false;
      }
    }
    return true;
  };
  thread_local Recent<Cross, std::string, 4> kept;
  return kept.get({s.axis_origin, s.axes}, same, [&] {
    std::ostringstream stream;
    {
      SheetOutput out(stream);
      out << "{\\color[gray]{0.45}\n"sv;
      for (const Sketch::Axis& axis : s.axes) {
        if (!axis.shown) continue;
        tex_arrow(s.axis_origin, axis.tip, out);
        tex_label(axis.label, out);
      }
      out << "}\n"sv;
    }
    return stream.str();
  });
}

}  // namespace

void tex_sketch(const Scene& scene, SheetOutput& out) {
  // One sketch's room kept for the next: sheets draw them one after the other.
  thread_local Sketch s;
  make_sketch(scene, kTexStyle, nullptr, s);
  out << "\\setlength{\\unitlength}{1pt}\n\\begin{picture}(170,135)\n"sv;
  if (!s.caption.empty()) {
    // The few captions there are, each made LaTeX once.
    thread_local std::string caption, caption_tex;
    if (s.caption != caption) {
      caption = s.caption;
      caption_tex = axis_names_as_math(escape_latex(s.caption));
    }
    out << "\\put"sv;
    tex_coordinates(s.caption_corner.x, s.caption_corner.y, out);
    out << "{\\makebox(0,0)[bl]{\\scriptsize "sv << caption_tex << "}}\n"sv;
  }
  out << axis_cross_tex(s);
  for (const Sketch::Plane& plane : s.planes) tex_plane(plane, out);
  out << "\\linethickness{0.9pt}\n"sv;
  for (const Sketch::Line& line : s.lines) {
    tex_straight(line.from, line.to, out);
    out << '\n';
    tex_label(line.label, out);
  }
  out << "\\thinlines\n"sv;
  for (const Sketch::Segment& segment : s.segments) tex_dashed(segment.from, segment.to, out);
  for (const std::array<Point2, 3>& mark : s.right_angles) {
    tex_straight(mark[0], mark[1], out);
    tex_straight(mark[1], mark[2], out);
    out << '\n';
  }
  for (const Sketch::Point& point : s.points) {
    out << "\\put"sv;
    tex_coordinates(point.at.x, point.at.y, out);
    out << "{\\circle*{3}}\n"sv;
  }
  for (const Sketch::Point& point : s.points) tex_label(point.label, out);
  out << "\\end{picture}\n"sv;
}

}  // namespace aufgaben
