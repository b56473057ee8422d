#include "search/exercise_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <vector>

// How the search avoids visiting (U - L + 1)^4 candidates:
//
// t: F = A + t*w lies in the range for the t of one interval.
// k: for fixed t and u the k that keep R = F + k*u in the range form an interval around 0 (the
//    range is convex and holds F). So if any k of one sign works, the k of that sign nearest to
//    0 within L..U works too: k+ = max(L, 1) or k- = min(U, -1). Only the directions u with
//    F + k+*u or F + k-*u in the range are visited; each of these two gives a box of u.
// t again: for one such k the t whose box meets the plane u.w = 0 (with real u) form an
//    interval, found by minimising a convex function of t. Other t are skipped unseen.
// u: the whole u of a box on the plane u.w = 0 are found in ascending (u2, u3) order in one of
//    two ways, whichever has less to try:
//    - by u2: -w2*u2 must lie in w1*[u1 window] + w3*[u3 window], and w3*u3 = -w2*u2 must be
//      solvable modulo |w1|, which holds for u2 of one progression; for each such u2 the u3
//      with a whole u1 form a progression found by a modular inverse;
//    - by lines: when few u3 (or few u1) can occur, each of them fixes a line of solutions whose
//      u2 form a progression, and the few lines are merged in (u2, u3) order.
//    Every u reached delivers at least one exercise; what is tried in vain is bounded by the
//    cheaper of the two ways.
//
// All of it is exact: values stay below 2^100 in 128-bit integers.

namespace aufgaben {
namespace {

__extension__ typedef __int128 Int;

constexpr Int kUnbounded = Int{1} << 100;

// Division rounding down and up, for the 128-bit bounds and the 64-bit exercise path alike.
template <typename T>
T floor_div(T a, T b) {
  T q = a / b;
  if (a % b != 0 && ((a < 0) != (b < 0))) --q;
  return q;
}

template <typename T>
T ceil_div(T a, T b) {
  T q = a / b;
  if (a % b != 0 && ((a < 0) == (b < 0))) ++q;
  return q;
}

// Non-negative remainder of a modulo m > 0.
Int mod(Int a, Int m) {
  Int r = a % m;
  return r < 0 ? r + m : r;
}

struct Interval {
  Int lo = 1;
  Int hi = 0;

  bool empty() const { return lo > hi; }
  bool contains(Int x) const { return lo <= x && x <= hi; }
  Interval operator&(const Interval& o) const { return {std::max(lo, o.lo), std::min(hi, o.hi)}; }
  // The sums of a member of each (both non-empty).
  Interval operator+(const Interval& o) const { return {lo + o.lo, hi + o.hi}; }
};

// The whole x with lo <= a*x <= hi.
Interval solve_linear(Int a, Int lo, Int hi) {
  if (a == 0) return (lo <= 0 && 0 <= hi) ? Interval{-kUnbounded, kUnbounded} : Interval{};
  if (a < 0) return {ceil_div(-hi, -a), floor_div(-lo, -a)};
  return {ceil_div(lo, a), floor_div(hi, a)};
}

// The range {a*x : x in window}, for a non-empty window.
Interval scaled(Int a, const Interval& window) {
  Int p = a * window.lo;
  Int q = a * window.hi;
  return {std::min(p, q), std::max(p, q)};
}

// Up to two intervals in ascending order, merged where they overlap or touch.
struct IntervalUnion {
  std::array<Interval, 2> parts;
  int size = 0;

