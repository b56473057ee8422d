// The program's side of standard input: one buffered stream shared by every read.
#pragma once

#include <cstddef>
#include <memory>

#include "console/console_output.h"

namespace aufgaben {

// Where the console's bytes come from: standard input in the program, a script in tests.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // Reads at most `capacity` (>= 2) bytes into `buffer`, waiting as the operating system does:
  // at a terminal until a line has been typed, from a pipe until some bytes have arrived.
  // Returns how many bytes were read; 0 means that the input has ended.
  virtual std::size_t read(char* buffer, std::size_t capacity) = 0;
};

// The one input stream of the dialogue. Bytes that one read leaves are taken by the next.
// It asks the source for more only when nothing is pending, and flushes `output` first, so
// that every text is visible while the program waits. End of input is sticky: once the source
// has reported it, no read asks again. When the output is lost, nobody can see a question, so
// the input counts as ended too.
class ConsoleInput {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;
  static constexpr int kEnd = -1;

  ConsoleInput(InputSource& source, ConsoleOutput& output);
  ConsoleInput(const ConsoleInput&) = delete;
  ConsoleInput& operator=(const ConsoleInput&) = delete;

  // The next byte (0..255) without taking it, or kEnd at end of input.
  int peek() {
    if (position_ == size_ && !refill()) return kEnd;
    return static_cast<unsigned char>(buffer_[position_]);
  }
  // Takes the next byte (0..255), or returns kEnd at end of input.
  int get() {
    const int c = peek();
    if (c != kEnd) {
      ++position_;
      after_line_end_ = c == '\n';
    }
    return c;
  }
  // Takes bytes through the next line end, or to the end of input, reading on as needed.
  void skip_line();
  // True when nothing is pending and the last byte taken ended a line (or none was taken yet):
  // the next read would have to wait for a new line.
  bool at_line_start() const { return position_ == size_ && after_line_end_; }
  bool ended() const { return ended_; }

 private:
  bool refill();

  InputSource& source_;
  ConsoleOutput& output_;
  std::unique_ptr<char[]> buffer_;
  std::size_t position_ = 0;
  std::size_t size_ = 0;
  bool after_line_end_ = true;
  bool ended_ = false;
};

}  // namespace aufgaben
