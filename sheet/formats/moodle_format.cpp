#include "sheet/formats/moodle_format.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "sheet/formats/markup.h"
#include "sheet/formats/number_text.h"
#include "sheet/formats/sheet_words.h"

// The quiz as Moodle grades it. Every field a learner fills in is a subquestion of a cloze
// question that takes a whole number: NUMERICAL with tolerance 0 where Moodle tells its
// neighbours apart (kMoodleExactWhole), SHORTANSWER where a number passes that. Whole numbers
// read the same in every language Moodle is set to (only decimals depend on the language's
// separators), so F is asked coordinate by coordinate, and the distance exactly, as d = a · √b
// with whole a and b. What a learner may copy from the question into a field (the coordinates of
// R, A and w) is written with the hyphen-minus that Moodle's number pattern knows; the worked
// solution, which is only read, keeps the minus sign of print.
//
// Moodle reads the file with PHP's XML parser, fed in pieces of 4096 bytes, and drops the
// character data that is only white space. The parser hands over character data in runs that
// end at every reference, at a piece's edge, and (over libxml2) where ASCII text meets other
// characters; a blank that such ends enclose on both sides is lost ("R − F" read as "R− F").
// So every text is a CDATA section, whose data runs end only at a piece's edge and at the
// section's end: the HTML inside it is escaped once, as HTML element content (escape_text), and
// its texts neither begin nor end with a blank.

namespace aufgaben {
namespace {

// `text` as a CDATA section, appended: a "]]>" in it is split over two sections.
void append_cdata(std::string_view text, std::string& out) {
  out += "<![CDATA[";
  for (std::size_t end; (end = text.find("]]>")) != std::string_view::npos;) {
    out.append(text.substr(0, end + 2));
    out += "]]><![CDATA[";
    text.remove_prefix(end + 2);
  }
  out.append(text);
  out += "]]>";
}
std::string cdata(std::string_view text) {
  std::string out;
  append_cdata(text, out);
  return out;
}

// A name for one level of a category path, in which Moodle reads "/" as the step to a
// subcategory and "//" as a slash of the name: each slash doubled, and blanks and slashes at
// either end left out, since a slash there would run into the step beside it ("///") and Moodle
// trims the blanks. A name that leaves nothing is "Aufgabenblatt".
std::string category_name(std::string_view name) {
  const std::size_t first = name.find_first_not_of(" /");
  if (first == std::string_view::npos) return "Aufgabenblatt";
  name = name.substr(first, name.find_last_not_of(" /") - first + 1);
  std::string escaped;
  for (const char c : name) {
    escaped += c;
    if (c == '/') escaped += '/';
  }
  return escaped;
}

// The weights of a question's fields, in their order: on a class test its points shared out among
// them, so that Moodle, which grades a cloze question out of the sum of its fields' weights,
// grades it out of its points; else 1 for each.
class FieldWeights {
 public:
  FieldWeights() = default;
  explicit FieldWeights(std::vector<int> weights) : weights_(std::move(weights)) {}
  int next() { return next_ < weights_.size() ? weights_[next_++] : 1; }

