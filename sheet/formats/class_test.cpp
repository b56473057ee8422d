#include "sheet/formats/class_test.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <numeric>

namespace aufgaben {

std::vector<int> shared_points(std::span<const int> weights, int total) {
  const long long sum = std::accumulate(weights.begin(), weights.end(), 0LL);
  assert(sum >= 1 && total >= 0);
  std::vector<int> points(weights.size());
  std::vector<std::pair<long long, std::size_t>> remainders;  // (remainder, step)
  long long given = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    const long long share = static_cast<long long>(weights[i]) * total;
    points[i] = static_cast<int>(share / sum);
    given += points[i];
    remainders.emplace_back(share % sum, i);
  }
  // The largest remainders first, the earlier step first among equal ones.
  std::stable_sort(remainders.begin(), remainders.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (std::size_t i = 0; given < total; ++i, ++given) ++points[remainders[i].second];
  return points;
}

std::array<int, 5> least_points(const GradeScale& scale, int total) {
  std::array<int, 5> points{};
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
