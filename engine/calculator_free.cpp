#include "engine/calculator_free.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "family/limits.h"

namespace aufgaben {
namespace {

// Room for the numbers of a task and of a solution (the most a family hands out).
constexpr std::size_t kNumberRoom = 64;

bool within(std::span<const Int128> numbers) {
  return std::all_of(numbers.begin(), numbers.end(), [](Int128 n) {
    return n >= -kCalculatorFreeMost && n <= kCalculatorFreeMost;
  });
}

// The exercises of the family's selection that qualify: a drawn sheet's places in it, or a
// listing thinned as it goes.
class ThinnedSelection final : public ExerciseSelection {
 public:
  ThinnedSelection(const FamilySheet& family, std::unique_ptr<ExerciseSelection> drawn)
      : family_(family), drawn_(std::move(drawn)), outcome_(drawn_->outcome()) {}

  // A drawn sheet of at most `size` of the qualifying exercises, in the order drawn; every one
  // drawn is looked at, for the share that qualifies.
  void thin(std::uint64_t size) {
    ExerciseItem item;
    SolutionRoom room;
    for (std::uint64_t i = 0; i < drawn_->size(); ++i) {
      drawn_->item(static_cast<std::size_t>(i), item);
      if (!calculator_free(family_, item, room)) continue;
      ++qualifying_;
      if (places_.size() < size) places_.push_back(static_cast<std::size_t>(i));
    }
  }

  SelectionOutcome& outcome_room() { return outcome_; }
  std::uint64_t found() const { return places_.size(); }
  std::uint64_t drawn_size() const { return drawn_->size(); }
  std::uint64_t qualifying_of_all() const { return qualifying_; }

  const SelectionOutcome& outcome() const override { return outcome_; }
  bool drawn() const override { return drawn_->drawn(); }
  std::uint64_t size() const override { return drawn() ? places_.size() : drawn_->size(); }
  void item(std::size_t index, ExerciseItem& into) const override {
    drawn_->item(places_[index], into);
  }
  void for_each(const std::function<bool(const ExerciseItem&)>& fn) const override {
    SolutionRoom room;
    drawn_->for_each([&](const ExerciseItem& item) {
      return !calculator_free(family_, item, room) || fn(item);
    });
  }

 private:
  const FamilySheet& family_;
  std::unique_ptr<ExerciseSelection> drawn_;
  SelectionOutcome outcome_;
  std::vector<std::size_t> places_;
  std::uint64_t qualifying_ = 0;
};

}  // namespace

bool calculator_free(const FamilySheet& family, const ExerciseItem& item, SolutionRoom& room) {
  std::array<Int128, kNumberRoom> numbers;
  std::uint32_t shape = 0;
  if (!within(std::span(numbers.data(), family.task_numbers(item, numbers, shape)))) return false;
  family.work_out(item, room);
  return family.divides_exactly(item, room) &&
         within(std::span(numbers.data(), family.solution_numbers(item, room, numbers, shape)));
}

std::uint64_t drawn_for(std::uint64_t size) {
  // Enough that a setting of which one exercise in a few dozen qualifies still fills a class
  // test, and of a larger sheet four times as many; few enough that givens of their own for each
  // are drawn in a second or two. A sheet beyond what any sheet holds is the family's to refuse.
  if (size > kMostExercises) return size;
  return std::max(size, std::min(64 * size, std::max<std::uint64_t>(4096, 4 * size)));
}

std::unique_ptr<ExerciseSelection> calculator_free_selection(const FamilySheet& family,
                                                             std::optional<std::uint64_t> size,
                                                             std::uint64_t seed, unsigned threads) {
  using Kind = SelectionOutcome::Kind;
  if (!size) {
    // A whole pool, counted as it is thinned: listed once to count, once to write.
    auto thinned =
        std::make_unique<ThinnedSelection>(family, family.select(std::nullopt, seed, threads));
    std::uint64_t count = 0;
    thinned->for_each([&](const ExerciseItem&) {
      ++count;
      return true;
    });
    SelectionOutcome& outcome = thinned->outcome_room();
    outcome.available = PoolSize{};
    outcome.available.exact = count;
    if (count == 0 && outcome.kind == Kind::kSheet) outcome.kind = Kind::kEmpty;
    return thinned;
  }
  const std::uint64_t drawn_size = drawn_for(*size);
  auto thinned =
      std::make_unique<ThinnedSelection>(family, family.select(drawn_size, seed, threads));
  SelectionOutcome& outcome = thinned->outcome_room();
  if (outcome.kind == Kind::kTooLarge || outcome.kind == Kind::kEmpty) return thinned;
  thinned->thin(*size);
  const std::uint64_t drawn = thinned->drawn_size();
  const std::uint64_t found = thinned->found();
  // The whole pool, where fewer were drawn than asked for and the family gave all it had.
  const bool whole_pool = outcome.kind == Kind::kSheet && drawn < drawn_size;
  const PoolSize pool = outcome.available;
  outcome.available = PoolSize{};
  if (whole_pool || !family.shared_givens()) {
    // Every qualifying exercise is among those drawn; or, with givens of their own for each,
    // which the pool's size counts as they are drawn, the qualifying ones drawn.
    outcome.available.exact = thinned->qualifying_of_all();
  } else {
    // The share of those drawn that qualify, of the pool's size.
    const double share = static_cast<double>(thinned->qualifying_of_all()) / drawn;
    const double total = pool.estimated ? pool.estimate : static_cast<double>(pool.exact);
    outcome.available.estimated = true;
    outcome.available.estimate = share * total;
    outcome.available.at_most = share == 0;
    outcome.available.relative_error =
        share > 0 ? kConfidenceZ * std::sqrt((1 - share) / (share * drawn)) : 1;
    if (pool.estimated) outcome.available.relative_error += pool.relative_error;
  }
  if (found == 0) {
    outcome.kind = whole_pool ? Kind::kEmpty : Kind::kFewQualify;
  } else if (found < *size && !whole_pool) {
    outcome.kind = Kind::kFewQualify;
  }
  outcome.found = found;
  outcome.drawn = drawn;
  return thinned;
}

}  // namespace aufgaben
