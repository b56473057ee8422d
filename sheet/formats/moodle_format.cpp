#include "sheet/formats/moodle_format.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "sheet/formats/markup.h"
#include "sheet/formats/number_text.h"
#include "sheet/formats/sheet_words.h"

// The quiz as Moodle grades it. Every field a learner fills in is a NUMERICAL subquestion of a
// cloze question that takes a whole number with tolerance 0: whole numbers read the same in
// every language Moodle is set to (only decimals depend on the language's separators), and
// tolerance 0 accepts the one right value and nothing beside it. So F is asked coordinate by
// coordinate, and the distance exactly, as d = a · √b with whole a and b. What a learner may
// copy from the question into a field (the coordinates of R, A and w) is written with the
// hyphen-minus that Moodle's number pattern knows; the worked solution, which is only read,
// keeps the minus sign of print.

namespace aufgaben {
namespace {

// A name for one level of a category path, in which Moodle reads "/" as the step to a
// subcategory and "//" as a slash of the name.
std::string category_name(std::string_view name) {
  std::string escaped;
  for (const char c : name) {
    escaped += c;
    if (c == '/') escaped += '/';
  }
  return escaped;
}

// A wrong answer of a field and the hint it gets.
struct WrongAnswer {
  Int128 value;
  std::string_view hint;
};

// A NUMERICAL field, as the XML holds it: the right whole number at 100 %, each other value that
// a typical mistake gives at 0 % with its hint (a value only once, and never the right one).
void write_numerical_field(SheetOutput& out, Int128 right, std::span<const WrongAnswer> wrong) {
  out << "{1:NUMERICAL:=";
  out.write_decimal(right) << ":0#Richtig";
  std::array<Int128, 8> used{right};
  std::size_t count = 1;
  for (const WrongAnswer& w : wrong) {
    if (std::find(used.begin(), used.begin() + count, w.value) != used.begin() + count) continue;
    assert(count < used.size());
    used[count++] = w.value;
    out << "~%0%";
    out.write_decimal(w.value) << ":0#" << escape_markup_once(w.hint);
  }
  out << '}';
}

// The field of coordinate i (1 to 3) of F: the typical mistakes that give whole numbers.
void write_foot_field(SheetOutput& out, const WorkedSolution& s,
                      const std::vector<TypicalMistake>& mistakes, int i) {
  std::array<WrongAnswer, 4> wrong;
  std::size_t count = 0;
  for (const TypicalMistake& m : mistakes) {
    if (m.whole) wrong[count++] = {static_cast<Int128>(m.F[i]), m.hint};
  }
  write_numerical_field(out, s.F[i], std::span(wrong.data(), count));
}

// The hints avoid what cloze syntax reserves: } # ~ / " and the backslash.
constexpr std::string_view kRootNotSimplified =
    "Die Wurzel lässt sich noch vereinfachen: Ziehe Quadratzahlen heraus, bis unter der Wurzel "
    "keine mehr steckt.";
constexpr std::string_view kSquareForDistance =
    "Das ist d², das Quadrat des Abstands; der Abstand ist die Wurzel daraus.";

// d = a · √b: the fields of a and b, each also knowing the unsimplified root √(d²) and d².
void write_distance_fields(SheetOutput& out, const WorkedSolution& s) {
  const Int128 a = s.distance_factor, b = s.distance_radicand, d2 = s.distance_squared;
  const WrongAnswer for_a[] = {{1, kRootNotSimplified}, {d2, kSquareForDistance}};
  const WrongAnswer for_b[] = {{d2, kRootNotSimplified}};
  write_numerical_field(out, a, for_a);
  out << " · √";
  write_numerical_field(out, b, for_b);
}

// The three fields of R', each also knowing the typical mistakes of the mirror point, in their
// paragraph.
void write_mirror_fields(SheetOutput& out, const Exercise& e, const WorkedSolution& s) {
  const std::vector<MirrorMistake> mistakes = mirror_mistakes(e, s);
  static const std::string kHead = escape_markup("<p>" + escape_markup("Spiegelpunkt R' = ("));
  out << kHead;
  for (int i = 1; i <= 3; ++i) {
    std::array<WrongAnswer, 3> wrong;
    std::size_t count = 0;
    for (const MirrorMistake& m : mistakes) wrong[count++] = {m.mirror[i], m.hint};
    if (i > 1) out << " | ";
    write_numerical_field(out, s.mirror[i], std::span(wrong.data(), count));
  }
  out << ")&lt;/p&gt;";
}

// The pieces that the templates fill in.
enum Piece : std::uint32_t { kHeadPiece = 1, kFeedbackPiece = 2 };

// What follows the approximate distance in every question: the end of its paragraph, escaped,
// and the end of the question.
constexpr std::string_view kQuestionEnd =
    "&lt;/p&gt;</text></generalfeedback>\n    <penalty>0.3333333</penalty>\n"
    "    <hidden>0</hidden>\n  </question>\n";

// The last paragraph of every question, escaped twice, and the end of the question text.
const std::string& instructions() {
  static const std::string text =
      escape_markup(
          "<p>" +
          escape_markup(
              "Trage in jedes Feld eine ganze Zahl ein, eine negative mit dem Minus der Tastatur, "
              "etwa -3. Den Abstand schreibst du genau als a · √b mit möglichst kleinem b, etwa "
              "2 · √14 für √56; ist er ganzzahlig, dann ist b = 1.") +
          "</p>") +
      "</text></questiontext>\n    <generalfeedback format=\"html\"><text>";
  return text;
}

class MoodleWriter final : public SheetWriter {
 public:
  explicit MoodleWriter(std::ostream& out) : SheetWriter(out, false) {}

