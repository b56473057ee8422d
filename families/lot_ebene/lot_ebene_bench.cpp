// Sheets of lot-ebene drawn from ranges of every width: the pool set up, trials until 10
// distinct exercises are drawn (with the 4096 trials a sheet makes for the estimate of its
// pool, and without), and each worked out; and planes of their own. The time must not grow with
// the range.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <unordered_set>

#include "families/lot_ebene/pool.h"
#include "families/lot_ebene/setting.h"
#include "families/lot_ebene/solution.h"

namespace aufgaben::lot_ebene {
namespace {

struct KeyHash {
  std::size_t operator()(const Key& key) const { return hash(key); }
};

Setting setting_of(Point32 n, std::int64_t C, std::int32_t bound, bool mirror) {
  Setting s;
  s.n = n;
  s.C = C;
  if (bound == 0) {
    s.lower = std::numeric_limits<std::int32_t>::min();
    s.upper = std::numeric_limits<std::int32_t>::max();
  } else {
    s.lower = -bound;
    s.upper = bound;
  }
  s.mirror = mirror;
  return s;
}

// A sheet of 10: the pool set up, trials until 10 distinct exercises are drawn and at least
// `least_trials` made (a sheet makes 4096 for the estimate of its pool it prints), each of the
// 10 worked out.
void sheet_of_10(benchmark::State& state, Setting s, std::uint64_t least_trials) {
  if (Pool(s).exact_size().value_or(10) < 10) {
    state.SkipWithError("fewer than 10 exercises");
    return;
  }
  std::uint64_t seed = 1;
  std::uint64_t trials = 0;
  for (auto _ : state) {
    const Pool pool(s);
    std::mt19937_64 engine(seed++);
    std::unordered_set<Key, KeyHash> drawn;
    for (std::uint64_t trial = 0; drawn.size() < 10 || trial < least_trials; ++trial) {
      ++trials;
      const std::optional<Key> key = pool.trial(engine);
      if (key && drawn.size() < 10 && drawn.insert(*key).second) {
        benchmark::DoNotOptimize(work_out(s, *key));
      }
    }
  }
  state.counters["trials"] = static_cast<double>(trials) / static_cast<double>(state.iterations());
}

void random_planes(benchmark::State& state, std::int32_t M, bool whole_length) {
  std::mt19937_64 engine(3);
  for (auto _ : state) {
    benchmark::DoNotOptimize(random_plane(engine, -1000, 1000, M, whole_length));
  }
}

void register_all() {
  struct Plane {
    const char* name;
    Point32 n;
    std::int64_t C;
    bool mirror;
  } planes[] = {
      {"built_in", {2, 1, 2}, 9, false},   {"built_in/spiegelpunkt", {2, 1, 2}, 9, true},
      {"n_1_-2_3", {1, -2, 3}, 4, false},  {"n_2_3_6/spiegelpunkt", {2, 3, 6}, 0, true},
      {"n_7_4_-4", {7, 4, -4}, 11, false},
  };
  const std::pair<const char*, std::int32_t> ranges[] = {
      {"range_10", 10}, {"range_1000", 1000}, {"range_1e6", 1000000}, {"range_32_bit", 0}};
  for (const Plane& p : planes) {
    for (const auto& [range, bound] : ranges) {
      const Setting s = setting_of(p.n, p.C, bound, p.mirror);
      benchmark::RegisterBenchmark(
          (std::string("lot_ebene/anzahl_10/") + p.name + "/" + range).c_str(),
          [s](benchmark::State& state) { sheet_of_10(state, s, 4096); })
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark(
          (std::string("lot_ebene/ten_distinct/") + p.name + "/" + range).c_str(),
          [s](benchmark::State& state) { sheet_of_10(state, s, 0); })
          ->Unit(benchmark::kMicrosecond);
    }
  }
  for (const std::int32_t M : {10, 1000000}) {
    for (const bool whole_length : {false, true}) {
      benchmark::RegisterBenchmark(
          (std::string("lot_ebene/random_plane/richtungsgrenze_") + std::to_string(M) +
           (whole_length ? "/ganzer_abstand" : ""))
              .c_str(),
          [M, whole_length](benchmark::State& state) { random_planes(state, M, whole_length); });
    }
  }
}

const bool kRegistered = (register_all(), true);

}  // namespace
}  // namespace aufgaben::lot_ebene
