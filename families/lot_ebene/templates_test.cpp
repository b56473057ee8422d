// Every piece that a form fills into a template of its numbers is what the form's own rendering
// writes: each form, with and without its templates, on settings whose exercises take numbers
// of every sign pattern and every shape of the steps (s whole and a fraction, d whole, a root and
// a root of factor 1, each form of E, the classes of the coefficients of planes of their own),
// with the mirror point and without, in two groups, and with a seed that has the digits of a
// template's marker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "families/lot_ebene/family.h"
#include "sheet/formats/sheet_writers.h"
#include "sheet/sheet_options.h"

namespace aufgaben::lot_ebene {
namespace {

TEST(LotEbeneTemplates, TemplatesWriteWhatTheFormsRender) {
  const std::vector<std::vector<std::string_view>> settings = {
      {"--grenzen=-9,9", "--spiegelpunkt"},
      {"--grenzen=-9,9", "--ebene=2,4,4,6", "--spiegelpunkt"},
      {"--grenzen=-9,9", "--ebene=1,-2,3,4", "--ebenenform=normalen"},
      {"--grenzen=-9,9", "--ebene=-1,0,2,1", "--ebenenform=parameter", "--spiegelpunkt"},
      {"--zufallsebenen", "--anzahl=300", "--seed=1", "--grenzen=-9,9", "--spiegelpunkt"},
      {"--zufallsebenen", "--ebenenform=normalen", "--anzahl=200", "--seed=2"},
      {"--zufallsebenen", "--ebenenform=parameter", "--anzahl=200", "--seed=3", "--spiegelpunkt"},
      {"--zufallsebenen", "--ganzer-abstand", "--anzahl=200", "--seed=4", "--richtungsgrenze=9"},
  };
  for (std::vector<std::string_view> arguments : settings) {
    std::string where;
    for (const std::string_view a : arguments) where += std::string(a) + " ";
    arguments.insert(arguments.begin(), "--aufgabe=lot-ebene");
    const ParsedOptions parsed = parse_sheet_options(arguments);
    ASSERT_TRUE(parsed.options) << where << parsed.error;
    const std::unique_ptr<FamilySheet> family =
        parsed.options->family->make_sheet(parsed.options->request());
    const std::optional<std::uint64_t> count =
        parsed.options->count ? std::optional<std::uint64_t>(*parsed.options->count) : std::nullopt;
    const std::unique_ptr<ExerciseSelection> selection = family->select(count, 17, 1);
    // The exercises, each made once into a room of its own: the family's record of an exercise
    // is plain data, copied as its bytes.
    std::vector<std::unique_ptr<ExerciseItem>> items;
    const auto keep = [&](const ExerciseItem& item) {
      items.push_back(std::make_unique<ExerciseItem>());
      std::memcpy(static_cast<void*>(items.back().get()), &item, sizeof(ExerciseItem));
      return true;
    };
    if (selection->drawn()) {
      for (std::size_t i = 0; i < selection->size(); ++i) {
        ExerciseItem room;
        selection->item(i, room);
        keep(room);
      }
    } else {
      selection->for_each(keep);
    }
    ASSERT_GT(items.size(), 50u) << where;
    for (const SheetFormatEntry& form : kSheetFormats) {
      std::string sheets[2];
      for (int direct = 0; direct < 2; ++direct) {
        std::ostringstream out;
        {
          const std::unique_ptr<SheetWriter> writer = form.make_writer(out);
          if (direct == 1) writer->render_directly();
          SheetHeader header;
          header.title = "Probe";
          header.family = family.get();
          header.seed = 7315000000000000001;  // the digits of a template's marker
          header.exercises = items.size();
          header.groups = 2;
          header.available.exact = 1000;
          writer->begin(header);
          const auto pass = [&](void (SheetWriter::*begin)(int),
                                void (SheetWriter::*write)(const SheetEntry&)) {
            for (int group = 0; group < 2; ++group) {
              (writer.get()->*begin)(group);
              for (std::size_t i = 0; i < items.size(); ++i) {
                (writer.get()->*write)(SheetEntry(i + 1, group, *family, *items[i]));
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
      EXPECT_EQ(sheets[0], sheets[1]) << where << form.name << ": differs at " << at << ": "
                                      << sheets[0].substr(at > 40 ? at - 40 : 0, 120);
    }
  }
}

}  // namespace
}  // namespace aufgaben::lot_ebene
