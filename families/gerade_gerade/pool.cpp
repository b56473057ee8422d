#include "families/gerade_gerade/pool.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

#include "search/plane_lattice.h"
#include "search/random_numbers.h"
#include "search/whole_distance.h"

namespace aufgaben::gerade_gerade {
namespace {

using Take = std::function<void(const Key&)>;

// round(a / b) for b > 0, halves rounded up.
Int128 round_div(Int128 a, Int128 b) { return floor_div(2 * a + b, 2 * b); }

// The number `index` (from 0) of x in ascending order, leaving out 0; x holds 0.
std::optional<Int128> nth_nonzero(const Interval& x, Int128 index) {
  assert(x.contains(0));
  if (index < -x.lo) return x.lo + index;
  const Int128 step = index + x.lo + 1;
  if (step > x.hi) return std::nullopt;
  return step;
}

Key key_of(const Whole3& B, const Whole3& v) {
  return {convert<std::int32_t>(B), convert<std::int32_t>(v)};
}

// The point of Q = [L, U]^3 numbered `index` in ascending (x1, x2, x3).
Whole3 box_point(const Geometry& g, Int128 index) {
  const Int128 n = g.q + 1;
  return {g.L + index / (n * n), g.L + index / n % n, g.L + index % n};
}

// The j != 0 of the feet, numbered from 0 in ascending order.
Int128 nonzero_step(const Interval& feet, Int128 index) {
  const Int128 j = feet.lo + index;
  return feet.contains(0) && j >= 0 ? j + 1 : j;
}
Int128 nonzero_steps(const Interval& feet) { return feet.size() - (feet.contains(0) ? 1 : 0); }

// Calls fn(v) for the primitive directions v of H(m) with |v|_max = m, in the order of H(m):
// the points of the cube's surface, in 64-bit words (some nanoseconds a direction).
template <typename Fn>
void for_each_direction_of_norm(std::int64_t m, Fn&& fn) {
  for (std::int64_t x = 0; x <= m; ++x) {
    for (std::int64_t y = x == 0 ? 0 : -m; y <= m; ++y) {
      const auto take = [&](std::int64_t z) {
        if (std::gcd(std::gcd(x, y), z) == 1) fn(Point64{x, y, z});
      };
      if (x == m || y == m || y == -m) {
        for (std::int64_t z = x == 0 && y == 0 ? 1 : -m; z <= m; ++z) take(z);
      } else {
        if (x != 0 || y != 0) take(-m);
        take(m);
      }
    }
  }
}

std::int64_t max_norm_64(const Point64& v) {
  return std::max({std::abs(v[1]), std::abs(v[2]), std::abs(v[3])});
}

// The blocks [floor(m1 / 2) + 1, m1] from m1 = `top` down while m1 > the table's reach, and
// that reach in `below`: `top` itself where it is at most `reach` (no blocks), else the m1
// where they end below min(reach, kReachBelowBlocks): where blocks are needed, they hold
// nearly all the tuples, and a small table is quicker to set up.
struct Block {
  Int128 least, most;
};
constexpr Int128 kReachBelowBlocks = 3;
std::vector<Block> blocks_above(Int128 top, Int128 reach, Int128& below) {
  std::vector<Block> blocks;
  Int128 m1 = top;
  if (top > reach) reach = std::min(reach, kReachBelowBlocks);
  for (; m1 > reach; m1 /= 2) blocks.push_back({m1 / 2 + 1, m1});
  below = m1;
  return blocks;
}

}  // namespace

// A run of the inner tuples: `units` units of `unit` tuples each; `end` the running sum of the
// inner tuples up to and with it.
struct Segment {
  Int128 end = 0;
  Int128 units = 0;
  std::int64_t unit = 1;
  int kind = 0;
  std::uint32_t payload = 0;

  Int128 tuples() const { return unit * units; }
  Int128 start() const { return end - tuples(); }
};

// A pool's tuples: the first level (o < outer) times the inner tuples, in segments.
class Pool::Scheme {
 public:
  virtual ~Scheme() = default;

