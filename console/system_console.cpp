#include "console/system_console.h"

#include <cerrno>

#include "console/line_ends.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace aufgaben {
namespace {

// What a descriptor is waited for when it is not ready yet.
enum class Ready { kToRead, kToWrite };

#ifdef _WIN32
int read_fd(int fd, char* buffer, std::size_t capacity) {
  return _read(fd, buffer, static_cast<unsigned>(capacity > 0x10000 ? 0x10000 : capacity));
}
int write_fd(int fd, const char* bytes, std::size_t size) {
  return _write(fd, bytes, static_cast<unsigned>(size > 0x10000 ? 0x10000 : size));
}
// Only a real failure ends input or output; an interruption is retried.
bool retry(int error, int, Ready) { return error == EINTR; }
#else
long read_fd(int fd, char* buffer, std::size_t capacity) { return ::read(fd, buffer, capacity); }
long write_fd(int fd, const char* bytes, std::size_t size) { return ::write(fd, bytes, size); }

// A descriptor that another process left non-blocking (the flag belongs to the open file, which
// parent and child share) answers "not yet" with EAGAIN: wait until it is ready, then go on.
// Only a real failure (EPIPE, ENOSPC, EBADF, ...) ends input or output.
bool retry(int error, int fd, Ready wanted) {
  if (error == EINTR) return true;
  if (error != EAGAIN && error != EWOULDBLOCK) return false;
  pollfd ready{fd, static_cast<short>(wanted == Ready::kToRead ? POLLIN : POLLOUT), 0};
  while (::poll(&ready, 1, -1) < 0) {
    if (errno != EINTR) return false;
  }
  return true;
}
#endif

// File descriptor 0. A failed read (a closed or unreadable descriptor) counts as end of input.
class DescriptorInput final : public InputSource {
 public:
  std::size_t read(char* buffer, std::size_t capacity) override {
    while (true) {
      const auto got = read_fd(0, buffer, capacity);
      if (got >= 0) {
#ifdef _WIN32
        // Ctrl-Z at the start of a console line ends the input, as in text mode.
        if (got > 0 && buffer[0] == '\x1a' && _isatty(0)) return 0;
#endif
        return static_cast<std::size_t>(got);
      }
      if (!retry(errno, 0, Ready::kToRead)) return 0;
    }
  }
};

// File descriptor 1. Writes everything, retrying after interruptions and short writes, and
// waiting where the descriptor is not ready.
class DescriptorOutput final : public OutputSink {
 public:
  bool write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const auto written = write_fd(1, bytes.data(), bytes.size());
      if (written > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(written));
      } else if (written == 0) {
        return false;
      } else if (!retry(errno, 1, Ready::kToWrite)) {
        return false;
      }
    }
    return true;
  }
};

}  // namespace

#ifdef _WIN32
struct SystemConsole::Streams {
  Streams() {
    _setmode(0, _O_BINARY);
    _setmode(1, _O_BINARY);
  }
  DescriptorInput descriptor_input;
  DescriptorOutput descriptor_output;
  CrLfInput input{descriptor_input};
  CrLfOutput output{descriptor_output};
};
#else
struct SystemConsole::Streams {
  DescriptorInput input;
  DescriptorOutput output;
};
#endif

SystemConsole::SystemConsole() : streams_(std::make_unique<Streams>()) {}
SystemConsole::~SystemConsole() = default;

InputSource& SystemConsole::input() { return streams_->input; }
OutputSink& SystemConsole::output() { return streams_->output; }

}  // namespace aufgaben
