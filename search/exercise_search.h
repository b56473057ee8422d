// The exercise search: every whole-number exercise for one set of parameters.
#pragma once

#include <concepts>
#include <cstdint>
#include <utility>

#include "search/exercise.h"

namespace aufgaben {

// Receives the exercises of a search, one call per exercise, while the search runs.
class ExerciseVisitor {
 public:
  virtual ~ExerciseVisitor() = default;
  // Called once per accepted exercise, in search order. Returns false to end the search.
  virtual bool visit(const Exercise& exercise) = 0;
};

// What a search has done, for tests and fuzzers that hold it to its bound.
struct SearchCounters {
  std::uint64_t exercises = 0;  // delivered
  std::uint64_t t_values = 0;   // t for which directions were looked for
  std::uint64_t tries = 0;      // counts of lattice points on a line or a stretch of lines
};

// The bound the search keeps (search/exercise_search.cpp derives it): tries <= kTriesPerStep *
// (exercises + t_values + 1) * log2(upper - lower + 2), and with t_values counted twice where
// the zero direction is left out.
inline constexpr int kTriesPerStep = 10;
std::uint64_t tries_bound(const Parameters& parameters, const SearchCounters& counters,
                          bool zero_direction);

// Hands every exercise of `parameters` to `visitor` the moment it is found, in ascending
// order of (t, u2, u3, k): t != 0, k != 0, and t, u1, u2, u3, k, F and R all whole numbers in
// lower..upper, with u orthogonal to w. The arithmetic is exact. Nothing is delivered when
// w1 = 0 or lower > upper. Coordinates of A and w that are not whole numbers in the 32-bit
// range are first cut to one (truncated, saturated; not-a-number counts as 0).
// Cost: O(log) per exercise and per t it visits, within the bound above, and O(log) per search
// to skip the t that cannot have directions. Memory: constant (at most 2048 lines are merged).
// `counters`, when given, receives what the search did. Without `zero_direction` the candidates
// with u = 0 (R = F, one for each k) are left out, so that the work follows the exercises that
// have a perpendicular; the bound on tries then still holds with t counted twice, and where the
// range's box holds no direction but 0 the search ends before the first t.
void search_exercises(const Parameters& parameters, ExerciseVisitor& visitor,
                      SearchCounters* counters = nullptr, bool zero_direction = true);

// The part of that search with t from `first_t` to `last_t`: what it delivers there, in the
// same order. Each t is searched on its own, so searches of adjoining spans, one after the
// other, deliver what one search over all of them does; they may run side by side, each with a
// visitor of its own. `without_opposites` leaves out, in a range with lower = -upper, the
// candidates whose u leads above 0 (the first non-zero of u2, u3 is positive): (t, -u, -k) is
// then a candidate with the same R that comes before, so none of them is the first with its R
// (search/distinct_exercises.h), and the search does about half the work.
void search_exercises_in(const Parameters& parameters, std::int64_t first_t, std::int64_t last_t,
                         ExerciseVisitor& visitor, bool zero_direction = true,
                         bool without_opposites = false);

// The whole t from `first` to `last` for which the foot point A + t*w lies in the range (t = 0
// included); empty (first > last) when there are none, when w1 = 0 or when lower > upper. Every
// exercise's t lies in it, so it tells how far a search has come.
struct FootPointRange {
  std::int64_t first;
  std::int64_t last;
};
FootPointRange foot_point_t_range(const Parameters& parameters);

// Adapts a callable `bool(const Exercise&)` to an ExerciseVisitor.
template <typename Fn>
requires std::predicate<Fn&, const Exercise&>
class FunctionVisitor final : public ExerciseVisitor {
 public:
  explicit FunctionVisitor(Fn fn) : fn_(std::move(fn)) {}
  bool visit(const Exercise& exercise) override { return fn_(exercise); }

 private:
  Fn fn_;
};

}  // namespace aufgaben
