#include "sheet/selection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <tuple>
#include <utility>

namespace aufgaben {
namespace {

std::int64_t whole(double value) { return static_cast<std::int64_t>(value); }

}  // namespace

bool is_first_with_its_R(const Parameters& parameters, const Exercise& exercise) {
  std::array<std::int64_t, 3> d{};
  for (int i = 1; i <= 3; ++i) d[i - 1] = whole(exercise.R[i]) - whole(exercise.F[i]);
  const std::int64_t g = std::gcd(std::gcd(d[0], d[1]), d[2]);
  if (g == 0) return false;

  const std::int64_t L = parameters.lower, U = parameters.upper;
  const auto own = std::tuple(whole(exercise.u[2]), whole(exercise.u[3]), whole(exercise.k));
  // Is k' * u' = d with this k' a candidate of the search that comes before this one?
  auto earlier = [&](std::int64_t k) {
    if (k < L || k > U) return false;
    for (std::int64_t component : d) {
      if (component / k < L || component / k > U) return false;
    }
    return std::tuple(d[1] / k, d[2] / k, k) < own;
  };
  for (std::int64_t q = 1; q * q <= g; ++q) {
    if (g % q != 0) continue;
    for (std::int64_t k : {q, -q, g / q, -(g / q)}) {
      if (earlier(k)) return false;
    }
  }
  return true;
}

bool belongs_on_sheet(const Parameters& parameters, const Exercise& exercise, bool all_candidates) {
  return all_candidates || is_first_with_its_R(parameters, exercise);
}

std::uint64_t uniform_below(std::mt19937_64& engine, std::uint64_t n) {
  // The largest multiple of n that the engine's 64 bits can reach; draws at or above it are
  // rejected so that every remainder is equally likely.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;
  std::uint64_t x;
  do {
    x = engine();
  } while (x >= limit);
  return x % n;
}

void ReservoirSample::offer(const Exercise& exercise) {
  const std::uint64_t position = offered_++;
  if (kept_.size() < size_) {
    kept_.push_back({position, exercise});
    return;
  }
  const std::uint64_t slot = uniform_below(engine_, position + 1);
  if (slot < size_) kept_[static_cast<std::size_t>(slot)] = {position, exercise};
}

std::vector<Exercise> ReservoirSample::in_offered_order() const {
  std::vector<Kept> sorted = kept_;
  std::sort(sorted.begin(), sorted.end(),
            [](const Kept& a, const Kept& b) { return a.position < b.position; });
  std::vector<Exercise> exercises;
  exercises.reserve(sorted.size());
  for (const Kept& kept : sorted) exercises.push_back(kept.exercise);
  return exercises;
}

SheetSelection::SheetSelection(const Parameters& parameters, bool all_candidates,
                               std::optional<std::uint64_t> size,
                               std::function<void(double)> progress)
    : parameters_(parameters), all_candidates_(all_candidates), progress_(std::move(progress)) {
  if (size) sample_.emplace(*size, 0);
}

void SheetSelection::first_pass(std::uint64_t seed) {
  if (sample_) sample_.emplace(sample_->size(), seed);
  const FootPointRange t = foot_point_t_range(parameters_);
  const double t_span = static_cast<double>(t.last) - static_cast<double>(t.first) + 1;
  std::uint64_t seen = 0;
  candidates([&](const Exercise& e) {
    ++available_;
    if (sample_) sample_->offer(e);
    if (progress_ && ++seen % 65536 == 0) {
      progress_((e.t - static_cast<double>(t.first)) / t_span);
    }
    return true;
  });
  if (progress_) progress_(1.0);
  if (sample_) chosen_ = sample_->in_offered_order();
}

}  // namespace aufgaben
