#include "search/exercise_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "search/plane_lattice.h"
#include "search/whole_numbers.h"
#include "search/whole_setting.h"

// The search, derived. Whole numbers throughout: A and w as the program holds them (cut to 32
// bits), L = lower, U = upper and the cube Q = [L, U]^3. An exercise is (t, u, k) with t, u1,
// u2, u3 and k in [L, U], t != 0, k != 0, u . w = 0, F = A + t*w in Q and R = F + k*u in Q,
// delivered in ascending (t, u2, u3, k). Without w1 != 0 and L <= U there are none.
//
// (1) The foot-point t. F_i = A_i + t*w_i in [L, U] is one linear condition on t per axis, so
//     the t with F in Q form one interval T.
//
// (2) The nearest k. For fixed t and u, the k with R in Q form an interval K(t, u) around 0
//     (R = F at k = 0, and Q is convex). So if some k > 0 of [L, U] works, k+ = max(L, 1) works
//     too: it lies between 0 and that k, and in [L, U]. Likewise k- = min(U, -1). A direction u
//     gives exercises exactly when it lies in the box of directions of k+ or of k-,
//         D(t, k) = {u in [L, U]^3 : F + k*u in Q},
//     and they are then the k != 0 of K(t, u) within [L, U].
//
// (3) Skipping t. With real u, {(t, u) : u in D(t, k), u . w = 0} is convex (all conditions are
//     linear in t and u together), so the t whose cut is non-empty form an interval T_k. A t
//     outside T_k has no real direction, let alone a whole one: T_k is a relaxation that loses
//     no exercise. T_k = {t : phi_k(t) <= 0} with phi_k = max(gap, min_D(u . w), -max_D(u . w)):
//     the bounds of D are the max (lower) and min (upper) of linear functions of t, so
//     gap = max_i(lower_i - upper_i) is convex, min_D(u . w) = sum_i w_i * (lower_i or upper_i)
//     is convex and max_D(u . w) concave. The sublevel set of a convex function is an interval:
//     a ternary search finds a point of it, bisection its ends.
//
// (4) The lattice of directions. Lambda = {u in Z^3 : u . w = 0} has a basis (c, v) for each
//     of its primitive vectors v, and u = lambda*c + n*v (search/plane_lattice.h). In D(t, k)
//     the n of each line lambda form an interval, and the points on a stretch of lines are
//     counted by sums of floors of linear functions, in O(log) steps however long the stretch.
//
// (5) Rows. The family v = (w3, 0, -w1) / gcd(w1, w3) has u2 = lambda*c2 on line lambda: its
//     lines are the rows of constant u2, in the search order when c2 > 0, and n runs in
//     ascending u3 when v3 > 0. u2 takes only the multiples of c2, the u2 for which
//     w3*u3 = -w2*u2 (mod |w1|) is solvable; along a row u3 runs through a progression of step
//     |w1| / gcd(w1, w3), and u1 = -(w2*u2 + w3*u3) / w1 is whole at each of its points. From a
//     row with points to the next takes one try if that is the next row, else at most
//     2*log2(rows + 1) + 3 (BoxLines::next_line_with_points).
//
// (6) Lines. Where rows are many and mostly empty, the points of D(t, k) lie on few lines of
//     another family: along the reduced basis b1 or b2 of Lambda, or with u3 or u1 constant.
//     With v2 > 0 each line's points come in ascending u2; the lines with points are found as
//     in (5) and merged through a heap in (u2, u3) order. Only up to kMaxLines lines are merged
//     (memory), and only when they are fewer than the rows by kLinesAdvantage; else (5).
//
// (7) Work tried in vain. A try is one count of (4), of one line or of a stretch. Each search
//     for the next line with points in (5) or (6) ends on a line of D(t, k) with a point u,
//     which gives the exercise (t, u, k) by (2), a different one for each line and box; or it
//     ends the box, at most twice per t. A stretch holds at most U - L + 1 lines (the rows are
//     u2 in [L, U]; other families only when fewer). So for E exercises delivered and T values
//     of t visited, and with log2(U - L + 2) >= 1, 2*log2(U - L + 2) + 3 <= 5*log2(U - L + 2):
//         tries <= (E + 2T) * 5*log2(U - L + 2) <= 10 * (E + T + 1) * log2(U - L + 2).
//     Without the zero direction, a search may also end on a line whose only point in the box
//     is u = 0, which gives no exercise. u = 0 lies on one line of each family, so that happens
//     at most once per box, twice per t, and
//         tries <= (E + 4T) * 5*log2(U - L + 2) <= 10 * (E + 2T + 1) * log2(U - L + 2).
//     Both are tries_bound in exercise_search.h. The searches of (3) are O(log) per k.
//
// (8) Exactness. A and w are 32-bit and the box bounds 33-bit, so search/plane_lattice.h's
//     bounds hold and 128-bit integers never overflow. The points delivered lie in Q, where 64
//     bits suffice. u1 = 0 keeps the sign that the double arithmetic of
//     ((-w2)*u2 - w3*u3) / w1 gives it, as the listing has always shown it.
//
// (9) Opposites. In a range with L = -U, (t, -u, -k) is a candidate whenever (t, u, k) is, with
//     the same R, and comes first in the order where u leads above 0 (its first non-zero of u2,
//     u3 is positive). A search without opposites leaves those out: as the directions of a t
//     come in ascending (u2, u3), it ends the t at the first of them, past (0, 0), and so does
//     at most the work of the half below. The bound of (7) holds as before.

