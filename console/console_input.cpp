#include "console/console_input.h"

namespace aufgaben {

ConsoleInput::ConsoleInput(InputSource& source, ConsoleOutput& output)
    : source_(source), output_(output), buffer_(std::make_unique<char[]>(kBufferSize)) {}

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
