// The sketch of a solution in the picture environment of the LaTeX kernel, written straight into
// the sheet's output.
#pragma once

#include "search/exercise.h"
#include "sheet/formats/sheet_output.h"

namespace aufgaben {

// The sketch of `exercise` on `line` (with the mirror point R' where `mirror`), as a picture.
void tex_sketch(const Parameters& line, const Exercise& exercise, bool mirror, SheetOutput& out);

}  // namespace aufgaben
