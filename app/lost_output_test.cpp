// The built program when its output can no longer be written: a reader that goes away, a full
// disk. The settings would list exercises for hours, so only stopping ends the run in time.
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
// output, with SIGPIPE at its default or ignored.
pid_t start(std::string_view input_text, int output_fd, bool ignore_sigpipe) {
  int input[2];
  if (pipe2(input, O_CLOEXEC) != 0) return -1;
  const pid_t pid = start_program(input[0], output_fd, ignore_sigpipe);
  close(input[0]);
  const ssize_t written = write(input[1], input_text.data(), input_text.size());
  close(input[1]);
  return written == static_cast<ssize_t>(input_text.size()) ? pid : -1;
}

// Reads some of the listing from a pipe, then closes it, as `head` does.
Outcome reader_goes_away(bool ignore_sigpipe) {
  int output[2];
  if (pipe2(output, O_CLOEXEC) != 0) return {};
  const pid_t pid = start(kEndlessListing, output[1], ignore_sigpipe);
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
  return wait_for(pid);
}

TEST(LostOutput, ReaderGoneWithSigpipeAtItsDefault) {
  const Outcome outcome = reader_goes_away(false);
  ASSERT_TRUE(outcome.ended);
  EXPECT_TRUE(outcome.signaled);
  EXPECT_EQ(outcome.signal, SIGPIPE);
}

TEST(LostOutput, ReaderGoneWithSigpipeIgnored) {
  const Outcome outcome = reader_goes_away(true);
  ASSERT_TRUE(outcome.ended);
  EXPECT_FALSE(outcome.signaled);
  EXPECT_EQ(outcome.status, 1);
}

TEST(LostOutput, FullDisk) {
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  const pid_t pid = start(kEndlessListing, full, true);
  close(full);
  ASSERT_GT(pid, 0);
  const Outcome outcome = wait_for(pid);
  ASSERT_TRUE(outcome.ended);
  EXPECT_EQ(outcome.status, 1);
}

TEST(LostOutput, WrittenOutputEndsWithZero) {
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(null, 0);
  const pid_t pid = start("n\n", null, true);
  close(null);
  ASSERT_GT(pid, 0);
  const Outcome outcome = wait_for(pid);
  ASSERT_TRUE(outcome.ended);
  EXPECT_EQ(outcome.status, 0);
}

}  // namespace
}  // namespace aufgaben
