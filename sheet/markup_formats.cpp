/*
 * Writes a worksheet as one of three markup documents: an A4 HTML page, a pdflatex document or a
 * Moodle XML quiz, each a SheetWriter chosen by make_markup_writer. Every writer keeps the
 * parameters it gets in begin, because exercise and solution need them later, so begin has to come
 * first. The HTML and LaTeX writers turn the 2D points of make_sketch into a drawing beside each
 * solution, SVG for one and picture-environment curves for the other. The Moodle writer puts each
 * exercise and its worked steps into one cloze question, and it reports that it has no solution
 * section.
 */
#include "sheet/markup_formats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "sheet/markup.h"
#include "sheet/sketch.h"

namespace aufgaben {
namespace {

// Used as the HTML title and heading, where it is escaped, and written unescaped as the LaTeX
// section title.
constexpr std::string_view kTitle = "Aufgabenblatt: Lot von einem Punkt auf eine Gerade";

// A coordinate of a drawing, to two decimals.
std::string fixed(double value) {
  // Rounds to two places with a dot as the decimal sign in the C locale, so 3.14159 becomes "3.14"
  // and -0.5 becomes "-0.50".
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// ---------------------------------------------------------------------------------------------
// HTML: one self-contained page for A4, solutions from a new page, a sketch beside each.

constexpr std::string_view kHtmlStyle = R"(
@page { size: A4; margin: 16mm 15mm; }
body { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; font-size: 11pt;
       color: #111; max-width: 180mm; margin: 0 auto; line-height: 1.35; }
h1 { font-size: 17pt; margin: 0 0 3mm; }
h2 { font-size: 13pt; margin: 5mm 0 1.5mm; }
h3 { font-size: 11.5pt; margin: 0 0 1.5mm; }
header p { margin: 1mm 0; }
.exercise { break-inside: avoid; }
.exercise p { margin: 0 0 2mm; }
.solutions { break-before: page; page-break-before: always; }
.solution { display: flex; gap: 5mm; align-items: flex-start; break-inside: avoid;
            page-break-inside: avoid; border-top: 0.3mm solid #bbb; padding: 3mm 0; }
.steps { flex: 1; }
.steps ol { margin: 0; padding-left: 5mm; font-family: "DejaVu Sans Mono", monospace;
            font-size: 8.5pt; }
.result { font-weight: bold; margin: 1.5mm 0 0; }
svg { flex: none; width: 62mm; height: 50mm; }
svg .axis { stroke: #777; stroke-width: 0.8; }
svg .g { stroke: #1f4fa0; stroke-width: 1.6; }
svg .h { stroke: #b02020; stroke-width: 1.4; stroke-dasharray: 5 3; }
svg .mark { stroke: #b02020; stroke-width: 0.9; fill: none; }
svg text { font-size: 10px; font-family: "DejaVu Sans", Arial, sans-serif; }
svg .label { font-style: italic; }
)";

// SVG's y axis grows downward while the sketch's grows upward, so each y is flipped to height - y:
// with height 190, a point at y 40 is drawn at 150. `extra` goes inside the tag as extra
// attributes, such as the arrow marker of the axes.
std::string svg_line(const Point2& a, const Point2& b, double height, std::string_view cls,
                     std::string_view extra = "") {
  return "<line class=\"" + std::string(cls) + "\" x1=\"" + fixed(a.x) + "\" y1=\"" +
         fixed(height - a.y) + "\" x2=\"" + fixed(b.x) + "\" y2=\"" + fixed(height - b.y) + "\"" +
         std::string(extra) + "/>";
}

std::string svg_text(const Point2& at, double height, std::string_view text,
                     std::string_view cls = "label") {
  // The label sits 3 units to the right of its point and 3 above it, which is minus 3 in SVG
  // coordinates, and its text is escaped.
  return "<text class=\"" + std::string(cls) + "\" x=\"" + fixed(at.x + 3) + "\" y=\"" +
         fixed(height - at.y - 3) + "\">" + escape_markup(text) + "</text>";
}

std::string svg_point(const Point2& at, double height, std::string_view name) {
  return "<circle cx=\"" + fixed(at.x) + "\" cy=\"" + fixed(height - at.y) + "\" r=\"2.2\"/>" +
         svg_text(at, height, name);
}

// The 240 by 190 passed to make_sketch matches the viewBox, so sketch units are SVG user units.
// The marker id carries the exercise number because every solution's SVG sits in the same HTML
// page, where ids should not repeat.
std::string svg_sketch(const Parameters& p, const Exercise& e, std::uint64_t number) {
  const Sketch s = make_sketch(p, e, 240, 190);
  const std::string arrow = "arrow-" + std::to_string(number);
  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 240 190\" role=\"img\"" +
      std::string(" aria-label=\"") + escape_markup("Skizze zu Aufgabe " + std::to_string(number)) +
      "\">";
  // The triangle's tip is at (10,5), and refX 9 puts it at the end of the line. orient="auto"
  // turns it along each axis.
  svg += "<defs><marker id=\"" + arrow +
         "\" viewBox=\"0 0 10 10\" refX=\"9\" refY=\"5\" markerWidth=\"5\" markerHeight=\"5\" "
         "orient=\"auto\"><path d=\"M0,0 L10,5 L0,10 z\" fill=\"#777\"/></marker></defs>";
  const char* axis_names[] = {"x1", "x2", "x3"};
  for (int i = 0; i < 3; ++i) {
    svg += svg_line(s.axes[i].from, s.axes[i].to, s.height, "axis",
                    " marker-end=\"url(#" + arrow + ")\"");
    svg += svg_text(s.axes[i].to, s.height, axis_names[i], "axis-label");
  }
  svg += svg_line(s.g_from, s.g_to, s.height, "g");
  svg += svg_text(s.g_to, s.height, "g");
  // The perpendicular and its right-angle mark are drawn only when the sketch has one. The mark is
  // a polyline through the right_angle points, flipped like every y.
  if (s.has_perpendicular) {
    svg += svg_line(s.R, s.F, s.height, "h");
    svg += "<polyline class=\"mark\" points=\"";
    for (const Point2& q : s.right_angle) svg += fixed(q.x) + "," + fixed(s.height - q.y) + " ";
    svg += "\"/>";
  }
  // The points come last because SVG paints in document order, so the dots and their names lie on
  // top of the lines.
  svg +=
      svg_point(s.A, s.height, "A") + svg_point(s.F, s.height, "F") + svg_point(s.R, s.height, "R");
  return svg + "</svg>";
}

// Exercises go into one section and solutions into a second one that the stylesheet starts on a
// new page. begin_solutions closes the first and opens the second, so it belongs between the last
// exercise and the first solution.
class HtmlWriter final : public SheetWriter {
 public:
  explicit HtmlWriter(std::ostream& out) : out_(out) {}

  void begin(const SheetHeader& h) override {
    parameters_ = h.parameters;
    out_ << "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n<title>"
         << escape_markup(kTitle) << "</title>\n<style>" << kHtmlStyle << "</style>\n</head>\n"
         << "<body>\n<header>\n<h1>" << escape_markup(kTitle) << "</h1>\n<p>"
         << escape_markup("Die Gerade g hat den Aufpunkt A" + coordinates(h.parameters.A) +
                          " und den Richtungsvektor w" + coordinates(h.parameters.w) + ": " +
                          line_g_text(h.parameters))
         << "</p>\n<p>" << escape_markup(about_text(h)) << "</p>\n</header>\n"
         << "<section class=\"exercises\">\n";
  }
  void exercise(std::uint64_t n, const Exercise& e) override {
    out_ << "<div class=\"exercise\"><h2>" << escape_markup("Aufgabe " + std::to_string(n))
         << "</h2><p>" << escape_markup(task_text(e)) << "</p></div>\n";
  }
  void begin_solutions() override {
    out_ << "</section>\n<section class=\"solutions\">\n<h2>Loesungen</h2>\n";
  }
  // The steps and the result form the flex item on the left, and the sketch follows as the
  // fixed-size item on the right.
  void solution(std::uint64_t n, const Exercise& e, const WorkedSolution& s) override {
    out_ << "<div class=\"solution\"><div class=\"steps\"><h3>"
         << escape_markup("Loesung zu Aufgabe " + std::to_string(n)) << "</h3><ol>";
    for (const std::string& step : solution_steps(parameters_, s)) {
      out_ << "<li>" << escape_markup(step) << "</li>";
    }
    out_ << "</ol><p class=\"result\">" << escape_markup(result_text(e)) << "</p></div>"
         << svg_sketch(parameters_, e, n) << "</div>\n";
  }
  // Closes whichever section is open last, the solutions one when begin_solutions was called.
  void end() override { out_ << "</section>\n</body>\n</html>\n"; }

 private:
  std::ostream& out_;
  Parameters parameters_;
};

// ---------------------------------------------------------------------------------------------
// LaTeX: a document for pdflatex with the base and recommended packages only. The sketches use
// the picture environment of the LaTeX kernel, whose \line knows only a few slopes; every
// straight line is therefore a \qbezier with its control point in the middle.

std::string tex_vector(const std::array<WideInt, 3>& v) {
  return "\\begin{pmatrix}" + decimal(v[0]) + "\\\\" + decimal(v[1]) + "\\\\" + decimal(v[2]) +
         "\\end{pmatrix}";
}

std::string tex_point(const Vector3& v) {
  // Writes a point in the (a | b | c) form used on the sheet, with coordinates 1, 2 and 3 of `v`
  // as whole_text gives them.
  return "(" + whole_text(v[1]) + " \\mid " + whole_text(v[2]) + " \\mid " + whole_text(v[3]) + ")";
}

std::string tex_straight(const Point2& a, const Point2& b) {
  // A quadratic Bezier whose control point is the midpoint is a straight segment. From (0,0) to
  // (10,20) it writes \qbezier(0.00,0.00)(5.00,10.00)(10.00,20.00).
  return "\\qbezier(" + fixed(a.x) + "," + fixed(a.y) + ")(" + fixed((a.x + b.x) / 2) + "," +
         fixed((a.y + b.y) / 2) + ")(" + fixed(b.x) + "," + fixed(b.y) + ")";
}

// Interpolates linearly: fraction 0 gives `a`, 1 gives `b`, 0.5 the midpoint.
Point2 along(const Point2& a, const Point2& b, double fraction) {
  return {a.x + (b.x - a.x) * fraction, a.y + (b.y - a.y) * fraction};
}

std::string tex_dashed(const Point2& a, const Point2& b) {
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  // One dash for each 6 pt of length, and at least one. Each dash fills the first 60% of its slot:
  // a 30 pt line gets 5 dashes, the first running from fraction 0 to 0.12 and the next starting at
  // 0.2.
  const int dashes = std::max(1, static_cast<int>(length / 6));
  std::string lines;
  for (int i = 0; i < dashes; ++i) {
    lines += tex_straight(along(a, b, (i + 0.0) / dashes), along(a, b, (i + 0.6) / dashes)) + "\n";
  }
  return lines;
}

std::string tex_arrow(const Point2& from, const Point2& to) {
  // The length is kept above zero so that a zero-length arrow does not divide by zero. (ux, uy) is
  // the unit direction.
  const double length = std::max(std::hypot(to.x - from.x, to.y - from.y), 1e-9);
  const double ux = (to.x - from.x) / length, uy = (to.y - from.y) / length;
  // Each barb ends 5 pt back from the tip and 2.5 pt to one side, along the perpendicular (-uy,
  // ux). An arrow along +x ending at (100,0) gets barbs from (95,2.5) and (95,-2.5).
  const Point2 left{to.x - 5 * ux - 2.5 * uy, to.y - 5 * uy + 2.5 * ux};
  const Point2 right{to.x - 5 * ux + 2.5 * uy, to.y - 5 * uy - 2.5 * ux};
  return tex_straight(from, to) + tex_straight(left, to) + tex_straight(right, to) + "\n";
}

std::string tex_label(const Point2& at, std::string_view text) {
  // The zero-size makebox anchored [bl] puts the label's bottom-left corner 2 pt to the right of
  // and above the point. The text is set in math mode as given, without escaping.
  return "\\put(" + fixed(at.x + 2) + "," + fixed(at.y + 2) + "){\\makebox(0,0)[bl]{$" +
         std::string(text) + "$}}\n";
}

std::string tex_sketch(const Parameters& p, const Exercise& e) {
  // The picture environment's y axis grows upward like the sketch's, so no coordinate is flipped
  // here. The picture is 170 by 135 pt at a unit length of 1pt.
  const Sketch s = make_sketch(p, e, 170, 135);
  std::string tex = "\\setlength{\\unitlength}{1pt}\n\\begin{picture}(170,135)\n";
  // The braces limit the gray to the axes and their labels.
  tex += "{\\color[gray]{0.45}\n";
  const char* axis_names[] = {"x_1", "x_2", "x_3"};
  for (int i = 0; i < 3; ++i) {
    tex += tex_arrow(s.axes[i].from, s.axes[i].to) + tex_label(s.axes[i].to, axis_names[i]);
  }
  // g is drawn thick, and \thinlines resets the width for the perpendicular and the points that
  // follow.
  tex += "}\n\\linethickness{0.9pt}\n" + tex_straight(s.g_from, s.g_to) + "\n" +
         tex_label(s.g_to, "g") + "\\thinlines\n";
  if (s.has_perpendicular) {
    // The perpendicular is dashed, and the right-angle mark is two segments through the three
    // right_angle points.
    tex += tex_dashed(s.R, s.F) + tex_straight(s.right_angle[0], s.right_angle[1]) +
           tex_straight(s.right_angle[1], s.right_angle[2]) + "\n";
  }
  for (const auto& [at, name] : {std::pair{s.A, "A"}, std::pair{s.F, "F"}, std::pair{s.R, "R"}}) {
    tex += "\\put(" + fixed(at.x) + "," + fixed(at.y) + "){\\circle*{3}}\n" + tex_label(at, name);
  }
  return tex + "\\end{picture}\n";
}

class LatexWriter final : public SheetWriter {
 public:
  explicit LatexWriter(std::ostream& out) : out_(out) {}

  // Uses only fontenc, amsmath, color and geometry. Umlauts are avoided in the fixed texts, so no
  // input encoding is declared.
  void begin(const SheetHeader& h) override {
    parameters_ = h.parameters;
    out_ << "\\documentclass[a4paper,11pt]{article}\n"
            "\\usepackage[T1]{fontenc}\n"
            "\\usepackage{amsmath}\n"
            "\\usepackage{color}\n"
            "\\usepackage[margin=2cm]{geometry}\n"
            "\\setlength{\\parindent}{0pt}\n"
            "\\setlength{\\parskip}{4pt}\n"
            "\\pagestyle{plain}\n"
            "\\begin{document}\n"
            "\\section*{"
         << kTitle << "}\n"
         << "Die Gerade $g$ hat den Aufpunkt $A" << tex_point(h.parameters.A)
         << "$ und den Richtungsvektor $\\vec{w} = "
         << tex_vector(whole_coordinates(h.parameters.w))
         << "$:\\quad $g\\colon \\vec{x} = " << tex_vector(whole_coordinates(h.parameters.A))
         << " + t \\cdot " << tex_vector(whole_coordinates(h.parameters.w)) << "$.\n\n"
         << about_text(h) << "\n";
  }
  void exercise(std::uint64_t n, const Exercise& e) override {
    // The exercise number is streamed as an integer, and the task text is written out directly
    // rather than taken from task_text.
    out_ << "\n\\subsection*{Aufgabe " << n << "}\nVom Punkt $R" << tex_point(e.R)
         << "$ wird das Lot auf die Gerade $g$ gefaellt. Berechne den Fusspunkt $F$ und den "
            "Abstand $d(R, g)$.\n";
  }
  void begin_solutions() override { out_ << "\n\\newpage\n\\section*{Loesungen}\n"; }
  // The two top-aligned minipages, 0.6 and 0.36 of the text width, sit side by side with \hfill
  // between them. The \vspace{0pt} gives each [t] box a top line, so their tops line up. The
  // align* steps go from R - A through the two dot products and t to F, then the check and the
  // distance.
  void solution(std::uint64_t n, const Exercise& e, const WorkedSolution& s) override {
    const auto w = whole_coordinates(parameters_.w), A = whole_coordinates(parameters_.A);
    out_ << "\n\\subsection*{Loesung zu Aufgabe " << n << "}\n"
         << "\\begin{minipage}[t]{0.6\\textwidth}\\vspace{0pt}\n\\small\n\\begin{align*}\n"
         << "\\vec{R} - \\vec{A} &= " << tex_vector(s.R_minus_A) << "\\\\\n"
         << "(\\vec{R} - \\vec{A}) \\cdot \\vec{w} &= " << dot_text(s.R_minus_A, w, " \\cdot ")
         << " = " << decimal(s.R_minus_A_dot_w) << "\\\\\n"
         << "\\vec{w} \\cdot \\vec{w} &= " << squares_text(w) << " = " << decimal(s.w_dot_w)
         << "\\\\\n"
         << "t &= \\frac{(\\vec{R} - \\vec{A}) \\cdot \\vec{w}}{\\vec{w} \\cdot \\vec{w}} = \\frac{"
         << decimal(s.R_minus_A_dot_w) << "}{" << decimal(s.w_dot_w) << "} = " << decimal(s.t)
         << "\\\\\n"
         << "\\vec{F} &= \\vec{A} + t \\cdot \\vec{w} = " << tex_vector(A) << " + "
         << factor_text(s.t) << " \\cdot " << tex_vector(w) << " = " << tex_vector(s.F) << "\\\\\n"
         << "\\text{Probe: } (\\vec{R} - \\vec{F}) \\cdot \\vec{w} &= "
         << dot_text(s.R_minus_F, w, " \\cdot ") << " = " << decimal(s.check) << "\\\\\n"
         << "d(R, g) &= |\\overrightarrow{RF}| = " << root_text(s, "\\sqrt{", "}", "")
         << "\n\\end{align*}\n"
         << "Fusspunkt $F" << tex_point(e.F) << "$\n\\end{minipage}\\hfill\n"
         << "\\begin{minipage}[t]{0.36\\textwidth}\\vspace{0pt}\n"
         << tex_sketch(parameters_, e) << "\\end{minipage}\n";
  }
  void end() override { out_ << "\n\\end{document}\n"; }

 private:
  std::ostream& out_;
  Parameters parameters_;
};

// ---------------------------------------------------------------------------------------------
// Moodle XML: a category, then one cloze question per exercise. The question and feedback texts
// are HTML, which goes into the XML as escaped text: escaped twice where the HTML holds text.

class MoodleWriter final : public SheetWriter {
 public:
  explicit MoodleWriter(std::ostream& out) : out_(out) {}

  // The category name holds A, w and the bounds, so runs with other parameters land in differently
  // named categories under the course's top category.
  void begin(const SheetHeader& h) override {
    parameters_ = h.parameters;
    // Kept only to name the questions.
    seed_ = h.seed;
    const std::string category = "$course$/top/Lot auf eine Gerade/A" +
                                 coordinates(h.parameters.A) + " w" + coordinates(h.parameters.w) +
                                 " " + std::to_string(h.parameters.lower) + " bis " +
                                 std::to_string(h.parameters.upper);
    out_ << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n"
         << "  <question type=\"category\">\n    <category><text>" << escape_markup(category)
         << "</text></category>\n    <info format=\"html\"><text>" << escape_markup(about_text(h))
         << "</text></info>\n  </question>\n";
  }
  void exercise(std::uint64_t n, const Exercise& e) override {
    // With seed 7 and exercise 3 the name is "Lot auf g, Seed 7, Aufgabe 3". Without a seed,
    // "alle" stands in its place.
    const std::string name = "Lot auf g, " +
                             (seed_ ? "Seed " + std::to_string(*seed_) : std::string("alle")) +
                             ", Aufgabe " + std::to_string(n);
    // The text parts are escaped once into HTML here, but the cloze fields are not, because Moodle
    // reads their braces as answer fields. The whole question is escaped once more for the XML
    // below.
    std::string question =
        "<p>" +
        escape_markup("Die Gerade g hat den Aufpunkt A" + coordinates(parameters_.A) +
                      " und den Richtungsvektor w" + coordinates(parameters_.w) + ": " +
                      line_g_text(parameters_)) +
        "</p><p>" + escape_markup(task_text(e)) + "</p><p>" + escape_markup("Fusspunkt F = (") +
        numerical(e.F[1]) + escape_markup(" | ") + numerical(e.F[2]) + escape_markup(" | ") +
        numerical(e.F[3]) + escape_markup(")") + "</p>";
    std::string feedback = "<ol>";
    // The worked steps are computed here with work_out, because this writer's solution does
    // nothing and the feedback must travel inside each question.
    for (const std::string& step : solution_steps(parameters_, work_out(parameters_, e))) {
      feedback += "<li>" + escape_markup(step) + "</li>";
    }
    feedback += "</ol><p>" + escape_markup(result_text(e)) + "</p>";
    out_ << "  <question type=\"cloze\">\n    <name><text>" << escape_markup(name)
         << "</text></name>\n    <questiontext format=\"html\"><text>" << escape_markup(question)
         << "</text></questiontext>\n    <generalfeedback format=\"html\"><text>"
         << escape_markup(feedback) << "</text></generalfeedback>\n"
         << "    <penalty>0.3333333</penalty>\n    <hidden>0</hidden>\n  </question>\n";
  }
  bool has_solution_section() const override { return false; }
  // Does nothing: each question already carries its worked solution as general feedback.
  void solution(std::uint64_t, const Exercise&, const WorkedSolution&) override {}
  void end() override { out_ << "</quiz>\n"; }

 private:
  // A cloze field that accepts exactly `value`.
  static std::string numerical(double value) {
    // The expected answer is the value as whole_text writes it, with a tolerance of 0.
    return "{1:NUMERICAL:=" + whole_text(value) + ":0}";
  }

  std::ostream& out_;
  Parameters parameters_;
  std::optional<std::uint64_t> seed_;
};

}  // namespace

// Any format other than LaTeX or Moodle gets the HTML writer.
std::unique_ptr<SheetWriter> make_markup_writer(SheetFormat format, std::ostream& out) {
  switch (format) {
    case SheetFormat::kLatex:
      return std::make_unique<LatexWriter>(out);
    case SheetFormat::kMoodle:
      return std::make_unique<MoodleWriter>(out);
    default:
      return std::make_unique<HtmlWriter>(out);
  }
}

}  // namespace aufgaben
