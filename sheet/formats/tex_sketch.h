// The sketch of a solution in the picture environment of the LaTeX kernel, written straight into
// the sheet's output.
#pragma once

#include "family/scene.h"
#include "search/exercise.h"
#include "sheet/formats/sheet_output.h"

namespace aufgaben {

// The sketch of `scene` (make_sketch) as a picture, in turn: the caption, the axis cross, the
// planes, the lines with their labels, the dashed segments, the right-angle marks, the points
// and the points' labels.
void tex_sketch(const Scene& scene, SheetOutput& out);

}  // namespace aufgaben
