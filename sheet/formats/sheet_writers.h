// Every form of a sheet by name, and the writer for each.
#pragma once

#include <memory>
#include <ostream>
#include <string_view>
#include <utility>

#include "sheet/formats/sheet_writer.h"

namespace aufgaben {

// The forms as the option --format names them, in the order the help lists them.
inline constexpr std::pair<std::string_view, SheetFormat> kSheetFormats[] = {
    {"text", SheetFormat::kText},       {"markdown", SheetFormat::kMarkdown},
    {"json", SheetFormat::kJson},       {"html", SheetFormat::kHtml},
    {"latex", SheetFormat::kLatex},     {"moodle", SheetFormat::kMoodle},
    {"uebung", SheetFormat::kPractice},
};

// The writer for `format`, writing to `out`.
std::unique_ptr<SheetWriter> make_sheet_writer(SheetFormat format, std::ostream& out);

}  // namespace aufgaben
