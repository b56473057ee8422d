// The program's side of standard output: a buffered writer over an output sink.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace aufgaben {

// Where the console's bytes go: standard output in the program, a transcript in tests.
class OutputSink {
 public:
  virtual ~OutputSink() = default;
  // Writes all of `bytes`. Returns false when the output can no longer be written.
  virtual bool write(std::string_view bytes) = 0;
};

// A number for a text template: a double fills "%.0f", an integer fills "%d".
class TemplateNumber {
 public:
  TemplateNumber(double value) : is_integer_(false), real_(value) {}
  TemplateNumber(std::int64_t value) : is_integer_(true), integer_(value) {}
  TemplateNumber(std::int32_t value) : TemplateNumber(static_cast<std::int64_t>(value)) {}

  bool is_integer() const { return is_integer_; }
  double real() const { return real_; }
  std::int64_t integer() const { return integer_; }

 private:
  bool is_integer_;
  double real_ = 0;
  std::int64_t integer_ = 0;
};

// One of the program's constant texts, split at compile time into literal pieces, each
// followed by a placeholder: "%.0f" or "%d". Any other '%' is literal text.
class TextTemplate {
 public:
  static constexpr int kMaxPlaceholders = 15;

  template <std::size_t N>
  consteval TextTemplate(const char (&text)[N]) : text_(text, N - 1) {
    constexpr std::string_view kPlaceholders[] = {"%.0f", "%d"};
    std::size_t begin = 0;
    for (std::size_t at = 0; at < text_.size(); ++at) {
      for (std::string_view placeholder : kPlaceholders) {
        if (text_.substr(at).starts_with(placeholder)) {
          if (placeholders_ == kMaxPlaceholders) throw "too many placeholders";
          pieces_[placeholders_++] = text_.substr(begin, at - begin);
          begin = at + placeholder.size();
          at = begin - 1;
          break;
        }
      }
    }
    pieces_[placeholders_] = text_.substr(begin);
  }

  // The literal text before placeholder i; piece(placeholders()) is the text after the last.
  constexpr std::string_view piece(int i) const { return pieces_[static_cast<std::size_t>(i)]; }
  constexpr int placeholders() const { return placeholders_; }

 private:
  std::string_view text_;
  std::array<std::string_view, kMaxPlaceholders + 1> pieces_{};
  int placeholders_ = 0;
};

// The most bytes one number takes: "%.0f" of the largest double has 309 digits.
inline constexpr std::size_t kLongestNumber = 320;

// Writes `number` at `out` (room for kLongestNumber bytes): a double as printf's "%.0f" writes
// it, rounded to a whole number with no decimal point; an integer in decimal. Returns the end.
char* format_number(char* out, const TemplateNumber& number);

// Appends `text` to `result` with its placeholders filled by `numbers`, as ConsoleOutput::print
// writes it.
void append_template(std::string& result, const TextTemplate& text,
                     std::initializer_list<TemplateNumber> numbers);

// Collects the program's texts and hands them to the sink in large chunks: when the buffer is
// full and on flush(). Once a write has failed, the output counts as lost and everything later
// is dropped.
class ConsoleOutput {
 public:
  static constexpr std::size_t kBufferSize = 256 * 1024;

  explicit ConsoleOutput(OutputSink& sink);
  ConsoleOutput(const ConsoleOutput&) = delete;
  ConsoleOutput& operator=(const ConsoleOutput&) = delete;

  // Appends `text` with its placeholders filled by `numbers` in order: a double is written with
  // no decimal places ("%.0f"), an integer in decimal ("%d"), whichever placeholder stands. A
  // placeholder without a number is dropped.
  void print(const TextTemplate& text, std::initializer_list<TemplateNumber> numbers);
  // Appends `text` as it stands.
  void write(std::string_view text) {
    if (text.size() <= kBufferSize - size_) {
      text.copy(buffer_.get() + size_, text.size());
      size_ += text.size();
    } else {
      write_through(text);
    }
  }
  // Hands everything buffered to the sink. Returns false when the output is lost.
  bool flush();
  bool lost() const { return lost_; }

 private:
  void write_through(std::string_view text);

  OutputSink& sink_;
  std::unique_ptr<char[]> buffer_;
  std::size_t size_ = 0;
  bool lost_ = false;
};

}  // namespace aufgaben
