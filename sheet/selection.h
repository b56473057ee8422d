// Which exercises a sheet holds, and how a seed picks them.
//
// A sheet with a number of exercises draws them uniformly from the pool, each once, in the
// order drawn: with the sampler of search/exercise_sampler.h where the pool is large, from the
// listed pool where it is small or not much larger than the sheet. It holds only the points R
// (the search's first candidate with each R gives the rest), so its memory grows with the sheet,
// never with the range. A sheet without a number lists the search's candidates as they come.
// A number of candidates (repeats and R = F included) is a reservoir sample over one pass of
// the search, in memory for that number.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "search/distinct_exercises.h"
#include "search/exercise.h"
#include "search/exercise_search.h"
#include "sheet/formats/sheet_writer.h"

namespace aufgaben {

// Whether a candidate goes on a sheet: every one with `all_candidates`, else the first with each
// point R off the line.
bool belongs_on_sheet(const Parameters& parameters, const Exercise& exercise, bool all_candidates);

// How many exercises there are: candidates of the search with `all_candidates`, else distinct
// exercises. Counted where the search lists them in about a second, else estimated by drawing
// until within `precision` (a fraction) or after at most `max_trials` draws.
PoolSize count_exercises(const Parameters& parameters, bool all_candidates, double precision,
                         std::uint64_t max_trials);

class SheetSelection {
 public:
  // `size`: how many to draw, with `seed`; without it, every exercise.
  SheetSelection(const Parameters& parameters, bool all_candidates,
                 std::optional<std::uint64_t> size, std::uint64_t seed);

  // No exercise at all.
  bool empty() const { return empty_; }
  const PoolSize& available() const { return available_; }
  // Exercises on the sheet, when a number was asked for.
  std::uint64_t size() const { return chosen_.size() + candidates_.size(); }

  // Hands the exercises to `fn(const Exercise&)` until it returns false: the drawn ones in the
  // order drawn, or all in search order.
  template <typename Fn>
  void for_each(Fn&& fn) const {
    if (!candidates_.empty()) {
      for (const Exercise& e : candidates_) {
        if (!fn(e)) return;
      }
      return;
    }
    if (drawn_) {
      for (const Point& R : chosen_) {
        const std::optional<Exercise> e = first_exercise_with_R(parameters_, widen(R));
        if (!fn(*e)) return;
      }
      return;
    }
    FunctionVisitor visitor([&](const Exercise& e) {
      return !belongs_on_sheet(parameters_, e, all_candidates_) || fn(e);
    });
    search_exercises(parameters_, visitor, nullptr, all_candidates_);
  }

 private:
  using Point = std::array<std::int32_t, 3>;
  static std::array<std::int64_t, 3> widen(const Point& R) { return {R[0], R[1], R[2]}; }

  void draw(std::uint64_t size, std::uint64_t seed);
  void draw_candidates(std::uint64_t size, std::uint64_t seed);
  void draw_from_list(std::uint64_t size, std::mt19937_64& engine);

  Parameters parameters_;
  bool all_candidates_;
  bool drawn_ = false;
  bool empty_ = false;
  PoolSize available_;
  std::vector<Point> chosen_;
  std::vector<Exercise> candidates_;  // drawn with all_candidates: a point R may repeat
};

}  // namespace aufgaben
