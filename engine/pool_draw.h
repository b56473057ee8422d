// The draw of a sheet from a family's pool, the same for every family that keeps the pool's
// contract: a pool type with
//     Int128 proposal_size() const;                       Z, 0 only for an empty pool
//     std::optional<Key> trial(std::mt19937_64&) const;   each exercise with the chance 1 / Z
//     Int128 listing_cost() const;                        the steps of listing it whole
//     void list(std::size_t part, std::size_t parts,
//               const std::function<void(const Key&)>&) const;   in a fixed order, in spans
//     std::optional<Int128> exact_size() const;           where counted without listing
// and a Key of whole numbers with operator== and a free function hash(const Key&) (found by
// argument-dependent lookup).
//
// A sheet of `size` exercises (over all its groups) is drawn uniformly from the pool, each once,
// in the order drawn:
// (1) A pool that is cheap to list (listing_cost() at most kListCost) is listed and shuffled: the
//     first `size` places of a Fisher-Yates shuffle from the front are a uniform draw in random
//     order.
// (2) Else trials: each trial names each exercise with the chance 1 / Z, so the first trial
//     that names an exercise not yet on the sheet names each of those left with the same chance.
//     The sheet takes it; repeats are drawn again. Every sheet makes at least kSheetTrials trials,
//     so that Z * hits / trials estimates the pool for the sheet's head, within kConfidenceZ
//     standard errors of the share (family/pool_size.h).
// (3) After kSheetTrials trials the estimate decides: a sheet beyond kMostExercises from a pool
//     that is surely larger is refused at once; a pool that holds less than twice the sheet (or
//     where no trial hit) is listed instead, where that is cheap enough to count (kCountCost),
//     so that the last few exercises need not be waited for; else the trials go on.
// (4) A pool so thin that kRareTrials trials do not fill the sheet gives what they found, and
//     says so (each of those uniform among the rest of the pool as in (2)).
// Without a size the sheet is the whole pool, listed as it is written; a pool beyond
// kMostExercises (by its count, or by its estimate) is refused as a sheet beyond it is.
// Cost: O(size + kSheetTrials) trials where the pool is not thin, the listing where it is
// listed; memory: the keys of the sheet (of the pool where it is listed), and a hash set of them
// while drawing.
//
// A count (--zaehlen) is the exact size where the pool gives it, the listing where it costs at
// most kCountCost (on every core), else an estimate to the precision asked: a pilot of
// kPilotTrials trials fixes in advance how many trials reach it, and the estimate comes from a
// fresh run of exactly that many, so that its interval holds the true count with the stated
// probability.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/block_list.h"
#include "engine/side_by_side.h"
#include "family/exercise_family.h"
#include "family/limits.h"
#include "family/pool_size.h"
#include "search/random_numbers.h"
#include "search/whole_numbers.h"

namespace aufgaben {

// Where a pool is listed rather than drawn by trials (some milliseconds), where a count lists it
// (about a second), and the trials every sheet and every pilot makes.
inline constexpr Int128 kListCost = Int128{1} << 17;
inline constexpr Int128 kCountCost = 20'000'000;
inline constexpr std::uint64_t kSheetTrials = 4096;
inline constexpr std::uint64_t kPilotTrials = 4096;
// A listing beyond this cost runs in this many spans side by side.
inline constexpr std::size_t kListingParts = 64;

// Z * hits / trials, within kConfidenceZ standard errors of the binomial share: an interval that
// holds the true count with the probability kConfidencePercent where the number of trials was
// fixed before they were made.
inline PoolSize estimate_from_trials(double proposal, std::uint64_t hits, std::uint64_t trials) {
  PoolSize size;
  size.estimated = true;
  const double n = static_cast<double>(trials);
  const double p = static_cast<double>(hits) / n;
  size.estimate = proposal * p;
  size.relative_error = hits == 0 ? 1 : kConfidenceZ * std::sqrt((1 - p) / (n * p));
  return size;
}

// Z as a double: a pool whose tuples pass what 128 bits hold says Z only approximately, and
// draws from the first 2^126 - 1 of them as many as proposal_size() says, in the same shares.
template <typename Pool>
double proposal_of(const Pool& pool) {
  if constexpr (requires { pool.approximate_proposal_size(); }) {
    return pool.approximate_proposal_size();
  } else {
    return static_cast<double>(pool.proposal_size());
  }
}

template <typename Pool>
using PoolKey = typename decltype(std::declval<const Pool&>().trial(
    std::declval<std::mt19937_64&>()))::value_type;

// The keys of a sheet drawn from a pool, with how the draw came out.
template <typename Key>
struct DrawnKeys {
  BlockList<Key> keys;
  SelectionOutcome outcome;
  std::uint64_t trials = 0;  // that the draw made
};

namespace pool_draw_internal {

template <typename Key>
struct KeyHash {
  std::size_t operator()(const Key& key) const { return hash(key); }
};

// The whole pool, in its order: in spans side by side where it is long.
template <typename Pool, typename Key = PoolKey<Pool>>
BlockList<Key> list_pool(const Pool& pool, unsigned threads) {
  const std::size_t parts = pool.listing_cost() > kListCost ? kListingParts : 1;
  std::vector<BlockList<Key>> lists(parts);
  for_each_part(threads, parts, [&](std::size_t part) {
    pool.list(part, parts, [&](const Key& key) { lists[part].push_back(key); });
  });
  return BlockList<Key>::join(lists);
}

// The first `take` places of a Fisher-Yates shuffle from the front, kept.
template <typename Key>
void keep_shuffled(BlockList<Key>& all, std::uint64_t take, std::mt19937_64& engine) {
  const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(take, all.size()));
  for (std::size_t i = 0; i < n; ++i) {
    std::swap(all[i], all[i + uniform_below(engine, all.size() - i)]);
  }
  all.truncate(n);
}

}  // namespace pool_draw_internal

