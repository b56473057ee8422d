/*
 * Writes a sheet as one HTML page for A4, styled by an embedded style sheet, with formulae as
 * MathML and an SVG sketch beside each solution. start writes the head, begin_exercises and
 * begin_solutions each open a section, and finish ends the page. Each begin call and finish first
 * closes any open section, tracked by open_. Exercises and solutions are built as markup in
 * callbacks handed to write_task_piece and write_solution_piece. solution then adds the sketch and
 * the closing tag of the solution box that its markup opened.
 */
#include "sheet/formats/html_format.h"

#include <string>

#include "sheet/formats/html_parts.h"
#include "sheet/formats/markup.h"
#include "sheet/formats/number_text.h"
#include "sheet/formats/sheet_words.h"

namespace aufgaben {
namespace {

// Each section after the first starts a page: every group's sheet and every group's solutions.
// A break forced before the first section would leave Firefox a blank first page (Chromium drops
// it), as on a sheet of the solutions alone.
constexpr std::string_view kStyle = R"(
@page { size: A4; margin: 16mm 15mm; }
body { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; font-size: 11pt;
       color: #111; max-width: 180mm; margin: 0 auto; line-height: 1.35; }
h1 { font-size: 17pt; margin: 0 0 3mm; }
h2 { font-size: 13pt; margin: 5mm 0 1.5mm; }
h3 { font-size: 11.5pt; margin: 0 0 1.5mm; }
header p { margin: 1mm 0; }
section + section { break-before: page; page-break-before: always; }
.name-line { margin: 2mm 0 4mm; display: flex; gap: 6mm; }
.group { float: right; margin: 0 0 2mm 6mm; padding: 1mm 3mm; border: 0.4mm solid #111;
         font-size: 13pt; font-weight: bold; }
.blank { display: inline-block; border-bottom: 0.3mm solid #111; height: 1em; }
.about { font-size: 8.5pt; color: #444; }
.exercise { break-inside: avoid; }
.exercise p { margin: 0 0 2mm; }
.solution { display: flex; gap: 5mm; align-items: flex-start; break-inside: avoid;
            page-break-inside: avoid; border-top: 0.3mm solid #bbb; padding: 3mm 0; }
.steps { flex: 1; }
.steps ol { margin: 0; padding-left: 5mm; }
.steps li { margin: 0.5mm 0 1.5mm; }
.steps li::marker { font-size: 9pt; color: #555; }
math { white-space: nowrap; }
.steps math { font-size: 10.5pt; }
.result { font-weight: bold; margin: 1.5mm 0 0; }
)";
// A class test's points: beside each exercise's heading and each step, in the right margin of
// the text, and the total with the table of grades under the exercises.
constexpr std::string_view kPointsStyle = R"(
.be { float: right; font-size: 9.5pt; font-weight: normal; color: #111; margin-left: 4mm; }
.steps li .be { font-size: 9pt; }
.totals { margin: 6mm 0 0; break-inside: avoid; }
.totals .total { font-weight: bold; text-align: right; margin: 0 0 2mm; }
.grades { border-collapse: collapse; font-size: 10pt; margin-left: auto; }
.grades th, .grades td { border: 0.3mm solid #111; padding: 1mm 3mm; text-align: center; }
.grades caption { text-align: right; font-size: 9pt; padding-bottom: 1mm; }
)";

// The pieces that the templates fill in.
enum Piece : std::uint32_t { kExercisePiece = 1, kSolutionPiece = 2 };

// The HTML form of a SheetWriter, writing to the stream held as out_ and reading the sheet's facts
// from header_.
class HtmlWriter final : public SheetWriter {
 public:
  explicit HtmlWriter(std::ostream& out) : SheetWriter(out, true) {}

  void start() override {
    const SheetHeader& h = header_;
    // The points rules are added only when the header has slots, so a sheet without points gets no
    // unused styles.
    out_ << "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n<title>"
         << escape_markup(h.title) << "</title>\n<style>" << kStyle << kSketchStyle
         << (h.slots.empty() ? "" : kPointsStyle) << "</style>\n</head>\n"
         << "<body>\n";
  }
  void begin_exercises(int group) override {
    // The previous section must end before this one opens; the "section + section" rule then
    // starts the new one on a fresh page.
    close_section();
    out_ << "<section class=\"sheet\">\n<header>\n";
    // The group stands apart from the title, in a box at the right, as on a class test.
    if (header_.groups > 1) out_ << "<p class=\"group\">" << group_name(group) << "</p>\n";
    out_ << "<h1>" << escape_markup(header_.title) << "</h1>\n<p class=\"name-line\">";
    for (const auto& [field, room] : kNameFields) {
      out_ << "<span class=\"field\">" << escape_markup(field)
           << ": <span class=\"blank\" style=\"width: " << room * 2.4 << "mm\"></span></span>";
    }
    out_ << "</p>\n";
    // When all exercises share their givens, they stand once in the header, and the templates
    // below leave them out.
    if (const std::optional<Givens>& givens = shared_givens_) {
      out_ << "<p>" << givens_html(*givens) << "</p>\n";
    }
    out_ << "<p class=\"about\">" << html(header_.family->about(header_.facts()))
         << "</p>\n</header>\n";
    // Marks the section as open, so that the next begin call or finish closes it.
    open_ = true;
  }
  void exercise(const SheetEntry& entry) override {
    write_task_piece(kExercisePiece, entry,
                     [this](std::uint64_t number, const TaskWords& words, std::string& text) {
                       text += "<div class=\"exercise\"><h2>";
                       // The points span comes before the heading text, so its right float sits on
                       // the heading's line; zero points write no span.
                       if (words.points > 0) {
                         text += "<span class=\"be\">" + points_text(words.points) + "</span>";
                       }
                       text += escape_markup(exercise_heading(number));
                       text += "</h2>";
                       if (!shared_givens_) {
                         text += "<p>" + givens_html(words.givens) + "</p>";
                       }
                       text += "<p>";
                       text += html(words.task);
                       text += "</p></div>\n";
                     });
  }
  void end_exercises(int) override {
    // Without points there is neither a total nor a grade table.
    if (!header_.has_points()) return;
    out_ << "<div class=\"totals\"><p class=\"total\">" << total_text(header_.total_points)
         << "</p>\n";
    // Both table rows are built side by side, one cell per grade range, so each grade stands above
    // its span of points.
    if (header_.grades) {
      std::string grades = "<tr><th>Note</th>";
      std::string points = "<tr><th>BE</th>";
      for (const GradeRange& range : grade_ranges(*header_.grades, header_.total_points)) {
        grades += "<td>" + std::to_string(range.grade) + "</td>";
        points += "<td>" + grade_points_text(range.lowest, range.highest) + "</td>";
      }
      out_ << "<table class=\"grades\"><caption>" << kGradesHeading << "</caption>\n"
           << grades << "</tr>\n"
           << points << "</tr>\n</table>\n";
    }
    out_ << "</div>\n";
  }
  void begin_solutions(int group) override {
    close_section();
    out_ << "<section class=\"solutions\">\n<h2>"
         << escape_markup(solutions_heading(group, header_.groups)) << "</h2>\n";
    open_ = true;
  }
  // The steps and the result through their templates, the sketch of each exercise drawn anew.
  void solution(const SheetEntry& entry) override {
    write_solution_piece(
        kSolutionPiece, entry,
        [this](std::uint64_t number, const SolutionWords& words, std::string& text) {
          text += "<div class=\"solution\"><div class=\"steps\"><h3>";
          text += escape_markup(solution_heading(number));
          text += "</h3>";
          if (!shared_givens_) {
            text += "<p>" + givens_html(words.givens) + "</p>";
          }
          text += "<ol>";
          // Each step's points are looked up by its index; a step with zero points gets no span.
          for (std::size_t i = 0; i < words.steps.size(); ++i) {
            text += "<li>";
            if (step_points(words, i) > 0) {
              text += "<span class=\"be\">" + points_text(step_points(words, i)) + "</span>";
            }
            text += step_math(words.steps[i]);
            text += "</li>";
          }
          text += "</ol><p class=\"result\">";
          text += html(words.result);
          text += "</p></div>";
        });
    // scene_ is filled anew for each entry; keeping it as a member lets its storage be reused from
    // sketch to sketch.
    entry.family.scene(entry.item, scene_);
    // The id joins group and number, for example "1-3" for exercise 3 of group 1, so that sketches
    // of different groups do not share an id.
    out_ << svg_sketch(scene_, std::to_string(entry.group) + "-" + std::to_string(entry.number),
                       entry.number)
         << "</div>\n";
  }
  void finish() override {
    // Closes the last open section before the body ends.
    close_section();
    out_ << "</body>\n</html>\n";
  }

 private:
  static std::string givens_html(const Givens& givens) {
    // The sentence, then ": " and the equation as an inline math element.
    return html(givens.sentence) + ": " + inline_math(givens.equation);
  }
  void close_section() {
    // With no section open, nothing is written, so repeated calls add no stray closing tags.
    if (open_) out_ << "</section>\n";
    open_ = false;
  }

  // True from a begin call until the next close_section.
  bool open_ = false;
  Scene scene_;  // of the last sketch, for its room
};

}  // namespace

// Returns the writer as a SheetWriter that the caller owns; it writes to `out`, so the stream must
// stay alive while the writer is used.
std::unique_ptr<SheetWriter> make_html_writer(std::ostream& out) {
  return std::make_unique<HtmlWriter>(out);
}

}  // namespace aufgaben
