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

// Hands every exercise of `parameters` to `visitor` the moment it is found, in ascending
// order of (t, u2, u3, k): t != 0, k != 0, and t, u1, u2, u3, k, F and R all whole numbers in
// lower..upper, with u orthogonal to w. The arithmetic is exact. Nothing is delivered when
// w1 = 0 or lower > upper. Coordinates of A and w that are not whole numbers in the 32-bit
// range are first cut to one (truncated, saturated; not-a-number counts as 0). The work grows
// with the exercises delivered, not with the width of the range; memory is constant.
void search_exercises(const Parameters& parameters, ExerciseVisitor& visitor);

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
