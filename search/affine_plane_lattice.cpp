#include "search/affine_plane_lattice.h"

#include <algorithm>

#include "search/random_numbers.h"

namespace aufgaben {
namespace {

// round(a / b) for b != 0, halves rounded up.
Int128 round_div(Int128 a, Int128 b) {
  if (b < 0) {
    a = -a;
    b = -b;
  }
  return floor_div(2 * a + b, 2 * b);
}

// The least and the largest of n . x over the box (not empty).
std::pair<Int128, Int128> dot_range(const Whole3& n, const Box& box) {
  Int128 lo = 0, hi = 0;
  for (int i = 1; i <= 3; ++i) {
    const Int128 a = n[i] * box[i].lo, b = n[i] * box[i].hi;
    lo += std::min(a, b);
    hi += std::max(a, b);
  }
  return {lo, hi};
}

}  // namespace

AffinePlaneLattice::AffinePlaneLattice(const Whole3& n, Int128 C) {
  g_ = gcd(gcd(n[1], n[2]), n[3]);
  if (g_ == 0) return;
  n0_ = {n[1] / g_, n[2] / g_, n[3] / g_};
  has_points_ = C % g_ == 0;
  C0_ = has_points_ ? C / g_ : 0;
  basis_ = plane_lattice_basis(n0_);
  plane_ = widest_plane(basis_);
  k_ = 6 - plane_.i - plane_.j;
  if (n0_[2] == 0 && n0_[3] == 0) {
    rows_ = {{0, 1, 0}, {0, 0, 1}};
  } else {
    Whole3 v = primitive({0, -n0_[3], n0_[2]});
    if (v[2] < 0 || (v[2] == 0 && v[3] < 0)) v = Int128{-1} * v;
    rows_ = line_family(basis_, v);
    if (rows_.c[1] < 0) rows_.c = Int128{-1} * rows_.c;
  }
  assert(rows_.v[1] == 0 && (rows_.v[2] > 0 || (rows_.v[2] == 0 && rows_.v[3] > 0)));
  assert(rows_.c[1] > 0 || (rows_.c == Whole3{0, 1, 0}));
  // A Bezout vector: n0_i*x + n0_j*y = g_ij, then g_ij*a + n0_k*b = 1 (n0 is primitive).
  const int i = plane_.i, j = plane_.j, k = k_;
  Int128 x = 0, y = 0, a = 0, b = 0;
  extended_gcd(n0_[i], n0_[j], x, y);
  const Int128 g_ij = n0_[i] * x + n0_[j] * y;
  extended_gcd(g_ij, n0_[k], a, b);
  Whole3 e;
  e[i] = a * x;
  e[j] = a * y;
  e[k] = b;
  assert(dot(n0_, e) == 1);
  bezout_ = reduce(e);
  g11_ = dot(basis_.b1, basis_.b1);
  g12_ = dot(basis_.b1, basis_.b2);
  g22_ = dot(basis_.b2, basis_.b2);
}

Whole3 AffinePlaneLattice::reduce(const Whole3& z) const {
  const int i = plane_.i, j = plane_.j;
  const Whole3& b1 = basis_.b1;
  const Whole3& b2 = basis_.b2;
  const Int128 x = round_div(z[i] * b2[j] - z[j] * b2[i], plane_.det);
  const Int128 y = round_div(b1[i] * z[j] - b1[j] * z[i], plane_.det);
  return z - (x * b1 + y * b2);
}

PlanePointsInBox AffinePlaneLattice::in_box(const Box& box) const {
  PlanePointsInBox points;
  if (!has_points_) return points;
  for (int i = 1; i <= 3; ++i) {
    if (box[i].empty()) return points;
    assert(box[i].lo >= -(Int128{1} << 31) && box[i].hi < (Int128{1} << 31));
  }
  const auto [lowest, highest] = dot_range(n0_, box);
  if (C0_ < lowest || C0_ > highest) return points;
  points.box_ = box;
  points.n0_ = n0_;
  points.C0_ = C0_;
  points.rows_ = rows_;
  points.basis_ = basis_;

  // (1) A point of E near the centre: M' + q*e_k + z.
  Whole3 twice_M, p;
  for (int i = 1; i <= 3; ++i) {
    twice_M[i] = box[i].lo + box[i].hi;
    p[i] = floor_div<Int128>(twice_M[i], 2);
  }
  const Int128 delta = C0_ - dot(n0_, p);
  const Int128 q = floor_div(delta, n0_[k_]);
  const Int128 r = delta - q * n0_[k_];
  p[k_] += q;
  p = p + reduce(r * bezout_);
  assert(dot(n0_, p) == C0_);

  // (3) The nearest point to M, from the Gram system G (x, y) = (b1 . t, b2 . t) / 2.
  const Whole3& b1 = basis_.b1;
  const Whole3& b2 = basis_.b2;
  const Whole3 t = twice_M - Int128{2} * p;
  const Int128 b1t = dot(b1, t), b2t = dot(b2, t);
  const Int128 det = g11_ * g22_ - g12_ * g12_;  // n0 . n0
  const Int128 y_floor = floor_div(g11_ * b2t - g12_ * b1t, 2 * det);
  Whole3 best;
  Int128 best_distance = -1;
  for (Int128 y = y_floor - 1; y <= y_floor + 2; ++y) {
    const Int128 x_floor = floor_div(b1t - 2 * y * g12_, 2 * g11_);
    for (Int128 x = x_floor; x <= x_floor + 1; ++x) {
      const Whole3 candidate = p + x * b1 + y * b2;
      const Whole3 offset = Int128{2} * candidate - twice_M;
      const Int128 distance = dot(offset, offset);
      if (best_distance < 0 || distance < best_distance ||
          (distance == best_distance && candidate.components < best.components)) {
        best = candidate;
        best_distance = distance;
      }
    }
  }
  points.P_ = best;

  Box shifted;
  for (int i = 1; i <= 3; ++i) shifted[i] = {box[i].lo - best[i], box[i].hi - best[i]};
  points.lines_ = BoxLines(rows_, shifted);
  points.count_ = points.lines_.count(points.lines_.lines());
  if (points.count_ == 0) return points;

  // The rectangle of (x, y) around the polygon E ∩ Q: (x, y) is linear in the point, so its
  // least and largest lie at vertices, where E meets an edge of the box. In Q - P, the edge
  // along axis c with the other two coordinates at their bounds meets n0 . u = 0 at
  // u_c = p / q; x = (u_i * b2_j - u_j * b2_i) / det and y = (b1_i * u_j - b1_j * u_i) / det,
  // rounded inward at each vertex.
  const int i = plane_.i, j = plane_.j;
  Int128 x_lo = kBeyondEveryValue, x_hi = -kBeyondEveryValue;
  Int128 y_lo = kBeyondEveryValue, y_hi = -kBeyondEveryValue;
  for (int c = 1; c <= 3; ++c) {
    if (n0_[c] == 0) continue;  // parallel edges: their ends lie on the others
    const int a = c % 3 + 1, b = a % 3 + 1;
    for (Int128 ua : {shifted[a].lo, shifted[a].hi}) {
      for (Int128 ub : {shifted[b].lo, shifted[b].hi}) {
        Int128 p = -(n0_[a] * ua + n0_[b] * ub), q = n0_[c];
        if (q < 0) {
          p = -p;
          q = -q;
        }
        if (p < shifted[c].lo * q || p > shifted[c].hi * q) continue;
        Whole3 qu;  // q times the vertex
        qu[a] = q * ua;
        qu[b] = q * ub;
        qu[c] = p;
        const Int128 d = q * plane_.det;
        const Int128 x = qu[i] * b2[j] - qu[j] * b2[i], y = b1[i] * qu[j] - b1[j] * qu[i];
        x_lo = std::min(x_lo, ceil_div(x, d));
        x_hi = std::max(x_hi, floor_div(x, d));
        y_lo = std::min(y_lo, ceil_div(y, d));
        y_hi = std::max(y_hi, floor_div(y, d));
      }
    }
  }
  points.x_ = {x_lo, x_hi};
  points.y_ = {y_lo, y_hi};
  points.fat_ = points.x_.size() * points.y_.size() <= PlanePointsInBox::kFatRatio * points.count_;
  return points;
}

Whole3 PlanePointsInBox::select(Int128 index) const {
  assert(0 <= index && index < count_);
  const auto [lambda, m] = lines_.select(index);
  return at(lambda, m);
}

std::optional<Whole3> PlanePointsInBox::near_centre() const {
  if (count_ == 0) return std::nullopt;
  if (in_box(P_)) return P_;
  return select(count_ / 2);
}

Whole3 PlanePointsInBox::uniform(std::mt19937_64& engine) const {
  assert(count_ > 0);
  if (!fat_) return select(uniform_below_128(engine, count_));
  while (true) {
    const Int128 x = x_.lo + uniform_below_128(engine, x_.size());
    const Int128 y = y_.lo + uniform_below_128(engine, y_.size());
    const Whole3 point = P_ + x * basis_.b1 + y * basis_.b2;
    if (in_box(point)) return point;
  }
}

bool PlanePointsInBox::contains(const Whole3& x) const {
  return count_ > 0 && in_box(x) && dot(n0_, x) == C0_;
}

}  // namespace aufgaben
