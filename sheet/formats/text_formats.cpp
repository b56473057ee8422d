#include "sheet/formats/text_formats.h"

#include <cmath>
#include <cstdio>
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
  }
  void begin_exercises(int) override {}
  void exercise(const SheetEntry& entry) override {
    const Exercise& e = entry.exercise;
    out_ << "{\"nummer\":" << entry.number;
    if (header_.groups > 1) {
      out_ << ",\"gruppe\":\"" << static_cast<char>('A' + entry.group) << '"';
    }
    out_ << shared_ << ",\"t\":" << whole(e.t);
    array(",\"u\":", e.u);
    out_ << ",\"k\":" << whole(e.k);
    array(",\"A\":", entry.line.A);
    array(",\"w\":", entry.line.w);
    array(",\"R\":", e.R);
    array(",\"F\":", e.F);
    out_ << ",\"d2\":";
    out_.write_decimal(entry.solution().distance_squared);
    if (header_.mirror) {
      const Whole3& m = entry.solution().mirror;
      out_ << ",\"R_strich\":[";
      out_.write_decimal(m[1]) << ',';
      out_.write_decimal(m[2]) << ',';
      out_.write_decimal(m[3]) << ']';
    }
    out_ << pool_;
  }

 private:
  // The records hold whole numbers below 2^53 in doubles.
  static std::int64_t whole(double value) { return static_cast<std::int64_t>(value); }
  void array(std::string_view key, const Vector3& v) {
    out_ << key << '[' << whole(v[1]) << ',' << whole(v[2]) << ',' << whole(v[3]) << ']';
  }

  std::string shared_;  // the part and the seed
  std::string pool_;    // what the sheet was drawn from, and the line's end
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
