#include "sheet/formats/text_formats.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "sheet/formats/number_text.h"
#include "sheet/formats/sheet_words.h"

namespace aufgaben {
namespace {

// The line of an exercise where each has its own; nothing where the sheet's head gives it.
void append_own_line(const SheetHeader& h, const Whole3& A, const Whole3& w,
                     std::string_view indent, std::string& text) {
  if (!h.own_lines) return;
  text += indent;
  text += plain_text(line_sentence(A, w));
  text += ":\n";
  text += indent;
  text += "  ";
  text += plain_text(line_equation(A, w));
  text += "\n";
}

// The pieces of the plain forms that the templates fill in.
enum Piece : std::uint32_t { kExercisePiece = 1, kSolutionPiece = 2 };

// Plain text pages are separated by a form feed, which printers take as a new page.
class TextWriter final : public SheetWriter {
 public:
  explicit TextWriter(std::ostream& out) : SheetWriter(out, true) {}

  void begin_exercises(int group) override {
    if (group > 0) out_ << "\f";
    const std::string title =
        header_.title + (header_.groups > 1 ? " (" + group_name(group) + ")" : "");
    out_ << title << "\n"
         << std::string(display_width(title), '=') << "\n"
         << name_line() << "\n\n";
    if (!header_.own_lines) {
      out_ << plain_text(line_sentence(header_.parameters)) << ":\n"
           << "  " << plain_text(line_equation(header_.parameters)) << "\n";
    }
    out_ << plain_text(about(header_)) << "\n";
  }
  void exercise(const SheetEntry& entry) override {
    write_exercise_piece(kExercisePiece, entry,
                         [this](const ExerciseNumbers& n, std::string& text) {
                           text += "\n";
                           text += exercise_heading(n.number);
                           text += "\n";
                           append_own_line(header_, n.A, n.w, "  ", text);
                           text += "  ";
                           text += plain_text(task(n.R, header_.mirror));
                           text += "\n";
                         });
  }
  void begin_solutions(int group) override {
    const std::string heading = solutions_heading(group, header_.groups);
    out_ << (group > 0 || header_.part == SheetPart::kSolutions ? "\f" : "\n\n") << heading << "\n"
         << std::string(display_width(heading), '=') << "\n";
  }
  void solution(const SheetEntry& entry) override {
    write_solution_piece(
        kSolutionPiece, entry, [this](const SolutionNumbers& n, std::string& text) {
          text += "\n";
          text += solution_heading(n.number);
          text += "\n";
          append_own_line(header_, n.A, n.w, "  ", text);
          for (const SolutionStep& step : solution_steps(n.A, n.w, n.solution, n.shape)) {
            text += "  ";
            text += plain_text(step);
            text += "\n";
          }
        });
  }
};

class MarkdownWriter final : public SheetWriter {
 public:
  explicit MarkdownWriter(std::ostream& out) : SheetWriter(out, true) {}

  void begin_exercises(int group) override {
    if (group > 0) out_ << "\n---\n\n";
    out_ << "# " << header_.title << (header_.groups > 1 ? " (" + group_name(group) + ")" : "")
         << "\n\n"
         << name_line() << "\n\n";
    if (!header_.own_lines) {
      out_ << plain_text(line_sentence(header_.parameters)) << ": `"
           << plain_text(line_equation(header_.parameters)) << "`\n\n";
    }
    out_ << plain_text(about(header_)) << "\n";
  }
  void exercise(const SheetEntry& entry) override {
    write_exercise_piece(kExercisePiece, entry,
                         [this](const ExerciseNumbers& n, std::string& text) {
                           text += "\n## ";
                           text += exercise_heading(n.number);
                           text += "\n\n";
                           if (header_.own_lines) {
                             text += plain_text(line_sentence(n.A, n.w));
                             text += ": `";
                             text += plain_text(line_equation(n.A, n.w));
                             text += "`\n\n";
                           }
                           text += plain_text(task(n.R, header_.mirror));
                           text += "\n";
                         });
  }
  void begin_solutions(int group) override {
    out_ << (group > 0 ? "\n---\n" : "") << "\n## " << solutions_heading(group, header_.groups)
         << "\n";
  }
  void solution(const SheetEntry& entry) override {
    write_solution_piece(kSolutionPiece, entry, [](const SolutionNumbers& n, std::string& text) {
      text += "\n### ";
      text += solution_heading(n.number);
      text += "\n\n";
      for (const SolutionStep& step : solution_steps(n.A, n.w, n.solution, n.shape)) {
        text += "- `";
        text += plain_text(step);
        text += "`\n";
      }
    });
  }
};

// One exercise a line: its numbers straight into the output, the parts that every line of the
// sheet shares written once at the start.
class JsonWriter final : public SheetWriter {
 public:
  explicit JsonWriter(std::ostream& out) : SheetWriter(out, false) {}

