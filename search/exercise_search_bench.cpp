// The search against the literal enumeration, counting exercises through a visitor.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>

#include "search/exercise_search.h"
#include "search/literal_search.h"

namespace aufgaben {
namespace {

const Parameters kBuiltIn;
const Parameters kWide{.A = {1, 2, 3}, .w = {-1, 5, 7}, .lower = -70, .upper = 70};
const Parameters kSparse{.A = {0, 0, 0}, .w = {1, 40, 50}, .lower = -100, .upper = 100};
const Parameters kNoW1{.A = {1, 2, 3}, .w = {0, 5, 7}, .lower = -1000000, .upper = 1000000};
const Parameters kSparseWide{.A = {0, 2, 3},
                             .w = {-2147483648.0, 1, -999999991},
                             .lower = std::numeric_limits<std::int32_t>::min(),
                             .upper = 10};
const Parameters kFullRange{.lower = std::numeric_limits<std::int32_t>::min(),
                            .upper = std::numeric_limits<std::int32_t>::max()};

template <void (*Search)(const Parameters&, ExerciseVisitor&)>
void count_exercises(benchmark::State& state, const Parameters& p, std::int64_t limit) {
  std::int64_t count = 0;
  for (auto _ : state) {
    count = 0;
    FunctionVisitor counter([&](const Exercise& e) {
      benchmark::DoNotOptimize(e);
      return ++count < limit;
    });
    Search(p, counter);
  }
  state.counters["exercises"] = static_cast<double>(count);
}

constexpr std::int64_t kAll = std::numeric_limits<std::int64_t>::max();

void register_all() {
  struct Case {
    const char* name;
    const Parameters* parameters;
    std::int64_t limit;
    bool literal_feasible;
  };
  const Case cases[] = {
      {"built_in", &kBuiltIn, kAll, true},
      {"range_70", &kWide, kAll, true},
      {"sparse_w_1_40_50", &kSparse, kAll, true},
      // The literal enumeration would take ages on these two.
      {"w1_zero_range_1e6", &kNoW1, kAll, false},
      {"full_range_first_exercise", &kFullRange, 1, false},
      {"sparse_directions_wide_first_1000", &kSparseWide, 1000, false},
  };
  for (const Case& c : cases) {
    benchmark::RegisterBenchmark(
        (std::string("search/") + c.name).c_str(),
        [c](benchmark::State& s) { count_exercises<search_exercises>(s, *c.parameters, c.limit); })
        ->Unit(benchmark::kMicrosecond);
    if (c.literal_feasible) {
      benchmark::RegisterBenchmark((std::string("literal/") + c.name).c_str(),
                                   [c](benchmark::State& s) {
                                     count_exercises<search_exercises_literally>(s, *c.parameters,
                                                                                 c.limit);
                                   })
          ->Unit(benchmark::kMillisecond)
          ->Iterations(c.parameters == &kBuiltIn ? 10 : 1);
    }
  }
}

const bool kRegistered = (register_all(), true);

}  // namespace
}  // namespace aufgaben
