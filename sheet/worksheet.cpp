#include "sheet/worksheet.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <optional>
#include <string>

#include "search/whole_distance.h"
#include "search/worked_solution.h"
#include "sheet/formats/formula.h"
#include "sheet/formats/number_text.h"
#include "sheet/formats/sheet_writers.h"
#include "sheet/selection.h"
#include "sheet/sheet_options.h"
#include "engine/side_by_side.h"
#include "sheet/string_sink.h"

namespace aufgaben {
namespace {

constexpr std::string_view kVersion = "aufgabenblatt 1.0.0\n";
constexpr int kBadOptions = 2;
constexpr int kNoExercise = 3;
// --zaehlen estimates to 1 %, with at most this many draws (under half a second).
constexpr double kCountPrecision = 0.01;
constexpr std::uint64_t kCountTrials = 1 << 23;
// Beyond this many the tool says up front how long the listing is.
constexpr std::uint64_t kLongListing = 5000;

int finish(std::ostream& out) { return out.flush() ? 0 : 1; }

// Which exercise goes where. A drawn sheet draws every group's exercises at once, so that the
// groups differ while the pool allows; each group takes its own share of them, and where they
// do not reach, the groups take them round, each group's still distinct.
struct SheetPlan {
  std::optional<std::uint64_t> seed;  // for a drawn sheet
  std::uint64_t asked = 0;            // per group
  int groups = 1;
  std::uint64_t total = 0;  // to draw for all groups: asked * groups, saturated
  std::uint64_t drawn = 0;  // what the selection holds
  std::uint64_t per_group = 0;

  // The place in the selection of exercise i of `group`.
  std::size_t item(int group, std::uint64_t i) const {
    assert(drawn > 0 && i < per_group);
    // Within the selection unless the groups take it round.
    const std::uint64_t place = static_cast<std::uint64_t>(group) * per_group + i;
    return static_cast<std::size_t>(place < drawn ? place : place % drawn);
  }
};

SheetPlan plan_sheet(const SheetOptions& options, const WorksheetEnvironment& environment) {
  SheetPlan plan;
  plan.groups = options.groups;
  if (!options.count) return plan;
  plan.seed = options.seed ? *options.seed : environment.random_seed();
  plan.asked = static_cast<std::uint64_t>(*options.count);
  const auto groups = static_cast<std::uint64_t>(plan.groups);
  plan.total = plan.asked > UINT64_MAX / groups ? UINT64_MAX : plan.asked * groups;
  return plan;
}

// Each group's share of what was drawn, and the notes on stderr where it is less than asked;
// `whole_pool` says that what was drawn is all there is (not where the draw gave up early,
// which says so itself).
void share_out(SheetPlan& plan, std::uint64_t drawn, bool whole_pool, std::ostream& err) {
  plan.drawn = drawn;
  if (!plan.seed) return;
  plan.per_group = std::min(plan.asked, drawn);
  if (drawn < plan.total && plan.groups > 1 && drawn > plan.per_group) {
    err << "aufgabenblatt: " << drawn << " Aufgaben reichen nicht für " << plan.groups
        << " Gruppen zu je " << plan.asked
        << " verschiedenen; manche Aufgaben kommen in mehreren Gruppen vor.\n";
  }
  if (plan.per_group < plan.asked && whole_pool) {
    err << "aufgabenblatt: es gibt nur " << drawn << " Aufgaben, nicht " << plan.asked << "; "
        << (plan.groups > 1 ? "jede Gruppe" : "das Blatt") << " enthält alle.\n";
  }
}

SheetHeader sheet_header(const SheetOptions& options, const SheetPlan& plan,
                         const PoolSize& available) {
  SheetHeader header;
  header.title = options.title;
  header.parameters = options.parameters;
  header.own_lines = options.random_lines;
  header.least_t = options.least_t;
  header.seed = plan.seed;
  header.exercises = plan.per_group;
  header.available = available;
  header.all_candidates = options.all_candidates;
  header.groups = plan.groups;
  header.part = options.part;
  header.mirror = options.mirror;
  header.whole_distance = options.whole_distance;
  return header;
}

// Writes the entries of a sheet through one writer, with the line of the last of them as whole
// numbers, made anew only where an exercise has a line of its own.
class EntryWriter {
 public:
  EntryWriter(SheetWriter& writer, const Parameters& line)
      : writer_(writer), line_(line), setting_(whole_setting(line)) {}