  // The exercise of the inner tuple `offset` of `segment`, with `o` the first level's value.
  // With an engine, a level may draw its value uniformly instead of reading it off its index
  // (by rejection, where that is quicker): the same chances, other draws.
  virtual std::optional<Key> name(Int128 o, const Segment& segment, Int128 offset,
                                  std::mt19937_64* engine) const = 0;
  // The exercises that the tuples of one unit name, in a fixed order.
  virtual void expand(Int128 o, const Segment& segment, Int128 unit, const Take& take) const {
    for (Int128 i = 0; i < segment.unit; ++i) {
      if (const std::optional<Key> key = name(o, segment, unit * segment.unit + i, nullptr)) {
        take(*key);
      }
    }
  }
  virtual std::optional<Int128> exact() const { return std::nullopt; }
  virtual bool draws_directions() const { return false; }
  // The tuples, and one step for each unit.
  virtual Int128 listing_cost() const {
    Int128 units = 0;
    for (const Segment& s : segments) units += s.units;
    return saturated(outer, inner + units);
  }

  static Int128 saturated(Int128 a, Int128 b) {
    const std::optional<Int128> p = checked_product(a, b);
    return p && *p < kMostProposal ? *p : kMostProposal;
  }
  Int128 size() const { return saturated(outer, inner); }

  void add(Int128 unit, Int128 units, int kind, std::size_t payload) {
    if (unit == 0 || units == 0) return;
    assert(unit < (Int128{1} << 62));
    const std::optional<Int128> tuples = checked_product(unit, units);
    assert(tuples && *tuples < (Int128{1} << 120));
    inner += *tuples;
    assert(inner < (Int128{1} << 122));
    segments.push_back(
        {inner, units, static_cast<std::int64_t>(unit), kind, static_cast<std::uint32_t>(payload)});
  }
  const Segment& segment_of(Int128 index) const {
    const auto at = std::upper_bound(segments.begin(), segments.end(), index,
                                     [](Int128 x, const Segment& s) { return x < s.end; });
    assert(at != segments.end());
    return *at;
  }

  Int128 outer = 0;
  Int128 inner = 0;
  std::vector<Segment> segments;
};

namespace {

// --- identisch: B = A + j * w0, j != 0, v = along.
class IdenticalScheme final : public Pool::Scheme {
 public:
  explicit IdenticalScheme(const Geometry& g) : g_(g) {
    if (max_norm(g.along) > g.M) return;
    outer = 1;
    add(1, nonzero_steps(g.feet), 0, 0);
  }
  std::optional<Key> name(Int128, const Segment&, Int128 offset, std::mt19937_64*) const override {
    return key_of(g_.point_of_g(nonzero_step(g_.feet, offset)), g_.along);
  }
  std::optional<Int128> exact() const override { return inner; }

 private:
  Geometry g_;
};

// --- parallel: B in Q off g, v = along.
class ParallelScheme final : public Pool::Scheme {
 public:
  explicit ParallelScheme(const Geometry& g) : g_(g) {
    if (max_norm(g.along) > g.M) return;
    const Int128 n = g.q + 1;
    size_ = n * n * n - g.feet.size();
    if (size_ == 0) return;
    outer = 1;
    add(1, n * n * n, 0, 0);
  }
  std::optional<Key> name(Int128, const Segment&, Int128 offset, std::mt19937_64*) const override {
    const Whole3 B = box_point(g_, offset);
    if (g_.on_g(B)) return std::nullopt;
    return key_of(B, g_.along);
  }
  std::optional<Int128> exact() const override { return size_; }

 private:
  Geometry g_;
  Int128 size_ = 0;
};

// --- schneidend: (S, v, t) with the directions' table and blocks, or (S, B).
class MeetingScheme final : public Pool::Scheme {
 public:
  MeetingScheme(const Geometry& g, const PoolTuning& tuning) : g_(g) {
    const Int128 steps = nonzero_steps(g.feet);
    if (steps == 0 || g.q == 0) return;
    outer = steps;
    // The directions (S, v, t): |v|_max <= M' = min(M, q), one by one up to the table's reach.
    Int128 reach = 0;
    blocks_ = blocks_above(std::min(g.M, g.q), tuning.table_reach, reach);
    // The table by shells |v|_max = m: each shell's directions, but along, with floor(q / m) steps.
    const Point64 w0 = convert<std::int64_t>(g.w0);
    for (std::int64_t m = 1; m <= reach; ++m) {
      const std::size_t first = table_.size();
      for_each_direction_of_norm(m, [&](const Point64& v) {
        // v x w0 = 0 only for v = along: v is primitive and leads with a positive component.
        if (v[1] * w0[2] == v[2] * w0[1] && v[2] * w0[3] == v[3] * w0[2] &&
            v[1] * w0[3] == v[3] * w0[1]) {
          return;
        }
        table_.push_back(convert<std::int32_t>(v));
      });
      add(g.q / m, table_.size() - first, kTable, first);
    }
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
      add(g.q / blocks_[b].least, half_cube_size(blocks_[b].most), kBlock, b);
    }
    // The points (S, B): Q's points for each S.
    const Int128 n = g.q + 1;
    const std::optional<Int128> points = checked_product(steps, n * n * n);
    const bool points_smaller = points && *points < steps * inner;
    if (tuning.superset == PoolTuning::Superset::kPoints ||
        (tuning.superset == PoolTuning::Superset::kSmaller && points_smaller)) {
      segments.clear();
      inner = 0;
      add(1, n * n * n, kPoints, 0);
    }
  }

