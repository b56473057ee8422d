#include "families/lot_gerade/selection.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_set>

#include "engine/side_by_side.h"
#include "search/exercise_sampler.h"
#include "search/random_numbers.h"
#include "search/whole_distance.h"

namespace aufgaben::lot_gerade {
namespace {

// Where the search lists the pool in a few milliseconds: a bound on its candidates and t.
constexpr Int128 kListCandidates = Int128{1} << 17;
constexpr Int128 kListTValues = Int128{1} << 14;
// One exercise of a line of its own is drawn by trials, a few of them, unless the line's pool is
// listed in about the time they take; and its sampler takes few blocks of t, so that its set-up,
// not its trials, stays cheap: a sheet of 10000 lines must neither list each line's pool nor
// count the points of 64 hulls of t for each (2.1 s instead of 25 s on the full 32-bit range).
constexpr Int128 kOwnLineListCandidates = Int128{1} << 12;
constexpr int kOwnLineTBlocks = 8;
// Where counting by the search takes about a second.
constexpr Int128 kCountCandidates = 20'000'000;
constexpr Int128 kCountTValues = Int128{1} << 20;
// A drawn sheet makes at least this many trials, for the estimate it prints; an estimate of
// the count first makes as many to learn how many it needs.
constexpr std::uint64_t kSheetTrials = 4096;
constexpr std::uint64_t kPilotTrials = 4096;

struct Tally {
  std::uint64_t trials = 0;
  std::uint64_t candidates = 0;  // trials that landed on a candidate of the pool's filters
  std::uint64_t exercises = 0;   // of those, the first with its R
  std::uint64_t unfiltered = 0;  // trials that landed on the first candidate of any R
};

// What the sampler of `pool` draws its directions from.
ExerciseSampler::Directions directions_of(const Pool& pool) {
  return pool.whole_distance ? ExerciseSampler::Directions::kWholeLengthsWhereFewer
                             : ExerciseSampler::Directions::kEveryPoint;
}

// Whether candidate `c` of the sampler passes the pool's filters.
bool passes_filters(const Pool& pool, const WholeSetting& s, const ExerciseSampler::Candidate& c) {
  if (!pool.filtered()) return true;
  const Whole3 F = s.foot_point(c.t);
  return pool.passes(s, F, F + Int128{c.k} * convert<Int128>(c.u));
}

// Counts one trial of the sampler on `pool`: whether its candidate and its R pass the filters.
// Returns the point R of an exercise of the pool, or nothing.
std::optional<Point64> count_trial(const Pool& pool, const WholeSetting& s,
                                   const ExerciseSampler::Trial& trial, Tally& tally) {
  ++tally.trials;
  if (!trial.candidate) return std::nullopt;
  tally.unfiltered += trial.R.has_value();
  if (!passes_filters(pool, s, *trial.candidate)) return std::nullopt;
  ++tally.candidates;
  if (!trial.R) return std::nullopt;
  ++tally.exercises;
  return trial.R;
}

// Z * hits / trials, within kConfidenceZ standard errors of the binomial share: an interval
// that holds the true count with the probability kConfidencePercent where the number of trials
// was fixed before they were made.
PoolSize estimate(Int128 proposal, std::uint64_t hits, const Tally& tally, double offset = 0) {
  PoolSize size;
  size.estimated = true;
  const double n = static_cast<double>(tally.trials);
  const double p = static_cast<double>(hits) / n;
  size.estimate = static_cast<double>(proposal) * p + offset;
  const double error = hits == 0 ? 1 : kConfidenceZ * std::sqrt((1 - p) / (n * p));
  size.relative_error = size.estimate > 0 ? error * (size.estimate - offset) / size.estimate : 1;
  return size;
}

// The candidates with u = 0 (R = F) that the pool keeps: one for each t of the pool and each
// k != 0, where 0 is a direction. They pass the mirror's filter (R' = F), not a whole distance's
// (d = 0 is the length of no perpendicular). `t_values` counts the t of the pool.
Int128 zero_directions(const Pool& pool, Int128 t_values) {
  const Parameters& p = pool.parameters;
  if (pool.whole_distance || p.lower > 0 || p.upper < 0) return 0;
  return t_values * (Int128{p.upper} - p.lower);
}

// What a draw does once it has made kSheetTrials trials of `proposal` tuples, `hits` of them in
// the pool (`available` becomes their estimate): draw on, refuse a sheet beyond the largest from
// a pool that is surely larger still, or list the pool where it holds not much more than the
// sheet asks for, rather than wait for the last few to turn up. Listing takes as long as the
// search has candidates: for a filtered pool, only where those are at most `most_listed`. The
// trials tell how
// many where they draw from every point of the hulls (`search_size` tuples, all of
// `proposal`); where some draw only directions of whole length, `search_size` bounds them.
enum class AfterSheetTrials { kDrawOn, kTooLarge, kList };

AfterSheetTrials after_sheet_trials(const Pool& pool, Int128 proposal, Int128 search_size,
                                    std::uint64_t hits, const Tally& tally, std::uint64_t size,
                                    PoolSize& available, Int128 most_listed = kCountCandidates) {
  assert(tally.trials == kSheetTrials && proposal <= search_size);
  available = estimate(proposal, hits, tally);
  if (size > kMostExercises &&
      available.estimate * (1 - available.relative_error) > kMostExercises) {
    return AfterSheetTrials::kTooLarge;
  }
  const double candidates = proposal < search_size ? static_cast<double>(search_size)
                                                   : static_cast<double>(proposal) *
                                                         static_cast<double>(tally.unfiltered) /
                                                         static_cast<double>(tally.trials);
  const bool listable = !pool.filtered() || candidates <= static_cast<double>(most_listed);
  if (listable && (hits == 0 || available.estimate < 2 * static_cast<double>(size))) {
    return AfterSheetTrials::kList;
  }
  return AfterSheetTrials::kDrawOn;
}

// A search beyond this many candidates is split into kSearchParts spans of t that run side by
// side: enough parts to even out their cost, which is highest for the t in the middle, where
// the foot point leaves most room around it.
constexpr Int128 kSideBySideCandidates = kListCandidates;
constexpr std::size_t kSearchParts = 64;

std::size_t search_parts(Int128 search_size) {
  return search_size > kSideBySideCandidates ? kSearchParts : 1;
}

// The search of `pool`'s line without the zero direction in `parts` spans of t of about equal
// length, side by side (engine/side_by_side.h): each span gathers the exercises that belong on
// the sheet, in search order, into a `Gathered` of its own with gather(gathered, e), which
// done(part, gathered) then takes; the spans are in ascending t. The gathering is local to its
// thread, so that spans side by side write to no cache line that both use.
template <typename Gathered, typename Gather, typename Done>
void search_side_by_side(const Pool& pool, unsigned threads, std::size_t parts,
                         const Gather& gather, const Done& done) {
  const FootPointRange feet = foot_point_t_range(pool.parameters);
  if (feet.first > feet.last) return;
  const Int128 length = Int128{feet.last} - feet.first + 1;
  parts = static_cast<std::size_t>(std::min<Int128>(static_cast<Int128>(parts), length));
  for_each_part(threads, parts, [&](std::size_t part) {
    const auto first = static_cast<std::int64_t>(feet.first + length * part / parts);
    const auto last = static_cast<std::int64_t>(feet.first + length * (part + 1) / parts - 1);
    const BelongsOnSheet belongs(pool);
    Gathered gathered{};
    FunctionVisitor visitor([&](const Exercise& e) {
      if (belongs(e)) gather(gathered, e);
      return true;
    });
    // Only the first candidate with each R belongs: the opposites are not looked at.
    search_exercises_in(pool.parameters, first, last, visitor, false, !pool.all_candidates);
    done(part, std::move(gathered));
  });
}

// The zero directions are counted, not listed: there may be billions of them.
std::uint64_t count_by_search(const Pool& pool, Int128 search_size, Int128 t_values,
                              unsigned threads) {
  std::vector<std::uint64_t> counts(search_parts(search_size));
  search_side_by_side<std::uint64_t>(
      pool, threads, counts.size(), [](std::uint64_t& count, const Exercise&) { ++count; },
      [&](std::size_t part, std::uint64_t count) { counts[part] = count; });
  std::uint64_t count = 0;
  for (const std::uint64_t c : counts) count += c;
  return count +
         (pool.all_candidates ? static_cast<std::uint64_t>(zero_directions(pool, t_values)) : 0);
}

template <typename T>
void keep_first(std::vector<T>& all, std::size_t n) {
  all.resize(n);
  all.shrink_to_fit();
}
template <typename T>
void keep_first(BlockList<T>& all, std::size_t n) {
  all.truncate(n);
}

// The first `take` steps of a Fisher-Yates shuffle from the front, made as far as asked: step i
// swaps place i with a place drawn uniformly from i to the end, so place i is final once step i
// is made. The places to swap with are drawn a few steps ahead, in the same order, so that each
// is fetched from memory while the steps before it are made: a pool of millions is larger than
// the caches. The draws are the same however the steps are divided.
class ShuffleSteps {
 public:
  explicit ShuffleSteps(std::size_t take) : take_(take) {}

