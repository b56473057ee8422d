// The script of the practice page (sheet/formats/practice_format.cpp puts it into every page it
// writes, as the build makes it a string of the program): checks the learner's answers, names
// the typical mistake behind a wrong one, reveals the worked steps one at a time, keeps the
// progress. It knows no kind of exercise: everything it checks comes with the page.
//
// The page's data, in <script type="application/json" id="daten">:
//   {"speicher": KEY,                  the progress is kept in localStorage under KEY
//    "aufgaben": [EXERCISE, ...]}      in the order of the page: exercise n has the ids ...-n
//   EXERCISE = {"antworten": [ANSWER, ...]}, the answers in the order of the page's fields
//   ANSWER, by its "art":
//     {"art": "punkt", "feld": F, "name": N, "wert": [x1, x2, x3],
//      "fehler": [{"wert": [x1, x2, x3], "ganz": true|false, "hinweis": H}, ...], "falsch": V}
//         three fields F1-n, F2-n, F3-n, each with its note F1-n-note ...; N names the point in
//         the notes ("x₁ von N"). A mistake's coordinates that are not whole are matched within
//         0,05.
//     {"art": "wurzel", "feld": F, "quadrat": "Q", "fehlt": M, "richtig": R, "unrichtig": W,
//      "falsch": V}
//         one field F-n for a root √Q (Q a whole number as a string, which may pass 2^53),
//         entered as a decimal (within 0,01) or as a root, as sqrt(74), √74, 3√6, 3*sqrt(6),
//         Wurzel aus 74; M, R and W are its notes when it is empty, right and wrong.
//     {"art": "zahl", "feld": F, "wert": "Z", "fehler": [{"wert": "Z", "hinweis": H}, ...],
//      "fehlt": M, "richtig": R, "unrichtig": W, "falsch": V}
//         one field F-n for a whole number Z (as a string).
//     {"art": "wahl", "feld": F, "wert": I, "fehler": [{"wert": I, "hinweis": H}, ...],
//      "fehlt": M, "richtig": R, "unrichtig": W, "falsch": V}
//         a choice F-n (a <select> whose options have the values 0, 1, ..., "" for none), the
//         right one I.
//   V is the verdict where the answer is wrong and no typical mistake explains it.
// Ids of each exercise n: form-n, urteil-n (the verdict), weg-knopf-n and weg-n (the worked
// steps, one <li> each, the sketch in a <figure>), titel-n; and fortschritt (the progress),
// zuruecksetzen (its reset).
//
// Inside the browser page of aufgabenblatt (window.parent is not this window), the page keeps
// the count and turns the sketch. Messages, each an object with aufgabenblatt: true:
//   to the parent:   {art: "bereit", aufgaben: COUNT}              once, when the page is ready
//                    {art: "geprueft", aufgabe: n, richtig: BOOL}  each check with every field
//                    {art: "drehen", aufgabe: n, dx: DX, dy: DY}   a drag or an arrow key on
//                                                                  the sketch, in pixels
//   from the parent: {art: "skizze", aufgabe: n, svg: SVG}         the sketch turned, as SVG
"use strict";
(function () {
  const data = JSON.parse(document.getElementById("daten").textContent);
  const key = data.speicher;
  const exercises = data.aufgaben;
  const progress = document.getElementById("fortschritt");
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
  // A root: a number, or sqrt(74), √74, 3√6, 3*sqrt(6), 3·√(6), Wurzel aus 74; else null.
  function root(text) {
    const plain = number(text);
    if (plain !== null) return {value: plain, exact: false};
    const t = text.trim().toLowerCase().replace(/\s+/g, "").replace(/wurzelaus|wurzel/g, "sqrt");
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
  const names = ["x\u2081", "x\u2082", "x\u2083"];

  // Each answer's check: whether it is filled (its fields readable), right, and what was
  // entered; its notes marked beside its fields.
  const checks = {
    punkt: function (answer, n) {
      const result = {filled: true, right: true, entered: []};
      for (let i = 0; i < 3; ++i) {
        const id = answer.feld + (i + 1) + "-" + n;
        const input = document.getElementById(id);
        const note = document.getElementById(id + "-note");
        const value = number(input.value);
        input.classList.remove("right");
        if (input.value.trim() === "") {
          input.setAttribute("aria-invalid", "false");
          mark(note, "note", "Bitte trage " + names[i] + " von " + answer.name + " ein.");
          result.filled = false;
        } else if (value === null) {
          input.setAttribute("aria-invalid", "true");
          mark(note, "note", "\u201e" + input.value + "\u201c kann ich nicht als Zahl lesen. " +
               "Schreibe zum Beispiel \u22123 oder 2,5.");
          result.filled = false;
        } else if (value === answer.wert[i]) {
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
      result.right = result.right && result.filled;
      result.mistake = result.filled && !result.right ? answer.fehler.find(function (m) {
        return m.wert.every(function (v, i) {
          return m.ganz ? v === result.entered[i] : Math.abs(v - result.entered[i]) <= 0.05;
        });
      }) : undefined;
      return result;
    },
    wurzel: function (answer, n) {
      return single(answer, n, root, function (d) {
        // The square may pass 2^53: compared as a BigInt where the root is given exactly.
        return d.exact ? d.square === BigInt(answer.quadrat)
                       : Math.abs(d.value - Math.sqrt(Number(answer.quadrat))) <= 0.01;
      }, "Schreibe zum Beispiel 8,6 oder \u221a74 oder sqrt(74).");
    },
    zahl: function (answer, n) {
      return single(answer, n, number, function (value) {
        return value === Number(answer.wert);
      }, "Schreibe zum Beispiel \u22123.");
    },
    wahl: function (answer, n) {
      return single(answer, n, function (text) {
        return /^\d+$/.test(text) ? Number(text) : null;
      }, function (value) { return value === answer.wert; }, "");
    },
  };
  // One field of an answer, read by `read` and judged by `right`.
  function single(answer, n, read, right, example) {
    const input = document.getElementById(answer.feld + "-" + n);
    const note = document.getElementById(answer.feld + "-" + n + "-note");
    const value = read(input.value);
    const result = {filled: false, right: false};
    input.classList.remove("right");
    if (input.value.trim() === "") {
      input.setAttribute("aria-invalid", "false");
      mark(note, "note", answer.fehlt);
    } else if (value === null) {
      input.setAttribute("aria-invalid", "true");
      mark(note, "note", "\u201e" + input.value + "\u201c kann ich nicht lesen. " + example);
    } else {
      result.filled = true;
      result.right = right(value);
      input.setAttribute("aria-invalid", result.right ? "false" : "true");
      if (result.right) input.classList.add("right");
      mark(note, result.right ? "right" : "wrong", result.right ? answer.richtig : answer.unrichtig);
      if (!result.right && answer.fehler) {
        result.mistake = answer.fehler.find(function (m) { return Number(m.wert) === value; });
      }
    }
    return result;
  }

  exercises.forEach(function (exercise, index) {
    const n = index + 1;
    const form = document.getElementById("form-" + n);
    const verdict = document.getElementById("urteil-" + n);

    // The verdict that an answer is not right yet, with the hint of the mistake it looks like.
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
      const answers = exercise.antworten;
      const results = answers.map(function (answer) { return checks[answer.art](answer, n); });
      const complete = results.every(function (r) { return r.filled; });
      const right = results.every(function (r) { return r.right; });
      verdict.textContent = "";
      if (complete) tell({art: "geprueft", aufgabe: n, richtig: right});
      // A point that is wrong is said as soon as its fields are filled; any other answer once
      // every field is.
      const wrong = answers.findIndex(function (answer, i) {
        return results[i].filled && !results[i].right && (answer.art === "punkt" || complete);
      });
      if (wrong >= 0) {
        notYet(answers[wrong].falsch, results[wrong].mistake);
      } else if (complete && right) {
        const done = document.createElement("span");
        done.className = "solved";
        done.textContent = "Alles richtig!";
        verdict.appendChild(done);
        solved.add(n);
        save();
        showProgress();
      } else {
        verdict.textContent = "Noch nicht alles ausgef\u00fcllt: sieh dir die Hinweise an den Feldern an.";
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
