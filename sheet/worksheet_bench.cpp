// Sheets drawn from wide ranges, in process: the time a whole sheet takes from the options to
// its last byte, written to a stream that discards it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "sheet/worksheet.h"

namespace aufgaben {
namespace {

// Counts what it discards.
class Discard : public std::streambuf {
 public:
  // Running total of every byte the sheet stream hands over, from single characters and bulk
  // writes alike, across all iterations of a benchmark.
  std::int64_t bytes = 0;

 protected:
  // No put area is ever set, so each single character the stream writes comes here; returning the
  // character instead of eof reports success, so the stream stays good.
  int overflow(int c) override {
    ++bytes;
    return c;
  }
  // Bulk writes come here; claiming all n bytes as written means the stream never fails on this
  // sink, so status 1 (failed output) cannot arise from it.
  std::streamsize xsputn(const char*, std::streamsize n) override {
    bytes += n;
    return n;
  }
};

// Runs the whole tool once per iteration and reports the bytes and the exit status. Because bytes
// keeps counting across iterations, SetBytesProcessed gets the total for the run, and the library
// turns that into a rate: a 2 MB sheet run 50 times reports 100 MB.
void sheet(benchmark::State& state, std::vector<std::string_view> arguments) {
  // A second sink for errors and notes, so that messages such as the "es gibt nur" note are not
  // counted as sheet bytes.
  Discard discard, discard_err;
  std::ostream out(&discard), err(&discard_err);
  WorksheetEnvironment environment;
  // Used only by cases without --seed, so every iteration draws the same sheet and the times stay
  // comparable between runs.
  environment.random_seed = [] { return 2027u; };
  int status = 0;
  for (auto _ : state) status = run_worksheet(arguments, out, err, environment);
  // Holds the last iteration's exit code; refused cases (2) and empty draws (3) then show up
  // beside their times instead of passing as fast sheets.
  state.counters["status"] = status;
  state.SetBytesProcessed(discard.bytes);
}

// Builds the case table and registers one benchmark per case plus one per output form. It runs
// during static initialisation through kRegistered, so everything is registered before the
// benchmark main runs.
void register_all() {
  // One fixed point and direction, used as the line of the w_1_40_50 cases.
  const char* kOther[] = {"--aufpunkt=0,0,0", "--richtung=1,40,50"};
  // The arguments are string_views of string literals, which live for the whole program, so the
  // copies held by the registered lambdas stay valid.
  struct Case {
    const char* name;
    std::vector<std::string_view> arguments;
  } cases[] = {
      {"anzahl_10/range_1000", {"--anzahl=10", "--grenzen=-1000,1000"}},
      {"anzahl_10/range_1e6", {"--anzahl=10", "--grenzen=-1000000,1000000"}},
      {"anzahl_10/range_32_bit", {"--anzahl=10", "--grenzen=-2147483648,2147483647"}},
      {"anzahl_10/w_1_40_50/range_1000",
       {"--anzahl=10", "--grenzen=-1000,1000", kOther[0], kOther[1]}},
      {"anzahl_10/w_1_40_50/range_1e6",
       {"--anzahl=10", "--grenzen=-1000000,1000000", kOther[0], kOther[1]}},
      {"anzahl_10/w_1_40_50/range_32_bit",
       {"--anzahl=10", "--grenzen=-2147483648,2147483647", kOther[0], kOther[1]}},
      {"zaehlen/range_1000", {"--zaehlen", "--grenzen=-1000,1000"}},
      // Tiny pools in huge ranges.
      {"anzahl_10/thin_section_2219",
       {"--anzahl=10", "--aufpunkt=1147469000,1147583646,999999930",
        "--richtung=999999937,1,-999999929", "--grenzen=1,2147483647"}},
      {"anzahl_10/thin_section_none",
       {"--anzahl=10", "--aufpunkt=1147480710,1147583646,999999930",
        "--richtung=999999937,1,-999999929", "--grenzen=1,2147483647"}},
      {"anzahl_10/edge_of_a_one_sided_range",
       {"--anzahl=10", "--aufpunkt=0,2147483647,0", "--richtung=1,0,0", "--grenzen=-1,2147483647"}},
      // Whole distances on a line that has them, and the mirror point.
      {"ganzer_abstand/anzahl_10/range_10",
       {"--ganzer-abstand", "--anzahl=10", "--grenzen=-10,10", "--aufpunkt=0,0,0",
        "--richtung=2,1,2"}},
      {"ganzer_abstand/anzahl_10/range_1000",
       {"--ganzer-abstand", "--anzahl=10", "--grenzen=-1000,1000", "--aufpunkt=0,0,0",
        "--richtung=2,1,2"}},
      {"ganzer_abstand/anzahl_10/range_1e6",
       {"--ganzer-abstand", "--anzahl=10", "--grenzen=-1000000,1000000", "--aufpunkt=0,0,0",
        "--richtung=2,1,2"}},
      {"ganzer_abstand/anzahl_10/range_32_bit",
       {"--ganzer-abstand", "--anzahl=10", "--grenzen=-2147483648,2147483647", "--aufpunkt=0,0,0",
        "--richtung=2,1,2"}},
      // The line whose gcds of the parametrisation reach 2050: the fewest directions per tuple.
      {"ganzer_abstand/anzahl_10/w_-3_4_-4/range_32_bit",
       {"--ganzer-abstand", "--anzahl=10", "--grenzen=-2147483648,2147483647", "--aufpunkt=0,0,0",
        "--richtung=-3,4,-4"}},
      {"ganzer_abstand/anzahl_10/zufallsgeraden",
       {"--ganzer-abstand", "--zufallsgeraden", "--anzahl=10", "--grenzen=-20,20"}},
      {"ganzer_abstand/anzahl_10/zufallsgeraden/range_32_bit",
       {"--ganzer-abstand", "--zufallsgeraden", "--anzahl=10", "--grenzen=-2147483648,2147483647"}},
      {"ganzer_abstand/no_whole_lengths (refused)",
       {"--ganzer-abstand", "--anzahl=10", "--grenzen=-2147483648,2147483647"}},
      {"spiegelpunkt/anzahl_10/range_10", {"--spiegelpunkt", "--anzahl=10"}},
      {"spiegelpunkt/anzahl_10/range_1000",
       {"--spiegelpunkt", "--anzahl=10", "--grenzen=-1000,1000"}},
      {"spiegelpunkt/anzahl_10/range_1e6",
       {"--spiegelpunkt", "--anzahl=10", "--grenzen=-1000000,1000000"}},
      {"spiegelpunkt/anzahl_10/range_32_bit",
       {"--spiegelpunkt", "--anzahl=10", "--grenzen=-2147483648,2147483647"}},
      // The limits: every request ends soon, with a sheet or the reason there is none.
      {"limits/alle_anzahl_1/range_32_bit",
       {"--alle", "--anzahl=1", "--seed=1", "--grenzen=-2147483648,2147483647"}},
      {"limits/alle_anzahl_1/range_1000",
       {"--alle", "--anzahl=1", "--seed=1", "--grenzen=-1000,1000"}},
      {"limits/anzahl_2^63-1/range_32_bit (refused)",
       {"--anzahl=9223372036854775807", "--grenzen=-2147483648,2147483647", "--format=json"}},
      {"limits/alle_anzahl_2^63-1/range_32_bit (refused)",
       {"--alle", "--anzahl=9223372036854775807", "--grenzen=-2147483648,2147483647"}},
      {"limits/zufallsgeraden_ganzer_abstand/richtungsgrenze_1000/range_32_bit (gave up)",
       {"--zufallsgeraden", "--ganzer-abstand", "--richtungsgrenze=1000", "--anzahl=1", "--seed=1",
        "--grenzen=-2147483648,2147483647"}},
      {"limits/zufallsgeraden_10/richtungsgrenze_100000",
       {"--zufallsgeraden", "--grenzen=-1000,1000", "--richtungsgrenze=100000", "--anzahl=10",
        "--seed=1"}},
      {"limits/zufallsgeraden_10000 (the most)",
       {"--zufallsgeraden", "--anzahl=10000", "--seed=1", "--format=json"}},
      {"limits/zufallsgeraden_10000/range_-737_-1/t_mindestens_3",
       {"--zufallsgeraden", "--anzahl=10000", "--seed=1", "--grenzen=-737,-1", "--t-mindestens=3",
        "--format=json"}},
      {"limits/zufallsgeraden_10000/range_32_bit",
       {"--zufallsgeraden", "--anzahl=10000", "--seed=1", "--grenzen=-2147483648,2147483647",
        "--format=json"}},
      // Thin pools: the draws end at their budget, with what they found or the reason.
      {"limits/spiegelpunkt_anzahl_3/range_0_2^31-1 (none found)",
       {"--spiegelpunkt", "--anzahl=3", "--seed=1", "--grenzen=0,2147483647"}},
      {"limits/spiegelpunkt_alle_t_mindestens_5_anzahl_5/range_-2^31_586 (too rare)",
       {"--spiegelpunkt", "--alle", "--t-mindestens=5", "--anzahl=5", "--seed=1",
        "--grenzen=-2147483648,586"}},
      {"limits/zaehlen/spiegelpunkt/range_0_2^31-1",
       {"--spiegelpunkt", "--zaehlen", "--grenzen=0,2147483647"}},
      {"limits/zufallsgeraden_10000/spiegelpunkt_ganzer_abstand/range_1000 (too rare)",
       {"--zufallsgeraden", "--spiegelpunkt", "--ganzer-abstand", "--anzahl=10000", "--seed=1",
        "--grenzen=-1000,1000", "--format=json"}},
      // A whole pool beyond the largest sheet: refused without a listing.
      {"limits/whole_pool/range_1e6 (refused)", {"--grenzen=-1000000,1000000"}},
      {"limits/whole_pool/spiegelpunkt/range_0_2^31-1 (refused)",
       {"--spiegelpunkt", "--grenzen=0,2147483647"}},
  };
  // A whole pool in every form, at the speed of its bytes.
  for (const char* form : {"text", "markdown", "json", "html", "latex", "moodle", "uebung"}) {
    // Seven form cases over the range -100 to 100, each named after its --format value.
    const std::string name = std::string("sheet/whole_pool/range_100/") + form;
    const std::string format = std::string("--format=") + form;
    // format is captured by value, so the string_view built from it on each call points into the
    // lambda's own copy, which lives as long as the registered benchmark.
    benchmark::RegisterBenchmark(name.c_str(), [format](benchmark::State& s) {
      // The huge --anzahl asks for more than the pool holds, so the sheet contains every exercise
      // that passes the size check; --seed=1 fixes the order of the draw.
      sheet(s, {"--anzahl=1000000000000", "--seed=1", "--grenzen=-100,100", format});
    })->Unit(benchmark::kMillisecond);
  }
  // Each Case is copied into its lambda, so its argument vector outlives the local cases array,
  // which ends when register_all returns.
  for (const Case& c : cases) {
    benchmark::RegisterBenchmark((std::string("sheet/") + c.name).c_str(),
                                 [c](benchmark::State& s) { sheet(s, c.arguments); })
        ->Unit(benchmark::kMillisecond);
  }
}

// The comma operator calls register_all and then yields true; the constant exists only so that the
// call runs when this file's statics are initialised.
const bool kRegistered = (register_all(), true);

}  // namespace
}  // namespace aufgaben
