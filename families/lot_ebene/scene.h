// The sketch of the perpendicular from a point onto a plane, as a scene in space
// (family/scene.h): a patch of the plane E around the foot point F, the perpendicular l through
// R and F with its right-angle mark at F, and the mirror point R' of R at E beyond F.
//
// The patch is a square of E: one side along the shadow in E of the axis along which n is
// smallest, u = e_i - (n_i / (n . n)) * n (not 0, for n has a larger component elsewhere), the
// other along n x u, as long. Sides perpendicular in space make the least skewed parallelogram
// in any view, and where E lies nearly along the axes the square looks as they do in the school's
// view. The right angle's first leg runs along u, so that the plane of the mark, spanned by n and
// u, is the plane through l parallel to the axis e_i, which the caption of the view onto it
// names.
#pragma once

#include "family/scene.h"
#include "search/whole_setting.h"

namespace aufgaben::lot_ebene {

// The scene of the exercise R, F (F on E: n . x = C, R - F along n, R != F), with R' = 2F - R
// where `mirror`. Its points are F, R and R' (the order they are drawn in), its labels placed
// F, R, R', then l and E; F is the origin, nothing slides. Made into `scene`, reusing the room
// it holds: made again for the next exercise, it allocates nothing.
void perpendicular_scene(const Whole3& n, const Whole3& R, const Whole3& F, bool mirror,
                         Scene& scene);

}  // namespace aufgaben::lot_ebene
