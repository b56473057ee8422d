/*
 * Builds, draws from, lists and counts the exercise pools of gerade-ebene. A Pool picks one of two
 * engines when it is built: CrossingLines for schneidend, LinesAlongE for parallel and enthalten.
 * Each engine does all its counting in its constructor, and its const members only read that state
 * afterwards. trial() maps one uniform number below the proposal size to at most one exercise.
 * list() splits the same exercises into spans of roughly equal work.
 */
#include "families/gerade_ebene/pool.h"

#include <algorithm>

#include "search/random_numbers.h"

namespace aufgaben::gerade_ebene {
namespace {

// a * b and a + b for a, b >= 0, cut at kMostTuples.
Int128 product(Int128 a, Int128 b) {
  assert(a >= 0 && b >= 0);
  if (a == 0 || b == 0) return 0;
  // The test compares a with kMostTuples / b and never forms an overflowing a * b. For example, a
  // = 2^125 and b = 4 gives 2^125 > 2^124 - 1, so the result is cut to kMostTuples.
  return a > kMostTuples / b ? kMostTuples : a * b;
}
Int128 sum(Int128 a, Int128 b) {
  assert(a >= 0 && b >= 0);
  // Saturates the same way as product, by comparing against kMostTuples - b before adding.
  return a > kMostTuples - b ? kMostTuples : a + b;
}

// floor(total * part / parts) for 0 <= total < 2^126 and part <= parts, without overflow.
Int128 share(Int128 total, std::size_t part, std::size_t parts) {
  __extension__ typedef unsigned __int128 Unsigned;
  const auto p = static_cast<Unsigned>(parts);
  const auto t = static_cast<Unsigned>(total);
  // Writes total = q * parts + r, so that total * part / parts = q * part + r * part / parts
  // exactly. Since r < parts <= 2^64, r * part fits in 128 bits. For example, total 10, part 2,
  // parts 3 gives 3 * 2 + 1 * 2 / 3 = 6, which is floor(20 / 3). The callers return before this
  // when parts is 0.
  return static_cast<Int128>(t / p * part + t % p * part / p);
}

Box range_box(Int128 L, Int128 U) { return {{Interval{L, U}, Interval{L, U}, Interval{L, U}}}; }

Key key_of(const Whole3& A, const Whole3& u) {
  return {convert<std::int32_t>(A), convert<std::int32_t>(leading_positive(u))};
}

Int128 primitive_gcd(const Whole3& u) {
  // Whole3 is indexed 1..3 here. The components of u are bounded by M, so u[1] and u[2] fit the
  // 64-bit gcd.
  return gcd(gcd64(u[1], u[2]), static_cast<std::int64_t>(u[3]));
}

}  // namespace

double least_hit_share(Case lage) {
  switch (lage) {
    case Case::kIntersecting:
      return 1.0 / 52;
    case Case::kParallel:
      return 1.0 / 40;
    case Case::kContained:
      return 1.0 / 20;
  }
  // Reached only for a value outside the three enumerators.
  return 0;
}

// --- schneidend

CrossingLines::CrossingLines(const Setting& setting)
    : n_(convert<Int128>(setting.n)),
      L_(setting.lower),
      U_(setting.upper),
      D_(Int128{setting.upper} - setting.lower),
      M_(setting.direction_bound),
      T0_(setting.least_t),
      plane_(n_, setting.C) {
  // Every early return leaves empty_ at its default of true. T0 > D leaves no tau in T0..D.
  if (!well_formed(setting) || L_ > U_ || !plane_.has_whole_points() || T0_ > D_) return;
  points_ = plane_.in_box(range_box(L_, U_));
  N_E_ = points_.count();
  if (N_E_ == 0) return;
  // D < 2^32: the quotients in 64 bits.
  auto k_of = [&](Int128 tau) {
    // For example, D = 20, M = 5 and tau = 3 gives min(20 / 3 + 1, 11) = 7.
    return Int128{std::min(static_cast<std::int64_t>(D_) / static_cast<std::int64_t>(tau) + 1,
                           static_cast<std::int64_t>(2 * M_ + 1))};
  };
  // k(T0) is the widest box any tau can have, so list() steps over k0 values of u1 for each S.
  k0_ = k_of(T0_);

  // (2) The blocks of short steps.
  const Int128 half = D_ / 2;
  Int128 tau = T0_;
  short_.reserve(192);
  auto add_short = [&](Int128 first, Int128 last) {
    ShortBlock block{first, last, k_of(first), 0};
    W_ += block.tuples();
    block.end = W_;
    short_.push_back(block);
  };
  // Up to D / (2M), D / tau + 1 is at least 2M + 1, so this first block has k = 2M + 1 throughout.
  // For D = 20, M = 5, T0 = 1 it is [1, 2] with k = 11.
  if (tau <= std::min(half, D_ / (2 * M_))) {
    add_short(tau, std::min(half, D_ / (2 * M_)));
    tau = short_.back().last + 1;
  }
  // Each block grows by tau / 8, which keeps k_b within 9/8 of the block's other tau. With D = 20
  // the blocks after [1, 2] are single tau up to 7, then [8, 9] and [10, 10].
  for (; tau <= half; tau = short_.back().last + 1) add_short(tau, std::min(half, tau + tau / 8));

  // (3) The long steps: (a) where they add at most half to W, else (b).
  const Int128 m = std::max(T0_, half + 1);
  // Above D / 2, k_of gives 2, so the block [m, D] adds 8 * (D - m + 1) tuples. The test asks that
  // this is at most half of W.
  if (m <= D_ && 2 * 8 * (D_ - m + 1) <= W_) {
    add_short(m, D_);
  } else if (m <= D_) {
    // There are 26 nonzero u in {-1, 0, 1}^3, and 17 blocks of lengths 4^a already cover more than
    // 2^32 tau.
    long_.reserve(26 * 17);
    for (Int128 u1 = -1; u1 <= 1; ++u1) {
      for (Int128 u2 = -1; u2 <= 1; ++u2) {
        for (Int128 u3 = -1; u3 <= 1; ++u3) {
          const Whole3 u{u1, u2, u3};
          if (dot(n_, u) == 0) continue;  // u = 0 among them
          // The block starts run m, m + 1, m + 5, m + 21, and so on: length grows fourfold after
          // first has moved past it.
          for (Int128 first = m, length = 1; first <= D_; first += length, length *= 4) {
            const Int128 last = std::min(D_, first + length - 1);
            const Box box = step_box(first * u);
            const Int128 count = plane_.in_box(box).count();
            // The boxes of the later tau lie in this one: nothing more for u.
            if (count == 0) break;
            long_.push_back({u, first, last, box, count, 0});
            Z_B_ += long_.back().tuples();
            long_.back().end = Z_B_;
          }
        }
      }
    }
  }
  // N_E_ is nonzero here, because of the return above.
  q_ = Z_B_ / N_E_;
  // A pool with N_E > 0 can still be empty, when no block holds any tuple.
  empty_ = W_ == 0 && Z_B_ == 0;
}

bool CrossingLines::in_range(const Whole3& x) const {
  for (int i = 1; i <= 3; ++i) {
    if (x[i] < L_ || x[i] > U_) return false;
  }
  return true;
}

Box CrossingLines::step_box(const Whole3& v) const {
  Box box;
  for (int i = 1; i <= 3; ++i) {
    box[i] = {L_ + std::max<Int128>(0, v[i]), U_ + std::min<Int128>(0, v[i])};
  }
  return box;
}

Interval CrossingLines::step_interval(const Whole3& S, int i, Int128 tau) const {
  return {std::max(-M_, ceil_div(S[i] - U_, tau)), std::min(M_, floor_div(S[i] - L_, tau))};
}

Int128 CrossingLines::proposal_size() const { return sum(product(N_E_, W_), Z_B_); }

double CrossingLines::approximate_proposal_size() const {
  return static_cast<double>(N_E_) * static_cast<double>(W_) + static_cast<double>(Z_B_);
}

std::optional<Key> CrossingLines::trial(std::mt19937_64& engine) const {
  if (empty_) return std::nullopt;
  // (5): the pair (x, y) stands for the tuple x * N_E + y of all Z. Where x < W, y is the rank
  // of S among the points of E ∩ Q: S is drawn uniformly instead.
  while (true) {
    // x runs over 0..W + q. For example, W = 100, N_E = 10 and Z_B = 35 give q = 3. Then x = 103
    // yields r in 30..39, and only 30..34 are kept. Every tuple therefore has the chance 1 / ((W +
    // q + 1) * N_E) per round.
    const Int128 x = uniform_below_128(engine, W_ + q_ + 1);
    if (x < W_) return short_trial(x, engine);
    const Int128 r = (x - W_) * N_E_ + uniform_below_128(engine, N_E_);
    if (r < Z_B_) return long_trial(r, engine);
  }
}

std::optional<Key> CrossingLines::short_trial(Int128 x, std::mt19937_64& engine) const {
  const auto block = std::upper_bound(short_.begin(), short_.end(), x,
                                      [](Int128 r, const ShortBlock& b) { return r < b.end; });
  assert(block != short_.end());
  Int128 tuple = x - (block->end - block->tuples());
  const Int128 k = block->k;
  // Within the block, the quotient by k^3 picks tau and the remainder holds j as base-k digits.
  // For k = 3 and tuple 14 this gives j = (2, 1, 1).
  const Int128 tau = block->first + tuple / (k * k * k);
  tuple %= k * k * k;
  const Whole3 S = points_.uniform(engine);
  Whole3 u;
  for (int i = 1; i <= 3; ++i, tuple /= k) {
    const Interval on = step_interval(S, i, tau);
    u[i] = on.lo + tuple % k;
    // The box can be narrower than k_b, so digits past hi name no exercise.
    if (u[i] > on.hi) return std::nullopt;
  }
  // u of either sign is drawn; key_of turns w to its positive first component.
  if (dot(n_, u) == 0 || primitive_gcd(u) != 1) return std::nullopt;
  return key_of(S - tau * u, u);
}

std::optional<Key> CrossingLines::long_trial(Int128 r, std::mt19937_64& engine) const {
  const auto block = std::upper_bound(long_.begin(), long_.end(), r,
                                      [](Int128 x, const LongBlock& b) { return x < b.end; });
  assert(block != long_.end());
  // The tuple (tau, i) of the block: tau from it, and S for the rank i, which is uniform.
  const Int128 tuple = r - (block->end - block->tuples());
  const Int128 tau = block->first + tuple / block->count;
  const Whole3 S = plane_.in_box(block->box).uniform(engine);
  const Whole3 A = S - tau * block->u;
  // H_a is the box of the block's first tau, so for a later tau S may lie outside B(tau * u), and
  // A then leaves Q.
  if (!in_range(A)) return std::nullopt;
  return key_of(A, block->u);
}

Int128 CrossingLines::listing_cost() const {
  // The listing tests k0^3 candidates u for each S, plus one step for each exercise, which the
  // proposal size bounds.
  return sum(product(N_E_, k0_ * k0_ * k0_), proposal_size());
}

void CrossingLines::list(std::size_t part, std::size_t parts,
                         const std::function<void(const Key&)>& take) const {
  if (empty_ || part >= parts) return;
  const Int128 units = N_E_ * k0_;
  const Int128 begin = share(units, part, parts), end = share(units, part + 1, parts);
  if (begin >= end) return;
  // For example, N_E = 3, k0 = 4 and parts = 2 give units 0..5 to part 0 (S0 whole, S1 with j1 <
  // 2) and units 6..11 to part 1.
  const Int128 first = begin / k0_, last = (end - 1) / k0_;
  Int128 s = first;
  points_.for_each_from(first, [&](const Whole3& S) {
    const Int128 j_from = s == first ? begin % k0_ : 0;
    const Int128 j_to = s == last ? (end - 1) % k0_ + 1 : k0_;
    list_at(S, j_from, j_to, take);
    // Returning false ends the walk after the span's last S.
    return ++s <= last;
  });
}

void CrossingLines::list_at(const Whole3& S, Int128 j_from, Int128 j_to,
                            const std::function<void(const Key&)>& take) const {
  // W(S, tau) shrinks as tau grows, so the box at T0 holds the u of every tau.
  const Interval on[] = {step_interval(S, 1, T0_), step_interval(S, 2, T0_),
                         step_interval(S, 3, T0_)};
  for (Int128 u1 = on[0].lo + j_from; u1 < on[0].lo + j_to && u1 <= on[0].hi; ++u1) {
    for (Int128 u2 = on[1].lo; u2 <= on[1].hi; ++u2) {
      for (Int128 u3 = on[2].lo; u3 <= on[2].hi; ++u3) {
        const Whole3 u{u1, u2, u3};
        if (dot(n_, u) == 0 || primitive_gcd(u) != 1) continue;
        // The last tau with S - tau * u in Q.
        Int128 most = D_;
        for (int i = 1; i <= 3; ++i) {
          if (u[i] > 0) most = std::min(most, (S[i] - L_) / u[i]);
          // Components of u that are 0 set no limit. For example, S1 = 3, L = 0 and u1 = 2 allow
          // tau up to 1.
          if (u[i] < 0) most = std::min(most, (U_ - S[i]) / -u[i]);
        }
        for (Int128 tau = T0_; tau <= most; ++tau) take(key_of(S - tau * u, u));
      }
    }
  }
}

std::optional<Int128> CrossingLines::exact_size() const {
  if (empty_) return 0;
  Int128 pairs = 0;
  for (Int128 tau = T0_; tau <= D_; ++tau) {
    const Int128 m = std::min(M_, D_ / tau);
    pairs += (2 * m + 1) * (2 * m + 1) * (2 * m + 1);
    // The first pass only counts the pairs, so a wide range returns nothing before any box is
    // counted.
    if (pairs > kCountedPairs) return std::nullopt;
  }
  Int128 size = 0;
  for (Int128 tau = T0_; tau <= D_; ++tau) {
    const Int128 m = std::min(M_, D_ / tau);
    for (Int128 u1 = -m; u1 <= m; ++u1) {
      for (Int128 u2 = -m; u2 <= m; ++u2) {
        for (Int128 u3 = -m; u3 <= m; ++u3) {
          const Whole3 u{u1, u2, u3};
          if (dot(n_, u) == 0 || primitive_gcd(u) != 1) continue;
          size += plane_.in_box(step_box(tau * u)).count();
        }
      }
    }
  }
  return size;
}

// --- parallel and enthalten

LinesAlongE::LinesAlongE(const Setting& setting, bool contained)
    : contained_(contained),
      n_(convert<Int128>(setting.n)),
      C_(setting.C),
      L_(setting.lower),
      D_(Int128{setting.upper} - setting.lower),
      plane_(n_, setting.C) {
  // Returning here leaves anchors_ at 0, and proposal_size() is then 0.
  if (!well_formed(setting) || D_ < 0) return;
  if (plane_.has_whole_points()) points_ = plane_.in_box(range_box(L_, setting.upper));
  const Int128 N_E = points_.count();
  const Int128 Q = (D_ + 1) * (D_ + 1) * (D_ + 1);
  // For parallel, anchors_ counts every point of Q as a tuple, and anchor_count_ counts only the
  // true anchors, which trials and listings keep by rejecting points of E.
  anchor_count_ = contained ? N_E : Q - N_E;
  if (anchor_count_ == 0) return;
  anchors_ = contained ? N_E : Q;
  directions_ = PlaneDirections(plane_.basis(), setting.direction_bound);
}

Whole3 LinesAlongE::point_of_Q(Int128 a) const {
  const Int128 side = D_ + 1;
  // For example, L = -1, side 3 and a = 14 give (0, 0, 1).
  return {L_ + a / (side * side), L_ + a / side % side, L_ + a % side};
}

Int128 LinesAlongE::proposal_size() const { return product(anchors_, directions_.tuples()); }

double LinesAlongE::approximate_proposal_size() const {
  return static_cast<double>(anchors_) * static_cast<double>(directions_.tuples());
}

std::optional<Key> LinesAlongE::trial(std::mt19937_64& engine) const {
  if (proposal_size() == 0) return std::nullopt;
  const Int128 d = uniform_below_128(engine, directions_.tuples());
  const Whole3 A =
      contained_ ? points_.uniform(engine) : point_of_Q(uniform_below_128(engine, anchors_));
  // The points of E are in the tuples but are not anchors of parallel, so this is a miss rather
  // than a redraw.
  if (!contained_ && on_E(A)) return std::nullopt;
  const std::optional<Whole3> w = directions_.at(d);
  // Some direction tuples name no direction.
  if (!w) return std::nullopt;
  return Key{convert<std::int32_t>(A), convert<std::int32_t>(*w)};
}

Int128 LinesAlongE::listing_cost() const { return product(anchors_, directions_.listing_cost()); }

void LinesAlongE::list(std::size_t part, std::size_t parts,
                       const std::function<void(const Key&)>& take) const {
  if (proposal_size() == 0 || part >= parts) return;
  const Int128 per_anchor = directions_.units();
  const Int128 units = anchors_ * per_anchor;
  const Int128 begin = share(units, part, parts), end = share(units, part + 1, parts);
  if (begin >= end) return;
  const Int128 first = begin / per_anchor, last = (end - 1) / per_anchor;
  auto list_at = [&](Int128 a, const Whole3& A) {
    const Key anchor{convert<std::int32_t>(A), {}};
    const Int128 from = a == first ? begin % per_anchor : 0;
    const Int128 to = a == last ? (end - 1) % per_anchor + 1 : per_anchor;
    for (Int128 unit = from; unit < to; ++unit) {
      directions_.for_each_in(unit, [&](const Whole3& w) {
        take(Key{anchor.A, convert<std::int32_t>(w)});
      });
    }
  };
  if (contained_) {
    Int128 a = first;
    points_.for_each_from(first, [&](const Whole3& A) {
      list_at(a, A);
      return ++a <= last;
    });
    return;
  }
  for (Int128 a = first; a <= last; ++a) {
    const Whole3 A = point_of_Q(a);
    if (!on_E(A)) list_at(a, A);
  }
}

std::optional<Int128> LinesAlongE::exact_size() const {
  if (proposal_size() == 0) return 0;
  const Int128 directions = directions_.count();
  const Int128 size = product(anchor_count_, directions);
  // A product cut at kMostTuples counts as too large, even where it would be exact.
  if (size == kMostTuples) return std::nullopt;
  return size;
}

// --- Pool

Pool::Pool(const Setting& setting, Case lage)
    : lage_(lage),
      lines_(
          lage == Case::kIntersecting
              ? std::variant<CrossingLines, LinesAlongE>(std::in_place_type<CrossingLines>, setting)
              : std::variant<CrossingLines, LinesAlongE>(std::in_place_type<LinesAlongE>, setting,
                                                         lage == Case::kContained)) {}

// Each of the Pool members forwards to the engine that the constructor chose from lage.
Int128 Pool::proposal_size() const {
  return std::visit([](const auto& lines) { return lines.proposal_size(); }, lines_);
}

double Pool::approximate_proposal_size() const {
  return std::visit([](const auto& lines) { return lines.approximate_proposal_size(); }, lines_);
}

std::optional<Key> Pool::trial(std::mt19937_64& engine) const {
  return std::visit([&](const auto& lines) { return lines.trial(engine); }, lines_);
}

Int128 Pool::listing_cost() const {
  return std::visit([](const auto& lines) { return lines.listing_cost(); }, lines_);
}

void Pool::list(std::size_t part, std::size_t parts,
                const std::function<void(const Key&)>& take) const {
  std::visit([&](const auto& lines) { lines.list(part, parts, take); }, lines_);
}

std::optional<Int128> Pool::exact_size() const {
  return std::visit([](const auto& lines) { return lines.exact_size(); }, lines_);
}

}  // namespace aufgaben::gerade_ebene