  std::optional<Key> name(Int128 o, const Segment& segment, Int128 offset,
                          std::mt19937_64*) const override {
    const Whole3 S = g_.point_of_g(nonzero_step(g_.feet, o));
    if (segment.kind == kPoints) {
      const Whole3 B = box_point(g_, offset);
      const Whole3 d = S - B;
      if (d == Whole3{}) return std::nullopt;
      const Int128 h = gcd3(d);
      const Whole3 v = leading_positive({d[1] / h, d[2] / h, d[3] / h});
      if (max_norm(v) > g_.M || cross(v, g_.w0) == Whole3{}) return std::nullopt;
      return key_of(B, v);
    }
    const std::optional<Whole3> v = direction(segment, offset / segment.unit);
    if (!v) return std::nullopt;
    // B = S - t * v = S + x * v with x = -t != 0.
    const std::optional<Int128> x =
        nth_nonzero(steps_in_box(S, *v, g_.L, g_.U), offset % segment.unit);
    if (!x) return std::nullopt;
    return key_of(S + *x * *v, *v);
  }

  void expand(Int128 o, const Segment& segment, Int128 unit, const Take& take) const override {
    if (segment.kind == kPoints) return Scheme::expand(o, segment, unit, take);
    const std::optional<Whole3> v = direction(segment, unit);
    if (!v) return;
    const Whole3 S = g_.point_of_g(nonzero_step(g_.feet, o));
    const Interval x = steps_in_box(S, *v, g_.L, g_.U);
    assert(x.hi - x.lo <= segment.unit);
    for (Int128 step = x.lo; step <= x.hi; ++step) {
      if (step != 0) take(key_of(S + step * *v, *v));
    }
  }

  bool draws_directions() const override {
    return !segments.empty() && segments.front().kind != kPoints;
  }

 private:
  static constexpr int kTable = 0, kBlock = 1, kPoints = 2;

  // The direction of one unit of the table or of a block: from the block's half cube, where it
  // lies in the block, is primitive and not along g.
  std::optional<Whole3> direction(const Segment& segment, Int128 unit) const {
    if (segment.kind == kTable) return convert<Int128>(table_[segment.payload + unit]);
    const Block& block = blocks_[segment.payload];
    const Whole3 v = half_cube_point(block.most, unit);
    if (max_norm(v) < block.least || gcd3(v) != 1 || cross(v, g_.w0) == Whole3{}) {
      return std::nullopt;
    }
    return v;
  }

  Geometry g_;
  std::vector<Point32> table_;  // by shells, each in the order of H(m)
  std::vector<Block> blocks_;
};

// --- windschief: (B, v) with B in Q and v in H(M).
class SkewScheme final : public Pool::Scheme {
 public:
  explicit SkewScheme(const Geometry& g) : g_(g) {
    const Int128 n = g.q + 1;
    // One point on g: every line through it meets g.
    if (n == 1 && g.on_g(box_point(g, 0))) return;
    outer = n * n * n;
    add(1, half_cube_size(g.M), 0, 0);
  }
  std::optional<Key> name(Int128 o, const Segment&, Int128 offset,
                          std::mt19937_64*) const override {
    const Whole3 v = half_cube_point(g_.M, offset);
    if (gcd3(v) != 1) return std::nullopt;
    const Whole3 n = cross(g_.w0, v);
    const Whole3 B = box_point(g_, o);
    if (n == Whole3{} || dot(B - g_.A, n) == 0) return std::nullopt;
    return key_of(B, v);
  }

