#include "families/lot_ebene/pool.h"

#include <algorithm>

#include "search/random_numbers.h"

namespace aufgaben::lot_ebene {
namespace {

Int128 magnitude(Int128 x) { return x < 0 ? -x : x; }

// floor(total * part / parts) for 0 <= total < 2^100 and part <= parts, without overflow.
Int128 share(Int128 total, std::size_t part, std::size_t parts) {
  __extension__ typedef unsigned __int128 Unsigned;
  const auto p = static_cast<Unsigned>(parts);
  const auto t = static_cast<Unsigned>(total);
  return static_cast<Int128>(t / p * part + t % p * part / p);
}

// The estimated work of listing one k beside its points: a box set up and its first rank found.
constexpr double kWorkPerK = 32;

}  // namespace

std::size_t hash(const Key& key) {
  // The three coordinates packed and mixed (the finaliser of SplitMix64).
  auto bits = [](std::int32_t x) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(x));
  };
  std::uint64_t z =
      (bits(key.R[1]) << 32 | bits(key.R[2])) ^ (bits(key.R[3]) * 0x9E3779B97F4A7C15u);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return static_cast<std::size_t>(z ^ (z >> 31));
}

Exercise exercise_of(const Setting& setting, const Key& key) {
  const Whole3 n0 = primitive_normal(setting);
  const Int128 g = normal_gcd(setting);
  Exercise e;
  e.R = convert<Int128>(key.R);
  const Int128 off = dot(n0, e.R) - setting.C / g;
  const Int128 n0_n0 = dot(n0, n0);
  assert(setting.C % g == 0 && off % n0_n0 == 0);
  e.k = off / n0_n0;
  e.F = e.R - e.k * n0;
  e.s = Fraction::of(-e.k, g);
  e.d_squared = e.k * e.k * n0_n0;
  e.R_mirror = e.F - e.k * n0;
  return e;
}

Pool::Pool(const Setting& setting)
    : setting_(setting), plane_(normal(setting), setting.C), L_(setting.lower), U_(setting.upper) {
  if (refusal(setting) || L_ > U_) return;
  n0_ = plane_.primitive_normal();
  const Int128 widest = std::max({magnitude(n0_[1]), magnitude(n0_[2]), magnitude(n0_[3])});
  const Int128 K = (U_ - L_) / (widest * (setting.mirror ? 2 : 1));
  for (const int sign : {-1, 1}) {
    for (Int128 first = 1; first <= K; first *= 2) {
      const Int128 count = std::min(2 * first - 1, K) - first + 1;
      PlanePointsInBox box = plane_.in_box(box_of(sign * first));
      // The boxes of larger |k| lie inside this one: nothing more of this sign.
      if (box.count() == 0) break;
      total_ += count * box.count();
      ks_ += count;
      blocks_.push_back({sign, first, count, box, total_});
    }
  }
}

Box Pool::box_of(Int128 k) const {
  Box box;
  for (int i = 1; i <= 3; ++i) {
    const Int128 shift = k * n0_[i];
    if (setting_.mirror) {
      box[i] = {L_ + magnitude(shift), U_ - magnitude(shift)};
    } else {
      box[i] = {std::max(L_, L_ - shift), std::min(U_, U_ - shift)};
    }
  }
  return box;
}

bool Pool::names_exercise(const Whole3& F, Int128 k) const {
  const Whole3 step = k * n0_;
  auto in_range = [&](const Whole3& x) {
    for (int i = 1; i <= 3; ++i) {
      if (x[i] < L_ || x[i] > U_) return false;
    }
    return true;
  };
  return in_range(F + step) && (!setting_.mirror || in_range(F - step));
}

Key Pool::key_of(const Whole3& F, Int128 k) const { return {convert<std::int32_t>(F + k * n0_)}; }

std::optional<Key> Pool::trial(std::mt19937_64& engine) const {
  if (total_ == 0) return std::nullopt;
  const Int128 r = uniform_below_128(engine, total_);
  const auto at = std::upper_bound(blocks_.begin(), blocks_.end(), r,
                                   [](Int128 x, const Block& b) { return x < b.end; });
  assert(at != blocks_.end());
  // The block with its share of the tuples, then k and i within it: each tuple with the chance
  // 1 / Z.
  const Int128 k = at->sign * (at->first + uniform_below_128(engine, at->count));
  const Whole3 F = at->box.uniform(engine);
  if (!names_exercise(F, k)) return std::nullopt;
  return key_of(F, k);
}

