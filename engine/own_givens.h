// A sheet whose exercises each have givens of their own (a line or a plane drawn for each): the
// givens are drawn by the family, then one exercise uniformly from their pool
// (engine/pool_draw.h), so that neighbours share nothing and each exercise is uniform within its
// givens' pool. Givens without an exercise are drawn again; the sheet holds each (givens,
// exercise) once.
//
// Where nothing is found for kFutileGivens givens in a row, or for as many as make
// kFutileTrials trials together (a filtered pool gets kGivenTrials trials at most, and is listed
// only where that is quick), the draw gives up: the sheet holds what was found, and says how
// many givens in a row had none, and of those how many used up their trials (and may have
// some). Where the family can draw no givens at all (the range is too narrow for any), it gives
// up at once. Where the givens' draws make kRareTrials trials together before the sheet is
// full, it holds what they found (kTooRare). Cost: a draw of one exercise for each givens tried,
// at most kRareTrials trials in all; memory: the givens and keys of the sheet.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <unordered_set>
#include <vector>

#include "engine/pool_draw.h"

namespace aufgaben {

template <typename Givens, typename Key>
struct OwnExercise {
  Givens givens;
  Key key;
  friend bool operator==(const OwnExercise&, const OwnExercise&) = default;
};

template <typename Givens, typename Key>
struct DrawnOwn {
  std::vector<OwnExercise<Givens, Key>> exercises;
  SelectionOutcome outcome;
};

// `draw_givens(engine)` draws the givens of one exercise, or nothing where none can have one;
// `pool_of(givens)` is their pool. Givens and Key have operator== and a free hash().
template <typename Givens, typename Pool, typename Key = PoolKey<Pool>>
DrawnOwn<Givens, Key> draw_with_own_givens(
    std::uint64_t size, std::uint64_t seed,
    const std::function<std::optional<Givens>(std::mt19937_64&)>& draw_givens,
    const std::function<Pool(const Givens&)>& pool_of) {
  using Entry = OwnExercise<Givens, Key>;
  struct EntryHash {
    std::size_t operator()(const Entry& e) const {
      return hash(e.givens) * 0x9E3779B97F4A7C15ULL ^ hash(e.key);
    }
  };
  DrawnOwn<Givens, Key> drawn;
  SelectionOutcome& outcome = drawn.outcome;
  std::mt19937_64 engine(seed);
  std::unordered_set<Entry, EntryHash> seen;
  int futile = 0, rare = 0;
  std::uint64_t futile_trials = 0, trials = 0;
  constexpr DrawLimits kOne{0, kGivenTrials, kListCost};
  while (drawn.exercises.size() < size) {
    if (trials >= kRareTrials) {
      outcome.kind = SelectionOutcome::Kind::kTooRare;
      break;
    }
    if (futile == kFutileGivens || futile_trials >= kFutileTrials) {
      outcome.kind = SelectionOutcome::Kind::kGaveUp;
      outcome.futile = futile;
      outcome.rare = rare;
      outcome.direction_reach = 1;
      break;
    }
    const std::optional<Givens> givens = draw_givens(engine);
    if (!givens) {
      outcome.kind = SelectionOutcome::Kind::kGaveUp;
      outcome.direction_reach = 0;
      break;
    }
    // The seed of the givens' draw comes first, so that the givens after them do not depend on
    // how soon these are seen to have no exercise.
    const std::uint64_t givens_seed = engine();
    const Pool pool = pool_of(*givens);
    const DrawnKeys<Key> one = draw_from_pool(pool, 1, givens_seed, 1, kOne);
    trials += one.trials;
    if (one.keys.size() == 0) {
      ++futile;
      rare += one.outcome.kind == SelectionOutcome::Kind::kTooRare;
      futile_trials += one.trials;
      continue;
    }
    const Entry entry{*givens, one.keys[0]};
    if (!seen.insert(entry).second) {
      ++futile;
      continue;
    }
    drawn.exercises.push_back(entry);
    futile = 0;
    rare = 0;
    futile_trials = 0;
  }
  outcome.found = drawn.exercises.size();
  outcome.available.exact = drawn.exercises.size();
  return drawn;
}

}  // namespace aufgaben
