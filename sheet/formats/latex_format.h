// The sheet as a LaTeX document for pdflatex, with the base and recommended packages only.
#pragma once

#include <memory>
#include <ostream>

#include "sheet/formats/sheet_writer.h"

namespace aufgaben {

std::unique_ptr<SheetWriter> make_latex_writer(std::ostream& out);

}  // namespace aufgaben
