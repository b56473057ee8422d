/*
 * Implements line skipping and refilling for ConsoleInput; each refill flushes the output first,
 * and a failed flush or an empty read becomes a lasting end.
 */
#include "console/console_input.h"

#include <cstring>

namespace aufgaben {

ConsoleInput::ConsoleInput(InputSource& source, ConsoleOutput& output)
    : source_(source), output_(output), buffer_(std::make_unique<char[]>(kBufferSize)) {}

void ConsoleInput::skip_line() {
  while (position_ < size_ || refill()) {
    const char* begin = buffer_.get() + position_;
    // With no line end pending, all pending bytes are taken and the search goes on after the next
    // refill.
    const void* line_end = std::memchr(begin, '\n', size_ - position_);
    if (line_end != nullptr) {
      position_ += static_cast<std::size_t>(static_cast<const char*>(line_end) - begin) + 1;
      after_line_end_ = true;
      return;
    }
    position_ = size_;
    after_line_end_ = false;
  }
}

bool ConsoleInput::refill() {
  if (ended_) return false;
  position_ = size_ = 0;
  if (!output_.flush()) {
    ended_ = true;
    return false;
  }
  size_ = source_.read(buffer_.get(), kBufferSize);
  if (size_ > kBufferSize) size_ = kBufferSize;
  ended_ = size_ == 0;
  return !ended_;
}

}  // namespace aufgaben
