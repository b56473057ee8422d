#include "console/console_output.h"

#include <charconv>
#include <cmath>

namespace aufgaben {
namespace {

constexpr std::string_view kWholePlaceholder = "%.0f";
constexpr std::string_view kIntegerPlaceholder = "%d";
// "%.0f" of the largest double has 309 digits.
constexpr std::size_t kLongestNumber = 320;

}  // namespace

ConsoleOutput::ConsoleOutput(OutputSink& sink)
    : sink_(sink), buffer_(std::make_unique<char[]>(kBufferSize)) {}

void ConsoleOutput::print(std::string_view text_template,
                          std::initializer_list<TemplateNumber> numbers) {
  const TemplateNumber* next = numbers.begin();
  while (!text_template.empty()) {
    const std::size_t percent = text_template.find('%');
    write(text_template.substr(0, percent));
    if (percent == std::string_view::npos) return;
    text_template.remove_prefix(percent);
    std::size_t placeholder = 1;
    if (text_template.starts_with(kWholePlaceholder)) {
      placeholder = kWholePlaceholder.size();
    } else if (text_template.starts_with(kIntegerPlaceholder)) {
      placeholder = kIntegerPlaceholder.size();
    } else {
      write("%");
      text_template.remove_prefix(1);
      continue;
    }
    text_template.remove_prefix(placeholder);
    if (next == numbers.end()) continue;
    if (next->is_integer()) {
      append_integer(next->integer());
    } else {
      append_whole(next->real());
    }
    ++next;
  }
}

void ConsoleOutput::write(std::string_view text) {
  if (lost_) return;
  if (text.size() > kBufferSize) {
    if (flush() && !sink_.write(text)) lost_ = true;
    return;
  }
  reserve(text.size());
  if (lost_) return;
  text.copy(buffer_.get() + size_, text.size());
  size_ += text.size();
}

bool ConsoleOutput::flush() {
  if (lost_) return false;
  if (size_ > 0 && !sink_.write(std::string_view(buffer_.get(), size_))) lost_ = true;
  size_ = 0;
  return !lost_;
}

void ConsoleOutput::reserve(std::size_t bytes) {
  if (kBufferSize - size_ < bytes) flush();
}

void ConsoleOutput::append_integer(std::int64_t value) {
  reserve(kLongestNumber);
  if (lost_) return;
  char* end = buffer_.get() + kBufferSize;
  size_ = static_cast<std::size_t>(std::to_chars(buffer_.get() + size_, end, value).ptr -
                                   buffer_.get());
}

// Writes `value` as printf's "%.0f" does: rounded to a whole number, no decimal point.
void ConsoleOutput::append_whole(double value) {
  reserve(kLongestNumber);
  if (lost_) return;
  char* begin = buffer_.get() + size_;
  char* end = buffer_.get() + kBufferSize;
  char* written;
  // Every value the program shows is a whole number of moderate size: the fast path.
  if (value == std::trunc(value) && std::fabs(value) < 0x1p63) {
    written = begin;
    if (value == 0 && std::signbit(value)) *written++ = '-';
    written = std::to_chars(written, end, static_cast<std::int64_t>(value)).ptr;
  } else {
    written = std::to_chars(begin, end, value, std::chars_format::fixed, 0).ptr;
  }
  size_ = static_cast<std::size_t>(written - buffer_.get());
}

}  // namespace aufgaben