  template <typename List>
  void make(List& all, std::size_t until, std::mt19937_64& engine) {
    assert(until <= take_ && take_ <= all.size());
    auto draw = [&](std::size_t i) {
      ahead_[i % kAhead] = i + uniform_below(engine, all.size() - i);
      __builtin_prefetch(&all[ahead_[i % kAhead]]);
    };
    if (made_ == 0 && until > 0) {
      for (std::size_t i = 0; i < std::min(take_, kAhead); ++i) draw(i);
    }
    for (std::size_t& i = made_; i < until; ++i) {
      const std::size_t j = ahead_[i % kAhead];
      if (i + kAhead < take_) draw(i + kAhead);
      std::swap(all[i], all[j]);
    }
  }
  std::size_t made() const { return made_; }

 private:
  static constexpr std::size_t kAhead = 16;
  std::size_t take_;
  std::size_t made_ = 0;
  std::array<std::size_t, kAhead> ahead_{};
};

// Keeps the first `size` places of a shuffle of `all`: a uniform draw in random order. False,
// and nothing kept, where that is more than a sheet holds.
template <typename List>
bool keep_shuffled(List& all, std::uint64_t size, std::mt19937_64& engine) {
  const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(size, all.size()));
  if (take > kMostExercises) return false;
  ShuffleSteps steps(take);
  steps.make(all, take, engine);
  keep_first(all, take);
  return true;
}

}  // namespace