  void start() override {
    shared_ = ",\"teil\":\"" + std::string(part_name(header_.part)) + "\"";
    if (header_.seed) shared_ += ",\"seed\":" + std::to_string(*header_.seed);
    // What the sheet was drawn from: counted, or estimated with its error.
    const PoolSize& pool = header_.available;
    if (pool.estimated) {
      // Estimates may pass 2^63: written from the double itself.
      char whole[400];
      std::snprintf(whole, sizeof whole, "%.0f", pool.estimate);
      pool_ = ",\"aus\":" + std::string(whole) + ",\"aus_genau\":false" +
              ",\"aus_fehler\":" + two_decimals(pool.relative_error) + ",\"aus_sicherheit\":0." +
              std::to_string(kConfidencePercent);
    } else {
      pool_ = ",\"aus\":" + std::to_string(pool.exact) + ",\"aus_genau\":true";
    }
    pool_ += "}\n";
    // The sheet's line, where the exercises share it.
    if (!header_.own_lines) {
      char line[2 * kNumbersRoom];
      char* end = put_array(put(line, ",\"A\":"), header_.parameters.A);
      end = put_array(put(end, ",\"w\":"), header_.parameters.w);
      line_.assign(line, end);
    }
  }
  void begin_exercises(int) override {}
  // A line is written straight into the output's block, in room reserved for its longest.
  void exercise(const SheetEntry& entry) override {
    const Exercise& e = entry.exercise;
    char* at = out_.reserve(shared_.size() + line_.size() + pool_.size() + kNumbersRoom);
    at = put(at, "{\"nummer\":");
    at = write_digits(at, entry.number);
    if (header_.groups > 1) {
      at = put(at, ",\"gruppe\":\"");
      *at++ = static_cast<char>('A' + entry.group);
      *at++ = '"';
    }
    at = put(at, shared_);
    at = put(at, ",\"t\":");
    at = put_whole(at, whole(e.t));
    at = put_array(put(at, ",\"u\":"), e.u);
    at = put(at, ",\"k\":");
    at = put_whole(at, whole(e.k));
    if (header_.own_lines) {
      at = put_array(put(at, ",\"A\":"), entry.line.A);
      at = put_array(put(at, ",\"w\":"), entry.line.w);
    } else {
      at = put(at, line_);
    }
    at = put_array(put(at, ",\"R\":"), e.R);
    at = put_array(put(at, ",\"F\":"), e.F);
    // d(R, g)^2 = |R - F|^2 and R' = 2F - R from the search's F, which is the foot point the
    // worked solution finds: |R_i - F_i| < 2^33, so each square fits 64 bits, their sum 128.
    Int128 distance_squared = 0;
    for (int i = 1; i <= 3; ++i) {
      const Int128 d = whole(e.R[i]) - whole(e.F[i]);
      distance_squared += d * d;
    }
    at = write_magnitude(put(at, ",\"d2\":"), distance_squared);
    if (header_.mirror) {
      at = put(at, ",\"R_strich\":[");
      for (int i = 1; i <= 3; ++i) {
        at = put_whole(at, 2 * whole(e.F[i]) - whole(e.R[i]));
        *at++ = i < 3 ? ',' : ']';
      }
    }
    out_.commit(put(at, pool_));
  }

 private:
  // What a line's keys and numbers take beside the shared parts: 17 numbers of at most 40
  // characters and the keys around them.
  static constexpr std::size_t kNumbersRoom = 1024;
  // The records hold whole numbers below 2^53 in doubles.
  static std::int64_t whole(double value) { return static_cast<std::int64_t>(value); }
  template <std::size_t N>
  static char* put(char* at, const char (&text)[N]) {
    std::memcpy(at, text, N - 1);
    return at + N - 1;
  }
  static char* put(char* at, const std::string& text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
  }
  static char* put_whole(char* at, std::int64_t value) {
    if (value < 0) *at++ = '-';
    return write_digits(
        at, value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value));
  }
  static char* put_array(char* at, const Vector3& v) {
    *at++ = '[';
    for (int i = 1; i <= 3; ++i) {
      at = put_whole(at, whole(v[i]));
      *at++ = i < 3 ? ',' : ']';
    }
    return at;
  }

  std::string shared_;  // the part and the seed
  std::string pool_;    // what the sheet was drawn from, and the line's end
  std::string line_;    // A and w, where the exercises share the sheet's line
};

}  // namespace

std::unique_ptr<SheetWriter> make_text_writer(std::ostream& out) {
  return std::make_unique<TextWriter>(out);
}
std::unique_ptr<SheetWriter> make_markdown_writer(std::ostream& out) {
  return std::make_unique<MarkdownWriter>(out);
}
std::unique_ptr<SheetWriter> make_json_writer(std::ostream& out) {
  return std::make_unique<JsonWriter>(out);
}

}  // namespace aufgaben