 private:
  Geometry g_;
};

// --- windschief with the feet: (F_g, n0, k, v, t).
class PerpendicularScheme final : public Pool::Scheme {
 public:
  static constexpr Int128 kFatRatio = 16;
  static constexpr Int128 kPointsWithoutCovering = 4096;

  PerpendicularScheme(const Geometry& g, bool whole_distance, const PoolTuning& tuning)
      : g_(g), whole_distance_(whole_distance) {
    if (g.feet.empty() || g.q == 0) return;
    if (whole_distance && !has_whole_length_directions(g.w0)) return;
    outer = g.feet.size();
    Int128 reach = 0;
    blocks_ = blocks_above(g.M, tuning.table_reach, reach);
    // The table by shells |v|_max = m, each direction with K = floor(q / |n0|_max) >= 1
    // steps of k (units of the shell's T = floor(q / m) + 1 steps of t), and the running sum
    // of the K. 64-bit: |w0 x v| < 2 * 2^31 * kTableReach.
    for (std::int64_t m = 1; m <= reach; ++m) {
      const std::size_t first = table_.size();
      const std::int64_t before = ks_end_.empty() ? 0 : ks_end_.back();
      for_each_direction_of_norm(m, [&](const Point64& v) {
        const std::optional<Point64> n0 = normal_of(v);
        if (!n0) return;  // v along g
        const std::int64_t ks = static_cast<std::int64_t>(g.q / max_norm_64(*n0));
        if (ks == 0 ||
            (whole_distance && !is_square(dot(convert<Int128>(*n0), convert<Int128>(*n0))))) {
          return;
        }
        table_.push_back(convert<std::int32_t>(v));
        ks_end_.push_back((ks_end_.empty() ? 0 : ks_end_.back()) + ks);
      });
      if (table_.size() > first) add(g.q / m + 1, ks_end_.back() - before, kTable, first);
    }
    if (!blocks_.empty()) set_up_planes(tuning);
  }

  std::optional<Key> name(Int128 o, const Segment& segment, Int128 offset,
                          std::mt19937_64* engine) const override {
    const std::optional<Unit> u = unit_of(o, segment, offset / segment.unit, engine);
    if (!u) return std::nullopt;
    // B = F_h - t * v = F_h + x * v.
    const Interval x = steps_in_box(u->F_h, u->v, g_.L, g_.U);
    const Int128 index = offset % segment.unit;
    if (index >= x.size()) return std::nullopt;
    return key_of(u->F_h + (x.lo + index) * u->v, leading_positive(u->v));
  }

  void expand(Int128 o, const Segment& segment, Int128 unit, const Take& take) const override {
    const std::optional<Unit> u = unit_of(o, segment, unit, nullptr);
    if (!u) return;
    const Interval x = steps_in_box(u->F_h, u->v, g_.L, g_.U);
    assert(x.size() <= segment.unit);
    const Whole3 v = leading_positive(u->v);
    for (Int128 step = x.lo; step <= x.hi; ++step) take(key_of(u->F_h + step * u->v, v));
  }

 private:
  static constexpr int kTable = 0, kPlane = 1;

  // A block of normals: n0 in [-r1, r1]^3 with |n0|_max >= r0, from the upper half of the
  // lattice points (or from the tuples of the whole lengths). Where the box is fat, a trial
  // draws the lattice point by rejection from the rectangle x, y of its coordinates in the
  // reduced basis instead of by its rank.
  struct Normals {
    Int128 least = 0, most = 0;
    BoxLines points;
    Int128 count = 0;  // the lattice points of the box, 0 among them
    bool by_length = false;
    int covering = -1;
    Int128 draws = 0;
    Int128 ks = 0;  // floor(q / least)
    bool fat = false;
    Interval x, y;
  };
  // A block of normals with a block of directions.
  struct Plane {
    std::size_t normals, directions;
    Int128 as, mus, ts;  // the bounds of a, of mu and of t
  };
  // Everything of one unit but t: the direction v (either sign) and the foot F_h on h.
  struct Unit {
    Whole3 v, F_h;
  };

