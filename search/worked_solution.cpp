#include "search/worked_solution.h"

#include "search/factorisation.h"

#include <cassert>

namespace aufgaben {
namespace {

Int128 dot(const std::array<Int128, 3>& a, const std::array<Int128, 3>& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

}  // namespace

void split_square(Int128 value, Int128& factor, Int128& radicand) {
  factor = 1;
  radicand = 1;
  if (value == 0) {
    factor = 0;
    return;
  }
  for (const PrimePower& power : prime_factors(value)) {
    for (int e = 0; e < power.exponent / 2; ++e) factor *= power.prime;
    if (power.exponent % 2 == 1) radicand *= power.prime;
  }
}

WorkedSolution work_out(const Parameters& parameters, const Exercise& exercise) {
  const auto A = whole_coordinates(parameters.A);
  const auto w = whole_coordinates(parameters.w);
  const auto R = whole_coordinates(exercise.R);
  WorkedSolution s{};
  for (int i = 0; i < 3; ++i) s.R_minus_A[i] = R[i] - A[i];
  s.R_minus_A_dot_w = dot(s.R_minus_A, w);
  s.w_dot_w = dot(w, w);
  assert(s.w_dot_w != 0);
  s.t = s.R_minus_A_dot_w / s.w_dot_w;
  for (int i = 0; i < 3; ++i) {
    s.F[i] = A[i] + s.t * w[i];
    s.R_minus_F[i] = R[i] - s.F[i];
  }
  s.check = dot(s.R_minus_F, w);
  s.distance_squared = dot(s.R_minus_F, s.R_minus_F);
  split_square(s.distance_squared, s.distance_factor, s.distance_radicand);
  return s;
}

std::array<Int128, 3> whole_coordinates(const Vector3& v) {
  return {static_cast<long long>(v[1]), static_cast<long long>(v[2]), static_cast<long long>(v[3])};
}

}  // namespace aufgaben
