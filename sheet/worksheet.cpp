#include "sheet/worksheet.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <optional>
#include <string>

#include "engine/calculator_free.h"
#include "engine/case_draw.h"
#include "engine/side_by_side.h"
#include "family/limits.h"
#include "sheet/class_test_about.h"
#include "sheet/formats/number_text.h"
#include "sheet/formats/sheet_writers.h"
#include "sheet/formats/svg_sketch.h"
#include "sheet/sheet_options.h"
#include "sheet/string_sink.h"

namespace aufgaben {
namespace {

constexpr std::string_view kVersion = "aufgabenblatt 1.0.0\n";
constexpr int kLostOutput = 1;
constexpr int kBadOptions = 2;
constexpr int kNoExercise = 3;
// --zaehlen estimates to 1 %, with at most as many draws as a thin pool gets for a sheet (a few
// seconds where each draw costs most, far less where the share of hits is not tiny).
constexpr double kCountPrecision = 0.01;
constexpr std::uint64_t kCountTrials = kRareTrials;
// Beyond this many the tool says how long the listing is.
constexpr std::uint64_t kLongListing = 5000;

// Hands everything to the output. Where it could not be written, that is the one line on
// `err` (the notes about the sheet would describe what nobody got); else the notes follow.
int finish(std::ostream& out, std::ostream& err, std::string_view notes = {}) {
  if (!out.flush()) {
    err << "aufgabenblatt: die Ausgabe konnte nicht geschrieben werden\n";
    return kLostOutput;
  }
  err << notes;
  return 0;
}

// "1 Aufgabe", "57 Aufgaben": a count with the word that agrees with it.
std::string counted(std::uint64_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// Whether a sheet of every exercise of a pool of `available` would hold more than a sheet may:
// by the count, or by the estimate (also where it only bounds the pool from above, so that the
// search, which may take ages to list a thin pool, is never started on that bound).
bool beyond_a_sheet(const PoolSize& available) {
  return available.estimated ? available.estimate > static_cast<double>(kMostExercises)
                             : available.exact > kMostExercises;
}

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

// The plan of part `p` of the sheet (its only one, or a family of a class test), drawn with
// `seed` where it is drawn.
SheetPlan plan_sheet(const SheetOptions& options, std::size_t p, std::uint64_t seed) {
  SheetPlan plan;
  plan.groups = options.groups;
  if (!options.parts[p].count) return plan;
  plan.seed = seed;
  plan.asked = static_cast<std::uint64_t>(*options.parts[p].count);
  const auto groups = static_cast<std::uint64_t>(plan.groups);
  plan.total = plan.asked > UINT64_MAX / groups ? UINT64_MAX : plan.asked * groups;
  return plan;
}

// Each group's share of what was drawn, and the notes where it is less than asked, added to
// `notes`; `whole_pool` says that what was drawn is all there is (not where the draw gave up
// early, which says so itself).
void share_out(SheetPlan& plan, std::uint64_t drawn, bool whole_pool, std::string& notes) {
  plan.drawn = drawn;
  if (!plan.seed) return;
  plan.per_group = std::min(plan.asked, drawn);
  if (drawn < plan.total && plan.groups > 1 && drawn > plan.per_group) {
    notes += "aufgabenblatt: " + std::to_string(drawn) + " Aufgaben reichen nicht für " +
             std::to_string(plan.groups) + " Gruppen zu je " + std::to_string(plan.asked) +
             " verschiedenen; manche Aufgaben kommen in mehreren Gruppen vor.\n";
  }
  if (plan.per_group < plan.asked && whole_pool) {
    notes += "aufgabenblatt: es gibt nur " + counted(drawn, "Aufgabe", "Aufgaben") + ", nicht " +
             std::to_string(plan.asked) + "; " + (plan.groups > 1 ? "jede Gruppe" : "das Blatt") +
             " enthält " + (drawn == 1 ? "sie" : "alle") + ".\n";
  }
}

// What a selection that came out short or empty says, and the status it ends with: 0 where the
// sheet is still written (the line is a note), 2 or 3 where there is none. One row for each
// outcome, the family's words in them.
struct OutcomeSentence {
  int status;
  std::string line;
};

std::optional<OutcomeSentence> outcome_sentence(const SelectionOutcome& o,
                                                const OutcomeWords& words,
                                                const SheetOptions& options,
                                                const SheetPlan& plan) {
  using Kind = SelectionOutcome::Kind;
  const std::string range = std::to_string(options.lower) + " bis " + std::to_string(options.upper);
  const std::string own(words.own_givens);
  switch (o.kind) {
    case Kind::kSheet:
      return std::nullopt;
    case Kind::kTooLarge: {
      // A pool bounded only from above may be small: the line says that its size is not known.
      const std::string most =
          " ein Blatt hält höchstens " + std::to_string(kMostExercises) +
          " Aufgaben, und mit diesen Einstellungen " +
          (o.available.at_most
               ? "lässt sich in kurzer Zeit nur sagen, dass es " + count_text(o.available) + " gibt"
               : "gibt es " + count_text(o.available));
      if (!plan.seed) {
        // A sheet without --anzahl is the whole pool.
        return OutcomeSentence{
            kBadOptions,
            "ohne --anzahl käme jede Aufgabe aufs Blatt, doch" + most +
                (o.available.estimated ? " (" + precision_text(o.available) + ")" : "") +
                "; --anzahl N wählt N davon aus\n" + std::string(kUsageHint)};
      }
      return OutcomeSentence{
          kBadOptions,
          "--anzahl " + std::to_string(plan.asked) +
              (options.groups > 1 ? " mal " + std::to_string(options.groups) + " Gruppen" : "") +
              " ist zu viel:" + most + "\n" + std::string(kUsageHint)};
    }
    case Kind::kGaveUp: {
      if (o.found > 0) {
        return OutcomeSentence{0, "nach " + counted(o.found, "Aufgabe", "Aufgaben") +
                                      " fand sich zu " + std::to_string(o.futile) +
                                      " zufällig gezogenen " + own +
                                      " nacheinander keine weitere; das Blatt enthält " +
                                      (o.found == 1 ? "die gefundene\n" : "die gefundenen\n")};
      }
      // Givens whose draws ran out may have exercises that were not found.
      std::string line =
          (o.rare == 0 ? "keine der zufällig gezogenen " + own + " hat eine Aufgabe im Bereich "
                       : "zu keiner der zufällig gezogenen " + own +
                             " fand sich eine Aufgabe im Bereich ") +
          range;
      if (o.direction_reach < 1) {
        line += " (" + words.too_narrow + ")\n";
      } else {
        line += " (gezogen wurden Richtungen mit Komponenten bis " +
                std::to_string(o.direction_reach) + ", " + std::to_string(o.futile) + " " + own +
                " nacheinander ohne Aufgabe";
        line += o.rare == 0 ? "; ein größerer Bereich oder eine kleinere --richtungsgrenze hilft)\n"
                            : " oder, bei " + std::to_string(o.rare) +
                                  " von ihnen, ohne Treffer in je " + std::to_string(kGivenTrials) +
                                  " Ziehungen; engere Grenzen oder eine kleinere --richtungsgrenze "
                                  "helfen)\n";
      }
      return OutcomeSentence{kNoExercise, line};
    }
    case Kind::kTooRare:
      if (o.found == 0) {
        return OutcomeSentence{kNoExercise,
                               "in " + std::to_string(kRareTrials) +
                                   " Ziehungen fand sich keine Aufgabe, die allen Bedingungen "
                                   "genügt; in so weiten Grenzen sind sie zu selten (engere "
                                   "Grenzen helfen)\n"};
      }
      return OutcomeSentence{
          0, "in " + std::to_string(kRareTrials) + " Ziehungen " +
                 (o.found == 1 ? "fand sich nur 1 Aufgabe, die allen Bedingungen genügt"
                               : "fanden sich nur " + std::to_string(o.found) +
                                     " Aufgaben, die allen Bedingungen genügen") +
                 "; in so weiten Grenzen sind sie zu selten (engere Grenzen helfen)\n"};
    case Kind::kEmpty:
      return OutcomeSentence{kNoExercise, "mit diesen Einstellungen gibt es keine Aufgabe (" +
                                              words.empty_reason + ")\n"};
    case Kind::kFewQualify: {
      const std::string most = std::to_string(static_cast<long long>(kCalculatorFreeMost));
      const std::string which = "ohne Taschenrechner lösbar (jede Zahl der Lösung zwischen -" +
                                most + " und " + most + ")";
      if (o.found == 0) {
        return OutcomeSentence{kNoExercise, "keine der " + std::to_string(o.drawn) +
                                                " gezogenen Aufgaben ist " + which +
                                                "; engere Grenzen helfen\n"};
      }
      return OutcomeSentence{0, "von " + std::to_string(o.drawn) + " gezogenen Aufgaben sind nur " +
                                    std::to_string(o.found) + " " + which +
                                    "; das Blatt enthält sie\n"};
    }
  }
  return std::nullopt;
}

// Writes the entries of a sheet through one writer, each made in room of its own.
class EntryWriter {
 public:
  EntryWriter(SheetWriter& writer, const FamilySheet& family) : writer_(writer), family_(family) {}

  void write(void (SheetWriter::*write)(const SheetEntry&), std::uint64_t number, int group,
             const ExerciseItem& item) {
    (writer_.*write)(SheetEntry(number, group, family_, item));
  }
  // Exercises first to last - 1 of `group` of a drawn sheet.
  void write_drawn(void (SheetWriter::*write)(const SheetEntry&), const SheetPlan& plan,
                   const ExerciseSelection& selection, int group, std::uint64_t first,
                   std::uint64_t last, const std::ostream& out) {
    for (std::uint64_t i = first; i < last && out.good(); ++i) {
      selection.item(plan.item(group, i), room_);
      this->write(write, i + 1, group, room_);
    }
  }

 private:
  SheetWriter& writer_;
  const FamilySheet& family_;
  ExerciseItem room_;
};

// A writer of the same form and header that writes parts of a sheet into strings, beside the
// sheet's own (engine/side_by_side.h).
struct HelperWriter {
  HelperWriter(SheetFormat format, const SheetHeader& header, const FamilySheet& family)
      : stream(&sink), writer(make_sheet_writer(format, stream)), entries(*writer, family) {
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
void write_sheet(const SheetOptions& options, const FamilySheet& family, const SheetPlan& plan,
                 const ExerciseSelection& selection, bool long_listing, std::ostream& out,
                 const WorksheetEnvironment& environment) {
  const std::unique_ptr<SheetWriter> writer = make_sheet_writer(options.format, out);
  const PoolSize& available = selection.outcome().available;
  SheetHeader header;
  header.title = options.title;
  header.seed = plan.seed;
  header.exercises = plan.per_group;
  header.available = available;
  header.groups = plan.groups;
  header.part = options.part;
  header.family = &family;
  writer->begin(header);
  const bool exercises = options.part != SheetPart::kSolutions || !writer->has_solution_section();
  const bool solutions = options.part != SheetPart::kExercises && writer->has_solution_section();
  const double total_written =
      (available.estimated ? available.estimate : static_cast<double>(available.exact)) *
      (exercises + solutions);
  std::uint64_t written = 0;
  EntryWriter entries(*writer, family);
  const std::uint64_t per_part = environment.exercises_per_part;
  const bool side_by_side = selection.drawn() && per_part > 0 && plan.per_group > 2 * per_part &&
                            writer->writes_entries_alone() && environment.threads > 1;
  std::vector<std::unique_ptr<HelperWriter>> helpers;
  if (side_by_side) {
    // One for each helper thread and one for this thread's parts that wait for their turn.
    for (unsigned h = 0; h < environment.threads; ++h) {
      helpers.push_back(std::make_unique<HelperWriter>(options.format, header, family));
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
            },
            environment.parts_as_texts);
      } else if (selection.drawn()) {
        entries.write_drawn(write, plan, selection, group, 0, plan.per_group, out);
      } else {
        std::uint64_t number = 0;
        selection.for_each([&](const ExerciseItem& item) {
          entries.write(write, ++number, group, item);
          if (long_listing && environment.progress && ++written % 4096 == 0) {
            environment.progress(std::min(0.99, static_cast<double>(written) / total_written));
          }
          return out.good();
        });
      }
      if (begin == &SheetWriter::begin_exercises) writer->end_exercises(group);
    }
  };
  if (exercises) pass(&SheetWriter::begin_exercises, &SheetWriter::exercise);
  if (solutions) pass(&SheetWriter::begin_solutions, &SheetWriter::solution);
  writer->end();
  if (long_listing && environment.progress) environment.progress(1.0);
}

// One family's part of a sheet: its sheet, its selection and where each group's exercises are
// in it.
struct PartRun {
  std::unique_ptr<FamilySheet> family;
  std::unique_ptr<ExerciseSelection> selection;
  SheetPlan plan;
  int points = 0;  // of each exercise, on a sheet with points
};

// The seed of part `p` of a sheet drawn with `seed`: the sheet's own for the first, so that a
// sheet of one family with points draws what it draws without them.
std::uint64_t part_seed(std::uint64_t seed, std::size_t p) {
  return p == 0 ? seed : case_seed(~seed, p);
}

// The selection of a part of the sheet as its plan asks: drawn or every exercise, thinned to
// those without a calculator where the options ask for it.
std::unique_ptr<ExerciseSelection> select_part(const SheetOptions& options,
                                               const FamilySheet& family, const SheetPlan& plan,
                                               unsigned threads) {
  const std::optional<std::uint64_t> size = plan.seed ? std::optional(plan.total) : std::nullopt;
  return options.calculator_free
             ? calculator_free_selection(family, size, plan.seed.value_or(0), threads)
             : family.select(size, plan.seed.value_or(0), threads);
}

// A sheet with points: a class test of one family or several, in the order of its parts, each
// group's exercises numbered through, the total and the grades after each group's exercises.
// Small (a few dozen exercises), so on one thread.
void write_points_sheet(const SheetOptions& options, const std::vector<PartRun>& runs,
                        const SheetAbout& about, std::ostream& out) {
  const std::unique_ptr<SheetWriter> writer = make_sheet_writer(options.format, out);
  SheetHeader header;
  header.title = options.title;
  header.seed = runs.front().plan.seed;
  header.groups = options.groups;
  header.part = options.part;
  header.family = &about;
  header.grades = options.grades;
  for (const PartRun& run : runs) {
    header.exercises += run.plan.per_group;
    header.slots.push_back({run.family.get(), run.points, run.selection->outcome().available});
    header.total_points += static_cast<int>(run.plan.per_group) * run.points;
  }
  if (runs.size() == 1) header.available = runs.front().selection->outcome().available;
  writer->begin(header);
  const bool exercises = options.part != SheetPart::kSolutions || !writer->has_solution_section();
  const bool solutions = options.part != SheetPart::kExercises && writer->has_solution_section();
  ExerciseItem item;
  auto pass = [&](void (SheetWriter::*begin)(int), void (SheetWriter::*write)(const SheetEntry&),
                  bool totals) {
    for (int group = 0; group < options.groups && out.good(); ++group) {
      (writer.get()->*begin)(group);
      std::uint64_t number = 0;
      for (std::size_t p = 0; p < runs.size(); ++p) {
        const PartRun& run = runs[p];
        for (std::uint64_t i = 0; i < run.plan.per_group; ++i) {
          run.selection->item(run.plan.item(group, i), item);
          (writer.get()->*write)(SheetEntry(++number, group, *run.family, item, p));
        }
      }
      if (totals) writer->end_exercises(group);
    }
  };
  if (exercises) pass(&SheetWriter::begin_exercises, &SheetWriter::exercise, true);
  if (solutions) pass(&SheetWriter::begin_solutions, &SheetWriter::solution, false);
  writer->end();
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
    return finish(out, err);
  }
  if (options.version) {
    out << kVersion;
    return finish(out, err);
  }

