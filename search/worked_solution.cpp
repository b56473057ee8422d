#include "search/worked_solution.h"

#include <cassert>

namespace aufgaben {
namespace {

Int128 dot(const std::array<Int128, 3>& a, const std::array<Int128, 3>& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Splits n >= 0 into factor^2 * radicand with a square-free radicand. Trial division takes the
// primes up to the cube root; what remains then is 1, a prime, the square of a prime or the
// product of two primes, and only the square needs taking apart.
void split_square(Int128 n, Int128& factor, Int128& radicand) {
  factor = 1;
  radicand = 1;
  if (n == 0) {
    factor = 0;
    return;
  }
  for (Int128 p = 2; p * p * p <= n; ++p) {
    while (n % (p * p) == 0) {
      n /= p * p;
      factor *= p;
    }
    if (n % p == 0) {
      n /= p;
      radicand *= p;
    }
  }
  // n is now 1, p, p * q or p^2 for primes p, q above the cube root of what was left.
  Int128 root = 0;
  for (Int128 step = Int128{1} << 40; step > 0; step >>= 1) {
    if ((root + step) * (root + step) <= n) root += step;
  }
  if (root > 1 && root * root == n) {
    factor *= root;
  } else {
    radicand *= n;
  }
}

}  // namespace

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
