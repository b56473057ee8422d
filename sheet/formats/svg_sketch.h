// The sketch of a solution as an inline <svg>, with its style, for the HTML sheet, the practice
// page and the browser page's turned sketches.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "family/scene.h"
#include "search/exercise.h"
#include "sheet/formats/oblique_projection.h"

namespace aufgaben {

// The sketch of `scene` as an inline <svg> (make_sketch, in the view `turned` where it is
// given), with the label "Skizze zu Aufgabe `number`"; `id` makes its marker ids unique. In
// turn: the caption, the axis cross, the planes, the lines with their labels, the dashed
// segments, the right-angle marks, the points and the points' labels.
std::string svg_sketch(const Scene& scene, std::string_view id, std::uint64_t number,
                       const Projection* turned = nullptr);

// The CSS of the sketch's SVG.
extern const std::string_view kSketchStyle;

}  // namespace aufgaben
