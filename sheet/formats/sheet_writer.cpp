#include "sheet/formats/sheet_writer.h"

#include <cassert>

namespace aufgaben {
namespace {

// A and w of a sheet whose exercises share its line: the sheet's own.
void use_sheet_line(const SheetHeader& sheet, Whole3& A, Whole3& w) {
  if (sheet.own_lines) return;
  A = exact_whole(sheet.parameters.A);
  w = exact_whole(sheet.parameters.w);
}

}  // namespace

std::array<Int128, kExerciseNumbers> exercise_numbers(const SheetEntry& entry) {
  const Whole3 A = exact_whole(entry.line.A), w = exact_whole(entry.line.w);
  const Whole3 R = exact_whole(entry.exercise.R);
  return {static_cast<Int128>(entry.number), A[1], A[2], A[3], w[1], w[2], w[3], R[1], R[2], R[3]};
}

ExerciseNumbers from_exercise_numbers(std::span<const Int128> n, const SheetHeader& sheet) {
  assert(n.size() == kExerciseNumbers);
  ExerciseNumbers read{
      static_cast<std::uint64_t>(n[0]), {n[1], n[2], n[3]}, {n[4], n[5], n[6]}, {n[7], n[8], n[9]}};
  use_sheet_line(sheet, read.A, read.w);
  return read;
}

std::array<Int128, kSolutionNumbers> solution_numbers(const SheetEntry& entry) {
  const Whole3 A = exact_whole(entry.line.A), w = exact_whole(entry.line.w);
  const WorkedSolution& s = entry.solution();
  return {static_cast<Int128>(entry.number),
          A[1],
          A[2],
          A[3],
          w[1],
          w[2],
          w[3],
          s.R[1],
          s.R[2],
          s.R[3],
          s.R_minus_A[1],
          s.R_minus_A[2],
          s.R_minus_A[3],
          s.R_minus_A_dot_w,
          s.w_dot_w,
          s.t,
          s.F[1],
          s.F[2],
          s.F[3],
          s.R_minus_F[1],
          s.R_minus_F[2],
          s.R_minus_F[3],
          s.check,
          s.distance_squared,
          s.distance_factor,
          s.distance_radicand,
          s.mirror[1],
          s.mirror[2],
          s.mirror[3]};
}

SolutionNumbers from_solution_numbers(std::span<const Int128> n, std::uint32_t shape,
                                      const SheetHeader& sheet) {
  assert(n.size() == kSolutionNumbers);
  auto triple = [&](std::size_t at) { return Whole3{n[at], n[at + 1], n[at + 2]}; };
  SolutionNumbers read{static_cast<std::uint64_t>(n[0]), triple(1), triple(4), {}, shape};
  use_sheet_line(sheet, read.A, read.w);
  WorkedSolution& s = read.solution;
  s.R = triple(7);
  s.R_minus_A = triple(10);
  s.R_minus_A_dot_w = n[13];
  s.w_dot_w = n[14];
  s.t = n[15];
  s.F = triple(16);
  s.R_minus_F = triple(19);
  s.check = n[22];
  s.distance_squared = n[23];
  s.distance_factor = n[24];
  s.distance_radicand = n[25];
  s.mirror = triple(26);
  return read;
}

std::uint32_t solution_shape(const WorkedSolution& s, bool mirror) {
  return (mirror ? kShapeMirror : 0) | (s.distance_radicand == 1 ? kShapeWholeDistance : 0) |
         (s.distance_factor == 1 ? kShapeFactorOne : 0);
}

}  // namespace aufgaben
