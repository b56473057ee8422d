// The sheet as a practice page for learners: one self-contained HTML page (inline CSS, SVG and
// script, nothing loaded from outside) on which each exercise checks the learner's F, distance
// and, where the sheet asks for it, mirror point R', names the typical mistake behind a wrong F or
// R', and reveals its worked solution step by step. The progress ("3 von 10 richtig") survives a
// reload in the browser's local storage, kept under the seed and settings of the sheet.
#pragma once

#include <memory>
#include <ostream>

#include "sheet/formats/sheet_writer.h"

namespace aufgaben {

std::unique_ptr<SheetWriter> make_practice_writer(std::ostream& out);

}  // namespace aufgaben
