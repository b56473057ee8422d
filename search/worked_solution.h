// The worked solution of an exercise, step by step as a learner computes it.
#pragma once

#include <array>

#include "search/exercise.h"
#include "search/whole_numbers.h"

namespace aufgaben {

// The numbers of the steps from R and g to the foot point F and the distance d(R, g):
// t = ((R - A) . w) / (w . w), F = A + t*w, the check (R - F) . w = 0 and
// d = |RF| = sqrt(|R - F|^2), simplified to factor * sqrt(radicand).
struct WorkedSolution {
  std::array<Int128, 3> R_minus_A;
  Int128 R_minus_A_dot_w;
  Int128 w_dot_w;
  Int128 t;  // the quotient, a whole number for every exercise of the search
  std::array<Int128, 3> F;
  std::array<Int128, 3> R_minus_F;
  Int128 check;  // (R - F) . w, zero for every exercise of the search
  Int128 distance_squared;
  Int128 distance_factor;    // d = distance_factor * sqrt(distance_radicand)
  Int128 distance_radicand;  // square-free; 1 when d is whole (also when R = F and d = 0)
};

// Works the exercise out from R, A and w alone; it does not take F or t from the exercise, so
// comparing the two checks the search. Coordinates must be whole 32-bit numbers, w != 0.
WorkedSolution work_out(const Parameters& parameters, const Exercise& exercise);

// Splits 0 <= value < 2^67 into factor^2 * radicand with a square-free radicand (factor = 0
// and radicand = 1 for 0). Fast for every such value: O(n^(1/4)) steps of Pollard's rho.
void split_square(Int128 value, Int128& factor, Int128& radicand);

// The coordinates of `v` as whole numbers (they must be whole already).
std::array<Int128, 3> whole_coordinates(const Vector3& v);

}  // namespace aufgaben