namespace aufgaben {
namespace {

constexpr int kMaxLines = 2048;
constexpr int kLinesAdvantage = 4;

// (1)
Interval foot_point_ts(const WholeSetting& s) {
  if (s.w[1] == 0 || s.L > s.U) return {};
  Interval ts{s.L, s.U};
  for (int i = 1; i <= 3; ++i) ts = ts & solve_linear(s.w[i], s.L - s.A[i], s.U - s.A[i]);
  return ts;
}

// (3) phi_k(t), for the box of |k|*u.
Int128 infeasibility(const WholeSetting& s, Int128 k, Int128 t) {
  const Int128 a = k < 0 ? -k : k;
  Int128 gap = -kBeyondEveryValue, min_dot = 0, max_dot = 0;
  for (int i = 1; i <= 3; ++i) {
    const Int128 F = s.A[i] + t * s.w[i];
    const Int128 lower = std::max(s.L * a, k > 0 ? s.L - F : F - s.U);
    const Int128 upper = std::min(s.U * a, k > 0 ? s.U - F : F - s.L);
    gap = std::max(gap, lower - upper);
    min_dot += s.w[i] >= 0 ? s.w[i] * lower : s.w[i] * upper;
    max_dot += s.w[i] >= 0 ? s.w[i] * upper : s.w[i] * lower;
  }
  assert(is_moderate(min_dot) && is_moderate(max_dot));
  return std::max({gap, min_dot, -max_dot});
}

// (3) T_k within `ts`.
Interval feasible_ts(const WholeSetting& s, Int128 k, const Interval& ts) {
  auto phi = [&](Int128 t) { return infeasibility(s, k, t); };
  // A ternary search towards the minimum, stopping at the first t with phi(t) <= 0.
  Int128 lo = ts.lo, hi = ts.hi;
  std::optional<Int128> inside;
  while (!inside) {
    if (hi - lo <= 2) {
      for (Int128 t = lo; t <= hi && !inside; ++t) {
        if (phi(t) <= 0) inside = t;
      }
      if (!inside) return {};
      break;
    }
    const Int128 m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
    const Int128 f1 = phi(m1), f2 = phi(m2);
    if (f1 <= 0) {
      inside = m1;
    } else if (f2 <= 0) {
      inside = m2;
    } else if (f1 < f2) {
      hi = m2 - 1;
    } else if (f1 > f2) {
      lo = m1 + 1;
    } else {
      lo = m1;
      hi = m2;
    }
  }
  // The sublevel set is an interval around `inside`: bisect for each end.
  Int128 first_lo = ts.lo, first_hi = *inside;
  while (first_lo < first_hi) {
    const Int128 mid = floor_div(first_lo + first_hi, Int128{2});
    if (phi(mid) <= 0) {
      first_hi = mid;
    } else {
      first_lo = mid + 1;
    }
  }
  Int128 last_lo = *inside, last_hi = ts.hi;
  while (last_lo < last_hi) {
    const Int128 mid = ceil_div(last_lo + last_hi, Int128{2});
    if (phi(mid) <= 0) {
      last_lo = mid;
    } else {
      last_hi = mid - 1;
    }
  }
  return {first_lo, last_lo};
}

// (2), (3) One sign of k: its nearest k and the t for which its boxes may hold directions.
struct Side {
  Int128 k;
  Interval ts;
};

// k+ and k-, where the range holds them.
SmallList<Side, 2> sides(const WholeSetting& s, const Interval& ts) {
  SmallList<Side, 2> found;
  if (std::max<Int128>(s.L, 1) <= s.U) found.push_back({std::max<Int128>(s.L, 1), {}});
  if (std::min<Int128>(s.U, -1) >= s.L) found.push_back({std::min<Int128>(s.U, -1), {}});
  for (Side& side : found) side.ts = feasible_ts(s, side.k, ts);
  return found;
}

// (2) D(t, k) for the foot point F, with the rows that meet it.
struct DirectionBox {
  Box box;
  BoxLines rows;
};

Box direction_box(const WholeSetting& s, const Whole3& F, Int128 k) {
  assert(k != 0);
  Box box;
  for (int i = 1; i <= 3; ++i) {
    box[i] = Interval{s.L, s.U} & solve_linear(k, s.L - F[i], s.U - F[i]);
  }
  return box;
}

// (5), (6) The families of lines that the search walks.
struct DirectionLattice {
  LineFamily rows;
  std::vector<LineFamily> sparse;  // each with v2 > 0
};

DirectionLattice direction_lattice(const WholeSetting& s) {
  assert(s.w[1] != 0);
  const ReducedBasis basis = plane_lattice_basis(s.w);
  DirectionLattice lattice;
  lattice.rows = row_family(basis, s.w);

  std::vector<Whole3> directions = {basis.b1, basis.b2, primitive({s.w[2], -s.w[1], 0})};
  if (s.w[2] != 0 || s.w[3] != 0) directions.push_back(primitive({0, s.w[3], -s.w[2]}));
  for (Whole3 v : directions) {
    if (v[2] == 0) continue;  // that is the family of rows
    if (v[2] < 0) v = Int128{-1} * v;
    lattice.sparse.push_back(line_family(basis, v));
  }
  return lattice;
}

// (2), (8) Hands the exercises of one direction to the visitor.
class Delivery {
 public:
  Delivery(const WholeSetting& s, ExerciseVisitor& visitor, SearchCounters& counters,
           bool zero_direction, bool without_opposites)
      : visitor_(visitor),
        counters_(counters),
        zero_direction_(zero_direction),
        leading_below_zero_(without_opposites && s.L == -s.U),
        L_(static_cast<std::int64_t>(s.L)),
        U_(static_cast<std::int64_t>(s.U)),
        w_(as_vector3(s.w)) {}