  void add(const Interval& in) {
    if (in.empty()) return;
    for (int i = 0; i < size; ++i) {
      Interval& p = parts[static_cast<std::size_t>(i)];
      if (in.lo <= p.hi + 1 && p.lo <= in.hi + 1) {
        p = {std::min(p.lo, in.lo), std::max(p.hi, in.hi)};
        return;
      }
    }
    parts[static_cast<std::size_t>(size++)] = in;
    if (size == 2 && parts[1].lo < parts[0].lo) std::swap(parts[0], parts[1]);
  }
  const Interval* begin() const { return parts.data(); }
  const Interval* end() const { return parts.data() + size; }
};

Int cut_to_int32(double value) {
  if (std::isnan(value)) return 0;
  const double cut = std::trunc(value);
  if (cut <= std::numeric_limits<std::int32_t>::min()) {
    return std::numeric_limits<std::int32_t>::min();
  }
  if (cut >= std::numeric_limits<std::int32_t>::max()) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int64_t>(cut);
}

double to_double(Int value) { return static_cast<double>(static_cast<std::int64_t>(value)); }

// The inverse of a modulo m, for gcd(a, m) = 1 and m >= 1.
Int inverse_mod(Int a, Int m) {
  Int r0 = m, r1 = mod(a, m), s0 = 0, s1 = 1;
  while (r1 != 0) {
    const Int q = r0 / r1;
    const Int r2 = r0 - q * r1;
    const Int s2 = s0 - q * s1;
    r0 = r1;
    r1 = r2;
    s0 = s1;
    s1 = s2;
  }
  return mod(s0, m);
}

// Whole numbers first, first + step, ... up to last.
struct Progression {
  Int first = 1;
  Int last = 0;
  Int step = 1;

  bool empty() const { return first > last; }
};

// The whole solutions of a*x + b*y = e (b != 0) with x and y in given windows: the x form a
// progression, since a*x = e must hold modulo |b|. The congruence is solved once per (a, b).
class LinearPair {
 public:
  LinearPair() = default;
  LinearPair(Int a, Int b) : a_(a), b_(b), modulus_(b < 0 ? -b : b) {
    const Int a_mod = mod(a, modulus_);
    gcd_ = std::gcd(static_cast<std::int64_t>(a_mod), static_cast<std::int64_t>(modulus_));
    step_ = modulus_ / gcd_;
    inverse_ = inverse_mod(a_mod / gcd_, step_);
  }

  // Solutions need gcd(a, b) | e. For e = -coefficient * z that holds exactly for the z that
  // are multiples of the step returned.
  Int solvable_step(Int coefficient) const {
    const Int c = mod(coefficient, gcd_);
    return gcd_ / std::gcd(static_cast<std::int64_t>(c), static_cast<std::int64_t>(gcd_));
  }

  // The x in `xs` with y = (e - a*x) / b whole and in `ys`.
  Progression solve(Int e, const Interval& xs, const Interval& ys) const {
    const Int e_mod = mod(e, modulus_);
    if (e_mod % gcd_ != 0 || xs.empty() || ys.empty()) return {};
    const Interval by = scaled(b_, ys);  // b*y
    const Interval x = xs & solve_linear(a_, e - by.hi, e - by.lo);
    if (x.empty()) return {};
    const Int residue = mod(e_mod / gcd_ * inverse_, step_);
    return {x.lo + mod(residue - x.lo, step_), x.hi, step_};
  }

  // y for a solution x.
  Int other(Int e, Int x) const { return (e - a_ * x) / b_; }

 private:
  Int a_ = 0, b_ = 1, modulus_ = 1, gcd_ = 1, step_ = 1, inverse_ = 0;
};

class Search {
 public:
  Search(const Parameters& parameters, ExerciseVisitor& visitor)
      : parameters_(parameters), visitor_(visitor) {
    for (int i = 0; i < 3; ++i) {
      x_[i] = cut_to_int32(parameters.A[i + 1]);
      w_[i] = cut_to_int32(parameters.w[i + 1]);
    }
    L_ = parameters.lower;
    U_ = parameters.upper;
  }

  // The t in lower..upper for which F = A + t*w lies in the range.
  Interval foot_point_t() const {
    if (w_[0] == 0 || L_ > U_) return {};
    Interval t_range{L_, U_};
    for (int i = 0; i < 3; ++i) t_range = t_range & solve_linear(w_[i], L_ - x_[i], U_ - x_[i]);
    return t_range;
  }

