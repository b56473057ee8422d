// The sketch of the perpendicular from a point onto a plane, as a scene in space
// (family/scene.h): a patch of the plane E around the foot point F, the perpendicular l through
// R and F with its right-angle mark at F, and the mirror point R' of R at E beyond F.
//
// The patch's sides lie along the shadows in E of the two axes along which n is smallest:
// u = e_i - (n_i / (n . n)) * n, and v the same for e_j. They are never parallel (n would lie in
// the plane of e_i and e_j, so its third component, the largest, would be 0), and they look as
// the axes do in the school's oblique view where E lies nearly along them. The right angle's
// first leg runs along u, so that the plane of the mark, spanned by n and u, is the plane
// through l parallel to the axis e_i, which the caption of another view names.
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
