// When two candidates of the search are one exercise: when they share the point R.
//
// Candidates (t, u, k) and (t', u', k') with the same R have the same foot point (F is the
// foot of the perpendicular from R, so t = t'), and k*u = k'*u' = R - F = d. Every such k'
// divides g = gcd(d1, d2, d3), so the candidates with this R are found among the divisors of
// g, from the exercise alone and without remembering any other. |d_i| <= U - L < 2^32, so g
// and every quotient fit 64 bits.
#pragma once

#include <cstdint>
#include <optional>

#include "search/exercise.h"
#include "search/whole_setting.h"

namespace aufgaben {

// True when the candidate (t, u, k) of `setting` (some t; R = F + k*u) is the first candidate
// with its point R in the search order (t, u2, u3, k). False when u = 0: R = F lies on g and
// has no perpendicular to drop. Time O(g^(1/4)) to factor g = gcd(k*u).
bool is_first_with_its_R(const WholeSetting& setting, const Point64& u, std::int64_t k);

// The same for an exercise the search delivered.
bool is_first_with_its_R(const WholeSetting& setting, const Exercise& exercise);

// The first candidate of the search with the point R, when there is one and R is not on g.
// Coordinates within the 32-bit range; time O(g^(1/4)) as above.
std::optional<Exercise> first_exercise_with_R(const WholeSetting& setting, const Point64& R);

}  // namespace aufgaben
