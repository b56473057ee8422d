// The pieces of an HTML sheet that more than one page is made of: formulae in MathML, words
// with formulae in them, the steps of a solution, and the sketch in SVG with its style.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "search/exercise.h"
#include "sheet/formats/formula.h"
#include "sheet/formats/oblique_projection.h"
#include "sheet/formats/sheet_words.h"

namespace aufgaben {

// A formula as MathML content, and as an inline <math> element.
std::string mathml(const Formula& f);
std::string inline_math(const Formula& f);

// Words escaped, formulae as inline MathML.
std::string html(const Phrase& phrase);

// One step of a solution as a <math> element in display style.
std::string step_math(const SolutionStep& step);

// The sketch of `exercise` on `line` as an inline <svg>; `id` makes its marker ids unique.
// `turned` and `mirror` as make_sketch takes them.
std::string svg_sketch(const Parameters& line, const Exercise& exercise, std::string_view id,
                       std::uint64_t number, const Projection* turned = nullptr,
                       bool mirror = false);

// The CSS of the sketch's SVG.
extern const std::string_view kSketchStyle;

}  // namespace aufgaben
