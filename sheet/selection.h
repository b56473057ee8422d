// Which exercises a sheet draws from, and how a seed picks some of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "search/exercise.h"
#include "search/exercise_search.h"

namespace aufgaben {

// True when `exercise`, delivered by the search over `parameters`, is the first candidate with
// its point R: no admissible (u', k') with k' * u' = R - F comes before it in the search order
// (t, u2, u3, k). Such k' divide the gcd of the components of R - F, so this is decided from
// the exercise alone, without remembering others. False when R = F: R on g has no
// perpendicular to drop.
bool is_first_with_its_R(const Parameters& parameters, const Exercise& exercise);

// Whether a candidate goes on a sheet: every one with `all_candidates`, else the first with each
// point R off the line.
bool belongs_on_sheet(const Parameters& parameters, const Exercise& exercise, bool all_candidates);

// A uniform whole number below n (n >= 1), from the engine's raw output by rejection: the same
// on every platform and standard library.
std::uint64_t uniform_below(std::mt19937_64& engine, std::uint64_t n);

// A uniform random sample of `size` of the exercises offered, in memory for `size` of them
// (reservoir sampling). The same seed and the same offers give the same sample.
class ReservoirSample {
 public:
  ReservoirSample(std::uint64_t size, std::uint64_t seed) : size_(size), engine_(seed) {}

  void offer(const Exercise& exercise);
  // How many exercises were offered, and how many the sample keeps at most.
  std::uint64_t offered() const { return offered_; }
  std::uint64_t size() const { return size_; }
  // The sample, in the order in which its exercises were offered.
  std::vector<Exercise> in_offered_order() const;

 private:
  struct Kept {
    std::uint64_t position;
    Exercise exercise;
  };
  std::uint64_t size_;
  std::mt19937_64 engine_;
  std::uint64_t offered_ = 0;
  std::vector<Kept> kept_;
};

// The exercises of one sheet, in search order: with a size, a sample of the exercises that
// belong on it (drawn in one pass over the search); without, all of them, the search run
// afresh for each pass. `progress` hears how far the first pass has come over the t range
// (0 to 1), from time to time and finally with 1; it may be empty.
class SheetSelection {
 public:
  SheetSelection(const Parameters& parameters, bool all_candidates,
                 std::optional<std::uint64_t> size, std::function<void(double)> progress);

  // Counts what the sheet draws from and, with a size, draws the sample.
  void first_pass(std::uint64_t seed);

  std::uint64_t available() const { return available_; }
  std::uint64_t size() const { return sample_ ? chosen_.size() : available_; }

  // Hands the exercises to `fn` until it returns false.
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
      return !belongs_on_sheet(parameters_, e, all_candidates_) || fn(e);
    });
    search_exercises(parameters_, visitor);
  }

  Parameters parameters_;
  bool all_candidates_;
  std::function<void(double)> progress_;
  std::optional<ReservoirSample> sample_;
  std::vector<Exercise> chosen_;
  std::uint64_t available_ = 0;
};

}  // namespace aufgaben
