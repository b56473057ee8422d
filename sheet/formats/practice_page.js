// The script of the practice page (sheet/formats/practice_format.cpp puts it into every page it
// writes, as the build makes it a string of the program): checks the learner's answers, names
// the typical mistake behind a wrong one, reveals the worked steps one at a time, keeps the
// progress. It knows no kind of exercise: everything it checks comes with the page.
//
// The page's data: {"speicher": KEY} in <script type="application/json" id="daten"> at its end
// (the progress is kept in localStorage under KEY), and each exercise's answers right after its
// section, in <script type="application/json" class="antworten">, in the order of the page:
// exercise n (from 1) has the ids ...-n.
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
//         entered as a decimal rounded to one place (within 0,05 of √Q) or to two or more
//         (within 0,005), a whole number only where √Q is one, or as a root: sqrt(74), √74,
//         3√6, 3*sqrt(6), Wurzel aus 74; each may follow "d =" or "≈". M, R and W are its notes
//         when it is empty, right and wrong.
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
//                    {art: "geprueft", aufgabe: n, richtig: BOOL, aufgedeckt: BOOL}
//                                                  each check with every field; aufgedeckt: the
//                                                  whole way was shown before it was right
//                    {art: "drehen", aufgabe: n, dx: DX, dy: DY}   a drag or an arrow key on
//                                                                  the sketch, in pixels
//                    {art: "hoehe", hoehe: PX}     the page's height, whenever it changes, for
//                                                  the frame to take it and not scroll
//                    {art: "eingaben", aufgabe: n, werte: {ID: TEXT, ...}, schritte: S}
//                                                  what is typed in exercise n and how many
//                                                  steps are shown, whenever that changes
//   from the parent: {art: "skizze", aufgabe: n, svg: SVG}         the sketch turned, as SVG
//                    {art: "eingaben", aufgabe: n, werte: {...}, schritte: S}
//                                                  the same, to fill in again after a reload
"use strict";
(function () {
  const data = JSON.parse(document.getElementById("daten").textContent);
  const key = data.speicher;
  const exercises = Array.from(document.querySelectorAll("script.antworten"), function (element) {
    return JSON.parse(element.textContent);
  });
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

  // What a learner writes before the value itself, left out: "d =", "d(R, g) =", "≈", "ca.".
  function bare(text) {
    let t = text.trim();
    const equals = t.lastIndexOf("=");
    if (equals >= 0) t = t.slice(equals + 1);
    return t.trim().replace(/^(\u2248|~|ca\.?|etwa|ungef\u00e4hr)\s*/i, "");
  }
  // A whole or decimal number, with a point or a comma and either minus sign, and the count of
  // its decimal places; else null.
  function decimal(text) {
    const t = bare(text).replace(/\u2212/g, "-").replace(/\s+/g, "").replace(",", ".");
    const m = /^[+-]?(\d+(?:\.(\d*))?|\.(\d+))$/.exec(t);
    if (!m) return null;
    return {value: Number(t), places: (m[2] || m[3] || "").length};
  }
  function number(text) {
    const d = decimal(text);
    return d === null ? null : d.value;
  }
  // A root: a decimal, or sqrt(74), √74, 3√6, 3*sqrt(6), 3·√(6), Wurzel aus 74; else null.
  function root(text) {
    const plain = decimal(text);
    if (plain !== null) return {value: plain.value, places: plain.places, exact: false};
    const t = bare(text).toLowerCase().replace(/\s+/g, "").replace(/wurzelaus|wurzel/g, "sqrt");
    const m = /^(\d+)?[*\u00b7\u22c5]?(?:sqrt|\u221a)\(?(\d+)\)?$/.exec(t);
    if (!m) return null;
    const factor = m[1] === undefined ? 1n : BigInt(m[1]);
    return {value: Number(factor) * Math.sqrt(Number(m[2])), exact: true,
            square: factor * factor * BigInt(m[2])};
  }
  // Whether a decimal rounds √square right: to one place within 0,05, to two or more within
  // 0,005; without places only where the root is whole. The margin of 10^-9 takes the decimal
  // rounding of what is typed, far below the differences that decide.
  function roundsRoot(d, square) {
    if (d.places === 0) {
      const whole = BigInt(Math.round(d.value));
      return Number.isInteger(d.value) && d.value >= 0 && whole * whole === square;
    }
    const within = d.places === 1 ? 0.05 : 0.005;
    return Math.abs(d.value - Math.sqrt(Number(square))) <= within + 1e-9;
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
      const result = {filled: true, right: true, unreadable: false, entered: []};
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
          result.unreadable = true;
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
        return d.exact ? d.square === BigInt(answer.quadrat) : roundsRoot(d, BigInt(answer.quadrat));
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
    const result = {filled: false, right: false, unreadable: false};
    input.classList.remove("right");
    if (input.value.trim() === "") {
      input.setAttribute("aria-invalid", "false");
      mark(note, "note", answer.fehlt);
    } else if (value === null) {
      input.setAttribute("aria-invalid", "true");
      mark(note, "note", "\u201e" + input.value + "\u201c kann ich nicht lesen. " + example);
      result.unreadable = true;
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

  // Each exercise's own: its check, its way, and what it tells the browser page.
  const exerciseState = [];
  exercises.forEach(function (exercise, index) {
    const n = index + 1;
    const form = document.getElementById("form-" + n);
    const verdict = document.getElementById("urteil-" + n);
    const reveal = document.getElementById("weg-knopf-" + n);
    const way = document.getElementById("weg-" + n);
    const steps = way.querySelectorAll("li");
    // Right once (solved), and the whole way shown before it was: then it counts for nothing.
    const state = {shown: 0, wayFirst: false, right: false};
    exerciseState.push(state);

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
      const unreadable = results.some(function (r) { return r.unreadable; });
      verdict.textContent = "";
      if (complete && right && !state.right) {
        state.right = true;
        if (state.shown === steps.length) state.wayFirst = true;
      }
      if (complete) {
        tell({art: "geprueft", aufgabe: n, richtig: right, aufgedeckt: state.wayFirst});
      }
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
        if (state.wayFirst) {
          const line = document.createElement("span");
          line.className = "hint";
          line.textContent = "Der ganze L\u00f6sungsweg war schon aufgedeckt, darum z\u00e4hlt " +
                             "diese Aufgabe nicht als gel\u00f6st. Versuche die n\u00e4chste selbst!";
          verdict.appendChild(line);
        } else {
          solved.add(n);
          save();
          showProgress();
        }
      } else if (unreadable) {
        verdict.textContent = "Eine Eingabe ist nicht lesbar: sieh dir die Hinweise an den Feldern an.";
      } else {
        verdict.textContent = "Noch nicht alles ausgef\u00fcllt: sieh dir die Hinweise an den Feldern an.";
      }
    });

    // Reveals one more step; `quiet` where a reload shows again what was shown.
    function showStep(quiet) {
      way.hidden = false;
      // The button follows the steps it reveals, so that it stays in sight below the last one.
      if (reveal.parentNode !== way) way.appendChild(reveal);
      if (state.shown < steps.length) steps[state.shown++].hidden = false;
      reveal.setAttribute("aria-expanded", "true");
      if (state.shown === steps.length) {
        reveal.textContent = "L\u00f6sungsweg vollst\u00e4ndig";
        reveal.disabled = true;
      } else {
        reveal.textContent = "N\u00e4chster Schritt (" + (state.shown + 1) + " von " + steps.length + ")";
      }
      if (quiet) return;
      steps[state.shown - 1].focus({preventScroll: true});
      reveal.scrollIntoView({block: "nearest"});
    }
    state.showStep = showStep;
    reveal.addEventListener("click", function () {
      showStep(false);
      tellEntries(n);
    });
    form.addEventListener("input", function () { tellEntries(n); });
    form.addEventListener("change", function () { tellEntries(n); });
  });

  // What is typed into exercise n, by the ids of its fields, for the browser page to keep.
  function tellEntries(n) {
    if (!embedded) return;
    const values = {};
    for (const field of document.getElementById("form-" + n).querySelectorAll("input, select")) {
      values[field.id] = field.value;
    }
    tell({art: "eingaben", aufgabe: n, werte: values, schritte: exerciseState[n - 1].shown});
  }

  // Inside the browser page: the page shows its own count and heading, so this page shows only
  // its exercises (its heading stays for screen readers); it tells its height, so that its frame
  // takes it; a sketch is turned by dragging it or by the arrow keys, and the page draws it anew.
  if (embedded) {
    document.querySelector("h1").classList.add("visually-hidden");
    for (const selector of [".intro", ".about", ".progress"]) {
      const element = document.querySelector(selector);
      if (element) element.hidden = true;
    }
    let told = 0;
    const tellHeight = function () {
      const height = Math.ceil(document.body.getBoundingClientRect().height);
      if (height !== told) tell({art: "hoehe", hoehe: (told = height)});
    };
    if (typeof ResizeObserver === "function") new ResizeObserver(tellHeight).observe(document.body);
    window.addEventListener("load", tellHeight);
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
      if (event.source !== window.parent || !message) return;
      const n = Number(message.aufgabe);
      if (message.art === "skizze") {
        const figure = document.querySelector("#weg-" + n + " figure");
        if (figure && typeof message.svg === "string") figure.innerHTML = message.svg;
      } else if (message.art === "eingaben" && n >= 1 && n <= exercises.length) {
        // Only the fields of exercise n, as text; then the steps shown before.
        const form = document.getElementById("form-" + n);
        const values = message.werte && typeof message.werte === "object" ? message.werte : {};
        for (const field of form.querySelectorAll("input, select")) {
          if (typeof values[field.id] === "string") field.value = values[field.id];
        }
        const state = exerciseState[n - 1];
        const wanted = Math.min(Number(message.schritte) || 0, 100);
        while (state.shown < wanted && !document.getElementById("weg-knopf-" + n).disabled) {
          state.showStep(true);
        }
      }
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
