// The sheet as one self-contained HTML page for A4, with a sketch beside each solution.
#pragma once

#include <memory>
#include <ostream>

#include "sheet/formats/sheet_writer.h"

namespace aufgaben {

std::unique_ptr<SheetWriter> make_html_writer(std::ostream& out);

}  // namespace aufgaben
