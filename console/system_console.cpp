#include "console/system_console.h"

#include <cerrno>

#include "console/line_ends.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace aufgaben {
namespace {

#ifdef _WIN32
int read_fd(int fd, char* buffer, std::size_t capacity) {
  return _read(fd, buffer, static_cast<unsigned>(capacity > 0x10000 ? 0x10000 : capacity));
}
int write_fd(int fd, const char* bytes, std::size_t size) {
  return _write(fd, bytes, static_cast<unsigned>(size > 0x10000 ? 0x10000 : size));
}
#else
long read_fd(int fd, char* buffer, std::size_t capacity) { return ::read(fd, buffer, capacity); }
long write_fd(int fd, const char* bytes, std::size_t size) { return ::write(fd, bytes, size); }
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
      if (errno != EINTR) return 0;
    }
  }
};

// File descriptor 1. Writes everything, retrying after interruptions and short writes.
class DescriptorOutput final : public OutputSink {
 public:
  bool write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const auto written = write_fd(1, bytes.data(), bytes.size());
      if (written > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(written));
      } else if (written == 0 || errno != EINTR) {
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
