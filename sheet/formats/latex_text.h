// Text and formulae as LaTeX sets them, for the LaTeX sheet and its sketches.
#pragma once

#include <string>
#include <string_view>

#include "sheet/formats/formula.h"
#include "sheet/formats/sheet_words.h"

namespace aufgaben {

// Text as LaTeX sets it with the fonts of any installation: what LaTeX gives a meaning escaped,
// the Latin-1 letters kept, anything it cannot set shown as '?'.
std::string escape_latex(std::string_view text);

// A formula in math mode, without the dollars.
std::string latex(const Formula& f);

// Words escaped, each formula in math mode in a box that keeps it on one line.
std::string latex(const Phrase& phrase);

}  // namespace aufgaben
