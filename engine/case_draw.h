// A sheet drawn from the pools of several cases at once (a family's --lage: a line and a plane
// meet, are parallel, or the line lies in the plane), each case a pool of engine/pool_draw.h and
// the cases' pools disjoint.
//
// Each exercise takes one of the cases whose pool still holds an exercise not on the sheet, each
// such case equally likely, and then an exercise uniformly from what that case has left: each
// case's exercises are drawn as one sheet of its own (draw_from_pool, with a seed of its own
// made from the sheet's), in their order, and the sheet takes the next of the case it chooses.
// Distinct throughout, since the cases are. A case whose pool runs out leaves the others, so a
// case of few exercises gives all of them and the rest come from the others. Where every case
// holds at least the sheet, the cases come equally often, as the sheet's exercises are many.
// Cost: each case draws as many as the sheet asks, so the cases' sum.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "engine/pool_draw.h"

namespace aufgaben {

// An exercise of a sheet of cases: its case (a place in the list of pools) and its key.
template <typename Key>
struct CaseKey {
  std::size_t which;
  Key key;
};

template <typename Key>
struct DrawnCases {
  std::vector<CaseKey<Key>> keys;
  SelectionOutcome outcome;
  std::vector<PoolSize> available;  // of each case
};

// The pools' sizes as one: exact where each is, else the sum of the estimates, with the error
// of independent estimates.
inline PoolSize sum_of(const std::vector<PoolSize>& sizes) {
  PoolSize total;
  double variance = 0;
  for (const PoolSize& size : sizes) {
    if (size.estimated) {
      total.estimated = true;
      total.estimate += size.estimate;
      variance += std::pow(size.estimate * size.relative_error, 2);
    } else {
      total.exact += size.exact;
      total.estimate += static_cast<double>(size.exact);
    }
  }
  if (total.estimated && total.estimate > 0) {
    total.relative_error = std::sqrt(variance) / total.estimate;
  }
  return total;
}

// The seed of case `which` of a sheet drawn with `seed`.
inline std::uint64_t case_seed(std::uint64_t seed, std::size_t which) {
  std::uint64_t x = seed + 0x9E3779B97F4A7C15ULL * (which + 1);
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

template <typename Pool, typename Key = PoolKey<Pool>>
DrawnCases<Key> draw_from_cases(const std::vector<const Pool*>& pools, std::uint64_t size,
                                std::uint64_t seed, unsigned threads) {
  DrawnCases<Key> drawn;
  std::vector<DrawnKeys<Key>> each;
  bool too_rare = false;
  for (std::size_t which = 0; which < pools.size(); ++which) {
    each.push_back(draw_from_pool(*pools[which], size, case_seed(seed, which), threads));
    const SelectionOutcome& o = each.back().outcome;
    drawn.available.push_back(o.available);
    if (o.kind == SelectionOutcome::Kind::kTooLarge) {
      drawn.outcome.kind = SelectionOutcome::Kind::kTooLarge;
    }
    too_rare = too_rare || o.kind == SelectionOutcome::Kind::kTooRare;
  }
  drawn.outcome.available = sum_of(drawn.available);
  if (drawn.outcome.kind == SelectionOutcome::Kind::kTooLarge) return drawn;
  std::mt19937_64 engine(seed);
  std::vector<std::size_t> next(pools.size(), 0);
  std::vector<std::size_t> left;  // the cases that still have exercises
  while (drawn.keys.size() < size) {
    left.clear();
    for (std::size_t which = 0; which < pools.size(); ++which) {
      if (next[which] < each[which].keys.size()) left.push_back(which);
    }
    if (left.empty()) break;
    const std::size_t which = left[uniform_below(engine, left.size())];
    drawn.keys.push_back({which, each[which].keys[next[which]++]});
  }
  drawn.outcome.found = drawn.keys.size();
  if (drawn.keys.empty()) {
    drawn.outcome.kind =
        too_rare ? SelectionOutcome::Kind::kTooRare : SelectionOutcome::Kind::kEmpty;
  } else if (too_rare && drawn.keys.size() < size) {
    drawn.outcome.kind = SelectionOutcome::Kind::kTooRare;
  }
  return drawn;
}

}  // namespace aufgaben
