// The sketch of a solution: the line g through A and F, the perpendicular h from R to its foot
// F with the right-angle mark, and a small axis cross that shows the directions of x1, x2, x3.
// One layout serves the SVG of the HTML sheet and the picture of the LaTeX sheet alike.
//
// The view is the school's oblique projection wherever it shows the right angle: g and h each
// at least a third of their true length, and at least 30 degrees apart in the picture. Where it
// cannot (w parallel to (2, 1, 1) makes g a point; h may fall nearly along g), the next usual
// view that can is taken (the oblique view with another axis to the front, the view along one
// axis, or the view onto the plane of g and h, which shows the right angle as it is), and a small
// caption says which. Where A lies so far from F, or so near, that h would be lost, A is drawn
// at a fitting distance along g and the caption says "nicht maßstäblich".
//
// Labels (A, F, R, g and the axis names) get boxes that keep clear of each other, of the points
// and of the lines: each is tried in the directions away from the lines that meet its point.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "search/exercise.h"
#include "sheet/formats/oblique_projection.h"

namespace aufgaben {

// How the renderer draws: the box and the size of its labels, all in its own units.
struct SketchStyle {
  double width = 240;
  double height = 190;
  double char_width = 6.5;  // of one letter or digit of a label
  double label_height = 9;  // of a label's box
  double point_radius = 2.2;
};

// A label's text and its box: lower left corner, width and height, y upwards.
struct Label {
  std::string text;
  Point2 corner;
  double width = 0;
  double height = 0;
};

// Everything in box coordinates: from (0, 0) at the lower left to (width, height), y upwards.
struct Sketch {
  struct Axis {
    Point2 tip;          // the arrow's end; the axis starts at axis_origin
    bool shown = false;  // false for an axis seen end-on
    Label label;
  };
  SketchStyle style;
  std::string caption;  // empty for the school view to scale
  Point2 caption_corner;
  Point2 axis_origin;
  std::array<Axis, 3> axes;
  Point2 g_from, g_to;
  Label g_label;
  Point2 A, F, R;
  Label A_label, F_label, R_label;
  bool has_mirror = false;  // the mirror point R' of R at g, drawn with h running through F to it
  Point2 mirror;
  Label mirror_label;
  bool has_perpendicular = false;     // false when R = F
  std::array<Point2, 3> right_angle;  // the mark at F: a point on g, the corner, a point on h
};

// Lays out the sketch of `exercise` on `line`; in the view `turned` where it is given (a sketch
// a learner turns), with the caption "gedreht", and else in the first usual view that shows the
// right angle. With `mirror`, the mirror point R' of R as well, on the far side of g.
Sketch make_sketch(const Parameters& line, const Exercise& exercise, const SketchStyle& style,
                   const Projection* turned = nullptr, bool mirror = false);

}  // namespace aufgaben
