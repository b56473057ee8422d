// The arithmetic of a class test (Klassenarbeit): the points (Bewertungseinheiten, BE) of an
// exercise shared out among its steps, and the table of grades by the share of the total.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace aufgaben {

// The heading of a class test without --titel.
inline constexpr std::string_view kClassTestTitle = "Klassenarbeit: Analytische Geometrie";

// `total` points shared out among steps in proportion to `weights` (each at least 0, their sum
// at least 1), whole numbers that add up to `total`: the points up to the end of each step are
// the share of the weights so far, rounded half up, so that each step gets its share rounded up
// or down, a step of weight 0 none, and fewer points than steps are spread evenly over them.
std::vector<int> shared_points(std::span<const int> weights, int total);

// The German table of grades 1 to 6 by the share of the total: grade g (1 to 5) from
// `least_percent[g - 1]` percent of the total on, grade 6 below the last. The usual thresholds
// of a Klassenarbeit are 87, 73, 59, 45 and 18 percent.
struct GradeScale {
  std::array<int, 5> least_percent = {87, 73, 59, 45, 18};
};
inline constexpr GradeScale kUsualGrades;

// The points each grade needs at least, of `total`: points[g - 1] for grade g = 1..5, each the
// least whole number of points that reaches its share (rounded up); grade 6 is everything below
// points[4].
std::array<int, 5> least_points(const GradeScale& scale, int total);

// The points of each grade 1 to 6 of `total`: from `lowest` to `highest`, none where lowest is
// above highest (a short test whose thresholds round to the same points).
struct GradeRange {
  int grade;
  int lowest;
  int highest;
};
std::array<GradeRange, 6> grade_ranges(const GradeScale& scale, int total);

// The thresholds as --notenschluessel takes them: five whole percentages, falling strictly, from
// 100 down to 1, separated by commas; or the German line that says what is wrong.
struct ParsedScale {
  std::optional<GradeScale> scale;
  std::string error;
};
ParsedScale parse_grade_scale(std::string_view text);

}  // namespace aufgaben
