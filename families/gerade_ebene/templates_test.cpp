// Every piece that a form fills into a template of its numbers is what the form's own rendering
// writes: each form, with and without its templates, on sheets of many exercises of each case,
// with planes whose coefficients are 0, +-1 and others of either sign, in each of the plane's
// forms and with planes of their own, in groups, with a seed that has the digits of a marker.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "families/gerade_ebene/family.h"
#include "sheet/formats/sheet_writers.h"

namespace aufgaben::gerade_ebene {
namespace {

struct Given {
  std::string_view name;
  OptionValue value;
};

// The family's side of a sheet with the options `given`, on the range lower..upper, and its
// selection of `size` exercises.
std::unique_ptr<FamilySheet> sheet_of(const std::vector<Given>& given, std::int32_t lower,
                                      std::int32_t upper, std::vector<GivenOption>& options) {
  for (const Given& g : given) {
    for (const OptionRow& row : family().options()) {
      if (row.name == g.name) options.push_back({&row, g.value});
    }
  }
  SheetRequest request;
  request.lower = lower;
  request.upper = upper;
  request.count = 1;
  request.given = options;
  EXPECT_FALSE(family().check(request)) << family().check(request)->message;
  return family().make_sheet(request);
}

OptionValue plane(std::int64_t n1, std::int64_t n2, std::int64_t n3, std::int64_t C) {
  return {.numbers = {n1, n2, n3, C}};
}
OptionValue form(std::size_t which) { return {.choices = {which}}; }

TEST(LinePlaneTemplates, WriteWhatTheFormsRender) {
  const struct {
    const char* what;
    std::vector<Given> given;
    std::int32_t lower, upper;
  } settings[] = {
      {"built-in plane", {}, -12, 12},
      {"coefficients 1, 0, -1", {{"--ebene", plane(1, 0, -1, -4)}}, -9, 9},
      {"coefficients -3, -1, 0", {{"--ebene", plane(-3, -1, 0, 5)}}, -9, 9},
      {"normal form", {{"--ebene", plane(-3, 4, -5, 2)}, {"--ebenenform", form(1)}}, -9, 9},
      {"parameter form, n not primitive",
       {{"--ebene", plane(2, -4, 6, 8)}, {"--ebenenform", form(2)}},
       -9,
       9},
      {"own planes", {{"--zufallsebenen", {}}}, -9, 9},
      {"own planes, normal form", {{"--zufallsebenen", {}}, {"--ebenenform", form(1)}}, -9, 9},
      {"own planes, parameter form", {{"--zufallsebenen", {}}, {"--ebenenform", form(2)}}, -9, 9},
  };
  constexpr std::uint64_t kExercises = 160;
  for (const auto& setting : settings) {
    std::vector<GivenOption> options;
    const std::unique_ptr<FamilySheet> family =
        sheet_of(setting.given, setting.lower, setting.upper, options);
    const std::unique_ptr<ExerciseSelection> selection = family->select(2 * kExercises, 11, 2);
    ASSERT_EQ(selection->size(), 2 * kExercises) << setting.what;
    for (const SheetFormatEntry& entry : kSheetFormats) {
      std::string sheets[2];
      for (int direct = 0; direct < 2; ++direct) {
        std::ostringstream out;
        {
          const std::unique_ptr<SheetWriter> writer = entry.make_writer(out);
          if (direct == 1) writer->render_directly();
          SheetHeader header;
          header.title = "Probe";
          header.family = family.get();
          header.seed = 7315000000000000001;  // the digits of a template's marker
          header.groups = 2;
          header.exercises = kExercises;
          header.available.exact = 1000;
          writer->begin(header);
          ExerciseItem room;
          auto pass = [&](void (SheetWriter::*begin)(int),
                          void (SheetWriter::*write)(const SheetEntry&)) {
            for (int group = 0; group < 2; ++group) {
              (writer.get()->*begin)(group);
              for (std::uint64_t i = 0; i < kExercises; ++i) {
                selection->item(static_cast<std::size_t>(group * kExercises + i), room);
                (writer.get()->*write)(SheetEntry(i + 1, group, *family, room));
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
      ASSERT_GT(sheets[1].size(), 20000u) << entry.name;
      const auto [first, _] =
          std::mismatch(sheets[0].begin(), sheets[0].end(), sheets[1].begin(), sheets[1].end());
      const auto at = static_cast<std::size_t>(first - sheets[0].begin());
      EXPECT_EQ(sheets[0], sheets[1]) << setting.what << ", " << entry.name << ": differs at " << at
                                      << ": " << sheets[0].substr(at > 60 ? at - 60 : 0, 160);
    }
  }
}

}  // namespace
}  // namespace aufgaben::gerade_ebene
