// Each printable and importable form, in process: a sheet of two exercises holds every R, t and
// F in the notation of that form. (The consumer tests hand the same forms to Chromium, pdflatex
// and xmllint, where those are installed.)
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "families/lot_gerade/family.h"
#include "families/lot_gerade/selection.h"
#include "search/search_testing.h"
#include "search/worked_solution.h"
#include "sheet/formats/sheet_words.h"
#include "sheet/formats/sheet_writers.h"

namespace aufgaben::lot_gerade {
namespace {

// The family's side of a sheet of `line` with the flags among its options.
std::unique_ptr<FamilySheet> sheet_of(const Parameters& line,
                                      const std::vector<std::string_view>& flags = {}) {
  std::vector<GivenOption> given;
  auto add = [&](std::string_view name, std::vector<std::int64_t> numbers) {
    for (const OptionRow& row : family().options()) {
      if (row.name == name) given.push_back({&row, {.numbers = std::move(numbers)}});
    }
  };
  add("--aufpunkt", {static_cast<std::int64_t>(line.A[1]), static_cast<std::int64_t>(line.A[2]),
                     static_cast<std::int64_t>(line.A[3])});
  add("--richtung", {static_cast<std::int64_t>(line.w[1]), static_cast<std::int64_t>(line.w[2]),
                     static_cast<std::int64_t>(line.w[3])});
  for (const std::string_view flag : flags) add(flag, {});
  SheetRequest request;
  request.lower = line.lower;
  request.upper = line.upper;
  request.given = given;
  return family().make_sheet(request);
}

// Writes `item` of `line` through `write` of `writer`, as the exercise numbered `number`.
void write_item(SheetWriter& writer, void (SheetWriter::*write)(const SheetEntry&),
                const FamilySheet& family, std::uint64_t number, int group, const Parameters& line,
                const Exercise& e) {
  ExerciseItem room;
  room.make<Item>(Item{line, e});
  (writer.*write)(SheetEntry(number, group, family, room));
}

// The first and the last exercise of the built-in settings: t = -1 and t = 1.
std::string two_exercise_sheet(SheetFormat format) {
  const Parameters p;
  const std::vector<Exercise> all = exercises_of(p);
  const std::vector<Exercise> chosen = {all.front(), all.back()};
  std::ostringstream out;
  const std::unique_ptr<SheetWriter> writer = make_sheet_writer(format, out);
  const std::unique_ptr<FamilySheet> family = sheet_of(p);
  SheetHeader header;
  header.title = std::string(lot_gerade::family().sheet_title());
  header.seed = 7;
  header.exercises = 2;
  header.available.exact = 57;
  header.family = family.get();
  writer->begin(header);
  auto pass = [&](void (SheetWriter::*write)(const SheetEntry&)) {
    for (std::size_t i = 0; i < chosen.size(); ++i) {
      write_item(*writer, write, *family, i + 1, 0, p, chosen[i]);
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

TEST(LineFormats, HtmlShowsEveryPointAndStep) {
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

TEST(LineFormats, LatexShowsEveryPointAndStep) {
  const std::string latex = two_exercise_sheet(SheetFormat::kLatex);
  expect_all_in(latex,
                {"$R(10 \\mid 7 \\mid -10)$", "$R(8 \\mid 10 \\mid 9)$", "\\frac{-75}{75} = -1",
                 "\\frac{75}{75} = 1", "= \\begin{pmatrix}2\\\\-3\\\\-4\\end{pmatrix}",
                 "$F(0 \\mid 7 \\mid 10)$", "\\newpage", "\\end{document}"});
}

TEST(LineFormats, MoodleAsksForEveryFootPoint) {
  const std::string moodle = two_exercise_sheet(SheetFormat::kMoodle);
  // The question texts are HTML in CDATA sections. What a learner may copy into a field has the
  // hyphen-minus; the solution, only read, the minus sign.
  expect_all_in(moodle, {"R(10 | 7 | -10)", "R(8 | 10 | 9)", "{1:NUMERICAL:=2:0#Richtig",
                         "{1:NUMERICAL:=-3:0#Richtig", "{1:NUMERICAL:=-4:0#Richtig",
                         "{1:NUMERICAL:=10:0#Richtig", "= −75 / 75 = −1</li>",
                         "<questiontext format=\"html\"><text><![CDATA[<p>", "Seed 7, Aufgabe 2",
                         "Fußpunkt"});
}

// Every piece that a form fills into a template of its numbers is what the form's own rendering
// writes: each form, with and without its templates, on settings whose exercises take numbers
// of every sign pattern, with the mirror point and with lines of their own, in groups, and with
// a seed that has the digits of a marker.
TEST(LineFormats, TemplatesWriteWhatTheFormsRender) {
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
            std::vector<std::string_view> flags;
            if (own_lines) flags.push_back("--zufallsgeraden");
            if (mirror) flags.push_back("--spiegelpunkt");
            const std::unique_ptr<FamilySheet> family = sheet_of(lines[0], flags);
            SheetHeader header;
            header.title = "Probe";
            header.family = family.get();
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
                  for (const auto& [R, e] : pool_of(line)) {
                    write_item(*writer, write, *family, ++number, group, line, e);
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
}  // namespace aufgaben::lot_gerade
