#include "search/exercise_sampler.h"

#include <algorithm>

#include "search/distinct_exercises.h"
#include "search/exercise_search.h"
#include "search/random_numbers.h"

namespace aufgaben {
namespace {

constexpr Int128 kTBlocks = 64;
constexpr Int128 kFatRatio = 8;

}  // namespace

ExerciseSampler::ExerciseSampler(const Parameters& parameters, std::int32_t least_t)
    : parameters_(parameters) {
  assert(least_t >= 1);
  for (int i = 0; i < 3; ++i) {
    A_[static_cast<std::size_t>(i)] = cut_to_int32(parameters.A[i + 1]);
    w_[static_cast<std::size_t>(i)] = cut_to_int32(parameters.w[i + 1]);
  }
  L_ = parameters.lower;
  U_ = parameters.upper;
  // Empty when w1 = 0 or L > U, and then there is nothing to draw.
  const FootPointRange range = foot_point_t_range(parameters);
  const Interval ts{range.first, range.last};
  // The t with |t| >= least_t: up to two parts of the range.
  const Interval parts[] = {ts & Interval{-kBeyondEveryValue, -Int128{least_t}},
                            ts & Interval{Int128{least_t}, kBeyondEveryValue}};
  t_values_ = parts[0].size() + parts[1].size();
  if (t_values_ == 0) return;
  const Whole3 w{{w_[0], w_[1], w_[2]}};
  basis_ = plane_lattice_basis(w);
  rows_ = row_family(basis_, w);
  plane_det_ = 0;
  for (int i = 1; i <= 3; ++i) {
    const int j = i % 3 + 1;
    const Int128 det = basis_.b1[i] * basis_.b2[j] - basis_.b1[j] * basis_.b2[i];
    if ((det < 0 ? -det : det) > (plane_det_ < 0 ? -plane_det_ : plane_det_)) {
      plane_i_ = i;
      plane_j_ = j;
      plane_det_ = det;
    }
  }
  // u = x*b1 + y*b2 read off in that plane: x = (ui*b2j - uj*b2i) / det, y = (b1i*uj - b1j*ui)
  // / det; over a box, each numerator is largest and smallest at corners of H_i x H_j.
  auto coordinate_range = [&](const Box& box, Int128 ci, Int128 cj) {
    const Interval& hi = box[plane_i_];
    const Interval& hj = box[plane_j_];
    Int128 lo = kBeyondEveryValue, top = -kBeyondEveryValue;
    for (Int128 ui : {hi.lo, hi.hi}) {
      for (Int128 uj : {hj.lo, hj.hi}) {
        const Int128 value = ui * ci + uj * cj;
        lo = std::min(lo, value);
        top = std::max(top, value);
      }
    }
    return plane_det_ > 0 ? Interval{ceil_div(lo, plane_det_), floor_div(top, plane_det_)}
                          : Interval{ceil_div(top, plane_det_), floor_div(lo, plane_det_)};
  };

  // The window of u_i for one t and k, with its raw ends kept monotone in t (2).
  auto window = [&](std::size_t i, Int128 t, Int128 k) {
    const Int128 F = A_[i] + t * w_[i];
    const Interval raw = solve_linear(k, L_ - F, U_ - F);
    return Interval{std::max(L_, raw.lo), std::min(U_, raw.hi)};
  };
  std::vector<Interval> t_blocks;
  for (const Interval& part : parts) {
    if (part.empty()) continue;
    // The blocks shared out by the size of each part, one at least.
    const Int128 blocks =
        std::min(part.size(), std::max<Int128>(1, kTBlocks * part.size() / t_values_));
    for (Int128 b = 0; b < blocks; ++b) {
      t_blocks.push_back(
          {part.lo + part.size() * b / blocks, part.lo + part.size() * (b + 1) / blocks - 1});
    }
  }
  for (const Interval& t_block : t_blocks) {
    const Int128 t_first = t_block.lo;
    const Int128 t_last = t_block.hi;
    for (const int sign : {1, -1}) {
      const Int128 least = sign > 0 ? std::max<Int128>(L_, 1) : std::max<Int128>(-U_, 1);
      const Int128 most = sign > 0 ? U_ : -L_;
      for (Int128 k0 = least; k0 <= most; k0 *= 2) {
        BlockPair pair;
        pair.t_first = t_first;
        pair.t_count = t_last - t_first + 1;
        pair.k_first = sign * k0;
        pair.k_count = std::min(2 * k0 - 1, most) - k0 + 1;
        bool origin = true;
        for (std::size_t i = 0; i < 3; ++i) {
          const Interval first = window(i, t_first, pair.k_first);
          const Interval last = window(i, t_last, pair.k_first);
          pair.hull[static_cast<int>(i) + 1] = {std::min(first.lo, last.lo),
                                                std::max(first.hi, last.hi)};
          origin = origin && pair.hull[static_cast<int>(i) + 1].contains(0);
        }
        const BoxLines lines(rows_, pair.hull);
        pair.points = lines.count(lines.lines()) - (origin ? 1 : 0);
        // By (1) the hulls of larger |k| lie inside this one: nothing more of this sign.
        if (pair.points == 0) break;
        // The origin is the point n = 0 of line 0.
        pair.origin_rank =
            origin ? lines.count({lines.lines().lo, -1}) - lines.on_line(0).lo : Int128{-1};
        pair.x = coordinate_range(pair.hull, basis_.b2[plane_j_], -basis_.b2[plane_i_]);
        pair.y = coordinate_range(pair.hull, -basis_.b1[plane_j_], basis_.b1[plane_i_]);
        pair.fat = pair.x.size() * pair.y.size() <= kFatRatio * pair.points;
        total_ += pair.t_count * pair.k_count * pair.points;
        assert(total_ < (Int128{1} << 120));
        pair.end = total_;
        pairs_.push_back(pair);
      }
    }
  }
}

ExerciseSampler::Trial ExerciseSampler::trial(std::mt19937_64& engine) const {
  assert(total_ > 0);
  const Int128 r = uniform_below_128(engine, total_);
  const auto at = std::upper_bound(pairs_.begin(), pairs_.end(), r,
                                   [](Int128 x, const BlockPair& p) { return x < p.end; });
  assert(at != pairs_.end());
  const BlockPair& pair = *at;
  // The tuple (t, k, i) of (3), numbered within its block pair.
  Int128 tuple = r - (pair.end - pair.t_count * pair.k_count * pair.points);
  Int128 index = tuple % pair.points;
  tuple /= pair.points;
  const Int128 k = pair.k_first + (pair.k_first > 0 ? 1 : -1) * (tuple % pair.k_count);
  const Int128 t = pair.t_first + tuple / pair.k_count;
  Whole3 u;
  if (pair.fat) {
    // A uniform point of H \ {0}: coordinates from the rectangle until one lies in H. (The
    // index i is not needed then; its draw kept the pair's share of the trials right.)
    while (true) {
      const Int128 x = pair.x.lo + uniform_below_128(engine, pair.x.size());
      const Int128 y = pair.y.lo + uniform_below_128(engine, pair.y.size());
      u = x * basis_.b1 + y * basis_.b2;
      bool inside = !(x == 0 && y == 0);
      for (int i = 1; i <= 3; ++i) inside = inside && pair.hull[i].contains(u[i]);
      if (inside) break;
    }
  } else {
    if (pair.origin_rank >= 0 && index >= pair.origin_rank) ++index;
    const auto [lambda, n] = BoxLines(rows_, pair.hull).select(index);
    u = lambda * rows_.c + n * rows_.v;
  }
  std::array<std::int64_t, 3> R{};
  Exercise e;
  e.t = static_cast<double>(static_cast<std::int64_t>(t));
  e.k = static_cast<double>(static_cast<std::int64_t>(k));
  for (std::size_t i = 0; i < 3; ++i) {
    const Int128 F = A_[i] + t * w_[i];
    const Int128 Ri = F + k * u[static_cast<int>(i) + 1];
    if (Ri < L_ || Ri > U_) return {};  // beside the candidates
    R[i] = static_cast<std::int64_t>(Ri);
    e.F[static_cast<int>(i) + 1] = static_cast<double>(static_cast<std::int64_t>(F));
    e.R[static_cast<int>(i) + 1] = static_cast<double>(R[i]);
    e.u[static_cast<int>(i) + 1] =
        static_cast<double>(static_cast<std::int64_t>(u[static_cast<int>(i) + 1]));
  }
  if (!is_first_with_its_R(parameters_, e)) return {true, std::nullopt};
  return {true, R};
}

}  // namespace aufgaben
