#include "sheet/formats/sheet_writers.h"

#include "sheet/formats/html_format.h"
#include "sheet/formats/latex_format.h"
#include "sheet/formats/moodle_format.h"
#include "sheet/formats/practice_format.h"
#include "sheet/formats/text_formats.h"

namespace aufgaben {

std::unique_ptr<SheetWriter> make_sheet_writer(SheetFormat format, std::ostream& out) {
  switch (format) {
    case SheetFormat::kMarkdown:
      return make_markdown_writer(out);
    case SheetFormat::kJson:
      return make_json_writer(out);
    case SheetFormat::kHtml:
      return make_html_writer(out);
    case SheetFormat::kLatex:
      return make_latex_writer(out);
    case SheetFormat::kMoodle:
      return make_moodle_writer(out);
    case SheetFormat::kPractice:
      return make_practice_writer(out);
    case SheetFormat::kText:
      break;
  }
  return make_text_writer(out);
}

}  // namespace aufgaben
