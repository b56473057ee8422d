#include "search/distinct_exercises.h"

#include <numeric>
#include <tuple>

#include "search/factorisation.h"
#include "search/whole_numbers.h"

namespace aufgaben {
namespace {

std::int64_t whole(double value) { return static_cast<std::int64_t>(value); }

// Calls fn(k) for every k != 0, of both signs, that divides g > 0: from its factorisation, so
// that even g near 2^33 takes microseconds.
template <typename Fn>
void for_each_divisor(std::int64_t g, Fn&& fn) {
  for (const Int128 q : divisors(g)) {
    fn(static_cast<std::int64_t>(q));
    fn(-static_cast<std::int64_t>(q));
  }
}

// Whether u = d / k, with k dividing d, is a direction of the range for the factor k.
bool admissible(const std::array<std::int64_t, 3>& d, std::int64_t k, std::int64_t L,
                std::int64_t U) {
  if (k < L || k > U) return false;
  for (std::int64_t component : d) {
    if (component / k < L || component / k > U) return false;
  }
  return true;
}

}  // namespace

bool is_first_with_its_R(const Parameters& parameters, const Exercise& exercise) {
  std::array<std::int64_t, 3> d{};
  for (int i = 1; i <= 3; ++i) d[i - 1] = whole(exercise.R[i]) - whole(exercise.F[i]);
  const std::int64_t g = std::gcd(std::gcd(d[0], d[1]), d[2]);
  if (g == 0) return false;
  const std::int64_t L = parameters.lower, U = parameters.upper;
  const auto own = std::tuple(whole(exercise.u[2]), whole(exercise.u[3]), whole(exercise.k));
  bool first = true;
  for_each_divisor(g, [&](std::int64_t k) {
    if (admissible(d, k, L, U) && std::tuple(d[1] / k, d[2] / k, k) < own) first = false;
  });
  return first;
}

std::optional<Exercise> first_exercise_with_R(const Parameters& p,
                                              const std::array<std::int64_t, 3>& R) {
  const std::int64_t L = p.lower, U = p.upper;
  std::array<std::int64_t, 3> A{}, w{};
  Int128 R_minus_A_dot_w = 0, w_dot_w = 0;
  for (int i = 0; i < 3; ++i) {
    if (R[static_cast<std::size_t>(i)] < L || R[static_cast<std::size_t>(i)] > U) return {};
    A[static_cast<std::size_t>(i)] = cut_to_int32(p.A[i + 1]);
    w[static_cast<std::size_t>(i)] = cut_to_int32(p.w[i + 1]);
    R_minus_A_dot_w += Int128{R[static_cast<std::size_t>(i)] - A[static_cast<std::size_t>(i)]} *
                       w[static_cast<std::size_t>(i)];
    w_dot_w += Int128{w[static_cast<std::size_t>(i)]} * w[static_cast<std::size_t>(i)];
  }
  if (w[0] == 0 || w_dot_w == 0 || R_minus_A_dot_w % w_dot_w != 0) return {};
  const Int128 t = R_minus_A_dot_w / w_dot_w;
  if (t == 0 || t < L || t > U) return {};
  std::array<std::int64_t, 3> F{}, d{};
  for (std::size_t i = 0; i < 3; ++i) {
    const Int128 Fi = A[i] + t * w[i];
    if (Fi < L || Fi > U) return {};
    F[i] = static_cast<std::int64_t>(Fi);
    d[i] = R[i] - F[i];
  }
  const std::int64_t g = std::gcd(std::gcd(d[0], d[1]), d[2]);
  if (g == 0) return {};
  std::optional<std::tuple<std::int64_t, std::int64_t, std::int64_t>> best;
  for_each_divisor(g, [&](std::int64_t k) {
    if (!admissible(d, k, L, U)) return;
    const auto order = std::tuple(d[1] / k, d[2] / k, k);
    if (!best || order < *best) best = order;
  });
  if (!best) return {};
  const std::int64_t k = std::get<2>(*best);
  Exercise e;
  e.t = static_cast<double>(static_cast<std::int64_t>(t));
  e.k = static_cast<double>(k);
  for (int i = 1; i <= 3; ++i) {
    e.F[i] = static_cast<double>(F[static_cast<std::size_t>(i - 1)]);
    e.R[i] = static_cast<double>(R[static_cast<std::size_t>(i - 1)]);
    e.u[i] = static_cast<double>(d[static_cast<std::size_t>(i - 1)] / k);
  }
  return e;
}

}  // namespace aufgaben