  void write(void (SheetWriter::*write)(const SheetEntry&), std::uint64_t number, int group,
             const Parameters& line, const Exercise& e) {
    if (!(line == line_)) {
      line_ = line;
      setting_ = whole_setting(line);
    }
    (writer_.*write)({number, group, line, setting_, e});
  }
  // Exercises first to last - 1 of `group` of a drawn sheet.
  void write_drawn(void (SheetWriter::*write)(const SheetEntry&), const SheetPlan& plan,
                   const SheetSelection& selection, int group, std::uint64_t first,
                   std::uint64_t last, const std::ostream& out) {
    for (std::uint64_t i = first; i < last && out.good(); ++i) {
      const SheetItem item = selection.item(plan.item(group, i));
      this->write(write, i + 1, group, item.line, item.exercise);
    }
  }

 private:
  SheetWriter& writer_;
  Parameters line_;
  WholeSetting setting_;
};

// A writer of the same form and header that writes parts of a sheet into strings, beside the
// sheet's own (engine/side_by_side.h).
struct HelperWriter {
  HelperWriter(SheetFormat format, const SheetHeader& header, const Parameters& line)
      : stream(&sink), writer(make_sheet_writer(format, stream)), entries(*writer, line) {
    // Its head is written and dropped: the writer is begun, as its entries may need.
    writer->begin(header);
    writer->hand_over();
  }
  StringSink sink;
  std::ostream stream;
  std::unique_ptr<SheetWriter> writer;
  EntryWriter entries;
};

// The sheet itself: one pass for the exercises and, where the form has them, one for the
// solutions; each exercise's solution is worked out once per pass and handed over with it. A
// long listing reports how far it has come. A large drawn sheet is written on every core, in
// parts of environment.exercises_per_part exercises, each by a writer of its own, and taken in
// order: the same bytes as on one.
void write_sheet(const SheetOptions& options, const SheetPlan& plan,
                 const SheetSelection& selection, bool long_listing, std::ostream& out,
                 const WorksheetEnvironment& environment) {
  const std::unique_ptr<SheetWriter> writer = make_sheet_writer(options.format, out);
  const PoolSize& available = selection.available();
  const SheetHeader header = sheet_header(options, plan, available);
  writer->begin(header);
  const bool exercises = options.part != SheetPart::kSolutions || !writer->has_solution_section();
  const bool solutions = options.part != SheetPart::kExercises && writer->has_solution_section();
  const double total_written =
      (available.estimated ? available.estimate : static_cast<double>(available.exact)) *
      (exercises + solutions);
  std::uint64_t written = 0;
  EntryWriter entries(*writer, options.parameters);
  const std::uint64_t per_part = environment.exercises_per_part;
  const bool side_by_side = selection.drawn() && per_part > 0 && plan.per_group > 2 * per_part &&
                            writer->writes_entries_alone() && environment.threads > 1;
  std::vector<std::unique_ptr<HelperWriter>> helpers;
  if (side_by_side) {
    // One for each helper thread and one for this thread's parts that wait for their turn.
    for (unsigned h = 0; h < environment.threads; ++h) {
      helpers.push_back(std::make_unique<HelperWriter>(options.format, header, options.parameters));
    }
  }
  auto pass = [&](void (SheetWriter::*begin)(int), void (SheetWriter::*write)(const SheetEntry&)) {
    for (int group = 0; group < plan.groups; ++group) {
      (writer.get()->*begin)(group);
      if (side_by_side) {
        const std::uint64_t parts = (plan.per_group + per_part - 1) / per_part;
        auto part_end = [&](std::size_t part) {
          return std::min<std::uint64_t>(plan.per_group, (part + 1) * per_part);
        };
        // What the helpers' parts add to the piece at the sheet's end, each part's in its place.
        std::vector<std::string> closing(static_cast<std::size_t>(parts));
        make_in_turn(
            environment.threads, static_cast<std::size_t>(parts),
            [&](std::size_t part) {
              entries.write_drawn(write, plan, selection, group, part * per_part, part_end(part),
                                  out);
              return out.good();
            },
            [&](unsigned h, std::size_t part, std::string& text) {
              HelperWriter& helper = *helpers[h];
              const WritingInto into(helper.sink, text);
              helper.entries.write_drawn(write, plan, selection, group, part * per_part,
                                         part_end(part), helper.stream);
              helper.writer->hand_over();
              helper.writer->take_closing_data(closing[part]);
            },
            [&](std::size_t part, const std::string& text) {
              writer->hand_over();
              out.write(text.data(), static_cast<std::streamsize>(text.size()));
              writer->add_closing_data(std::move(closing[part]));
              return out.good();
            });
      } else if (selection.drawn()) {
        entries.write_drawn(write, plan, selection, group, 0, plan.per_group, out);
      } else {
        std::uint64_t number = 0;
        selection.for_each([&](const Exercise& e) {
          entries.write(write, ++number, group, options.parameters, e);
          if (long_listing && environment.progress && ++written % 4096 == 0) {
            environment.progress(std::min(0.99, static_cast<double>(written) / total_written));
          }
          return out.good();
        });
      }
    }
  };
  if (exercises) pass(&SheetWriter::begin_exercises, &SheetWriter::exercise);
  if (solutions) pass(&SheetWriter::begin_solutions, &SheetWriter::solution);
  writer->end();
  if (long_listing && environment.progress) environment.progress(1.0);
}

}  // namespace

int run_worksheet(const std::vector<std::string_view>& arguments, std::ostream& out,
                  std::ostream& err, const WorksheetEnvironment& environment) {
  const ParsedOptions parsed = parse_sheet_options(arguments);
  if (!parsed.options) {
    err << "aufgabenblatt: " << parsed.error << "\n" << kUsageHint;
    return kBadOptions;
  }
  const SheetOptions& options = *parsed.options;
  if (options.help) {
    out << sheet_usage();
    return finish(out);
  }
  if (options.version) {
    out << kVersion;
    return finish(out);
  }

  const SheetPool pool{options.parameters, options.all_candidates, options.least_t,
                       options.whole_distance, options.mirror};
  // A line without directions of whole length has no exercise with a whole distance, on any
  // range (search/whole_distance.h): said at once, without a search.
  const WholeSetting line = whole_setting(options.parameters);
  const bool no_whole_lengths =
      options.whole_distance && !options.random_lines && !has_whole_length_directions(line.w);
  if (options.count_only) {
    if (no_whole_lengths) {
      out << "0\n";
      return finish(out);
    }
    const PoolSize n = count_exercises(pool, kCountPrecision, kCountTrials, environment.threads);
    out << count_text(n) << (n.estimated ? ", " + precision_text(n) : "") << "\n";
    return finish(out);
  }

  if (no_whole_lengths) {
    err << "aufgabenblatt: mit w = " << plain_text(column(line.w))
        << " hat kein Lot eine ganzzahlige Länge, in keinem Bereich: w · w = "
        << decimal(dot(line.w, line.w))
        << " ist keine Summe zweier Quadratzahlen, und nur dann gibt es senkrecht zu w Richtungen "
           "mit ganzzahliger Länge\n";
    return kNoExercise;
  }
  SheetPlan plan = plan_sheet(options, environment);
  // The parser lets lines of their own through only with --anzahl.
  assert(!options.random_lines || plan.seed.has_value());
  const SheetSelection selection =
      options.random_lines
          ? SheetSelection::with_random_lines(pool, options.direction_bound, plan.total, *plan.seed,
                                              environment.threads)
          : SheetSelection(pool, plan.seed ? std::optional(plan.total) : std::nullopt,
                           plan.seed.value_or(0), environment.threads);
  if (selection.too_large()) {
    err << "aufgabenblatt: --anzahl " << *options.count
        << (plan.groups > 1 ? " mal " + std::to_string(plan.groups) + " Gruppen" : "")
        << " ist zu viel: ein Blatt hält höchstens " << kMostExercises
        << " Aufgaben, und mit diesen Einstellungen gibt es " << count_text(selection.available())
        << "\n"
        << kUsageHint;
    return kBadOptions;
  }
  if (selection.empty() && selection.gave_up()) {
    // Lines whose draws ran out may have exercises that were not found.
    err << (selection.rare_lines() == 0
                ? "aufgabenblatt: keine der zufällig gezogenen Geraden hat eine Aufgabe im Bereich "
                : "aufgabenblatt: zu keiner der zufällig gezogenen Geraden fand sich eine Aufgabe "
                  "im Bereich ")
        << options.parameters.lower << " bis " << options.parameters.upper;
    if (selection.direction_reach() < 1) {
      err << " (der Bereich ist zu schmal für einen Schritt |t| ≥ " << options.least_t << ")\n";
    } else {
      err << " (gezogen wurden Richtungen mit Komponenten bis " << selection.direction_reach()
          << ", " << selection.futile_lines() << " Geraden nacheinander ohne Aufgabe";
      if (selection.rare_lines() == 0) {
        err << "; ein größerer Bereich oder eine kleinere --richtungsgrenze hilft)\n";
      } else {
        err << " oder, bei " << selection.rare_lines() << " von ihnen, ohne Treffer in je "
            << kLineTrials << " Ziehungen; engere Grenzen oder eine kleinere --richtungsgrenze "
            << "helfen)\n";
      }
    }
    return kNoExercise;
  }
  if (selection.gave_up()) {
    err << "aufgabenblatt: nach " << selection.size() << " Aufgaben fand sich zu "
        << selection.futile_lines()
        << " zufällig gezogenen Geraden nacheinander keine weitere; das Blatt enthält "
           "die gefundenen\n";
  }
  if (selection.too_rare() && selection.size() == 0) {
    err << "aufgabenblatt: in " << kRareTrials
        << " Ziehungen fand sich keine Aufgabe, die allen Bedingungen genügt; in so weiten "
           "Grenzen sind sie zu selten (engere Grenzen helfen)\n";
    return kNoExercise;
  }
  if (selection.empty()) {
    err << "aufgabenblatt: mit diesen Einstellungen gibt es keine Aufgabe (kein Punkt R mit "
           "ganzzahligem Lot auf g im Bereich"
        << (options.whole_distance ? " und ganzzahligem Abstand" : "")
        << (options.mirror ? ", dessen Spiegelpunkt im Bereich liegt" : "") << ")\n";
    return kNoExercise;
  }
  if (selection.too_rare()) {
    err << "aufgabenblatt: in " << kRareTrials << " Ziehungen fanden sich nur " << selection.size()
        << " Aufgaben, die allen Bedingungen genügen; in so weiten Grenzen sind sie zu selten "
           "(engere Grenzen helfen)\n";
  }
  share_out(plan, selection.size(), !selection.too_rare() && !selection.gave_up(), err);
  const PoolSize& available = selection.available();
  const bool long_listing = !plan.seed && (available.estimated || available.exact > kLongListing);
  if (long_listing) {
    err << "aufgabenblatt: das Blatt enthält " << count_text(available)
        << (options.all_candidates ? " Kandidaten" : " Aufgaben")
        << (available.estimated ? " (" + precision_text(available) + ")" : "") << ".\n";
  }
  write_sheet(options, plan, selection, long_listing, out, environment);
  return finish(out);
}

}  // namespace aufgaben