Pool::Ks Pool::ks() const {
  Ks ks;
  for (std::size_t b = 0; b < blocks_.size(); ++b) {
    // The last block of each sign holds the largest k whose box has a point: by bisection, as
    // the boxes shrink with |k|.
    const Block& block = blocks_[b];
    if (b + 1 < blocks_.size() && blocks_[b + 1].sign == block.sign) continue;
    Int128 lo = block.first, hi = block.first + block.count - 1;
    while (lo < hi) {
      const Int128 middle = lo + (hi - lo + 1) / 2;
      if (plane_.in_box(box_of(block.sign * middle)).count() > 0) {
        lo = middle;
      } else {
        hi = middle - 1;
      }
    }
    ks.most[block.sign > 0 ? 1 : 0] = lo;
  }
  return ks;
}

Int128 Pool::k_at(const Ks& ks, Int128 position) {
  return position < ks.most[0] ? -(ks.most[0] - position) : position - ks.most[0] + 1;
}

std::optional<Int128> Pool::exact_size() const {
  const Ks ks = this->ks();
  if (ks.count() > kCountedKs) return std::nullopt;
  Int128 size = 0;
  for (Int128 position = 0; position < ks.count(); ++position) {
    size += plane_.in_box(box_of(k_at(ks, position))).count();
  }
  return size;
}

void Pool::list(std::size_t part, std::size_t parts,
                const std::function<void(const Key&)>& take) const {
  if (part >= parts || total_ == 0) return;
  const Ks ks = this->ks();
  const Int128 positions = ks.count();
  if (positions <= kCountedKs) {
    // Spans of equal length of the order, from the counts of every k.
    std::vector<Int128> counts(static_cast<std::size_t>(positions));
    Int128 size = 0;
    for (Int128 p = 0; p < positions; ++p) {
      counts[static_cast<std::size_t>(p)] = plane_.in_box(box_of(k_at(ks, p))).count();
      size += counts[static_cast<std::size_t>(p)];
    }
    const Int128 begin = share(size, part, parts), end = share(size, part + 1, parts);
    Int128 before = 0;  // the exercises of the k before position p
    for (Int128 p = 0; p < positions && before < end; ++p) {
      const Int128 count = counts[static_cast<std::size_t>(p)];
      if (before + count > begin) {
        const Int128 k = k_at(ks, p);
        const Int128 from = std::max<Int128>(begin - before, 0);
        Int128 left = std::min(end, before + count) - (before + from);
        if (left == 0) break;
        plane_.in_box(box_of(k)).for_each_from(from, [&](const Whole3& F) {
          take(key_of(F, k));
          return --left > 0;
        });
      }
      before += count;
    }
    return;
  }
  // Spans of whole k, of about equal estimated work: the points of the box of each k,
  // interpolated between the counts at the first k of its block and of the next one (0 after
  // the last), and kWorkPerK.
  auto work_up_to = [&](int sign, Int128 most) {  // the k of `sign` with |k| <= most
    double work = 0;
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
      const Block& block = blocks_[b];
      if (block.sign != sign || block.first > most) continue;
      const bool next = b + 1 < blocks_.size() && blocks_[b + 1].sign == sign;
      const double at_first = static_cast<double>(block.box.count());
      const double at_next = next ? static_cast<double>(blocks_[b + 1].box.count()) : 0;
      const Int128 taken = std::min(block.count, most - block.first + 1);
      const double slope = (at_next - at_first) / static_cast<double>(block.count);
      const double t = static_cast<double>(taken);
      work += t * (at_first + kWorkPerK) + slope * t * (t - 1) / 2;
    }
    return work;
  };
  const double negative = work_up_to(-1, ks.most[0]);
  auto work_before = [&](Int128 position) {  // of the positions before `position`
    if (position <= ks.most[0]) return negative - work_up_to(-1, ks.most[0] - position);
    return negative + work_up_to(1, position - ks.most[0]);
  };
  const double all = work_before(positions);
  // The first position of span `p`: the least with at least its share of the work before it.
  auto boundary = [&](std::size_t p) {
    if (p == 0) return Int128{0};
    if (p == parts) return positions;
    const double aim = all * static_cast<double>(p) / static_cast<double>(parts);
    Int128 lo = 0, hi = positions;
    while (lo < hi) {
      const Int128 middle = lo + (hi - lo) / 2;
      if (work_before(middle) >= aim) {
        hi = middle;
      } else {
        lo = middle + 1;
      }
    }
    return lo;
  };
  const Int128 last = boundary(part + 1);
  for (Int128 p = boundary(part); p < last; ++p) {
    const Int128 k = k_at(ks, p);
    plane_.in_box(box_of(k)).for_each_from(0, [&](const Whole3& F) {
      take(key_of(F, k));
      return true;
    });
  }
}

}  // namespace aufgaben::lot_ebene
