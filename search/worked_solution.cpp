/*
 * Works an exercise out from R and the line alone, keeping each step's number in the returned
 * record.
 */
#include "search/worked_solution.h"

#include <cassert>

#include "search/factorisation.h"

namespace aufgaben {

WorkedSolution work_out(const WholeSetting& line, const Whole3& R) {
  WorkedSolution s{};
  s.R = R;
  s.R_minus_A = R - line.A;
  s.R_minus_A_dot_w = dot(s.R_minus_A, line.w);
  s.w_dot_w = dot(line.w, line.w);
  assert(s.w_dot_w != 0);
  s.t = floor_div(s.R_minus_A_dot_w, s.w_dot_w);  // exact for the exercises; in 64 bits mostly
  s.F = line.foot_point(s.t);
  s.R_minus_F = R - s.F;
  s.check = dot(s.R_minus_F, line.w);
  s.distance_squared = dot(s.R_minus_F, s.R_minus_F);
  split_square(s.distance_squared, s.distance_factor, s.distance_radicand);
  // For F = (2, -3, -4) and R = (10, 7, -10), R' = (4, -6, -8) - R = (-6, -13, 2).
  s.mirror = Int128{2} * s.F - R;
  return s;
}

}  // namespace aufgaben
