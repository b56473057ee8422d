"use strict";
// The page's own script: the form, the display and the storage. Everything the sheets say, the
// checking of the options and the sketches come from the C++ of aufgabenblatt (the module
// Aufgabenblatt, compiled to WebAssembly and embedded in this page). What the page knows of the
// kinds of exercise comes from the module too (families(), options()): it names none.
//
// Two copies of the module run: one on the page's thread for what is quick (checking the
// options, one practice exercise, a turned sketch), and one in a worker for the sheets, which
// may take a second, so that the page keeps answering meanwhile. The preview shows the first
// kPreviewExercises exercises and their solutions of the sheet and says how many there are;
// printing and the downloads make the whole sheet on demand. A sheet of the page holds at most
// kMostInPage exercises over all its groups; larger ones are the command line's.
//
// The address: "#--anzahl=10&--seed=7" (the options of the form, each encoded), or "#ueben"
// with "&aufgabe=NAME&stufe=LEVEL" for a learner. The page remembers the last part shown, the
// last good settings of the form and the practice in progress (localStorage).
(function () {
  const measured = (window.aufgabenblattMessungen = {});
  const $ = (id) => document.getElementById(id);

  // Not fields: the form of a download is chosen by its button; help, version and the count
  // are the command line's.
  const kNotInForm = new Set(["--format", "--help", "--version", "--zaehlen"]);
  const kMostInPage = 2000;
  const kPreviewExercises = 20;
  // Settings of the last visit that make more exercises than this are restored on request.
  const kRestoredAtOnce = 200;
  // A sheet of at most this many exercises is also kept ready to print with the browser's own
  // print (Ctrl+P); a larger one is printed by "Drucken", which makes it first.
  const kKeptForPrint = 100;
  const kMostTitleBytes = 200;
  const kPartWords = { aufgaben: "nur die Aufgaben", loesungen: "nur die Lösungen",
                       beides: "Aufgaben und Lösungen" };
  const kStoredSettings = "aufgabenblatt-seite:einstellungen";
  const kStoredScore = "aufgabenblatt-seite:ueben";
  const kStoredPart = "aufgabenblatt-seite:teil";

  function newSeed() {
    const words = new Uint32Array(2);
    crypto.getRandomValues(words);
    return String((words[0] % 1000000) * 1000 + (words[1] % 1000));
  }
  function store(key, value) {
    try { localStorage.setItem(key, JSON.stringify(value)); } catch (e) {}
  }
  function stored(key) {
    try { return JSON.parse(localStorage.getItem(key) || "null"); } catch (e) { return null; }
  }
  const utf8Bytes = (text) => new TextEncoder().encode(text).length;
  const minus = (text) => String(text).replace(/-/g, "\u2212");

  // --- The worker: the module's own source, then what answers the page ------------------
  // Its jobs: {id, args, seed, vorschau: N, ganz: M} gives {id, status, err, html} with the
  // first N exercises of an HTML sheet and {shown, total}, and the whole sheet as `ganz` where
  // it has at most M exercises; {id, args, seed, zaehlen: true} gives the count's line as
  // `out`; {id, args, seed, datei: TYPE} gives {id, status, err, blob}.
  function workerMain() {
    // The preview: the lines of the first n exercises and of their solutions (each is one line
    // of the sheet), a section with none of its own left out, and a note where the rest is.
    function cut(html, n) {
      const lines = html.split("\n");
      const out = [];
      const counts = { exercise: 0, solution: 0 };
      let section = null;
      for (const line of lines) {
        if (line.startsWith("<section")) {
          section = { lines: [line], items: 0, kept: 0, noted: false };
          continue;
        }
        if (section) {
          const kind = line.startsWith('<div class="exercise"') ? "exercise"
                       : line.startsWith('<div class="solution"') ? "solution" : "";
          if (kind) {
            section.items += 1;
            if (++counts[kind] <= n) {
              section.kept += 1;
              section.lines.push(line);
            } else if (!section.noted) {
              section.noted = true;
              section.lines.push('<p style="font-style: italic; color: #555">… (die Vorschau ' +
                                 "endet hier; Drucken und die Downloads enthalten alles)</p>");
            }
          } else {
            section.lines.push(line);
          }
          if (line.startsWith("</section>")) {
            if (section.items === 0 || section.kept > 0) out.push(...section.lines);
            section = null;
          }
          continue;
        }
        if (line === "</head>") {
          // Laid out as on paper (its text 180 mm wide), however narrow the frame: the page
          // scales it to the frame's width.
          out.push("<style>body { min-width: 180mm; }</style>", line);
        } else if (line === "<body>") out.push(line, "<main>");
        else if (line === "</body>") out.push("</main>", line);
        else out.push(line);
      }
      const total = Math.max(counts.exercise, counts.solution);
      return { html: out.join("\n"), shown: Math.min(n, total), total };
    }
    // Jobs that come before the module is ready wait for it.
    const early = [];
    self.onmessage = (event) => early.push(event);
    Aufgabenblatt().then(function (tool) {
      self.onmessage = function (event) {
        const job = event.data;
        const before = performance.now();
        const result = tool.run(job.args, job.seed);
        const answer = { id: job.id, status: result.status, err: result.err,
                         ms: performance.now() - before };
        if (job.vorschau) {
          Object.assign(answer, cut(result.out, job.vorschau));
          if (answer.total <= job.ganz) answer.ganz = result.out;
        } else if (job.zaehlen) {
          answer.out = result.out;
        } else {
          answer.blob = new Blob([result.out], { type: job.datei });
        }
        self.postMessage(answer);
      };
      for (const event of early) self.onmessage(event);
      self.postMessage({ bereit: true });
    });
  }

  Aufgabenblatt().then(function (tool) {
    // Jobs for the worker, one at a time; where no worker can start, the page's own module
    // does them (the page then waits for each). The worker starts once the page is ready (its
    // module compiles beside the page's, and on two cores the page comes first); jobs before
    // then wait for it.
    let worker = null;
    let workerStarted = false;
    const waiting = new Map();
    let nextJob = 1;
    function startWorker() {
      workerStarted = true;
      try {
        const source = $("modul").textContent + "\n(" + workerMain.toString() + ")();\n";
        worker = new Worker(URL.createObjectURL(new Blob([source], { type: "text/javascript" })));
        worker.onmessage = function (event) {
          const answer = event.data;
          if (answer.bereit) return;
          const waited = waiting.get(answer.id);
          waiting.delete(answer.id);
          if (waited) waited.done(answer);
        };
        // A worker that fails hands its jobs to this thread.
        worker.onerror = function () {
          worker = null;
          for (const [, waited] of waiting) job(waited.request).then(waited.done);
          waiting.clear();
        };
      } catch (e) {
        worker = null;
      }
      // The jobs that waited: to the worker, or else to this thread.
      for (const [, waited] of [...waiting]) {
        if (worker) worker.postMessage(waited.request);
        else job(waited.request).then(waited.done);
      }
      if (!worker) waiting.clear();
    }
    function job(request) {
      if (!request.id) request.id = nextJob++;
      if (worker || !workerStarted) {
        return new Promise((resolve) => {
          waiting.set(request.id, { request, done: resolve });
          if (worker) worker.postMessage(request);
        });
      }
      // Without a worker: the same answers from this thread, the preview the whole sheet.
      const result = tool.run(request.args, request.seed);
      const answer = { id: request.id, status: result.status, err: result.err };
      if (request.vorschau) {
        const doc = new DOMParser().parseFromString(result.out, "text/html");
        answer.total = Math.max(doc.querySelectorAll(".exercise").length,
                                doc.querySelectorAll(".solution").length);
        answer.shown = answer.total;
        answer.html = result.out;
        if (answer.total <= request.ganz) answer.ganz = result.out;
      } else if (request.zaehlen) {
        answer.out = result.out;
      } else {
        answer.blob = new Blob([result.out], { type: request.datei });
      }
      return Promise.resolve(answer);
    }

    // The tool's options and every family's: each field once, with the families it belongs to
    // (none for the tool's own, which every family has).
    const families = JSON.parse(tool.families());
    const rows = [];
    for (const row of JSON.parse(tool.options())) rows.push(Object.assign({ families: null }, row));
    for (const family of families) {
      for (const row of family.options) {
        const known = rows.find((r) => r.name === row.name);
        if (known) known.families.push(family.name);
        else rows.push(Object.assign({ families: [family.name] }, row));
      }
    }
    const formats = JSON.parse(tool.formats());
    const fields = new Map();  // option name -> {row, box, inputs, error}
    const form = $("blatt-form");

    // --- The form, built from the option table --------------------------------------------
    function label(row) {
      return row.label || row.help.split("\n")[0];
    }
    // The help under a field, in a teacher's words: for the tool's own options the page's,
    // with the page's limits; for a family's, what its value is and what an empty field means
    // (the "Vorgabe" of its help), without the command line's names.
    const kOwnHelp = {
      "--aufgabe": "Welche Art von Aufgaben auf dem Blatt steht. Eine Klassenarbeit mischt " +
                   "mehrere Arten: Anzahl leer oder 0 heißt, die Art kommt nicht vor; kein Fall " +
                   "angekreuzt heißt, alle Fälle. Jede Aufgabe hat dann ihre eigene Gerade oder " +
                   "Ebene, außer die Felder ihrer Art legen sie fest, und zeigt ihre Punkte (BE).",
      "--grenzen": "Alle Zahlen der Aufgaben liegen in diesem Bereich. Leer: −10 bis 10.",
      "--anzahl": "Wie viele Aufgaben, zufällig ausgewählt. Im Browser höchstens " +
                  kMostInPage.toLocaleString("de-DE") + " auf dem ganzen Blatt (alle Gruppen " +
                  "zusammen). Leer: alle, wo es nicht mehr sind.",
      "--seed": "Nummer des Blatts: dieselbe Nummer ergibt wieder dasselbe Blatt. Leer: bei " +
                "jeder Änderung ein neues Blatt; seine Nummer steht darauf.",
      "--gruppen": "Verschiedene Fassungen A, B, … mit eigenen Aufgaben, von 2 bis 26. Leer: " +
                   "eine Fassung.",
      "--teil": "Das ganze Blatt, oder nur die Aufgaben oder nur die Lösungen.",
      "--titel": "Die Überschrift über dem Blatt, höchstens " + kMostTitleBytes + " Zeichen " +
                 "(Umlaute und Sonderzeichen zählen doppelt). Leer: die Art der Aufgaben, bei " +
                 "einer Klassenarbeit „Klassenarbeit: Analytische Geometrie“.",
      "--notenschluessel": "Unter der Summe der Punkte die Noten 1 bis 6. Eigene Grenzen: ab " +
                           "wie viel Prozent der Punkte es die Noten 1 bis 5 gibt, durch " +
                           "Kommas getrennt; darunter 6.",
    };
    // A help line of the tool in a teacher's words: an option it names by its field's label.
    function teacherWords(text) {
      return text.replace(/\s*\n\s*/g, " ").replace(/--[a-z-]+/g, (name) => {
        const row = rows.find((r) => r.name === name);
        return row ? "„" + label(row) + "“" : name;
      });
    }
    // The help of the fields whose words depend on the families chosen: the points (BE) and
    // the sheet without a calculator, each family's line.
    function chosenHelp(row, chosen) {
      const each = (key) => chosen.map((f) => f.title + ": " + teacherWords(f[key]) + ".")
                                  .join(" ");
      if (row.name === "--punkte") {
        const example = chosen.slice(0, 2).map((f, i) => f.name + ":" + (4 + 2 * i)).join(",");
        return "Eine Zahl von 1 bis 100 für jede Aufgabe" +
               (chosen.length > 1 ? ", oder für jede Art einzeln, etwa " + example : "") +
               "; die Schritte der Lösung teilen sie sich. Leer: " + each("points");
      }
      if (row.name === "--hilfsmittelfrei") {
        const range = /zwischen (-?\d+) und (-?\d+)/.exec(row.help);
        return "Nur Aufgaben, die ohne Taschenrechner gehen" +
               (range ? ", jede Zahl zwischen " + minus(range[1]) + " und " + minus(range[2])
                      : "") +
               ". " + each("calculator_free");
      }
      return helpText(row);
    }
    function helpText(row) {
      const given = /\(Vorgabe:? ([^)]*)\)/.exec(row.help);
      const empty = given ? " Leer: " + minus(given[1].replace(/,/g, ", ")) + "." : "";
      if (row.grammar === "optional_text" && kOwnHelp[row.name]) return kOwnHelp[row.name] + empty;
      if (kOwnHelp[row.name]) return kOwnHelp[row.name];
      const range = (least, most) =>
          most >= 9e15 ? (least > -9e15 ? " ab " + minus(least) : "")
                       : " von " + minus(least) + " bis " + minus(most);
      switch (row.grammar) {
        case "flag": return "";
        case "whole": return "Eine ganze Zahl" + range(row.least, row.most) + "." + empty;
        case "two_wholes": case "three_wholes": case "four_wholes":
          return "Ganze Zahlen" + range(row.least, row.most) + "." + empty;
        default: return empty.trim();
      }
    }
    function defaultName(row) {
      const given = /\(Vorgabe:? ([^)\s]*)\)/.exec(row.help);
      return given && row.names.includes(given[1]) ? given[1] : row.names[0];
    }
    // The class test: "Art der Aufgaben" set to kClassTest shows a row for each family with its
    // count and, where it has a cases option, its cases; the page makes
    // --aufgabe=NAME:COUNT[:CASE+CASE...],... of the rows with a count, in the rows' order (the
    // families' own, or the order a link gave) and each row's cases in the order a link gave,
    // then in their own. The row's inputs join the field's, after its select.
    const kClassTest = ":klassenarbeit";
    const testRows = [];  // {family, tr, count, cases: [{name, input}], order: [case names]}
    let testBody = null;
    function classTestTable(id, inputs, describe) {
      const table = document.createElement("table");
      table.className = "test";
      table.id = id + "-liste";
      const caption = document.createElement("caption");
      caption.textContent = "Aufgaben der Klassenarbeit";
      const head = document.createElement("tr");
      for (const [text, cls] of [["Art", ""], ["Anzahl", "zahl"], ["Fälle (keiner: alle)", ""]]) {
        const th = document.createElement("th");
        th.scope = "col";
        th.textContent = text;
        if (cls) th.className = cls;
        head.append(th);
      }
      const thead = document.createElement("thead");
      thead.append(head);
      testBody = document.createElement("tbody");
      for (const family of families) {
        const tr = document.createElement("tr");
        const name = document.createElement("th");
        name.scope = "row";
        name.textContent = family.title;
        const countCell = document.createElement("td");
        countCell.className = "zahl";
        const count = document.createElement("input");
        count.type = "text";
        count.inputMode = "numeric";
        count.autocomplete = "off";
        count.className = "count";
        count.id = id + "-anzahl-" + family.name;
        count.setAttribute("aria-label", "Anzahl: " + family.title);
        describe(count);
        countCell.append(count);
        inputs.push(count);
        const casesCell = document.createElement("td");
        const cases = [];
        const casesRow = family.options.find((r) => r.name === family.cases);
        for (const caseName of casesRow ? casesRow.names : []) {
          const wrap = document.createElement("label");
          const box = document.createElement("input");
          box.type = "checkbox";
          box.id = id + "-fall-" + family.name + "-" + caseName;
          box.setAttribute("aria-label", family.title + ": " + caseName);
          describe(box);
          wrap.append(box, document.createTextNode(" " + caseName));
          casesCell.append(wrap);
          inputs.push(box);
          cases.push({ name: caseName, input: box });
        }
        tr.append(name, countCell, casesCell);
        testBody.append(tr);
        testRows.push({ family, tr, count, cases, order: [] });
      }
      table.append(caption, thead, testBody);
      return table;
    }
    const counted = (r) => r.count.value.trim() !== "" && !/^0+$/.test(r.count.value.trim());
    // The value of --aufgabe for the rows: those with a count; where each has none or 0, those
    // with a 0, for the tool to say what a count is; "" where no count is typed.
    function testList() {
      const typed = testRows.filter((r) => r.count.value.trim() !== "");
      const listed = typed.some(counted) ? typed.filter(counted) : typed;
      return listed.map((r) => {
        const ticked = r.cases.filter((c) => c.input.checked).map((c) => c.name);
        ticked.sort((a, b) => {
          const at = (name) => (r.order.includes(name) ? r.order.indexOf(name) : r.order.length);
          return at(a) - at(b);
        });
        return r.family.name + ":" + r.count.value.trim() +
               (ticked.length ? ":" + ticked.join("+") : "");
      }).join(",");
    }
    // The rows of a class test's list of a link, in its order; false where the list is not one
    // the table can hold as it was written.
    function fillTest(list) {
      for (const r of testRows) r.order = [];
      const order = [];
      let fits = true;
      for (const item of list === "" ? [] : list.split(",")) {
        const [name, count, cases, ...more] = item.split(":");
        const r = testRows.find((t) => t.family.name === name);
        if (!r || order.includes(r) || more.length > 0) {
          fits = false;
          continue;
        }
        order.push(r);
        r.count.value = count === undefined ? "" : count;
        for (const caseName of cases === undefined ? [] : cases.split("+")) {
          const c = r.cases.find((x) => x.name === caseName);
          if (c) c.input.checked = true;
          if (c) r.order.push(caseName);
          else fits = false;
        }
      }
      const rest = testRows.filter((r) => !order.includes(r))
                           .sort((a, b) => families.indexOf(a.family) - families.indexOf(b.family));
      testRows.splice(0, testRows.length, ...order, ...rest);
      for (const r of testRows) testBody.append(r.tr);
      return fits && testList() === list;
    }

    // Fields whose numbers may be negative get the phone's keyboard with a minus.
    const negative = (row) => row.least < 0;
    for (const row of rows) {
      if (kNotInForm.has(row.name)) continue;
      const id = "feld" + row.name.replace(/-/g, "_");
      const box = document.createElement("div");
      box.className = "field";
      box.dataset.option = row.name;
      const error = document.createElement("span");
      error.className = "error";
      error.id = id + "-fehler";
      error.setAttribute("aria-live", "polite");
      const help = document.createElement("span");
      help.className = "help";
      help.id = id + "-hilfe";
      help.textContent = helpText(row);
      const inputs = [];
      const describe = (input) => input.setAttribute("aria-describedby", error.id + " " + help.id);
      if (row.grammar === "flag" || row.grammar === "optional_text") {
        const wrap = document.createElement("label");
        wrap.className = "check";
        const input = document.createElement("input");
        input.type = "checkbox";
        input.id = id;
        describe(input);
        wrap.append(input, document.createTextNode(label(row)));
        box.append(wrap);
        inputs.push(input);
        if (row.grammar === "optional_text") {
          // Its value, where it is given, beside the flag: shown once the flag is ticked.
          const line = document.createElement("div");
          line.className = "inputs";
          const text = document.createElement("input");
          text.type = "text";
          text.id = id + "-wert";
          text.className = "wide";
          text.autocomplete = "off";
          text.spellcheck = false;
          const given = /\(Vorgabe:? ([^)]*)\)/.exec(row.help);
          text.placeholder = given ? given[1] : "";
          text.setAttribute("aria-label", label(row) + ", eigene Grenzen");
          describe(text);
          line.append(text);
          box.append(line);
          inputs.push(text);
        }
      } else {
        const caption = document.createElement(row.grammar.endsWith("wholes") ? "span" : "label");
        caption.className = "label";
        caption.textContent = label(row);
        if (caption.tagName === "LABEL") caption.htmlFor = id;
        const line = document.createElement("div");
        line.className = "inputs";
        const parts = { four_wholes: 4, three_wholes: 3, two_wholes: 2 }[row.grammar] || 1;
        for (let i = 0; i < parts; ++i) {
          let input;
          if (row.grammar === "choice" || row.grammar === "families") {
            // The choice's default (its help's "Vorgabe", else its first name) is the empty
            // value, which the field leaves out of the command.
            input = document.createElement("select");
            input.className = "wide";
            for (const name of row.names) {
              const option = document.createElement("option");
              option.value = name === defaultName(row) ? "" : name;
              const family = families.find((f) => f.name === name);
              option.textContent = family ? family.title : kPartWords[name] || name;
              input.append(option);
            }
            if (row.grammar === "families") {
              const option = document.createElement("option");
              option.value = kClassTest;
              option.textContent = "Klassenarbeit (mehrere Arten)";
              input.append(option);
            }
          } else {
            input = document.createElement("input");
            input.type = "text";
            input.inputMode = row.grammar === "whole" || row.grammar.endsWith("wholes") ||
                              row.grammar === "seed" ? (negative(row) ? "text" : "numeric")
                                                     : "text";
            input.autocomplete = "off";
            input.setAttribute("autocapitalize", "off");
            input.spellcheck = false;
            input.className = row.grammar === "seed" ? "seed"
                              : parts > 1 || row.grammar === "whole" ? "short" : "wide";
          }
          input.id = parts > 1 ? id + "-" + (i + 1) : id;
          if (parts > 1) {
            input.setAttribute("aria-label", label(row) + ", " + (row.parts[i] || i + 1));
            input.placeholder = row.parts[i] || "";
          }
          describe(input);
          line.append(input);
          inputs.push(input);
        }
        if (row.grammar === "seed") {
          const again = document.createElement("button");
          again.type = "button";
          again.id = "neuer-seed";
          again.textContent = "Neue Nummer";
          again.addEventListener("click", function () {
            inputs[0].value = newSeed();
            update();
          });
          line.append(again);
        }
        box.append(caption, line);
        if (row.grammar === "families") box.append(classTestTable(id, inputs, describe));
      }
      box.append(error, help);
      form.append(box);
      fields.set(row.name, { row, box, inputs, error });
    }

    // The fields of the family chosen, each where the flags it goes with say so.
    function checked(name) {
      const field = fields.get(name);
      return Boolean(field && !field.box.hidden && field.inputs[0].checked);
    }
    function classTest() {
      const field = fields.get("--aufgabe");
      return Boolean(field && field.inputs[0].value === kClassTest);
    }
    // The families on the sheet: the one chosen, or those of the class test with a count.
    function chosenFamilies() {
      if (classTest()) return testRows.filter(counted).map((r) => r.family);
      const field = fields.get("--aufgabe");
      return [families.find((f) => field && f.name === field.inputs[0].value) || families[0]];
    }
    // The options of a sheet with points: a class test's, or those of a count of one family.
    const kPointsOptions = new Set(["--punkte", "--notenschluessel"]);
    function showLines() {
      const test = classTest();
      const chosen = chosenFamilies();
      const names = chosen.map((f) => f.name);
      const count = fields.get("--anzahl");
      const counting = Boolean(count && count.inputs[0].value.trim() !== "");
      // On a class test each exercise has givens of its own unless its family's fixing fields
      // are filled: the flag of its own givens is not a field then (unless a link ticked it),
      // and counts as ticked for the fields it shows.
      const own = new Map();
      const filled = (name) => fields.has(name) && fields.get(name).inputs.some((i) =>
          (i.type === "checkbox" ? i.checked : i.value.trim() !== ""));
      for (const family of test ? chosen : []) {
        if (family.own_givens === "") continue;
        own.set(family.own_givens, own.get(family.own_givens) ||
                                   !family.fixed_givens.some(filled));
      }
      const on = (name) => (own.has(name) ? own.get(name) : checked(name));
      // Flags first, so that the fields they show or hide see them as they stand.
      const order = [...fields.values()].sort((a, b) => (a.row.grammar === "flag" ? 0 : 1) -
                                                        (b.row.grammar === "flag" ? 0 : 1));
      for (const field of order) {
        const row = field.row;
        field.box.hidden = (row.families !== null &&
                            !row.families.some((f) => names.includes(f))) ||
                           (own.has(row.name) && !field.inputs[0].checked) ||
                           (row.hidden_with !== "" && !own.has(row.hidden_with) &&
                            checked(row.hidden_with)) ||
                           (row.shown_with !== "" && !on(row.shown_with)) ||
                           // A class test's counts and cases are in its table.
                           (test && (row.name === "--anzahl" ||
                                     families.some((f) => f.cases === row.name))) ||
                           (kPointsOptions.has(row.name) && !test && !counting) ||
                           (row.name === "--hilfsmittelfrei" &&
                            chosen.some((f) => f.calculator_free === ""));
        if (row.grammar === "optional_text") {
          field.inputs[1].parentElement.hidden = !field.inputs[0].checked;
        }
        if (row.name === "--punkte" || row.name === "--hilfsmittelfrei") {
          field.box.querySelector(".help").textContent = chosenHelp(row, chosen);
        }
      }
      const table = fields.has("--aufgabe") && fields.get("--aufgabe").box.querySelector("table");
      if (table) table.hidden = !test;
    }

    // The arguments the form stands for, as the command line takes them: an empty field is the
    // option's default and not given.
    function formArguments() {
      const args = [];
      for (const [name, field] of fields) {
        if (field.box.hidden) continue;
        if (field.row.grammar === "flag") {
          if (field.inputs[0].checked) args.push(name);
          continue;
        }
        if (field.row.grammar === "optional_text") {
          const value = field.inputs[1].value.trim();
          if (field.inputs[0].checked) args.push(value === "" ? name : name + "=" + value);
          continue;
        }
        if (field.row.grammar === "families" && classTest()) {
          const list = testList();
          if (list !== "") args.push(name + "=" + list);
          continue;
        }
        // A single family: the select alone.
        const inputs = field.row.grammar === "families" ? field.inputs.slice(0, 1) : field.inputs;
        const values = inputs.map((input) => input.value.trim());
        if (values.every((v) => v === "")) continue;
        args.push(name + "=" + values.join(","));
      }
      return args;
    }

    // What a link said that the form cannot hold as it was written, by field: reported at the
    // field until the field is changed, and the sheet made only once it is.
    const linkProblems = new Map();
    // Fills the form from arguments of a link or of the last visit; what it cannot place is
    // returned, for the parser to judge.
    function fillForm(args) {
      const rest = [];
      linkProblems.clear();
      for (const [, field] of fields) {
        for (const input of field.inputs) {
          if (input.type === "checkbox") input.checked = false; else input.value = "";
        }
      }
      fillTest("");
      const problem = (field, arg) => {
        const message = tool.check([arg]).message;
        linkProblems.set(field, "Im Link: " + (message || arg + " passt nicht in dieses Feld"));
      };
      for (const arg of args) {
        const equals = arg.indexOf("=");
        const name = equals < 0 ? arg : arg.slice(0, equals);
        const field = fields.get(name);
        if (!field) {
          rest.push(arg);
          continue;
        }
        if (field.row.grammar === "flag") {
          field.inputs[0].checked = true;
          if (equals >= 0) problem(field, arg);
          continue;
        }
        if (field.row.grammar === "optional_text") {
          field.inputs[0].checked = true;
          field.inputs[1].value = equals < 0 ? "" : arg.slice(equals + 1);
          continue;
        }
        if (field.row.grammar === "families") {
          // A list is a class test; the last --aufgabe counts, as on the command line.
          const value = equals < 0 ? "" : arg.slice(equals + 1);
          for (const input of field.inputs) {
            if (input.type === "checkbox") input.checked = false; else input.value = "";
          }
          linkProblems.delete(field);
          if (/[:,]/.test(value)) {
            field.inputs[0].value = kClassTest;
            if (!fillTest(value)) problem(field, arg);
            continue;
          }
          fillTest("");
        }
        const values = equals < 0 ? [""] : arg.slice(equals + 1).split(",");
        if (field.row.grammar !== "families" && field.inputs.length > 1 &&
            values.length !== field.inputs.length) {
          problem(field, arg);
        }
        const parts = field.row.grammar === "families" ? field.inputs.slice(0, 1) : field.inputs;
        parts.forEach((input, i) => {
          const value = parts.length === 1 ? values.join(",") : values[i] || "";
          if (input.tagName === "SELECT") {
            const chosen = value === defaultName(field.row) ? "" : value;
            input.value = chosen;
            if (input.value !== chosen) problem(field, arg);
          } else {
            input.value = value;
          }
        });
      }
      showLines();
      // A class test's cases are in its list: a cases option beside it is not a field then.
      if (classTest()) {
        const aside = families.map((f) => f.cases).find((name) => name !== "" &&
            args.some((a) => a === name || a.startsWith(name + "=")));
        if (aside) {
          linkProblems.set(fields.get("--aufgabe"),
                           "Im Link: " + aside + " neben einer Klassenarbeit; ihre Fälle stehen " +
                           "in der Tabelle (im Link nach der Anzahl, etwa NAME:2:FALL+FALL)");
        }
      }
      // An option of the link that the sheet it makes has no field for (another kind's, or a
      // class test's --anzahl) is said with the command line's own words, not dropped.
      const names = chosenFamilies().map((f) => f.name);
      const aufgabe = fields.get("--aufgabe");
      const stray = args.some((arg) => {
        const field = fields.get(arg.split("=")[0]);
        return field && field.box.hidden &&
               ((field.row.families !== null && !field.row.families.some((f) => names.includes(f))) ||
                (classTest() && field.row.name === "--anzahl"));
      });
      if (stray && aufgabe && !linkProblems.has(aufgabe)) {
        const found = tool.check(args);
        linkProblems.set(aufgabe, "Im Link: " + (found.message ||
                                                 "eine Angabe gehört nicht zu dieser Art der Aufgaben")
                                                    .replace(/^aufgabenblatt: /, ""));
      }
      return rest;
    }
    form.addEventListener("input", (event) => forgetProblem(event.target));
    form.addEventListener("change", (event) => forgetProblem(event.target));
    function forgetProblem(target) {
      for (const [field] of linkProblems) {
        if (field.inputs.includes(target)) linkProblems.delete(field);
      }
    }

    // --- Messages at their fields, and beside the preview ---------------------------------
    function clearMessages() {
      for (const [, field] of fields) {
        field.error.textContent = "";
        for (const input of field.inputs) input.removeAttribute("aria-invalid");
      }
      $("allgemeiner-fehler").textContent = "";
      $("vorschau-fehler").textContent = "";
    }
    // The field a message of the parser speaks of: the option it concerns, else the first it
    // names.
    function fieldOf(message, option) {
      const named = [option || "", ...(message.match(/--[a-z-]+/g) || [])];
      for (const name of named) {
        if (fields.has(name) && !fields.get(name).box.hidden) return fields.get(name);
      }
      return null;
    }
    function showMessage(message, option, field = fieldOf(message, option)) {
      if (!field) {
        $("allgemeiner-fehler").textContent = message;
        $("vorschau-fehler").textContent = "Das Blatt entsteht so nicht: " + message;
        return;
      }
      field.error.textContent = message;
      for (const input of field.inputs) input.setAttribute("aria-invalid", "true");
      $("vorschau-fehler").textContent = "Das Blatt entsteht so nicht. Im Feld „" +
                                         label(field.row) + "“: " + message;
    }

    // --- The sheet: preview, print, downloads, command line, link -------------------------
    const preview = $("vorschau");
    let current = null;  // the arguments of the sheet on show, when they are good
    // The seed the tool draws where a drawn sheet's arguments give none: the preview's, so that
    // the downloads are the sheet on show (which names it).
    let currentSeed = 0;
    let currentTotal = 0;
    let printReady = false;  // #druck holds the whole sheet on show
    let previewsAsked = 0;   // the last preview asked for; older answers are dropped

    function shellWord(word) {
      return /^[A-Za-z0-9_.,=+\/:-]+$/.test(word) ? word : "'" + word.replace(/'/g, "'\\''") + "'";
    }
    function seedOf(args) {
      const arg = args.find((a) => a.startsWith("--seed="));
      return arg ? arg.slice(7) : "";
    }
    // A sheet is drawn where a count or a class test's list chooses its exercises.
    const drawnSheet = (args) =>
        args.some((a) => a.startsWith("--anzahl=") || /^--aufgabe=.*[:,]/.test(a));
    // The arguments of the sheet on show with the seed it was drawn with: the link and the
    // files name it.
    function sheetArguments() {
      if (!current) return null;
      return seedOf(current) || !drawnSheet(current) ? current
                                                     : [...current, "--seed=" + currentSeed];
    }
    // The arguments as a link: each encoded, "=" and "," left as they read best.
    function linkOf(args) {
      return location.href.replace(/#.*$/, "") + "#" +
             args.map((a) => encodeURIComponent(a).replace(/%3D/g, "=").replace(/%2C/g, ",")
                                 .replace(/%3A/g, ":").replace(/%2B/g, "+"))
                 .join("&");
    }
    function setOutputs(enabled) {
      for (const button of document.querySelectorAll("#downloads button, #drucken, #link-kopieren")) {
        button.disabled = !enabled;
      }
    }
    const valueOf = (name) => {
      const field = fields.get(name);
      return field && !field.box.hidden ? field.inputs[0].value.trim() : "";
    };

    // The page's own limits: the exercises over all groups, and the title in its bytes (said in
    // characters).
    // The exercises of one group: the count, or a class test's counts; null where the sheet
    // takes the whole pool.
    function perGroup() {
      if (classTest()) {
        return testRows.filter(counted).reduce((sum, r) => sum + Number(r.count.value.trim()), 0);
      }
      return valueOf("--anzahl") === "" ? null : Number(valueOf("--anzahl"));
    }
    function pageLimit() {
      const count = perGroup();
      const groups = Number(valueOf("--gruppen")) || 1;
      if (count !== null && count * groups > kMostInPage) {
        return { option: classTest() ? "--aufgabe" : "--anzahl",
                 message: "Im Browser höchstens " + kMostInPage.toLocaleString("de-DE") +
                          " Aufgaben auf dem ganzen Blatt, hier " +
                          (count * groups).toLocaleString("de-DE") +
                          (groups > 1 ? " (" + count + " in jeder von " + groups + " Gruppen)" : "") +
                          "; mehr macht das Programm aufgabenblatt." };
      }
      return null;
    }
    function titleLimit() {
      const title = valueOf("--titel");
      if (utf8Bytes(title) <= kMostTitleBytes) return null;
      return { option: "--titel",
               message: "Die Überschrift ist zu lang: " + [...title].length + " Zeichen, " +
                        "höchstens " + kMostTitleBytes + " (Umlaute und Sonderzeichen zählen " +
                        "doppelt oder mehr)." };
    }

    // `askFirst`: settings of a visit before that make many exercises wait for a click.
    let askFirst = false;
    function update() {
      document.body.dataset.vorschau = "entsteht";
      showLines();
      clearMessages();
      const args = formArguments();
      $("befehl").textContent = "aufgabenblatt " + args.map(shellWord).join(" ");
      let trouble = null;
      for (const [field, message] of linkProblems) {
        if (!field.box.hidden) trouble = trouble || { field, message };
      }
      if (trouble) {
        showMessage(trouble.message, "", trouble.field);
      } else {
        // A class test without a count first; the title's length, said in characters; then
        // the tool's verdict; then the count the page makes.
        const title = classTest() && testList() === ""
                          ? { option: "--aufgabe",
                              message: "Trage bei mindestens einer Art der Aufgaben eine " +
                                       "Anzahl ein." }
                          : titleLimit();
        const verdict = title ? null : tool.check(args);
        const limit = title || verdict.message ? null : pageLimit(args);
        const found = title || (verdict.message ? verdict : limit);
        if (found) {
          showMessage(found.message.replace(/^aufgabenblatt: /, ""), found.option);
          trouble = true;
        }
      }
      if (trouble) {
        current = null;
        previewsAsked += 1;
        setOutputs(false);
        $("hinweis").textContent = "";
        ready();
        return;
      }
      const count = perGroup();
      const groups = Number(valueOf("--gruppen")) || 1;
      if (askFirst && count !== null && count * groups > kRestoredAtOnce) {
        showPreviewButton(count * groups);
        return;
      }
      askFirst = false;
      makePreview(args);
    }
    // The preview of settings restored from the last visit, on request.
    function showPreviewButton(total) {
      setOutputs(false);
      $("hinweis").textContent = "";
      const line = document.createElement("span");
      line.textContent = "Die Einstellungen vom letzten Besuch ergeben " +
                         total.toLocaleString("de-DE") + " Aufgaben. ";
      const button = document.createElement("button");
      button.type = "button";
      button.id = "vorschau-zeigen";
      button.textContent = "Vorschau erstellen";
      button.addEventListener("click", () => { askFirst = false; update(); });
      $("hinweis").append(line, button);
      preview.srcdoc = "";
      ready();
    }

    async function makePreview(args) {
      const asked = ++previewsAsked;
      const before = performance.now();
      setOutputs(false);
      $("hinweis").textContent = "Die Vorschau entsteht …";
      // Without a count the sheet holds the whole pool: counted first, and refused where the
      // page would make more than it may.
      if (perGroup() === null) {
        const poolArgs = args.filter((a) => {
          const row = fields.get(a.split("=")[0]);
          return !(row && row.row.sheet_only);
        });
        const counted = await job({ args: [...poolArgs, "--zaehlen"], seed: 0, zaehlen: true });
        if (asked !== previewsAsked) return;
        const pool = counted.status === 0 ? counted.out.trim() : "";
        if (pool !== "" && (!/^\d+$/.test(pool) ||
                            Number(pool) * (Number(valueOf("--gruppen")) || 1) > kMostInPage)) {
          showMessage("Ohne Anzahl kämen alle " + pool.replace(/\^/g, "") + " Aufgaben auf das " +
                      "Blatt; im Browser höchstens " + kMostInPage.toLocaleString("de-DE") +
                      ". Trage eine Anzahl ein, oder nimm das Programm aufgabenblatt.",
                      "--anzahl");
          $("hinweis").textContent = "";
          current = null;
          ready();
          return;
        }
      }
      const seed = Number(newSeed());
      const answer = await job({ args: [...args, "--format=html"], seed,
                                 vorschau: kPreviewExercises, ganz: kKeptForPrint });
      if (asked !== previewsAsked) return;
      measured.vorschauMs = performance.now() - before;
      const notes = answer.err.replace(/^aufgabenblatt: /gm, "").trim();
      if (answer.status !== 0) {
        if (answer.status === 2) showMessage(notes.split("\n")[0]);
        $("hinweis").textContent = answer.status === 2 ? "" : notes;
        preview.srcdoc = "";
        current = null;
        ready();
        return;
      }
      const shows = answer.shown < answer.total
                        ? "Die Vorschau zeigt die ersten " + answer.shown + " von " +
                          answer.total.toLocaleString("de-DE") + " Aufgaben mit ihren Lösungen; " +
                          "Drucken und die Downloads enthalten alle."
                        : "";
      $("hinweis").textContent = [notes, shows].filter((t) => t).join("\n");
      // The sheet to print is laid aside once the preview is on screen, or at the print.
      pendingPrint = answer.total <= kKeptForPrint ? answer.ganz : answer.html;
      preview.onload = function () {
        measured.dargestelltMs = performance.now() - before;
        fitPreview();
        setTimeout(fillPendingPrint, 0);
      };
      preview.srcdoc = answer.html;
      current = args;
      currentSeed = seed;
      currentTotal = answer.total;
      setOutputs(true);
      // The whole sheet to print where it is small; else "Drucken" makes it.
      printReady = answer.total <= kKeptForPrint;
      if (keepSettings) store(kStoredSettings, args);
      ready();
      if (shownPart === "blatt") history.replaceState(null, "", linkOf(args));
    }
    // The settings are kept for the next visit once the form or a link with options made them,
    // not where they are the built-in ones or those kept before.
    let keepSettings = false;
    // For the page's test: whether the preview of the form as it stands is made (or refused).
    function ready() { document.body.dataset.vorschau = "fertig"; }

    // The preview's sheet scaled to the frame where the frame is narrower than the paper.
    function fitPreview() {
      const doc = preview.contentDocument;
      if (!doc || !doc.documentElement) return;
      const paper = 190 * 96 / 25.4;  // 180 mm of text and a margin, in CSS pixels
      doc.documentElement.style.zoom = String(Math.min(1, preview.clientWidth / paper));
    }
    if (typeof ResizeObserver === "function") new ResizeObserver(fitPreview).observe(preview);

    let pendingPrint = null;
    function fillPendingPrint() {
      if (pendingPrint === null) return;
      fillPrint(pendingPrint);
      pendingPrint = null;
    }
    window.addEventListener("beforeprint", fillPendingPrint);

    // The sheet to print, in a part of the page of its own that only print shows, its style
    // kept to it in a shadow root; what the sheet holds is the tool's, and nothing of it runs.
    function fillPrint(html) {
      const doc = new DOMParser().parseFromString(html, "text/html");
      for (const element of doc.querySelectorAll("script, iframe, object, embed, link")) {
        element.remove();
      }
      for (const element of doc.querySelectorAll("*")) {
        for (const attribute of [...element.attributes]) {
          if (/^on/i.test(attribute.name)) element.removeAttribute(attribute.name);
        }
      }
      const host = $("druck");
      const root = host.shadowRoot || host.attachShadow({ mode: "open" });
      const style = document.createElement("style");
      style.textContent = [...doc.querySelectorAll("style")]
                              .map((s) => s.textContent.replace(/(^|\n)body\s*\{/g, "$1:host {"))
                              .join("\n") + "\n:host { display: block; }";
      const body = document.createElement("div");
      body.append(...[...doc.body.childNodes].map((node) => document.importNode(node, true)));
      root.replaceChildren(style, body);
    }
    function printSheet() {
      if (!current) return;
      if (printReady) {
        window.print();
        return;
      }
      status("Das ganze Blatt wird zum Drucken vorbereitet …");
      job({ args: [...current, "--format=html"], seed: currentSeed, vorschau: 1, ganz: Infinity })
          .then((answer) => {
            if (answer.status !== 0) return;
            pendingPrint = null;
            fillPrint(answer.ganz);
            printReady = true;
            status("");
            window.print();
          });
    }
    function status(text) { $("datei-status").textContent = text; }

    // Each form as a file with a name that says its seed and its part.
    const kFileNames = { moodle: "-moodle.", uebung: "-uebung." };
    for (const format of formats) {
      const button = document.createElement("button");
      button.type = "button";
      button.dataset.format = format.name;
      button.textContent = { text: "Text", markdown: "Markdown", json: "JSON", html: "HTML",
                             latex: "LaTeX", moodle: "Moodle-XML", uebung: "Übungsseite" }[format.name]
                           || format.name;
      button.addEventListener("click", function () {
        if (!current) return;
        const args = current, seed = currentSeed;
        const type = (format.ending === "html" ? "text/html" : format.ending === "xml"
                          ? "application/xml" : "text/plain") + ";charset=utf-8";
        if (currentTotal > kPreviewExercises) status("Die Datei wird erstellt …");
        job({ args: [...args, "--format=" + format.name], seed, datei: type }).then((answer) => {
          status("");
          if (answer.status !== 0) return;
          const part = valueOf("--teil");
          const link = document.createElement("a");
          link.href = URL.createObjectURL(answer.blob);
          link.download = "aufgabenblatt-" + (seedOf(args) || (drawnSheet(args) ? seed : "alle")) +
                          (part ? "-" + part : "") + (kFileNames[format.name] || ".") +
                          format.ending;
          document.body.append(link);
          link.click();
          link.remove();
          setTimeout(() => URL.revokeObjectURL(link.href), 10000);
        });
      });
      $("downloads").append(button);
    }
    $("drucken").addEventListener("click", printSheet);
    function copy(text, done) {
      if (navigator.clipboard) {
        navigator.clipboard.writeText(text).then(done, () => {});
      }
    }
    $("kopieren").addEventListener("click", function () {
      copy($("befehl").textContent, () => { $("kopiert").textContent = "Befehl kopiert"; });
      const range = document.createRange();
      range.selectNodeContents($("befehl"));
      getSelection().removeAllRanges();
      getSelection().addRange(range);
    });
    // The link opens the same sheet: with the seed the sheet on show was drawn with.
    $("link-kopieren").addEventListener("click", function () {
      const args = sheetArguments();
      if (!args) return;
      const link = linkOf(args);
      window.aufgabenblattLink = link;
      copy(link, () => { $("kopiert").textContent = "Link kopiert"; });
      $("kopiert").textContent = "Link: " + link;
    });

    let pending = 0;
    form.addEventListener("input", function () {
      keepSettings = true;
      document.body.dataset.vorschau = "entsteht";
      clearTimeout(pending);
      pending = setTimeout(update, 150);
    });
    form.addEventListener("change", function () {
      keepSettings = true;
      clearTimeout(pending);
      update();
    });

    // --- Practice --------------------------------------------------------------------------
    // Each family's levels, easiest first; the kind of exercise is chosen above them. The
    // exercise on show and what is typed into it are kept, for a reload to show them again.
    const frame = $("uebung");
    let score = Object.assign({ geloest: 0, folge: 0, stufe: "", aufgabe: families[0].name },
                              stored(kStoredScore) || {});
    if (!families.some((f) => f.name === score.aufgabe)) score.aufgabe = families[0].name;
    let exercise = null;  // the arguments of the exercise on show, for its turned sketch
    let turn = { yaw: 0, pitch: 0 };
    const practiceFamily = $("ueben-aufgabe");
    for (const family of families) {
      const option = document.createElement("option");
      option.value = family.name;
      option.textContent = family.title;
      practiceFamily.append(option);
    }
    practiceFamily.value = score.aufgabe;
    const familyOf = (name) => families.find((f) => f.name === name) || families[0];
    // The radio buttons of the chosen family's levels.
    function showLevels() {
      const family = familyOf(practiceFamily.value);
      const box = $("stufen");
      box.textContent = "";
      const legend = document.createElement("legend");
      legend.textContent = "Stufe";
      box.append(legend);
      family.levels.forEach((entry, at) => {
        const wrap = document.createElement("label");
        const input = document.createElement("input");
        input.type = "radio";
        input.name = "stufe";
        input.value = entry.name;
        input.checked = score.stufe ? entry.name === score.stufe : at === 0;
        input.addEventListener("change", function () {
          score.stufe = level();
          newExercise();
        });
        wrap.append(input, document.createTextNode(" " + entry.name));
        box.append(wrap);
      });
      if (!box.querySelector("input:checked")) box.querySelector("input").checked = true;
    }
    function showScore() {
      $("geloest").textContent = "Gelöst: " + score.geloest;
      $("folge").textContent = "Richtig in Folge: " + score.folge;
    }
    function level() {
      const chosen = document.querySelector("input[name=stufe]:checked");
      return chosen ? chosen.value : "";
    }
    function levelArguments() {
      const family = familyOf(practiceFamily.value);
      const found = family.levels.find((l) => l.name === level()) || family.levels[0];
      return [...(family === families[0] ? [] : ["--aufgabe=" + family.name]), ...found.arguments];
    }
    // A new exercise of the level chosen, or the one kept from before (`kept`).
    function newExercise(kept) {
      const base = levelArguments();
      const args = kept || [...base, "--anzahl=1", "--seed=" + newSeed(), "--titel=Üben"];
      $("stufen-befehl").textContent = "aufgabenblatt " + base.join(" ");
      const before = performance.now();
      const page = tool.run([...args, "--format=uebung"], 0);
      measured.uebungMs = performance.now() - before;
      frame.onload = function () { measured.uebungDargestelltMs = performance.now() - before; };
      exercise = args;
      turn = { yaw: 0, pitch: 0 };
      if (!kept) {
        score.uebung = { args, gezaehlt: false, werte: {}, schritte: 0 };
      }
      score.aufgabe = practiceFamily.value;
      score.stufe = level();
      store(kStoredScore, score);
      frame.srcdoc = page.out;
      if (shownPart === "ueben") history.replaceState(null, "", practiceLink());
    }
    function practiceLink() {
      return location.href.replace(/#.*$/, "") + "#ueben&aufgabe=" +
             encodeURIComponent(practiceFamily.value) + "&stufe=" + encodeURIComponent(level());
    }
    window.addEventListener("message", function (event) {
      const message = event.data;
      if (event.source !== frame.contentWindow || !message || !message.aufgabenblatt) return;
      const kept = score.uebung;
      if (message.art === "geprueft" && kept) {
        // Counted once: right, unless the whole way was shown first; a wrong check before
        // ends the run of right answers, a check after it changes nothing.
        if (!kept.gezaehlt) {
          if (message.richtig) {
            kept.gezaehlt = true;
            if (!message.aufgedeckt) {
              score.geloest += 1;
              score.folge += 1;
            }
          } else {
            score.folge = 0;
          }
        }
        store(kStoredScore, score);
        showScore();
      } else if (message.art === "hoehe") {
        const height = Number(message.hoehe);
        if (height > 0 && height < 100000) frame.style.height = Math.ceil(height) + 2 + "px";
      } else if (message.art === "eingaben" && kept && message.werte &&
                 typeof message.werte === "object") {
        const values = {};
        for (const [id, value] of Object.entries(message.werte)) {
          if (typeof value === "string" && value.length < 200) values[String(id)] = value;
        }
        kept.werte = values;
        kept.schritte = Number(message.schritte) || 0;
        store(kStoredScore, score);
      } else if (message.art === "bereit" && kept && exercise === kept.args) {
        frame.contentWindow.postMessage({ aufgabenblatt: true, art: "eingaben", aufgabe: 1,
                                          werte: kept.werte || {}, schritte: kept.schritte || 0 },
                                        "*");
      } else if (message.art === "drehen" && exercise) {
        const dx = Number(message.dx) || 0, dy = Number(message.dy) || 0;
        turn.yaw += dx * 0.012;
        turn.pitch = Math.max(-1.45, Math.min(1.45, turn.pitch + dy * 0.012));
        const svg = tool.turnedSketch(exercise, 1, turn.yaw, turn.pitch);
        frame.contentWindow.postMessage({ aufgabenblatt: true, art: "skizze", aufgabe: 1, svg },
                                        "*");
      }
    });
    practiceFamily.addEventListener("change", function () {
      score.stufe = "";
      showLevels();
      newExercise();
    });
    $("neue-aufgabe").addEventListener("click", () => newExercise());
    // Clearing the count asks once, beside the button.
    $("zaehler-loeschen").addEventListener("click", function () {
      $("loeschen-frage").hidden = false;
      $("zaehler-loeschen").hidden = true;
      $("loeschen-ja").focus();
    });
    function closeQuestion() {
      $("loeschen-frage").hidden = true;
      $("zaehler-loeschen").hidden = false;
      $("zaehler-loeschen").focus();
    }
    $("loeschen-ja").addEventListener("click", function () {
      score.geloest = 0;
      score.folge = 0;
      store(kStoredScore, score);
      showScore();
      closeQuestion();
    });
    $("loeschen-nein").addEventListener("click", closeQuestion);
    showScore();

    // The exercise kept from before, where it is of the family and level chosen.
    function startPractice() {
      showLevels();
      const kept = score.uebung;
      const base = levelArguments();
      const same = kept && Array.isArray(kept.args) && kept.args.every((a) => typeof a === "string") &&
                   base.every((a, i) => kept.args[i] === a) &&
                   kept.args.length === base.length + 3;
      if (same) {
        newExercise(kept.args);
      } else {
        newExercise();
      }
    }

    // --- Parts (tabs) and the address -----------------------------------------------------
    let shownPart = "";
    const tabs = [...document.querySelectorAll("[role=tab]")];
    function showTab(name, focus) {
      shownPart = name;
      for (const tab of tabs) {
        const on = tab.dataset.tab === name;
        tab.setAttribute("aria-selected", on ? "true" : "false");
        tab.tabIndex = on ? 0 : -1;
        if (on && focus) tab.focus();
        $(tab.getAttribute("aria-controls")).hidden = !on;
      }
      store(kStoredPart, name);
      if (name === "ueben") {
        if (!exercise) startPractice();
        else history.replaceState(null, "", practiceLink());
      } else if (current) {
        history.replaceState(null, "", linkOf(current));
      } else if (location.hash.startsWith("#ueben")) {
        history.replaceState(null, "", location.href.replace(/#.*$/, ""));
      }
    }
    for (const tab of tabs) {
      tab.addEventListener("click", () => showTab(tab.dataset.tab));
      // The arrow keys move between the tabs, Home and End to the first and the last.
      tab.addEventListener("keydown", function (event) {
        const at = tabs.indexOf(tab);
        const to = { ArrowRight: at + 1, ArrowLeft: at - 1, Home: 0, End: tabs.length - 1 }[event.key];
        if (to === undefined) return;
        event.preventDefault();
        showTab(tabs[(to + tabs.length) % tabs.length].dataset.tab, true);
      });
    }

    // A link: the options of a sheet, or a part with what it says. A link is untrusted: its
    // arguments go into the form's fields as text, and through the parser like any others.
    function readAddress() {
      if (location.hash.length <= 1) return null;
      const words = location.hash.slice(1).split("&").map((a) => {
        try { return decodeURIComponent(a); } catch (e) { return a; }
      });
      if (words[0] === "ueben" || words[0] === "blatt") {
        const said = {};
        for (const word of words.slice(1)) {
          const equals = word.indexOf("=");
          if (equals > 0 && !word.startsWith("--")) said[word.slice(0, equals)] = word.slice(equals + 1);
        }
        return { part: words[0], args: words.slice(1).filter((w) => w.startsWith("--")), said };
      }
      return { part: "blatt", args: words, said: {} };
    }
    // Applies a link: the sheet's options to the form (when it has any), a learner's family and
    // level to the practice.
    function apply(address) {
      if (address.part === "ueben") {
        if (address.said.aufgabe && families.some((f) => f.name === address.said.aufgabe)) {
          practiceFamily.value = address.said.aufgabe;
        }
        const family = familyOf(practiceFamily.value);
        if (address.said.stufe && family.levels.some((l) => l.name === address.said.stufe)) {
          score.stufe = address.said.stufe;
        } else if (address.said.aufgabe && address.said.aufgabe !== score.aufgabe) {
          score.stufe = "";
        }
        score.aufgabe = practiceFamily.value;
        exercise = null;
        showTab("ueben");
        return;
      }
      if (address.args.length > 0) {
        keepSettings = true;
        askFirst = false;
        const rest = fillForm(address.args);
        update();
        if (rest.length > 0) {
          const message = tool.check(rest).message;
          $("allgemeiner-fehler").textContent =
              message || "Im Link steht, was das Formular nicht kennt: " + rest.join(" ");
        }
      }
      showTab("blatt");
    }
    // A link pasted into the open page changes only the address: applied as if opened.
    window.addEventListener("hashchange", function () {
      const address = readAddress();
      if (address) apply(address);
    });

    // The settings of a link, else those of the last visit (asked for before a large sheet is
    // made), else the built-in ones with a seed of their own.
    const address = readAddress();
    const settings = stored(kStoredSettings);
    if (address && address.part === "blatt" && address.args.length > 0) {
      apply(address);
    } else {
      askFirst = Array.isArray(settings);
      fillForm(Array.isArray(settings) ? settings : ["--anzahl=10", "--seed=" + newSeed()]);
      update();
      if (address) apply(address);
      else showTab(stored(kStoredPart) === "ueben" ? "ueben" : "blatt");
    }

    // For the page's test: a download's file as the worker makes it, without its button.
    window.aufgabenblattDatei = (args, seed) =>
        job({ args, seed, datei: "text/plain" }).then((answer) => answer.blob);
    // For the measurements of the page's test: how long one run of the tool takes here.
    window.aufgabenblattLaufzeit = function (args) {
      const before = performance.now();
      tool.run(args, 0);
      return performance.now() - before;
    };

    $("laden").hidden = true;
    $("inhalt").hidden = false;
    measured.bereitMs = performance.now();  // since the page began to load
    document.body.dataset.bereit = "ja";
    setTimeout(startWorker, 0);
  });
})();
