#include "sheet/selection.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "search/exercise_sampler.h"
#include "search/random_numbers.h"

namespace aufgaben {
namespace {

// Where the search lists the pool in a few milliseconds: a bound on its candidates and t.
constexpr Int128 kListCandidates = Int128{1} << 17;
constexpr Int128 kListTValues = Int128{1} << 14;
// Where counting by the search takes about a second.
constexpr Int128 kCountCandidates = 20'000'000;
constexpr Int128 kCountTValues = Int128{1} << 20;
// A drawn sheet makes at least this many trials, for the estimate it prints.
constexpr std::uint64_t kSheetTrials = 4096;

struct Tally {
  std::uint64_t trials = 0;
  std::uint64_t candidates = 0;  // trials that landed on a candidate
  std::uint64_t exercises = 0;   // of those, the first with its R
};

// Z * hits / trials, within two standard errors of the binomial share.
PoolSize estimate(Int128 proposal, std::uint64_t hits, const Tally& tally, double offset = 0) {
  PoolSize size;
  size.estimated = true;
  const double n = static_cast<double>(tally.trials);
  const double p = static_cast<double>(hits) / n;
  size.estimate = static_cast<double>(proposal) * p + offset;
  const double error = hits == 0 ? 1 : 2 * std::sqrt((1 - p) / (n * p));
  size.relative_error = size.estimate > 0 ? error * (size.estimate - offset) / size.estimate : 1;
  return size;
}

// The candidates with u = 0 (R = F): one for each t and each k != 0, where 0 is a direction.
Int128 zero_directions(const Parameters& p, Int128 t_values) {
  if (p.lower > 0 || p.upper < 0 || t_values == 0) return 0;
  const FootPointRange t = foot_point_t_range(p);
  const Int128 nonzero_t = t_values - (t.first <= 0 && 0 <= t.last ? 1 : 0);
  return nonzero_t * (Int128{p.upper} - p.lower);
}

// The zero directions are counted, not listed: there may be billions of them.
std::uint64_t count_by_search(const Parameters& p, bool all_candidates, Int128 t_values) {
  std::uint64_t count = 0;
  FunctionVisitor counter([&](const Exercise& e) {
    count += belongs_on_sheet(p, e, all_candidates);
    return true;
  });
  search_exercises(p, counter, nullptr, false);
  return count + (all_candidates ? static_cast<std::uint64_t>(zero_directions(p, t_values)) : 0);
}

}  // namespace

bool belongs_on_sheet(const Parameters& parameters, const Exercise& exercise, bool all_candidates) {
  return all_candidates || is_first_with_its_R(parameters, exercise);
}

PoolSize count_exercises(const Parameters& p, bool all_candidates, double precision,
                         std::uint64_t max_trials) {
  const ExerciseSampler sampler(p);
  PoolSize size;
  if (sampler.proposal_size() == 0) return size;
  if (sampler.proposal_size() <= kCountCandidates && sampler.t_values() <= kCountTValues) {
    size.exact = count_by_search(p, all_candidates, sampler.t_values());
    return size;
  }
  // A fixed seed: the same count every time.
  std::mt19937_64 engine(20261216);
  Tally tally;
  while (tally.trials < max_trials) {
    const ExerciseSampler::Trial trial = sampler.trial(engine);
    ++tally.trials;
    tally.candidates += trial.candidate;
    tally.exercises += trial.R.has_value();
    const std::uint64_t hits = all_candidates ? tally.candidates : tally.exercises;
    if (tally.trials % 1024 == 0 && hits >= 100 &&
        estimate(sampler.proposal_size(), hits, tally).relative_error <= precision) {
      break;
    }
  }
  const std::uint64_t hits = all_candidates ? tally.candidates : tally.exercises;
  if (hits == 0) {
    // Nothing found where the proposal is large: only the search can tell.
    size.exact = count_by_search(p, all_candidates, sampler.t_values());
    return size;
  }
  return estimate(sampler.proposal_size(), hits, tally,
                  all_candidates ? static_cast<double>(zero_directions(p, sampler.t_values())) : 0);
}

SheetSelection::SheetSelection(const Parameters& parameters, bool all_candidates,
                               std::optional<std::uint64_t> size, std::uint64_t seed)
    : parameters_(parameters), all_candidates_(all_candidates) {
  if (size && !all_candidates) {
    draw(*size, seed);
  } else if (size) {
    draw_candidates(*size, seed);
  } else {
    available_ = count_exercises(parameters, all_candidates, 0.05, 1 << 14);
    empty_ = !available_.estimated && available_.exact == 0;
  }
}

void SheetSelection::draw(std::uint64_t size, std::uint64_t seed) {
  drawn_ = true;
  const ExerciseSampler sampler(parameters_);
  std::mt19937_64 engine(seed);
  if (sampler.proposal_size() == 0) {
    empty_ = true;
    return;
  }
  if (sampler.proposal_size() <= kListCandidates && sampler.t_values() <= kListTValues) {
    draw_from_list(size, engine);
    return;
  }
  // Trials until the sheet is full and the estimate has its trials; drawn again where a point
  // is already on the sheet, so each is uniform among the rest of the pool.
  auto key = [](const Point& R) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(R[0])) * 0x9E3779B97F4A7C15ULL) ^
           (static_cast<std::uint64_t>(static_cast<std::uint32_t>(R[1])) << 21) ^
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(R[2])) * 0xC2B2AE3D27D4EB4FULL;
  };
  struct Hash {
    decltype(key) hash;
    std::size_t operator()(const Point& R) const { return static_cast<std::size_t>(hash(R)); }
  };
  std::unordered_set<Point, Hash> seen(16, Hash{key});
  Tally tally;
  while (chosen_.size() < size || tally.trials < kSheetTrials) {
    if (tally.trials == kSheetTrials) {
      // Not much more than the sheet asks for: list the pool instead of waiting for the last
      // few to turn up.
      available_ = estimate(sampler.proposal_size(), tally.exercises, tally);
      if (tally.exercises == 0 || available_.estimate < 2 * static_cast<double>(size)) {
        chosen_.clear();
        draw_from_list(size, engine);
        return;
      }
    }
    const ExerciseSampler::Trial trial = sampler.trial(engine);
    ++tally.trials;
    tally.candidates += trial.candidate;
    if (!trial.R) continue;
    ++tally.exercises;
    const Point R{static_cast<std::int32_t>((*trial.R)[0]),
                  static_cast<std::int32_t>((*trial.R)[1]),
                  static_cast<std::int32_t>((*trial.R)[2])};
    if (chosen_.size() < size && seen.insert(R).second) chosen_.push_back(R);
  }
  available_ = estimate(sampler.proposal_size(), tally.exercises, tally);
}

