/*
 * Shared helpers for the tests. They run the search or the literal loops into vectors, compare
 * exercises bit for bit, and check an exercise against its definition in 128-bit integers. They
 * also build the pool of distinct exercises keyed by R and make small random settings, and supply
 * text helpers and printers for failure messages.
 */
#include "search/search_testing.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "search/distinct_exercises.h"
#include "search/literal_search.h"
#include "search/whole_numbers.h"

namespace aufgaben {
namespace {

// Comparing the raw bits tells +0 from -0, which == would treat as equal.
bool same_bits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

template <typename Search>
std::vector<Exercise> collect(Search&& search, std::size_t limit) {
  std::vector<Exercise> found;
  // The lambda returns false once `limit` exercises are held; with limit 0 the first one is still
  // kept.
  FunctionVisitor visitor([&](const Exercise& e) {
    found.push_back(e);
    return found.size() < limit;
  });
  search(visitor);
  return found;
}

}  // namespace

Parameters make_parameters(Vector3 A, Vector3 w, std::int32_t lower, std::int32_t upper) {
  return Parameters{.A = A, .w = w, .lower = lower, .upper = upper};
}

std::vector<Exercise> exercises_of(const Parameters& parameters, std::size_t limit,
                                   SearchCounters* counters, bool zero_direction) {
  return collect(
      [&](ExerciseVisitor& v) { search_exercises(parameters, v, counters, zero_direction); },
      limit);
}

std::vector<Exercise> literal_exercises_of(const Parameters& parameters) {
  return collect([&](ExerciseVisitor& v) { search_exercises_literally(parameters, v); },
                 std::numeric_limits<std::size_t>::max());
}

bool same_bits(const Exercise& a, const Exercise& b) {
  bool same = same_bits(a.t, b.t) && same_bits(a.k, b.k);
  for (int i = 1; i <= 3; ++i) {
    same =
        same && same_bits(a.u[i], b.u[i]) && same_bits(a.F[i], b.F[i]) && same_bits(a.R[i], b.R[i]);
  }
  return same;
}

std::ptrdiff_t first_difference(const std::vector<Exercise>& a, const std::vector<Exercise>& b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (!same_bits(a[i], b[i])) return static_cast<std::ptrdiff_t>(i);
  }
  // When the common prefix agrees, the shorter length is where the sequences first differ.
  return a.size() == b.size() ? -1 : static_cast<std::ptrdiff_t>(common);
}

bool is_exact_exercise(const Parameters& p, const Exercise& e) {
  // A double counts as whole when its truncation, converted back, compares equal to it.
  const auto whole = [](double v) { return static_cast<Int128>(static_cast<long long>(v)); };
  const Int128 L = p.lower, U = p.upper, t = whole(e.t), k = whole(e.k);
  Int128 dot = 0;
  bool in_range = t == e.t && k == e.k && t != 0 && k != 0 && L <= t && t <= U && L <= k && k <= U;
  for (int i = 1; i <= 3; ++i) {
    // F is recomputed as A + t*w; for example, A = (1, 0, 0), w = (1, -1, 0) and t = 2 give F =
    // (3, -2, 0).
    const Int128 F = whole(p.A[i]) + t * whole(p.w[i]), u = whole(e.u[i]), R = F + k * u;
    in_range = in_range && u == e.u[i] && whole(e.F[i]) == F && whole(e.R[i]) == R && L <= F &&
               F <= U && L <= u && u <= U && L <= R && R <= U;
    dot += u * whole(p.w[i]);
  }
  // u must also be orthogonal to w.
  return in_range && dot == 0;
}

Point64 whole_point(const Vector3& v) { return convert<std::int64_t>(exact_whole(v)); }

std::map<Point64, Exercise> pool_of(const Parameters& p) {
  const WholeSetting s = whole_setting(p);
  std::map<Point64, Exercise> pool;
  for (const Exercise& e : exercises_of(p)) {
    // Only the first candidate with each R enters the pool.
    if (is_first_with_its_R(s, e)) pool.emplace(whole_point(e.R), e);
  }
  return pool;
}

Parameters random_narrow_setting(std::mt19937_64& random) {
  auto pick = [&](int lo, int hi) { return lo + static_cast<int>(random() % (hi - lo + 1)); };
  Parameters p;
  p.lower = pick(-12, 6);
  // upper is capped at 12, so the range stays within -12..12 and may hold a single value.
  p.upper = std::min(12, p.lower + pick(0, 18));
  for (int i = 1; i <= 3; ++i) {
    p.A[i] = pick(p.lower - 3, p.upper + 3);
    p.w[i] = pick(-4, 4);
  }
  // w1 is forced non-zero, to either 1 or -3.
  if (p.w[1] == 0) p.w[1] = pick(0, 1) ? 1 : -3;
  return p;
}

bool square_free(Int128 n) {
  // Trial division stops once p*p > n, so n = 1 is square-free; 12 fails at p = 2.
  for (Int128 p = 2; p * p <= n; ++p) {
    if (n % (p * p) == 0) return false;
  }
  return true;
}

int occurrences(std::string_view text, std::string_view needle) {
  int n = 0;
  // Each search resumes one character past the last match, so overlaps count: "aa" occurs twice in
  // "aaa".
  for (std::size_t at = text.find(needle); at != std::string_view::npos;
       at = text.find(needle, at + 1)) {
    ++n;
  }
  return n;
}

std::ostream& operator<<(std::ostream& os, const Vector3& v) {
  return os << "(" << v[1] << ", " << v[2] << ", " << v[3] << ")";
}

std::ostream& operator<<(std::ostream& os, const Parameters& p) {
  return os << "A=" << p.A << " w=" << p.w << " range " << p.lower << ".." << p.upper;
}

std::ostream& operator<<(std::ostream& os, const Exercise& e) {
  return os << "t=" << e.t << " u=" << e.u << " k=" << e.k << " F=" << e.F << " R=" << e.R;
}

}  // namespace aufgaben