 private:
  std::vector<int> weights_;
  std::size_t next_ = 0;
};

// How many fields a learner fills in for `form`.
std::size_t field_count(const AnswerForm& form) {
  switch (form.kind) {
    case AnswerKind::kPoint:
      return 3;
    case AnswerKind::kRoot:
      return 2;
    case AnswerKind::kWhole:
    case AnswerKind::kChoice:
      return 1;
  }
  return 1;
}

// A wrong answer of a field and the hint it gets.
struct WrongAnswer {
  Int128 value;
  std::string_view hint;
};

bool graded_exactly(Int128 value) {
  return value >= -kMoodleExactWhole && value <= kMoodleExactWhole;
}

// A field, as the question's HTML holds it: the right whole number at 100 %, each other value
// that a typical mistake gives at 0 % with its hint (a value once, with the hints of every
// mistake that gives it, and never the right one). NUMERICAL with tolerance 0 where Moodle
// grades each of its numbers exactly, else SHORTANSWER, matched digit for digit.
void write_numerical_field(SheetOutput& out, Int128 right, std::span<const WrongAnswer> wrong,
                           FieldWeights& weights) {
  // Each wrong value with its hint, escaped once for the run; the hints of two mistakes that
  // give one value joined, which is rare.
  struct Wrong {
    Int128 value;
    std::string_view hint;
    std::string joined;
  };
  std::array<Wrong, 8> values;
  std::size_t count = 0;
  bool exact = graded_exactly(right);
  for (const WrongAnswer& w : wrong) {
    if (w.value == right) continue;
    const std::string& hint = escape_text_once(w.hint);
    Wrong* const same = std::find_if(values.begin(), values.begin() + count,
                                     [&](const Wrong& v) { return v.value == w.value; });
    if (same != values.begin() + count) {
      if (same->joined.empty()) same->joined = same->hint;
      same->joined += " Oder: " + hint;
      same->hint = same->joined;
      continue;
    }
    assert(count < values.size());
    values[count].value = w.value;
    values[count++].hint = hint;
    exact = exact && graded_exactly(w.value);
  }
  const std::string_view tolerance = exact ? ":0" : "";
  out << '{' << weights.next() << (exact ? ":NUMERICAL:=" : ":SHORTANSWER:=");
  out.write_decimal(right) << tolerance << "#Richtig";
  for (std::size_t i = 0; i < count; ++i) {
    out << "~%0%";
    out.write_decimal(values[i].value) << tolerance << '#' << values[i].hint;
  }
  out << '}';
}

// The three fields of a point, " | " between them, each also knowing the typical mistakes that
// give whole numbers there.
void write_point_fields(SheetOutput& out, const AnswerValue& value, FieldWeights& weights) {
  for (int i = 1; i <= 3; ++i) {
    std::array<WrongAnswer, 8> wrong;
    std::size_t count = 0;
    for (const AnswerMistake& m : value.mistakes) {
      if (m.whole && count < wrong.size())
        wrong[count++] = {static_cast<Int128>(m.point[i]), m.hint};
    }
    if (i > 1) out << " | ";
    write_numerical_field(out, value.point[i], std::span(wrong.data(), count), weights);
  }
}

// a · √b: the fields of a and b, each also knowing the unsimplified root √(a² b) and the square.
void write_root_fields(SheetOutput& out, const AnswerForm& form, const AnswerValue& value,
                       FieldWeights& weights) {
  const Int128 a = value.factor, b = value.radicand, square = value.square;
  const WrongAnswer for_a[] = {{1, form.unsimplified_hint}, {square, form.square_hint}};
  const WrongAnswer for_b[] = {{square, form.unsimplified_hint}};
  write_numerical_field(out, a, for_a, weights);
  out << " · √";
  write_numerical_field(out, b, for_b, weights);
}

// A choice among the form's cases: the right one at 100 %, each other with the hint of the
// typical mistake that names it, where there is one.
void write_choice_field(SheetOutput& out, const AnswerForm& form, const AnswerValue& value,
                        FieldWeights& weights) {
  out << '{' << weights.next() << ":MULTICHOICE:";
  for (std::size_t i = 0; i < form.choices.size(); ++i) {
    if (i > 0) out << '~';
    if (i == value.choice) {
      out << '=' << escape_text_once(form.choices[i]) << "#Richtig";
      continue;
    }
    out << escape_text_once(form.choices[i]);
    for (const AnswerMistake& m : value.mistakes) {
      if (m.choice == i) {
        out << '#' << escape_text_once(m.hint);
        break;
      }
    }
  }
  out << '}';
}

// The whole number of a field, with its typical mistakes.
void write_whole_field(SheetOutput& out, const AnswerValue& value, FieldWeights& weights) {
  std::array<WrongAnswer, 8> wrong;
  std::size_t count = 0;
  for (const AnswerMistake& m : value.mistakes) {
    if (count < wrong.size()) wrong[count++] = {m.value, m.hint};
  }
  write_numerical_field(out, value.whole, std::span(wrong.data(), count), weights);
}

// What opens and closes an answer's fields after "label = ": a point's parentheses.
std::string_view opening(const AnswerForm& form) {
  return form.kind == AnswerKind::kPoint ? "(" : "";
}
std::string_view closing(const AnswerForm& form) {
  return form.kind == AnswerKind::kPoint ? ")" : "";
}

// The head of an answer's paragraph: "<p>Fußpunkt F = (".
std::string answer_head(const AnswerForm& form) {
  return "<p>" + escape_text(std::string(form.label) + " = " + std::string(opening(form)));
}

// The pieces that the templates fill in.
enum Piece : std::uint32_t { kHeadPiece = 1, kFeedbackPiece = 2 };

// The end of every question after its general feedback.
constexpr std::string_view kGeneralFeedbackEnd = "]]></text></generalfeedback>";
constexpr std::string_view kQuestionEnd =
    "]]></text></generalfeedback>\n    <penalty>0.3333333</penalty>\n"
    "    <hidden>0</hidden>\n  </question>\n";

// The last paragraph of every question of the sheet, and the end of the question text: how to
// enter whole numbers, and what each kind of answer needs beside them.
std::string instructions(std::span<const AnswerForm> forms) {
  std::string words =
      "Trage in jedes Feld eine ganze Zahl ein, eine negative mit dem Minus der Tastatur, etwa -3.";
  for (const AnswerForm& form : forms) {
    if (!form.instruction.empty()) {
      words += ' ';
      words += form.instruction;
    }
  }
  return "<p>" + escape_text(words) +
         "</p>]]></text></questiontext>\n    <generalfeedback format=\"html\"><text><![CDATA[";
}

class MoodleWriter final : public SheetWriter {
 public:
  explicit MoodleWriter(std::ostream& out) : SheetWriter(out, false) {}