  // Each part's family: a setting without any exercise on any range is said at once, before
  // any part is drawn.
  std::vector<PartRun> runs(options.parts.size());
  // On a class test, what is said of a part names its family.
  auto part_line = [&](std::size_t p) {
    return "aufgabenblatt: " + (options.class_test
                                    ? std::string(options.parts[p].family->name()) + ": "
                                    : std::string());
  };
  for (std::size_t p = 0; p < runs.size(); ++p) {
    runs[p].family = options.parts[p].family->make_sheet(options.request(p));
    if (const std::optional<Refusal> refusal = runs[p].family->refusal()) {
      if (options.count_only) {
        out << refusal->count;
        return finish(out, err);
      }
      err << part_line(p) << refusal->message << "\n";
      return kNoExercise;
    }
  }
  if (options.count_only) {
    out << runs.front().family->count(kCountPrecision, kCountTrials, environment.threads);
    return finish(out, err);
  }

  // What stderr says about the sheet, once it is written.
  std::string notes;
  const bool drawn = options.parts.front().count.has_value();
  const std::uint64_t seed = !drawn ? 0 : options.seed ? *options.seed : environment.random_seed();
  for (std::size_t p = 0; p < runs.size(); ++p) {
    PartRun& run = runs[p];
    const FamilySheet& family = *run.family;
    run.plan = plan_sheet(options, p, part_seed(seed, p));
    run.selection = select_part(options, family, run.plan, environment.threads);
    SelectionOutcome outcome = run.selection->outcome();
    // A sheet of every exercise holds no more than a drawn one, whatever the family's selection
    // says of it: refused before its listing begins.
    if (!run.plan.seed && outcome.kind == SelectionOutcome::Kind::kSheet &&
        beyond_a_sheet(outcome.available)) {
      outcome.kind = SelectionOutcome::Kind::kTooLarge;
    }
    if (const std::optional<OutcomeSentence> sentence =
            outcome_sentence(outcome, family.outcome_words(), options, run.plan)) {
      if (sentence->status != 0) {
        err << part_line(p) << sentence->line;
        return sentence->status;
      }
      notes += part_line(p) + sentence->line;
    }
    share_out(run.plan, run.selection->size(),
              outcome.kind != SelectionOutcome::Kind::kTooRare &&
                  outcome.kind != SelectionOutcome::Kind::kGaveUp &&
                  outcome.kind != SelectionOutcome::Kind::kFewQualify,
              notes);
    run.points = options.parts[p].points > 0 ? options.parts[p].points : family.exercise_points();
  }

