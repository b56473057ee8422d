// The built program at a real terminal: a pseudo-terminal in line mode, typed at as a person
// types, one line at a time.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>

#include "entry/pinned_texts_testing.h"

namespace {

using aufgaben::pinned::kFinal;
using aufgaben::pinned::kPause;
constexpr std::string_view kQuestion = aufgaben::pinned::kQuestionEnd;

// Runs the built program on a pseudo-terminal: forkpty makes the terminal's other side the child's
// standard streams, and the test types into and reads from master_. Everything read is kept in
// output_, so each count is taken over the whole output so far.
class TerminalSession {
 public:
  TerminalSession() {
    pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      termios mode;
      // Descriptor 0 is already the pseudo-terminal here; the modes are set before exec so that
      // the program starts with them.
      tcgetattr(0, &mode);
      mode.c_lflag &= ~static_cast<tcflag_t>(ECHO);   // keep the transcript free of typing
      mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);  // and of the terminal's CR LF
      tcsetattr(0, TCSANOW, &mode);
      execl(AUFGABENGENERATOR_PATH, "aufgabengenerator", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~TerminalSession() {
    // A child not reaped by exit_status is killed, so a failed test leaves no process behind.
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  bool started() const { return pid_ > 0; }

  void type(std::string_view line) {
    ASSERT_EQ(write(master_, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  }

  // Reads until the output holds `needle` `times` times in all; false after ten seconds.
  bool read_until(std::string_view needle, int times = 1) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Each pass rescans the whole output; the deadline is shared by all reads, not reset for each
    // read.
    while (count(needle) < times) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      // read_some fails on a timeout or on a read that returns no bytes, and either ends the wait.
      if (left.count() <= 0 || !read_some(static_cast<int>(left.count()))) return false;
    }
    return true;
  }

  // True when the program writes nothing more for a while and is still running: it waits.
  bool waits(int milliseconds = 100) {
    const std::size_t before = output_.size();
    // Reads at most one chunk; any new byte, or a child that has exited, means it does not wait.
    read_some(milliseconds);
    return output_.size() == before && waitpid(pid_, nullptr, WNOHANG) == 0;
  }

  int exit_status() {
    int status = 0;
    if (waitpid(pid_, &status, 0) != pid_) return -1;
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  int count(std::string_view needle) const {
    int n = 0;
    // Searching again from one past each hit counts overlapping occurrences too.
    for (std::size_t at = output_.find(needle); at != std::string::npos;
         at = output_.find(needle, at + 1)) {
      ++n;
    }
    return n;
  }
  const std::string& output() const { return output_; }

 private:
  bool read_some(int timeout_ms) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0) return false;
    char buffer[4096];
    const ssize_t got = read(master_, buffer, sizeof buffer);
    if (got <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(got));
    return true;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  std::string output_;
};

TEST(Terminal, WaitsAtTheQuestionAtEachPauseAndAtTheEnd) {
  TerminalSession session;
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.read_until(kQuestion));
  EXPECT_TRUE(session.waits());
  EXPECT_EQ(session.count(kPause), 0);

  session.type("n\n");  // its line end serves the first pause
  ASSERT_TRUE(session.read_until(kPause, 2));
  EXPECT_TRUE(session.waits());
  EXPECT_EQ(session.count(kPause), 2);
  // Each Enter serves exactly one pause: one more block appears and the program waits again; the
  // shorter 20 ms check keeps the 200 rounds quick.
  for (int block = 3; block <= 202; ++block) {
    session.type("\n");
    ASSERT_TRUE(session.read_until(kPause, block)) << block;
    ASSERT_TRUE(session.waits(20)) << block;
    ASSERT_EQ(session.count(kPause), block);
  }
  // This Enter serves the pause after block 202; the closing follows and waits for its own line.
  session.type("\n");
  ASSERT_TRUE(session.read_until(kFinal));
  EXPECT_NE(session.output().find(aufgaben::pinned::closing(202)), std::string::npos);
  EXPECT_TRUE(session.waits());
  session.type("\n");
  EXPECT_EQ(session.exit_status(), 0);
}

TEST(Terminal, EachPromptOfTheEntryWaitsForItsLine) {
  TerminalSession session;
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.read_until(kQuestion));
  session.type("j\n");
  const char* prompts[] = {"x1-Koordinate", "x2-Koordinate", "x3-Koordinate", "w1-Koordinate",
                           "w2-Koordinate", "w3-Koordinate", "untere",        "obere"};
  const char* values[] = {"0\n", "0\n", "0\n", "1\n", "0\n", "0\n", "-1\n", "1\n"};
  for (int i = 0; i < 8; ++i) {
    ASSERT_TRUE(session.read_until(prompts[i])) << prompts[i];
    EXPECT_TRUE(session.waits()) << prompts[i];
    session.type("\n");  // an empty line does not end the wait
    EXPECT_TRUE(session.waits()) << prompts[i];
    // The next prompt must not be out before this value is typed.
    if (i + 1 < 8) {
      EXPECT_EQ(session.count(prompts[i + 1]), 0);
    }
    session.type(values[i]);
  }
  // The entry took its line ends, so the first pause waits.
  ASSERT_TRUE(session.read_until(kPause));
  EXPECT_TRUE(session.waits());
  EXPECT_EQ(session.count(kPause), 1);
  // A at the origin, w = (1, 0, 0) and the range -1..1 give 36 blocks; each block after the first
  // needs one Enter.
  for (int block = 2; block <= 36; ++block) {
    session.type("\n");
    ASSERT_TRUE(session.read_until(kPause, block)) << block;
  }
  session.type("\n");
  ASSERT_TRUE(session.read_until(kFinal));
  EXPECT_NE(session.output().find(aufgaben::pinned::closing(36)), std::string::npos);
  session.type("\n");
  EXPECT_EQ(session.exit_status(), 0);
}

}  // namespace
