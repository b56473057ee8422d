/*
 * Classifies a second line h: B + t * v against the setting's line g: A + s * w and works out the
 * numbers its solution shows. case_of decides the case by n = w x v. For meeting lines,
 * exercise_of solves for S through row_system. For skew lines, where the setting asks for the
 * distance, it solves for the feet of the common perpendicular through perpendicular_system.
 * Either result is kept only where its points fit 32 bits and t is a whole 64-bit number.
 */
#include "families/gerade_gerade/exercise.h"

#include <limits>

namespace aufgaben::gerade_gerade {
namespace {

// Products and sums that remember whether one left 128 bits.
class Checked {
 public:
  Int128 product(Int128 a, Int128 b) {
    const std::optional<Int128> r = checked_product(a, b);
    // A failed step returns 0 and later steps go on, while ok_ stays false for good; the caller
    // checks ok() once at the end.
    ok_ = ok_ && r.has_value();
    return r.value_or(0);
  }
  Int128 sum(Int128 a, Int128 b) {
    const std::optional<Int128> r = checked_sum(a, b);
    ok_ = ok_ && r.has_value();
    return r.value_or(0);
  }
  Int128 dot(const Whole3& a, const Whole3& b) {
    return sum(sum(product(a[1], b[1]), product(a[2], b[2])), product(a[3], b[3]));
  }
  bool ok() const { return ok_; }

 private:
  bool ok_ = true;
};

// A whole rational point as 32-bit coordinates, where it is one.
std::optional<Point32> whole_32(const std::optional<RationalPoint>& p) {
  // Nothing for a missing point, a non-whole one, or one with a numerator outside the 32-bit
  // range.
  if (!p || !p->is_whole()) return std::nullopt;
  for (int i = 1; i <= 3; ++i) {
    if (p->numerator[i] < std::numeric_limits<std::int32_t>::min() ||
        p->numerator[i] > std::numeric_limits<std::int32_t>::max()) {
      return std::nullopt;
    }
  }
  return convert<std::int32_t>(p->numerator);
}

bool fits_64_whole(const Fraction& f) { return f.is_whole() && fits_64(f.numerator); }

}  // namespace

std::size_t hash(const Key& key) {
  std::uint64_t h = 0x9e3779b97f4a7c15u;
  // Mixes B's components, then v's, each by an xor, a multiply and a shift by 32.
  for (const Point32* p : {&key.B, &key.v}) {
    for (const std::int32_t c : p->components) {
      h ^= static_cast<std::uint32_t>(c);
      h *= 0xff51afd7ed558ccdu;
      h ^= h >> 32;
    }
  }
  return static_cast<std::size_t>(h);
}

Case case_of(const Whole3& A, const Whole3& w, const Whole3& B, const Whole3& v) {
  const Whole3 n = cross(w, v);
  // With parallel directions the lines are identical where B - A is parallel to w too (B = A
  // included), else parallel; otherwise they share a plane exactly where B - A is perpendicular to
  // n.
  if (n == Whole3{}) return cross(B - A, w) == Whole3{} ? Case::kIdentical : Case::kParallel;
  return dot(B - A, n) == 0 ? Case::kIntersecting : Case::kSkew;
}

RowSystem row_system(const Whole3& A, const Whole3& w, const Whole3& B, const Whole3& v) {
  const Whole3 b = B - A;
  // Solves A + s * w = B + t * v from the first row pair (1,2), (1,3), (2,3) whose determinant is
  // nonzero, which exists whenever w x v is nonzero. Example: w = (1,0,0), v = (0,1,0), A = 0, B =
  // (2,3,0) give det = -1, s = 2, t = -3, both sides (2,0,0).
  constexpr int kRows[3][3] = {{1, 2, 3}, {1, 3, 2}, {2, 3, 1}};
  for (const auto& [i, j, k] : kRows) {
    const Int128 det = w[j] * v[i] - w[i] * v[j];
    if (det == 0) continue;
    RowSystem system;
    system.first = i;
    system.second = j;
    system.third = k;
    system.det = det;
    system.s = Fraction::of(v[i] * b[j] - v[j] * b[i], det);
    system.t = Fraction::of(w[i] * b[j] - w[j] * b[i], det);
    return system;
  }
  assert(false && "w and v are parallel");
  return {};
}

std::optional<PerpendicularSystem> perpendicular_system(const Whole3& A, const Whole3& w,
                                                        const Whole3& B, const Whole3& v) {
  Checked c;
  PerpendicularSystem p;
  const Whole3 b = B - A;
  p.ww = c.dot(w, w);
  p.wv = c.dot(w, v);
  p.vv = c.dot(v, v);
  p.aw = c.dot(b, w);
  p.av = c.dot(b, v);
  // det = wv² - ww * vv = -|w x v|², zero only for parallel directions.
  p.det = c.sum(c.product(p.wv, p.wv), -c.product(p.ww, p.vv));
  // Cramer's rule on [ww, -wv; wv, -vv] (s, t) = (aw, av).
  const Int128 s = c.sum(c.product(p.wv, p.av), -c.product(p.aw, p.vv));
  const Int128 t = c.sum(c.product(p.ww, p.av), -c.product(p.wv, p.aw));
  // An overflow in any product or sum above, or parallel directions, give nothing.
  if (!c.ok() || p.det == 0) return std::nullopt;
  p.s = Fraction::of(s, p.det);
  p.t = Fraction::of(t, p.det);
  return p;
}

Exercise exercise_of(const Setting& setting, const Key& key) {
  Exercise e;
  e.key = key;
  // An invalid setting or a zero v leave the exercise with only its key set.
  if (!is_valid(setting) || key.v == Point32{}) return e;
  const Geometry g = geometry_of(setting);
  const Whole3 B = convert<Int128>(key.B), v = convert<Int128>(key.v);
  e.lage = case_of(g.A, g.w, B, v);
  if (e.lage == Case::kIntersecting) {
    const RowSystem rows = row_system(g.A, g.w, B, v);
    const std::optional<Point32> S = whole_32(moved(g.A, rows.s, g.w));
    // meeting stays empty where S is not whole within 32 bits or t is not a whole 64-bit number.
    if (S && fits_64_whole(rows.t)) {
      e.meeting = Meeting{*S, rows.s, static_cast<std::int64_t>(rows.t.numerator)};
    }
  } else if (e.lage == Case::kSkew && setting.distance) {
    const std::optional<PerpendicularSystem> system = perpendicular_system(g.A, g.w, B, v);
    if (!system) return e;
    const std::optional<Point32> F_g = whole_32(moved(g.A, system->s, g.w));
    const std::optional<Point32> F_h = whole_32(moved(B, system->t, v));
    if (!F_g || !F_h || !fits_64_whole(system->t)) return e;
    // d = F_h - F_g is perpendicular to w and v and whole, so a whole multiple k * n0 of the
    // primitive normal; k is read off n0's first nonzero component, and d . d is the squared
    // distance.
    const Whole3 n = cross(g.w, v);
    const Int128 h = gcd3(n);
    const Whole3 n0{n[1] / h, n[2] / h, n[3] / h};
    const Whole3 d = convert<Int128>(*F_h) - convert<Int128>(*F_g);
    const int i = n0[1] != 0 ? 1 : n0[2] != 0 ? 2 : 3;
    e.perpendicular = Perpendicular{*F_g,      *F_h,
                                    system->s, static_cast<std::int64_t>(system->t.numerator),
                                    n0,        static_cast<std::int64_t>(d[i] / n0[i]),
                                    dot(d, d)};
  }
  return e;
}

}  // namespace aufgaben::gerade_gerade
