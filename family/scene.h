// The picture of an exercise as a scene in space: the points, lines, dashed segments, pieces of
// planes and right-angle marks that a family of exercises shows, and what the labels keep clear
// of. Plain data: a family fills it in, and one layout (sheet/formats/sketch.h) draws any scene
// in every form, without knowing the family.
//
// Everything refers to the scene's points, lines and planes by their index in its lists. The
// points are drawn in their order, and so are the lines, segments, planes and marks: the order
// of a scene is the order of its picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "search/exercise.h"

namespace aufgaben {

// What a point's label keeps clear of: the directions it is not placed in.
struct LabelClearance {
  enum class Kind : std::uint8_t {
    kLine,         // the line `index` through the point, both ways along it
    kPoint,        // the direction towards the point `index` (a segment or line leading there)
    kLineForward,  // the direction of the line `index`, one way only
  };
  Kind kind = Kind::kLine;
  int index = 0;
};

// A labelled point. Its label keeps clear of `clearances`, all of them alike: each direction
// counts by its least angle to any of them, worked out in their order.
struct ScenePoint {
  std::string label;
  Vector3 position;
  std::vector<LabelClearance> clearances;
};

// A line through the point `through` with `direction` (not zero). Its drawn piece covers the
// point it passes through and the points `span` on it, with a margin around them.
struct SceneLine {
  std::string label;
  int through = 0;
  Vector3 direction;
  std::vector<int> span;
};

// A dashed segment through `points` in a row: drawn from the first to the last, and kept clear
// of by the labels piece by piece.
struct SceneSegment {
  std::vector<int> points;
};

// A piece of the plane through the point `around` spanned by the directions `u` and `v` (not
// parallel): drawn as a parallelogram with sides along u and v around the scene's points that
// lie on the plane, lightly filled.
struct ScenePlane {
  std::string label;
  int around = 0;
  Vector3 u, v;
};

// A right-angle mark at the point `corner`: one leg along the line `line` (towards the longer
// part of its drawn piece) or, where `line` is -1, along the direction u of the plane `plane`;
// the other leg towards the point `towards`. The legs are perpendicular in space.
struct SceneRightAngle {
  int corner = 0;
  int line = -1;
  int plane = -1;
  int towards = 0;
};

// One label of the scene, in the order they are placed.
struct SceneLabel {
  enum class Kind : std::uint8_t { kPoint, kLine, kPlane };
  Kind kind = Kind::kPoint;
  int index = 0;
};

struct Scene {
  std::vector<ScenePoint> points;
  std::vector<SceneLine> lines;
  std::vector<SceneSegment> segments;
  std::vector<ScenePlane> planes;
  std::vector<SceneRightAngle> right_angles;
  // The labels in the order they are placed, each taking the best place the ones before it
  // left: the busiest point first.
  std::vector<SceneLabel> label_order;
  // The point at the origin of the layout: every position is drawn as the view of its
  // difference from this one.
  int origin = 0;
  // A point that may be drawn nearer to the origin or farther from it than to scale, along the
  // line through both, where its true distance would make the rest too small or too large
  // beside it; -1 for none. The caption then says "nicht maßstäblich".
  int sliding = -1;
  // The plane of the first right angle as the caption of the view onto it names it, after
  // "Ansicht senkrecht zur": "Ebene von g und h".
  std::string right_angle_plane;
};

}  // namespace aufgaben
