// The worked solution of an exercise, step by step as a learner computes it.
#pragma once

#include "search/whole_numbers.h"
#include "search/whole_setting.h"

namespace aufgaben {

// The numbers of the steps from R and g to the foot point F and the distance d(R, g):
// t = ((R - A) . w) / (w . w), F = A + t*w, the check (R - F) . w = 0,
// d = |RF| = sqrt(|R - F|^2), simplified to factor * sqrt(radicand), and the mirror point of R
// at g, R' = 2*F - R, whose midpoint with R is F.
struct WorkedSolution {
  Whole3 R;
  Whole3 R_minus_A;
  Int128 R_minus_A_dot_w;
  Int128 w_dot_w;
  Int128 t;  // the quotient, whole for every exercise of the search (else rounded down)
  Whole3 F;
  Whole3 R_minus_F;
  Int128 check;  // (R - F) . w, zero for every exercise of the search
  Int128 distance_squared;
  Int128 distance_factor;    // d = distance_factor * sqrt(distance_radicand)
  Int128 distance_radicand;  // square-free; 1 when d is whole (also when R = F and d = 0)
  Whole3 mirror;             // R' = 2*F - R, the mirror point of R at g
};

// Works the exercise with the point R on `line` out from R, A and w alone; it does not take F
// or t from a search, so comparing the two checks the search. w != 0; coordinates within the
// 32-bit range, so that |R - F|^2 < 3 * 2^64 can be factorised.
WorkedSolution work_out(const WholeSetting& line, const Whole3& R);

}  // namespace aufgaben
