#include "sheet/formats/moodle_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "sheet/formats/markup.h"
#include "sheet/formats/number_text.h"
#include "sheet/formats/sheet_words.h"

namespace aufgaben {
namespace {

// The distance rounded to three decimals, with a point as Moodle reads it.
std::string three_decimals(double value) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3).ptr;
  return std::string(text, end);
}

// German writes a decimal comma.
std::string decimal_comma(std::string text) {
  std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

// The question and feedback texts are HTML, which goes into the XML as escaped text: escaped
// twice where the HTML holds text.
class MoodleWriter final : public SheetWriter {
 public:
  explicit MoodleWriter(std::ostream& out) : SheetWriter(out, false) {}

  void start() override { out_ << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n"; }
  // Each group its own subcategory, so that a quiz can draw from one group.
  void begin_exercises(int group) override {
    const Parameters& p = header_.parameters;
    const std::string setting = header_.own_lines
                                    ? "Zufallsgeraden"
                                    : plain_text(point("A", exact_whole(p.A))) + " " +
                                          plain_text(named_vector("w", exact_whole(p.w)));
    const std::string category = "$course$/top/Lot auf eine Gerade/" + setting + " " +
                                 std::to_string(p.lower) + " bis " + std::to_string(p.upper) +
                                 (header_.groups > 1 ? "/" + group_name(group) : "");
    out_ << "  <question type=\"category\">\n    <category><text>" << escape_markup(category)
         << "</text></category>\n    <info format=\"html\"><text>"
         << escape_markup(plain_text(about(header_))) << "</text></info>\n  </question>\n";
  }
  void exercise(const SheetEntry& entry) override {
    const Exercise& e = entry.exercise;
    const WorkedSolution& s = entry.solution;
    const std::string name =
        "Lot auf g, " +
        (header_.seed ? "Seed " + std::to_string(*header_.seed) : std::string("alle")) +
        (header_.groups > 1 ? ", " + group_name(entry.group) : "") + ", Aufgabe " +
        std::to_string(entry.number);
    const std::vector<TypicalMistake> mistakes = typical_mistakes(entry.line, e, s);
    const double d = std::sqrt(static_cast<double>(s.distance_squared));
    const std::string question =
        "<p>" +
        escape_markup(plain_text(line_sentence(entry.line)) + ": " +
                      plain_text(line_equation(entry.line))) +
        "</p><p>" + escape_markup(plain_text(task(e))) + "</p><p>" +
        escape_markup("Fußpunkt F = (") + foot_field(s, mistakes, 1) + escape_markup(" | ") +
        foot_field(s, mistakes, 2) + escape_markup(" | ") + foot_field(s, mistakes, 3) +
        escape_markup(")") + "</p><p>" + escape_markup("Abstand d(R, g) = ") +
        "{1:NUMERICAL:=" + three_decimals(d) + ":0.01#Richtig}" +
        escape_markup(" (auf zwei Stellen nach dem Komma)") + "</p>";
    std::string feedback = "<ol>";
    for (const SolutionStep& step : solution_steps(entry.line, s)) {
      feedback += "<li>" + escape_markup(plain_text(step)) + "</li>";
    }
    feedback += "</ol><p>" + escape_markup(plain_text(result(e))) + "</p><p>" +
                escape_markup("d(R, g) = " + plain_text(root(number(s.distance_squared))) + " ≈ " +
                              decimal_comma(three_decimals(d))) +
                "</p>";
    out_ << "  <question type=\"cloze\">\n    <name><text>" << escape_markup(name)
         << "</text></name>\n    <questiontext format=\"html\"><text>" << escape_markup(question)
         << "</text></questiontext>\n    <generalfeedback format=\"html\"><text>"
         << escape_markup(feedback) << "</text></generalfeedback>\n"
         << "    <penalty>0.3333333</penalty>\n    <hidden>0</hidden>\n  </question>\n";
  }
  void finish() override { out_ << "</quiz>\n"; }

 private:
  // The field of coordinate i (1 to 3) of F: the right value at 100 %, each different value that a
  // typical mistake gives at 0 % with its hint.
  static std::string foot_field(const WorkedSolution& s,
                                const std::vector<TypicalMistake>& mistakes, int i) {
    const Int128 right = s.F[i];
    std::string field = "{1:NUMERICAL:=" + decimal(right) + ":0#Richtig";
    std::vector<Int128> used{right};
    // Only the mistakes that give whole numbers: a field takes whole answers.
    for (const TypicalMistake& m : mistakes) {
      if (!m.whole) continue;
      const auto wrong = static_cast<Int128>(m.F[i]);
      if (std::find(used.begin(), used.end(), wrong) != used.end()) continue;
      used.push_back(wrong);
      field += "~%0%" + decimal(wrong) + ":0#" + std::string(m.hint);
    }
    return field + "}";
  }
};

}  // namespace

std::unique_ptr<SheetWriter> make_moodle_writer(std::ostream& out) {
  return std::make_unique<MoodleWriter>(out);
}

}  // namespace aufgaben