void SheetSelection::draw_candidates(std::uint64_t size, std::uint64_t seed) {
  drawn_ = true;
  std::mt19937_64 engine(seed);
  std::uint64_t seen = 0;
  FunctionVisitor reservoir([&](const Exercise& e) {
    if (candidates_.size() < size) {
      candidates_.push_back(e);
    } else if (const std::uint64_t slot = uniform_below(engine, seen + 1); slot < size) {
      candidates_[static_cast<std::size_t>(slot)] = e;
    }
    ++seen;
    return true;
  });
  search_exercises(parameters_, reservoir);
  available_ = PoolSize{};
  available_.exact = seen;
  empty_ = seen == 0;
  for (std::size_t i = 0; i + 1 < candidates_.size(); ++i) {
    std::swap(candidates_[i], candidates_[i + uniform_below(engine, candidates_.size() - i)]);
  }
}

void SheetSelection::draw_from_list(std::uint64_t size, std::mt19937_64& engine) {
  std::vector<Point> pool;
  FunctionVisitor collect([&](const Exercise& e) {
    if (is_first_with_its_R(parameters_, e)) {
      pool.push_back({static_cast<std::int32_t>(e.R[1]), static_cast<std::int32_t>(e.R[2]),
                      static_cast<std::int32_t>(e.R[3])});
    }
    return true;
  });
  search_exercises(parameters_, collect, nullptr, false);
  available_ = PoolSize{};
  available_.exact = pool.size();
  empty_ = pool.empty();
  // The first `size` places of a Fisher-Yates shuffle: a uniform draw in random order.
  const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(size, pool.size()));
  for (std::size_t i = 0; i < take; ++i) {
    std::swap(pool[i], pool[i + uniform_below(engine, pool.size() - i)]);
  }
  pool.resize(take);
  pool.shrink_to_fit();
  chosen_ = std::move(pool);
}

}  // namespace aufgaben
