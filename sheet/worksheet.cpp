#include "sheet/worksheet.h"

#include <algorithm>
#include <optional>

#include "search/worked_solution.h"
#include "sheet/formats/number_text.h"
#include "sheet/formats/sheet_writers.h"
#include "sheet/selection.h"
#include "sheet/sheet_options.h"

namespace aufgaben {
namespace {

constexpr std::string_view kVersion = "aufgabenblatt 1.0.0\n";
constexpr int kNoExercise = 3;
// --zaehlen estimates to 1 %, with at most this many draws (about a second).
constexpr double kCountPrecision = 0.01;
constexpr std::uint64_t kCountTrials = 1 << 18;
// Beyond this many the tool says up front how long the listing is.
constexpr std::uint64_t kLongListing = 5000;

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

  if (options.count_only) {
    const PoolSize n =
        count_exercises(options.parameters, options.all_candidates, kCountPrecision, kCountTrials);
    out << count_text(n) << (n.estimated ? ", " + precision_text(n) : "") << "\n";
    return out.flush() ? 0 : 1;
  }

  std::optional<std::uint64_t> seed;
  if (options.count) seed = options.seed ? *options.seed : environment.random_seed();
  std::optional<std::uint64_t> size;
  if (seed) size = static_cast<std::uint64_t>(*options.count);
  const SheetSelection selection(options.parameters, options.all_candidates, size,
                                 seed.value_or(0));
  if (selection.empty()) {
    err << "aufgabenblatt: mit diesen Einstellungen gibt es keine Aufgabe (kein Punkt R mit "
           "ganzzahligem Lot auf g im Bereich)\n";
    return kNoExercise;
  }
  const PoolSize& available = selection.available();
  if (size && selection.size() < *size) {
    err << "aufgabenblatt: es gibt nur " << selection.size() << " Aufgaben, nicht " << *size
        << "; das Blatt enthaelt alle.\n";
  }
  const bool long_listing = !size && (available.estimated || available.exact > kLongListing);
  if (long_listing) {
    err << "aufgabenblatt: das Blatt enthaelt " << count_text(available)
        << (options.all_candidates ? " Kandidaten" : " Aufgaben")
        << (available.estimated ? " (" + precision_text(available) + ")" : "") << ".\n";
  }

  const std::unique_ptr<SheetWriter> writer = make_sheet_writer(options.format, out);
  writer->begin({options.parameters, seed, selection.size(), available, options.all_candidates});
  // One pass for the exercises and, where the form has them, one for the solutions; each
  // exercise's solution is worked out once per pass and handed over with it. A long listing
  // reports how far it has come.
  const int passes = writer->has_solution_section() ? 2 : 1;
  const double total =
      (available.estimated ? available.estimate : static_cast<double>(available.exact)) * passes;
  std::uint64_t written = 0;
  auto pass = [&](void (SheetWriter::*write)(const SheetEntry&)) {
    std::uint64_t number = 0;
    selection.for_each([&](const Exercise& e) {
      const WorkedSolution solution = work_out(options.parameters, e);
      (writer.get()->*write)({++number, e, solution});
      if (long_listing && environment.progress && ++written % 4096 == 0) {
        environment.progress(std::min(0.99, static_cast<double>(written) / total));
      }
      return out.good();
    });
  };
  pass(&SheetWriter::exercise);
  if (writer->has_solution_section()) {
    writer->begin_solutions();
    pass(&SheetWriter::solution);
  }
  writer->end();
  if (long_listing && environment.progress) environment.progress(1.0);
  return out.flush() ? 0 : 1;
}

}  // namespace aufgaben
