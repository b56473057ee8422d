/*
 * Runs the whole dialogue against a fake terminal and scripted inputs, and compares the transcript
 * with pinned texts: the start-up text, the prompts, the exercise blocks and the closing with its
 * count. Blocks are counted by the pause text each one carries. screens holds the output as it
 * stood each time the program waited for input, so a test reads from it how many blocks each pause
 * let out, and reads_at_end counts the reads that found the input already ended. The cases cover
 * the built-in listing of 202 blocks, entered parameters, input ending at any point, odd bytes, CR
 * LF, lost output and write sizes.
 */
#include "app/program_flow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/line_ends.h"
#include "console/scripted_console.h"
#include "entry/pinned_texts_testing.h"

namespace aufgaben {
namespace {

// The pinned texts are copied into std::string so that the tests can join them with +.
const std::string kStartUp(pinned::kStartUp);
const std::string kFirstBlock(pinned::kFirstBlock);
const std::string kLastBlock(pinned::kLastBlock);
using pinned::closing;

std::string prompts() {
  std::string all;
  for (const std::string_view prompt : pinned::kPrompts) all += prompt;
  return all;
}
const std::string kPrompts = prompts();

int blocks_in(const std::string& text) {
  int blocks = 0;
  // Searching again one past each hit counts every occurrence, overlapping ones included; the
  // tests take each one as one block.
  for (std::size_t at = 0; (at = text.find(pinned::kPause, at)) != std::string::npos; ++at) {
    ++blocks;
  }
  return blocks;
}

struct Dialogue {
  int status;
  std::string transcript;
  std::vector<std::string> screens;
  int reads_at_end;
};

// Status, transcript, screens and reads_at_end of one run with `typed` given to a FakeTerminal.
Dialogue run(std::vector<std::string> typed) {
  FakeTerminal terminal(std::move(typed));
  const int status = run_program(terminal.input, terminal.output);
  return {status, terminal.console.transcript(), terminal.console.screens(),
          terminal.console.reads_at_end()};
}

// Appends `enters` lone line ends to the given lines: lines({"n\n"}, 3) is {"n\n", "\n", "\n",
// "\n"}.
std::vector<std::string> lines(std::initializer_list<std::string> first, int enters) {
  std::vector<std::string> all(first);
  all.insert(all.end(), static_cast<std::size_t>(enters), "\n");
  return all;
}

TEST(RunProgram, BuiltInListing) {
  const Dialogue r = run({"n\n"});
  EXPECT_EQ(r.status, 0);
  ASSERT_TRUE(r.transcript.starts_with(kStartUp + kFirstBlock));
  EXPECT_TRUE(r.transcript.ends_with(kLastBlock + closing(202)));
  EXPECT_EQ(blocks_in(r.transcript), 202);
}

TEST(RunProgram, EndOfInputAtTheQuestionListsEverything) {
  const Dialogue r = run({});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.transcript.starts_with(kStartUp + kFirstBlock));
  EXPECT_TRUE(r.transcript.ends_with(kLastBlock + closing(202)));
  EXPECT_EQ(r.reads_at_end, 1);
}

// What is on screen each time the program waits: the number of blocks written by then.
std::vector<int> blocks_at_each_wait(const std::vector<std::string>& screens) {
  std::vector<int> blocks;
  for (const std::string& screen : screens) blocks.push_back(blocks_in(screen));
  return blocks;
}

// Traced for the first case: the question waits with 0 blocks; n answers, its line end serves
// pause 1, so the next wait shows 2 blocks, and each further Enter adds one, giving 0, 2, 3, 4. In
// the second case, a, b and the line end are three characters, so from 2 the next wait shows 5.
TEST(RunProgram, PendingInputDecidesWhenAPauseWaits) {
  const struct {
    const char* name;
    std::vector<std::string> typed;
    std::vector<int> blocks;  // at the first waits
  } cases[] = {
      // The line end after n serves the first pause.
      {"n, Enter", lines({"n\n"}, 3), {0, 2, 3, 4}},
      // Two letters and Enter serve three pauses.
      {"ab at a pause", lines({"n\n", "ab\n"}, 1), {0, 2, 5}},
      // A blank is the answer; the pending j and line end serve two pauses.
      {"blank, j", lines({" j\n"}, 2), {0, 3, 4}},
      {"J is no j", lines({"J\n"}, 1), {0, 2}},
  };
  for (const auto& c : cases) {
    const Dialogue r = run(c.typed);
    std::vector<int> got = blocks_at_each_wait(r.screens);
    // Only the first waits are compared; if fewer were recorded, resize pads with zeros and the
    // comparison fails.
    got.resize(c.blocks.size());
    EXPECT_EQ(got, c.blocks) << c.name;
    EXPECT_TRUE(r.transcript.starts_with(kStartUp + kFirstBlock)) << c.name;
  }
}

TEST(RunProgram, EveryPauseAndTheFinalLineWait) {
  const Dialogue r = run(lines({"n\n"}, 202));
  // One Enter per pause: the question's wait, the waits at pauses 2 to 202 and the final wait make
  // 203 screens, with screens 1 to 201 showing i + 1 blocks; the input runs out exactly, so no
  // read finds its end.
  ASSERT_EQ(r.screens.size(), 203u);
  for (std::size_t i = 1; i < 202; ++i) EXPECT_EQ(blocks_in(r.screens[i]), int(i) + 1);
  EXPECT_TRUE(r.screens.back().ends_with(kLastBlock + closing(202)));
  EXPECT_EQ(r.reads_at_end, 0);
  EXPECT_EQ(r.status, 0);
}

TEST(RunProgram, EnteredParameters) {
  const struct {
    std::vector<std::string> typed;
    int count;
    const char* anchor;
  } cases[] = {
      {{"ja\n", "5\n", "6\n", "-1\n", "5\n", "7\n", "-10\n", "10\n"}, 262, "A(1 | 5 | 6)"},
      {{"j\n", "0\n", "0\n", "0\n", "1\n", "0\n", "0\n", "-1\n", "1\n"}, 36, "A(0 | 0 | 0)"},
      {{"j\n", "1\n", "2\n", "3\n", "0\n", "5\n", "7\n", "-10\n", "10\n"}, 0, nullptr},
      {{"j\n", "1\n", "2\n", "3\n", "-1\n", "5\n", "7\n", "10\n", "-10\n"}, 0, nullptr},
  };
  for (const auto& c : cases) {
    const Dialogue r = run(c.typed);
    // Labels a case by its answer, its fifth and its eighth typed line.
    const std::string where = c.typed[0] + c.typed[4] + c.typed[7];
    EXPECT_EQ(r.status, 0) << where;
    ASSERT_TRUE(r.transcript.starts_with(kStartUp + kPrompts)) << where;
    EXPECT_EQ(blocks_in(r.transcript), c.count) << where;
    EXPECT_TRUE(r.transcript.ends_with(closing(c.count))) << where;
    // A null anchor marks the cases that find no exercise.
    if (c.anchor) {
      EXPECT_NE(r.transcript.find(std::string("Aufpunkt ") + c.anchor + "\n"), std::string::npos)
          << where;
    } else {
      // Nothing found: the closing follows the last prompt at once.
      EXPECT_EQ(r.transcript, kStartUp + kPrompts + closing(0)) << where;
    }
  }
}

TEST(RunProgram, FirstPauseAfterTheEntryWaits) {
  const Dialogue r = run({"j\n", "0\n", "0\n", "0\n", "1\n", "0\n", "0\n", "-1\n", "1\n", "\n"});
  // The question and the eight prompts take screens 0 to 8, all without blocks; since the entry
  // consumed its line ends, the first pause waits with one block on screen 9.
  ASSERT_EQ(r.screens.size(), 10u);
  EXPECT_EQ(blocks_in(r.screens[8]), 0);
  EXPECT_EQ(blocks_in(r.screens[9]), 1);
  EXPECT_TRUE(r.screens[9].starts_with(kStartUp + kPrompts));
}

TEST(RunProgram, EndOfInputDuringTheEntryKeepsTheRest) {
  const Dialogue r = run({"j\n", "4\n"});
  EXPECT_EQ(r.status, 0);
  ASSERT_TRUE(r.transcript.starts_with(kStartUp + kPrompts));
  // Only the question and the first prompt wait; the later reads find the input ended, so the
  // other values stay as they were (A(4 | 2 | 3), w(-1 , 5 , 7)) and a listing follows.
  EXPECT_EQ(r.screens.size(), 2u);
  EXPECT_NE(r.transcript.find("Aufpunkt A(4 | 2 | 3)\nund den Richtungsvektor w(-1 , 5 , 7)\n"),
            std::string::npos);
  const int count = blocks_in(r.transcript);
  EXPECT_GT(count, 0);
  EXPECT_TRUE(r.transcript.ends_with(closing(count)));
}

TEST(RunProgram, LostOutputStopsTheRunWithStatusOne) {
  // A range so wide that the listing would run for hours.
  FakeTerminal terminal(
      {"j\n", "0\n", "0\n", "0\n", "1\n", "0\n", "0\n", "-2147483648\n", "2147483647\n"});
  // Writes beyond 200000 bytes fail; the visitor sees the lost output and stops the search, so the
  // run ends long before the range is listed.
  terminal.console.fail_output_beyond(200000);
  EXPECT_EQ(run_program(terminal.input, terminal.output), 1);
  EXPECT_LE(terminal.console.transcript().size(), 200000u);
}

TEST(RunProgram, OddBytes) {
  using namespace std::string_literals;
  const struct {
    const char* name;
    std::string typed;
    int count;
    int blocks_at_first_pause;
  } cases[] = {
      {"NUL as the answer", "\0\n"s, 202, 2},
      {"CR LF after the answer: two pauses", "n\r\n", 202, 3},
      {"CR LF in the entry", "j\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n-1\r\n1\r\n", 36, 1},
      {"no last line end", "j\n0\n0\n0\n1\n0\n0\n-1\n1", 36, 36},
      {"NUL ends a number", "j\n0\0009\n0\n0\n1\n0\n0\n-1\n1\n"s, 36, 1},
      {"NUL lines in the entry", "j\n\0\n0\n0\n1\n0\n0\n-1\n1\n"s, 18, 1},
  };
  for (const auto& c : cases) {
    // One Enter more, for the first pause that waits.
    std::vector<std::string> typed = split_lines(c.typed);
    typed.push_back("\n");
    const Dialogue r = run(typed);
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_EQ(blocks_in(r.transcript), c.count) << c.name;
    EXPECT_TRUE(r.transcript.ends_with(closing(c.count))) << c.name;
    // Once the input has ended, pauses no longer wait: the whole transcript is the last screen.
    std::vector<std::string> screens = r.screens;
    screens.push_back(r.transcript);
    // Stays -1 when no screen shows a block.
    int first_pause = -1;
    for (const std::string& screen : screens) {
      if (blocks_in(screen) > 0) {
        first_pause = blocks_in(screen);
        break;
      }
    }
    EXPECT_EQ(first_pause, c.blocks_at_first_pause) << c.name;
  }
}

TEST(RunProgram, EndOfInputAtEveryPoint) {
  const std::string dialogue = "j\n0\n0\n0\n1\n0\n0\n-1\n1\n\nab\n\n";
  // Every prefix of the dialogue, from empty to whole, must still end with status 0 and a closing
  // that matches its own count; only prefixes that start with j reach the prompts.
  for (std::size_t cut = 0; cut <= dialogue.size(); ++cut) {
    const std::string typed = dialogue.substr(0, cut);
    const Dialogue r = run(split_lines(typed));
    EXPECT_EQ(r.status, 0) << typed;
    EXPECT_LE(r.reads_at_end, 1) << typed;
    ASSERT_TRUE(r.transcript.starts_with(kStartUp)) << typed;
    const int count = blocks_in(r.transcript);
    EXPECT_TRUE(r.transcript.ends_with(closing(count))) << typed;
    if (typed.starts_with("j")) {
      EXPECT_TRUE(r.transcript.starts_with(kStartUp + kPrompts)) << typed;
    }
  }
}

TEST(RunProgram, ExhaustedInputMeansLargeWrites) {
  TranscriptOutput sink;
  RepeatedInput typed({{"j\n1\n2\n3\n-1\n5\n7\n-30\n30\n"}});
  ConsoleOutput output(sink);
  ConsoleInput input(typed, output);
  ASSERT_EQ(run_program(input, output), 0);
  // The start-up text and the prompts go out before the reads that wait; after that the input
  // has ended, and the listing goes out a full buffer at a time.
  ASSERT_GT(sink.write_sizes.size(), 4u);
  // The first two writes and the last one, which holds the remainder, are left out; every write
  // between them must come within 400 bytes of a full buffer.
  for (std::size_t i = 2; i + 1 < sink.write_sizes.size(); ++i) {
    EXPECT_GT(sink.write_sizes[i], ConsoleOutput::kBufferSize - 400) << i;
  }
}

// As the Windows program reads its console: CR LF is one line end, so n and Enter serve one
// pause, and the dialogue is the same as with LF.
TEST(RunProgram, WindowsLineEndsServeOnePause) {
  ScriptedConsole console({"n\r\n", "\r\n", "\r\n"});
  CrLfInput windows_input(console);
  ConsoleOutput output(console);
  ConsoleInput input(windows_input, output);
  EXPECT_EQ(run_program(input, output), 0);
  EXPECT_EQ(blocks_at_each_wait(console.screens()), (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(console.transcript(), run({"n\n", "\n", "\n"}).transcript);
}

}  // namespace
}  // namespace aufgaben
