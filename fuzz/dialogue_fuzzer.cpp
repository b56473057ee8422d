// Fuzzes the whole dialogue: arbitrary bytes typed at a terminal, one line per read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/program_flow.h"
#include "console/scripted_console.h"

namespace {

// Long listings are cut here, by failing the output: the run then ends as when a pager quits.
constexpr std::size_t kTranscriptLimit = 512 * 1024;

std::vector<std::string> typed_lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size() - 1);
    lines.emplace_back(text.substr(0, end + 1));
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  aufgaben::FakeTerminal terminal(
      typed_lines(std::string_view(reinterpret_cast<const char*>(data), size)));
  terminal.console.fail_output_beyond(kTranscriptLimit);
  const int status = aufgaben::run_program(terminal.input, terminal.output);
  const std::string& transcript = terminal.console.transcript();
  // A run that kept its output ends with the closing line; only a cut one ends with 1.
  if (status == 0 && !transcript.ends_with("Bitte Programm beenden mit ENTER\n")) __builtin_trap();
  if (status != 0 && status != 1) __builtin_trap();
  if (terminal.console.reads_at_end() > 1) __builtin_trap();
  return 0;
}
