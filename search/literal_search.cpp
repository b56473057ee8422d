/*
 * Enumerates every (t, u2, u3, k) in lower..upper by brute force in double arithmetic, builds F, u
 * and R from each, and hands those that pass all tests to the visitor until it declines.
 */
#include "search/literal_search.h"

#include <cmath>

namespace aufgaben {
namespace {

bool in_range(double value, double L, double U) { return L <= value && value <= U; }

}  // namespace

void search_exercises_literally(const Parameters& parameters, ExerciseVisitor& visitor) {
  const Vector3& A = parameters.A;
  const Vector3& w = parameters.w;
  const double L = parameters.lower;
  const double U = parameters.upper;
  for (double t = L; U >= t; t += 1.0) {
    for (double u2 = L; U >= u2; u2 += 1.0) {
      for (double u3 = L; U >= u3; u3 += 1.0) {
        for (double k = L; U >= k; k += 1.0) {
          Exercise e;
          e.t = t;
          e.k = k;
          e.F = Vector3(t * w[1] + A[1], t * w[2] + A[2], t * w[3] + A[3]);
          // u1 makes u perpendicular to w: w1*u1 + w2*u2 + w3*u3 cancels to 0.
          e.u = Vector3(((-w[2]) * u2 - w[3] * u3) / w[1], u2, u3);
          e.R = Vector3(k * e.u[1] + e.F[1], k * e.u[2] + e.F[2], k * e.u[3] + e.F[3]);
          // u2 and u3 are loop values already in range; only u1 comes from a division, so only it
          // needs the whole-number test.
          const bool accepted =
              t != 0 && k != 0 && in_range(e.F[1], L, U) && in_range(e.F[2], L, U) &&
              in_range(e.F[3], L, U) && in_range(e.u[1], L, U) && in_range(e.R[1], L, U) &&
              in_range(e.R[2], L, U) && in_range(e.R[3], L, U) && std::floor(e.u[1]) == e.u[1];
          if (accepted && !visitor.visit(e)) return;
        }
      }
    }
  }
}

}  // namespace aufgaben