  void set_up_planes(const PoolTuning& tuning) {
    basis_ = plane_lattice_basis(g_.w0);
    const ReducedBasis& basis = basis_;
    plane_ = widest_plane(basis);
    family_ = line_family(basis, basis.b1);
    z_ = bezout_vector(basis);
    for (int i = 1; i <= 3; ++i) {
      if (abs(g_.w0[i]) > abs(g_.w0[widest_])) widest_ = i;
    }
    if (whole_distance_ && tuning.whole_lengths != PoolTuning::WholeLengths::kNever) {
      lengths_ = WholeLengthDirections::of(basis);
    }
    const Int128 top = std::min(g_.q, reach_of_normals(g_.M));
    for (Int128 r1 = top; r1 >= 1; r1 /= 2) {
      Normals normals;
      normals.least = r1 / 2 + 1;
      normals.most = r1;
      Box box;
      for (int i = 1; i <= 3; ++i) box[i] = {-r1, r1};
      normals.points = BoxLines(family_, box);
      normals.count = normals.points.count(normals.points.lines());
      normals.draws = (normals.count - 1) / 2;
      // u = x * b1 + y * b2 with x = (u_i * b2_j - u_j * b2_i) / det and y = (b1_i * u_j -
      // b1_j * u_i) / det in the widest plane (i, j): |u_i|, |u_j| <= r1 bound x and y.
      const auto [i, j, det] = plane_;
      const Int128 d = abs(det);
      const Int128 xs = r1 * (abs(basis.b2[i]) + abs(basis.b2[j])) / d;
      const Int128 ys = r1 * (abs(basis.b1[i]) + abs(basis.b1[j])) / d;
      normals.x = {-xs, xs};
      normals.y = {-ys, ys};
      normals.fat = normals.x.size() * normals.y.size() <= kFatRatio * normals.count;
      // A covering costs some tens of microseconds; where the box holds few points, they are
      // about as good (whole lengths are some 1/r of them), unless the covering is asked for.
      if (lengths_ && (tuning.whole_lengths == PoolTuning::WholeLengths::kAlways ||
                       normals.count > kPointsWithoutCovering)) {
        const int covering = lengths_->covering(r1);
        const Int128 tuples = lengths_->tuples(covering);
        if (tuning.whole_lengths == PoolTuning::WholeLengths::kAlways || tuples < normals.draws) {
          normals.by_length = true;
          normals.covering = covering;
          normals.draws = tuples;
        }
      }
      normals.ks = g_.q / normals.least;
      normals_.push_back(normals);
    }
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
      const Block& block = blocks_[b];
      for (std::size_t r = 0; r < normals_.size(); ++r) {
        const Normals& normals = normals_[r];
        const Plane plane{r, b, reach_of_normals(block.most) / normals.least,
                          2 * block.most / abs(g_.w0[widest_]) + 1, g_.q / block.least + 1};
        if (plane.as == 0 || normals.draws == 0) continue;
        planes_.push_back(plane);
        const std::optional<Int128> units =
            checked_product(normals.draws * normals.ks, plane.as * plane.mus);
        assert(units.has_value());
        add(plane.ts, *units, kPlane, planes_.size() - 1);
      }
    }
  }

  static Int128 abs(Int128 x) { return x < 0 ? -x : x; }

  // floor(sqrt(3 * m^2 * (w0 . w0))): |n0| <= |w0 x v| <= |w0| * sqrt(3) * m for |v|_max <= m.
  Int128 reach_of_normals(Int128 m) const { return floor_sqrt(3 * m * m * dot(g_.w0, g_.w0)); }

  // A whole z with z . w0 = 1, made short modulo the lattice of the normals.
  Whole3 bezout_vector(const ReducedBasis& basis) const {
    const Whole3& w0 = g_.w0;
    Int128 x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    extended_gcd(w0[1], w0[2], x1, y1);
    extended_gcd(x1 * w0[1] + y1 * w0[2], w0[3], x2, y2);
    Whole3 z{x2 * x1, x2 * y1, y2};
    assert(dot(z, w0) == 1);
    for (bool changed = true; changed;) {
      changed = false;
      for (const Whole3* b : {&basis.b1, &basis.b2}) {
        const Int128 r = round_div(dot(z, *b), dot(*b, *b));
        if (r == 0) continue;
        z = z - r * *b;
        changed = true;
      }
    }
    return z;
  }