  void run() {
    const Interval t_range = foot_point_t();
    if (t_range.empty()) return;

    // The k nearest to 0 on each side, where the range holds one.
    if (std::max<Int>(L_, 1) <= U_) k_near_[k_count_++] = std::max<Int>(L_, 1);
    if (std::min<Int>(U_, -1) >= L_) k_near_[k_count_++] = std::min<Int>(U_, -1);

    // w3*u3 + w1*u1 = c for the scan by u2; w2*u2 + w1*u1 = -w3*u3 for lines of fixed u3;
    // w2*u2 + w3*u3 = -w1*u1 for lines of fixed u1.
    u3_for_u2_ = LinearPair(w_[2], w_[0]);
    u2_step_ = u3_for_u2_.solvable_step(w_[1]);
    u2_for_u3_ = LinearPair(w_[1], w_[0]);
    if (w_[2] != 0) u2_for_u1_ = LinearPair(w_[1], w_[2]);

    IntervalUnion t_values;
    for (int b = 0; b < k_count_; ++b) {
      t_feasible_[b] = feasible_t(k_near_[b], t_range);
      t_values.add(t_feasible_[b]);
    }
    for (const Interval& ts : t_values) {
      for (Int t = ts.lo; t <= ts.hi; ++t) {
        if (t != 0 && !visit_t(t)) return;
      }
    }
  }

 private:
  // The box of directions u for which F + k*u lies in the range, for one k nearest to 0.
  struct Box {
    std::array<Interval, 3> u;      // the windows of u1, u2, u3
    std::array<Interval, 3> reach;  // the part of each window that the plane u.w = 0 reaches
  };

  static Int size(const Interval& i) { return i.empty() ? 0 : i.hi - i.lo + 1; }

  // A convex function of t that is <= 0 exactly when, for this k, the box of u (with real
  // coordinates, scaled by |k|) is non-empty and meets the plane u.w = 0.
  Int infeasibility(Int k, Int t) const {
    const Int a = k < 0 ? -k : k;
    Int gap = -kUnbounded, sum_min = 0, sum_max = 0;
    for (int i = 0; i < 3; ++i) {
      const Int F = x_[i] + t * w_[i];
      const Int lo = std::max(L_ * a, k > 0 ? L_ - F : F - U_);
      const Int hi = std::min(U_ * a, k > 0 ? U_ - F : F - L_);
      gap = std::max(gap, lo - hi);
      sum_min += w_[i] >= 0 ? w_[i] * lo : w_[i] * hi;
      sum_max += w_[i] >= 0 ? w_[i] * hi : w_[i] * lo;
    }
    return std::max({gap, sum_min, -sum_max});
  }

  // The t of `range` for which some real u of the k-box lies in the plane u.w = 0.
  Interval feasible_t(Int k, const Interval& range) const {
    auto f = [&](Int t) { return infeasibility(k, t); };
    // Find one feasible t: ternary search towards the minimum, stopping at the first t with
    // f(t) <= 0.
    Int lo = range.lo, hi = range.hi, found = 0;
    bool feasible = false;
    while (!feasible) {
      if (hi - lo <= 2) {
        for (Int t = lo; t <= hi && !feasible; ++t) {
          feasible = f(t) <= 0;
          found = t;
        }
        if (!feasible) return {};
        break;
      }
      const Int m1 = lo + (hi - lo) / 3;
      const Int m2 = hi - (hi - lo) / 3;
      const Int f1 = f(m1), f2 = f(m2);
      if (f1 <= 0 || f2 <= 0) {
        feasible = true;
        found = f1 <= 0 ? m1 : m2;
      } else if (f1 < f2) {
        hi = m2 - 1;
      } else if (f1 > f2) {
        lo = m1 + 1;
      } else {
        lo = m1;
        hi = m2;
      }
    }
    // {t : f(t) <= 0} is an interval around `found`; bisect for its two ends.
    Int a = range.lo, b = found;  // first feasible t lies in [a, b]
    while (a < b) {
      const Int mid = floor_div(a + b, Int{2});
      if (f(mid) <= 0) {
        b = mid;
      } else {
        a = mid + 1;
      }
    }
    Int c = found, d = range.hi;  // last feasible t lies in [c, d]
    while (c < d) {
      const Int mid = ceil_div(c + d, Int{2});
      if (f(mid) <= 0) {
        c = mid;
      } else {
        d = mid - 1;
      }
    }
    return {a, c};
  }

