// Every form of a sheet by name, and the writer for each.
#pragma once

#include <memory>
#include <ostream>
#include <span>
#include <string_view>

#include "sheet/formats/sheet_writer.h"

namespace aufgaben {

// Every form: its name for the option --format, its value, the ending of its files, and its
// writer. In the order the help lists them.
struct SheetFormatEntry {
  std::string_view name;
  SheetFormat format;
  std::string_view file_ending;
  std::unique_ptr<SheetWriter> (*make_writer)(std::ostream& out);
};
extern const std::span<const SheetFormatEntry> kSheetFormats;

// The entry of `format`.
const SheetFormatEntry& format_entry(SheetFormat format);

// The writer for `format`, writing to `out`.
std::unique_ptr<SheetWriter> make_sheet_writer(SheetFormat format, std::ostream& out);

}  // namespace aufgaben