  // The normal of tuple `index` of a block, where it is one: primitive, in the block, and with
  // whole distances of whole length.
  std::optional<Whole3> normal(const Normals& normals, Int128 index,
                               std::mt19937_64* engine) const {
    Whole3 n0;
    if (engine && normals.fat && !normals.by_length) {
      // A uniform point of the box but 0, so a uniform pair +-n0 once turned to lead with a
      // positive component (the index is not needed: its draw kept the block's share).
      while (true) {
        const Int128 x = normals.x.lo + uniform_below_128(*engine, normals.x.size());
        const Int128 y = normals.y.lo + uniform_below_128(*engine, normals.y.size());
        n0 = x * basis_.b1 + y * basis_.b2;
        if (!(n0 == Whole3{}) && max_norm(n0) <= normals.most) break;
      }
      n0 = leading_positive(n0);
      if (whole_distance_ && !is_square(dot(n0, n0))) return std::nullopt;
    } else if (normals.by_length) {
      const std::optional<Whole3> u = lengths_->direction(normals.covering, index);
      if (!u || max_norm(*u) > normals.most || leading_positive(*u) != *u) return std::nullopt;
      n0 = *u;
    } else {
      const auto [lambda, n] = normals.points.select((normals.count + 1) / 2 + index);
      n0 = leading_positive(lambda * family_.c + n * family_.v);
      if (whole_distance_ && !is_square(dot(n0, n0))) return std::nullopt;
    }
    if (max_norm(n0) < normals.least || gcd3(n0) != 1) return std::nullopt;
    return n0;
  }

  // w0 x v divided by its gcd, in 64-bit words, for a direction of the table; nothing for v
  // along g.
  std::optional<Point64> normal_of(const Point64& v) const {
    const Point64 w0 = convert<std::int64_t>(g_.w0);
    Point64 n{w0[2] * v[3] - w0[3] * v[2], w0[3] * v[1] - w0[1] * v[3],
              w0[1] * v[2] - w0[2] * v[1]};
    const std::int64_t h = std::gcd(std::gcd(n[1], n[2]), n[3]);
    if (h == 0) return std::nullopt;
    for (std::int64_t& c : n.components) c /= h;
    return n;
  }

  std::optional<Unit> unit_of(Int128 o, const Segment& segment, Int128 unit,
                              std::mt19937_64* engine) const {
    const Whole3 F_g = g_.point_of_g(g_.feet.lo + o);
    if (segment.kind == kTable) {
      // The unit's place among all the table's k, its direction and its k.
      const std::int64_t before = segment.payload == 0 ? 0 : ks_end_[segment.payload - 1];
      const std::int64_t place = before + static_cast<std::int64_t>(unit);
      const auto at = std::upper_bound(ks_end_.begin() + segment.payload, ks_end_.end(), place);
      const std::size_t e = static_cast<std::size_t>(at - ks_end_.begin());
      const std::int64_t k_index = place - (e == 0 ? 0 : ks_end_[e - 1]);
      const Point64 v = convert<std::int64_t>(table_[e]);
      const Whole3 n0 = convert<Int128>(*normal_of(v));
      const std::optional<Int128> k = nth_nonzero(steps_in_box(F_g, n0, g_.L, g_.U), k_index);
      if (!k) return std::nullopt;
      return Unit{convert<Int128>(v), F_g + *k * n0};
    }
    const Plane& plane = planes_[segment.payload];
    const Normals& normals = normals_[plane.normals];
    const Block& block = blocks_[plane.directions];
    // unit = ((index * ks + k_index) * as + (a - 1)) * mus + mu_index.
    const Int128 mu_index = unit % plane.mus;
    unit /= plane.mus;
    const Int128 a = unit % plane.as + 1;
    unit /= plane.as;
    const Int128 k_index = unit % normals.ks;
    const std::optional<Whole3> n0 = normal(normals, unit / normals.ks, engine);
    if (!n0) return std::nullopt;
    const std::optional<Int128> k = nth_nonzero(steps_in_box(F_g, *n0, g_.L, g_.U), k_index);
    if (!k) return std::nullopt;
    // c with w0 x c = n0 (w0 x (n0 x z) = n0 (w0 . z) - z (w0 . n0) = n0), short along w0; the
    // directions with w0 x v = a * n0 are v = a * c + mu * w0.
    Whole3 c = cross(*n0, z_);
    c = c - round_div(dot(c, g_.w0), dot(g_.w0, g_.w0)) * g_.w0;
    const int i = widest_;
    const Interval mus = solve_linear(g_.w0[i], -block.most - a * c[i], block.most - a * c[i]);
    const Int128 mu = mus.lo + mu_index;
    if (mu > mus.hi) return std::nullopt;
    const Whole3 v = a * c + mu * g_.w0;
    const Int128 norm = max_norm(v);
    if (norm < block.least || norm > block.most || gcd3(v) != 1) return std::nullopt;
    return Unit{v, F_g + *k * *n0};
  }

