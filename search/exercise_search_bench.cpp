// The search against the literal enumeration, counting exercises through a visitor.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>

#include "search/exercise_search.h"
#include "search/literal_search.h"

namespace aufgaben {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Default-constructed, so these are the built-in settings; the tests show they give 202 exercises.
const Parameters kBuiltIn;
const Parameters kWide{.A = {1, 2, 3}, .w = {-1, 5, 7}, .lower = -70, .upper = 70};
const Parameters kSparse{.A = {0, 0, 0}, .w = {1, 40, 50}, .lower = -100, .upper = 100};
const Parameters kNoW1{.A = {1, 2, 3}, .w = {0, 5, 7}, .lower = -1000000, .upper = 1000000};
// w1 is the least 32-bit value, so the whole directions are sparse while the range is wide; the
// run stops after 1000 exercises.
const Parameters kSparseWide{
    .A = {0, 2, 3}, .w = {-2147483648.0, 1, -999999991}, .lower = kMin, .upper = 10};
// A and w keep their defaults over the whole 32-bit range, so only the time to the first exercise
// is measured.
const Parameters kFullRange{.lower = kMin, .upper = kMax};
// A range without 0 and w with large coprime components: a billion rows of u2, no exercise.
const Parameters kThinNone{.A = {1147480710, 1147583646, 999999930},
                           .w = {999999937, 1, -999999929},
                           .lower = 1,
                           .upper = kMax};
// The same with A1 11710 lower: room for 2219 directions, one on every eighth row.
const Parameters kThinSome{.A = {1147469000, 1147583646, 999999930},
                           .w = {999999937, 1, -999999929},
                           .lower = 1,
                           .upper = kMax};

using Search = void (*)(const Parameters&, ExerciseVisitor&);

// Fits search_exercises to the Search signature, with no counters and with the zero direction
// included.
void search_fast(const Parameters& p, ExerciseVisitor& visitor) { search_exercises(p, visitor); }

void count_exercises(benchmark::State& state, Search search, const Parameters& p,
                     std::int64_t limit) {
  // Keeps the count of the last iteration, since it is reset at the top of each one.
  std::int64_t count = 0;
  for (auto _ : state) {
    count = 0;
    // Returning false ends the search: with limit 1, ++count gives 1, 1 < 1 fails, and the search
    // stops after one exercise.
    FunctionVisitor counter([&](const Exercise& e) {
      benchmark::DoNotOptimize(e);
      return ++count < limit;
    });
    search(p, counter);
  }
  state.counters["exercises"] = static_cast<double>(count);
  // The rate is count times iterations over elapsed time; kInvert turns it into time per exercise.
  state.counters["per_exercise"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

// A limit that is never reached, so the visitor never ends the search.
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
      // The literal enumeration would take ages on these.
      {"w1_zero_range_1e6", &kNoW1, kAll, false},
      {"full_range_first_exercise", &kFullRange, 1, false},
      {"sparse_directions_wide_first_1000", &kSparseWide, 1000, false},
      {"thin_section_none", &kThinNone, kAll, false},
      {"thin_section_2219", &kThinSome, kAll, false},
  };
  for (const Case& c : cases) {
    // c is captured by value because cases dies when register_all returns; the Parameters it
    // points to live for the whole program.
    benchmark::RegisterBenchmark(
        (std::string("search/") + c.name).c_str(),
        [c](benchmark::State& s) { count_exercises(s, search_fast, *c.parameters, c.limit); })
        ->Unit(benchmark::kMicrosecond);
    if (c.literal_feasible) {
      benchmark::RegisterBenchmark((std::string("literal/") + c.name).c_str(),
                                   [c](benchmark::State& s) {
                                     count_exercises(s, search_exercises_literally, *c.parameters,
                                                     c.limit);
                                   })
          ->Unit(benchmark::kMillisecond)
          ->Iterations(c.parameters == &kBuiltIn ? 10 : 1);
    }
  }
}

// Registers all cases during static initialisation, before the benchmark main runs.
const bool kRegistered = (register_all(), true);

}  // namespace
}  // namespace aufgaben
