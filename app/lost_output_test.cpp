// The built program when its output can no longer be written: a reader that goes away, a full
// disk. The settings would list exercises for hours, so only stopping ends the run in time; where
// the program sees the failed write, one line on its standard error says so.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "app/process_testing.h"
#include "entry/pinned_texts_testing.h"

namespace aufgaben {
namespace {

// A = 0, w = (1, 0, 0) and the full 32-bit range.
constexpr char kEndlessListing[] = "j\n0\n0\n0\n1\n0\n0\n-2147483648\n2147483647\n";

// Starts the program with `input_text` as its whole input and `output_fd` as its standard
// output, with SIGPIPE at its default or ignored; its standard error goes to `error_fd`.
pid_t start(std::string_view input_text, int output_fd, bool ignore_sigpipe, int error_fd) {
  int input[2];
  if (pipe2(input, O_CLOEXEC) != 0) return -1;
  const pid_t pid = start_program(input[0], output_fd, ignore_sigpipe, error_fd);
  close(input[0]);
  const ssize_t written = write(input[1], input_text.data(), input_text.size());
  close(input[1]);
  return written == static_cast<ssize_t>(input_text.size()) ? pid : -1;
}

// A pipe for the program's standard error: its reading end, once the writing end is handed to
// the program and closed here.
struct ErrorPipe {
  ErrorPipe() { EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0); }
  ~ErrorPipe() { close(ends[0]); }
  int for_program() const { return ends[1]; }
  // What the program wrote to it, once it has ended.
  std::string text() {
    close(ends[1]);
    return read_all(ends[0]);
  }
  int ends[2] = {-1, -1};
};

constexpr std::string_view kLostLine =
    "aufgabengenerator: die Ausgabe konnte nicht geschrieben werden\n";

// Reads some of the listing from a pipe, then closes it, as `head` does; what the program said
// on its standard error goes to `said`.
Outcome reader_goes_away(bool ignore_sigpipe, std::string& said) {
  int output[2];
  if (pipe2(output, O_CLOEXEC) != 0) return {};
  ErrorPipe error;
  const pid_t pid = start(kEndlessListing, output[1], ignore_sigpipe, error.for_program());
  close(output[1]);
  if (pid < 0) return {};
  std::string seen;
  char buffer[4096];
  while (seen.size() < 100000) {
    const ssize_t got = read(output[0], buffer, sizeof buffer);
    if (got <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(got));
  }
  EXPECT_NE(seen.find(aufgaben::pinned::kPause), std::string::npos);
  close(output[0]);
  const Outcome outcome = wait_for(pid);
  said = error.text();
  return outcome;
}

TEST(LostOutput, ReaderGoneWithSigpipeAtItsDefault) {
  std::string said;
  const Outcome outcome = reader_goes_away(false, said);
  ASSERT_TRUE(outcome.ended);
  EXPECT_TRUE(outcome.signaled);
  EXPECT_EQ(outcome.signal, SIGPIPE);
}

// Where the program sees the lost write itself, it says so in one line.
TEST(LostOutput, ReaderGoneWithSigpipeIgnored) {
  std::string said;
  const Outcome outcome = reader_goes_away(true, said);
  ASSERT_TRUE(outcome.ended);
  EXPECT_FALSE(outcome.signaled);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(said, kLostLine);
}

TEST(LostOutput, FullDisk) {
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  ErrorPipe error;
  const pid_t pid = start(kEndlessListing, full, true, error.for_program());
  close(full);
  ASSERT_GT(pid, 0);
  const Outcome outcome = wait_for(pid);
  ASSERT_TRUE(outcome.ended);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(error.text(), kLostLine);
}

TEST(LostOutput, WrittenOutputEndsWithZero) {
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(null, 0);
  ErrorPipe error;
  const pid_t pid = start("n\n", null, true, error.for_program());
  close(null);
  ASSERT_GT(pid, 0);
  const Outcome outcome = wait_for(pid);
  ASSERT_TRUE(outcome.ended);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(error.text(), "");
}

}  // namespace
}  // namespace aufgaben
