// Drawing a sheet of 10 distinct exercises of each case, pool set-up included, from the ranges
// +-10, +-1000, +-10^6 and the full 32 bits: the time must not grow with the range; and whole
// sheets of 10 through the tool (run_worksheet, text with its solutions), per case, with the
// distance, with lines of their own and all four cases at once. Run by hand:
//   gerade_gerade_bench --benchmark_min_time=0.2
#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>
#include <vector>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <unordered_set>

#include "families/gerade_gerade/pool.h"
#include "sheet/worksheet.h"

namespace aufgaben::gerade_gerade {
namespace {

struct KeyHash {
  std::size_t operator()(const Key& key) const { return hash(key); }
};

constexpr std::int32_t kReaches[] = {10, 1000, 1000000, 0};  // 0: the full 32 bits

Setting with_range(Setting s, std::int32_t reach) {
  s.lower = reach == 0 ? std::numeric_limits<std::int32_t>::min() : -reach;
  s.upper = reach == 0 ? std::numeric_limits<std::int32_t>::max() : reach;
  return s;
}

void draw_sheet(benchmark::State& state, Setting setting, Case lage) {
  setting = with_range(setting, kReaches[state.range(0)]);
  std::uint64_t seed = 1, trials = 0;
  for (auto _ : state) {
    const Pool pool(setting, lage);
    std::mt19937_64 engine(seed++);
    std::unordered_set<Key, KeyHash> sheet;
    while (sheet.size() < 10) {
      ++trials;
      if (const std::optional<Key> key = pool.trial(engine)) sheet.insert(*key);
    }
    benchmark::DoNotOptimize(sheet);
  }
  state.counters["trials"] =
      benchmark::Counter(static_cast<double>(trials) / static_cast<double>(state.iterations()));
}

Setting line(Point32 A, Point32 w, std::int32_t M, bool distance = false,
             bool whole_distance = false) {
  Setting s;
  s.A = A;
  s.w = w;
  s.direction_bound = M;
  s.distance = distance;
  s.whole_distance = whole_distance;
  return s;
}

const Setting kBuiltIn = line({1, 2, 3}, {-1, 5, 7}, 5);
const Setting kAxis = line({1, 2, 3}, {0, 0, 1}, 5);

BENCHMARK_CAPTURE(draw_sheet, identisch_axis, kAxis, Case::kIdentical)->DenseRange(0, 3);
BENCHMARK_CAPTURE(draw_sheet, parallel_axis, kAxis, Case::kParallel)->DenseRange(0, 3);
BENCHMARK_CAPTURE(draw_sheet, schneidend, kBuiltIn, Case::kIntersecting)->DenseRange(0, 3);
BENCHMARK_CAPTURE(draw_sheet, schneidend_M_1e6, line({1, 2, 3}, {-1, 5, 7}, 1000000),
                  Case::kIntersecting)
    ->DenseRange(0, 3);
BENCHMARK_CAPTURE(draw_sheet, windschief, kBuiltIn, Case::kSkew)->DenseRange(0, 3);
BENCHMARK_CAPTURE(draw_sheet, windschief_abstand, line({1, 2, 3}, {-1, 5, 7}, 5, true), Case::kSkew)
    ->DenseRange(0, 3);
BENCHMARK_CAPTURE(draw_sheet, windschief_abstand_M_1e6, line({1, 2, 3}, {-1, 5, 7}, 1000000, true),
                  Case::kSkew)
    ->DenseRange(0, 3);
BENCHMARK_CAPTURE(draw_sheet, windschief_ganzer_abstand, line({1, 2, 3}, {2, 1, 2}, 5, true, true),
                  Case::kSkew)
    ->DenseRange(0, 3);

// A stream that drops what it is given.
class Discard final : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

// A whole sheet of 10 through the tool, a seed of its own each time: options, pools, the draw,
// the worked solutions and the text with its sketches' words.
void whole_sheet(benchmark::State& state, std::vector<std::string_view> options) {
  const std::int32_t reach = kReaches[state.range(0)];
  const std::string range =
      reach == 0 ? std::string("--grenzen=-2147483648,2147483647")
                 : "--grenzen=" + std::to_string(-reach) + "," + std::to_string(reach);
  options.insert(options.begin(), {"--aufgabe=gerade-gerade", "--anzahl=10", range});
  Discard discard;
  std::ostream out(&discard), err(&discard);
  WorksheetEnvironment environment;
  environment.random_seed = [] { return std::uint64_t{1}; };
  std::uint64_t seed = 1;
  for (auto _ : state) {
    const std::string seed_option = "--seed=" + std::to_string(seed++);
    std::vector<std::string_view> arguments = options;
    arguments.push_back(seed_option);
    if (run_worksheet(arguments, out, err, environment) != 0) {
      state.SkipWithError("the sheet failed");
      break;
    }
  }
}

BENCHMARK_CAPTURE(whole_sheet, identisch, {"--lage=identisch"})->DenseRange(0, 3);
BENCHMARK_CAPTURE(whole_sheet, parallel, {"--lage=parallel"})->DenseRange(0, 3);
BENCHMARK_CAPTURE(whole_sheet, schneidend, {"--lage=schneidend"})->DenseRange(0, 3);
BENCHMARK_CAPTURE(whole_sheet, windschief, {"--lage=windschief"})->DenseRange(0, 3);
BENCHMARK_CAPTURE(whole_sheet, windschief_abstand, {"--lage=windschief", "--abstand"})
    ->DenseRange(0, 3);
BENCHMARK_CAPTURE(whole_sheet, alle_lagen, {})->DenseRange(0, 3);
BENCHMARK_CAPTURE(whole_sheet, zufallsgeraden_abstand, {"--zufallsgeraden", "--abstand"})
    ->DenseRange(0, 3);

}  // namespace
}  // namespace aufgaben::gerade_gerade
