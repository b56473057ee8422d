// The stream a sheet is written to, through a buffer of its own: every piece of a sheet is
// copied into one block of memory and handed to the std::ostream in large blocks, so that
// writing costs what the bytes cost, not a stream call per number. Whole numbers are written
// straight into the block, without building a string first.
#pragma once

#include <cassert>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

#include "search/whole_numbers.h"
#include "sheet/formats/number_text.h"

namespace aufgaben {

class SheetOutput {
 public:
  // Blocks of about this many bytes go to the stream at once; the block has room for twice as
  // many, so that a piece rarely has to wait for a write.
  static constexpr std::size_t kBlock = 64 * 1024;
  static constexpr std::size_t kCapacity = 2 * kBlock;
  // The most a whole number takes in decimal: 39 digits and the sign of an Int128.
  static constexpr std::size_t kNumberRoom = 40;

  explicit SheetOutput(std::ostream& out) : out_(out), block_(new char[kCapacity]) {}
  SheetOutput(const SheetOutput&) = delete;
  SheetOutput& operator=(const SheetOutput&) = delete;
  ~SheetOutput() { flush(); }

  SheetOutput& operator<<(std::string_view text) {
    if (text.size() > kCapacity - size_) {
      flush();
      if (text.size() > kCapacity) {
        out_.write(text.data(), static_cast<std::streamsize>(text.size()));
        return *this;
      }
    }
    std::memcpy(block_.get() + size_, text.data(), text.size());
    size_ += text.size();
    if (size_ >= kBlock) flush();
    return *this;
  }
  SheetOutput& operator<<(const char* text) { return *this << std::string_view(text); }
  SheetOutput& operator<<(const std::string& text) { return *this << std::string_view(text); }
  SheetOutput& operator<<(char c) {
    if (size_ == kCapacity) flush();
    block_[size_++] = c;
    return *this;
  }
  // Whole numbers in decimal, as std::ostream writes them.
  template <typename T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, char> &&
           !std::is_same_v<T, bool>) SheetOutput&
  operator<<(T value) {
    char* at = room(kNumberRoom);
    size_ = static_cast<std::size_t>(std::to_chars(at, at + kNumberRoom, value).ptr - block_.get());
    return *this;
  }
  // An Int128 in decimal with a leading '-' when negative.
  SheetOutput& write_decimal(Int128 value) {
    if (fits_64(value)) return *this << static_cast<std::int64_t>(value);
    char* at = room(kNumberRoom);
    if (value < 0) *at++ = '-';
    commit(write_magnitude(at, value < 0 ? -value : value));
    return *this;
  }
  // A double as std::ostream writes it by default: six significant digits, trailing zeros
  // dropped.
  SheetOutput& operator<<(double value) {
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%g", value);
    return *this << std::string_view(text, static_cast<std::size_t>(length));
  }

  // Room for `n` <= kCapacity more bytes: where to write them; commit(end) then takes them up to
  // `end`. For pieces that write many small parts at once.
  char* reserve(std::size_t n) {
    assert(n <= kCapacity);
    return room(n);
  }
  void commit(char* end) {
    size_ = static_cast<std::size_t>(end - block_.get());
    assert(size_ <= kCapacity);
    if (size_ >= kBlock) flush();
  }
  // The block handed to the stream; false when the stream has failed.
  bool flush() {
    if (size_ > 0) {
      out_.write(block_.get(), static_cast<std::streamsize>(size_));
      size_ = 0;
    }
    return out_.good();
  }
  // Whether everything handed to the stream so far was written.
  bool good() const { return out_.good(); }

 private:
  // Where `n` <= kCapacity more bytes may be written.
  char* room(std::size_t n) {
    if (n > kCapacity - size_) flush();
    return block_.get() + size_;
  }
  std::ostream& out_;
  std::unique_ptr<char[]> block_;
  std::size_t size_ = 0;
};

}  // namespace aufgaben