  if (options.points) {
    if (!options.class_test) {
      write_points_sheet(options, runs, *runs.front().family, out);
      return finish(out, err, notes);
    }
    std::vector<ClassTestPart> parts;
    for (std::size_t p = 0; p < runs.size(); ++p) {
      const ExerciseFamily& family = *options.parts[p].family;
      parts.push_back({std::string(family.name()), std::string(family.title()),
                       runs[p].plan.per_group, runs[p].family.get()});
    }
    const ClassTestAbout about(std::move(parts), options.lower, options.upper,
                               options.calculator_free);
    write_points_sheet(options, runs, about, out);
    return finish(out, err, notes);
  }

  const PartRun& run = runs.front();
  const PoolSize& available = run.selection->outcome().available;
  const bool long_listing =
      !run.plan.seed && (available.estimated || available.exact > kLongListing);
  if (long_listing) {
    notes += "aufgabenblatt: das Blatt enthält " + count_text(available) + " " +
             std::string(run.family->outcome_words().exercises) +
             (available.estimated ? " (" + precision_text(available) + ")" : "") + ".\n";
  }
  write_sheet(options, *run.family, run.plan, *run.selection, long_listing, out, environment);
  return finish(out, err, notes);
}

std::string turned_sketch(const std::vector<std::string_view>& arguments, std::uint64_t number,
                          double yaw, double pitch, const WorksheetEnvironment& environment) {
  const ParsedOptions parsed = parse_sheet_options(arguments);
  if (!parsed.options || !parsed.options->parts.front().count || number == 0) return {};
  const SheetOptions& options = *parsed.options;
  // The sheet as run_worksheet draws it, its notes dropped.
  std::string no_notes;
  const std::uint64_t seed = options.seed ? *options.seed : environment.random_seed();
  std::vector<PartRun> runs(options.parts.size());
  std::uint64_t per_group = 0;
  for (std::size_t p = 0; p < runs.size(); ++p) {
    PartRun& run = runs[p];
    run.family = options.parts[p].family->make_sheet(options.request(p));
    if (run.family->refusal()) return {};
    run.plan = plan_sheet(options, p, part_seed(seed, p));
    run.selection = select_part(options, *run.family, run.plan, environment.threads);
    if (!run.selection->drawn() || run.selection->size() == 0) return {};
    share_out(run.plan, run.selection->size(), true, no_notes);
    per_group += run.plan.per_group;
  }
  // The practice page's place of an exercise: its group's first place plus its number.
  const std::uint64_t group = (number - 1) / per_group;
  std::uint64_t index = (number - 1) % per_group;
  if (group >= static_cast<std::uint64_t>(options.groups)) return {};
  const std::uint64_t in_group = index + 1;
  std::size_t p = 0;
  while (index >= runs[p].plan.per_group) {
    index -= runs[p].plan.per_group;
    ++p;
  }
  ExerciseItem item;
  runs[p].selection->item(runs[p].plan.item(static_cast<int>(group), index), item);
  const Projection view = turned_school_view(yaw, pitch);
  const bool school = yaw == 0 && pitch == 0;
  Scene scene;
  runs[p].family->scene(item, scene);
  return svg_sketch(scene, "uebung-" + std::to_string(number), in_group, school ? nullptr : &view);
}

}  // namespace aufgaben
