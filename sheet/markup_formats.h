// The printable and importable forms of a sheet: HTML with sketches, LaTeX, Moodle XML.
#pragma once

#include <memory>
#include <ostream>

#include "sheet/sheet_formats.h"

namespace aufgaben {

// The writer for kHtml, kLatex or kMoodle, writing to `out`.
std::unique_ptr<SheetWriter> make_markup_writer(SheetFormat format, std::ostream& out);

}  // namespace aufgaben
