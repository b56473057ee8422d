// The sheet in plain text, in Markdown, and as JSON lines for scripts.
#pragma once

#include <memory>
#include <ostream>

#include "sheet/formats/sheet_writer.h"

namespace aufgaben {

std::unique_ptr<SheetWriter> make_text_writer(std::ostream& out);
std::unique_ptr<SheetWriter> make_markdown_writer(std::ostream& out);
// One JSON object per exercise and line; no section of solutions.
std::unique_ptr<SheetWriter> make_json_writer(std::ostream& out);

}  // namespace aufgaben
