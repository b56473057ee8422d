// The built program as a child process, for the tests that run it: started on descriptors of
// the test's choosing, and waited for with a deadline.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace aufgaben {

struct Outcome {
  bool ended = false;  // within the time allowed
  bool signaled = false;
  int signal = 0;
  int status = -1;
};

// Waits up to thirty seconds for `pid` to end; kills it after that.
inline Outcome wait_for(pid_t pid) {
  Outcome outcome;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return outcome;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  outcome.ended = true;
  outcome.signaled = WIFSIGNALED(status);
  outcome.signal = outcome.signaled ? WTERMSIG(status) : 0;
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

// Everything that can still be read from `fd`, until its writers have closed it.
inline std::string read_all(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

// Starts the program with `input_fd` and `output_fd` as its standard input and output, and
// `error_fd` as its standard error where one is given (else the test's), with SIGPIPE at its
// default or ignored.
inline pid_t start_program(int input_fd, int output_fd, bool ignore_sigpipe, int error_fd = -1) {
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGPIPE, ignore_sigpipe ? SIG_IGN : SIG_DFL);
    dup2(input_fd, 0);
    dup2(output_fd, 1);
    if (error_fd >= 0) dup2(error_fd, 2);
    execl(AUFGABENGENERATOR_PATH, "aufgabengenerator", static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

}  // namespace aufgaben
