#include "sheet/formats/moodle_format.h"

#include <string>

#include "sheet/formats/markup.h"
#include "sheet/formats/number_text.h"
#include "sheet/formats/sheet_words.h"

namespace aufgaben {
namespace {

// The question and feedback texts are HTML, which goes into the XML as escaped text: escaped
// twice where the HTML holds text.
class MoodleWriter final : public SheetWriter {
 public:
  explicit MoodleWriter(std::ostream& out) : SheetWriter(false), out_(out) {}

  void begin(const SheetHeader& h) override {
    parameters_ = h.parameters;
    seed_ = h.seed;
    const std::string category = "$course$/top/Lot auf eine Gerade/" +
                                 plain_text(point("A", whole_coordinates(h.parameters.A))) + " " +
                                 plain_text(named_vector("w", whole_coordinates(h.parameters.w))) +
                                 " " + std::to_string(h.parameters.lower) + " bis " +
                                 std::to_string(h.parameters.upper);
    out_ << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n"
         << "  <question type=\"category\">\n    <category><text>" << escape_markup(category)
         << "</text></category>\n    <info format=\"html\"><text>" << escape_markup(about_text(h))
         << "</text></info>\n  </question>\n";
  }
  void exercise(const SheetEntry& entry) override {
    const Exercise& e = entry.exercise;
    const std::string name = "Lot auf g, " +
                             (seed_ ? "Seed " + std::to_string(*seed_) : std::string("alle")) +
                             ", Aufgabe " + std::to_string(entry.number);
    const std::string question = "<p>" +
                                 escape_markup(plain_text(line_sentence(parameters_)) + ": " +
                                               plain_text(line_equation(parameters_))) +
                                 "</p><p>" + escape_markup(plain_text(task(e))) + "</p><p>" +
                                 escape_markup("Fusspunkt F = (") + numerical(e.F[1]) +
                                 escape_markup(" | ") + numerical(e.F[2]) + escape_markup(" | ") +
                                 numerical(e.F[3]) + escape_markup(")") + "</p>";
    std::string feedback = "<ol>";
    for (const SolutionStep& step : solution_steps(parameters_, entry.solution)) {
      feedback += "<li>" + escape_markup(plain_text(step)) + "</li>";
    }
    feedback += "</ol><p>" + escape_markup(plain_text(result(e))) + "</p>";
    out_ << "  <question type=\"cloze\">\n    <name><text>" << escape_markup(name)
         << "</text></name>\n    <questiontext format=\"html\"><text>" << escape_markup(question)
         << "</text></questiontext>\n    <generalfeedback format=\"html\"><text>"
         << escape_markup(feedback) << "</text></generalfeedback>\n"
         << "    <penalty>0.3333333</penalty>\n    <hidden>0</hidden>\n  </question>\n";
  }
  void end() override { out_ << "</quiz>\n"; }

 private:
  // A cloze field that accepts exactly `value`.
  static std::string numerical(double value) {
    return "{1:NUMERICAL:=" + whole_text(value) + ":0}";
  }

  std::ostream& out_;
  Parameters parameters_;
  std::optional<std::uint64_t> seed_;
};

}  // namespace

std::unique_ptr<SheetWriter> make_moodle_writer(std::ostream& out) {
  return std::make_unique<MoodleWriter>(out);
}

}  // namespace aufgaben
