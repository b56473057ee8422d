// The sketch of the perpendicular from a point onto a line, as a scene in space
// (family/scene.h): the line g through A and the foot point F, the dashed perpendicular h from R
// to F with its right-angle mark at F, and the mirror point R' of R at g beyond F.
#pragma once

#include "family/scene.h"
#include "search/exercise.h"

namespace aufgaben {

// The scene of `exercise` on `line`, with R' = 2F - R where `mirror`. Its points are A, F, R
// and R' (the order they are drawn in), its labels placed F, A, R, R', then g; F is the origin,
// and A may be drawn nearer to F or farther along g. Where R = F (a candidate of --alle) it has
// no perpendicular, no mark and no R': the view shows g against any direction across it, and
// the label of R keeps clear of g's direction one way only.
Scene perpendicular_scene(const Parameters& line, const Exercise& exercise, bool mirror);

// The same into `scene`, reusing the room it holds: made again for the next exercise, it
// allocates nothing.
void perpendicular_scene(const Parameters& line, const Exercise& exercise, bool mirror,
                         Scene& scene);

}  // namespace aufgaben
