// Fuzzes aufgabenblatt's command line: arbitrary bytes, one argument per line, run through the
// whole tool in process. Every run ends with 0 (a sheet), 2 (bad options: nothing on stdout, one
// line and the usage hint on stderr) or 3 (no exercise: nothing on stdout, one line on stderr);
// a sheet writes no more than its options ask for; and nothing crashes or runs on. Output is
// cut at kOutputLimit by failing the stream, as a full disk would; the run must then end with 1
// at once.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/sheet_options.h"
#include "sheet/worksheet.h"

namespace {

constexpr std::size_t kOutputLimit = 4 << 20;
// What one exercise may take in any form, its solution and sketch included, and the head.
constexpr std::size_t kPerExercise = 64 << 10;
constexpr std::size_t kHead = 256 << 10;

// Keeps what is written until `limit` bytes, then fails.
class LimitedBuffer final : public std::streambuf {
 public:
  explicit LimitedBuffer(std::size_t limit) : limit_(limit) {}
  const std::string& text() const { return text_; }
  bool cut() const { return cut_; }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (text_.size() >= limit_) {
      cut_ = true;
      return traits_type::eof();
    }
    text_.push_back(traits_type::to_char_type(c));
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    std::streamsize written = 0;
    while (written < n && !traits_type::eq_int_type(overflow(s[written]), traits_type::eof())) {
      ++written;
    }
    return written;
  }

 private:
  std::size_t limit_;
  std::string text_;
  bool cut_ = false;
};

int lines(const std::string& text) {
  int n = 0;
  for (const char c : text) n += c == '\n';
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> owned;
  for (std::size_t start = 0; start <= input.size();) {
    const std::size_t end = std::min(input.find('\n', start), input.size());
    owned.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  std::vector<std::string_view> arguments(owned.begin(), owned.end());

  LimitedBuffer buffer(kOutputLimit);
  std::ostream out(&buffer);
  std::ostringstream err;
  aufgaben::WorksheetEnvironment environment;
  environment.random_seed = [] { return std::uint64_t{20261216}; };
  const int status = aufgaben::run_worksheet(arguments, out, err, environment);
  const std::string& written = buffer.text();

  switch (status) {
    case 0: {
      const aufgaben::ParsedOptions parsed = aufgaben::parse_sheet_options(arguments);
      if (!parsed.options || buffer.cut()) __builtin_trap();
      const aufgaben::SheetOptions& o = *parsed.options;
      // A drawn sheet holds at most what it asked for, in each group, each with a solution.
      if (o.count && !o.count_only && !o.help) {
        const auto asked = static_cast<std::size_t>(std::min<std::int64_t>(*o.count, 1 << 20));
        const std::size_t most = kHead + asked * static_cast<std::size_t>(o.groups) * kPerExercise;
        if (written.size() > most) __builtin_trap();
      }
      break;
    }
    case 1:
      if (!buffer.cut()) __builtin_trap();
      break;
    case 2:
      if (!written.empty() || lines(err.str()) != 2 || !err.str().starts_with("aufgabenblatt: ") ||
          !err.str().ends_with(aufgaben::kUsageHint)) {
        __builtin_trap();
      }
      break;
    case 3:
      if (!written.empty() || lines(err.str()) != 1) __builtin_trap();
      break;
    default:
      __builtin_trap();
  }
  return 0;
}
