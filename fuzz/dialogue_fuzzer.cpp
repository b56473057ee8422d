// Fuzzes the whole dialogue: arbitrary bytes typed at a terminal, one line per read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/program_flow.h"
#include "console/scripted_console.h"
#include "entry/pinned_texts_testing.h"

namespace {

// Long listings are cut here, by failing the output: the run then ends as when a pager quits.
constexpr std::size_t kTranscriptLimit = 512 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  aufgaben::FakeTerminal terminal(
      aufgaben::split_lines(std::string_view(reinterpret_cast<const char*>(data), size)));
  terminal.console.fail_output_beyond(kTranscriptLimit);
  const int status = aufgaben::run_program(terminal.input, terminal.output);
  const std::string& transcript = terminal.console.transcript();
  // A run that kept its output ends with the closing line; only a cut one ends with 1.
  if (status == 0 && !transcript.ends_with(aufgaben::pinned::kFinal)) __builtin_trap();
  if (status != 0 && status != 1) __builtin_trap();
  if (terminal.console.reads_at_end() > 1) __builtin_trap();
  return 0;
}