  Geometry g_;
  bool whole_distance_;
  std::vector<Block> blocks_;
  std::vector<Point32> table_;        // by shells, each in the order of H(m)
  std::vector<std::int64_t> ks_end_;  // the running sum of their K
  ReducedBasis basis_;
  CoordinatePlane plane_;
  LineFamily family_;
  Whole3 z_;
  int widest_ = 1;
  std::optional<WholeLengthDirections> lengths_;
  std::vector<Normals> normals_;
  std::vector<Plane> planes_;
};

}  // namespace

Pool::Pool(const Setting& setting, Case lage, const PoolTuning& tuning) : lage_(lage) {
  if (!is_valid(setting)) return;
  const Geometry g = geometry_of(setting);
  switch (lage) {
    case Case::kIdentical:
      scheme_ = std::make_shared<IdenticalScheme>(g);
      break;
    case Case::kParallel:
      scheme_ = std::make_shared<ParallelScheme>(g);
      break;
    case Case::kIntersecting:
      scheme_ = std::make_shared<MeetingScheme>(g, tuning);
      break;
    case Case::kSkew:
      if (setting.distance) {
        scheme_ = std::make_shared<PerpendicularScheme>(g, setting.whole_distance, tuning);
      } else {
        scheme_ = std::make_shared<SkewScheme>(g);
      }
      break;
  }
}

Int128 Pool::proposal_size() const { return scheme_ ? scheme_->size() : 0; }

double Pool::approximate_proposal_size() const {
  return scheme_ ? static_cast<double>(scheme_->outer) * static_cast<double>(scheme_->inner) : 0;
}

std::optional<Key> Pool::trial(std::mt19937_64& engine) const {
  if (proposal_size() == 0) return std::nullopt;
  const Int128 o = scheme_->outer == 1 ? 0 : uniform_below_128(engine, scheme_->outer);
  const Int128 index = uniform_below_128(engine, scheme_->inner);
  const Segment& segment = scheme_->segment_of(index);
  return scheme_->name(o, segment, index - segment.start(), &engine);
}

Int128 Pool::listing_cost() const { return proposal_size() == 0 ? 0 : scheme_->listing_cost(); }

void Pool::list(std::size_t part, std::size_t parts, const Take& take) const {
  if (part >= parts || proposal_size() == 0) return;
  const Scheme& s = *scheme_;
  const auto share = [&](Int128 total, std::size_t p) {
    const auto n = static_cast<Int128>(parts);
    return total / n * static_cast<Int128>(p) + std::min<Int128>(static_cast<Int128>(p), total % n);
  };
  const std::optional<Int128> total = checked_product(s.outer, s.inner);
  if (!total) {
    // Tuples beyond 128 bits: whole values of the first level, each with all its units.
    for (Int128 o = share(s.outer, part); o < share(s.outer, part + 1); ++o) {
      for (const Segment& segment : s.segments) {
        for (Int128 u = 0; u < segment.units; ++u) s.expand(o, segment, u, take);
      }
    }
    return;
  }
  // The tuples lo..hi-1: each unit goes to the span that holds its first tuple.
  const Int128 lo = share(*total, part), hi = share(*total, part + 1);
  for (Int128 o = lo / s.inner; o < s.outer && o * s.inner < hi; ++o) {
    const Int128 from = std::max<Int128>(lo - o * s.inner, 0);
    const Int128 to = std::min(hi - o * s.inner, s.inner);
    for (auto at = std::upper_bound(s.segments.begin(), s.segments.end(), from,
                                    [](Int128 x, const Segment&seg) { return x < seg.end; });
         at != s.segments.end() && at->start() < to; ++at) {
      const Int128 unit = at->unit;
      const Int128 first = ceil_div(std::max<Int128>(from - at->start(), 0), unit);
      const Int128 last = std::min(ceil_div(to - at->start(), unit), at->units);
      for (Int128 u = first; u < last; ++u) s.expand(o, *at, u, take);
    }
  }
}

std::optional<Int128> Pool::exact_size() const {
  if (proposal_size() == 0) return 0;
  return scheme_->exact();
}

bool Pool::draws_directions() const { return scheme_ && scheme_->draws_directions(); }

}  // namespace aufgaben::gerade_gerade
