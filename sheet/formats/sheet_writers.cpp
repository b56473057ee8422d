/*
 * Keeps one table that pairs each sheet format with its option name, file ending and writer
 * factory. kSheetFormats exposes that table in its listed order, format_entry finds a format's row
 * by linear search, and make_sheet_writer calls that row's factory. part_name does the same search
 * over kSheetParts.
 */
#include "sheet/formats/sheet_writers.h"

#include <algorithm>
#include <cassert>

#include "sheet/formats/html_format.h"
#include "sheet/formats/latex_format.h"
#include "sheet/formats/moodle_format.h"
#include "sheet/formats/practice_format.h"
#include "sheet/formats/text_formats.h"

namespace aufgaben {
namespace {

// Two rows share the ending "html", so a file ending alone does not tell the formats apart.
constexpr SheetFormatEntry kEntries[] = {
    {"text", SheetFormat::kText, "txt", make_text_writer},
    {"markdown", SheetFormat::kMarkdown, "md", make_markdown_writer},
    {"json", SheetFormat::kJson, "jsonl", make_json_writer},
    {"html", SheetFormat::kHtml, "html", make_html_writer},
    {"latex", SheetFormat::kLatex, "tex", make_latex_writer},
    {"moodle", SheetFormat::kMoodle, "xml", make_moodle_writer},
    {"uebung", SheetFormat::kPractice, "html", make_practice_writer},
};

}  // namespace

const std::span<const SheetFormatEntry> kSheetFormats{kEntries};

const SheetFormatEntry& format_entry(SheetFormat format) {
  // The first matching row wins, so a format listed twice would only ever reach its earlier row.
  const auto* entry = std::find_if(std::begin(kEntries), std::end(kEntries),
                                   [&](const SheetFormatEntry& e) { return e.format == format; });
  assert(entry != std::end(kEntries));  // every value has its row
  return *entry;
}

std::unique_ptr<SheetWriter> make_sheet_writer(SheetFormat format, std::ostream& out) {
  return format_entry(format).make_writer(out);
}

std::string_view part_name(SheetPart part) {
  for (const auto& [name, value] : kSheetParts) {
    if (value == part) return name;
  }
  // When asserts are compiled out, an unknown part yields an empty name instead of stopping.
  assert(false);  // every part has its name
  return {};
}

}  // namespace aufgaben
