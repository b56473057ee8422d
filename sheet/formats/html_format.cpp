#include "sheet/formats/html_format.h"

#include <string>

#include "sheet/formats/markup.h"
#include "sheet/formats/number_text.h"
#include "sheet/formats/sheet_words.h"
#include "sheet/formats/sketch.h"

namespace aufgaben {
namespace {

constexpr std::string_view kStyle = R"(
@page { size: A4; margin: 16mm 15mm; }
body { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; font-size: 11pt;
       color: #111; max-width: 180mm; margin: 0 auto; line-height: 1.35; }
h1 { font-size: 17pt; margin: 0 0 3mm; }
h2 { font-size: 13pt; margin: 5mm 0 1.5mm; }
h3 { font-size: 11.5pt; margin: 0 0 1.5mm; }
header p { margin: 1mm 0; }
.sheet + .sheet, .solutions { break-before: page; page-break-before: always; }
.name-line { margin: 2mm 0 3mm; white-space: pre; }
.about { font-size: 8.5pt; color: #444; }
.exercise { break-inside: avoid; }
.exercise p { margin: 0 0 2mm; }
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

std::string svg_line(const Point2& a, const Point2& b, double height, std::string_view cls,
                     std::string_view extra = "") {
  return "<line class=\"" + std::string(cls) + "\" x1=\"" + two_decimals(a.x) + "\" y1=\"" +
         two_decimals(height - a.y) + "\" x2=\"" + two_decimals(b.x) + "\" y2=\"" +
         two_decimals(height - b.y) + "\"" + std::string(extra) + "/>";
}

std::string svg_text(const Point2& at, double height, std::string_view text,
                     std::string_view cls = "label") {
  return "<text class=\"" + std::string(cls) + "\" x=\"" + two_decimals(at.x + 3) + "\" y=\"" +
         two_decimals(height - at.y - 3) + "\">" + escape_markup(text) + "</text>";
}

std::string svg_point(const Point2& at, double height, std::string_view name) {
  return "<circle cx=\"" + two_decimals(at.x) + "\" cy=\"" + two_decimals(height - at.y) +
         "\" r=\"2.2\"/>" + svg_text(at, height, name);
}

std::string svg_sketch(const Parameters& p, const Exercise& e, std::uint64_t number, int group) {
  const Sketch s = make_sketch(p, e, 240, 190);
  // Marker ids are unique in the page, across the groups' solutions too.
  const std::string arrow = "arrow-" + std::to_string(group) + "-" + std::to_string(number);
  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 240 190\" role=\"img\"" +
      std::string(" aria-label=\"") + escape_markup("Skizze zu Aufgabe " + std::to_string(number)) +
      "\">";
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
  if (s.has_perpendicular) {
    svg += svg_line(s.R, s.F, s.height, "h");
    svg += "<polyline class=\"mark\" points=\"";
    for (const Point2& q : s.right_angle) {
      svg += two_decimals(q.x) + "," + two_decimals(s.height - q.y) + " ";
    }
    svg += "\"/>";
  }
  svg +=
      svg_point(s.A, s.height, "A") + svg_point(s.F, s.height, "F") + svg_point(s.R, s.height, "R");
  return svg + "</svg>";
}

class HtmlWriter final : public SheetWriter {
 public:
  explicit HtmlWriter(std::ostream& out) : SheetWriter(true), out_(out) {}

  void begin(const SheetHeader& h) override {
    header_ = h;
    out_ << "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n<title>"
         << escape_markup(h.title) << "</title>\n<style>" << kStyle << "</style>\n</head>\n"
         << "<body>\n";
  }
  void begin_exercises(int group) override {
    close_section();
    out_ << "<section class=\"sheet\">\n<header>\n<h1>" << escape_markup(header_.title);
    if (header_.groups > 1) out_ << " <span class=\"group\">" << group_name(group) << "</span>";
    out_ << "</h1>\n<p class=\"name-line\">" << escape_markup(kNameLine) << "</p>\n";
    if (!header_.own_lines) {
      out_ << "<p>" << line_html(header_.parameters) << "</p>\n";
    }
    out_ << "<p class=\"about\">" << escape_markup(about_text(header_)) << "</p>\n</header>\n";
    open_ = true;
  }
  void exercise(const SheetEntry& entry) override {
    out_ << "<div class=\"exercise\"><h2>" << escape_markup(exercise_heading(entry.number))
         << "</h2>";
    if (header_.own_lines) out_ << "<p>" << line_html(entry.line) << "</p>";
    out_ << "<p>" << escape_markup(plain_text(task(entry.exercise))) << "</p></div>\n";
  }
  void begin_solutions(int group) override {
    close_section();
    out_ << "<section class=\"solutions\">\n<h2>"
         << escape_markup(solutions_heading(group, header_.groups)) << "</h2>\n";
    open_ = true;
  }
  void solution(const SheetEntry& entry) override {
    out_ << "<div class=\"solution\"><div class=\"steps\"><h3>"
         << escape_markup(solution_heading(entry.number)) << "</h3>";
    if (header_.own_lines) out_ << "<p>" << line_html(entry.line) << "</p>";
    out_ << "<ol>";
    for (const SolutionStep& step : solution_steps(entry.line, entry.solution)) {
      out_ << "<li>" << escape_markup(plain_text(step)) << "</li>";
    }
    out_ << "</ol><p class=\"result\">" << escape_markup(plain_text(result(entry.exercise)))
         << "</p></div>" << svg_sketch(entry.line, entry.exercise, entry.number, entry.group)
         << "</div>\n";
  }
  void end() override {
    close_section();
    out_ << "</body>\n</html>\n";
  }

 private:
  static std::string line_html(const Parameters& line) {
    return escape_markup(plain_text(line_sentence(line)) + ": " + plain_text(line_equation(line)));
  }
  void close_section() {
    if (open_) out_ << "</section>\n";
    open_ = false;
  }

  std::ostream& out_;
  SheetHeader header_;
  bool open_ = false;
};

}  // namespace

std::unique_ptr<SheetWriter> make_html_writer(std::ostream& out) {
  return std::make_unique<HtmlWriter>(out);
}

}  // namespace aufgaben
