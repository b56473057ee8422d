// The sketch of a solution, laid out from the scene in space that a family describes
// (family/scene.h): its points, lines, dashed segments, pieces of planes and right-angle marks,
// with a small axis cross that shows the directions of x1, x2, x3. One layout serves every
// family, and the SVG of the HTML sheet and the picture of the LaTeX sheet alike.
//
// The view. A view shows a right angle when both legs keep at least a third of their length
// and lie at least 30 degrees apart in the picture; it shows a line when the line keeps a third
// of its length; and it shows a plane when no direction in the plane is shortened below a
// third, that is, when the smaller singular value of the view restricted to the plane is at
// least 1/3. That one bound is the legs' own and does not depend on the two directions that
// happen to span the plane; a plane seen edge-on has 0 there. The legs are those of the scene's
// first right-angle mark; a scene without one shows its first line against any direction
// across it, as if it had one. The view is the first of the usual views (the school's oblique
// projection, the oblique view with another axis to the front, the view along one axis) that
// shows the legs, every line and every plane. Where none does (the line along (2, 1, 1) is a
// point in the school's view; a leg may fall nearly along the other), it is the view onto the
// plane of the legs, which shows the right angle as it is; and where that shows a line or a
// plane too short, that view tilted by 40 degrees about one leg or the other, which still shows
// the right angle as it is. A small caption says which view it is.
//
// The scale. Every position is the view of its difference from the scene's origin. Where the
// scene's sliding point lies so far from the origin, or so near, beside the largest distance of
// the others that they would be lost, it is drawn at a fitting distance along the same ray and
// the caption says "nicht maßstäblich". Each line's piece covers its points with a margin, and
// each plane's parallelogram the points on it.
//
// Labels (the points', the lines', the planes' and the axis names) get boxes that keep clear of
// each other, of the points, of the lines and segments and of the planes' edges: a point's label
// is tried first in the directions that keep farthest from what the scene names for it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "family/scene.h"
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
// The points, lines, segments, planes and marks in the scene's order; a label the scene does
// not place has an empty text.
struct Sketch {
  struct Axis {
    Point2 tip;          // the arrow's end; the axis starts at axis_origin
    bool shown = false;  // false for an axis seen end-on
    Label label;
  };
  struct Point {
    Point2 at;
    Label label;
  };
  struct Line {
    Point2 from, to;
    Label label;
  };
  struct Segment {
    Point2 from, to;  // dashed, from the scene's first point of it to its last
  };
  struct Plane {
    std::array<Point2, 4> corners;  // the parallelogram, in turn around it
    Label label;
  };
  SketchStyle style;
  std::string caption;  // empty for the school view to scale
  Point2 caption_corner;
  Point2 axis_origin;
  std::array<Axis, 3> axes;
  std::vector<Point> points;
  std::vector<Line> lines;
  std::vector<Segment> segments;
  std::vector<Plane> planes;
  // Each mark: a point on its first leg, the corner beside it, a point on its second leg.
  std::vector<std::array<Point2, 3>> right_angles;
};

// Lays out the sketch of `scene`; in the view `turned` where it is given (a sketch a learner
// turns), with the caption "gedreht", and else in the view that shows the scene as above.
// References to points, lines or planes that the scene does not hold are left out, and so is
// what they would draw. Cost: a few thousand operations a label, mostly the tries of its place;
// each thread keeps the room of its last layout for the next.
Sketch make_sketch(const Scene& scene, const SketchStyle& style,
                   const Projection* turned = nullptr);

// The same into `sketch`, reusing the room it holds: what a renderer that draws sketch after
// sketch calls, without allocating once its sketch has grown to their size.
void make_sketch(const Scene& scene, const SketchStyle& style, const Projection* turned,
                 Sketch& sketch);

}  // namespace aufgaben