  void start() override { out_ << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n"; }
  // Each quiz in a category of its own: the title, then the family and its setting with every
  // option that changes the sheet, then how many exercises and groups and the seed (or that the
  // sheet is the whole pool), so that two different sheets never share a category; each group a
  // subcategory of its own, so that a quiz can draw from one group.
  void begin_exercises(int group) override {
    const SheetAbout& family = *header_.family;
    std::string selection = "alle";
    if (header_.seed) {
      selection = std::to_string(header_.exercises) +
                  (header_.exercises == 1 ? " Aufgabe" : " Aufgaben") +
                  (header_.groups > 1 ? ", " + std::to_string(header_.groups) + " Gruppen" : "") +
                  ", Seed " + std::to_string(*header_.seed);
    }
    // Points weigh the fields: each family's BE per exercise, in the sheet's order.
    std::string points;
    for (const SheetSlot& slot : header_.slots) {
      points += (points.empty() ? "" : "/") + std::to_string(slot.points);
    }
    if (!points.empty()) points = ", " + points + " BE";
    const std::string category =
        "$course$/top/" + category_name(header_.title) + "/" +
        category_name(std::string(family.question_name()) + ": " + family.category_setting() +
                      points + ", " + selection) +
        (header_.groups > 1 ? "/" + group_name(group) : "");
    out_ << "  <question type=\"category\">\n    <category><text>" << cdata(category)
         << "</text></category>\n    <info format=\"html\"><text>"
         << cdata(escape_text(plain_text(family.about(header_.facts()))))
         << "</text></info>\n  </question>\n";
  }
  // The question text is HTML in a CDATA section: its head and the worked solution through the
  // templates of their numbers, the fields, which depend on which typical mistakes give the same
  // number, written anew, and the words that every question shares made once for the sheet.
  void exercise(const SheetEntry& entry) override {
    // The name's seed and group before the template: a seed may have as many digits as its
    // markers.
    const std::string named =
        std::string(entry.family.question_name()) + ", " +
        (header_.seed ? "Seed " + std::to_string(*header_.seed) : std::string("alle")) +
        (header_.groups > 1 ? ", " + group_name(entry.group) : "") + ", Aufgabe ";
    out_ << "  <question type=\"cloze\">\n    <name><text><![CDATA[" << named;
    const std::uint32_t shape = write_task_piece(
        kHeadPiece, entry, [](std::uint64_t number, const TaskWords& words, std::string& text) {
          text += std::to_string(number);
          text += "]]></text></name>\n    <questiontext format=\"html\"><text><![CDATA[<p>";
          text += escape_text(plain_text(words.givens.sentence, Minus::kAscii) + ": " +
                              plain_text(words.givens.equation, Minus::kAscii));
          text += "</p><p>";
          text += escape_text(plain_text(words.task, Minus::kAscii));
          text += "</p>";
        });
    const Asked& asked = asked_of(entry.family, shape);
    const std::span<const AnswerForm> forms = asked.forms;
    const std::vector<AnswerValue> values = entry.family.answers(entry.item, entry.solution());
    // On a class test the exercise's points shared out among the fields, spread evenly where
    // they are fewer than the fields (a field of weight 0 counts for nothing, which Moodle takes).
    FieldWeights weights;
    if (const int points = exercise_points(entry); points > 0) {
      weights = FieldWeights(shared_points(std::vector<int>(asked.fields, 1), points));
    }
    for (std::size_t i = 0; i < forms.size(); ++i) {
      const AnswerForm& form = forms[i];
      out_ << asked.heads[i];
      switch (form.kind) {
        case AnswerKind::kPoint:
          write_point_fields(out_, values[i], weights);
          break;
        case AnswerKind::kRoot:
          write_root_fields(out_, form, values[i], weights);
          break;
        case AnswerKind::kWhole:
          write_whole_field(out_, values[i], weights);
          break;
        case AnswerKind::kChoice:
          write_choice_field(out_, form, values[i], weights);
          break;
      }
      out_ << closing(form) << "</p>";
    }
    out_ << asked.instructions;
    write_solution_piece(kFeedbackPiece, entry,
                         [](std::uint64_t, const SolutionWords& words, std::string& text) {
                           text += "<ol>";
                           for (std::size_t i = 0; i < words.steps.size(); ++i) {
                             text += "<li>" + escape_text(plain_text(words.steps[i]));
                             if (step_points(words, i) > 0) {
                               text += " (" + escape_text(points_text(step_points(words, i))) + ")";
                             }
                             text += "</li>";
                           }
                           text += "</ol><p>" + escape_text(plain_text(words.result)) + "</p>";
                         });
    // Each root once more, with its value: a whole one as that number, any other to three
    // places, in digits and a comma.
    for (std::size_t i = 0; i < forms.size(); ++i) {
      if (forms[i].kind != AnswerKind::kRoot) continue;
      const AnswerValue& value = values[i];
      out_ << "<p>"
           << escape_text(std::string(forms[i].value_name) + " = " +
                          plain_text(root(number(value.square))));
      if (value.radicand == 1) {
        out_ << " = ";
        out_.write_decimal(value.factor);
      } else {
        std::string approximately;
        append_fixed(std::sqrt(static_cast<double>(value.square)), 3, approximately);
        std::replace(approximately.begin(), approximately.end(), '.', ',');  // German decimals
        out_ << " ≈ " << approximately;
      }
      out_ << "</p>";
    }
    if (const int points = exercise_points(entry); points > 0) {
      out_ << kGeneralFeedbackEnd << "\n    <defaultgrade>" << points << "</defaultgrade>"
           << kQuestionEnd.substr(kGeneralFeedbackEnd.size());
    } else {
      out_ << kQuestionEnd;
    }
  }
  void finish() override { out_ << "</quiz>\n"; }

 private:
  // What a question of a family's task of one shape asks: its forms, the head of each one's
  // paragraph and the instructions, made once for the sheet.
  struct Asked {
    std::span<const AnswerForm> forms;
    std::vector<std::string> heads;
    std::string instructions;
    std::size_t fields = 0;
  };
  const Asked& asked_of(const FamilySheet& family, std::uint32_t shape) {
    const auto [at, made] = asked_.try_emplace({&family, shape});
    if (made) {
      Asked& asked = at->second;
      asked.forms = family.answer_forms(shape);
      for (const AnswerForm& form : asked.forms) {
        asked.heads.push_back(answer_head(form));
        asked.fields += field_count(form);
      }
      asked.instructions = instructions(asked.forms);
    }
    return at->second;
  }
  std::map<std::pair<const FamilySheet*, std::uint32_t>, Asked> asked_;
};

}  // namespace

std::unique_ptr<SheetWriter> make_moodle_writer(std::ostream& out) {
  return std::make_unique<MoodleWriter>(out);
}

}  // namespace aufgaben
