/*
 * Shares an exercise's points out over its steps, turns the five grade percentages into the least
 * points per grade and the point range of each grade (grade_ranges builds on least_points), and
 * reads those percentages from the --notenschluessel text.
 */
#include "sheet/formats/class_test.h"

#include <cassert>
#include <charconv>
#include <numeric>

namespace aufgaben {

std::vector<int> shared_points(std::span<const int> weights, int total) {
  const long long sum = std::accumulate(weights.begin(), weights.end(), 0LL);
  assert(sum >= 1 && total >= 0);
  // The points up to the end of a step: the share of the weights so far, rounded half up.
  auto points_up_to = [&](long long weight_so_far) {
    // Adding sum before dividing by 2·sum rounds weight_so_far·total/sum half up: weights {1,1,1}
    // with total 4 give 0, 11/6 = 1, 19/6 = 3 and 27/6 = 4 so far.
    return static_cast<int>((2 * weight_so_far * total + sum) / (2 * sum));
  };
  std::vector<int> points(weights.size());
  long long so_far = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    const int before = points_up_to(so_far);
    so_far += weights[i];
    // Each step gets the difference of two running values, so the points add up to
    // points_up_to(sum) = total; the example gives 1, 2, 1.
    points[i] = points_up_to(so_far) - before;
  }
  return points;
}

std::array<int, 5> least_points(const GradeScale& scale, int total) {
  std::array<int, 5> points{};
  // Adding 99 before dividing rounds up: 23 points at 87 percent is 2001, and (2001 + 99) / 100 =
  // 21.
  for (std::size_t g = 0; g < 5; ++g) {
    // The least p with p / total >= percent / 100: p = ceil(total * percent / 100).
    points[g] =
        static_cast<int>((static_cast<long long>(total) * scale.least_percent[g] + 99) / 100);
  }
  return points;
}

std::array<GradeRange, 6> grade_ranges(const GradeScale& scale, int total) {
  const std::array<int, 5> least = least_points(scale, total);
  std::array<GradeRange, 6> ranges{};
  int above = total;  // the most points of the grade
  for (int g = 0; g < 5; ++g) {
    ranges[g] = {g + 1, least[g], above};
    // With 20 points the least are 18, 15, 12, 9, 4, giving 20–18 to 8–4 and 3–0 for grade 6; a
    // threshold rounding to the points above leaves lowest above highest.
    above = std::min(above, least[g] - 1);
  }
  ranges[5] = {6, 0, above};
  return ranges;
}

ParsedScale parse_grade_scale(std::string_view text) {
  const std::string problem =
      "--notenschluessel erwartet fünf Prozentzahlen für die Noten 1 bis 5, fallend von 100 bis "
      "1, durch Kommas getrennt (etwa 87,73,59,45,18), nicht '" +
      std::string(text) + "'";
  GradeScale scale;
  std::size_t count = 0;
  while (true) {
    const std::size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    int percent = 0;
    const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), percent);
    // Rejects an empty item (also an empty text or ",,"), text from_chars cannot read whole, a
    // sixth item, a value outside 1..100 or one not below its predecessor.
    if (item.empty() || ec != std::errc() || end != item.data() + item.size() || count == 5 ||
        percent < 1 || percent > 100 || (count > 0 && percent >= scale.least_percent[count - 1])) {
      return {std::nullopt, problem};
    }
    scale.least_percent[count++] = percent;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  if (count != 5) return {std::nullopt, problem};
  return {scale, ""};
}

}  // namespace aufgaben
