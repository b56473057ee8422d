/*
 * Implements the counting, ranking and listing of the plane directions declared in the header.
 * Three number helpers serve it: distinct primes by trial division, counts of coprime k by
 * inclusion and exclusion, and a linear Moebius sieve. The constructor builds the line family and
 * the cube's lines, and for few lines it stores running sums of coprime k per line. at() maps a
 * rank to a point through those sums and a bisection, or through BoxLines' ranks, and count() sums
 * Moebius-weighted counts over runs of floor(M / d).
 */
#include "families/gerade_ebene/directions.h"

#include <algorithm>
#include <cstdint>

namespace aufgaben::gerade_ebene {
namespace {

// The distinct primes of 1 <= x < 2^31, by trial division (x <= kExactLines where it matters).
std::vector<Int128> primes_of(Int128 x) {
  std::vector<Int128> primes;
  // x shrinks as primes are divided out, so whatever above 1 remains afterwards is one last prime:
  // 12 gives 2, leaves 3, and 3 is added after the loop.
  for (Int128 p = 2; p * p <= x; ++p) {
    if (x % p != 0) continue;
    primes.push_back(p);
    while (x % p == 0) x /= p;
  }
  if (x > 1) primes.push_back(x);
  return primes;
}

// How many k of [a, b] are coprime to the number whose distinct primes are `primes`: inclusion
// and exclusion over their products.
Int128 coprime_count(const std::vector<Int128>& primes, Int128 a, Int128 b) {
  if (a > b) return 0;
  Int128 count = 0;
  const std::size_t subsets = std::size_t{1} << primes.size();
  for (std::size_t s = 0; s < subsets; ++s) {
    Int128 d = 1;
    int sign = 1;
    for (std::size_t i = 0; i < primes.size(); ++i) {
      if ((s >> i) & 1) {
        d *= primes[i];
        sign = -sign;
      }
    }
    // Multiples of d in [a, b] are floor(b / d) - floor((a - 1) / d), valid for negative a too;
    // for primes {2, 3} on [1, 6] the terms are 6 - 3 - 2 + 1 = 2, namely 1 and 5.
    count += sign * (floor_div(b, d) - floor_div(a - 1, d));
  }
  return count;
}

Box cube(Int128 m) { return {{Interval{-m, m}, Interval{-m, m}, Interval{-m, m}}}; }

// mu(1..m) by a linear sieve.
std::vector<std::int8_t> moebius(std::int64_t m) {
  std::vector<std::int8_t> mu(static_cast<std::size_t>(m + 1), 1);
  std::vector<bool> composite(static_cast<std::size_t>(m + 1), false);
  std::vector<std::int64_t> primes;
  mu[0] = 0;
  for (std::int64_t i = 2; i <= m; ++i) {
    if (!composite[static_cast<std::size_t>(i)]) {
      primes.push_back(i);
      mu[static_cast<std::size_t>(i)] = -1;
    }
    for (const std::int64_t p : primes) {
      if (p * i > m) break;
      composite[static_cast<std::size_t>(p * i)] = true;
      // p divides i, so p^2 divides p * i and mu is 0; breaking here marks each composite only by
      // its least prime, which keeps the sieve linear.
      if (i % p == 0) {
        mu[static_cast<std::size_t>(p * i)] = 0;
        break;
      }
      // p is a new prime of p * i, so the sign flips.
      mu[static_cast<std::size_t>(p * i)] =
          static_cast<std::int8_t>(-mu[static_cast<std::size_t>(i)]);
    }
  }
  return mu;
}

}  // namespace

Whole3 leading_positive(const Whole3& v) {
  for (int i = 1; i <= 3; ++i) {
    if (v[i] != 0) return v[i] > 0 ? v : Int128{-1} * v;
  }
  // Only the zero vector gets here, and it is returned unchanged.
  return v;
}

PlaneDirections::PlaneDirections(const ReducedBasis& basis, Int128 M, Int128 exact_lines) : M_(M) {
  assert(M >= 1);
  family_ = line_family(basis, basis.b1);
  lines_ = BoxLines(family_, cube(M));
  const Whole3& b1 = family_.v;
  has_b1_ = true;
  for (int i = 1; i <= 3; ++i) has_b1_ = has_b1_ && -M <= b1[i] && b1[i] <= M;
  const Interval& lines = lines_.lines();
  // When the lines are empty or all lie below 1, no line lambda >= 1 meets K.
  last_line_ = lines.empty() ? 0 : std::max<Int128>(lines.hi, 0);
  if (last_line_ == 0) {
    tuples_ = has_b1_ ? 1 : 0;
    return;
  }
  points_ = lines_.count({1, last_line_});
  // Offsets every rank of at() past the points on lines <= 0 in BoxLines' numbering.
  before_ = lines_.count({lines.lo, 0});
  exact_ = last_line_ <= exact_lines;
  if (!exact_) {
    tuples_ = (has_b1_ ? 1 : 0) + points_;
    return;
  }
  Int128 total = 0;
  exact_lines_.reserve(static_cast<std::size_t>(last_line_));
  for (Int128 lambda = 1; lambda <= last_line_; ++lambda) {
    const Interval k = lines_.on_line(lambda);
    const Int128 coprime = coprime_count(primes_of(lambda), k.lo, k.hi);
    // Lines without a coprime k are left out, so the running sums strictly increase and the search
    // in at() never lands on an empty line.
    if (coprime == 0) continue;
    total += coprime;
    exact_lines_.push_back({lambda, k, total});
  }
  tuples_ = (has_b1_ ? 1 : 0) + total;
}

std::optional<Whole3> PlaneDirections::at(Int128 index) const {
  assert(0 <= index && index < tuples_);
  if (has_b1_) {
    if (index == 0) return leading_positive(family_.v);
    --index;
  }
  if (!exact_) {
    const auto [lambda, k] = lines_.select(before_ + index);
    if (gcd(lambda, k) != 1) return std::nullopt;
    return point(lambda, k);
  }
  // Finds the first line whose running sum exceeds index; with sums 3 and 5, index 3 gives the
  // second line, before = 3 and rank 0.
  const auto line = std::upper_bound(exact_lines_.begin(), exact_lines_.end(), index,
                                     [](Int128 x, const Line& l) { return x < l.end; });
  assert(line != exact_lines_.end());
  const Int128 before = line == exact_lines_.begin() ? 0 : std::prev(line)->end;
  const Int128 rank = index - before;  // among the coprime k of the line
  const std::vector<Int128> primes = primes_of(line->lambda);
  // The least k with rank + 1 coprime k from the line's first to it.
  Int128 lo = line->k.lo, hi = line->k.hi;
  while (lo < hi) {
    const Int128 middle = lo + (hi - lo) / 2;
    // The (rank + 1)-th coprime k lies at or below middle exactly when more than rank coprime k
    // lie in [first, middle], so the answer always stays in [lo, hi].
    if (coprime_count(primes, line->k.lo, middle) > rank) {
      hi = middle;
    } else {
      lo = middle + 1;
    }
  }
  return point(line->lambda, lo);
}

Int128 PlaneDirections::count() const {
  if (exact_) return tuples_;
  // sum over d of mu(d) * P(floor(M / d)), d in runs of the same floor(M / d).
  const auto m = static_cast<std::int64_t>(M_);
  const std::vector<std::int8_t> mu = moebius(m);
  Int128 primitive = 0;
  for (std::int64_t d = 1; d <= m;) {
    const std::int64_t q = m / d;
    // The last d with the same quotient: for m = 10 the runs are d = 1, 2, 3, 4..5 and 6..10, with
    // q = 10, 5, 3, 2, 1.
    const std::int64_t last = m / q;
    Int128 mu_sum = 0;
    for (std::int64_t e = d; e <= last; ++e) mu_sum += mu[static_cast<std::size_t>(e)];
    // A run whose mu sum is 0 contributes nothing, so its BoxLines count is skipped.
    if (mu_sum != 0) {
      const BoxLines lines(family_, cube(q));
      mu_sum *= lines.count({1, kBeyondEveryValue});
      primitive += mu_sum;
    }
    d = last + 1;
  }
  // The inversion counts only lines lambda >= 1, so b1 is added where it lies in K.
  return (has_b1_ ? 1 : 0) + primitive;
}

}  // namespace aufgaben::gerade_ebene
