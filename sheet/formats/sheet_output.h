// The stream a sheet is written to, through a buffer of its own: every piece of a sheet is
// appended to memory and handed to the std::ostream in large blocks, so that writing costs what
// the bytes cost, not a stream call per number. Whole numbers are written without building a
// string first.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

namespace aufgaben {

class SheetOutput {
 public:
  // Blocks of about this many bytes go to the stream at once.
  static constexpr std::size_t kBlock = 64 * 1024;

  explicit SheetOutput(std::ostream& out) : out_(out) { buffer_.reserve(kBlock + 4096); }
  SheetOutput(const SheetOutput&) = delete;
  SheetOutput& operator=(const SheetOutput&) = delete;
  ~SheetOutput() { flush(); }

  SheetOutput& operator<<(std::string_view text) {
    buffer_.append(text);
    if (buffer_.size() >= kBlock) flush();
    return *this;
  }
  SheetOutput& operator<<(const char* text) { return *this << std::string_view(text); }
  SheetOutput& operator<<(const std::string& text) { return *this << std::string_view(text); }
  SheetOutput& operator<<(char c) {
    buffer_.push_back(c);
    return *this;
  }
  // Whole numbers in decimal, as std::ostream writes them.
  template <typename T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, char> &&
           !std::is_same_v<T, bool>) SheetOutput&
  operator<<(T value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return *this << std::string_view(digits, static_cast<std::size_t>(end - digits));
  }
  // A double as std::ostream writes it by default: six significant digits, trailing zeros
  // dropped.
  SheetOutput& operator<<(double value) {
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%g", value);
    return *this << std::string_view(text, static_cast<std::size_t>(length));
  }

  // The buffer handed to the stream; false when the stream has failed.
  bool flush() {
    if (!buffer_.empty()) {
      out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
      buffer_.clear();
    }
    return out_.good();
  }
  // Whether everything handed to the stream so far was written.
  bool good() const { return out_.good(); }

 private:
  std::ostream& out_;
  std::string buffer_;
};

}  // namespace aufgaben