  bool visit_t(Int t) {
    for (int i = 0; i < 3; ++i) F_[i] = x_[i] + t * w_[i];
    box_count_ = 0;
    for (int b = 0; b < k_count_; ++b) {
      if (!t_feasible_[b].contains(t)) continue;
      Box box;
      bool non_empty = true;
      for (int i = 0; i < 3; ++i) {
        box.u[i] = Interval{L_, U_} & solve_linear(k_near_[b], L_ - F_[i], U_ - F_[i]);
        non_empty = non_empty && !box.u[i].empty();
      }
      if (!non_empty) continue;
      // Each coordinate's window as far as the plane u.w = 0 can reach it inside the box.
      for (int i = 0; i < 3; ++i) {
        const Interval others = scaled(w_[(i + 1) % 3], box.u[(i + 1) % 3]) +
                                scaled(w_[(i + 2) % 3], box.u[(i + 2) % 3]);
        box.reach[i] = box.u[i] & solve_linear(w_[i], -others.hi, -others.lo);
      }
      if (!box.reach[1].empty()) boxes_[box_count_++] = box;
    }
    if (box_count_ == 0) return true;

    // What each way has to try.
    IntervalUnion u2_values;
    Int by_u2 = 0, by_u3 = 0, by_u1 = w_[2] != 0 ? 0 : kUnbounded;
    for (int b = 0; b < box_count_; ++b) {
      u2_values.add(boxes_[b].reach[1]);
      by_u3 += size(boxes_[b].reach[2]);
      by_u1 += size(boxes_[b].reach[0]);
    }
    for (const Interval& u2s : u2_values) by_u2 += size(u2s) / u2_step_ + 1;
    if (std::min(by_u3, by_u1) < by_u2 && std::min(by_u3, by_u1) <= kMaxLines) {
      return visit_lines(t, by_u3 <= by_u1 ? 2 : 0);
    }
    for (const Interval& u2s : u2_values) {
      for (Int u2 = u2s.lo + mod(-u2s.lo, u2_step_); u2 <= u2s.hi; u2 += u2_step_) {
        if (!visit_u2(t, u2)) return false;
      }
    }
    return true;
  }

  // All u with this u2, in ascending u3.
  bool visit_u2(Int t, Int u2) {
    const Int c = -w_[1] * u2;  // = w1*u1 + w3*u3
    Progression found[2];
    int count = 0;
    for (int b = 0; b < box_count_; ++b) {
      const Box& box = boxes_[b];
      if (!box.reach[1].contains(u2)) continue;
      const Progression p = u3_for_u2_.solve(c, box.reach[2], box.u[0]);
      if (!p.empty()) found[count++] = p;
    }
    // Both progressions share residue and step: their union is one, over the merged windows.
    if (count == 2 && found[1].first < found[0].first) std::swap(found[0], found[1]);
    if (count == 2 && found[1].first <= found[0].last + found[0].step) {
      found[0].last = std::max(found[0].last, found[1].last);
      count = 1;
    }
    for (int i = 0; i < count; ++i) {
      for (Int u3 = found[i].first; u3 <= found[i].last; u3 += found[i].step) {
        if (!visit_u(t, u3_for_u2_.other(c, u3), u2, u3)) return false;
      }
    }
    return true;
  }

  // One line of solutions: `fixed` is u3 (axis 2) or u1 (axis 0), its u2 run along `u2s`, and
  // `u3` is the u3 at the first of them.
  struct Line {
    Progression u2s;
    Int fixed;
    Int u3;
  };

  // All u of the boxes through lines of fixed u3 (axis 2) or fixed u1 (axis 0), merged in
  // ascending (u2, u3) through a heap of the lines' next solutions.
  bool visit_lines(Int t, int axis) {
    const LinearPair& pair = axis == 2 ? u2_for_u3_ : u2_for_u1_;
    const int other_axis = axis == 2 ? 0 : 2;
    auto u3_at = [&](const Line& line) {
      return axis == 2 ? line.fixed : pair.other(-w_[0] * line.fixed, line.u2s.first);
    };
    // std heaps put the largest first: order by the reverse of (u2, u3).
    auto later = [](const Line& a, const Line& b) {
      return a.u2s.first != b.u2s.first ? a.u2s.first > b.u2s.first : a.u3 > b.u3;
    };
    lines_.clear();
    for (int b = 0; b < box_count_; ++b) {
      const Box& box = boxes_[b];
      for (Int v = box.reach[axis].lo; v <= box.reach[axis].hi; ++v) {
        Line line{pair.solve(-w_[axis] * v, box.reach[1], box.u[other_axis]), v, 0};
        if (line.u2s.empty()) continue;
        line.u3 = u3_at(line);
        lines_.push_back(line);
      }
    }
    std::make_heap(lines_.begin(), lines_.end(), later);
    while (!lines_.empty()) {
      const Line next = lines_.front();
      const Int u1 = axis == 0 ? next.fixed : pair.other(-w_[2] * next.u3, next.u2s.first);
      // Advance every line at this u: the same u may lie in both boxes.
      while (!lines_.empty() && lines_.front().u2s.first == next.u2s.first &&
             lines_.front().u3 == next.u3) {
        std::pop_heap(lines_.begin(), lines_.end(), later);
        Line& advanced = lines_.back();
        advanced.u2s.first += advanced.u2s.step;
        if (advanced.u2s.empty()) {
          lines_.pop_back();
        } else {
          advanced.u3 = u3_at(advanced);
          std::push_heap(lines_.begin(), lines_.end(), later);
        }
      }
      if (!visit_u(t, u1, next.u2s.first, next.u3)) return false;
    }
    return true;
  }

