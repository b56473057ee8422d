// The pieces of an HTML sheet that more than one page is made of: formulae in MathML, words
// with formulae in them, and the steps of a solution.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "search/exercise.h"
#include "sheet/formats/formula.h"
#include "sheet/formats/sheet_words.h"
#include "sheet/formats/svg_sketch.h"

namespace aufgaben {

// A formula as MathML content, and as an inline <math> element.
std::string mathml(const Formula& f);
std::string inline_math(const Formula& f);

// Words escaped, formulae as inline MathML.
std::string html(const Phrase& phrase);

// One step of a solution as a <math> element in display style.
std::string step_math(const SolutionStep& step);

}  // namespace aufgaben
