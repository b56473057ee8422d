// Which exercises a sheet holds, and how a seed picks them.
//
// A sheet with a number of exercises draws them uniformly from the pool, each once, in the
// order drawn: with the sampler of search/exercise_sampler.h where the pool is large, from the
// listed pool where it is small or not much larger than the sheet. It holds only the points R
// (and with a line of its own for each exercise, that line), so its memory grows with the
// sheet, never with the range. A sheet without a number lists the search's candidates as they
// come. A number of candidates (repeats and R = F included) is a reservoir sample over one pass
// of the search, in memory for that number.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "search/distinct_exercises.h"
#include "search/exercise.h"
#include "search/exercise_sampler.h"
#include "search/exercise_search.h"
#include "search/whole_setting.h"
#include "sheet/formats/sheet_writer.h"

namespace aufgaben {

// What a sheet draws from: the exercises of one line and range, every candidate of the search
// or the first with each point R off the line, and among them those with |t| >= least_t.
struct SheetPool {
  Parameters parameters;
  bool all_candidates = false;
  std::int32_t least_t = 1;
};

// Whether a candidate of the search goes on a sheet of `pool`.
class BelongsOnSheet {
 public:
  explicit BelongsOnSheet(const SheetPool& pool)
      : pool_(pool), setting_(whole_setting(pool.parameters)) {}
  bool operator()(const Exercise& exercise) const;

 private:
  const SheetPool& pool_;
  WholeSetting setting_;
};

// How many exercises there are. Counted where the search lists them in about a second, else
// estimated (estimate_pool) to `precision` (a fraction) with at most `max_trials` draws.
PoolSize count_exercises(const SheetPool& pool, double precision, std::uint64_t max_trials);

// An estimate of the pool by drawing with `seed`, nothing where no draw hits it. A pilot of
// 4096 draws fixes in advance how many draws reach `precision`, at most `max_trials`; the
// estimate then comes from a fresh run of exactly that many, so that its interval, of
// kConfidenceZ standard errors, holds the true count with the probability kConfidencePercent.
// Its relative_error says how near it is (more than `precision` where `max_trials` cut it).
std::optional<PoolSize> estimate_pool(const SheetPool& pool, const ExerciseSampler& sampler,
                                      double precision, std::uint64_t max_trials,
                                      std::uint64_t seed);

// One exercise of a drawn sheet, with the line it belongs to.
struct SheetItem {
  Parameters line;
  Exercise exercise;
};

class SheetSelection {
 public:
  // `size`: how many to draw, with `seed`; without it, every exercise of the pool.
  SheetSelection(const SheetPool& pool, std::optional<std::uint64_t> size, std::uint64_t seed);

  // `size` exercises each with a line of its own, drawn with `seed`: A uniform in the range, w
  // uniform among the primitive whole vectors with components in -direction_bound..
  // direction_bound and w1 != 0, and then one exercise uniformly from that line's pool; a line
  // without exercises is drawn again. Distinct as (A, w, R). The range and least_t come from
  // `pool`, whose line is not used.
  static SheetSelection with_random_lines(const SheetPool& pool, std::int32_t direction_bound,
                                          std::uint64_t size, std::uint64_t seed);

  // No exercise at all.
  bool empty() const { return empty_; }
  // What the pool holds; with random lines, how many exercises were drawn.
  const PoolSize& available() const { return available_; }

  // A drawn sheet: its exercises in the order drawn.
  bool drawn() const { return drawn_; }
  std::uint64_t size() const { return drawn_points_.size() + candidates_.size(); }
  SheetItem item(std::size_t index) const;

  // A sheet of every exercise: hands them to `fn(const Exercise&)` in search order until it
  // returns false.
  template <typename Fn>
  void for_each(Fn&& fn) const {
    const BelongsOnSheet belongs(pool_);
    FunctionVisitor visitor([&](const Exercise& e) { return !belongs(e) || fn(e); });
    search_exercises(pool_.parameters, visitor, nullptr, pool_.all_candidates);
  }

 private:
  struct DrawnPoint {
    Point32 R;
    std::int32_t line = -1;  // into lines_, or -1 for the pool's line
  };
  struct Line {
    Point32 A;
    Point32 w;
  };

  SheetSelection() = default;
  // Draws until `size` are drawn and `least_trials` trials made (for the estimate of the pool).
  void draw(std::uint64_t size, std::uint64_t seed, std::uint64_t least_trials);
  void draw_from_list(std::uint64_t size, std::mt19937_64& engine);
  void draw_candidates(std::uint64_t size, std::uint64_t seed);
  Parameters line_parameters(std::int32_t line) const;

  SheetPool pool_;
  bool drawn_ = false;
  bool empty_ = false;
  PoolSize available_;
  std::vector<DrawnPoint> drawn_points_;
  std::vector<Line> lines_;
  std::vector<Exercise> candidates_;  // drawn from all candidates: a point R may repeat
};

}  // namespace aufgaben