  bool visit_u(Int t, Int u1, Int u2, Int u3) {
    // Everything here lies within the 32-bit range or twice it: 64 bits suffice.
    const std::int64_t u[3] = {static_cast<std::int64_t>(u1), static_cast<std::int64_t>(u2),
                               static_cast<std::int64_t>(u3)};
    const std::int64_t L = static_cast<std::int64_t>(L_), U = static_cast<std::int64_t>(U_);
    std::int64_t k_lo = L, k_hi = U;
    for (int i = 0; i < 3; ++i) {
      const std::int64_t F = static_cast<std::int64_t>(F_[i]);
      if (u[i] > 0) {
        k_lo = std::max(k_lo, ceil_div<std::int64_t>(L - F, u[i]));
        k_hi = std::min(k_hi, floor_div<std::int64_t>(U - F, u[i]));
      } else if (u[i] < 0) {
        k_lo = std::max(k_lo, ceil_div<std::int64_t>(F - U, -u[i]));
        k_hi = std::min(k_hi, floor_div<std::int64_t>(F - L, -u[i]));
      }
    }

    Exercise e;
    e.t = to_double(t);
    // The reference arithmetic yields a negative zero for some u1; keep its sign.
    e.u =
        Vector3(u1 != 0 ? to_double(u1)
                        : ((-parameters_.w[2]) * to_double(u2) - parameters_.w[3] * to_double(u3)) /
                              parameters_.w[1],
                to_double(u2), to_double(u3));
    e.F = Vector3(to_double(F_[0]), to_double(F_[1]), to_double(F_[2]));
    for (std::int64_t k = k_lo; k <= k_hi; ++k) {
      if (k == 0) continue;
      e.k = static_cast<double>(k);
      // |k*u| = |R - F| stays below 2^33: exact in double.
      for (int i = 1; i <= 3; ++i) e.R[i] = e.F[i] + e.k * e.u[i];
      if (!visitor_.visit(e)) return false;
    }
    return true;
  }

  const Parameters& parameters_;
  ExerciseVisitor& visitor_;
  std::array<Int, 3> x_{};
  std::array<Int, 3> w_{};
  Int L_ = 0;
  Int U_ = 0;
  std::array<Int, 2> k_near_{};
  int k_count_ = 0;
  std::array<Interval, 2> t_feasible_{};
  LinearPair u3_for_u2_;  // a whole u1 for a given u2
  Int u2_step_ = 1;       // the u2 for which some u3 gives a whole u1 are its multiples
  LinearPair u2_for_u3_;  // lines of fixed u3
  LinearPair u2_for_u1_;  // lines of fixed u1 (when w3 != 0)
  std::array<Box, 2> boxes_;
  int box_count_ = 0;
  // Lines are merged only while they are few: at most 160 KiB of them.
  static constexpr int kMaxLines = 2048;
  std::vector<Line> lines_;
  std::array<Int, 3> F_{};
};

}  // namespace

void search_exercises(const Parameters& parameters, ExerciseVisitor& visitor) {
  Search(parameters, visitor).run();
}

FootPointRange foot_point_t_range(const Parameters& parameters) {
  FunctionVisitor none([](const Exercise&) { return false; });
  const Interval t = Search(parameters, none).foot_point_t();
  if (t.empty()) return {1, 0};
  return {static_cast<std::int64_t>(t.lo), static_cast<std::int64_t>(t.hi)};
}

}  // namespace aufgaben
