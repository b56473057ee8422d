// The sketch of a solution as an inline <svg>, with its style, for the HTML sheet, the practice
// page and the browser page's turned sketches.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "search/exercise.h"
#include "sheet/formats/oblique_projection.h"

namespace aufgaben {

// The sketch of `exercise` on `line` as an inline <svg>; `id` makes its marker ids unique.
// `turned` and `mirror` as make_sketch takes them.
std::string svg_sketch(const Parameters& line, const Exercise& exercise, std::string_view id,
                       std::uint64_t number, const Projection* turned = nullptr,
                       bool mirror = false);

// The CSS of the sketch's SVG.
extern const std::string_view kSketchStyle;

}  // namespace aufgaben