// The shuffle of a listed pool that goes on the sheet whole, made as its places are asked for
// (ShuffleSteps), so that the first parts of the sheet are written while the later places are
// still to be shuffled. `made` is published after the steps it counts: below it, places are
// read without the lock, as no step touches them again; the steps themselves are made under
// the lock, by whichever thread asks first for a place beyond.
struct Selection::ListShuffle {
  ListShuffle(std::size_t take, std::mt19937_64& engine) : steps(take), engine(engine) {}
  // Steps are made at least this many at a time: the lock is taken once a part of a sheet.
  static constexpr std::size_t kAtOnce = 4096;
  ShuffleSteps steps;
  std::mt19937_64 engine;
  std::mutex lock;
  std::atomic<std::size_t> made{0};
};

Selection::Selection(Selection&&) noexcept = default;
Selection& Selection::operator=(Selection&&) noexcept = default;
Selection::~Selection() = default;

void Selection::shuffle_through(std::size_t index) const {
  if (!shuffle_ || index < shuffle_->made.load(std::memory_order_acquire)) return;
  ListShuffle& shuffle = *shuffle_;
  const std::lock_guard<std::mutex> hold(shuffle.lock);
  const std::size_t made = shuffle.steps.made();
  if (index < made) return;  // made by another thread meanwhile
  const std::size_t until =
      std::min(listed_.size(), std::max(index + 1, made + ListShuffle::kAtOnce));
  shuffle.steps.make(listed_, until, shuffle.engine);
  shuffle.made.store(until, std::memory_order_release);
}

bool Pool::passes(const WholeSetting& s, const Whole3& F, const Whole3& R) const {
  if (whole_distance && (R == F || !is_square(dot(R - F, R - F)))) return false;
  if (mirror_in_range && !s.in_range(Int128{2} * F - R)) return false;
  return true;
}

bool BelongsOnSheet::operator()(const Exercise& exercise) const {
  return std::abs(exercise.t) >= pool_.least_t &&
         (!pool_.filtered() ||
          pool_.passes(setting_, exact_whole(exercise.F), exact_whole(exercise.R))) &&
         (pool_.all_candidates || is_first_with_its_R(setting_, exercise));
}

