/*
 * Implements the test consoles: a scripted terminal that hands out chunks while keeping its
 * transcript and waits, a streamed input of repeated pieces, and a line splitter.
 */
#include "console/scripted_console.h"

#include <algorithm>

namespace aufgaben {

ScriptedConsole::ScriptedConsole(std::vector<std::string> chunks) : chunks_(std::move(chunks)) {}

std::size_t ScriptedConsole::read(char* buffer, std::size_t capacity) {
  // Used-up and empty chunks are passed over, so an empty chunk never yields a 0 that would read
  // as end of input.
  while (next_chunk_ < chunks_.size() && offset_in_chunk_ == chunks_[next_chunk_].size()) {
    ++next_chunk_;
    offset_in_chunk_ = 0;
  }
  if (next_chunk_ == chunks_.size()) {
    ++reads_at_end_;
    return 0;
  }
  // A wait is noted only when a chunk is begun, so a chunk split over several reads gives one
  // screen.
  if (offset_in_chunk_ == 0) waits_.push_back(transcript_.size());
  const std::string& chunk = chunks_[next_chunk_];
  const std::size_t size = std::min(capacity, chunk.size() - offset_in_chunk_);
  chunk.copy(buffer, size, offset_in_chunk_);
  offset_in_chunk_ += size;
  return size;
}

bool ScriptedConsole::write(std::string_view bytes) {
  // A write that would pass the limit appends nothing.
  if (transcript_.size() + bytes.size() > output_limit_) return false;
  transcript_.append(bytes);
  return true;
}

std::vector<std::string> ScriptedConsole::screens() const {
  std::vector<std::string> screens;
  for (std::size_t size : waits_) screens.push_back(transcript_.substr(0, size));
  return screens;
}

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    // With no line end left, find gives npos and min stops at the last byte: "a\nb" gives "a\n",
    // then "b".
    const std::size_t end = std::min(text.find('\n'), text.size() - 1);
    lines.emplace_back(text.substr(0, end + 1));
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::size_t RepeatedInput::read(char* buffer, std::size_t capacity) {
  std::size_t size = 0;
  while (size < capacity && piece_ < pieces_.size()) {
    const Piece& piece = pieces_[piece_];
    // A piece with zero repetitions or empty text is passed over, so the loop never stalls on it.
    if (repetition_ == piece.times || piece.text.empty()) {
      ++piece_;
      repetition_ = 0;
      offset_ = 0;
      continue;
    }
    const std::size_t n = std::min(capacity - size, piece.text.size() - offset_);
    piece.text.copy(buffer + size, n, offset_);
    size += n;
    offset_ += n;
    if (offset_ == piece.text.size()) {
      offset_ = 0;
      ++repetition_;
    }
  }
  return size;
}

}  // namespace aufgaben
