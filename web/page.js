"use strict";
// The page's own script: the form, the display and the storage. Everything the sheets say, the
// checking of the options and the sketches come from the C++ of aufgabenblatt (the module
// Aufgabenblatt, compiled to WebAssembly and embedded in this page).
(function () {
  const measured = (window.aufgabenblattMessungen = {});
  const $ = (id) => document.getElementById(id);

  // Not fields: the form of a download is chosen by its button; help, version and the count
  // are the command line's.
  const kNotInForm = new Set(["--format", "--help", "--version", "--zaehlen"]);
  // The page makes sheets a browser shows at once; the command line makes larger ones.
  const kMostInPage = 1000;
  const kPartWords = { aufgaben: "nur die Aufgaben", loesungen: "nur die Lösungen",
                       beides: "Aufgaben und Lösungen" };
  const kStoredSettings = "aufgabenblatt-seite:einstellungen";
  const kStoredScore = "aufgabenblatt-seite:ueben";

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

  Aufgabenblatt().then(function (tool) {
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
    const fields = new Map();  // option name -> {row, element, inputs, error}
    const form = $("blatt-form");

    // --- The form, built from the option table --------------------------------------------
    function label(row) {
      return row.label || row.help.split("\n")[0];
    }
    function helpText(row) {
      return row.help.replace("%s", row.names.join(", ")).replace(/\n/g, " ");
    }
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
      help.textContent = row.name + ": " + helpText(row);
      const inputs = [];
      const describe = (input) => input.setAttribute("aria-describedby", error.id + " " + help.id);
      if (row.grammar === "flag") {
        const wrap = document.createElement("label");
        wrap.className = "check";
        const input = document.createElement("input");
        input.type = "checkbox";
        input.id = id;
        describe(input);
        wrap.append(input, document.createTextNode(label(row)));
        box.append(wrap);
        inputs.push(input);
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
          if (row.grammar === "choice") {
            // The first name is the choice's default, which the field leaves out of the command.
            input = document.createElement("select");
            input.className = "wide";
            row.names.forEach((name, at) => {
              const option = document.createElement("option");
              option.value = at === 0 ? "" : name;
              const family = families.find((f) => f.name === name);
              option.textContent = family ? family.title : kPartWords[name] || name;
              input.append(option);
            });
            if (row.names.includes("beides")) input.firstChild.value = "";
          } else {
            input = document.createElement("input");
            input.type = "text";
            input.inputMode = row.grammar === "title" ? "text" : "numeric";
            input.autocomplete = "off";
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
          again.textContent = "Neuer Seed";
          again.addEventListener("click", function () {
            inputs[0].value = newSeed();
            update();
          });
          line.append(again);
        }
        box.append(caption, line);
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
    function chosenFamily() {
      const field = fields.get("--aufgabe");
      return (field && field.inputs[0].value) || families[0].name;
    }
    function showLines() {
      const family = chosenFamily();
      // Flags first, so that the fields they show or hide see them as they stand.
      const order = [...fields.values()].sort((a, b) => (a.row.grammar === "flag" ? 0 : 1) -
                                                        (b.row.grammar === "flag" ? 0 : 1));
      for (const field of order) {
        const row = field.row;
        field.box.hidden = (row.families !== null && !row.families.includes(family)) ||
                           (row.hidden_with !== "" && checked(row.hidden_with)) ||
                           (row.shown_with !== "" && !checked(row.shown_with));
      }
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
        const values = field.inputs.map((input) => input.value.trim());
        if (values.every((v) => v === "")) continue;
        args.push(name + "=" + values.join(","));
      }
      return args;
    }

    // Fills the form from arguments of a link or of the last visit; what it cannot place is
    // returned, for the parser to judge.
    function fillForm(args) {
      const rest = [];
      for (const [, field] of fields) {
        for (const input of field.inputs) {
          if (input.type === "checkbox") input.checked = false; else input.value = "";
        }
      }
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
          continue;
        }
        const values = equals < 0 ? [""] : arg.slice(equals + 1).split(",");
        field.inputs.forEach((input, i) => {
          const value = field.inputs.length === 1 ? values.join(",") : values[i] || "";
          if (input.tagName === "SELECT") {
            input.value = value === "beides" ? "" : value;
          } else {
            input.value = value;
          }
        });
      }
      showLines();
      return rest;
    }

    // --- Messages at their fields ---------------------------------------------------------
    function clearMessages() {
      for (const [, field] of fields) {
        field.error.textContent = "";
        for (const input of field.inputs) input.removeAttribute("aria-invalid");
      }
      $("allgemeiner-fehler").textContent = "";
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
    function showMessage(message, option) {
      const field = fieldOf(message, option);
      if (!field) {
        $("allgemeiner-fehler").textContent = message;
        return;
      }
      field.error.textContent = message;
      for (const input of field.inputs) input.setAttribute("aria-invalid", "true");
    }

    // --- The sheet: preview, print, downloads, command line, link -------------------------
    const preview = $("vorschau");
    let current = null;  // the arguments of the sheet on show, when they are good
    // The seed the tool draws where a drawn sheet's arguments give none: the preview's, so that
    // the downloads are the sheet on show (which names it).
    let currentSeed = 0;

    function shellWord(word) {
      return /^[A-Za-z0-9_.,=+\/:-]+$/.test(word) ? word : "'" + word.replace(/'/g, "'\\''") + "'";
    }
    function seedOf(args) {
      const arg = args.find((a) => a.startsWith("--seed="));
      return arg ? arg.slice(7) : "";
    }

    function setOutputs(enabled) {
      for (const button of document.querySelectorAll("#downloads button, #drucken")) {
        button.disabled = !enabled;
      }
    }

    function update() {
      showLines();
      clearMessages();
      const args = formArguments();
      const verdict = tool.check(args);
      let message = verdict.message;
      let concerns = verdict.option;
      const count = fields.has("--anzahl") ? Number(fields.get("--anzahl").inputs[0].value) : 0;
      if (!message && count > kMostInPage) {
        message = "--anzahl: im Browser höchstens " + kMostInPage +
                  " Aufgaben je Gruppe; mehr macht das Programm aufgabenblatt";
        concerns = "--anzahl";
      }
      $("befehl").textContent = "aufgabenblatt " + args.map(shellWord).join(" ");
      if (message) {
        showMessage(message, concerns);
        current = null;
        setOutputs(false);
        $("hinweis").textContent = "";
        return;
      }
      const before = performance.now();
      const seed = Number(newSeed());
      const sheet = tool.run([...args, "--format=html"], seed);
      measured.vorschauMs = performance.now() - before;
      preview.onload = function () { measured.dargestelltMs = performance.now() - before; };
      $("hinweis").textContent = sheet.err.replace(/^aufgabenblatt: /gm, "");
      if (sheet.status !== 0) {
        if (sheet.status === 2) showMessage(sheet.err.split("\n")[0].replace(/^aufgabenblatt: /, ""));
        preview.srcdoc = "";
        current = null;
        setOutputs(false);
        return;
      }
      preview.srcdoc = sheet.out;
      current = args;
      currentSeed = seed;
      setOutputs(true);
      store(kStoredSettings, args);
      history.replaceState(null, "", "#" + args.map(encodeURIComponent).join("&"));
    }

    // Each form as a file with a sensible name.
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
        const result = tool.run([...current, "--format=" + format.name], currentSeed);
        if (result.status !== 0) return;
        const type = format.ending === "html" ? "text/html" : format.ending === "xml"
                         ? "application/xml" : "text/plain";
        const link = document.createElement("a");
        link.href = URL.createObjectURL(new Blob([result.out], { type: type + ";charset=utf-8" }));
        const drawn = current.some((a) => a.startsWith("--anzahl="));
        link.download = "aufgabenblatt-" + (seedOf(current) || (drawn ? currentSeed : "alle")) +
                        (kFileNames[format.name] || ".") + format.ending;
        document.body.append(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 10000);
      });
      $("downloads").append(button);
    }
    $("drucken").addEventListener("click", function () {
      if (current && preview.contentWindow) preview.contentWindow.print();
    });
    $("kopieren").addEventListener("click", function () {
      const text = $("befehl").textContent;
      const done = () => { $("kopiert").textContent = "kopiert"; };
      if (navigator.clipboard) {
        navigator.clipboard.writeText(text).then(done, () => selectCommand());
      } else {
        selectCommand();
      }
    });
    function selectCommand() {
      const range = document.createRange();
      range.selectNodeContents($("befehl"));
      getSelection().removeAllRanges();
      getSelection().addRange(range);
    }

    let pending = 0;
    form.addEventListener("input", function () {
      clearTimeout(pending);
      pending = setTimeout(update, 120);
    });
    form.addEventListener("change", update);

    // The settings of a link, else those of the last visit, else the built-in ones with a
    // seed of their own. A link is untrusted: its arguments go into the form's fields as text,
    // and through the parser like any others.
    const fromLink = location.hash.length > 1
                         ? location.hash.slice(1).split("&").map((a) => {
                             try { return decodeURIComponent(a); } catch (e) { return a; }
                           })
                         : null;
    const settings = fromLink || stored(kStoredSettings) || ["--anzahl=10", "--seed=" + newSeed()];
    const rest = fillForm(settings);
    update();
    if (rest.length > 0) {
      const message = tool.check(rest).message;
      $("allgemeiner-fehler").textContent =
          message || "Im Link steht, was das Formular nicht kennt: " + rest.join(" ");
    }

    // --- Practice --------------------------------------------------------------------------
    // Each family's levels, easiest first; the kind of exercise is chosen above them.
    const frame = $("uebung");
    let score = Object.assign({ geloest: 0, folge: 0, stufe: "", aufgabe: families[0].name },
                              stored(kStoredScore) || {});
    if (!families.some((f) => f.name === score.aufgabe)) score.aufgabe = families[0].name;
    let exercise = null;  // the arguments of the exercise on show, for its turned sketch
    let counted = false;
    let turn = { yaw: 0, pitch: 0 };
    const practiceFamily = $("ueben-aufgabe");
    for (const family of families) {
      const option = document.createElement("option");
      option.value = family.name;
      option.textContent = family.title;
      practiceFamily.append(option);
    }
    practiceFamily.value = score.aufgabe;
    // The radio buttons of the chosen family's levels.
    function showLevels() {
      const family = families.find((f) => f.name === practiceFamily.value) || families[0];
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
          store(kStoredScore, score);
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
      const family = families.find((f) => f.name === practiceFamily.value) || families[0];
      const found = family.levels.find((l) => l.name === level()) || family.levels[0];
      return [...(family === families[0] ? [] : ["--aufgabe=" + family.name]), ...found.arguments];
    }
    function newExercise() {
      const args = [...levelArguments(), "--anzahl=1", "--seed=" + newSeed(), "--titel=Üben"];
      $("stufen-befehl").textContent = "aufgabenblatt " + levelArguments().join(" ");
      const before = performance.now();
      const page = tool.run([...args, "--format=uebung"], 0);
      measured.uebungMs = performance.now() - before;
      frame.onload = function () { measured.uebungDargestelltMs = performance.now() - before; };
      exercise = args;
      counted = false;
      turn = { yaw: 0, pitch: 0 };
      frame.srcdoc = page.out;
    }
    window.addEventListener("message", function (event) {
      const message = event.data;
      if (event.source !== frame.contentWindow || !message || !message.aufgabenblatt) return;
      if (message.art === "geprueft") {
        if (message.richtig && !counted) {
          counted = true;
          score.geloest += 1;
          score.folge += 1;
        } else if (!message.richtig) {
          score.folge = 0;
        }
        store(kStoredScore, score);
        showScore();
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
      score.aufgabe = practiceFamily.value;
      score.stufe = "";
      store(kStoredScore, score);
      showLevels();
      newExercise();
    });
    showLevels();
    $("neue-aufgabe").addEventListener("click", newExercise);
    $("zaehler-loeschen").addEventListener("click", function () {
      score = { geloest: 0, folge: 0, stufe: level(), aufgabe: practiceFamily.value };
      store(kStoredScore, score);
      showScore();
    });
    showScore();

    // --- Tabs ------------------------------------------------------------------------------
    function showTab(name) {
      for (const tab of document.querySelectorAll("nav.tabs button")) {
        const on = tab.dataset.tab === name;
        tab.setAttribute("aria-selected", on ? "true" : "false");
        $(tab.getAttribute("aria-controls")).hidden = !on;
      }
      if (name === "ueben" && !exercise) newExercise();
    }
    for (const tab of document.querySelectorAll("nav.tabs button")) {
      tab.addEventListener("click", () => showTab(tab.dataset.tab));
    }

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
  });
})();
