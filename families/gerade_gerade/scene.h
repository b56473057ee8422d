// The sketch of two lines as a scene in space (family/scene.h), by their case:
// - identisch: the one line "g = h" through A and B, the origin A;
// - parallel: g through A and h through B, each drawn as far as the other's point reaches along
//   it, the origin A;
// - schneidend: g and h through S, with A on g and B on h; the origin S, and the one of A and B
//   nearer to S may be drawn farther (or nearer) along its line, so that the other sets the size
//   and both lines are drawn long beside it;
// - windschief: g through P and h through Q, the feet of the common perpendicular, with the
//   dashed segment PQ and its right-angle marks at P (with g) and at Q (with h); the origin P.
//   P and Q are labelled where the distance is asked, and drawn without a label where it is
//   not (the solution does not name them then).
// A label keeps clear of the lines through its point and of the segment it ends.
#pragma once

#include "families/gerade_gerade/exercise.h"
#include "families/gerade_gerade/setting.h"
#include "family/scene.h"

namespace aufgaben::gerade_gerade {

// The scene of `key` for `setting` (its line g) in `scene`, reusing the room it holds.
void two_lines_scene(const Setting& setting, const Key& key, Scene& scene);
Scene two_lines_scene(const Setting& setting, const Key& key);

}  // namespace aufgaben::gerade_gerade
