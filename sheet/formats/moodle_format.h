// The sheet as a Moodle XML quiz: a category, then one cloze question per exercise.
#pragma once

#include <memory>
#include <ostream>

#include "sheet/formats/sheet_writer.h"

namespace aufgaben {

// No section of solutions: each question carries its worked solution as general feedback.
std::unique_ptr<SheetWriter> make_moodle_writer(std::ostream& out);

}  // namespace aufgaben
