// Fuzzes the search against the literal enumeration on narrow ranges: both must deliver the
// same exercises, bit for bit, in the same order, and the search must keep its bound on tries.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "search/search_testing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider bytes(data, size);
  aufgaben::Parameters p;
  const bool far_anchor = bytes.ConsumeBool();
  for (int i = 1; i <= 3; ++i) {
    p.A[i] = far_anchor ? bytes.ConsumeIntegral<std::int32_t>()
                        : bytes.ConsumeIntegralInRange<std::int32_t>(-16, 16);
    p.w[i] = bytes.ConsumeIntegralInRange<std::int32_t>(-9, 9);
  }
  p.lower = bytes.ConsumeIntegralInRange<std::int32_t>(-9, 9);
  p.upper = p.lower + bytes.ConsumeIntegralInRange<std::int32_t>(-2, 10);

  aufgaben::SearchCounters counters;
  const std::vector<aufgaben::Exercise> got =
      aufgaben::exercises_of(p, std::numeric_limits<std::size_t>::max(), &counters);
  if (aufgaben::first_difference(aufgaben::literal_exercises_of(p), got) >= 0) __builtin_trap();
  if (counters.tries > aufgaben::tries_bound(p, counters, true)) __builtin_trap();
  return 0;
}