PoolSize count_exercises(const Pool& pool, double precision, std::uint64_t max_trials,
                         unsigned threads) {
  const ExerciseSampler sampler(pool.parameters, pool.least_t, directions_of(pool));
  PoolSize size;
  if (sampler.proposal_size() == 0) return size;
  if (sampler.search_size() <= kCountCandidates && sampler.t_values() <= kCountTValues) {
    size.exact = count_by_search(pool, sampler.search_size(), sampler.t_values(), threads);
    return size;
  }
  // A fixed seed: the same count every time.
  const std::optional<PoolSize> estimated =
      estimate_pool(pool, sampler, precision, max_trials, 20261216);
  if (!estimated) {
    // Nothing found where the proposal is large: only the search can tell.
    size.exact = count_by_search(pool, sampler.search_size(), sampler.t_values(), threads);
    return size;
  }
  return *estimated;
}

std::optional<PoolSize> estimate_pool(const Pool& pool, const ExerciseSampler& sampler,
                                      double precision, std::uint64_t max_trials,
                                      std::uint64_t seed) {
  assert(sampler.proposal_size() > 0);
  std::mt19937_64 engine(seed);
  const WholeSetting s = whole_setting(pool.parameters);
  auto tally_of = [&](std::uint64_t trials) {
    Tally tally;
    while (tally.trials < trials) count_trial(pool, s, sampler.trial(engine), tally);
    return tally;
  };
  auto hits_of = [&](const Tally& t) { return pool.all_candidates ? t.candidates : t.exercises; };
  // The pilot's share p decides how many trials reach the precision: the relative error of the
  // share is z * sqrt((1 - p) / (n * p)) for n trials. Aimed a little below the precision, so
  // that the pilot's own error seldom leaves the estimate just above it.
  const Tally pilot = tally_of(std::min(kPilotTrials, max_trials));
  const double p = static_cast<double>(hits_of(pilot)) / static_cast<double>(pilot.trials);
  std::uint64_t trials = max_trials;
  if (p > 0) {
    const double aim = 0.9 * precision;
    const double needed = kConfidenceZ * kConfidenceZ * (1 - p) / (p * aim * aim);
    trials = static_cast<std::uint64_t>(std::clamp(
        std::ceil(needed), static_cast<double>(kPilotTrials), static_cast<double>(max_trials)));
  }
  // The estimate from a fresh run of that many, fixed before they are made.
  const Tally tally = tally_of(trials);
  if (hits_of(tally) == 0 && pool.filtered() && tally.unfiltered > 0) {
    // Candidates, but none that passes the filters: with 95 % probability the pool holds fewer
    // than three in so many draws (the rule of three for a share that none of n draws hit).
    PoolSize bound;
    bound.estimated = true;
    bound.at_most = true;
    bound.estimate =
        3 * static_cast<double>(sampler.proposal_size()) / static_cast<double>(tally.trials);
    return bound;
  }
  if (hits_of(tally) == 0) return std::nullopt;
  return estimate(
      sampler.proposal_size(), hits_of(tally), tally,
      pool.all_candidates ? static_cast<double>(zero_directions(pool, sampler.t_values())) : 0);
}

Selection::Selection(const Pool& pool, std::optional<std::uint64_t> size, std::uint64_t seed,
                     unsigned threads)
    : threads_(threads) {
  set_pool(pool);
  if (size && !pool.all_candidates) {
    draw(*size, seed, kSheetTrials);
  } else if (size) {
    draw_candidates(*size, seed);
  } else {
    available_ = count_exercises(pool, 0.05, 1 << 14, threads);
    empty_ = !available_.estimated && available_.exact == 0;
  }
}

