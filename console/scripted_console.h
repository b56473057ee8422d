// Fake consoles for tests: scripted input, a transcript of the output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_input.h"
#include "console/console_output.h"

namespace aufgaben {

// A terminal in a test. Each read hands over the next scripted chunk, as a terminal hands over
// one typed line per read (a chunk longer than the read's capacity takes several reads). When
// the script is used up, the input has ended. Everything written is kept as the transcript, and
// each read notes how far the transcript had come: what was on screen while the program waited.
class ScriptedConsole final : public InputSource, public OutputSink {
 public:
  explicit ScriptedConsole(std::vector<std::string> chunks = {});

  std::size_t read(char* buffer, std::size_t capacity) override;
  bool write(std::string_view bytes) override;

  // From now on, writes fail once the transcript would grow beyond `bytes`.
  void fail_output_beyond(std::size_t bytes) { output_limit_ = bytes; }

  const std::string& transcript() const { return transcript_; }
  // The screen at each wait: the transcript when each read that delivered input was made.
  std::vector<std::string> screens() const;
  // How many reads found the script used up. Sticky end of input keeps this at most 1.
  int reads_at_end() const { return reads_at_end_; }

 private:
  std::vector<std::string> chunks_;
  std::size_t next_chunk_ = 0;
  std::size_t offset_in_chunk_ = 0;
  std::vector<std::size_t> waits_;
  int reads_at_end_ = 0;
  std::string transcript_;
  std::size_t output_limit_ = std::numeric_limits<std::size_t>::max();
};

// Input streamed from repeated pieces, without ever holding it whole: for inputs of hundreds of
// megabytes. Each read fills the buffer as far as it goes.
class RepeatedInput final : public InputSource {
 public:
  struct Piece {
    std::string text;
    std::uint64_t times = 1;
  };
  explicit RepeatedInput(std::vector<Piece> pieces) : pieces_(std::move(pieces)) {}
  std::size_t read(char* buffer, std::size_t capacity) override;

 private:
  std::vector<Piece> pieces_;
  std::size_t piece_ = 0;
  std::uint64_t repetition_ = 0;
  std::size_t offset_ = 0;
};

// Splits `text` after each line end, as a terminal hands typed lines over; a last line without
// a line end stays a line of its own.
std::vector<std::string> split_lines(std::string_view text);

// A transcript sink that keeps everything, and the size of each write.
class TranscriptOutput final : public OutputSink {
 public:
  bool write(std::string_view bytes) override {
    text.append(bytes);
    write_sizes.push_back(bytes.size());
    return true;
  }
  std::string text;
  std::vector<std::size_t> write_sizes;
};

// The console stream pair over a scripted console, as the program's entry builds it over the
// real one.
struct FakeTerminal {
  explicit FakeTerminal(std::vector<std::string> chunks = {}) : console(std::move(chunks)) {}
  ScriptedConsole console;
  ConsoleOutput output{console};
  ConsoleInput input{console, output};
};

}  // namespace aufgaben
