#include "sheet/formats/text_formats.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "sheet/formats/markup.h"
#include "sheet/formats/number_text.h"
#include "sheet/formats/sheet_words.h"

namespace aufgaben {
namespace {

// A step and, on a class test, its points after it.
std::string step_text(const SolutionWords& words, std::size_t i) {
  std::string text = plain_text(words.steps[i]);
  if (step_points(words, i) > 0) text += "   [" + points_text(step_points(words, i)) + "]";
  return text;
}

// A class test's total and, where asked for, its table of grades: two rows of aligned columns,
// or a Markdown table.
std::string totals_text(const SheetHeader& header, bool markdown) {
  std::string text = "\n" + total_text(header.total_points) + "\n";
  if (!header.grades) return text;
  const auto ranges = grade_ranges(*header.grades, header.total_points);
  std::string grades = markdown ? "| Note |" : "Note ";
  std::string points = markdown ? "| BE |" : "BE   ";
  std::string rule = "|---|";
  for (const GradeRange& range : ranges) {
    const std::string cell = grade_points_text(range.lowest, range.highest);
    const std::string grade = std::to_string(range.grade);
    const std::size_t width = std::max(display_width(cell), display_width(grade));
    if (markdown) {
      grades += " " + grade + " |";
      points += " " + cell + " |";
    } else {
      grades += "  " + grade + std::string(width - display_width(grade), ' ');
      points += "  " + cell + std::string(width - display_width(cell), ' ');
    }
    rule += "---|";
  }
  text += "\n" + std::string(kGradesHeading) + (markdown ? "\n\n" : ":\n");
  text += grades + "\n" + (markdown ? rule + "\n" : "") + points + "\n";
  return text;
}

// The givens of an exercise where each has its own; nothing where the sheet's head gives them.
void append_own_givens(bool shared, const Givens& givens, std::string_view indent,
                       std::string& text) {
  if (shared) return;
  text += indent;
  text += plain_text(givens.sentence);
  text += ":\n";
  text += indent;
  text += "  ";
  text += plain_text(givens.equation);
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
    if (const std::optional<Givens>& givens = shared_givens_) {
      out_ << plain_text(givens->sentence) << ":\n"
           << "  " << plain_text(givens->equation) << "\n";
    }
    out_ << plain_text(header_.family->about(header_.facts())) << "\n";
  }
  void exercise(const SheetEntry& entry) override {
    write_task_piece(kExercisePiece, entry,
                     [this](std::uint64_t number, const TaskWords& words, std::string& text) {
                       text += "\n";
                       text += exercise_heading(number, words.points);
                       text += "\n";
                       append_own_givens(shared_givens_.has_value(), words.givens, "  ", text);
                       text += "  ";
                       text += plain_text(words.task);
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
        kSolutionPiece, entry,
        [this](std::uint64_t number, const SolutionWords& words, std::string& text) {
          text += "\n";
          text += solution_heading(number);
          text += "\n";
          append_own_givens(shared_givens_.has_value(), words.givens, "  ", text);
          for (std::size_t i = 0; i < words.steps.size(); ++i) {
            text += "  ";
            text += step_text(words, i);
            text += "\n";
          }
        });
  }
  void end_exercises(int) override {
    if (header_.has_points()) out_ << totals_text(header_, false);
  }
};

class MarkdownWriter final : public SheetWriter {
 public:
  explicit MarkdownWriter(std::ostream& out) : SheetWriter(out, true) {}