// How far a draw goes: the trials every sheet makes (for its estimate), the most it may make,
// and the most a listing may cost. A sheet's own; one exercise of givens of their own makes no
// trials beyond those it needs and few in all, and lists only where that is quick.
struct DrawLimits {
  std::uint64_t least_trials = kSheetTrials;
  std::uint64_t most_trials = kRareTrials;
  Int128 most_listed = kCountCost;
};

// A sheet of `size` exercises drawn with `seed`, as above; without a size, the pool's size for
// the sheet's head (its exercises are then listed by PoolSelection::for_each).
template <typename Pool, typename Key = PoolKey<Pool>>
DrawnKeys<Key> draw_from_pool(const Pool& pool, std::optional<std::uint64_t> size,
                              std::uint64_t seed, unsigned threads, const DrawLimits& limits = {}) {
  using namespace pool_draw_internal;
  DrawnKeys<Key> drawn;
  SelectionOutcome& outcome = drawn.outcome;
  const Int128 Z = pool.proposal_size();
  auto finish_listed = [&](BlockList<Key>&& all, std::mt19937_64& engine) {
    outcome.available = PoolSize{};
    outcome.available.exact = all.size();
    if (all.size() == 0) {
      outcome.kind = SelectionOutcome::Kind::kEmpty;
      return;
    }
    if (*size > kMostExercises && all.size() > kMostExercises) {
      outcome.kind = SelectionOutcome::Kind::kTooLarge;
      return;
    }
    keep_shuffled(all, *size, engine);
    drawn.keys = std::move(all);
    outcome.found = drawn.keys.size();
  };
  if (Z == 0) {
    outcome.kind = SelectionOutcome::Kind::kEmpty;
    return drawn;
  }
  if (!size) {
    // Every exercise: only the size, for the head.
    if (const std::optional<Int128> exact = pool.exact_size()) {
      outcome.available.exact = static_cast<std::uint64_t>(*exact);
    } else if (pool.listing_cost() <= kCountCost) {
      std::uint64_t count = 0;
      pool.list(0, 1, [&](const Key&) { ++count; });
      outcome.available.exact = count;
    } else {
      std::mt19937_64 engine(seed);
      std::uint64_t hits = 0;
      for (std::uint64_t t = 0; t < kPilotTrials; ++t) hits += pool.trial(engine).has_value();
      outcome.available = estimate_from_trials(proposal_of(pool), hits, kPilotTrials);
    }
    if (!outcome.available.estimated && outcome.available.exact == 0) {
      outcome.kind = SelectionOutcome::Kind::kEmpty;
    } else if (outcome.available.estimated
                   ? outcome.available.estimate > static_cast<double>(kMostExercises)
                   : outcome.available.exact > kMostExercises) {
      // A sheet of every exercise holds no more than a drawn one: refused before its listing.
      outcome.kind = SelectionOutcome::Kind::kTooLarge;
    }
    return drawn;
  }
  std::mt19937_64 engine(seed);
  if (pool.listing_cost() <= kListCost) {
    finish_listed(list_pool(pool, threads), engine);
    return drawn;
  }
  std::unordered_set<Key, KeyHash<Key>> seen;
  std::uint64_t trials = 0, hits = 0;
  while (drawn.keys.size() < *size || trials < limits.least_trials) {
    if (trials == limits.most_trials) {
      if (drawn.keys.size() < *size) outcome.kind = SelectionOutcome::Kind::kTooRare;
      break;
    }
    if (trials == kSheetTrials) {
      outcome.available = estimate_from_trials(proposal_of(pool), hits, trials);
      const PoolSize& a = outcome.available;
      if (*size > kMostExercises && a.estimate * (1 - a.relative_error) > kMostExercises) {
        drawn.keys = BlockList<Key>();
        outcome.kind = SelectionOutcome::Kind::kTooLarge;
        return drawn;
      }
      if ((hits == 0 || a.estimate < 2 * static_cast<double>(*size)) &&
          pool.listing_cost() <= limits.most_listed) {
        drawn.keys = BlockList<Key>();
        finish_listed(list_pool(pool, threads), engine);
        return drawn;
      }
    }
    ++trials;
    const std::optional<Key> key = pool.trial(engine);
    if (!key) continue;
    ++hits;
    if (drawn.keys.size() < *size && seen.insert(*key).second) drawn.keys.push_back(*key);
  }
  if (hits > 0) outcome.available = estimate_from_trials(proposal_of(pool), hits, trials);
  drawn.trials = trials;
  // Joined, for the places of its keys.
  std::vector<BlockList<Key>> gathered(1);
  gathered[0] = std::move(drawn.keys);
  drawn.keys = BlockList<Key>::join(gathered);
  outcome.found = drawn.keys.size();
  if (drawn.keys.size() == 0 && outcome.kind == SelectionOutcome::Kind::kSheet) {
    outcome.kind = SelectionOutcome::Kind::kEmpty;
  }
  return drawn;
}