Selection Selection::with_random_lines(const Pool& pool, std::int32_t direction_bound,
                                       std::uint64_t size, std::uint64_t seed, unsigned threads) {
  Selection selection;
  selection.threads_ = threads;
  selection.set_pool(pool);
  selection.drawn_ = true;
  std::mt19937_64 engine(seed);
  const std::int64_t L = pool.parameters.lower, U = pool.parameters.upper;
  auto whole_in = [&](std::int64_t lo, std::int64_t hi) {
    return static_cast<std::int32_t>(lo + static_cast<std::int64_t>(uniform_below(
                                              engine, static_cast<std::uint64_t>(hi - lo + 1))));
  };
  std::set<std::array<std::int32_t, 9>> seen;
  // With A and F = A + t*w in the range and |t| >= least_t, no component of w passes
  // (U - L) / least_t: the larger directions are left out, as lines without an exercise.
  const std::int64_t reach = std::min<std::int64_t>(direction_bound, (U - L) / pool.least_t);
  selection.direction_reach_ = reach;
  // A range where no line has an exercise would draw forever: give up after kFutileGivens lines
  // in a row without one. Lines whose foot points all leave the range are told apart at once,
  // and of those a thousand times as many are drawn.
  constexpr int kFutileFootPoints = 1000 * kFutileGivens;
  int futile = 0, futile_feet = 0, rare = 0;
  // The trials of the lines in a row without a find, and of the whole sheet: a sheet of lines
  // whose pools are thin stops at kRareTrials with what it found.
  std::uint64_t futile_trials = 0, trials = 0;
  while (selection.drawn_points_.size() < size && reach >= 1) {
    if (trials >= kRareTrials) {
      selection.too_rare_ = true;
      break;
    }
    if (futile == kFutileGivens || futile_feet == kFutileFootPoints ||
        futile_trials >= kFutileTrials) {
      selection.gave_up_ = true;
      selection.futile_lines_ = futile + futile_feet;
      selection.rare_lines_ = rare;
      break;
    }
    Line line;
    for (std::int32_t& a : line.A.components) a = whole_in(L, U);
    // With whole distances, only lines that have directions of whole length.
    do {
      for (std::int32_t& c : line.w.components) c = whole_in(-reach, reach);
    } while (line.w[1] == 0 || gcd(gcd(line.w[1], line.w[2]), line.w[3]) != 1 ||
             (pool.whole_distance && !has_whole_length_directions(convert<Int128>(line.w))));
    Pool on_line = pool;
    on_line.parameters.A = convert<double>(line.A);
    on_line.parameters.w = convert<double>(line.w);
    // The seed of the line's draw comes first, so that the lines after it do not depend on
    // how soon this one is seen to have no exercise.
    const std::uint64_t line_seed = engine();
    const FootPointRange feet = foot_point_t_range(on_line.parameters);
    if (feet.last < pool.least_t && feet.first > -pool.least_t) {
      ++futile_feet;
      continue;
    }
    // One exercise of the line, without trials for an estimate of its pool.
    Selection one;
    one.threads_ = threads;
    one.set_pool(on_line);
    one.draw(1, line_seed, 0, true);
    trials += one.trials_;
    if (one.empty_ || one.size() == 0) {
      ++futile;
      rare += one.too_rare_;
      futile_trials += one.trials_;
      continue;
    }
    const Point32 R = one.point_R(0);
    if (!seen.insert({line.A[1], line.A[2], line.A[3], line.w[1], line.w[2], line.w[3], R[1], R[2],
                      R[3]})
             .second) {
      ++futile;
      continue;
    }
    selection.drawn_points_.push_back({R, static_cast<std::int32_t>(selection.lines_.size())});
    selection.lines_.push_back(line);
    futile = 0;
    futile_feet = 0;
    rare = 0;
    futile_trials = 0;
  }
  selection.gave_up_ = selection.gave_up_ || reach < 1;
  selection.empty_ = selection.drawn_points_.empty();
  selection.available_.exact = selection.drawn_points_.size();
  return selection;
}

Parameters Selection::line_parameters(std::int32_t line) const {
  if (line < 0) return pool_.parameters;
  Parameters p = pool_.parameters;
  const Line& l = lines_[static_cast<std::size_t>(line)];
  p.A = convert<double>(l.A);
  p.w = convert<double>(l.w);
  return p;
}

