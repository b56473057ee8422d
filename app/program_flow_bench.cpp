// The whole dialogue over a wide listing, with the input exhausted: formatting and writing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/program_flow.h"
#include "console/scripted_console.h"

namespace aufgaben {
namespace {

// Counts the bytes and drops them, as a fast file would take them.
class DiscardingSink final : public OutputSink {
 public:
  bool write(std::string_view bytes) override {
    size += bytes.size();
    return true;
  }
  std::size_t size = 0;
};

void BM_ListingRange70(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    ScriptedConsole input({"j\n1\n2\n3\n-1\n5\n7\n-70\n70\n"});
    DiscardingSink sink;
    ConsoleOutput output(sink);
    ConsoleInput console_input(input, output);
    benchmark::DoNotOptimize(run_program(console_input, output));
    bytes = sink.size;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_ListingRange70)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace aufgaben
