#include "sheet/worksheet.h"

#include <optional>

#include "search/worked_solution.h"
#include "sheet/formats/sheet_writers.h"
#include "sheet/selection.h"
#include "sheet/sheet_options.h"

namespace aufgaben {
namespace {

constexpr std::string_view kVersion = "aufgabenblatt 1.0.0\n";

}  // namespace

int run_worksheet(const std::vector<std::string_view>& arguments, std::ostream& out,
                  std::ostream& err, const WorksheetEnvironment& environment) {
  const ParsedOptions parsed = parse_sheet_options(arguments);
  if (!parsed.options) {
    err << "aufgabenblatt: " << parsed.error << "\n" << kUsageHint;
    return 2;
  }
  const SheetOptions& options = *parsed.options;
  if (options.help) {
    out << sheet_usage();
    return out.flush() ? 0 : 1;
  }
  if (options.version) {
    out << kVersion;
    return out.flush() ? 0 : 1;
  }

  std::optional<std::uint64_t> seed;
  if (options.count) seed = options.seed ? *options.seed : environment.random_seed();
  std::optional<std::uint64_t> size;
  if (options.count) size = static_cast<std::uint64_t>(*options.count);
  SheetSelection selection(options.parameters, options.all_candidates, size, environment.progress);
  selection.first_pass(seed.value_or(0));
  if (options.count_only) {
    out << selection.available() << "\n";
    return out.flush() ? 0 : 1;
  }
  if (options.count && selection.size() < static_cast<std::uint64_t>(*options.count)) {
    err << "aufgabenblatt: es gibt nur " << selection.size() << " Aufgaben, nicht "
        << *options.count << "; das Blatt enthaelt alle.\n";
  }

  const std::unique_ptr<SheetWriter> writer = make_sheet_writer(options.format, out);
  writer->begin(
      {options.parameters, seed, selection.size(), selection.available(), options.all_candidates});
  // One pass for the exercises and, where the form has them, one for the solutions; each
  // exercise's solution is worked out once per pass and handed over with it.
  auto pass = [&](void (SheetWriter::*write)(const SheetEntry&)) {
    std::uint64_t number = 0;
    selection.for_each([&](const Exercise& e) {
      const WorkedSolution solution = work_out(options.parameters, e);
      (writer.get()->*write)({++number, e, solution});
      return out.good();
    });
  };
  pass(&SheetWriter::exercise);
  if (writer->has_solution_section()) {
    writer->begin_solutions();
    pass(&SheetWriter::solution);
  }
  writer->end();
  return out.flush() ? 0 : 1;
}

}  // namespace aufgaben
