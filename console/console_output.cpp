#include "console/console_output.h"

#include <charconv>
#include <cmath>

namespace aufgaben {

char* format_number(char* out, const TemplateNumber& number) {
  char* const end = out + kLongestNumber;
  if (number.is_integer()) return std::to_chars(out, end, number.integer()).ptr;
  const double value = number.real();
  // Every value the program shows is a whole number of moderate size: the fast path.
  if (value > -0x1p63 && value < 0x1p63 &&
      static_cast<double>(static_cast<std::int64_t>(value)) == value) {
    if (value == 0 && std::signbit(value)) *out++ = '-';
    return std::to_chars(out, end, static_cast<std::int64_t>(value)).ptr;
  }
  return std::to_chars(out, end, value, std::chars_format::fixed, 0).ptr;
}

namespace {

// The one walk through a template: each literal piece to `text`, each number to `number`.
// A placeholder without a number is dropped.
template <typename Text, typename Number>
void fill(const TextTemplate& text, std::initializer_list<TemplateNumber> numbers, Text&& on_text,
          Number&& on_number) {
  const TemplateNumber* next = numbers.begin();
  for (int i = 0; i < text.placeholders(); ++i) {
    on_text(text.piece(i));
    if (next != numbers.end()) on_number(*next++);
  }
  on_text(text.piece(text.placeholders()));
}

}  // namespace

void append_template(std::string& result, const TextTemplate& text,
                     std::initializer_list<TemplateNumber> numbers) {
  fill(
      text, numbers, [&](std::string_view piece) { result += piece; },
      [&](const TemplateNumber& number) {
        char digits[kLongestNumber];
        result.append(digits, format_number(digits, number));
      });
}

ConsoleOutput::ConsoleOutput(OutputSink& sink)
    : sink_(sink), buffer_(std::make_unique<char[]>(kBufferSize)) {}

void ConsoleOutput::print(const TextTemplate& text, std::initializer_list<TemplateNumber> numbers) {
  fill(
      text, numbers, [&](std::string_view piece) { write(piece); },
      [&](const TemplateNumber& number) {
        if (kBufferSize - size_ < kLongestNumber && !flush()) return;
        size_ =
            static_cast<std::size_t>(format_number(buffer_.get() + size_, number) - buffer_.get());
      });
}

// The buffer cannot take `text`: hand the buffer on, then the text if it is still too large.
void ConsoleOutput::write_through(std::string_view text) {
  if (!flush()) return;
  if (text.size() > kBufferSize) {
    if (!sink_.write(text)) lost_ = true;
    return;
  }
  write(text);
}

bool ConsoleOutput::flush() {
  if (lost_) return false;
  if (size_ > 0 && !sink_.write(std::string_view(buffer_.get(), size_))) lost_ = true;
  size_ = 0;
  return !lost_;
}

}  // namespace aufgaben
