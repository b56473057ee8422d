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

  const SheetPool pool{options.parameters, options.all_candidates, options.least_t};
  if (options.count_only) {
    const PoolSize n = count_exercises(pool, kCountPrecision, kCountTrials);
    out << count_text(n) << (n.estimated ? ", " + precision_text(n) : "") << "\n";
    return out.flush() ? 0 : 1;
  }

  std::optional<std::uint64_t> seed;
  if (options.count) seed = options.seed ? *options.seed : environment.random_seed();
  const int groups = options.groups;
  // Every group's exercises are drawn at once, so that the groups differ while the pool allows.
  std::optional<std::uint64_t> total;
  if (seed) {
    total = static_cast<std::uint64_t>(*options.count) * static_cast<std::uint64_t>(groups);
    if (*total / static_cast<std::uint64_t>(groups) != static_cast<std::uint64_t>(*options.count)) {
      total = UINT64_MAX;
    }
  }
  const SheetSelection selection =
      options.random_lines
          ? SheetSelection::with_random_lines(pool, options.direction_bound, *total, *seed)
          : SheetSelection(pool, total, seed.value_or(0));
  if (selection.empty()) {
    err << "aufgabenblatt: mit diesen Einstellungen gibt es keine Aufgabe (kein Punkt R mit "
           "ganzzahligem Lot auf g im Bereich)\n";
    return kNoExercise;
  }
  const PoolSize& available = selection.available();
  // Each group's exercises: its own share of the drawn ones; where they do not reach, the
  // groups take them round, each group's still distinct.
  const std::uint64_t drawn = selection.size();
  std::uint64_t per_group = 0;
  if (seed) {
    per_group = std::min<std::uint64_t>(static_cast<std::uint64_t>(*options.count), drawn);
    if (drawn < *total && groups > 1 && drawn > per_group) {
      err << "aufgabenblatt: " << drawn << " Aufgaben reichen nicht fuer " << groups
          << " Gruppen zu je " << *options.count
          << " verschiedenen; manche Aufgaben kommen in mehreren Gruppen vor.\n";
    }
    if (per_group < static_cast<std::uint64_t>(*options.count)) {
      err << "aufgabenblatt: es gibt nur " << drawn << " Aufgaben, nicht " << *options.count << "; "
          << (groups > 1 ? "jede Gruppe" : "das Blatt") << " enthaelt alle.\n";
    }
  }
  auto item_of = [&](int group, std::uint64_t i) {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(group) * per_group + i) % drawn);
  };
  const bool long_listing = !seed && (available.estimated || available.exact > kLongListing);
  if (long_listing) {
    err << "aufgabenblatt: das Blatt enthaelt " << count_text(available)
        << (options.all_candidates ? " Kandidaten" : " Aufgaben")
        << (available.estimated ? " (" + precision_text(available) + ")" : "") << ".\n";
  }

  const std::unique_ptr<SheetWriter> writer = make_sheet_writer(options.format, out);
  SheetHeader header;
  header.title = options.title;
  header.parameters = options.parameters;
  header.own_lines = options.random_lines;
  header.least_t = options.least_t;
  header.seed = seed;
  header.exercises = per_group;
  header.available = available;
  header.all_candidates = options.all_candidates;
  header.groups = groups;
  header.part = options.part;
  writer->begin(header);
  // One pass for the exercises and, where the form has them, one for the solutions; each
  // exercise's solution is worked out once per pass and handed over with it. A long listing
  // reports how far it has come.
  const bool exercises = options.part != SheetPart::kSolutions || !writer->has_solution_section();
  const bool solutions = options.part != SheetPart::kExercises && writer->has_solution_section();
  const double total_written =
      (available.estimated ? available.estimate : static_cast<double>(available.exact)) *
      (exercises + solutions);
  std::uint64_t written = 0;
  auto pass = [&](void (SheetWriter::*begin)(int), void (SheetWriter::*write)(const SheetEntry&)) {
    for (int group = 0; group < groups; ++group) {
      (writer.get()->*begin)(group);
      std::uint64_t number = 0;
      auto write_one = [&](const Parameters& line, const Exercise& e) {
        const WorkedSolution solution = work_out(whole_setting(line), exact_whole(e.R));
        (writer.get()->*write)({++number, group, line, e, solution});
        if (long_listing && environment.progress && ++written % 4096 == 0) {
          environment.progress(std::min(0.99, static_cast<double>(written) / total_written));
        }
        return out.good();
      };
      if (selection.drawn()) {
        for (std::uint64_t i = 0; i < per_group; ++i) {
          const SheetItem item = selection.item(item_of(group, i));
          if (!write_one(item.line, item.exercise)) break;
        }
      } else {
        selection.for_each([&](const Exercise& e) { return write_one(options.parameters, e); });
      }
    }
  };
  if (exercises) pass(&SheetWriter::begin_exercises, &SheetWriter::exercise);
  if (solutions) pass(&SheetWriter::begin_solutions, &SheetWriter::solution);
  writer->end();
  if (long_listing && environment.progress) environment.progress(1.0);
  return out.flush() ? 0 : 1;
}

}  // namespace aufgaben