  void begin_exercises(int group) override {
    if (group > 0) out_ << "\n---\n\n";
    // The title is the user's: escaped, so that it stays text.
    out_ << "# " << escape_markdown(header_.title)
         << (header_.groups > 1 ? " (" + group_name(group) + ")" : "") << "\n\n"
         << name_line() << "\n\n";
    if (const std::optional<Givens>& givens = shared_givens_) {
      out_ << plain_text(givens->sentence) << ": `" << plain_text(givens->equation) << "`\n\n";
    }
    out_ << plain_text(header_.family->about(header_.facts())) << "\n";
  }
  void exercise(const SheetEntry& entry) override {
    write_task_piece(kExercisePiece, entry,
                     [this](std::uint64_t number, const TaskWords& words, std::string& text) {
                       text += "\n## ";
                       text += exercise_heading(number, words.points);
                       text += "\n\n";
                       if (!shared_givens_) {
                         text += plain_text(words.givens.sentence);
                         text += ": `";
                         text += plain_text(words.givens.equation);
                         text += "`\n\n";
                       }
                       text += plain_text(words.task);
                       text += "\n";
                     });
  }
  void begin_solutions(int group) override {
    out_ << (group > 0 ? "\n---\n" : "") << "\n## " << solutions_heading(group, header_.groups)
         << "\n";
  }
  void solution(const SheetEntry& entry) override {
    write_solution_piece(kSolutionPiece, entry,
                         [](std::uint64_t number, const SolutionWords& words, std::string& text) {
                           text += "\n### ";
                           text += solution_heading(number);
                           text += "\n\n";
                           for (std::size_t i = 0; i < words.steps.size(); ++i) {
                             text += "- `";
                             text += plain_text(words.steps[i]);
                             text += "`";
                             if (step_points(words, i) > 0) {
                               text += " (" + points_text(step_points(words, i)) + ")";
                             }
                             text += "\n";
                           }
                         });
  }
  void end_exercises(int) override {
    if (header_.has_points()) out_ << totals_text(header_, true);
  }
};

// One exercise a line: its numbers straight into the output, the parts that every line of the
// sheet shares written once at the start, the family's keys between them.
class JsonWriter final : public SheetWriter {
 public:
  explicit JsonWriter(std::ostream& out) : SheetWriter(out, false) {}

  void start() override {
    shared_ = ",\"teil\":\"" + std::string(part_name(header_.part)) + "\"";
    if (header_.seed) shared_ += ",\"seed\":" + std::to_string(*header_.seed);
    pools_.clear();
    if (header_.has_points()) {
      // A sheet with points: each exercise's from its family's pool.
      for (const SheetSlot& slot : header_.slots) pools_.push_back(pool_text(slot.available));
    } else {
      pools_.push_back(pool_text(header_.available));
    }
  }
  void begin_exercises(int) override {}
  // A line is written straight into the output's block, in room reserved for its longest.
  void exercise(const SheetEntry& entry) override {
    const std::string& pool = pools_[header_.has_points() ? entry.slot : 0];
    char* at = out_.reserve(shared_.size() + pool.size() + kOwnRoom + entry.family.json_room());
    at = put(at, "{\"nummer\":");
    at = write_digits(at, entry.number);
    if (header_.groups > 1) {
      at = put(at, ",\"gruppe\":\"");
      *at++ = static_cast<char>('A' + entry.group);
      *at++ = '"';
    }
    at = put(at, shared_);
    if (header_.has_points()) {
      at = put(at, ",\"be\":");
      at = write_digits(at, static_cast<std::uint64_t>(header_.slots[entry.slot].points));
    }
    at = entry.family.json_keys(entry.item, at);
    out_.commit(put(at, pool));
  }

 private:
  // What the sheet was drawn from: counted, or estimated as the words of the other forms state
  // it, with its error, or bounded from above; and the line's end.
  static std::string pool_text(const PoolSize& pool) {
    std::string text;
    if (pool.estimated) {
      text = ",\"aus\":" + stated_estimate(pool) + ",\"aus_genau\":false" +
             (pool.at_most ? std::string(",\"aus_weniger_als\":true")
                           : ",\"aus_fehler\":" + stated_error(pool)) +
             ",\"aus_sicherheit\":0." + std::to_string(kConfidencePercent);
    } else {
      text = ",\"aus\":" + std::to_string(pool.exact) + ",\"aus_genau\":true";
    }
    return text + "}\n";
  }
  // What a line's own keys take beside the shared parts and the family's: its number and group.
  static constexpr std::size_t kOwnRoom = 64;
  template <std::size_t N>
  static char* put(char* at, const char (&text)[N]) {
    std::memcpy(at, text, N - 1);
    return at + N - 1;
  }
  static char* put(char* at, const std::string& text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
  }

  std::string shared_;              // the part and the seed
  std::vector<std::string> pools_;  // what the sheet was drawn from, for each slot, and the end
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
