// The built program on standard streams that another process left non-blocking: "not yet" is
// waited out, not taken for a lost reader or the end of input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>

#include "app/process_testing.h"
#include "entry/pinned_texts_testing.h"
#include "search/search_testing.h"

namespace aufgaben {
namespace {

// A = 0, w = (1, 0, 0), range -6..6: a listing of megabytes, far beyond a pipe's buffer.
constexpr std::string_view kLongListing = "j\n0\n0\n0\n1\n0\n0\n-6\n6\n";

void make_non_blocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Everything the program writes for `input_text` into a pipe; slowly at first when asked, and
// with the pipe's write end non-blocking when asked.
struct Piped {
  std::string output;
  Outcome outcome;
};

Piped run(std::string_view input_text, bool non_blocking_output, bool slow_reader) {
  int input[2], output[2];
  if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) return {};
  if (non_blocking_output) make_non_blocking(output[1]);
  const pid_t pid = start_program(input[0], output[1], true);
  close(input[0]);
  close(output[1]);
  EXPECT_EQ(write(input[1], input_text.data(), input_text.size()),
            static_cast<ssize_t>(input_text.size()));
  close(input[1]);
  Piped result;
  char buffer[4096];
  for (int reads = 0;; ++reads) {
    // A reader that is merely slow: the pipe stays full for a good while.
    if (slow_reader && reads < 300) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const ssize_t got = read(output[0], buffer, sizeof buffer);
    if (got <= 0) break;
    result.output.append(buffer, static_cast<std::size_t>(got));
  }
  close(output[0]);
  result.outcome = wait_for(pid);
  return result;
}

TEST(NonBlocking, ASlowReaderOfANonBlockingPipeGetsEveryByte) {
  const Piped blocking = run(kLongListing, false, false);
  ASSERT_TRUE(blocking.outcome.ended);
  ASSERT_GT(blocking.output.size(), 1000000u);
  const Piped non_blocking = run(kLongListing, true, true);
  ASSERT_TRUE(non_blocking.outcome.ended);
  EXPECT_EQ(non_blocking.outcome.status, 0);
  EXPECT_EQ(non_blocking.output.size(), blocking.output.size());
  EXPECT_TRUE(non_blocking.output == blocking.output);
}

// What the parent has read from the program so far, without waiting.
std::string available(int fd) {
  std::string text;
  char buffer[4096];
  pollfd ready{fd, POLLIN, 0};
  while (poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN)) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

TEST(NonBlocking, APauseOnANonBlockingInputWaitsForItsLine) {
  int input[2], output[2];
  ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
  make_non_blocking(input[0]);
  const pid_t pid = start_program(input[0], output[1], true);
  close(input[0]);
  close(output[1]);

  // No byte yet: the program waits at the question.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::string seen = available(output[0]);
  EXPECT_TRUE(seen.ends_with("aendern? (j/n)?\n")) << seen;
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the program did not wait";

  // The answer comes late: its line end serves the first pause, the second pause waits.
  ASSERT_EQ(write(input[1], "n\n", 2), 2);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  seen += available(output[0]);
  EXPECT_EQ(occurrences(seen, aufgaben::pinned::kPause), 2) << seen;
  EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the second pause did not wait";

  // The end of input ends every wait: the rest of the listing, and status 0.
  close(input[1]);
  const Outcome outcome = wait_for(pid);
  seen += available(output[0]);
  close(output[0]);
  ASSERT_TRUE(outcome.ended);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(occurrences(seen, aufgaben::pinned::kPause), 202);
  EXPECT_TRUE(seen.ends_with(aufgaben::pinned::closing(202)));
}

}  // namespace
}  // namespace aufgaben
