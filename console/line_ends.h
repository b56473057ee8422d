// The Windows console's line ends: CR LF on the wire, LF inside the program.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "console/console_input.h"
#include "console/console_output.h"

namespace aufgaben {

// Delivers the bytes of `inner` with every CR LF pair turned into one LF. A lone CR stays.
// A CR at the end of a read is held back until the next byte shows whether an LF follows.
class CrLfInput final : public InputSource {
 public:
  explicit CrLfInput(InputSource& inner) : inner_(inner) {}
  std::size_t read(char* buffer, std::size_t capacity) override;

 private:
  InputSource& inner_;
  bool held_cr_ = false;
  bool ended_ = false;
};

// Hands the bytes to `inner` with every LF written as CR LF.
class CrLfOutput final : public OutputSink {
 public:
  explicit CrLfOutput(OutputSink& inner) : inner_(inner) {}
  bool write(std::string_view bytes) override;

 private:
  OutputSink& inner_;
  std::array<char, 16 * 1024> buffer_;
};

}  // namespace aufgaben
