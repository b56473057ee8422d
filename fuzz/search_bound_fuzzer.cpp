// Fuzzes the search where scanning would be hopeless: w with large, mostly coprime components,
// ranges on one side of 0 or of any width, and A placed so that F sits near a corner of the
// range. Every exercise delivered must be exact and in order, and the search must keep its
// bound on tries; CI runs it with a timeout of three seconds per input.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <tuple>
#include <vector>

#include "search/search_testing.h"
#include "search/whole_numbers.h"

namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();

// Mostly large: near a power of two between 2^20 and 2^31, of either sign.
std::int64_t large_component(FuzzedDataProvider& bytes) {
  if (bytes.ConsumeIntegralInRange(0, 7) == 0) return bytes.ConsumeIntegralInRange(-9, 9);
  const int bits = bytes.ConsumeIntegralInRange(20, 31);
  const std::int64_t value = (std::int64_t{1} << bits) - bytes.ConsumeIntegralInRange(0, 4096);
  return bytes.ConsumeBool() ? value : -value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider bytes(data, size);
  std::int64_t w[3];
  for (std::int64_t& c : w) c = large_component(bytes);
  std::int64_t lower = bytes.ConsumeIntegralInRange(kMin, kMax);
  std::int64_t upper = bytes.ConsumeIntegralInRange(kMin, kMax);
  if (lower > upper) std::swap(lower, upper);
  switch (bytes.ConsumeIntegralInRange(0, 3)) {
    case 0:  // positive only
      lower = std::max<std::int64_t>(lower, 1);
      break;
    case 1:  // negative only
      upper = std::min<std::int64_t>(upper, -1);
      break;
    case 2:  // small on one side of 0
      lower = -bytes.ConsumeIntegralInRange(0, 3);
      break;
    default:
      break;
  }
  if (lower > upper) return 0;
  // F near a corner of the range for a small t, and A = F - t*w.
  const std::int64_t t = bytes.ConsumeIntegralInRange(-3, 3);
  aufgaben::Parameters p;
  p.lower = static_cast<std::int32_t>(lower);
  p.upper = static_cast<std::int32_t>(upper);
  for (int i = 1; i <= 3; ++i) {
    const std::int64_t offset = bytes.ConsumeIntegralInRange(0, 100000);
    const std::int64_t F =
        bytes.ConsumeBool() ? std::max(lower, upper - offset) : std::min(upper, lower + offset);
    p.A[i] = static_cast<double>(std::clamp(F - t * w[i - 1], kMin, kMax));
    p.w[i] = static_cast<double>(std::clamp(w[i - 1], kMin, kMax));
  }

  // Both modes: with the zero direction, as the dialogue lists, and without, as sheets draw.
  for (const bool zero_direction : {true, false}) {
    aufgaben::SearchCounters counters;
    const std::vector<aufgaben::Exercise> found =
        aufgaben::exercises_of(p, 20000, &counters, zero_direction);
    for (std::size_t i = 0; i < found.size(); ++i) {
      if (!aufgaben::is_exact_exercise(p, found[i])) __builtin_trap();
      if (!zero_direction && found[i].R == found[i].F) __builtin_trap();
      const auto order = [](const aufgaben::Exercise& e) {
        return std::tuple(e.t, e.u[2], e.u[3], e.k);
      };
      if (i > 0 && !(order(found[i - 1]) < order(found[i]))) __builtin_trap();
    }
    if (counters.tries > aufgaben::tries_bound(p, counters, zero_direction)) __builtin_trap();
  }
  return 0;
}
