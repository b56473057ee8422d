#include "sheet/formats/text_formats.h"

#include <string>

#include "sheet/formats/number_text.h"
#include "sheet/formats/sheet_words.h"

namespace aufgaben {
namespace {

class TextWriter final : public SheetWriter {
 public:
  explicit TextWriter(std::ostream& out) : SheetWriter(true), out_(out) {}

  void begin(const SheetHeader& h) override {
    parameters_ = h.parameters;
    out_ << kSheetTitle << "\n"
         << std::string(kSheetTitle.size(), '=') << "\n\n"
         << plain_text(line_sentence(h.parameters)) << ":\n"
         << "  " << plain_text(line_equation(h.parameters)) << "\n"
         << about_text(h) << "\n";
  }
  void exercise(const SheetEntry& entry) override {
    out_ << "\n"
         << exercise_heading(entry.number) << "\n  " << plain_text(task(entry.exercise)) << "\n";
  }
  void begin_solutions() override {
    out_ << "\n\n"
         << kSolutionsHeading << "\n"
         << std::string(kSolutionsHeading.size(), '=') << "\n";
  }
  void solution(const SheetEntry& entry) override {
    out_ << "\n" << solution_heading(entry.number) << "\n";
    for (const SolutionStep& step : solution_steps(parameters_, entry.solution)) {
      out_ << "  " << plain_text(step) << "\n";
    }
  }

 private:
  std::ostream& out_;
  Parameters parameters_;
};

class MarkdownWriter final : public SheetWriter {
 public:
  explicit MarkdownWriter(std::ostream& out) : SheetWriter(true), out_(out) {}

  void begin(const SheetHeader& h) override {
    parameters_ = h.parameters;
    out_ << "# " << kSheetTitle << "\n\n"
         << plain_text(line_sentence(h.parameters)) << ": `"
         << plain_text(line_equation(h.parameters)) << "`\n\n"
         << about_text(h) << "\n";
  }
  void exercise(const SheetEntry& entry) override {
    out_ << "\n## " << exercise_heading(entry.number) << "\n\n"
         << plain_text(task(entry.exercise)) << "\n";
  }
  void begin_solutions() override { out_ << "\n## " << kSolutionsHeading << "\n"; }
  void solution(const SheetEntry& entry) override {
    out_ << "\n### " << solution_heading(entry.number) << "\n\n";
    for (const SolutionStep& step : solution_steps(parameters_, entry.solution)) {
      out_ << "- `" << plain_text(step) << "`\n";
    }
  }

 private:
  std::ostream& out_;
  Parameters parameters_;
};

std::string json_array(const Vector3& v) {
  return "[" + whole_text(v[1]) + "," + whole_text(v[2]) + "," + whole_text(v[3]) + "]";
}

class JsonWriter final : public SheetWriter {
 public:
  explicit JsonWriter(std::ostream& out) : SheetWriter(false), out_(out) {}

  void begin(const SheetHeader& h) override {
    parameters_ = h.parameters;
    seed_ = h.seed;
  }
  void exercise(const SheetEntry& entry) override {
    const Exercise& e = entry.exercise;
    out_ << "{\"nummer\":" << entry.number;
    if (seed_) out_ << ",\"seed\":" << *seed_;
    out_ << ",\"t\":" << whole_text(e.t) << ",\"u\":" << json_array(e.u)
         << ",\"k\":" << whole_text(e.k) << ",\"A\":" << json_array(parameters_.A)
         << ",\"w\":" << json_array(parameters_.w) << ",\"R\":" << json_array(e.R)
         << ",\"F\":" << json_array(e.F) << ",\"d2\":" << decimal(entry.solution.distance_squared)
         << "}\n";
  }

 private:
  std::ostream& out_;
  Parameters parameters_;
  std::optional<std::uint64_t> seed_;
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