  void start() override { out_ << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n"; }
  // Each quiz in a category of its own: the title, then the setting with its seed, so that two
  // imports never share a category; each group a subcategory of its own, so that a quiz can
  // draw from one group.
  void begin_exercises(int group) override {
    const Parameters& p = header_.parameters;
    const std::string setting = header_.own_lines
                                    ? "Zufallsgeraden"
                                    : plain_text(point("A", exact_whole(p.A))) + " " +
                                          plain_text(named_vector("w", exact_whole(p.w)));
    const std::string selection =
        header_.seed ? "Seed " + std::to_string(*header_.seed) : std::string("alle");
    const std::string category = "$course$/top/" + category_name(header_.title) + "/" +
                                 category_name(setting + " " + std::to_string(p.lower) + " bis " +
                                               std::to_string(p.upper) + ", " + selection) +
                                 (header_.groups > 1 ? "/" + group_name(group) : "");
    out_ << "  <question type=\"category\">\n    <category><text>" << escape_markup(category)
         << "</text></category>\n    <info format=\"html\"><text>"
         << escape_markup(plain_text(about(header_))) << "</text></info>\n  </question>\n";
  }
  // The question text is HTML, which goes into the XML as escaped text: escaped twice where the
  // HTML holds text. Escaping goes character by character, so the question is escaped in parts:
  // its head and the worked solution through the templates of their numbers, the fields, which
  // depend on which typical mistakes give the same number, written anew, and the words that
  // every question shares escaped once.
  void exercise(const SheetEntry& entry) override {
    const Exercise& e = entry.exercise;
    const WorkedSolution& s = entry.solution();
    // The name's seed and group before the template: a seed may have as many digits as its
    // markers.
    const std::string named =
        "Lot auf g, " +
        (header_.seed ? "Seed " + std::to_string(*header_.seed) : std::string("alle")) +
        (header_.groups > 1 ? ", " + group_name(entry.group) : "") + ", Aufgabe ";
    out_ << "  <question type=\"cloze\">\n    <name><text>" << escape_markup(named);
    write_exercise_piece(kHeadPiece, entry, [this](const ExerciseNumbers& n, std::string& text) {
      text += std::to_string(n.number);
      text += "</text></name>\n    <questiontext format=\"html\"><text>";
      text += escape_markup(
          "<p>" +
          escape_markup(plain_text(line_sentence(n.A, n.w), Minus::kAscii) + ": " +
                        plain_text(line_equation(n.A, n.w), Minus::kAscii)) +
          "</p><p>" + escape_markup(plain_text(task(n.R, header_.mirror), Minus::kAscii)) +
          "</p><p>" + escape_markup("Fußpunkt F = ("));
    });
    const std::vector<TypicalMistake> mistakes = typical_mistakes(entry.line, e, s);
    // The fields, escaped as the rest: only their hints have characters that need it.
    for (int i = 1; i <= 3; ++i) {
      if (i > 1) out_ << " | ";
      write_foot_field(out_, s, mistakes, i);
    }
    out_ << ")&lt;/p&gt;&lt;p&gt;Abstand d(R, g) = ";
    write_distance_fields(out_, s);
    out_ << "&lt;/p&gt;";
    if (header_.mirror) write_mirror_fields(out_, e, s);
    out_ << instructions();
    write_solution_piece(
        kFeedbackPiece, entry, [this](const SolutionNumbers& n, std::string& text) {
          std::string feedback = "<ol>";
          for (const SolutionStep& step : solution_steps(n.A, n.w, n.solution, n.shape)) {
            feedback += "<li>" + escape_markup(plain_text(step)) + "</li>";
          }
          feedback +=
              "</ol><p>" + escape_markup(plain_text(result(n.solution, header_.mirror))) +
              "</p><p>" +
              escape_markup("d(R, g) = " + plain_text(root(number(n.solution.distance_squared))) +
                            " ≈ ");
          text += escape_markup(feedback);
        });
    // The approximate distance, in digits and a comma, which need no escaping.
    std::string approximately;
    append_fixed(std::sqrt(static_cast<double>(s.distance_squared)), 3, approximately);
    std::replace(approximately.begin(), approximately.end(), '.', ',');  // German decimals
    out_ << approximately << kQuestionEnd;
  }
  void finish() override { out_ << "</quiz>\n"; }
};

}  // namespace

std::unique_ptr<SheetWriter> make_moodle_writer(std::ostream& out) {
  return std::make_unique<MoodleWriter>(out);
}

}  // namespace aufgaben