  // Whether the directions of the foot point ended, not the search.
  bool foot_point_done() const { return foot_point_done_; }
  void set_foot_point(Int128 t, const Whole3& F) {
    foot_point_done_ = false;
    exercise_.t = static_cast<double>(static_cast<std::int64_t>(t));
    F_ = convert<std::int64_t>(F);
    exercise_.F = as_vector3(F);
  }

  // Every exercise with direction u: the k != 0 of K(t, u). Returns false when the visitor
  // ends the search.
  bool deliver(const Point64& u) {
    if (!zero_direction_ && u == Point64{}) return true;
    // (9) The directions of a t come in ascending (u2, u3): past (0, 0) every one leads above 0.
    if (leading_below_zero_ && (u[2] > 0 || (u[2] == 0 && u[3] > 0))) {
      foot_point_done_ = true;
      return false;
    }
    std::int64_t k_lo = L_, k_hi = U_;
    for (int i = 1; i <= 3; ++i) {
      const std::int64_t F = F_[i];
      if (u[i] > 0) {
        k_lo = std::max(k_lo, ceil_div<std::int64_t>(L_ - F, u[i]));
        k_hi = std::min(k_hi, floor_div<std::int64_t>(U_ - F, u[i]));
      } else if (u[i] < 0) {
        k_lo = std::max(k_lo, ceil_div<std::int64_t>(F - U_, -u[i]));
        k_hi = std::min(k_hi, floor_div<std::int64_t>(F - L_, -u[i]));
      }
    }
    Exercise& e = exercise_;
    const double u2 = static_cast<double>(u[2]), u3 = static_cast<double>(u[3]);
    e.u = Vector3(u[1] != 0 ? static_cast<double>(u[1]) : ((-w_[2]) * u2 - w_[3] * u3) / w_[1], u2,
                  u3);
    for (std::int64_t k = k_lo; k <= k_hi; ++k) {
      if (k == 0) continue;
      e.k = static_cast<double>(k);
      // |k*u| = |R - F| stays below 2^33: exact in double.
      for (int i = 1; i <= 3; ++i) e.R[i] = e.F[i] + e.k * e.u[i];
      ++counters_.exercises;
      if (!visitor_.visit(e)) return false;
    }
    return true;
  }

