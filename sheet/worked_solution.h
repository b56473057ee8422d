// The worked solution of an exercise, step by step as a learner writes it.
#pragma once

#include <array>
#include <string>

#include "search/exercise.h"

namespace aufgaben {

// Wide enough for every product of the steps (the coordinates are 32-bit whole numbers).
__extension__ typedef __int128 WideInt;

// The steps from R and g to the foot point F and the distance d(R, g):
// t = ((R - A) * w) / (w * w), F = A + t * w, the check (R - F) * w = 0 and
// d = |RF| = sqrt(|R - F|^2), simplified to factor * sqrt(radicand).
struct WorkedSolution {
  std::array<WideInt, 3> R_minus_A;
  WideInt R_minus_A_dot_w;
  WideInt w_dot_w;
  WideInt t;  // the quotient, a whole number for every exercise of the search
  std::array<WideInt, 3> F;
  std::array<WideInt, 3> R_minus_F;
  WideInt check;  // (R - F) * w, zero for every exercise of the search
  WideInt distance_squared;
  WideInt distance_factor;    // d = distance_factor * sqrt(distance_radicand)
  WideInt distance_radicand;  // square-free; 1 when d is whole, 0 when R = F
};

// Works the exercise out from R, A and w alone; it does not take F or t from the exercise, so
// comparing the two checks the search. Coordinates must be whole 32-bit numbers, w != 0.
WorkedSolution work_out(const Parameters& parameters, const Exercise& exercise);

// The coordinates of `v` as whole numbers (they must be whole already).
std::array<WideInt, 3> whole_coordinates(const Vector3& v);

// `value` in decimal.
std::string decimal(WideInt value);

}  // namespace aufgaben
