/*
 * Tests for the console layer: number formatting and template filling, output buffering and loss,
 * input buffering over a scripted terminal, and CR LF translation. Output goes to a
 * TranscriptOutput or a ScriptedConsole, whose screens show what was visible at each read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "console/console_input.h"
#include "console/console_output.h"
#include "console/line_ends.h"
#include "console/scripted_console.h"

namespace aufgaben {
namespace {

std::string printed(const TextTemplate& text_template,
                    std::initializer_list<TemplateNumber> numbers) {
  TranscriptOutput sink;
  ConsoleOutput output(sink);
  output.print(text_template, numbers);
  // Without the flush the number would still sit in the buffer and the sink would be empty.
  output.flush();
  return sink.text;
}

TEST(ConsoleOutput, NumbersAsPrintfWritesThem) {
  const struct {
    double value;
    const char* text;
  } wholes[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {7, "7"},
      {-10, "-10"},
      {2147483647, "2147483647"},
      {-2147483648.0, "-2147483648"},
      {2.5, "2"},  // to even, as printf rounds
      {-1.7, "-2"},
      {1e20, "100000000000000000000"},
      {std::numeric_limits<double>::infinity(), "inf"},
  };
  // -0.0 keeps its sign through signbit, 2.5 and -1.7 round through the fixed to_chars path, and
  // 1e20 and infinity lie outside the int64 range, so they take that path too.
  for (const auto& c : wholes) EXPECT_EQ(printed("%.0f", {c.value}), c.text) << c.value;
  EXPECT_EQ(printed("%d/%d", {std::int32_t{-2147483647 - 1}, std::int64_t{202}}),
            "-2147483648/202");
}

TEST(ConsoleOutput, FillsTemplatesInOrder) {
  EXPECT_EQ(printed("w(%.0f , %.0f, %.0f) %d und %d\n", {-1.0, 5.0, 7.0, -10, 10}),
            "w(-1 , 5, 7) -10 und 10\n");
  // A '%' that starts neither placeholder stays literal, and "%.0f" with no number left is
  // dropped.
  EXPECT_EQ(printed("100% %x %.0f", {}), "100% %x ");
}

TEST(ConsoleOutput, WritesLargeChunksOnly) {
  TranscriptOutput sink;
  ConsoleOutput output(sink);
  // Two and a half buffers of short lines: two writes of nearly a full buffer each.
  std::size_t written = 0;
  for (int i = 0; written < 5 * ConsoleOutput::kBufferSize / 2; ++i) {
    output.print("F(%.0f | %.0f | %.0f)\n", {1.0 * i, 2.0, 3.0});
    // Twelve bytes of fixed text plus the digits of i: for i = 7, "F(7 | 2 | 3)\n" is 13 bytes.
    written += 12 + std::to_string(i).size();
  }
  // A flush comes only when a number's 320 bytes or a short piece no longer fit, so each write is
  // nearly a full buffer.
  ASSERT_EQ(sink.write_sizes.size(), 2u);
  for (std::size_t size : sink.write_sizes)
    EXPECT_GT(size, ConsoleOutput::kBufferSize - kLongestNumber);
  output.flush();
  output.write(std::string(3 * ConsoleOutput::kBufferSize, 'x'));
  // A text larger than the buffer goes to the sink in one write, after the flush.
  EXPECT_EQ(sink.write_sizes.back(), 3 * ConsoleOutput::kBufferSize);
}

TEST(ConsoleOutput, LostOutputStaysLost) {
  ScriptedConsole console;
  console.fail_output_beyond(10);
  ConsoleOutput output(console);
  output.write("0123456789abc");
  EXPECT_FALSE(output.lost());
  // The buffered 13 bytes exceed the limit of 10, so the write fails, appends nothing, and the
  // later "x" is dropped.
  EXPECT_FALSE(output.flush());
  EXPECT_TRUE(output.lost());
  output.write("x");
  EXPECT_FALSE(output.flush());
  EXPECT_EQ(console.transcript(), "");
}

TEST(ConsoleInput, FlushesBeforeWaitingAndKeepsWhatIsPending) {
  FakeTerminal terminal({"ab\n", "c\n"});
  terminal.output.write("Frage?\n");
  EXPECT_EQ(terminal.input.get(), 'a');
  terminal.output.write("nicht sichtbar\n");
  EXPECT_EQ(terminal.input.get(), 'b');
  EXPECT_EQ(terminal.input.get(), '\n');
  EXPECT_TRUE(terminal.input.at_line_start());
  EXPECT_EQ(terminal.input.get(), 'c');
  EXPECT_FALSE(terminal.input.at_line_start());
  // The first get flushes "Frage?" before reading "ab\n"; the second text stays buffered while 'b'
  // and '\n' are pending and shows only at the read of "c\n".
  EXPECT_EQ(terminal.console.screens(),
            (std::vector<std::string>{"Frage?\n", "Frage?\nnicht sichtbar\n"}));
}

TEST(ConsoleInput, EndOfInputIsSticky) {
  FakeTerminal terminal({"x"});
  EXPECT_EQ(terminal.input.get(), 'x');
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(terminal.input.peek(), ConsoleInput::kEnd);
    EXPECT_EQ(terminal.input.get(), ConsoleInput::kEnd);
  }
  EXPECT_TRUE(terminal.input.ended());
  // The second read returned 0; the five peeks and gets after it do not ask the source again.
  EXPECT_EQ(terminal.console.reads_at_end(), 1);
}

TEST(ConsoleInput, DeliversEveryByteValue) {
  std::string all;
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  FakeTerminal terminal({all});
  // peek goes through unsigned char, so bytes 128 to 255 come back positive and 255 is not taken
  // for kEnd.
  for (int c = 0; c < 256; ++c) EXPECT_EQ(terminal.input.get(), c);
  EXPECT_EQ(terminal.input.get(), ConsoleInput::kEnd);
}

TEST(ConsoleInput, LostOutputEndsTheInput) {
  FakeTerminal terminal({"n\n"});
  terminal.console.fail_output_beyond(0);
  terminal.output.write("Frage?\n");
  // With a limit of 0 the flush before the first read fails, so no read is made and no screen is
  // noted.
  EXPECT_EQ(terminal.input.get(), ConsoleInput::kEnd);
  EXPECT_TRUE(terminal.console.screens().empty());
}

std::string through_crlf_input(std::vector<std::string> chunks) {
  ScriptedConsole console(std::move(chunks));
  CrLfInput input(console);
  std::string got;
  char buffer[64];
  for (std::size_t n; (n = input.read(buffer, sizeof buffer)) > 0;) got.append(buffer, n);
  return got;
}

TEST(CrLfInput, TurnsCrLfIntoOneLineEnd) {
  const struct {
    std::vector<std::string> chunks;
    std::string expected;
  } cases[] = {
      {{"n\r\n"}, "n\n"},
      {{"a\r\nb\r\n", "\r\n"}, "a\nb\n\n"},
      {{"a\r", "\nb"}, "a\nb"},  // the pair split between two reads
      {{"\r", "\r", "\n"}, "\r\n"},
      {{"x\ry\n\r"}, "x\ry\n\r"},  // lone CRs stay, also at the very end
      {{"\n\r\r\n"}, "\n\r\n"},
  };
  // In {"\r", "\r", "\n"} the first CR is held, meets another CR and is delivered alone; the
  // second is held and then joined with the LF into one line end.
  for (const auto& c : cases) EXPECT_EQ(through_crlf_input(c.chunks), c.expected) << c.expected;
}

TEST(CrLfOutput, WritesLineEndsAsCrLf) {
  TranscriptOutput sink;
  CrLfOutput output(sink);
  EXPECT_TRUE(output.write("a\nb\n\n"));
  const std::string many(40000, '\n');
  EXPECT_TRUE(output.write(many));
  EXPECT_EQ(sink.text.substr(0, 7), "a\r\nb\r\n\r");
  // "a\nb\n\n" becomes 8 bytes and the 40,000 LFs become 80,000, passing through the 16 KB buffer
  // in several writes.
  EXPECT_EQ(sink.text.size(), 7 + 1 + 80000u);
}

}  // namespace
}  // namespace aufgaben