 private:
  ExerciseVisitor& visitor_;
  SearchCounters& counters_;
  bool zero_direction_;
  bool leading_below_zero_;  // only the directions that lead below 0
  bool foot_point_done_ = false;
  std::int64_t L_, U_;
  Vector3 w_;
  Point64 F_;
  Exercise exercise_;
};

// Delivers the points n = run.lo .. run.hi of line `lambda` of `family`, in ascending n.
bool deliver_run(const LineFamily& family, Int128 lambda, const Interval& run, Delivery& delivery) {
  const Point64 step = convert<std::int64_t>(family.v);
  Point64 u = convert<std::int64_t>(lambda * family.c + run.lo * family.v);
  for (Int128 n = run.lo; n <= run.hi; ++n) {
    if (!delivery.deliver(u)) return false;
    u = u + step;
  }
  return true;
}

// (5) The directions of the boxes row by row.
bool directions_by_rows(const LineFamily& rows, const SmallList<DirectionBox, 2>& boxes,
                        Delivery& delivery, std::uint64_t& tries) {
  std::array<std::optional<Int128>, 2> next;
  for (std::size_t b = 0; b < boxes.size(); ++b) {
    next[b] = boxes[b].rows.next_line_with_points(boxes[b].rows.lines().lo, tries);
  }
  while (next[0] || next[1]) {
    const Int128 row = next[0] && next[1] ? std::min(*next[0], *next[1])
                       : next[0]          ? *next[0]
                                          : *next[1];
    IntervalUnion runs;
    for (std::size_t b = 0; b < boxes.size(); ++b) {
      if (next[b] == row) runs.add(boxes[b].rows.on_line(row));
    }
    for (const Interval& run : runs) {
      if (!deliver_run(rows, row, run, delivery)) return false;
    }
    for (std::size_t b = 0; b < boxes.size(); ++b) {
      if (next[b] == row) next[b] = boxes[b].rows.next_line_with_points(row + 1, tries);
    }
  }
  return true;
}

// (6) A family with few lines through the boxes, and each box's lines in it.
struct SparseLines {
  const LineFamily* family = nullptr;
  SmallList<BoxLines, 2> lines;
};

// (6) The directions of the boxes along the lines of `sparse`, merged in (u2, u3) order.
bool directions_by_lines(const SparseLines& sparse, Delivery& delivery, std::uint64_t& tries) {
  const LineFamily& family = *sparse.family;
  // Each box's lines with points, in ascending lambda; merged, a line of both boxes is one
  // union of runs.
  struct Line {
    Int128 lambda;
    Interval n;
  };
  std::vector<Line> found;
  for (const BoxLines& lines : sparse.lines) {
    const auto middle = static_cast<std::ptrdiff_t>(found.size());
    for (auto next = lines.next_line_with_points(lines.lines().lo, tries); next;
         next = lines.next_line_with_points(*next + 1, tries)) {
      found.push_back({*next, lines.on_line(*next)});
    }
    std::inplace_merge(found.begin(), found.begin() + middle, found.end(),
                       [](const Line& a, const Line& b) { return a.lambda < b.lambda; });
  }
  // The runs still to deliver: the next point u and how many follow it.
  struct Run {
    Point64 u;
    Int128 left;
  };
  std::vector<Run> runs;
  for (std::size_t i = 0; i < found.size();) {
    const Int128 lambda = found[i].lambda;
    IntervalUnion ns;
    for (; i < found.size() && found[i].lambda == lambda; ++i) ns.add(found[i].n);
    for (const Interval& n : ns) {
      runs.push_back({convert<std::int64_t>(lambda * family.c + n.lo * family.v), n.hi - n.lo});
    }
  }
  // std heaps put the largest first: order by the reverse of (u2, u3).
  auto later = [](const Run& a, const Run& b) {
    return a.u[2] != b.u[2] ? a.u[2] > b.u[2] : a.u[3] > b.u[3];
  };
  std::make_heap(runs.begin(), runs.end(), later);
  const Point64 step = convert<std::int64_t>(family.v);
  while (!runs.empty()) {
    std::pop_heap(runs.begin(), runs.end(), later);
    Run& run = runs.back();
    if (!delivery.deliver(run.u)) return false;
    if (run.left == 0) {
      runs.pop_back();
    } else {
      --run.left;
      run.u = run.u + step;
      std::push_heap(runs.begin(), runs.end(), later);
    }
  }
  return true;
}

// (6) The family whose lines are fewest, when they are few enough to merge and fewer than
// the rows by kLinesAdvantage; no family otherwise.
SparseLines sparse_lines(const DirectionLattice& lattice, const SmallList<DirectionBox, 2>& boxes) {
  SparseLines best;
  Int128 rows = 0;
  for (const DirectionBox& box : boxes) rows += box.rows.lines().size();
  if (rows <= kLinesAdvantage) return best;  // no family could have fewer lines enough
  Int128 fewest = kMaxLines + 1;
  for (const LineFamily& family : lattice.sparse) {
    SparseLines candidate{&family, {}};
    Int128 lines = 0;
    for (const DirectionBox& box : boxes) {
      candidate.lines.push_back(BoxLines(family, box.box));
      lines += candidate.lines.back().lines().size();
    }
    if (lines < fewest && lines * kLinesAdvantage < rows) {
      best = candidate;
      fewest = lines;
    }
  }
  return best;
}

}  // namespace

std::uint64_t tries_bound(const Parameters& parameters, const SearchCounters& counters,
                          bool zero_direction) {
  const double width =
      static_cast<double>(parameters.upper) - static_cast<double>(parameters.lower) + 2;
  const std::uint64_t steps = counters.exercises + (zero_direction ? 1 : 2) * counters.t_values + 1;
  return static_cast<std::uint64_t>(kTriesPerStep * static_cast<double>(steps) *
                                    std::log2(std::max(width, 2.0)));
}

namespace {

void search_span(const Parameters& parameters, const Interval& span, ExerciseVisitor& visitor,
                 SearchCounters* counters, bool zero_direction, bool without_opposites) {
  SearchCounters own;
  SearchCounters& count = counters != nullptr ? *counters : own;
  const WholeSetting s = whole_setting(parameters);
  const Interval ts = foot_point_ts(s) & span;
  if (ts.empty()) return;
  const SmallList<Side, 2> both_sides = sides(s, ts);
  IntervalUnion t_values;
  for (const Side& side : both_sides) t_values.add(side.ts);
  if (t_values.size() == 0) return;

  const DirectionLattice lattice = direction_lattice(s);
  // Without the zero direction an exercise needs a direction u != 0 of the lattice in the
  // range's box, where every box of a t and a k lies. Where there is none (a one-sided range
  // and a w whose components share their sign, say), nothing is found for any t: said at once
  // instead of after visiting each of up to 2^31 of them.
  if (!zero_direction) {
    Box range;
    for (int i = 1; i <= 3; ++i) range[i] = {s.L, s.U};
    const BoxLines all(lattice.rows, range);
    const bool origin = s.L <= 0 && 0 <= s.U;
    if (all.count(all.lines()) - (origin ? 1 : 0) == 0) return;
  }
  Delivery delivery(s, visitor, count, zero_direction, without_opposites);
  for (const Interval& t_part : t_values) {
    for (Int128 t = t_part.lo; t <= t_part.hi; ++t) {
      if (t == 0) continue;
      ++count.t_values;
      const Whole3 F = s.foot_point(t);
      // One box per sign of k, so at most two.
      SmallList<DirectionBox, 2> boxes;
      for (const Side& side : both_sides) {
        if (!side.ts.contains(t)) continue;
        const Box box = direction_box(s, F, side.k);
        BoxLines rows(lattice.rows, box);
        if (!rows.lines().empty()) boxes.push_back({box, rows});
      }
      if (boxes.size() == 0) continue;
      delivery.set_foot_point(t, F);
      const SparseLines sparse = sparse_lines(lattice, boxes);
      const bool go_on = sparse.family != nullptr
                             ? directions_by_lines(sparse, delivery, count.tries)
                             : directions_by_rows(lattice.rows, boxes, delivery, count.tries);
      if (!go_on && !delivery.foot_point_done()) return;
    }
  }
}

}  // namespace

void search_exercises(const Parameters& parameters, ExerciseVisitor& visitor,
                      SearchCounters* counters, bool zero_direction) {
  search_span(parameters, {-kBeyondEveryValue, kBeyondEveryValue}, visitor, counters,
              zero_direction, false);
}

void search_exercises_in(const Parameters& parameters, std::int64_t first_t, std::int64_t last_t,
                         ExerciseVisitor& visitor, bool zero_direction, bool without_opposites) {
  search_span(parameters, {first_t, last_t}, visitor, nullptr, zero_direction, without_opposites);
}

FootPointRange foot_point_t_range(const Parameters& parameters) {
  const Interval t = foot_point_ts(whole_setting(parameters));
  if (t.empty()) return {1, 0};
  return {static_cast<std::int64_t>(t.lo), static_cast<std::int64_t>(t.hi)};
}

}  // namespace aufgaben