// The count of --zaehlen, as above.
template <typename Pool, typename Key = PoolKey<Pool>>
PoolSize count_pool(const Pool& pool, double precision, std::uint64_t max_trials,
                    unsigned threads) {
  PoolSize size;
  if (pool.proposal_size() == 0) return size;
  if (const std::optional<Int128> exact = pool.exact_size()) {
    size.exact = static_cast<std::uint64_t>(*exact);
    return size;
  }
  if (pool.listing_cost() <= kCountCost) {
    const std::size_t parts = pool.listing_cost() > kListCost ? kListingParts : 1;
    std::vector<std::uint64_t> counts(parts);
    for_each_part(threads, parts, [&](std::size_t part) {
      std::uint64_t count = 0;
      pool.list(part, parts, [&](const Key&) { ++count; });
      counts[part] = count;
    });
    for (const std::uint64_t c : counts) size.exact += c;
    return size;
  }
  // A fixed seed: the same count every time.
  std::mt19937_64 engine(20261216);
  auto hits_of = [&](std::uint64_t trials) {
    std::uint64_t hits = 0;
    for (std::uint64_t t = 0; t < trials; ++t) hits += pool.trial(engine).has_value();
    return hits;
  };
  const std::uint64_t pilot_trials = std::min(kPilotTrials, max_trials);
  const double p = static_cast<double>(hits_of(pilot_trials)) / static_cast<double>(pilot_trials);
  std::uint64_t trials = max_trials;
  if (p > 0) {
    const double aim = 0.9 * precision;
    const double needed = kConfidenceZ * kConfidenceZ * (1 - p) / (p * aim * aim);
    trials = static_cast<std::uint64_t>(std::clamp(
        std::ceil(needed), static_cast<double>(kPilotTrials), static_cast<double>(max_trials)));
  }
  const std::uint64_t hits = hits_of(trials);
  if (hits == 0) {
    // With 95 % probability the pool holds fewer than three in so many trials (the rule of
    // three for a share that none of n trials hit).
    size.estimated = true;
    size.at_most = true;
    size.estimate = 3 * proposal_of(pool) / static_cast<double>(trials);
    return size;
  }
  return estimate_from_trials(proposal_of(pool), hits, trials);
}

// The selection of a sheet drawn from a pool, as the engine hands it to the writers: each key
// made into the family's record of an exercise by `make(key, into)`.
template <typename Pool, typename Key = PoolKey<Pool>>
class PoolSelection final : public ExerciseSelection {
 public:
  using Make = std::function<void(const Key&, ExerciseItem&)>;

  PoolSelection(const Pool& pool, std::optional<std::uint64_t> size, std::uint64_t seed,
                unsigned threads, Make make)
      : pool_(pool),
        drawn_(size.has_value()),
        make_(std::move(make)),
        keys_(draw_from_pool(pool, size, seed, threads)) {}

  const SelectionOutcome& outcome() const override { return keys_.outcome; }
  bool drawn() const override { return drawn_; }
  std::uint64_t size() const override { return keys_.keys.size(); }
  void item(std::size_t index, ExerciseItem& into) const override {
    make_(keys_.keys[index], into);
  }
  void for_each(const std::function<bool(const ExerciseItem&)>& fn) const override {
    ExerciseItem room;
    bool go_on = true;
    pool_.list(0, 1, [&](const Key& key) {
      if (!go_on) return;
      make_(key, room);
      go_on = fn(room);
    });
  }

 private:
  const Pool& pool_;
  bool drawn_;
  Make make_;
  DrawnKeys<Key> keys_;
};

}  // namespace aufgaben
