// The built aufgabenblatt when its output can no longer be written, as aufgabengenerator's
// tests hold that program to it: a reader that goes away ends it by SIGPIPE, as it ends other
// Unix programs, or, with SIGPIPE ignored, with status 1 at once; a full disk with status 1.
// Where it sees the lost write, one German line on stderr says so, and nothing else: not the
// notes about a sheet that nobody got, for a sheet, --help, --version and --zaehlen alike.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// A whole pool of 2.7 million exercises, 486 MB of JSON: far more than a pipe holds.
const std::vector<const char*> kLongListing = {"--grenzen=-300,300", "--format=json"};

constexpr std::string_view kLostLine =
    "aufgabenblatt: die Ausgabe konnte nicht geschrieben werden\n";

// The program with `arguments`, its standard output on `output_fd` and its standard error on
// `error_fd`.
pid_t start(const std::vector<const char*>& arguments, int output_fd, int error_fd,
            bool ignore_sigpipe) {
  std::vector<const char*> argv = {"aufgabenblatt"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGPIPE, ignore_sigpipe ? SIG_IGN : SIG_DFL);
    dup2(output_fd, 1);
    dup2(error_fd, 2);
    execv(AUFGABENBLATT_PATH, const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  return pid;
}

// How the child ended, within thirty seconds; -1 when it did not; and its standard error.
struct Ending {
  bool signaled = false;
  int code = -1;  // the signal or the status
  std::string said;
};
Ending wait_for(pid_t pid, int error_read) {
  Ending ending;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return ending;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  char buffer[4096];
  for (ssize_t got; (got = read(error_read, buffer, sizeof buffer)) > 0;) {
    ending.said.append(buffer, static_cast<std::size_t>(got));
  }
  close(error_read);
  if (WIFSIGNALED(status)) {
    ending.signaled = true;
    ending.code = WTERMSIG(status);
  } else {
    ending.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return ending;
}

// The program with its output into `output_fd`, its standard error into a pipe that is read
// once it has ended (one line fits the pipe).
Ending run_into(const std::vector<const char*>& arguments, int output_fd, bool ignore_sigpipe) {
  int error[2];
  EXPECT_EQ(pipe2(error, O_CLOEXEC), 0);
  const pid_t pid = start(arguments, output_fd, error[1], ignore_sigpipe);
  close(error[1]);
  return wait_for(pid, error[0]);
}

Ending into_full_disk(const std::vector<const char*>& arguments) {
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  EXPECT_GE(full, 0);
  const Ending ending = run_into(arguments, full, true);
  close(full);
  return ending;
}

Ending reader_goes_away(bool ignore_sigpipe) {
  int pipe_ends[2];
  EXPECT_EQ(pipe2(pipe_ends, O_CLOEXEC), 0);
  int error[2];
  EXPECT_EQ(pipe2(error, O_CLOEXEC), 0);
  const pid_t pid = start(kLongListing, pipe_ends[1], error[1], ignore_sigpipe);
  close(pipe_ends[1]);
  close(error[1]);
  std::string seen;
  char buffer[4096];
  while (seen.size() < 200000) {
    const ssize_t got = read(pipe_ends[0], buffer, sizeof buffer);
    if (got <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(got));
  }
  EXPECT_NE(seen.find("{\"nummer\":1,"), std::string::npos);
  close(pipe_ends[0]);
  return wait_for(pid, error[0]);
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
  // The listing's note ("das Blatt enthält 2737081 Aufgaben.") would be untrue.
  EXPECT_EQ(ending.said, kLostLine);
}

TEST(SheetLostOutput, FullDiskSaysSoForEveryKindOfOutput) {
  const std::vector<std::vector<const char*>> runs = {
      kLongListing,
      {"--help"},
      {"--version"},
      {"--zaehlen"},
      // Fewer exercises than asked: the note that the sheet holds them all stays unsaid.
      {"--anzahl=100", "--seed=1"},
  };
  for (const std::vector<const char*>& arguments : runs) {
    const Ending ending = into_full_disk(arguments);
    EXPECT_FALSE(ending.signaled) << arguments[0];
    EXPECT_EQ(ending.code, 1) << arguments[0];
    EXPECT_EQ(ending.said, kLostLine) << arguments[0];
  }
}

// Written output ends with 0, and its notes are said.
TEST(SheetLostOutput, WrittenOutputSaysItsNotes) {
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(null, 0);
  const Ending ending = run_into({"--anzahl=100", "--seed=1"}, null, true);
  close(null);
  EXPECT_EQ(ending.code, 0);
  EXPECT_EQ(ending.said,
            "aufgabenblatt: es gibt nur 57 Aufgaben, nicht 100; das Blatt enthält alle.\n");
}

}  // namespace
