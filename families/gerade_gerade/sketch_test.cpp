// The sketch of two lines laid out from its scene: for exercises of every case on many lines
// (random ones, directions the school's view cannot show, axes, the full 32-bit range), in both
// styles, the points and lines stay in the box, the labels inside it clear of each other, of the
// points and of everything drawn, and each case shows what it promises: S on both lines, the
// perpendicular from P to Q with a right angle at each end, parallel lines apart.
#include "sheet/formats/sketch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "families/gerade_gerade/definition_testing.h"
#include "families/gerade_gerade/pool.h"
#include "families/gerade_gerade/scene.h"
#include "sheet/formats/sketch_testing.h"

namespace aufgaben::gerade_gerade {
namespace {

using namespace sketch_testing;

// What every sketch promises: its points and lines in the box, its labels inside it and clear
// of each other, of the points and of everything drawn as a line. (A label may come near the
// end of another line, which the layout does not keep labels from: lot-gerade's scenes have one
// line.)
void expect_labels_clear(const Sketch& s, const std::string& what) {
  const double W = s.style.width, H = s.style.height;
  std::vector<Point2> points;
  std::vector<std::pair<Point2, Point2>> lines;
  std::vector<Rect> labels;
  for (const Sketch::Point& p : s.points) {
    points.push_back(p.at);
    if (!p.label.text.empty()) labels.push_back(box(p.label));
  }
  std::vector<Point2> ends;  // of the lines: in the box, and labels cross no line
  for (const Sketch::Line& l : s.lines) {
    lines.emplace_back(l.from, l.to);
    ends.push_back(l.from);
    ends.push_back(l.to);
    labels.push_back(box(l.label));
  }
  for (const Sketch::Segment& segment : s.segments) lines.emplace_back(segment.from, segment.to);
  for (const std::array<Point2, 3>& mark : s.right_angles) {
    lines.emplace_back(mark[0], mark[1]);
    lines.emplace_back(mark[1], mark[2]);
  }
  for (const Sketch::Axis& axis : s.axes) {
    if (!axis.shown) continue;
    labels.push_back(box(axis.label));
    lines.emplace_back(s.axis_origin, axis.tip);
  }
  for (const std::vector<Point2>* all : {&points, &ends}) {
    for (Point2 q : *all) ASSERT_TRUE(q.x >= 0 && q.y >= 0 && q.x <= W && q.y <= H) << what;
  }
  for (std::size_t i = 0; i < labels.size(); ++i) {
    EXPECT_TRUE(labels[i].x0 >= 0 && labels[i].y0 >= 0 && labels[i].x1 <= W && labels[i].y1 <= H)
        << what << " label " << i;
    for (std::size_t j = i + 1; j < labels.size(); ++j) {
      EXPECT_FALSE(overlap(labels[i], labels[j])) << what << " labels " << i << ", " << j;
    }
    for (const Point2& p : points) {
      const double x = std::clamp(p.x, labels[i].x0, labels[i].x1);
      const double y = std::clamp(p.y, labels[i].y0, labels[i].y1);
      EXPECT_GE(std::hypot(p.x - x, p.y - y), s.style.point_radius) << what << " label " << i;
    }
    for (const auto& [a, b] : lines) {
      EXPECT_FALSE(crosses(labels[i], a, b)) << what << " label " << i;
    }
  }
}

// What each case shows: lines long enough to see, and the points of the case on them.
void expect_case_shown(const Sketch& s, Case lage, bool named, const std::string& what) {
  const double size = std::min(s.style.width, s.style.height);
  for (const Sketch::Line& l : s.lines) {
    EXPECT_GE(length(l.from, l.to), 0.25 * size) << what << " caption " << s.caption;
  }
  switch (lage) {
    case Case::kIdentical:
      ASSERT_EQ(s.lines.size(), 1u) << what;
      EXPECT_EQ(s.lines[0].label.text, "g = h");
      for (const Sketch::Point& p : s.points) {
        EXPECT_LT(distance_to(p.at, s.lines[0].from, s.lines[0].to), 1e-6) << what;
      }
      break;
    case Case::kParallel:
      ASSERT_EQ(s.lines.size(), 2u) << what;
      EXPECT_LT(sine(minus(s.lines[0].to, s.lines[0].from), minus(s.lines[1].to, s.lines[1].from)),
                1e-6)
          << what;
      break;
    case Case::kIntersecting: {
      ASSERT_EQ(s.lines.size(), 2u) << what;
      const Point2 S = s.points[0].at;
      EXPECT_EQ(s.points[0].label.text, "S");
      for (const Sketch::Line& l : s.lines) EXPECT_LT(distance_to(S, l.from, l.to), 1e-6) << what;
      EXPECT_LT(distance_to(s.points[1].at, s.lines[0].from, s.lines[0].to), 1e-6) << what;
      EXPECT_LT(distance_to(s.points[2].at, s.lines[1].from, s.lines[1].to), 1e-6) << what;
      break;
    }
    case Case::kSkew: {
      ASSERT_EQ(s.lines.size(), 2u) << what;
      ASSERT_EQ(s.segments.size(), 1u) << what;
      ASSERT_EQ(s.right_angles.size(), 2u) << what;
      const Point2 P = s.points[0].at, Q = s.points[1].at;
      EXPECT_LT(distance_to(P, s.lines[0].from, s.lines[0].to), 1e-6) << what;
      EXPECT_LT(distance_to(Q, s.lines[1].from, s.lines[1].to), 1e-6) << what;
      EXPECT_LT(length(s.segments[0].from, P), 1e-9) << what;
      EXPECT_LT(length(s.segments[0].to, Q), 1e-9) << what;
      EXPECT_EQ(s.points[0].label.text, named ? "P" : "") << what;
      EXPECT_EQ(s.points[1].label.text, named ? "Q" : "") << what;
      break;
    }
  }
}

TEST(LinesSketch, EveryCaseIsShownAndItsLabelsKeepClear) {
  std::mt19937_64 random(21);
  auto pick = [&](int lo, int hi) { return lo + static_cast<int>(random() % (hi - lo + 1)); };
  std::vector<Point32> directions = {{2, 1, 1}, {-4, -2, -2}, {1, 0, 0}, {0, 0, 1},
                                     {1, 1, 0}, {-1, 5, 7},   {2, 2, 4}};
  for (int i = 0; i < 10; ++i) {
    Point32 w{pick(-5, 5), pick(-5, 5), pick(-5, 5)};
    if (w == Point32{}) w = {1, 2, 3};
    directions.push_back(w);
  }
  const SketchStyle styles[] = {{240, 190, 6.5, 8, 2.2}, {170, 135, 6.5, 7, 1.5}};
  int sketches = 0;
  for (const Point32& w : directions) {
    for (const bool distance : {false, true}) {
      Setting s;
      s.A = {pick(-5, 5), pick(-5, 5), pick(-5, 5)};
      s.w = w;
      s.lower = -8;
      s.upper = 8;
      s.direction_bound = 5;
      s.distance = distance;
      for (const Case lage : kCases) {
        std::mt19937_64 engine(static_cast<std::uint64_t>(sketches + 1));
        const Pool pool(s, lage);
        for (int n = 0; n < 6; ++n) {
          const std::optional<Key> key = pool.trial(engine);
          if (!key) continue;
          for (const SketchStyle& style : styles) {
            std::ostringstream what;
            what << s << " " << *key << " " << name(lage);
            const Sketch sketch = make_sketch(two_lines_scene(s, *key), style);
            expect_labels_clear(sketch, what.str());
            expect_case_shown(sketch, lage, distance, what.str());
            ++sketches;
            if (HasFailure()) return;
          }
        }
      }
    }
  }
  EXPECT_GT(sketches, 500);
}

// The full 32-bit range: far points stay in the box, S on both lines.
TEST(LinesSketch, TheWidestRangeStaysInTheBox) {
  Setting s;
  s.lower = std::numeric_limits<std::int32_t>::min();
  s.upper = std::numeric_limits<std::int32_t>::max();
  s.direction_bound = 7;
  s.distance = true;
  for (const Case lage : kCases) {
    const Pool pool(s, lage);
    std::mt19937_64 engine(3);
    int drawn = 0;
    while (drawn < 5) {
      const std::optional<Key> key = pool.trial(engine);
      if (!key) continue;
      ++drawn;
      std::ostringstream what;
      what << *key << " " << name(lage);
      const Sketch sketch = make_sketch(two_lines_scene(s, *key), SketchStyle{});
      expect_labels_clear(sketch, what.str());
      expect_case_shown(sketch, lage, true, what.str());
      if (HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace aufgaben::gerade_gerade
