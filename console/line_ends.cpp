/*
 * Converts between CR LF on the wire and LF in the program, for reading and for writing.
 */
#include "console/line_ends.h"

namespace aufgaben {

std::size_t CrLfInput::read(char* buffer, std::size_t capacity) {
  while (!ended_) {
    std::size_t size = 0;
    if (held_cr_) {
      buffer[size++] = '\r';
      held_cr_ = false;
    }
    const std::size_t got = inner_.read(buffer + size, capacity - size);
    if (got == 0) {
      ended_ = true;
      return size;
    }
    size += got;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < size; ++i) {
      if (buffer[i] == '\r') {
        if (i + 1 == size) {
          held_cr_ = true;
          break;
        }
        if (buffer[i + 1] == '\n') continue;
      }
      buffer[kept++] = buffer[i];
    }
    // When the read held only a CR, nothing is kept and the loop reads again, since returning 0
    // would mean end of input.
    if (kept > 0) return kept;
  }
  return 0;
}

bool CrLfOutput::write(std::string_view bytes) {
  std::size_t size = 0;
  for (char c : bytes) {
    if (size + 2 > buffer_.size()) {
      if (!inner_.write(std::string_view(buffer_.data(), size))) return false;
      size = 0;
    }
    if (c == '\n') buffer_[size++] = '\r';
    buffer_[size++] = c;
  }
  return size == 0 || inner_.write(std::string_view(buffer_.data(), size));
}

}  // namespace aufgaben
