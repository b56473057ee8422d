// Inputs of hundreds of megabytes leave memory where a short input leaves it. The inputs are
// streamed by the fake source; the heap is measured by counting every allocation
// (search/allocation_counting.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program_flow.h"
#include "console/scripted_console.h"
#include "entry/pinned_texts_testing.h"
#include "search/allocation_counting.h"

namespace aufgaben {
namespace {

using Pieces = std::vector<RepeatedInput::Piece>;

struct Measured {
  std::string transcript;
  int status;
  std::size_t peak;  // bytes allocated at most during the run, beyond what was live before
};

Measured run_measured(const Pieces& pieces) {
  RepeatedInput source(pieces);
  TranscriptOutput sink;
  sink.text.reserve(1 << 20);
  ConsoleOutput output(sink);
  ConsoleInput input(source, output);
  const std::size_t before = live_bytes();
  reset_peak();
  const int status = run_program(input, output);
  return {sink.text, status, peak_bytes() - before};
}

// `megabytes` MiB of `fill`, streamed.
RepeatedInput::Piece many(std::uint64_t megabytes, char fill) {
  return {std::string(1 << 20, fill), megabytes};
}

constexpr std::size_t kSlack = 4 << 20;

TEST(Memory, HugeInputsLeaveMemoryAsShortOnesDo) {
  const struct {
    const char* name;
    Pieces huge;
    Pieces small;
  } cases[] = {
      {"answer line of 200 MB",
       {{"n"}, many(200, 'x'), {"\n"}},
       {{"n"}, {std::string(999, 'x')}, {"\n"}}},
      {"answer j with 200 MB behind it",
       {{"j"}, many(200, 'x'), {"\n0\n0\n1\n0\n0\n-1\n1\n"}},
       {{"jxxx\n0\n0\n1\n0\n0\n-1\n1\n"}}},
      {"junk line of 100 MB at a prompt",
       {{"j\n"}, many(100, '#'), {"\n0\n0\n1\n0\n0\n-1\n1\n"}},
       {{"j\n###\n0\n0\n1\n0\n0\n-1\n1\n"}}},
      {"number of 100 million digits",
       {{"j\n"}, {std::string(1000, '0'), 100000}, {"1\n0\n0\n1\n0\n0\n-1\n1\n"}},
       {{"j\n1\n0\n0\n1\n0\n0\n-1\n1\n"}}},
      {"fraction of 100 million digits",
       {{"j\n-0."}, {std::string(1000, '0'), 100000}, {"7\n0\n0\n1\n0\n0\n-1\n1\n"}},
       {{"j\n-0.0007\n0\n0\n1\n0\n0\n-1\n1\n"}}},
  };
  for (const auto& c : cases) {
    const Measured small = run_measured(c.small);
    const Measured huge = run_measured(c.huge);
    EXPECT_EQ(huge.status, 0) << c.name;
    EXPECT_EQ(huge.transcript, small.transcript) << c.name;
    EXPECT_LE(huge.peak, small.peak + kSlack) << c.name;
    EXPECT_NE(huge.transcript.find(pinned::kPause), std::string::npos) << c.name;
  }
}

}  // namespace
}  // namespace aufgaben
