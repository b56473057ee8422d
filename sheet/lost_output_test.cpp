// The built aufgabenblatt when its output can no longer be written, as aufgabengenerator's
// tests hold that program to it: a reader that goes away ends it by SIGPIPE, as it ends other
// Unix programs, or, with SIGPIPE ignored, with status 1 at once; a full disk with status 1.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

// A whole pool of the full 32-bit range: a listing no run finishes.
const char* const kEndless[] = {"aufgabenblatt", "--alle", "--grenzen=-2147483648,2147483647",
                                "--format=json", nullptr};

pid_t start(int output_fd, bool ignore_sigpipe) {
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGPIPE, ignore_sigpipe ? SIG_IGN : SIG_DFL);
    dup2(output_fd, 1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    execv(AUFGABENBLATT_PATH, const_cast<char* const*>(kEndless));
    _exit(127);
  }
  return pid;
}

// How the child ended, within thirty seconds; -1 when it did not.
struct Ending {
  bool signaled = false;
  int code = -1;  // the signal or the status
};
Ending wait_for(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return {};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFSIGNALED(status)) return {true, WTERMSIG(status)};
  return {false, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

Ending reader_goes_away(bool ignore_sigpipe) {
  int pipe_ends[2];
  EXPECT_EQ(pipe2(pipe_ends, O_CLOEXEC), 0);
  const pid_t pid = start(pipe_ends[1], ignore_sigpipe);
  close(pipe_ends[1]);
  std::string seen;
  char buffer[4096];
  while (seen.size() < 200000) {
    const ssize_t got = read(pipe_ends[0], buffer, sizeof buffer);
    if (got <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(got));
  }
  EXPECT_NE(seen.find("{\"nummer\":1,"), std::string::npos);
  close(pipe_ends[0]);
  return wait_for(pid);
}

TEST(SheetLostOutput, ReaderGoneWithSigpipeAtItsDefault) {
  const Ending ending = reader_goes_away(false);
  EXPECT_TRUE(ending.signaled);
  EXPECT_EQ(ending.code, SIGPIPE);
}

TEST(SheetLostOutput, ReaderGoneWithSigpipeIgnored) {
  const Ending ending = reader_goes_away(true);
  EXPECT_FALSE(ending.signaled);
  EXPECT_EQ(ending.code, 1);
}

TEST(SheetLostOutput, FullDisk) {
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  const pid_t pid = start(full, true);
  close(full);
  const Ending ending = wait_for(pid);
  EXPECT_FALSE(ending.signaled);
  EXPECT_EQ(ending.code, 1);
}

}  // namespace
