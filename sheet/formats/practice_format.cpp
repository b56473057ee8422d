/*
 * Writes a sheet as one practice page. start writes the head, the shared givens and the progress
 * bar. Each exercise becomes a section whose heading, task, answer fields and hidden solution
 * steps go through the number templates in three pieces around a sketch drawn anew, followed by a
 * JSON block of its answers. finish adds the storage key and the script. The exercise's place on
 * the page is the n in every id (titel-n, form-n, weg-n, field ids), and the answers' JSON lists
 * the fields in the order append_head writes them.
 */
#include "sheet/formats/practice_format.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "sheet/formats/html_parts.h"
#include "sheet/formats/markup.h"
#include "sheet/formats/number_text.h"
#include "sheet/formats/practice_script.h"
#include "sheet/formats/sheet_words.h"

namespace aufgaben {
namespace {

// The page's own CSS. scroll-padding-top keeps a target that is scrolled to from ending up beneath
// the sticky progress bar. [hidden] is forced with !important so that hidden steps stay hidden
// even where another rule sets display. A wrong field also gets a dashed border, so it differs by
// more than its colour.
constexpr std::string_view kStyle = R"(
* { box-sizing: border-box; }
html { scroll-padding-top: 4.5rem; }
[hidden] { display: none !important; }
body { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; font-size: 16px;
       color: #111; background: #fafafa; margin: 0; line-height: 1.45; }
main { max-width: 46rem; margin: 0 auto; padding: 1rem; }
.visually-hidden { position: absolute; width: 1px; height: 1px; overflow: hidden;
                   clip: rect(0 0 0 0); white-space: nowrap; }
h1 { font-size: 1.5rem; margin: 0.5rem 0; }
h2 { font-size: 1.2rem; margin: 0 0 0.5rem; }
.intro, .about { color: #333; }
.about { font-size: 0.85rem; }
.progress { display: flex; flex-wrap: wrap; gap: 0.75rem; align-items: center;
            position: sticky; top: 0; background: #fafafa; padding: 0.5rem 0;
            border-bottom: 1px solid #ccc; z-index: 1; }
.progress p { margin: 0; font-weight: bold; }
section.exercise { background: #fff; border: 1px solid #ccc; border-radius: 0.4rem;
                   padding: 0.9rem; margin: 1rem 0; min-width: 0; }
fieldset { border: 1px solid #bbb; border-radius: 0.3rem; margin: 0.6rem 0; padding: 0.5rem; }
legend { font-weight: bold; padding: 0 0.3rem; }
.fields { display: flex; flex-wrap: wrap; gap: 0.6rem; }
.field { display: flex; flex-direction: column; }
.field label { font-size: 0.9rem; }
input { font: inherit; width: 6.5rem; padding: 0.3rem; border: 2px solid #888;
        border-radius: 0.25rem; }
input.distance { width: 19rem; max-width: 100%; }
input[aria-invalid="true"] { border-color: #b00020; border-style: dashed; }
input.right { border-color: #1b7a2b; }
.mark { font-size: 0.9rem; min-height: 1.3em; }
.mark.right::before { content: "\2713 "; color: #1b7a2b; }
.mark.wrong::before { content: "\2717 "; color: #b00020; }
.mark.note::before { content: "\2139 "; color: #555; }
button { font: inherit; padding: 0.4rem 0.9rem; border-radius: 0.3rem; border: 1px solid #555;
         background: #eee; cursor: pointer; }
button:focus-visible, input:focus-visible { outline: 3px solid #1f4fa0; outline-offset: 2px; }
.check { background: #1f4fa0; color: #fff; border-color: #1f4fa0; }
.verdict { margin: 0.6rem 0; min-height: 1.4em; }
.verdict .hint { display: block; margin-top: 0.3rem; padding: 0.4rem 0.6rem;
                 border-left: 4px solid #c77700; background: #fff6e5; }
.verdict .solved { font-weight: bold; color: #1b7a2b; }
.way ol { padding-left: 1.4rem; }
.way li { margin: 0.3rem 0; }
.way li > math { display: block; max-width: 100%; overflow-x: auto; overflow-y: hidden; }
.way figure { margin: 0.5rem 0; }
svg { width: 100%; max-width: 24rem; height: auto; }
figure.turnable { cursor: grab; touch-action: none; }
figure.turnable:focus-visible { outline: 3px solid #1f4fa0; outline-offset: 2px; }
math { white-space: nowrap; }
)";

// The attributes of a field for an answer: the phone's keyboard of letters, whose digits have a
// minus beside them (the pads of numbers and decimals have none on some phones), without
// corrections of what is typed.
constexpr char kAnswerInput[] =
    " inputmode=\"text\" autocomplete=\"off\" autocapitalize=\"off\" autocorrect=\"off\" "
    "spellcheck=\"false\"";

// The pieces that the templates fill in.
enum Piece : std::uint32_t { kHeadPiece = 1, kFirstStepPiece = 2, kOtherStepsPiece = 3 };

// Writes every exercise together with its answer fields and its worked solution, so the sheet has
// no separate section of solutions.
class PracticeWriter final : public SheetWriter {
 public:
  // false: no section of solutions; each exercise carries its own solution steps.
  explicit PracticeWriter(std::ostream& out) : SheetWriter(out, false) {}

  void start() override {
    const SheetHeader& h = header_;
    // The local-storage key of the progress, built from the draw and the settings. For example,
    // seed 42 with 2 groups of 10 gives "aufgabenblatt-uebung:seed 42:<setting>:2:10", and an
    // undrawn sheet uses "alle" instead, so sheets with other settings keep separate progress.
    key_ = "aufgabenblatt-uebung:" +
           (h.seed ? "seed " + std::to_string(*h.seed) : std::string("alle")) + ":" +
           h.family->storage_setting() + ":" + std::to_string(h.groups) + ":" +
           std::to_string(h.exercises);
    out_ << "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
         << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>"
         << escape_markup(h.title) << "</title>\n<style>" << kStyle << kSketchStyle
         << "</style>\n</head>\n<body>\n<main>\n<h1>" << escape_markup(h.title) << "</h1>\n"
         << "<p class=\"intro\">Rechne jede Aufgabe und prüfe dein Ergebnis mit "
            "„Prüfen“ oder der Eingabetaste. Den Lösungsweg kannst du Schritt für Schritt "
            "aufdecken.</p>\n";
    // Shared givens are written once here, and append_head then leaves them out of each exercise.
    if (const std::optional<Givens>& givens = shared_givens_) {
      out_ << "<p>" << html(givens->sentence) << ": " << inline_math(givens->equation) << "</p>\n";
    }
    out_ << "<p class=\"about\">" << html(h.family->about(h.facts())) << "</p>\n"
         << "<div class=\"progress\"><p id=\"fortschritt\" role=\"status\" "
            "aria-live=\"polite\"></p><button type=\"button\" id=\"zuruecksetzen\">Fortschritt "
            "löschen</button></div>\n";
  }
  // A sheet with only one group gets no group heading.
  void begin_exercises(int group) override {
    if (header_.groups > 1) out_ << "<h2 class=\"group\">" << group_name(group) << "</h2>\n";
  }
  // The exercise's text through the templates of its numbers (its place on the page among
  // them, from 1 over all groups), in three pieces around the sketch, which is drawn anew; the
  // numbers the script checks against appended to the page's data.
  void exercise(const SheetEntry& entry) override {
    // Every group of a drawn sheet has header_.exercises: the place follows from the entry,
    // also for a writer that writes only some of them.
    const std::uint64_t place =
        header_.seed ? static_cast<std::uint64_t>(entry.group) * header_.exercises + entry.number
                     : ++count_;
    const FamilySheet& family = entry.family;
    // The place and the exercise's number come ahead of the family's task numbers, so the template
    // sees them as numbers too. With 10 exercises a group, exercise 3 of group 1 gets place 13,
    // and its ids become titel-13, form-13 and so on.
    std::array<Int128, 2 + kMostTaskNumbers> head;
    head[0] = static_cast<Int128>(place);
    head[1] = static_cast<Int128>(entry.number);
    std::uint32_t task_shape = 0;
    // The family writes at most kMostTaskNumbers numbers after the first two, returns how many,
    // and sets task_shape.
    const std::size_t head_count =
        2 + family.task_numbers(entry.item, std::span(head).subspan(2), task_shape);
    // The same forms drive both the fields in append_head and the data in append_data, which keeps
    // the two in step.
    const std::span<const AnswerForm> forms = family.answer_forms(task_shape);
    // The heading names the group (below 32), the fields follow the task's shape.
    write_numbers(
        kHeadPiece, static_cast<std::uint32_t>(entry.group) | task_shape << 5,
        std::span(head.data(), head_count),
        [&](std::span<const Int128> numbers, std::string& text) {
          // Render reads the place and number from the numbers it is handed, not from head,
          // because a template may be rendered for other numbers. Everything else it uses is
          // covered by the template's key: the group and task_shape are in the shape, and the
          // points belong to the slot.
          append_head(std::to_string(static_cast<std::uint64_t>(numbers[0])),
                      static_cast<std::uint64_t>(numbers[1]),
                      family.task_words(numbers.subspan(2), task_shape), forms, entry.group,
                      exercise_points(entry), text);
        },
        entry.slot);
    // The solution is worked out here on first use and then reused for both solution pieces and
    // the answers.
    const SolutionRoom& solution = entry.solution();
    std::uint32_t shape = 0;
    std::array<Int128, 2 + kMostSolutionNumbers> way;
    way[0] = static_cast<Int128>(place);
    way[1] = static_cast<Int128>(entry.number);
    const std::size_t way_count =
        2 + family.solution_numbers(entry.item, solution, std::span(way).subspan(2), shape);
    const std::span<const Int128> way_numbers(way.data(), way_count);
    // The sketch comes with the first step, the result with the last.
    write_numbers(
        kFirstStepPiece, shape, way_numbers,
        [&](std::span<const Int128> v, std::string& text) {
          // Uses front(), so the solution needs at least one step; this piece opens the first
          // hidden step and its figure.
          const SolutionWords words = family.solution_words(v.subspan(2), shape);
          text += "<li tabindex=\"-1\" hidden>";
          text += step_math(words.steps.front());
          text += "<figure>";
        },
        entry.slot);
    const std::string id = std::to_string(place);
    // scene_ is refilled for this exercise and reused from one exercise to the next.
    family.scene(entry.item, scene_);
    // The sketch goes straight to the stream between the two templated pieces and closes the
    // figure opened by the first piece; its ids use "uebung-" plus the place.
    out_ << svg_sketch(scene_, "uebung-" + id, entry.number) << "</figure>";
    write_numbers(
        kOtherStepsPiece, shape, way_numbers,
        [&](std::span<const Int128> v, std::string& text) {
          const SolutionWords words = family.solution_words(v.subspan(2), shape);
          // Steps from the second on; each closes the step before it and opens a hidden one.
          for (std::size_t i = 1; i < words.steps.size(); ++i) {
            text += "</li><li tabindex=\"-1\" hidden>";
            text += step_math(words.steps[i]);
          }
          text += "<p>";
          text += html(words.result);
          // Closes the last step, the list, the way div and the section, all opened in append_head
          // and the first piece.
          text += "</p></li></ol>\n</div>\n</section>\n";
        },
        entry.slot);
    // Its answers right after it, so that the page holds no exercise's data beyond its own.
    data_.clear();
    append_data(forms, family.answers(entry.item, solution));
    out_ << "<script type=\"application/json\" class=\"antworten\">" << data_ << "</script>\n";
  }
  // The script comes last in the body, so the elements it looks up are already parsed when it
  // runs; the storage key is passed to it as a JSON string.
  void finish() override {
    out_ << "</main>\n<script type=\"application/json\" id=\"daten\">{\"speicher\":"
         << json_string(key_) << "}</script>\n<script>" << kPracticeScript
         << "</script>\n</body>\n</html>\n";
  }

 private:
  // The heading, the givens where each exercise has its own, the task and the form, up to the
  // list of steps; `n` is the exercise's place on the page, which its ids carry. The fields of
  // the points come first, each point in a group of its own, then the other answers.
  void append_head(const std::string& n, std::uint64_t number, const TaskWords& words,
                   std::span<const AnswerForm> forms, int group, int points,
                   std::string& text) const {
    // The section is labelled by its own heading; the group is added in parentheses only where the
    // sheet has several.
    text += "<section class=\"exercise\" aria-labelledby=\"titel-" + n + "\">\n<h2 id=\"titel-" +
            n + "\">" + escape_markup(exercise_heading(number, points)) +
            (header_.groups > 1 ? " (" + group_name(group) + ")" : "") + "</h2>\n";
    // Givens are written per exercise only when the sheet has no shared ones, which start already
    // wrote.
    if (!shared_givens_) {
      text += "<p>" + html(words.givens.sentence) + ": " + inline_math(words.givens.equation) +
              "</p>\n";
    }
    // novalidate turns off the browser's own checks, so the page's script alone judges the
    // answers.
    text += "<p>" + html(words.task) + "</p>\n<form id=\"form-" + n + "\" novalidate>\n";
    // The first pass writes only the point fields, matching the points-first order of append_data.
    for (const AnswerForm& form : forms) {
      if (form.kind == AnswerKind::kPoint) {
        append_point_fields(form.key, form.name, form.page_label, n, text);
      }
    }
    for (const AnswerForm& form : forms) {
      if (form.kind == AnswerKind::kPoint) continue;
      const std::string id = std::string(form.key) + "-" + n;
      // Choices start with an empty option, so nothing is chosen at first; each option's value is
      // its index, which the data's "wert" holds for the right one.
      if (form.kind == AnswerKind::kChoice) {
        text += "<div class=\"field\"><label for=\"" + id + "\">" + std::string(form.page_label) +
                "</label><select id=\"" + id + "\" aria-describedby=\"" + id +
                "-note\"><option value=\"\">bitte wählen</option>";
        for (std::size_t i = 0; i < form.choices.size(); ++i) {
          text += "<option value=\"" + std::to_string(i) + "\">" + escape_markup(form.choices[i]) +
                  "</option>";
        }
        text += "</select><span class=\"mark\" id=\"" + id +
                "-note\" aria-live=\"polite\"></span></div>\n";
        continue;
      }
      // A root is right as a decimal to one or two places, or exactly (practice_page.js).
      const std::string placeholder = form.kind == AnswerKind::kRoot
                                          ? "gerundet, z. B. 8,6, oder \u221a74"
                                          : std::string(form.placeholder);
      // Every field is described by its mark span (id-note), where the script's verdict is
      // announced politely.
      text += "<div class=\"field\"><label for=\"" + id + "\">" + std::string(form.page_label) +
              "</label><input class=\"distance\" id=\"" + id + "\" type=\"text\"" + kAnswerInput +
              " placeholder=\"" + escape_markup(placeholder) + "\" aria-describedby=\"" + id +
              "-note\"><span class=\"mark\" id=\"" + id +
              "-note\" aria-live=\"polite\"></span></div>\n";
    }
    // Closes the form and adds the verdict area and the button that reveals the way, then opens
    // the hidden way and its list, which the solution pieces fill.
    text +=
        "<p><button type=\"submit\" class=\"check\">Prüfen</button></p>\n</form>\n"
        "<div class=\"verdict\" id=\"urteil-" +
        n + "\" role=\"status\" aria-live=\"polite\"></div>\n" +
        "<button type=\"button\" id=\"weg-knopf-" + n + "\" aria-expanded=\"false\" " +
        "aria-controls=\"weg-" + n + "\">Lösungsweg zeigen</button>\n" +
        "<div class=\"way\" id=\"weg-" + n + "\" hidden>\n<ol>";
  }

  // A fieldset of the three coordinates of a point, ids prefix1-n to prefix3-n.
  static void append_point_fields(std::string_view prefix, std::string_view name,
                                  std::string_view legend, const std::string& n,
                                  std::string& text) {
    // The legend is the form's page label; the three inputs inside share one fieldset.
    text += "<fieldset><legend>";
    text += legend;
    text += "</legend><div class=\"fields\">";
    // One field each for x1, x2 and x3; the ids join prefix, coordinate and place.
    for (int i = 1; i <= 3; ++i) {
      const std::string id = std::string(prefix) + std::to_string(i) + "-" + n;
      text += "<div class=\"field\"><label for=\"" + id + "\">x<sub>" + std::to_string(i) +
              "</sub> von " + std::string(name) + "</label><input id=\"" + id + "\" type=\"text\"" +
              kAnswerInput + " aria-describedby=\"" + id + "-note\"><span class=\"mark\" id=\"" +
              id + "-note\" aria-live=\"polite\"></span></div>";
    }
    text += "</div></fieldset>\n";
  }

  // The answers the script checks against (sheet/formats/practice_page.js says their form), in
  // the order of the page's fields: the points first, then the others.
  void append_data(std::span<const AnswerForm> forms, const std::vector<AnswerValue>& values) {
    // The JSON object {"antworten":[...]} with one entry per field group, in field order.
    data_ += "{\"antworten\":[";
    // Inserts commas between entries: only the first entry comes without one.
    bool first = true;
    // Adds a string member after an earlier one, hence the leading comma; json_string_once escapes
    // and quotes the text.
    auto key = [&](std::string_view name, std::string_view text) {
      data_ += ",\"";
      data_ += name;
      data_ += "\":";
      data_ += json_string_once(text);
    };
    // Two passes over the forms, points first and then the rest, the same order as the page's
    // fields.
    for (const bool points : {true, false}) {
      for (std::size_t i = 0; i < forms.size(); ++i) {
        const AnswerForm& form = forms[i];
        // values is indexed together with forms, so it needs an entry for each form in the same
        // order.
        const AnswerValue& value = values[i];
        if ((form.kind == AnswerKind::kPoint) != points) continue;
        if (!first) data_ += ',';
        first = false;
        switch (form.kind) {
          case AnswerKind::kPoint:
            data_ += "{\"art\":\"punkt\"";
            key("feld", form.key);
            key("name", form.name);
            data_ += ",\"wert\":";
            append_triple(value.point);
            data_ += ",\"fehler\":[";
            for (std::size_t m = 0; m < value.mistakes.size(); ++m) {
              const AnswerMistake& mistake = value.mistakes[m];
              data_ += m == 0 ? "{\"wert\":[" : ",{\"wert\":[";
              for (int c = 1; c <= 3; ++c) {
                if (c > 1) data_ += ',';
                // Whole mistakes are written as whole numbers, the others as decimals to 4 places;
                // "ganz" tells the script which of the two it got.
                if (mistake.whole) {
                  append_decimal(static_cast<Int128>(mistake.point[c]), data_);
                } else {
                  append_fixed(mistake.point[c], 4, data_);
                }
              }
              data_ += mistake.whole ? "],\"ganz\":true" : "],\"ganz\":false";
              key("hinweis", mistake.hint);
              data_ += '}';
            }
            data_ += ']';
            break;
          case AnswerKind::kRoot:
            data_ += "{\"art\":\"wurzel\"";
            key("feld", form.key);
            // The square under the root goes as a decimal string; the script compares the typed
            // root against it.
            data_ += ",\"quadrat\":\"";
            append_decimal(value.square, data_);
            data_ += '"';
            break;
          case AnswerKind::kChoice:
            data_ += "{\"art\":\"wahl\"";
            key("feld", form.key);
            data_ += ",\"wert\":";
            // A choice is the index of its option, as written in append_head.
            data_ += std::to_string(value.choice);
            data_ += ",\"fehler\":[";
            for (std::size_t m = 0; m < value.mistakes.size(); ++m) {
              data_ += m == 0 ? "{\"wert\":" : ",{\"wert\":";
              data_ += std::to_string(value.mistakes[m].choice);
              key("hinweis", value.mistakes[m].hint);
              data_ += '}';
            }
            data_ += ']';
            break;
          case AnswerKind::kWhole:
            data_ += "{\"art\":\"zahl\"";
            key("feld", form.key);
            // Whole values and their mistakes go as strings, so an Int128 beyond a double's exact
            // range reaches the script unchanged.
            data_ += ",\"wert\":\"";
            append_decimal(value.whole, data_);
            data_ += "\",\"fehler\":[";
            for (std::size_t m = 0; m < value.mistakes.size(); ++m) {
              data_ += m == 0 ? "{\"wert\":\"" : ",{\"wert\":\"";
              append_decimal(value.mistakes[m].value, data_);
              data_ += '"';
              key("hinweis", value.mistakes[m].hint);
              data_ += '}';
            }
            data_ += ']';
            break;
        }
        // Point entries have no messages for missing, right or wrong fields; every kind gets the
        // verdict for a wrong answer.
        if (form.kind != AnswerKind::kPoint) {
          key("fehlt", form.page_missing);
          key("richtig", form.page_right);
          key("unrichtig", form.page_wrong);
        }
        key("falsch", form.verdict_wrong);
        data_ += '}';
      }
    }
    data_ += "]}";
  }
  // "[x,y,z]" of whole numbers.
  void append_triple(const Whole3& p) {
    // Whole3 is indexed from 1; the first coordinate opens the bracket and the later ones are
    // preceded by commas.
    for (int i = 1; i <= 3; ++i) {
      data_ += i == 1 ? '[' : ',';
      append_decimal(p[i], data_);
    }
    data_ += ']';
  }

  // The storage key is built in start and written in finish.
  std::string key_;
  Scene scene_;       // of the last sketch, for its room
  std::string data_;  // of the exercise being written
  // Counts exercises for the place on a sheet drawn without a seed.
  std::uint64_t count_ = 0;
};

}  // namespace

// The only way to make this writer; the stream must outlive it.
std::unique_ptr<SheetWriter> make_practice_writer(std::ostream& out) {
  return std::make_unique<PracticeWriter>(out);
}

}  // namespace aufgaben
