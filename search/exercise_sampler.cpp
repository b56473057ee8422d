#include "search/exercise_sampler.h"

#include <algorithm>

#include "search/distinct_exercises.h"
#include "search/exercise_search.h"
#include "search/random_numbers.h"

namespace aufgaben {
namespace {

constexpr Int128 kFatRatio = 8;

// The range of one coordinate of u = x*b1 + y*b2 over a box: the numerator ui*ci + uj*cj over
// the plane's det (widest_plane) is largest and smallest at corners of H_i x H_j.
Interval coordinate_range(const Box& box, const CoordinatePlane& plane, Int128 ci, Int128 cj) {
  const Interval& hi = box[plane.i];
  const Interval& hj = box[plane.j];
  Int128 lo = kBeyondEveryValue, top = -kBeyondEveryValue;
  for (Int128 ui : {hi.lo, hi.hi}) {
    for (Int128 uj : {hj.lo, hj.hi}) {
      const Int128 value = ui * ci + uj * cj;
      lo = std::min(lo, value);
      top = std::max(top, value);
    }
  }
  return plane.det > 0 ? Interval{ceil_div(lo, plane.det), floor_div(top, plane.det)}
                       : Interval{ceil_div(top, plane.det), floor_div(lo, plane.det)};
}

// The window of u_i for one t and k, with its raw ends kept monotone in t (2).
Interval window(const WholeSetting& s, int i, Int128 t, Int128 k) {
  const Int128 F = s.A[i] + t * s.w[i];
  const Interval raw = solve_linear(k, s.L - F, s.U - F);
  return {std::max(s.L, raw.lo), std::min(s.U, raw.hi)};
}

// (2) The blocks of t: each part of the t range gets its share of `most` by its size, one at
// least.
std::vector<Interval> t_blocks(const Interval (&parts)[2], Int128 t_values, int most) {
  std::vector<Interval> blocks;
  for (const Interval& part : parts) {
    if (part.empty()) continue;
    const Int128 count = std::min(part.size(), std::max<Int128>(1, most * part.size() / t_values));
    for (Int128 b = 0; b < count; ++b) {
      blocks.push_back(
          {part.lo + part.size() * b / count, part.lo + part.size() * (b + 1) / count - 1});
    }
  }
  return blocks;
}

}  // namespace

ExerciseSampler::ExerciseSampler(const Parameters& parameters, std::int32_t least_t,
                                 Directions directions, int t_block_count)
    : setting_(whole_setting(parameters)), directions_(directions) {
  assert(least_t >= 1 && t_block_count >= 1 && t_block_count <= kTBlocks);
  // Empty when w1 = 0 or L > U, and then there is nothing to draw.
  const FootPointRange range = foot_point_t_range(parameters);
  const Interval ts{range.first, range.last};
  // The t with |t| >= least_t: up to two parts of the range.
  const Interval parts[2] = {ts & Interval{-kBeyondEveryValue, -Int128{least_t}},
                             ts & Interval{Int128{least_t}, kBeyondEveryValue}};
  t_values_ = parts[0].size() + parts[1].size();
  if (t_values_ == 0) return;
  basis_ = plane_lattice_basis(setting_.w);
  rows_ = row_family(basis_, setting_.w);
  plane_ = widest_plane(basis_);
  if (directions != Directions::kEveryPoint) whole_lengths_ = WholeLengthDirections::of(basis_);

  // The k blocks of each sign: from the least |k| of that sign, kKBlockRatio times as long each.
  struct KBlocks {
    int sign;
    Int128 least, most;
  };
  const KBlocks signs[] = {{1, std::max<Int128>(setting_.L, 1), setting_.U},
                           {-1, std::max<Int128>(-setting_.U, 1), -setting_.L}};
  const std::vector<Interval> blocks = t_blocks(parts, t_values_, t_block_count);
  // At most one pair per t block and k block: reserved, so that the table is never copied.
  std::size_t most_pairs = 0;
  for (const KBlocks& k : signs) {
    for (Int128 k0 = k.least; k0 <= k.most; k0 *= kKBlockRatio) ++most_pairs;
  }
  assert(blocks.size() <= kTBlocks && most_pairs <= 2 * kKBlocksPerSign);
  pairs_.reserve(blocks.size() * most_pairs);
  for (const Interval& t_block : blocks) {
    for (const KBlocks& k : signs) {
      for (Int128 k0 = k.least; k0 <= k.most; k0 *= kKBlockRatio) {
        const Int128 k_count = std::min(kKBlockRatio * k0 - 1, k.most) - k0 + 1;
        std::optional<BlockPair> pair = block_pair(t_block, k.sign * k0, k_count);
        // By (1) the hulls of larger |k| lie inside this one: nothing more of this sign.
        if (!pair) break;
        total_ += pair->tuples();
        search_total_ += pair->t.size() * pair->k_count * pair->points;
        assert(search_total_ < (Int128{1} << 120) && total_ < (Int128{1} << 120));
        assert(total_ <= search_total_ || directions_ == Directions::kWholeLengthsOnly);
        pair->end = total_;
        pairs_.push_back(*pair);
      }
    }
  }
}

std::optional<ExerciseSampler::BlockPair> ExerciseSampler::block_pair(const Interval& t_block,
                                                                      Int128 k_first,
                                                                      Int128 k_count) {
  BlockPair pair;
  pair.t = t_block;
  pair.k_first = k_first;
  pair.k_count = k_count;
  bool origin = true;
  for (int i = 1; i <= 3; ++i) {
    const Interval first = window(setting_, i, t_block.lo, k_first);
    const Interval last = window(setting_, i, t_block.hi, k_first);
    pair.hull[i] = {std::min(first.lo, last.lo), std::max(first.hi, last.hi)};
    origin = origin && pair.hull[i].contains(0);
  }
  pair.lines = BoxLines(rows_, pair.hull);
  const BoxLines& lines = pair.lines;
  pair.points = lines.count(lines.lines()) - (origin ? 1 : 0);
  if (pair.points == 0) return std::nullopt;
  // The origin is the point n = 0 of line 0.
  pair.origin_rank =
      origin ? lines.count({lines.lines().lo, -1}) - lines.on_line(0).lo : Int128{-1};
  pair.x = coordinate_range(pair.hull, plane_, basis_.b2[plane_.j], -basis_.b2[plane_.i]);
  pair.y = coordinate_range(pair.hull, plane_, -basis_.b1[plane_.j], basis_.b1[plane_.i]);
  pair.fat = pair.x.size() * pair.y.size() <= kFatRatio * pair.points;
  pair.draws = pair.points;
  if (whole_lengths_) {
    Int128 reach = 0;
    for (int i = 1; i <= 3; ++i) reach = std::max({reach, -pair.hull[i].lo, pair.hull[i].hi});
    const int covering = whole_lengths_->covering(reach);
    const Int128 tuples = whole_lengths_->tuples(covering);
    pair.by_length = tuples < pair.points || directions_ == Directions::kWholeLengthsOnly;
    if (pair.by_length) {
      pair.covering = covering;
      pair.draws = tuples;
    }
  }
  return pair;
}

std::optional<Whole3> ExerciseSampler::direction(const BlockPair& pair, Int128 index,
                                                 std::mt19937_64& engine) const {
  if (pair.by_length) {
    const std::optional<Whole3> u = whole_lengths_->direction(pair.covering, index);
    if (!u) return std::nullopt;
    for (int i = 1; i <= 3; ++i) {
      if (!pair.hull[i].contains((*u)[i])) return std::nullopt;
    }
    return u;
  }
  if (pair.fat) {
    // A uniform point of H \ {0}: coordinates from the rectangle until one lies in H. (The
    // index is not needed then; its draw kept the pair's share of the trials right.)
    while (true) {
      const Int128 x = pair.x.lo + uniform_below_128(engine, pair.x.size());
      const Int128 y = pair.y.lo + uniform_below_128(engine, pair.y.size());
      const Whole3 u = x * basis_.b1 + y * basis_.b2;
      bool inside = !(x == 0 && y == 0);
      for (int i = 1; i <= 3; ++i) inside = inside && pair.hull[i].contains(u[i]);
      if (inside) return u;
    }
  }
  if (pair.origin_rank >= 0 && index >= pair.origin_rank) ++index;
  const auto [lambda, n] = pair.lines.select(index);
  return lambda * rows_.c + n * rows_.v;
}

ExerciseSampler::Trial ExerciseSampler::trial(std::mt19937_64& engine) const {
  assert(total_ > 0);
  return trial_at(uniform_below_128(engine, total_), engine);
}

ExerciseSampler::Trial ExerciseSampler::trial_at(Int128 r, std::mt19937_64& engine) const {
  assert(0 <= r && r < total_);
  const auto at = std::upper_bound(pairs_.begin(), pairs_.end(), r,
                                   [](Int128 x, const BlockPair& p) { return x < p.end; });
  assert(at != pairs_.end());
  const BlockPair& pair = *at;
  // The tuple (t, k, i) of (3), numbered within its block pair.
  Int128 tuple = r - (pair.end - pair.tuples());
  const Int128 index = tuple % pair.draws;
  tuple /= pair.draws;
  const Int128 k = pair.k_first + (pair.k_first > 0 ? 1 : -1) * (tuple % pair.k_count);
  const Int128 t = pair.t.lo + tuple / pair.k_count;
  const std::optional<Whole3> direction_drawn = direction(pair, index, engine);
  if (!direction_drawn) return {};  // a tuple that is no direction of H
  const Whole3& u = *direction_drawn;
  const Whole3 R = setting_.foot_point(t) + k * u;
  if (!setting_.in_range(R)) return {};  // beside the candidates
  // u lies in the hull, so in the range; R in the range makes it a candidate.
  const Candidate candidate{static_cast<std::int64_t>(t), convert<std::int64_t>(u),
                            static_cast<std::int64_t>(k)};
  if (!is_first_with_its_R(setting_, candidate.u, candidate.k)) return {candidate, std::nullopt};
  return {candidate, convert<std::int64_t>(R)};
}

}  // namespace aufgaben