Item Selection::item(std::size_t index) const {
  if (!candidates_.empty()) {
    const DrawnCandidate& c = candidates_[index];
    const WholeSetting s = whole_setting(pool_.parameters);
    const Whole3 F = s.foot_point(c.t), u = convert<Int128>(c.u);
    Exercise e;
    e.t = c.t;
    e.k = c.k;
    e.u = as_vector3(u);
    e.F = as_vector3(F);
    e.R = as_vector3(F + Int128{c.k} * u);
    return {pool_.parameters, e};
  }
  if (!listed_.empty()) {
    // R - F = k * u, and F is the foot of the perpendicular from R: t = (R - A) . w / (w . w),
    // exact, as R is on the plane of a whole t.
    shuffle_through(index);
    const ListedPoint& listed = listed_[index];
    Point64 F, d;
    std::int64_t t = 0;
    if (narrow_line_) {
      // |R_i - A_i| < 2^32 and |w_i| <= 2^29: the dot product stays below 3 * 2^61.
      const Point64 R = convert<std::int64_t>(listed.R);
      t = floor_div(dot(R - A64_, w64_), w_dot_w64_);
      F = A64_ + t * w64_;
      d = R - F;
    } else {
      const WholeSetting& s = setting_;
      const Whole3 R = convert<Int128>(listed.R);
      const Int128 t128 = floor_div(dot(R - s.A, s.w), dot(s.w, s.w));
      t = static_cast<std::int64_t>(t128);
      F = convert<std::int64_t>(s.foot_point(t128));
      d = convert<std::int64_t>(R) - F;
    }
    const std::int64_t k = listed.k;
    Exercise e;
    e.t = static_cast<double>(t);
    e.k = static_cast<double>(k);
    e.F = convert<double>(F);
    e.R = convert<double>(listed.R);
    // Most exercises of a pool are first reached with k = 1 or k = -1: no division.
    e.u = k == 1    ? convert<double>(d)
          : k == -1 ? convert<double>(-1 * d)
                    : convert<double>(Point64{d[1] / k, d[2] / k, d[3] / k});
    return {pool_.parameters, e};
  }
  const DrawnPoint& drawn = drawn_points_[index];
  Item item{line_parameters(drawn.line), {}};
  const std::optional<Exercise> first =
      first_exercise_with_R(whole_setting(item.line), convert<std::int64_t>(drawn.R));
  assert(first.has_value());  // every drawn point is one of the pool
  item.exercise = *first;
  return item;
}

void Selection::set_pool(const Pool& pool) {
  pool_ = pool;
  setting_ = whole_setting(pool.parameters);
  narrow_line_ = true;
  for (int i = 1; i <= 3; ++i) {
    narrow_line_ = narrow_line_ && setting_.A[i] >= -(Int128{1} << 30) &&
                   setting_.A[i] <= Int128{1} << 30 && setting_.w[i] >= -(Int128{1} << 29) &&
                   setting_.w[i] <= Int128{1} << 29;
  }
  if (narrow_line_) {
    A64_ = convert<std::int64_t>(setting_.A);
    w64_ = convert<std::int64_t>(setting_.w);
    w_dot_w64_ = dot(w64_, w64_);
  }
}

Point32 Selection::point_R(std::size_t index) const {
  shuffle_through(index);
  return listed_.empty() ? drawn_points_[index].R : listed_[index].R;
}

void Selection::draw(std::uint64_t size, std::uint64_t seed, std::uint64_t least_trials,
                     bool line_of_its_own) {
  const std::uint64_t most_trials = line_of_its_own ? kGivenTrials : kRareTrials;
  const Int128 most_listed = line_of_its_own ? kListCandidates : kCountCandidates;
  drawn_ = true;
  const ExerciseSampler sampler(pool_.parameters, pool_.least_t, directions_of(pool_),
                                line_of_its_own ? kOwnLineTBlocks : kTBlocks);
  std::mt19937_64 engine(seed);
  if (sampler.proposal_size() == 0) {
    empty_ = true;
    return;
  }
  if (sampler.search_size() <= (line_of_its_own ? kOwnLineListCandidates : kListCandidates) &&
      sampler.t_values() <= kListTValues) {
    draw_from_list(size, engine, 1);
    return;
  }
  // Trials until the sheet is full and the estimate has its trials; drawn again where a point
  // is already on the sheet, so each is uniform among the rest of the pool.
  auto key = [](const Point32& R) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(R[1])) * 0x9E3779B97F4A7C15ULL) ^
           (static_cast<std::uint64_t>(static_cast<std::uint32_t>(R[2])) << 21) ^
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(R[3])) * 0xC2B2AE3D27D4EB4FULL;
  };
  struct Hash {
    decltype(key) hash;
    std::size_t operator()(const Point32& R) const { return static_cast<std::size_t>(hash(R)); }
  };
  std::unordered_set<Point32, Hash> seen(16, Hash{key});
  const WholeSetting s = whole_setting(pool_.parameters);
  Tally tally;
  while (drawn_points_.size() < size || tally.trials < least_trials) {
    if (tally.trials == most_trials) {
      // Only a filtered pool gets here: it is too thin among so many candidates.
      too_rare_ = drawn_points_.size() < size;
      break;
    }
    if (tally.trials == kSheetTrials) {
      const AfterSheetTrials next =
          after_sheet_trials(pool_, sampler.proposal_size(), sampler.search_size(), tally.exercises,
                             tally, size, available_, most_listed);
      if (next != AfterSheetTrials::kDrawOn) {
        drawn_points_.clear();
        too_large_ = next == AfterSheetTrials::kTooLarge;
        if (!too_large_) draw_from_list(size, engine, search_parts(sampler.search_size()));
        trials_ = tally.trials;
        return;
      }
    }
    const std::optional<Point64> hit = count_trial(pool_, s, sampler.trial(engine), tally);
    if (!hit) continue;
    const Point32 R = convert<std::int32_t>(*hit);
    if (drawn_points_.size() < size && seen.insert(R).second) drawn_points_.push_back({R});
  }
  if (tally.exercises > 0) available_ = estimate(sampler.proposal_size(), tally.exercises, tally);
  trials_ = tally.trials;
}

