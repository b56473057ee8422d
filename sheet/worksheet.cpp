#include "sheet/worksheet.h"

#include <optional>

#include "search/exercise_search.h"
#include "sheet/selection.h"
#include "sheet/sheet_formats.h"
#include "sheet/sheet_options.h"
#include "sheet/worked_solution.h"

namespace aufgaben {
namespace {

constexpr std::string_view kVersion = "aufgabenblatt 1.0.0\n";

// The exercises of a sheet in search order, handed to `fn` until it returns false; reports
// progress through `progress` when given. Without a sample it runs the search afresh.
class Selection {
 public:
  Selection(const SheetOptions& options, const WorksheetEnvironment& environment)
      : options_(options), environment_(environment) {}

  // Counts what the sheet draws from and, with --anzahl, draws the sample: the first pass.
  void first_pass(std::uint64_t seed) {
    if (options_.count) sample_.emplace(static_cast<std::uint64_t>(*options_.count), seed);
    const FootPointRange t = foot_point_t_range(options_.parameters);
    const double t_span = static_cast<double>(t.last) - static_cast<double>(t.first) + 1;
    std::uint64_t seen = 0;
    candidates([&](const Exercise& e) {
      ++available_;
      if (sample_) sample_->offer(e);
      if (environment_.progress && ++seen % 65536 == 0) {
        environment_.progress((e.t - static_cast<double>(t.first)) / t_span);
      }
      return true;
    });
    if (environment_.progress) environment_.progress(1.0);
    if (sample_) chosen_ = sample_->in_offered_order();
  }

  std::uint64_t available() const { return available_; }
  std::uint64_t size() const { return sample_ ? chosen_.size() : available_; }

  template <typename Fn>
  void for_each(Fn&& fn) const {
    if (sample_) {
      for (const Exercise& e : chosen_) {
        if (!fn(e)) return;
      }
    } else {
      candidates(fn);
    }
  }

 private:
  template <typename Fn>
  void candidates(Fn&& fn) const {
    FunctionVisitor visitor([&](const Exercise& e) {
      return !belongs_on_sheet(options_.parameters, e, options_.all_candidates) || fn(e);
    });
    search_exercises(options_.parameters, visitor);
  }

  const SheetOptions& options_;
  const WorksheetEnvironment& environment_;
  std::optional<ExerciseSample> sample_;
  std::vector<Exercise> chosen_;
  std::uint64_t available_ = 0;
};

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
  Selection selection(options, environment);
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
  std::uint64_t number = 0;
  selection.for_each([&](const Exercise& e) {
    writer->exercise(++number, e);
    return out.good();
  });
  if (writer->has_solution_section()) {
    writer->begin_solutions();
    number = 0;
    selection.for_each([&](const Exercise& e) {
      writer->solution(++number, e, work_out(options.parameters, e));
      return out.good();
    });
  }
  writer->end();
  return out.flush() ? 0 : 1;
}

}  // namespace aufgaben
