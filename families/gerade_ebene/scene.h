// The sketch of a line and a plane, as a scene in space (family/scene.h): a patch of E and the
// line g with its point A, and
// - where g meets E: the point S on the patch, g running through it (S at the origin);
// - where g is parallel to E: the foot point F of A on E, the dashed perpendicular from A to F
//   with its right-angle mark at F (one leg along g's direction, which lies in E), which shows
//   how far g runs above E (F at the origin; the view onto the plane of g and the perpendicular
//   is named "Ebene von g und dem Lot");
// - where g lies in E: the second point B = A + w of the solution's check, g on the patch
//   through both (A at the origin).
// The patch's sides run along g's direction and across it where g is parallel to E or in it,
// and along two perpendicular directions of E where g meets it. The points are drawn in the
// order S, A / F, A / A, B; their labels placed first, then g's, then E's, each point's label
// clear of g and of the perpendicular.
#pragma once

#include "families/gerade_ebene/setting.h"
#include "family/scene.h"
#include "search/whole_numbers.h"
#include "search/whole_setting.h"

namespace aufgaben::gerade_ebene {

// The scene of the line A + t * w in its case `lage` to E: n . x = C (n != 0, w != 0), with S
// where g meets E, into `scene`, reusing the room it holds. Coordinates below 2^53 in magnitude
// are placed exactly; F is worked out in doubles.
void line_plane_scene(Case lage, const Whole3& n, Int128 C, const Whole3& A, const Whole3& w,
                      const Whole3& S, Scene& scene);

}  // namespace aufgaben::gerade_ebene
