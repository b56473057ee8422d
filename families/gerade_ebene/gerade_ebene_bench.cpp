// Sheets of gerade-ebene drawn from ranges of every width, for each case: the pool set up,
// trials until 10 distinct exercises are drawn, and each worked out; beside it the 4096 trials
// a sheet makes for the estimate of its pool. And whole sheets of 10 as the tool makes them
// (run_worksheet in process, text with its solutions): each case alone, all three mixed, and
// planes of their own. The time must not grow with the range.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "families/gerade_ebene/pool.h"
#include "families/gerade_ebene/setting.h"
#include "families/gerade_ebene/solution.h"
#include "sheet/worksheet.h"

namespace aufgaben::gerade_ebene {
namespace {

struct KeyHash {
  std::size_t operator()(const Key& key) const { return hash(key); }
};

Setting setting_of(Point32 n, std::int64_t C, std::int32_t bound, std::int32_t M,
                   std::int32_t least_t) {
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
  s.direction_bound = M;
  s.least_t = least_t;
  return s;
}

void sheet_of_10(benchmark::State& state, Setting s, Case lage) {
  std::uint64_t seed = 1;
  std::uint64_t trials = 0;
  for (auto _ : state) {
    const Pool pool(s, lage);
    std::mt19937_64 engine(seed++);
    std::unordered_set<Key, KeyHash> drawn;
    while (drawn.size() < 10) {
      ++trials;
      const std::optional<Key> key = pool.trial(engine);
      if (key && drawn.insert(*key).second) benchmark::DoNotOptimize(work_out(s, *key));
    }
  }
  state.counters["trials_per_sheet"] =
      static_cast<double>(trials) / static_cast<double>(state.iterations());
}

void estimate_trials(benchmark::State& state, Setting s, Case lage) {
  const Pool pool(s, lage);
  std::mt19937_64 engine(7);
  std::uint64_t hits = 0;
  for (auto _ : state) {
    for (int i = 0; i < 4096; ++i) hits += pool.trial(engine).has_value();
  }
  state.counters["hit_share"] =
      static_cast<double>(hits) / (4096.0 * static_cast<double>(state.iterations()));
}

// A whole sheet of 10 in text, drawn with a new seed each time.
void whole_sheet(benchmark::State& state, std::vector<std::string> arguments) {
  std::uint64_t seed = 1;
  WorksheetEnvironment environment;
  for (auto _ : state) {
    std::vector<std::string_view> with(arguments.begin(), arguments.end());
    const std::string drawn = "--seed=" + std::to_string(seed++);
    with.push_back(drawn);
    std::ostringstream out, err;
    if (run_worksheet(with, out, err, environment) != 0) {
      state.SkipWithError(err.str().c_str());
      return;
    }
    benchmark::DoNotOptimize(out.str().size());
  }
}

void register_all() {
  const char* ranges[][2] = {{"+-10", "--grenzen=-10,10"},
                             {"+-1000", "--grenzen=-1000,1000"},
                             {"+-10^6", "--grenzen=-1000000,1000000"},
                             {"int32", "--grenzen=-2147483648,2147483647"}};
  const char* kinds[][2] = {{"schneidend", "--lage=schneidend"},
                            {"parallel", "--lage=parallel"},
                            {"enthalten", "--lage=enthalten"},
                            {"mixed", "--lage=schneidend,parallel,enthalten"},
                            {"own_planes", "--zufallsebenen"}};
  for (const auto& [kind, option] : kinds) {
    for (const auto& [range, bounds] : ranges) {
      benchmark::RegisterBenchmark(
          ("whole_sheet_of_10/" + std::string(kind) + "/" + range).c_str(), whole_sheet,
          std::vector<std::string>{"--aufgabe=gerade-ebene", option, bounds, "--anzahl=10"})
          ->Unit(benchmark::kMillisecond);
    }
  }

  struct Plane {
    const char* name;
    Point32 n;
    std::int64_t C;
    std::int32_t M;
    std::int32_t least_t;
  } planes[] = {
      {"built_in", {2, 1, 2}, 9, 5, 1},
      {"built_in/M=10^6", {2, 1, 2}, 9, 1000000, 1},
      {"steep/t>=2", {3, -5, 7}, 11, 3, 2},
  };
  const std::int32_t bounds[] = {10, 1000, 1000000, 0};
  for (const Plane& p : planes) {
    for (const Case lage : kCases) {
      for (const std::int32_t bound : bounds) {
        const std::string range = bound == 0 ? "int32" : "+-" + std::to_string(bound);
        const Setting s = setting_of(p.n, p.C, bound, p.M, p.least_t);
        const std::string name =
            std::string(p.name) + "/" + std::string(case_name(lage)) + "/" + range;
        benchmark::RegisterBenchmark(("sheet_of_10/" + name).c_str(), sheet_of_10, s, lage);
        benchmark::RegisterBenchmark(("estimate_4096/" + name).c_str(), estimate_trials, s, lage);
      }
    }
  }
}

const int registered = (register_all(), 0);

}  // namespace
}  // namespace aufgaben::gerade_ebene
