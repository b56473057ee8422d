// Sheets of lot-ebene drawn from ranges of every width: whole sheets of 10 through the tool, from
// the options to the last byte of the text and of the HTML form (with its sketches); the pool
// set up, trials until 10 distinct exercises are drawn (with the 4096 trials a sheet makes for
// the estimate of its pool, and without), and each worked out; and planes of their own. The time
// must not grow with the range.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "families/lot_ebene/pool.h"
#include "families/lot_ebene/setting.h"
#include "families/lot_ebene/solution.h"
#include "sheet/worksheet.h"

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

// Counts what it discards.
class Discard : public std::streambuf {
 public:
  std::int64_t bytes = 0;

 protected:
  int overflow(int c) override {
    ++bytes;
    return c;
  }
  std::streamsize xsputn(const char*, std::streamsize n) override {
    bytes += n;
    return n;
  }
};

// A whole sheet through the tool, written to a stream that discards it.
void whole_sheet(benchmark::State& state, std::vector<std::string> arguments) {
  const std::vector<std::string_view> views(arguments.begin(), arguments.end());
  Discard discard, discard_err;
  std::ostream out(&discard), err(&discard_err);
  WorksheetEnvironment environment;
  environment.random_seed = [] { return std::uint64_t{2027}; };
  int status = 0;
  for (auto _ : state) status = run_worksheet(views, out, err, environment);
  if (status != 0) state.SkipWithError("the sheet failed");
  state.SetBytesProcessed(discard.bytes);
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
  const std::pair<const char*, std::vector<std::string>> sheets[] = {
      {"built_in", {}},
      {"built_in/spiegelpunkt", {"--spiegelpunkt"}},
      {"n_1_-2_3", {"--ebene=1,-2,3,4"}},
      {"n_2_3_6/spiegelpunkt/normalen",
       {"--ebene=2,3,6,0", "--spiegelpunkt", "--ebenenform=normalen"}},
      {"n_2_4_4/parameter", {"--ebene=2,4,4,6", "--ebenenform=parameter"}},
      {"zufallsebenen", {"--zufallsebenen"}},
      {"zufallsebenen/ganzer_abstand/spiegelpunkt",
       {"--zufallsebenen", "--ganzer-abstand", "--spiegelpunkt"}},
  };
  const std::pair<const char*, const char*> limits[] = {
      {"range_10", "--grenzen=-10,10"},
      {"range_1000", "--grenzen=-1000,1000"},
      {"range_1e6", "--grenzen=-1000000,1000000"},
      {"range_32_bit", "--grenzen=-2147483648,2147483647"}};
  for (const auto& [name, options] : sheets) {
    for (const auto& [range, bounds] : limits) {
      for (const char* form : {"text", "html"}) {
        std::vector<std::string> arguments = {"--aufgabe=lot-ebene", "--anzahl=10", bounds,
                                              std::string("--format=") + form};
        arguments.insert(arguments.end(), options.begin(), options.end());
        benchmark::RegisterBenchmark(
            (std::string("lot_ebene/blatt_10/") + form + "/" + name + "/" + range).c_str(),
            [arguments](benchmark::State& state) { whole_sheet(state, arguments); })
            ->Unit(benchmark::kMillisecond);
      }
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