Selection::DrawnCandidate Selection::compact(const Exercise& e) {
  return {static_cast<std::int32_t>(e.t), convert<std::int32_t>(e.u),
          static_cast<std::int32_t>(e.k)};
}

void Selection::draw_candidates(std::uint64_t size, std::uint64_t seed) {
  drawn_ = true;
  std::mt19937_64 engine(seed);
  const ExerciseSampler sampler(pool_.parameters, pool_.least_t, directions_of(pool_));
  const Int128 zero = zero_directions(pool_, sampler.t_values());
  if (sampler.search_size() > kListCandidates || sampler.t_values() > kListTValues ||
      zero > kListCandidates) {
    draw_candidates_directly(size, sampler, engine, kSheetTrials);
    return;
  }
  // Few: a reservoir over one pass of the search, then shuffled.
  std::uint64_t seen = 0;
  const BelongsOnSheet belongs(pool_);
  FunctionVisitor reservoir([&](const Exercise& e) {
    if (!belongs(e)) return true;
    if (candidates_.size() < size) {
      candidates_.push_back(compact(e));
    } else if (const std::uint64_t slot = uniform_below(engine, seen + 1); slot < size) {
      candidates_[static_cast<std::size_t>(slot)] = compact(e);
    }
    ++seen;
    return true;
  });
  search_exercises(pool_.parameters, reservoir);
  available_ = PoolSize{};
  available_.exact = seen;
  empty_ = seen == 0;
  for (std::size_t i = 0; i + 1 < candidates_.size(); ++i) {
    std::swap(candidates_[i], candidates_[i + uniform_below(engine, candidates_.size() - i)]);
  }
}

// Every candidate with u != 0 is one of the sampler's tuples, which a trial lands on with the
// chance 1 / Z each; the Z0 candidates with u = 0 (R = F: each t of the pool with each k != 0 of
// the range, where 0 is a direction) are numbered after them. A number drawn below Z + Z0 thus
// picks every candidate with the same chance; candidates already on the sheet are drawn again.
Selection Selection::candidates_drawn_directly(const Pool& pool, std::uint64_t size,
                                               std::uint64_t seed) {
  assert(pool.all_candidates);
  Selection selection;
  selection.set_pool(pool);
  selection.drawn_ = true;
  std::mt19937_64 engine(seed);
  selection.draw_candidates_directly(
      size, ExerciseSampler(pool.parameters, pool.least_t, directions_of(pool)), engine, 0);
  return selection;
}

