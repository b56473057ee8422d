#include "search/plane_lattice.h"

#include <algorithm>
#include <utility>

namespace aufgaben {
namespace {

// round(a / b) for b > 0, halves rounded up.
Int128 round_div(Int128 a, Int128 b) { return floor_div(2 * a + b, 2 * b); }

// The whole x with a*x <= b.
Interval solve_at_most(Int128 a, Int128 b) {
  if (a > 0) return {-kBeyondEveryValue, floor_div(b, a)};
  if (a < 0) return {ceil_div(b, a), kBeyondEveryValue};
  return b >= 0 ? Interval{-kBeyondEveryValue, kBeyondEveryValue} : Interval{};
}

// (p.a + p.b*x) / p.d compared with (q.a + q.b*x) / q.d: negative, zero or positive.
template <typename Bound>
Int128 compare_at(const Bound& p, const Bound& q, Int128 x) {
  return (p.a + p.b * x) * q.d - (q.a + q.b * x) * p.d;
}

// Rounds of floor_sum for 0 <= a, b < m in the word type T: each counts the lattice points
// under the line y = (a*x + b) / m by swapping the axes, so that the sum over x becomes one over
// y with the roles of a and m exchanged, as in Euclid's algorithm. Returns true when the sum is
// complete; with `until_small`, false as soon as every number fits 62 bits.
template <typename T>
bool euclid_rounds(T& n, T& m, T& a, T& b, Int128& sum, bool until_small) {
  constexpr Int128 kSmall = Int128{1} << 62;
  while (!until_small || !(a < kSmall && n < kSmall && m < kSmall && a * n + b < kSmall)) {
    if (a >= m) {
      sum += Int128{n} * Int128{n - 1} / 2 * Int128{a / m};
      a %= m;
    }
    if (b >= m) {
      sum += Int128{n} * Int128{b / m};
      b %= m;
    }
    const T y_max = a * n + b;
    if (y_max < m) return true;
    n = y_max / m;
    b = y_max % m;
    std::swap(m, a);
  }
  return false;
}

// Reduces a basis (a, b) of a rank-2 lattice with components up to 2^40.
ReducedBasis reduce_basis(Whole3 a, Whole3 b) {
  if (dot(a, a) > dot(b, b)) std::swap(a, b);
  // Each round takes b closer to the line of a than half of a; it ends when b is no shorter
  // than a, after O(log) rounds as in Euclid's algorithm.
  while (true) {
    assert(dot(a, a) > 0);
    b = b - round_div(dot(a, b), dot(a, a)) * a;
    if (dot(b, b) >= dot(a, a)) return {a, b};
    std::swap(a, b);
  }
}

}  // namespace

Whole3 primitive(const Whole3& v) {
  const Int128 g = gcd(gcd(v[1], v[2]), v[3]);
  assert(g != 0);
  return {v[1] / g, v[2] / g, v[3] / g};
}

Interval solve_linear(Int128 a, Int128 lo, Int128 hi) {
  if (a == 0) {
    return (lo <= 0 && 0 <= hi) ? Interval{-kBeyondEveryValue, kBeyondEveryValue} : Interval{};
  }
  if (a < 0) return {ceil_div(-hi, -a), floor_div(-lo, -a)};
  return {ceil_div(lo, a), floor_div(hi, a)};
}

ReducedBasis plane_lattice_basis(const Whole3& w) {
  assert(!(w == Whole3{}));
  if (w[1] == 0 && w[2] == 0) return {{1, 0, 0}, {0, 1, 0}};
  const Whole3 n = primitive(w);
  // p spans the directions with u3 = 0. The u3 of the lattice are the multiples of
  // g12 = gcd(n1, n2) (n is primitive, so gcd(g12, n3) = 1), and n1*x + n2*y = g12 gives the
  // direction q = (-n3*x, -n3*y, g12) with that u3.
  const Int128 g12 = gcd(n[1], n[2]);
  const Whole3 p{n[2] / g12, -n[1] / g12, 0};
  Int128 x = 0, y = 0;
  extended_gcd(n[1], n[2], x, y);
  Whole3 q{-n[3] * x, -n[3] * y, g12};
  // Shorten q along p first, so that the reduction works on small numbers.
  q = q - round_div(dot(p, q), dot(p, p)) * p;
  return reduce_basis(p, q);
}

CoordinatePlane widest_plane(const ReducedBasis& basis) {
  CoordinatePlane widest;
  for (int i = 1; i <= 3; ++i) {
    const int j = i % 3 + 1;
    const Int128 det = basis.b1[i] * basis.b2[j] - basis.b1[j] * basis.b2[i];
    if ((det < 0 ? -det : det) > (widest.det < 0 ? -widest.det : widest.det)) {
      widest = {i, j, det};
    }
  }
  assert(widest.det != 0);
  return widest;
}

LineFamily line_family(const ReducedBasis& basis, const Whole3& v) {
  // v = alpha*b1 + beta*b2, read off in the coordinate plane where the basis is widest.
  const auto [i, j, det] = widest_plane(basis);
  Int128 alpha = v[i] * basis.b2[j] - v[j] * basis.b2[i];
  Int128 beta = basis.b1[i] * v[j] - basis.b1[j] * v[i];
  assert(alpha % det == 0 && beta % det == 0);
  alpha /= det;
  beta /= det;
  assert(gcd(alpha, beta) == 1);
  // alpha*x + beta*y = 1 makes (c, v) with c = -y*b1 + x*b2 a basis: its determinant is -1.
  Int128 x = 0, y = 0;
  extended_gcd(alpha, beta, x, y);
  Whole3 c = -y * basis.b1 + x * basis.b2;
  c = c - round_div(dot(c, v), dot(v, v)) * v;
  return {c, v};
}

LineFamily row_family(const ReducedBasis& basis, const Whole3& w) {
  assert(w[1] != 0);
  Whole3 v = primitive({w[3], 0, -w[1]});
  if (v[3] < 0) v = Int128{-1} * v;
  LineFamily rows = line_family(basis, v);
  if (rows.c[2] < 0) rows.c = Int128{-1} * rows.c;
  assert(rows.c[2] > 0 && rows.v[3] > 0);
  return rows;
}

Int128 floor_sum(Int128 n, Int128 m, Int128 a, Int128 b) {
  assert(n >= 0 && m > 0);
  Int128 sum = 0;
  // Make 0 <= a, b < m; what is taken out adds a whole number per x.
  const Int128 qa = floor_div(a, m), qb = floor_div(b, m);
  sum += qa * (n * (n - 1) / 2) + qb * n;
  a -= qa * m;
  b -= qb * m;
  // Every number is now non-negative. The 128-bit rounds run until they fit 62 bits, and the
  // rest in 64-bit words: each round's y_max stays below the last one's plus m.
  if (!euclid_rounds(n, m, a, b, sum, true)) {
    auto n64 = static_cast<std::uint64_t>(n), m64 = static_cast<std::uint64_t>(m);
    auto a64 = static_cast<std::uint64_t>(a), b64 = static_cast<std::uint64_t>(b);
    euclid_rounds(n64, m64, a64, b64, sum, false);
  }
  assert(is_moderate(sum));
  return sum;
}

BoxLines::BoxLines(const LineFamily& family, const Box& box) {
  lines_ = {-kBeyondEveryValue, kBeyondEveryValue};
  for (int i = 1; i <= 3; ++i) {
    const Interval& window = box[i];
    const Int128 c = family.c[i], v = family.v[i];
    assert(is_moderate(window.lo) && is_moderate(window.hi) && is_moderate(c) && is_moderate(v));
    if (window.empty()) {
      lines_ = {};
      return;
    }
    if (v == 0) {
      // Along the family this component is lambda*c alone.
      lines_ = lines_ & solve_linear(c, window.lo, window.hi);
    } else if (v > 0) {  // window.lo <= lambda*c + n*v <= window.hi
      lower_[static_cast<std::size_t>(bounds_)] = {window.lo, -c, v};
      upper_[static_cast<std::size_t>(bounds_++)] = {window.hi, -c, v};
    } else {
      lower_[static_cast<std::size_t>(bounds_)] = {-window.hi, c, -v};
      upper_[static_cast<std::size_t>(bounds_++)] = {-window.lo, c, -v};
    }
  }
  // A line meets the box where every lower bound of n lies below every upper bound.
  for (int i = 0; i < bounds_; ++i) {
    for (int j = 0; j < bounds_; ++j) {
      if (i == j) continue;
      const Bound& lo = lower_[static_cast<std::size_t>(i)];
      const Bound& hi = upper_[static_cast<std::size_t>(j)];
      // (lo.a + lo.b*x) * hi.d <= (hi.a + hi.b*x) * lo.d
      lines_ = lines_ & solve_at_most(lo.b * hi.d - hi.b * lo.d, hi.a * lo.d - lo.a * hi.d);
    }
  }
  assert(lines_.empty() || (is_moderate(lines_.lo) && is_moderate(lines_.hi)));
}

Interval BoxLines::on_line(Int128 lambda) const {
  if (!lines_.contains(lambda)) return {};
  Interval n{-kBeyondEveryValue, kBeyondEveryValue};
  for (int i = 0; i < bounds_; ++i) {
    const Bound& lo = lower_[static_cast<std::size_t>(i)];
    const Bound& hi = upper_[static_cast<std::size_t>(i)];
    n = n & Interval{ceil_div(lo.a + lo.b * lambda, lo.d), floor_div(hi.a + hi.b * lambda, hi.d)};
  }
  return n;
}

Int128 BoxLines::count(Interval lambdas) const {
  lambdas = lambdas & lines_;
  if (lambdas.empty()) return 0;
  // Where two lower (or two upper) bounds cross, the largest (smallest) one may change: cut the
  // stretch after floor(crossing), so that one bound of each kind rules each piece.
  std::array<Int128, 6> cuts{};
  int cut_count = 0;
  for (const auto* bounds : {&lower_, &upper_}) {
    for (int i = 0; i < bounds_; ++i) {
      for (int j = i + 1; j < bounds_; ++j) {
        const Bound& p = (*bounds)[static_cast<std::size_t>(i)];
        const Bound& q = (*bounds)[static_cast<std::size_t>(j)];
        // (p.a + p.b*x) * q.d = (q.a + q.b*x) * p.d
        const Int128 slope = p.b * q.d - q.b * p.d;
        if (slope == 0) continue;
        const Int128 cut = floor_div(q.a * p.d - p.a * q.d, slope);
        if (lambdas.lo <= cut && cut < lambdas.hi) {
          // Insert in ascending order: there are at most three pairs of each kind.
          int at = cut_count++;
          for (; at > 0 && cuts[static_cast<std::size_t>(at - 1)] > cut; --at) {
            cuts[static_cast<std::size_t>(at)] = cuts[static_cast<std::size_t>(at - 1)];
          }
          cuts[static_cast<std::size_t>(at)] = cut;
        }
      }
    }
  }
  Int128 total = 0;
  Int128 start = lambdas.lo;
  for (int c = 0; c <= cut_count; ++c) {
    const Int128 end = c < cut_count ? cuts[static_cast<std::size_t>(c)] : lambdas.hi;
    if (end < start) continue;
    // The ruling bounds of [start, end], read off at its first line.
    const Bound* lo = &lower_[0];
    const Bound* hi = &upper_[0];
    for (int i = 1; i < bounds_; ++i) {
      if (compare_at(lower_[static_cast<std::size_t>(i)], *lo, start) > 0) {
        lo = &lower_[static_cast<std::size_t>(i)];
      }
      if (compare_at(upper_[static_cast<std::size_t>(i)], *hi, start) < 0) {
        hi = &upper_[static_cast<std::size_t>(i)];
      }
    }
    // Lines of the stretch meet the box, so floor(upper) - ceil(lower) + 1 >= 0 on each, and
    // ceil(p / d) = -floor(-p / d).
    const Int128 n = end - start + 1;
    total += floor_sum(n, hi->d, hi->b, hi->a + hi->b * start) +
             floor_sum(n, lo->d, -lo->b, -lo->a - lo->b * start) + n;
    start = end + 1;
  }
  assert(total >= 0);
  return total;
}

std::pair<Int128, Int128> BoxLines::select(Int128 index) const {
  assert(index >= 0 && index < count(lines_));
  // The first line whose count from lines_.lo passes index.
  Int128 first = lines_.lo, last = lines_.hi;
  while (first < last) {
    const Int128 middle = first + (last - first) / 2;
    if (count({lines_.lo, middle}) > index) {
      last = middle;
    } else {
      first = middle + 1;
    }
  }
  const Int128 before = first > lines_.lo ? count({lines_.lo, first - 1}) : 0;
  return {first, on_line(first).lo + (index - before)};
}

std::optional<Int128> BoxLines::next_line_with_points(Int128 from, std::uint64_t& tries) const {
  from = std::max(from, lines_.lo);
  if (from > lines_.hi) return std::nullopt;
  ++tries;
  if (!on_line(from).empty()) return from;
  // Stretches of 1, 2, 4, ... lines after `from`, until one holds a point; then halve it.
  Int128 first = from + 1;
  for (Int128 length = 1; first <= lines_.hi; length *= 2) {
    Int128 last = std::min(first + length - 1, lines_.hi);
    ++tries;
    if (count({first, last}) > 0) {
      while (first < last) {
        const Int128 middle = first + (last - first) / 2;
        ++tries;
        if (count({first, middle}) > 0) {
          last = middle;
        } else {
          first = middle + 1;
        }
      }
      return first;
    }
    first = last + 1;
  }
  return std::nullopt;
}

}  // namespace aufgaben
