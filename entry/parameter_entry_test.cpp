/*
 * Tests the parameter entry's readers against a scripted console. Each spelling case feeds its
 * lines to a FakeTerminal, appends the line "X\n" as a sentinel, calls the reader on a value
 * preset to kKept (7 for bounds) and checks both the stored value and that the next character read
 * is 'X'. Further tests cover end of input, that discard_line never waits for a line, and that
 * enter_parameters shows each pinned prompt before its read.
 */
#include "entry/parameter_entry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "console/scripted_console.h"
#include "entry/pinned_texts_testing.h"

namespace aufgaben {
namespace {

constexpr double kKept = 7;  // the value before each read
// The saturation limits of a 32-bit integer, as doubles, for coordinates that overflow it.
constexpr double kMax = 2147483647;
constexpr double kMin = -2147483648.0;

// Failure messages only: each line is cut to 40 characters plus "..." so the 100000-character
// cases stay readable, and the lines are joined without a separator.
std::string printable(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line.size() > 40 ? line.substr(0, 40) + "..." : line;
  return all;
}

// After each read the next line must be untouched: every case ends with the line "X\n".
TEST(ReadCoordinate, Spellings) {
  // Worked examples: "2,5" stores 2 because the comma ends the number and the rest of the line is
  // dropped; "0x1A" stores 0 and drops "x1A"; "1e" and "1e+" keep the mantissa 1; "0." with 100000
  // zeros and "1e100004" is 1e-100001 * 1e100004 = 1000, and "12345678" with 100000 nines times
  // 1e-100004 is about 1234.57, cut to 1234. The three-byte case starts with a NUL, which is not
  // skipped as white space.
  const struct {
    std::vector<std::string> lines;
    double stored;
  } cases[] = {
      {{"3\n"}, 3},
      {{"2.9\n"}, 2},
      {{"-1.7\n"}, -1},
      {{"1e1\n"}, 10},
      {{"2,5\n"}, 2},
      {{"-1.7 abc\n"}, -1},
      {{"abc\n"}, kKept},
      {{"\n", "\n", "  \t\n", "4\n"}, 4},
      {{"   -7\t\n"}, -7},
      {{"+5\n"}, 5},
      {{"-0.5\n"}, 0},
      {{".5\n"}, 0},
      {{"5.\n"}, 5},
      {{".\n"}, kKept},
      {{"-\n"}, kKept},
      {{"- 5\n"}, kKept},
      {{"1e\n"}, 1},
      {{"1e+\n"}, 1},
      {{"1E2\n"}, 100},
      {{"-2.5E+1\n"}, -25},
      {{"2.5e-1\n"}, 0},
      {{"inf\n"}, kKept},
      {{"nan\n"}, kKept},
      {{"0x1A\n"}, 0},
      {{"1e20\n"}, kMax},
      {{"-1e20\n"}, kMin},
      {{"1e99999999999999999999\n"}, kMax},
      {{"-1e400\n"}, kMin},
      {{"1e-99999999999999999999\n"}, 0},
      {{"2147483646.99999999999999999999\n"}, kMax},  // rounds to 2^31 - 1 before the cut
      {{std::string("\0005\n", 3)}, kKept},
      {{"1" + std::string(100000, '0') + "\n"}, kMax},
      {{"-" + std::string(100000, '0') + "42.9\n"}, -42},
      {{"0." + std::string(100000, '0') + "1e100004\n"}, 1000},
      {{"12345678" + std::string(100000, '9') + "e-100004\n"}, 1234},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines = c.lines;
    lines.push_back("X\n");
    FakeTerminal terminal(lines);
    double coordinate = kKept;
    read_coordinate(terminal.input, coordinate);
    EXPECT_EQ(coordinate, c.stored) << printable(c.lines);
    // Truncating "-0.5" or ".5" must store plus zero, not minus zero.
    EXPECT_FALSE(coordinate == 0 && std::signbit(coordinate)) << printable(c.lines);
    // The sentinel proves that exactly the rest of the number's line was dropped, including the
    // empty and blank lines skipped before "4".
    EXPECT_EQ(terminal.input.get(), 'X') << printable(c.lines);
  }
}

// Whole-number reads stop at '.' or 'e', so "3.7" and "1e5" store 3 and 1; the minimum is written
// as -2147483647 - 1 so that the literal stays an int.
TEST(ReadBound, Spellings) {
  const struct {
    std::vector<std::string> lines;
    std::int32_t stored;
  } cases[] = {
      {{"3.7\n"}, 3},
      {{"abc\n"}, 7},
      {{"-10\n"}, -10},
      {{"+4\n"}, 4},
      {{"0007\n"}, 7},
      {{"1e5\n"}, 1},
      {{"\n", " \n", "12 13\n"}, 12},
      {{"2147483647\n"}, 2147483647},
      {{"2147483648\n"}, 2147483647},
      {{"99999999999\n"}, 2147483647},
      {{"-2147483648\n"}, -2147483647 - 1},
      {{"-99999999999\n"}, -2147483647 - 1},
      {{std::string(100000, '9') + "\n"}, 2147483647},
      {{"- 4\n"}, 7},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines = c.lines;
    lines.push_back("X\n");
    FakeTerminal terminal(lines);
    std::int32_t bound = 7;
    read_bound(terminal.input, bound);
    EXPECT_EQ(bound, c.stored) << printable(c.lines);
    EXPECT_EQ(terminal.input.get(), 'X') << printable(c.lines);
  }
}

// The cut applies even when no number was read: the kept -3.75 becomes -3.
TEST(ReadCoordinate, CutsAKeptValueToo) {
  FakeTerminal terminal({"abc\n"});
  double coordinate = -3.75;
  read_coordinate(terminal.input, coordinate);
  EXPECT_EQ(coordinate, -3);
}

// Empty input, blank input, a lone "-" and an "8" without a line end; only the last stores a
// number, and each touches the end of input exactly once.
TEST(ReadCoordinate, EndOfInputKeepsTheValue) {
  for (const std::vector<std::string>& lines :
       {std::vector<std::string>{}, {"\n", "  "}, {"-"}, {"8"}}) {
    FakeTerminal terminal(lines);
    double coordinate = kKept;
    read_coordinate(terminal.input, coordinate);
    EXPECT_EQ(coordinate, lines.size() == 1 && lines[0] == "8" ? 8 : kKept) << printable(lines);
    EXPECT_TRUE(terminal.input.ended());
    EXPECT_EQ(terminal.console.reads_at_end(), 1);
  }
}

TEST(DiscardLine, DropsThroughTheLineEnd) {
  FakeTerminal terminal({"rest of line\n", "next\n"});
  // Takes the 'r' so that a line is pending, as after a read.
  terminal.input.get();
  discard_line(terminal.input);
  EXPECT_EQ(terminal.input.get(), 'n');
}

TEST(DiscardLine, NeverWaitsWhenNothingIsPending) {
  FakeTerminal terminal({"5\n", "next\n"});
  discard_line(terminal.input);  // nothing typed yet
  EXPECT_TRUE(terminal.console.screens().empty());
  double coordinate = 0;
  read_coordinate(terminal.input, coordinate);
  EXPECT_EQ(coordinate, 5);
  discard_line(terminal.input);  // the line end was taken with the number
  // One screen means one read: the second discard_line made none, since read_coordinate had
  // already taken the line end.
  EXPECT_EQ(terminal.console.screens().size(), 1u);
  EXPECT_EQ(terminal.input.get(), 'n');
}

TEST(DiscardLine, ReadsOnWhenALineArrivesInPieces) {
  // From a pipe a line may arrive in several reads: the rest of it is still dropped.
  FakeTerminal terminal({"5 ab", "c", "d\n", "6\n"});
  double first = 0, second = 0;
  read_coordinate(terminal.input, first);
  read_coordinate(terminal.input, second);
  EXPECT_EQ(first, 5);
  EXPECT_EQ(second, 6);
}

TEST(EnterParameters, PromptsAndStoresAllEight) {
  FakeTerminal terminal({"4\n", "-5\n", "6.9\n", "2\n", "0\n", "-3\n", "-20\n", "30\n"});
  Parameters parameters;
  enter_parameters(terminal.input, terminal.output, parameters);
  terminal.output.flush();
  // 6.9 is cut to 6.
  EXPECT_EQ(parameters.A, Vector3(4, -5, 6));
  EXPECT_EQ(parameters.w, Vector3(2, 0, -3));
  EXPECT_EQ(parameters.lower, -20);
  EXPECT_EQ(parameters.upper, 30);
  // Each prompt is on screen when its read waits.
  std::string expected;
  std::vector<std::string> screens;
  // Each screen is the transcript when a read waits, so the k-th holds the first k prompts.
  for (const std::string_view prompt : pinned::kPrompts) screens.push_back(expected += prompt);
  EXPECT_EQ(terminal.console.screens(), screens);
  EXPECT_EQ(terminal.console.transcript(), expected);
}

TEST(EnterParameters, EndOfInputWritesTheRemainingPromptsAtOnce) {
  FakeTerminal terminal({"4\n", "-5\n"});
  Parameters parameters;
  enter_parameters(terminal.input, terminal.output, parameters);
  terminal.output.flush();
  // After two answers the third coordinate of A, w and the bounds keep their defaults, and the
  // prompts for the missing six are still written.
  EXPECT_EQ(parameters.A, Vector3(4, -5, 3));
  EXPECT_EQ(parameters.w, Parameters{}.w);
  EXPECT_EQ(parameters.lower, -10);
  EXPECT_EQ(parameters.upper, 10);
  EXPECT_EQ(terminal.console.reads_at_end(), 1);
  EXPECT_TRUE(terminal.console.transcript().ends_with("obere ganzzahlige Grenze eingeben\n"));
}

}  // namespace
}  // namespace aufgaben