void Selection::draw_candidates_directly(std::uint64_t size, const ExerciseSampler& sampler,
                                         std::mt19937_64& engine, std::uint64_t least_trials) {
  const Int128 Z = sampler.proposal_size();
  const Int128 zero = zero_directions(pool_, sampler.t_values());
  if (Z + zero == 0) {
    empty_ = true;
    return;
  }
  const FootPointRange feet = foot_point_t_range(pool_.parameters);
  const Int128 L = pool_.parameters.lower, U = pool_.parameters.upper;
  const Int128 negative_ts =
      std::max<Int128>(0, std::min<Int128>(feet.last, Int128{-pool_.least_t}) - feet.first + 1);
  // The t and the k of zero candidate j: t in ascending order of the pool, k in [L, U] without 0.
  auto zero_candidate = [&](Int128 j) {
    const Int128 ti = j / (U - L), ki = j % (U - L);
    const Int128 t = ti < negative_ts
                         ? feet.first + ti
                         : std::max<Int128>(feet.first, pool_.least_t) + (ti - negative_ts);
    const Int128 k = L + ki + (L + ki >= 0 ? 1 : 0);
    return DrawnCandidate{static_cast<std::int32_t>(t), {}, static_cast<std::int32_t>(k)};
  };
  struct Key {
    std::int32_t t, u2, u3, k;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& c) const {
      std::uint64_t h = static_cast<std::uint32_t>(c.t);
      for (const std::int32_t x : {c.u2, c.u3, c.k}) {
        h = (h ^ static_cast<std::uint32_t>(x)) * 0x9E3779B97F4A7C15ULL;
      }
      return static_cast<std::size_t>(h ^ (h >> 29));
    }
  };
  std::unordered_set<Key, KeyHash> seen;
  const WholeSetting setting = whole_setting(pool_.parameters);
  Tally tally;
  while (candidates_.size() < size || tally.trials < least_trials) {
    if (tally.trials == kRareTrials) {
      too_rare_ = candidates_.size() < size;
      break;
    }
    if (tally.trials == kSheetTrials) {
      const AfterSheetTrials next = after_sheet_trials(
          pool_, Z + zero, sampler.search_size() + zero, tally.candidates, tally, size, available_);
      if (next != AfterSheetTrials::kDrawOn) {
        candidates_.clear();
        too_large_ = next == AfterSheetTrials::kTooLarge;
        if (!too_large_) draw_candidates_from_list(size, engine);
        return;
      }
    }
    ++tally.trials;
    const Int128 r = uniform_below_128(engine, Z + zero);
    DrawnCandidate drawn{};
    if (r < Z) {
      const ExerciseSampler::Trial trial = sampler.trial_at(r, engine);
      if (!trial.candidate) continue;
      const ExerciseSampler::Candidate& c = *trial.candidate;
      ++tally.unfiltered;
      if (!passes_filters(pool_, setting, c)) continue;
      drawn = {static_cast<std::int32_t>(c.t), convert<std::int32_t>(c.u),
               static_cast<std::int32_t>(c.k)};
    } else {
      ++tally.unfiltered;
      drawn = zero_candidate(r - Z);
    }
    ++tally.candidates;
    if (candidates_.size() < size &&
        seen.insert({drawn.t, drawn.u[2], drawn.u[3], drawn.k}).second) {
      candidates_.push_back(drawn);
    }
  }
  available_ = estimate(Z + zero, tally.candidates, tally);
}

void Selection::draw_candidates_from_list(std::uint64_t size, std::mt19937_64& engine) {
  std::vector<DrawnCandidate> all;
  const BelongsOnSheet belongs(pool_);
  FunctionVisitor collect([&](const Exercise& e) {
    if (belongs(e)) all.push_back(compact(e));
    return true;
  });
  search_exercises(pool_.parameters, collect);
  available_ = PoolSize{};
  available_.exact = all.size();
  empty_ = all.empty();
  too_large_ = !keep_shuffled(all, size, engine);
  if (!too_large_) candidates_ = std::move(all);
}

void Selection::draw_from_list(std::uint64_t size, std::mt19937_64& engine, std::size_t parts) {
  std::vector<BlockList<ListedPoint>> lists(parts);
  search_side_by_side<BlockList<ListedPoint>>(
      pool_, threads_, parts,
      [](BlockList<ListedPoint>& list, const Exercise& e) {
        list.push_back({convert<std::int32_t>(e.R), static_cast<std::int32_t>(e.k)});
      },
      [&](std::size_t part, BlockList<ListedPoint>&& list) { lists[part] = std::move(list); });
  BlockList<ListedPoint> pool = BlockList<ListedPoint>::join(lists);
  available_ = PoolSize{};
  available_.exact = pool.size();
  empty_ = pool.empty();
  if (size >= pool.size() && pool.size() <= kMostExercises) {
    // The whole pool goes on the sheet: shuffled as the sheet is written.
    shuffle_ = std::make_unique<ListShuffle>(pool.size(), engine);
  } else {
    too_large_ = !keep_shuffled(pool, size, engine);
  }
  if (!too_large_) listed_ = std::move(pool);
}

}  // namespace aufgaben::lot_gerade
