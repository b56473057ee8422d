// When two candidates of the search are one exercise: when they share the point R.
//
// Candidates (t, u, k) and (t', u', k') with the same R have the same foot point (F is the
// foot of the perpendicular from R, so t = t'), and k*u = k'*u' = R - F = d. Every such k'
// divides g = gcd(d1, d2, d3), so the candidates with this R are found among the divisors of
// g, from the exercise alone and without remembering any other.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "search/exercise.h"

namespace aufgaben {

// True when `exercise`, a candidate of the search over `parameters`, is the first candidate
// with its point R in the search order (t, u2, u3, k). False when R = F: R on g has no
// perpendicular to drop.
bool is_first_with_its_R(const Parameters& parameters, const Exercise& exercise);

// The first candidate of the search with the point R, when there is one and R is not on g.
// Coordinates within the 32-bit range; time O(gcd(R - F)^(1/4)) to factor the gcd.
std::optional<Exercise> first_exercise_with_R(const Parameters& parameters,
                                              const std::array<std::int64_t, 3>& R);

}  // namespace aufgaben
