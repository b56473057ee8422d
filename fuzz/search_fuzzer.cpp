// Fuzzes the search against the literal enumeration on narrow ranges: both must deliver the
// same exercises, bit for bit, in the same order.
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "search/exercise_search.h"
#include "search/literal_search.h"

namespace {

std::vector<aufgaben::Exercise> collect(void (*search)(const aufgaben::Parameters&,
                                                       aufgaben::ExerciseVisitor&),
                                        const aufgaben::Parameters& p) {
  std::vector<aufgaben::Exercise> found;
  aufgaben::FunctionVisitor visitor([&](const aufgaben::Exercise& e) {
    found.push_back(e);
    return true;
  });
  search(p, visitor);
  return found;
}

bool same_bits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool same_bits(const aufgaben::Exercise& a, const aufgaben::Exercise& b) {
  bool same = same_bits(a.t, b.t) && same_bits(a.k, b.k);
  for (int i = 1; i <= 3; ++i) {
    same =
        same && same_bits(a.u[i], b.u[i]) && same_bits(a.F[i], b.F[i]) && same_bits(a.R[i], b.R[i]);
  }
  return same;
}

}  // namespace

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

  const std::vector<aufgaben::Exercise> expected = collect(aufgaben::search_exercises_literally, p);
  const std::vector<aufgaben::Exercise> got = collect(aufgaben::search_exercises, p);
  if (expected.size() != got.size()) __builtin_trap();
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (!same_bits(expected[i], got[i])) __builtin_trap();
  }
  return 0;
}
