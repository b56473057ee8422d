// The program's side of standard output: a buffered writer over an output sink.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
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

// Collects the program's texts and hands them to the sink in large chunks: when the buffer is
// full and on flush(). Once a write has failed, the output counts as lost and everything later
// is dropped.
class ConsoleOutput {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  explicit ConsoleOutput(OutputSink& sink);
  ConsoleOutput(const ConsoleOutput&) = delete;
  ConsoleOutput& operator=(const ConsoleOutput&) = delete;

  // Appends `text_template` with each "%.0f" replaced by the next number written with no
  // decimal places, and each "%d" by the next integer in decimal. Templates are the program's
  // own constants; a placeholder without a number is dropped.
  void print(std::string_view text_template, std::initializer_list<TemplateNumber> numbers = {});
  // Appends `text` as it stands.
  void write(std::string_view text);
  // Hands everything buffered to the sink. Returns false when the output is lost.
  bool flush();
  bool lost() const { return lost_; }

 private:
  void append_whole(double value);
  void append_integer(std::int64_t value);
  void reserve(std::size_t bytes);

  OutputSink& sink_;
  std::unique_ptr<char[]> buffer_;
  std::size_t size_ = 0;
  bool lost_ = false;
};

}  // namespace aufgaben
