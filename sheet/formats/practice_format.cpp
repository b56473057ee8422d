#include "sheet/formats/practice_format.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "sheet/formats/html_parts.h"
#include "sheet/formats/markup.h"
#include "sheet/formats/number_text.h"
#include "sheet/formats/sheet_words.h"

namespace aufgaben {
namespace {

constexpr std::string_view kStyle = R"(
* { box-sizing: border-box; }
html { scroll-padding-top: 4.5rem; }
[hidden] { display: none !important; }
body { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; font-size: 16px;
       color: #111; background: #fafafa; margin: 0; line-height: 1.45; }
main { max-width: 46rem; margin: 0 auto; padding: 1rem; }
h1 { font-size: 1.5rem; margin: 0.5rem 0; }
h2 { font-size: 1.2rem; margin: 0 0 0.5rem; }
.intro, .about { color: #333; }
.about { font-size: 0.85rem; }
.progress { display: flex; flex-wrap: wrap; gap: 0.75rem; align-items: center;
            position: sticky; top: 0; background: #fafafa; padding: 0.5rem 0;
            border-bottom: 1px solid #ccc; z-index: 1; }
.progress p { margin: 0; font-weight: bold; }
section.exercise { background: #fff; border: 1px solid #ccc; border-radius: 0.4rem;
                   padding: 0.9rem; margin: 1rem 0; overflow-x: auto; }
fieldset { border: 1px solid #bbb; border-radius: 0.3rem; margin: 0.6rem 0; padding: 0.5rem; }
legend { font-weight: bold; padding: 0 0.3rem; }
.fields { display: flex; flex-wrap: wrap; gap: 0.6rem; }
.field { display: flex; flex-direction: column; }
.field label { font-size: 0.9rem; }
input { font: inherit; width: 6.5rem; padding: 0.3rem; border: 2px solid #888;
        border-radius: 0.25rem; }
input.distance { width: 11rem; }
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
.way figure { margin: 0.5rem 0; }
svg { width: 100%; max-width: 24rem; height: auto; }
figure.turnable { cursor: grab; touch-action: none; }
figure.turnable:focus-visible { outline: 3px solid #1f4fa0; outline-offset: 2px; }
math { white-space: nowrap; }
)";

// The script of the page: checks the answers, reveals the steps, keeps the progress. Every
// exercise's numbers are in the page's data; nothing is hidden, only not shown before asked.
constexpr std::string_view kScript = R"js(
"use strict";
(function () {
  const data = JSON.parse(document.getElementById("daten").textContent);
  const key = data.speicher;
  const exercises = data.aufgaben;
  const progress = document.getElementById("fortschritt");
  // Inside the browser page of aufgabenblatt, the page keeps the count and turns the sketch:
  // each check and each turn is told to it, and it answers a turn with the turned sketch.
  const embedded = window.parent !== window;
  function tell(message) {
    if (embedded) window.parent.postMessage(Object.assign({aufgabenblatt: true}, message), "*");
  }

  function load() {
    try {
      const stored = JSON.parse(localStorage.getItem(key) || "[]");
      return new Set(Array.isArray(stored) ? stored : []);
    } catch (e) {
      return new Set();
    }
  }
  let solved = load();
  function save() {
    try { localStorage.setItem(key, JSON.stringify(Array.from(solved))); } catch (e) {}
  }
  function showProgress() {
    progress.textContent = solved.size + " von " + exercises.length + " richtig";
  }

  // A whole or decimal number, with a point or a comma and either minus sign; else null.
  function number(text) {
    const t = text.trim().replace(/\u2212/g, "-").replace(/\s+/g, "").replace(",", ".");
    return /^[+-]?(\d+(\.\d*)?|\.\d+)$/.test(t) ? Number(t) : null;
  }
  // A distance: a number, or a root as sqrt(74), √74, 3√6, 3*sqrt(6) or 3·√(6); else null.
  function distance(text) {
    const plain = number(text);
    if (plain !== null) return {value: plain, exact: false};
    const t = text.trim().toLowerCase().replace(/\s+/g, "").replace(/wurzel/g, "sqrt");
    const m = /^(\d+)?[*\u00b7\u22c5]?(?:sqrt|\u221a)\(?(\d+)\)?$/.exec(t);
    if (!m) return null;
    const factor = m[1] === undefined ? 1n : BigInt(m[1]);
    return {value: Number(factor) * Math.sqrt(Number(m[2])), exact: true,
            square: factor * factor * BigInt(m[2])};
  }

  function mark(element, kind, text) {
    element.className = "mark " + kind;
    element.textContent = text;
  }

  exercises.forEach(function (exercise, index) {
    const n = index + 1;
    const form = document.getElementById("form-" + n);
    const verdict = document.getElementById("urteil-" + n);
    const names = ["x\u2081", "x\u2082", "x\u2083"];

    // The three fields of a point (ids prefix1-n .. prefix3-n) against its coordinates.
    function checkPoint(prefix, expected, pointName) {
      const result = {entered: [], complete: true, right: true};
      for (let i = 0; i < 3; ++i) {
        const input = document.getElementById(prefix + (i + 1) + "-" + n);
        const note = document.getElementById(prefix + (i + 1) + "-" + n + "-note");
        const value = number(input.value);
        input.classList.remove("right");
        if (input.value.trim() === "") {
          input.setAttribute("aria-invalid", "false");
          mark(note, "note", "Bitte trage " + names[i] + " von " + pointName + " ein.");
          result.complete = false;
        } else if (value === null) {
          input.setAttribute("aria-invalid", "true");
          mark(note, "note", "\u201e" + input.value + "\u201c kann ich nicht als Zahl lesen. " +
               "Schreibe zum Beispiel \u22123 oder 2,5.");
          result.complete = false;
        } else if (value === expected[i]) {
          input.setAttribute("aria-invalid", "false");
          input.classList.add("right");
          mark(note, "right", names[i] + " ist richtig.");
        } else {
          input.setAttribute("aria-invalid", "true");
          mark(note, "wrong", names[i] + " ist falsch.");
          result.right = false;
        }
        result.entered.push(value);
      }
      return result;
    }

    // The verdict that a point is not right yet, with the hint of the mistake it looks like.
    function notYet(text, mistake) {
      const line = document.createElement("span");
      line.textContent = text;
      verdict.appendChild(line);
      if (mistake) {
        const hint = document.createElement("span");
        hint.className = "hint";
        hint.textContent = "Tipp: " + mistake.hinweis;
        verdict.appendChild(hint);
      }
    }

    form.addEventListener("submit", function (event) {
      event.preventDefault();
      const foot = checkPoint("f", exercise.F, "F");
      const entered = foot.entered;
      let complete = foot.complete;
      const footRight = foot.right;
      // The mirror point, where the exercise asks for it.
      const mirror = exercise.Rs ? checkPoint("s", exercise.Rs, "R\u2032") : {right: true, complete: true, entered: []};
      complete = complete && mirror.complete;
      const dInput = document.getElementById("d-" + n);
      const dNote = document.getElementById("d-" + n + "-note");
      const d = distance(dInput.value);
      let distanceRight = false;
      dInput.classList.remove("right");
      if (dInput.value.trim() === "") {
        dInput.setAttribute("aria-invalid", "false");
        mark(dNote, "note", "Bitte trage auch den Abstand ein.");
        complete = false;
      } else if (d === null) {
        dInput.setAttribute("aria-invalid", "true");
        mark(dNote, "note", "\u201e" + dInput.value + "\u201c kann ich nicht lesen. Schreibe " +
             "zum Beispiel 8,6 oder \u221a74 oder sqrt(74).");
        complete = false;
      } else {
        // d2 may pass 2^53: compared as a BigInt where the root is given exactly.
        const exact = Math.sqrt(Number(exercise.d2));
        distanceRight = d.exact ? d.square === BigInt(exercise.d2)
                                : Math.abs(d.value - exact) <= 0.01;
        dInput.setAttribute("aria-invalid", distanceRight ? "false" : "true");
        if (distanceRight) dInput.classList.add("right");
        mark(dNote, distanceRight ? "right" : "wrong",
             distanceRight ? "Der Abstand ist richtig." : "Der Abstand ist falsch.");
      }

      verdict.textContent = "";
      const filled = entered.every(function (v) { return v !== null; });
      if (complete) {
        tell({art: "geprueft", aufgabe: n, richtig: footRight && distanceRight && mirror.right});
      }
      if (filled && !footRight) {
        const mistake = exercise.fehler.find(function (m) {
          return m.F.every(function (v, i) {
            return m.ganz ? v === entered[i] : Math.abs(v - entered[i]) <= 0.05;
          });
        });
        notYet("F stimmt noch nicht.", mistake);
      } else if (exercise.Rs && mirror.entered.every(function (v) { return v !== null; }) &&
                 !mirror.right) {
        const wrongMirror = exercise.spiegelfehler.find(function (m) {
          return m.R.every(function (v, i) { return v === mirror.entered[i]; });
        });
        notYet("R\u2032 stimmt noch nicht.", wrongMirror);
      } else if (complete && footRight && distanceRight && mirror.right) {
        const done = document.createElement("span");
        done.className = "solved";
        done.textContent = "Alles richtig!";
        verdict.appendChild(done);
        solved.add(n);
        save();
        showProgress();
      } else if (!complete) {
        verdict.textContent = "Noch nicht alles ausgef\u00fcllt: sieh dir die Hinweise an den Feldern an.";
      } else if (footRight && !distanceRight) {
        verdict.textContent = "F stimmt. Der Abstand noch nicht: d = |RF|, die L\u00e4nge von R \u2212 F.";
      }
    });

    const reveal = document.getElementById("weg-knopf-" + n);
    const way = document.getElementById("weg-" + n);
    const steps = way.querySelectorAll("li");
    let shown = 0;
    reveal.addEventListener("click", function () {
      way.hidden = false;
      // The button follows the steps it reveals, so that it stays in sight below the last one.
      if (reveal.parentNode !== way) way.appendChild(reveal);
      if (shown < steps.length) steps[shown++].hidden = false;
      reveal.setAttribute("aria-expanded", "true");
      if (shown === steps.length) {
        reveal.textContent = "L\u00f6sungsweg vollst\u00e4ndig";
        reveal.disabled = true;
      } else {
        reveal.textContent = "N\u00e4chster Schritt (" + (shown + 1) + " von " + steps.length + ")";
      }
      steps[shown - 1].focus({preventScroll: true});
      reveal.scrollIntoView({block: "nearest"});
    });
  });

  // A sketch turned by dragging it or by the arrow keys: the page draws it anew. The page
  // shows its own count, so this page shows only its exercises.
  if (embedded) {
    for (const selector of ["h1", ".intro", ".about", ".progress"]) {
      const element = document.querySelector(selector);
      if (element) element.hidden = true;
    }
    exercises.forEach(function (exercise, index) {
      const figure = document.querySelector("#weg-" + (index + 1) + " figure");
      if (!figure) return;
      figure.tabIndex = 0;
      figure.setAttribute("role", "group");
      figure.setAttribute("aria-label", "Skizze, zum Drehen ziehen oder die Pfeiltasten dr\u00fccken");
      figure.classList.add("turnable");
      let from = null;
      figure.addEventListener("pointerdown", function (event) {
        from = {x: event.clientX, y: event.clientY};
        figure.setPointerCapture(event.pointerId);
        event.preventDefault();
      });
      figure.addEventListener("pointermove", function (event) {
        if (!from) return;
        tell({art: "drehen", aufgabe: index + 1, dx: event.clientX - from.x, dy: event.clientY - from.y});
        from = {x: event.clientX, y: event.clientY};
      });
      const stop = function () { from = null; };
      figure.addEventListener("pointerup", stop);
      figure.addEventListener("pointercancel", stop);
      figure.addEventListener("keydown", function (event) {
        const steps = {ArrowLeft: [-12, 0], ArrowRight: [12, 0], ArrowUp: [0, -12], ArrowDown: [0, 12]};
        const step = steps[event.key];
        if (!step) return;
        event.preventDefault();
        tell({art: "drehen", aufgabe: index + 1, dx: step[0], dy: step[1]});
      });
    });
    window.addEventListener("message", function (event) {
      const message = event.data;
      if (event.source !== window.parent || !message || message.art !== "skizze") return;
      const figure = document.querySelector("#weg-" + message.aufgabe + " figure");
      if (figure && typeof message.svg === "string") figure.innerHTML = message.svg;
    });
    tell({art: "bereit", aufgaben: exercises.length});
  }

  document.getElementById("zuruecksetzen").addEventListener("click", function () {
    solved = new Set();
    save();
    showProgress();
  });
  showProgress();
})();
)js";

// The pieces that the templates fill in.
enum Piece : std::uint32_t { kHeadPiece = 1, kFirstStepPiece = 2, kOtherStepsPiece = 3 };

class PracticeWriter final : public SheetWriter {
 public:
  explicit PracticeWriter(std::ostream& out) : SheetWriter(out, false) {}

  void start() override {
    const SheetHeader& h = header_;
    key_ = "aufgabenblatt-uebung:" +
           (h.seed ? "seed " + std::to_string(*h.seed) : std::string("alle")) + ":" +
           h.family->storage_setting() + ":" + std::to_string(h.groups) + ":" +
           std::to_string(h.exercises);
    forms_ = h.family->answer_forms();
    out_ << "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
         << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>"
         << escape_markup(h.title) << "</title>\n<style>" << kStyle << kSketchStyle
         << "</style>\n</head>\n<body>\n<main>\n<h1>" << escape_markup(h.title) << "</h1>\n"
         << "<p class=\"intro\">Rechne jede Aufgabe und prüfe dein Ergebnis mit "
            "„Prüfen“ oder der Eingabetaste. Den Lösungsweg kannst du Schritt für Schritt "
            "aufdecken.</p>\n";
    if (const std::optional<Givens>& givens = shared_givens_) {
      out_ << "<p>" << html(givens->sentence) << ": " << inline_math(givens->equation)
           << "</p>\n";
    }
    out_ << "<p class=\"about\">" << html(h.family->about(h.facts())) << "</p>\n"
         << "<div class=\"progress\"><p id=\"fortschritt\" role=\"status\" "
            "aria-live=\"polite\"></p><button type=\"button\" id=\"zuruecksetzen\">Fortschritt "
            "löschen</button></div>\n";
  }
  void begin_exercises(int group) override {
    if (header_.groups > 1) out_ << "<h2 class=\"group\">" << group_name(group) << "</h2>\n";
  }
  // The data of the exercises, which the page writes in one piece at its end, go with their
  // entries where they are written beside the sheet's own writer.
  void take_closing_data(std::string& data) override {
    data = std::move(data_);
    data_.clear();
  }
  // Kept as the pieces they come in, not appended to one: a page of a million exercises has a
  // gigabyte of data, which one growing text would copy and touch afresh as often again.
  void add_closing_data(std::string&& data) override {
    if (data.empty()) return;
    if (!data_.empty()) pieces_.push_back(std::move(data_));
    data_.clear();
    pieces_.push_back(std::move(data));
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
    std::array<Int128, 2 + kMostTaskNumbers> head;
    head[0] = static_cast<Int128>(place);
    head[1] = static_cast<Int128>(entry.number);
    const std::size_t head_count =
        2 + family.task_numbers(entry.item, std::span(head).subspan(2));
    // The heading names the group.
    write_numbers(kHeadPiece, static_cast<std::uint32_t>(entry.group),
                  std::span(head.data(), head_count),
                  [&](std::span<const Int128> numbers, std::string& text) {
                    append_head(std::to_string(static_cast<std::uint64_t>(numbers[0])),
                                static_cast<std::uint64_t>(numbers[1]),
                                family.task_words(numbers.subspan(2)), entry.group, text);
                  });
    const SolutionRoom& solution = entry.solution();
    std::uint32_t shape = 0;
    std::array<Int128, 2 + kMostSolutionNumbers> way;
    way[0] = static_cast<Int128>(place);
    way[1] = static_cast<Int128>(entry.number);
    const std::size_t way_count =
        2 + family.solution_numbers(entry.item, solution, std::span(way).subspan(2), shape);
    const std::span<const Int128> way_numbers(way.data(), way_count);
    // The sketch comes with the first step, the result with the last.
    write_numbers(kFirstStepPiece, shape, way_numbers,
                  [&](std::span<const Int128> v, std::string& text) {
                    const SolutionWords words = family.solution_words(v.subspan(2), shape);
                    text += "<li tabindex=\"-1\" hidden>";
                    text += step_math(words.steps.front());
                    text += "<figure>";
                  });
    const std::string id = std::to_string(place);
    out_ << svg_sketch(family.scene(entry.item), "uebung-" + id, entry.number) << "</figure>";
    write_numbers(kOtherStepsPiece, shape, way_numbers,
                  [&](std::span<const Int128> v, std::string& text) {
                    const SolutionWords words = family.solution_words(v.subspan(2), shape);
                    for (std::size_t i = 1; i < words.steps.size(); ++i) {
                      text += "</li><li tabindex=\"-1\" hidden>";
                      text += step_math(words.steps[i]);
                    }
                    text += "<p>";
                    text += html(words.result);
                    text += "</p></li></ol>\n</div>\n</section>\n";
                  });
    if (!data_.empty()) data_ += ",\n";
    family.practice_data(entry.item, solution, data_);
  }
  void finish() override {
    out_ << "</main>\n<script type=\"application/json\" id=\"daten\">{\"speicher\":"
         << json_string(key_) << ",\n\"aufgaben\":[";
    pieces_.push_back(std::move(data_));
    bool first = true;
    for (const std::string& piece : pieces_) {
      if (piece.empty()) continue;
      if (!first) out_ << ",\n";
      out_ << piece;
      first = false;
    }
    out_ << "]}</script>\n<script>" << kScript << "</script>\n</body>\n</html>\n";
  }

 private:
  // The heading, the givens where each exercise has its own, the task and the form, up to the
  // list of steps; `n` is the exercise's place on the page, which its ids carry. The fields of
  // the points come first, each point in a group of its own, then the other answers.
  void append_head(const std::string& n, std::uint64_t number, const TaskWords& words, int group,
                   std::string& text) const {
    text += "<section class=\"exercise\" aria-labelledby=\"titel-" + n + "\">\n<h2 id=\"titel-" +
            n + "\">" + escape_markup(exercise_heading(number)) +
            (header_.groups > 1 ? " (" + group_name(group) + ")" : "") + "</h2>\n";
    if (!shared_givens_) {
      text += "<p>" + html(words.givens.sentence) + ": " + inline_math(words.givens.equation) +
              "</p>\n";
    }
    text += "<p>" + html(words.task) + "</p>\n<form id=\"form-" + n + "\" novalidate>\n";
    for (const AnswerForm& form : forms_) {
      if (form.kind == AnswerKind::kPoint) {
        append_point_fields(form.key, form.name, form.page_label, n, text);
      }
    }
    for (const AnswerForm& form : forms_) {
      if (form.kind == AnswerKind::kPoint) continue;
      const std::string id = std::string(form.key) + "-" + n;
      text += "<div class=\"field\"><label for=\"" + id + "\">" + std::string(form.page_label) +
              "</label><input class=\"distance\" id=\"" + id +
              "\" type=\"text\" autocomplete=\"off\" placeholder=\"" +
              std::string(form.placeholder) + "\" aria-describedby=\"" + id +
              "-note\"><span class=\"mark\" id=\"" + id +
              "-note\" aria-live=\"polite\"></span></div>\n";
    }
    text += "<p><button type=\"submit\" class=\"check\">Prüfen</button></p>\n</form>\n"
            "<div class=\"verdict\" id=\"urteil-" + n +
            "\" role=\"status\" aria-live=\"polite\"></div>\n" +
            "<button type=\"button\" id=\"weg-knopf-" + n + "\" aria-expanded=\"false\" " +
            "aria-controls=\"weg-" + n + "\">Lösungsweg zeigen</button>\n" +
            "<div class=\"way\" id=\"weg-" + n + "\" hidden>\n<ol>";
  }

  // A fieldset of the three coordinates of a point, ids prefix1-n to prefix3-n.
  static void append_point_fields(std::string_view prefix, std::string_view name,
                                  std::string_view legend, const std::string& n,
                                  std::string& text) {
    text += "<fieldset><legend>";
    text += legend;
    text += "</legend><div class=\"fields\">";
    for (int i = 1; i <= 3; ++i) {
      const std::string id = std::string(prefix) + std::to_string(i) + "-" + n;
      text += "<div class=\"field\"><label for=\"" + id + "\">x<sub>" + std::to_string(i) +
              "</sub> von " + std::string(name) + "</label><input id=\"" + id +
              "\" type=\"text\" inputmode=\"decimal\" autocomplete=\"off\" aria-describedby=\"" +
              id + "-note\"><span class=\"mark\" id=\"" + id +
              "-note\" aria-live=\"polite\"></span></div>";
    }
    text += "</div></fieldset>\n";
  }

  std::string key_;
  std::span<const AnswerForm> forms_;
  std::string data_;                 // of the entries since the last piece
  std::vector<std::string> pieces_;  // the data before, in order
  std::uint64_t count_ = 0;
};

}  // namespace

std::unique_ptr<SheetWriter> make_practice_writer(std::ostream& out) {
  return std::make_unique<PracticeWriter>(out);
}

}  // namespace aufgaben
