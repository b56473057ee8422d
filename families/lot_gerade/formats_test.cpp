// Each printable and importable form, in process: a sheet of two exercises holds every R, t and
// F in the notation of that form. (The consumer tests hand the same forms to Chromium, pdflatex
// and xmllint, where those are installed.)
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "search/search_testing.h"
#include "search/worked_solution.h"
#include "sheet/formats/sheet_words.h"
#include "sheet/formats/sheet_writers.h"

namespace aufgaben {
namespace {

// The first and the last exercise of the built-in settings: t = -1 and t = 1.
std::string two_exercise_sheet(SheetFormat format) {
  const Parameters p;
  const std::vector<Exercise> all = exercises_of(p);
  const std::vector<Exercise> chosen = {all.front(), all.back()};
  std::ostringstream out;
  const std::unique_ptr<SheetWriter> writer = make_sheet_writer(format, out);
  SheetHeader header;
  header.title = std::string(kSheetTitle);
  header.parameters = p;
  header.seed = 7;
  header.exercises = 2;
  header.available.exact = 57;
  writer->begin(header);
  auto pass = [&](void (SheetWriter::*write)(const SheetEntry&)) {
    for (std::size_t i = 0; i < chosen.size(); ++i) {
      const WholeSetting setting = whole_setting(p);
      (writer.get()->*write)({i + 1, 0, p, setting, chosen[i]});
    }
  };
  writer->begin_exercises(0);
  pass(&SheetWriter::exercise);
  if (writer->has_solution_section()) {
    writer->begin_solutions(0);
    pass(&SheetWriter::solution);
  }
  writer->end();
  return out.str();
}

void expect_all_in(const std::string& sheet, const std::vector<std::string>& needles) {
  for (const std::string& needle : needles) {
    EXPECT_NE(sheet.find(needle), std::string::npos) << "missing: " << needle;
  }
}

// MathML of a point, as the HTML sheet writes it.
std::string mathml_point(std::string_view name, const char* a, const char* b, const char* c) {
  return "<mi>" + std::string(name) + "</mi><mo stretchy=\"false\">(</mo><mn>" + a +
         "</mn><mo>|</mo><mn>" + b + "</mn><mo>|</mo><mn>" + c +
         "</mn><mo stretchy=\"false\">)</mo>";
}

TEST(SheetFormats, HtmlShowsEveryPointAndStep) {
  const std::string html = two_exercise_sheet(SheetFormat::kHtml);
  expect_all_in(html,
                {mathml_point("R", "10", "7", "−10"), mathml_point("R", "8", "10", "9"),
                 "<mfrac><mrow><mn>−75</mn></mrow><mrow><mn>75</mn></mrow></mfrac></mrow><mo>=</mo>"
                 "<mrow><mn>−1</mn></mrow>",
                 "<mfrac><mrow><mn>75</mn></mrow><mrow><mn>75</mn></mrow></mfrac></mrow><mo>=</mo>"
                 "<mrow><mn>1</mn></mrow>",
                 mathml_point("F", "2", "−3", "−4"), mathml_point("F", "0", "7", "10"), "Fußpunkt",
                 "aria-label=\"Skizze zu Aufgabe 2\""});
  // Nothing of the plain text's program notation.
  for (const char* program : {"sqrt(", "^2", " * "}) {
    EXPECT_EQ(html.find(program), std::string::npos) << program;
  }
}

TEST(SheetFormats, LatexShowsEveryPointAndStep) {
  const std::string latex = two_exercise_sheet(SheetFormat::kLatex);
  expect_all_in(latex,
                {"$R(10 \\mid 7 \\mid -10)$", "$R(8 \\mid 10 \\mid 9)$", "\\frac{-75}{75} = -1",
                 "\\frac{75}{75} = 1", "= \\begin{pmatrix}2\\\\-3\\\\-4\\end{pmatrix}",
                 "$F(0 \\mid 7 \\mid 10)$", "\\newpage", "\\end{document}"});
}

TEST(SheetFormats, MoodleAsksForEveryFootPoint) {
  const std::string moodle = two_exercise_sheet(SheetFormat::kMoodle);
  // The question texts are HTML escaped into XML: "<" is "&lt;", "&" is "&amp;". What a learner
  // may copy into a field has the hyphen-minus; the solution, only read, the minus sign.
  expect_all_in(moodle, {"R(10 | 7 | -10)", "R(8 | 10 | 9)", "{1:NUMERICAL:=2:0#Richtig",
                         "{1:NUMERICAL:=-3:0#Richtig", "{1:NUMERICAL:=-4:0#Richtig",
                         "{1:NUMERICAL:=10:0#Richtig", "= −75 / 75 = −1&lt;/li&gt;",
                         "Seed 7, Aufgabe 2", "Fußpunkt"});
}

// Every piece that a form fills into a template of its numbers is what the form's own rendering
// writes: each form, with and without its templates, on settings whose exercises take numbers
// of every sign pattern, with the mirror point and with lines of their own, in groups, and with
// a seed that has the digits of a marker.
TEST(SheetFormats, TemplatesWriteWhatTheFormsRender) {
  const Parameters lines[] = {
      make_parameters({1, 2, 3}, {-1, 5, 7}, -12, 12),
      make_parameters({0, 0, 0}, {2, 1, 1}, -6, 6),  // a view other than the school's
      make_parameters({-3, 4, -5}, {1, -2, 2}, -9, 9),
      make_parameters({0, 0, 0}, {2, 1, 2}, -9, 9),  // whole distances among them
  };
  for (const SheetFormatEntry& form : kSheetFormats) {
    for (const bool own_lines : {false, true}) {
      for (const bool mirror : {false, true}) {
        std::string sheets[2];
        for (int direct = 0; direct < 2; ++direct) {
          std::ostringstream out;
          {
            const std::unique_ptr<SheetWriter> writer = form.make_writer(out);
            if (direct == 1) writer->render_directly();
            SheetHeader header;
            header.title = "Probe";
            header.parameters = lines[0];
            header.own_lines = own_lines;
            header.mirror = mirror;
            header.seed = 7315000000000000001;  // the digits of a template's marker
            header.groups = 2;
            header.available.exact = 1000;
            writer->begin(header);
            auto pass = [&](void (SheetWriter::*begin)(int),
                            void (SheetWriter::*write)(const SheetEntry&)) {
              for (int group = 0; group < 2; ++group) {
                (writer.get()->*begin)(group);
                std::uint64_t number = 0;
                for (const Parameters& line : lines) {
                  if (!own_lines && !(line == lines[0])) continue;
                  const WholeSetting setting = whole_setting(line);
                  for (const auto& [R, e] : pool_of(line)) {
                    (writer.get()->*write)({++number, group, line, setting, e});
                  }
                }
              }
            };
            pass(&SheetWriter::begin_exercises, &SheetWriter::exercise);
            if (writer->has_solution_section()) {
              pass(&SheetWriter::begin_solutions, &SheetWriter::solution);
            }
            writer->end();
          }
          sheets[direct] = out.str();
        }
        ASSERT_GT(sheets[1].size(), 20000u) << form.name;
        // The first difference, where there is one, to see what a template got wrong.
        const auto [first, _] =
            std::mismatch(sheets[0].begin(), sheets[0].end(), sheets[1].begin(), sheets[1].end());
        const auto at = static_cast<std::size_t>(first - sheets[0].begin());
        EXPECT_EQ(sheets[0], sheets[1])
            << form.name << (own_lines ? ", own lines" : "") << (mirror ? ", mirror" : "")
            << ": differs at " << at << ": " << sheets[0].substr(at > 40 ? at - 40 : 0, 120);
      }
    }
  }
}

}  // namespace
}  // namespace aufgaben
