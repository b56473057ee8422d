// Drives headless Chromium through the browser page aufgabenblatt.html over the DevTools
// protocol: the form for a table of settings, every download byte for byte against the native
// program (and a few hundred sheets with lines of their own in HTML, LaTeX and as practice
// pages), the browser's own print, messages at their fields and beside the preview, a large
// setting from the form and from a link while keys are typed, a hostile link, links that open
// the practice or carry a wrong value, the practice with its count, a new exercise, a reload
// that keeps the part and the exercise, a turned sketch, a phone's and a tablet's width,
// axe-core on both parts, the preview and the practice page, and not a single request to the
// network. It also measures the page (ready, preview, new exercise) against the native program.
// Usage: node page_test.mjs PAGE AUFGABENBLATT [SCREENSHOT_DIRECTORY]
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

// puppeteer-core as the practice page's test pins it.
const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, "..", "sheet", "browser_test", "package.json"));
const puppeteer = require("puppeteer-core");
const axeSource = readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");

const [pageFile, native, screenshots] = process.argv.slice(2);
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
const work = mkdtempSync(join(tmpdir(), "seite-"));
let failures = 0;
function check(condition, what) {
  console.log(`${condition ? "ok  " : "FAIL"} ${what}`);
  if (!condition) failures += 1;
}
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The arguments of the command line the page shows, as a shell would split them.
function words(line) {
  const found = [];
  const pattern = /'((?:[^']|'\\'')*)'|(\S+)/g;
  for (let m; (m = pattern.exec(line));) {
    found.push(m[1] !== undefined ? m[1].replace(/'\\''/g, "'") : m[2]);
  }
  return found;
}

const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  userDataDir: join(work, "profile"),
  // Downloads of HTML files are not held for a check over the network (there is none).
  args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--safebrowsing-disable-download-protection"],
});
const outside = [];
const errors = [];
async function open(hash = "", { width = 1280, height = 900, context = browser } = {}) {
  const page = await context.newPage();
  await page.setViewport({ width, height });
  page.on("request", (request) => {
    if (!/^(file|data|blob|about):/.test(request.url())) outside.push(request.url());
  });
  page.on("pageerror", (error) => errors.push(String(error)));
  // Each download as the page hands it to the browser: the file's name and its bytes.
  await page.evaluateOnNewDocument(() => {
    const blobs = new Map();
    const make = URL.createObjectURL;
    URL.createObjectURL = (blob) => {
      const url = make(blob);
      blobs.set(url, blob);
      return url;
    };
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function () {
      if (this.download) window.heruntergeladen = { name: this.download, blob: blobs.get(this.href) };
      return click.call(this);
    };
  });
  await page.goto(`file://${pageFile}${hash}`);
  await page.waitForSelector("body[data-bereit=ja]", { timeout: 20000 });
  await settled(page);
  return { page };
}
// The frame of the page's iframe `name` (vorschau, uebung).
async function frameOf(page, name) {
  for (const frame of page.frames()) {
    if (frame.parentFrame() !== page.mainFrame()) continue;
    const element = await frame.frameElement().catch(() => null);
    if (element && (await element.evaluate((el) => el.id)) === name) return frame;
  }
  return null;
}
// Until the preview of the form as it stands is made or refused.
const settled = (page) => page.waitForSelector("body[data-vorschau=fertig]", { timeout: 30000 });

// Sets the form's fields (ids by option name) and lets the page update.
async function fill(page, values) {
  await page.evaluate((values) => {
    for (const [id, value] of Object.entries(values)) {
      const input = document.getElementById(id);
      if (input.type === "checkbox") input.checked = value; else input.value = value;
    }
    document.getElementById("blatt-form").dispatchEvent(new Event("change"));
  }, values);
  await settled(page);
}
const id = (option, part) => "feld" + option.replace(/-/g, "_") + (part ? "-" + part : "");
function blank() {
  const values = {};
  for (const option of ["--grenzen"]) for (const p of [1, 2]) values[id(option, p)] = "";
  for (const option of ["--aufpunkt", "--richtung"]) for (const p of [1, 2, 3]) values[id(option, p)] = "";
  for (const option of ["--anzahl", "--seed", "--richtungsgrenze", "--t-mindestens", "--gruppen",
                        "--titel"]) {
    values[id(option)] = "";
  }
  values[id("--zufallsgeraden")] = false;
  values[id("--alle")] = false;
  values[id("--ganzer-abstand")] = false;
  values[id("--spiegelpunkt")] = false;
  values[id("--teil")] = "";
  values[id("--aufgabe")] = "";
  values[id("--punkte")] = "";
  values[id("--notenschluessel", "wert")] = "";
  for (const option of ["--notenschluessel", "--hilfsmittelfrei"]) values[id(option)] = false;
  return values;
}
// A class test's table: its counts by family and the cases ticked, every other row empty.
async function classTest(page, counts, cases = {}) {
  const ids = await page.$$eval(`#${id("--aufgabe")}-liste input`, (inputs) => inputs.map((i) => i.id));
  const values = { [id("--aufgabe")]: ":klassenarbeit" };
  for (const input of ids) {
    const count = /-anzahl-(.*)$/.exec(input);
    const ticked = /-fall-([a-z]+-[a-z]+)-(.*)$/.exec(input);
    if (count) values[input] = counts[count[1]] || "";
    if (ticked) values[input] = (cases[ticked[1]] || []).includes(ticked[2]);
  }
  return values;
}

// The name and the bytes of the download that the last click started.
async function downloaded(page) {
  await page.waitForFunction(() => window.heruntergeladen, { timeout: 30000 }).catch(() => {});
  return page.evaluate(async () => {
    const last = window.heruntergeladen;
    window.heruntergeladen = null;
    if (!last || !last.blob) return null;
    return { name: last.name, bytes: Array.from(new Uint8Array(await last.blob.arrayBuffer())) };
  });
}

try {
  const { page } = await open();
  const measured = await page.evaluate(() => window.aufgabenblattMessungen);
  const formats = ["text", "markdown", "json", "html", "latex", "moodle", "uebung"];

  // --- Settings, each downloaded in every form and compared with the native program --------
  const settings = [
    { name: "groups and a title", values: { [id("--anzahl")]: "4", [id("--gruppen")]: "2",
                                            [id("--seed")]: "11", [id("--titel")]: "Klasse 12b" } },
    { name: "lines of their own", values: { [id("--zufallsgeraden")]: true, [id("--anzahl")]: "6",
                                            [id("--seed")]: "7", [id("--richtungsgrenze")]: "7" } },
    { name: "|t| at least 2", values: { [id("--t-mindestens")]: "2", [id("--grenzen", 1)]: "-30",
                                        [id("--grenzen", 2)]: "30", [id("--anzahl")]: "5",
                                        [id("--seed")]: "3", [id("--teil")]: "loesungen" } },
    { name: "whole distances and the mirror point",
      values: { [id("--ganzer-abstand")]: true, [id("--spiegelpunkt")]: true,
                [id("--aufpunkt", 1)]: "0", [id("--aufpunkt", 2)]: "0", [id("--aufpunkt", 3)]: "0",
                [id("--richtung", 1)]: "2", [id("--richtung", 2)]: "1", [id("--richtung", 3)]: "2",
                [id("--grenzen", 1)]: "-12", [id("--grenzen", 2)]: "12", [id("--anzahl")]: "4",
                [id("--seed")]: "8" } },
    { name: "the full 32-bit range", values: { [id("--grenzen", 1)]: "-2147483648",
                                               [id("--grenzen", 2)]: "2147483647",
                                               [id("--anzahl")]: "3", [id("--seed")]: "4" } },
  ];
  // How many of `list`'s downloads of the sheet on show are the native program's bytes for the
  // arguments the page shows, each named by its seed and part; a difference is printed.
  const sameDownloads = async (args, list, target = page) => {
    let same = 0;
    const seed = args.find((a) => a.startsWith("--seed=")).slice(7);
    const endings = { text: ".txt", markdown: ".md", json: ".jsonl", html: ".html", latex: ".tex",
                      moodle: "-moodle.xml", uebung: "-uebung.html" };
    for (const format of list) {
      await target.click(`#downloads button[data-format=${format}]`);
      const file = await downloaded(target);
      const expected = execFileSync(native, [...args, "--format", format]);
      const part = args.find((a) => a.startsWith("--teil="));
      const name = `aufgabenblatt-${seed}${part ? "-" + part.slice(7) : ""}${endings[format]}`;
      const got = file ? Buffer.from(file.bytes) : Buffer.alloc(0);
      if (file && file.name === name && Buffer.compare(got, expected) === 0) same += 1;
      else {
        if (file && file.name !== name) console.log(`     named ${file.name}, not ${name}`);
        let at = 0;
        while (at < got.length && got[at] === expected[at]) ++at;
        console.log(`     ${format} differs for ${args.join(" ")} at byte ${at}: ` +
                    JSON.stringify(got.subarray(Math.max(0, at - 40), at + 40).toString()) + " vs " +
                    JSON.stringify(expected.subarray(Math.max(0, at - 40), at + 40).toString()));
      }
    }
    return same;
  };
  const shownArguments = async (target = page) =>
      words(await target.$eval("#befehl", (el) => el.textContent)).slice(1);
  for (const setting of settings) {
    await fill(page, Object.assign(blank(), setting.values));
    const args = await shownArguments();
    const same = await sameDownloads(args, formats);
    check(same === formats.length,
          `${setting.name}: every download is the native sheet, named by its seed and part ` +
          `(${args.join(" ")})`);
  }

  // Without a seed the page draws one, as the command line does: the downloads are the sheet on
  // show, which names its seed.
  {
    await fill(page, Object.assign(blank(), { [id("--anzahl")]: "3" }));
    const args = words(await page.$eval("#befehl", (el) => el.textContent)).slice(1);
    const shown = (await page.$eval("#vorschau", (frame) => frame.srcdoc)).match(/Seed (\d+)/);
    let same = 0;
    for (const format of ["text", "uebung"]) {
      await page.click(`#downloads button[data-format=${format}]`);
      const file = await downloaded(page);
      const expected = shown &&
          execFileSync(native, [...args, "--seed", shown[1], "--format", format]);
      if (file && expected && file.name.startsWith(`aufgabenblatt-${shown[1]}`) &&
          Buffer.compare(Buffer.from(file.bytes), expected) === 0) {
        same += 1;
      }
    }
    check(!args.some((a) => a.startsWith("--seed")) && same === 2,
          `without a seed, the downloads are the sheet on show (${shown && shown[0]})`);
  }

  // --- The browser's own print (Ctrl+P) prints the sheet, not the form: the exercises on the
  // first page, the solutions on a later one --------------------------------------------------
  await fill(page, Object.assign(blank(), { [id("--anzahl")]: "4", [id("--seed")]: "2027" }));
  const pdf = join(work, "blatt.pdf");
  writeFileSync(pdf, await page.pdf({ format: "A4" }));
  const first = execFileSync("pdftotext", ["-f", "1", "-l", "1", pdf, "-"], { encoding: "utf8" });
  const later = execFileSync("pdftotext", ["-f", "2", pdf, "-"], { encoding: "utf8" });
  check(first.includes("Aufgabe 4") && !first.includes("Lösung zu") && first.includes("Seed 2027"),
        "the browser's print: the exercises on the first page");
  check(later.includes("Lösung zu Aufgabe 4"), "the browser's print: the solutions on a later page");
  check(!(first + later).includes("Einstellungen") && !(first + later).includes("Herunterladen"),
        "the browser's print holds nothing of the form");
  const printButton = await page.$eval("#drucken", (el) => !el.disabled);
  check(printButton, "Drucken is there for a good sheet");

  // --- Wrong input, answered at its field; an empty pool said so ------------------------------
  const wrong = [
    { values: { [id("--anzahl")]: "drei" }, field: "--anzahl", says: "--anzahl: keine ganze Zahl: 'drei'" },
    { values: { [id("--anzahl")]: "3", [id("--richtung", 1)]: "0", [id("--richtung", 2)]: "5",
                [id("--richtung", 3)]: "7" },
      field: "--richtung", says: "w1 darf nicht 0 sein" },
    { values: { [id("--anzahl")]: "3", [id("--grenzen", 1)]: "5", [id("--grenzen", 2)]: "1" },
      field: "--grenzen", says: "die untere Grenze 5 liegt über der oberen 1" },
    { values: { [id("--anzahl")]: "3", [id("--gruppen")]: "30" }, field: "--gruppen",
      says: "--gruppen: 30 liegt nicht im Bereich von 2 bis 26" },
  ];
  for (const w of wrong) {
    await fill(page, Object.assign(blank(), w.values));
    const message = await page.$eval(`#${id(w.field)}-fehler`, (el) => el.textContent);
    const invalid = await page.$$eval(`[data-option="${w.field}"] [aria-invalid=true]`, (els) => els.length);
    const disabled = await page.$eval("#drucken", (el) => el.disabled);
    const beside = await page.$eval("#vorschau-fehler", (el) => el.textContent);
    check(message.startsWith(w.says) && invalid > 0 && disabled && beside.includes(w.says),
          `at ${w.field} and beside the preview: ${message}`);
  }
  await fill(page, Object.assign(blank(), { [id("--anzahl")]: "3", [id("--grenzen", 1)]: "0",
                                            [id("--grenzen", 2)]: "0" }));
  const empty = await page.$eval("#hinweis", (el) => el.textContent);
  check(empty.includes("gibt es keine Aufgabe") &&
        (await page.$eval("#drucken", (el) => el.disabled)), "an empty pool is said so");

  // --- A class test from the form's table: the command line it shows, its downloads the
  // native bytes; a link restores the table in its own order, and so does a reload --------------
  {
    const test = Object.assign(blank(), await classTest(page,
        { "lot-gerade": "2", "gerade-ebene": "1", "gerade-gerade": "1" },
        { "gerade-ebene": ["parallel"] }), {
      [id("--punkte")]: "lot-gerade:5,gerade-ebene:6", [id("--notenschluessel")]: true,
      [id("--notenschluessel", "wert")]: "85,70,55,40,20", [id("--hilfsmittelfrei")]: true,
      [id("--seed")]: "12" });
    await fill(page, test);
    const args = await shownArguments();
    const expected = ["--aufgabe=lot-gerade:2,gerade-ebene:1:parallel,gerade-gerade:1", "--seed=12",
                      "--punkte=lot-gerade:5,gerade-ebene:6", "--notenschluessel=85,70,55,40,20",
                      "--hilfsmittelfrei"];
    const hidden = await page.$eval(`[data-option="--anzahl"]`, (el) => el.hidden);
    check(JSON.stringify(args) === JSON.stringify(expected) && hidden,
          `a class test from the table, without "Anzahl": ${args.join(" ")}`);
    const same = await sameDownloads(args, ["html", "latex", "moodle"]);
    check(same === 3, "the class test's HTML, LaTeX and Moodle files are the native bytes");

    // A link in an order of its own, with cases in theirs: the table shows it so, the page makes
    // the same sheet, and a reload keeps it.
    const list = "gerade-gerade:1:windschief+identisch,lot-ebene:2";
    const link = await open(`#--aufgabe=${list}&--seed=4&--punkte=3&--notenschluessel`);
    const table = async (target) => target.evaluate((field) => ({
      choice: document.getElementById(field).value,
      rows: [...document.querySelectorAll(`#${field}-liste tbody tr`)].map((tr) =>
        [tr.querySelector("input").value,
         [...tr.querySelectorAll("input[type=checkbox]:checked")].map((c) => c.id.replace(/.*-/, ""))]
            .flat().join(" ")),
      shown: !document.getElementById(field + "-liste").hidden,
    }), id("--aufgabe"));
    const restored = await table(link.page);
    const linked = await shownArguments(link.page);
    check(restored.choice === ":klassenarbeit" && restored.shown &&
          JSON.stringify(restored.rows.slice(0, 2)) === JSON.stringify(["1 identisch windschief", "2"]) &&
          restored.rows.slice(2).every((r) => r === "") && linked[0] === `--aufgabe=${list}` &&
          linked.includes("--notenschluessel") &&
          (await sameDownloads(linked, ["html"], link.page)) === 1,
          `a link with a class test restores its table (${restored.rows.join(" | ")}) and its sheet`);
    await link.page.reload();
    await link.page.waitForSelector("body[data-bereit=ja]");
    await settled(link.page);
    const again = await table(link.page);
    check(JSON.stringify(again) === JSON.stringify(restored) &&
          JSON.stringify(await shownArguments(link.page)) === JSON.stringify(linked),
          `a reload keeps the class test (${link.page.url().replace(/.*#/, "#")})`);
    await link.page.close();
    // A link of one family, as before class tests: its select, its fields, its sheet.
    const one = ["--aufgabe=gerade-ebene", "--anzahl=2", "--seed=3", "--lage=parallel"];
    const single = await open("#" + one.join("&"));
    const choice = await single.page.$eval(`#${id("--aufgabe")}`, (el) => el.value);
    const tableHidden = await single.page.$eval(`#${id("--aufgabe")}-liste`, (el) => el.hidden);
    check(choice === "gerade-ebene" && tableHidden &&
          JSON.stringify(await shownArguments(single.page)) === JSON.stringify(one) &&
          (await sameDownloads(one, ["html"], single.page)) === 1,
          "a link of one family opens its select and makes its sheet");
    await single.page.close();
    // A cases option beside a class test's list is not a field of it: said, and no sheet made.
    const aside = await open("#--aufgabe=gerade-ebene:1&--lage=parallel&--seed=1");
    const said = await aside.page.$eval(`#${id("--aufgabe")}-fehler`, (el) => el.textContent);
    check(said.includes("--lage") && (await aside.page.$eval("#drucken", (el) => el.disabled)),
          `a cases option beside a class test in a link is said: ${said}`);
    await aside.page.close();
    // An option that the sheet of a link has no field for is said, in the command line's words.
    for (const [fragment, says] of [["#--aufgabe=lot-gerade:2,lot-ebene:1&--anzahl=3&--seed=1", "--anzahl"],
                                    ["#--aufgabe=lot-gerade&--anzahl=2&--ebene=1,2,2,3", "--ebene"]]) {
      const stray = await open(fragment);
      const message = await stray.page.$eval(`#${id("--aufgabe")}-fehler`, (el) => el.textContent);
      check(message.includes(says) && (await stray.page.$eval("#drucken", (el) => el.disabled)),
            `${says} of a link without its field is said: ${message}`);
      await stray.page.close();
    }
  }
  // The fields of points: on one family with a count, not without one.
  {
    await fill(page, Object.assign(blank(), { [id("--anzahl")]: "" }));
    const without = await page.$eval(`[data-option="--punkte"]`, (el) => el.hidden);
    await fill(page, Object.assign(blank(), { [id("--anzahl")]: "3", [id("--seed")]: "1",
                                              [id("--punkte")]: "5", [id("--notenschluessel")]: true }));
    const args = await shownArguments();
    check(without && args.join(" ") === "--anzahl=3 --seed=1 --punkte=5 --notenschluessel" &&
          (await sameDownloads(args, ["text"])) === 1,
          `points and the grade scale on one family with a count: ${args.join(" ")}`);
  }
  // Wrong class tests, said at their fields by the tool (or by the page where no count is typed).
  for (const w of [
      { values: await classTest(page, { "lot-gerade": "0", "lot-ebene": "0" }), field: "--aufgabe",
        says: "--aufgabe: nach lot-gerade: folgt die Anzahl der Aufgaben, eine ganze Zahl von 1 bis" },
      { values: await classTest(page, {}), field: "--aufgabe", says: "Trage bei mindestens einer Art" },
      { values: Object.assign(await classTest(page, { "lot-ebene": "2" }),
                              { [id("--hilfsmittelfrei")]: true, [id("--grenzen", 1)]: "1000",
                                [id("--grenzen", 2)]: "2000" }),
        field: "--grenzen", says: "--hilfsmittelfrei: jede Zahl liegt zwischen -999 und 999" },
      { values: Object.assign(await classTest(page, { "lot-gerade": "1" }),
                              { [id("--punkte")]: "lot-ebene:4" }),
        field: "--punkte", says: "--punkte erwartet eine ganze Zahl von 1 bis 100" },
  ]) {
    await fill(page, Object.assign(blank(), w.values));
    const message = await page.$eval(`#${id(w.field)}-fehler`, (el) => el.textContent);
    const disabled = await page.$eval("#drucken", (el) => el.disabled);
    check(message.startsWith(w.says) && disabled, `a wrong class test at ${w.field}: ${message}`);
  }

  // --- Large settings stay responsive: a key typed meanwhile is echoed within 200 ms, and the
  // preview says how much of the sheet it shows; the page's own limits are said at the field --
  const echo = async (target) => {
    await target.focus(`#${id("--titel")}`);
    const before = Date.now();
    await target.keyboard.type("x");
    await target.waitForFunction((field) => document.getElementById(field).value.endsWith("x"),
                                 { timeout: 60000 }, id("--titel"));
    return Date.now() - before;
  };
  {
    await fill(page, Object.assign(blank(), { [id("--anzahl")]: "1000", [id("--gruppen")]: "2",
                                              [id("--seed")]: "5", [id("--grenzen", 1)]: "-100",
                                              [id("--grenzen", 2)]: "100" }));
    // The form's change starts the sheet anew; keys typed while the worker makes it.
    await page.evaluate((field) => {
      document.getElementById(field).value = "1000";
      document.getElementById("blatt-form").dispatchEvent(new Event("input"));
    }, id("--anzahl"));
    const times = [];
    for (let i = 0; i < 3; ++i) times.push(await echo(page));
    await settled(page);
    const says = await page.$eval("#hinweis", (el) => el.textContent);
    const shown = await page.$eval("#vorschau", (frame) =>
      frame.contentDocument.querySelectorAll(".exercise, .solution").length);
    check(Math.max(...times) < 200 && says.includes("die ersten 20 von 2.000 Aufgaben") &&
          shown === 40, `1000 exercises in 2 groups from the form: keys echoed after ` +
          `${times.join(", ")} ms; "${says}"`);
  }
  {
    const link = await open("#--anzahl=1000&--gruppen=2&--seed=8&--zufallsgeraden");
    const times = [];
    for (let i = 0; i < 3; ++i) times.push(await echo(link.page));
    const says = await link.page.$eval("#hinweis", (el) => el.textContent);
    check(Math.max(...times) < 200 && says.includes("die ersten 20 von 2.000 Aufgaben"),
          `1000 exercises with lines of their own in 2 groups from a link: keys echoed after ` +
          `${times.join(", ")} ms`);
    await link.page.close();
  }
  for (const [values, says] of [
      [{ [id("--anzahl")]: "1000", [id("--gruppen")]: "26" }, "hier 26.000 (1000 in jeder von 26 Gruppen)"],
      [{ [id("--grenzen", 1)]: "-30", [id("--grenzen", 2)]: "30" }, "Ohne Anzahl kämen alle 2319 Aufgaben"],
      [{ [id("--grenzen", 1)]: "-50", [id("--grenzen", 2)]: "50" }, "Ohne Anzahl kämen alle"]]) {
    const before = Date.now();
    await fill(page, Object.assign(blank(), values));
    const message = await page.$eval(`#${id("--anzahl")}-fehler`, (el) => el.textContent);
    const took = Date.now() - before;
    check(message.includes(says) && took < 2000, `beyond the page's limit, said at once (${took} ms): ${message}`);
  }
  {
    const long = "Übung für die Klasse 12b – ".repeat(10).trim();
    await fill(page, Object.assign(blank(), { [id("--anzahl")]: "2", [id("--titel")]: long }));
    const message = await page.$eval(`#${id("--titel")}-fehler`, (el) => el.textContent);
    check(message.includes(`${[...long].length} Zeichen, höchstens 200`) && !message.includes("\\x"),
          `a title too long is said in characters: ${message}`);
  }

  // --- A preview of 20 exercises after a change ------------------------------------------
  const previews = [];
  for (let i = 0; i < 5; ++i) {
    await fill(page, Object.assign(blank(), { [id("--anzahl")]: "20", [id("--seed")]: String(100 + i) }));
    await pause(200);
    previews.push((await page.evaluate(() => window.aufgabenblattMessungen)).dargestelltMs);
  }
  // WebAssembly against native on the same sheet, large enough that starting a process does
  // not count: 2000 exercises in HTML, the best of three.
  const large = ["--anzahl=2000", "--seed=5", "--grenzen=-100,100", "--format=html"];
  const wasmTimes = [], nativeTimes = [];
  for (let i = 0; i < 3; ++i) {
    wasmTimes.push(await page.evaluate((args) => window.aufgabenblattLaufzeit(args), large));
    const before = process.hrtime.bigint();
    execFileSync(native, large, { maxBuffer: 1 << 30 });
    nativeTimes.push(Number(process.hrtime.bigint() - before) / 1e6);
  }
  if (screenshots) {
    await page.evaluate(() => { document.activeElement.blur(); scrollTo(0, 0); });
    await page.screenshot({ path: join(screenshots, "seite_blatt.png") });
  }

  // --- A hostile link: its title is shown as text, nothing of it runs ---------------------
  const title = "<img src=x onerror=\"window.gehackt=1\">&amp; </script>";
  const hostile = await open("#" + ["--anzahl=2", "--seed=1", "--titel=" + title].map(encodeURIComponent).join("&"));
  await pause(100);
  const shown = await hostile.page.$eval("#vorschau", (frame) => frame.contentDocument.querySelector("h1").textContent);
  const field = await hostile.page.$eval(`#${id("--titel")}`, (el) => el.value);
  const ran = await hostile.page.evaluate(() => window.gehackt === 1 || document.querySelectorAll("img").length > 0);
  check(shown === title && field === title && !ran, "a hostile title in a link is shown as text");
  await hostile.page.close();

  // --- Practice, reached by the arrow keys on the tabs ------------------------------------------
  await page.focus("#tab-blatt");
  await page.keyboard.press("ArrowRight");
  const byKeys = await page.evaluate(() => document.activeElement.id === "tab-ueben" &&
                                            !document.getElementById("ueben").hidden);
  await page.keyboard.press("ArrowLeft");
  const back = await page.evaluate(() => !document.getElementById("blatt").hidden);
  check(byKeys && back, "the tabs answer the arrow keys");
  await page.click("#tab-ueben");
  // The frame of the exercise on show, once its page is there.
  const exerciseFrame = async (target = page) => {
    for (let i = 0; i < 200; ++i) {
      const frame = await frameOf(target, "uebung");
      if (frame && (await frame.$("#daten").catch(() => null))) return frame;
      await pause(30);
    }
    return null;
  };
  let frame = await exerciseFrame();
  check(frame !== null, "the practice shows an exercise");
  const answersOf = async (f) => JSON.parse(await f.$eval("script.antworten", (el) => el.textContent)).antworten;
  let answers = await answersOf(frame);
  const score = () => page.$eval("#geloest", (el) => el.textContent);
  const streak = () => page.$eval("#folge", (el) => el.textContent);
  const enter = async (f, foot, distance) => {
    for (let i = 0; i < 3; ++i) {
      await f.$eval(`#f${i + 1}-1`, (el, v) => { el.value = v; }, String(foot[i]));
    }
    await f.$eval("#d-1", (el, v) => { el.value = v; }, distance);
    await f.click("#form-1 button[type=submit]");
    await pause(100);
  };
  let foot = answers.find((a) => a.art === "punkt");
  let distance = answers.find((a) => a.art === "wurzel");
  // A typical mistake: its hint, and the run of right answers starts again.
  const mistake = foot.fehler.find((m) => m.ganz);
  if (mistake) {
    await enter(frame, mistake.wert, `sqrt(${distance.quadrat})`);
    const hint = await frame.$eval("#urteil-1", (el) => el.textContent);
    check(hint.includes("Tipp:") && (await streak()) === "Richtig in Folge: 0", "a typical mistake gets its hint");
  }
  await enter(frame, foot.wert, `sqrt(${distance.quadrat})`);
  check((await score()) === "Gelöst: 1" && (await streak()) === "Richtig in Folge: 1", "a right answer counts");
  // Checked again, right or wrong, once solved: the count and the run stay.
  await enter(frame, [1, 2, 3], "1");
  await enter(frame, foot.wert, `sqrt(${distance.quadrat})`);
  check((await score()) === "Gelöst: 1" && (await streak()) === "Richtig in Folge: 1",
        "checking a solved exercise again keeps the count and the run");
  // The exercise is a part of the page, as high as its content: it does not scroll inside.
  const inner = await frame.evaluate(() => document.documentElement.scrollHeight - innerHeight);
  check(inner <= 2, `the exercise's frame takes its height (${inner} px more inside)`);
  // The sketch, turned by the arrow keys.
  await frame.click("#weg-knopf-1");
  await pause(50);
  const before = await frame.$eval("#weg-1 figure", (el) => el.innerHTML);
  await frame.focus("#weg-1 figure");
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("ArrowUp");
  await pause(150);
  const after = await frame.$eval("#weg-1 figure", (el) => el.innerHTML);
  check(after !== before && after.includes("gedreht") && after.startsWith("<svg"), "the sketch turns with the arrow keys");
  // Dragged with the mouse.
  const box = await (await frame.$("#weg-1 figure")).boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width / 2 + 40, box.y + box.height / 2 + 10, { steps: 4 });
  await page.mouse.up();
  await pause(150);
  check((await frame.$eval("#weg-1 figure", (el) => el.innerHTML)) !== after, "the sketch turns when dragged");
  if (screenshots) await page.screenshot({ path: join(screenshots, "seite_ueben.png"), fullPage: true });
  // A new exercise.
  const practice = [];
  for (let i = 0; i < 5; ++i) {
    const old = await page.$eval("#uebung", (el) => el.srcdoc);
    await page.click("#neue-aufgabe");
    await pause(200);
    practice.push((await page.evaluate(() => window.aufgabenblattMessungen)).uebungDargestelltMs);
    if (i === 0) check((await page.$eval("#uebung", (el) => el.srcdoc)) !== old, "a new exercise on request");
  }
  // The whole way shown before the answer: right, but not counted.
  frame = await exerciseFrame();
  answers = await answersOf(frame);
  foot = answers.find((a) => a.art === "punkt");
  distance = answers.find((a) => a.art === "wurzel");
  for (let i = 0; i < 12; ++i) await frame.click("#weg-knopf-1").catch(() => {});
  await enter(frame, foot.wert, `sqrt(${distance.quadrat})`);
  check((await frame.$eval("#urteil-1", (el) => el.textContent)).includes("nicht als gelöst") &&
        (await score()) === "Gelöst: 1", "an exercise whose whole way was shown first is not counted");

  // A reload stays in the part and keeps the exercise in progress, with what is typed in it.
  await page.click("#neue-aufgabe");
  frame = await exerciseFrame();
  await frame.type("#f1-1", "-7");
  await frame.click("#weg-knopf-1");
  await pause(100);
  const inProgress = await page.$eval("#uebung", (el) => el.srcdoc);
  await page.reload();
  await page.waitForSelector("body[data-bereit=ja]");
  frame = await exerciseFrame();
  await pause(200);
  const part = await page.$eval("#tab-ueben", (el) => el.getAttribute("aria-selected"));
  const same = (await page.$eval("#uebung", (el) => el.srcdoc)) === inProgress;
  const typed = frame && (await frame.$eval("#f1-1", (el) => el.value));
  const steps = frame && (await frame.$$eval("#weg-1 li", (items) => items.filter((li) => !li.hidden).length));
  check(part === "true" && same && typed === "-7" && steps === 1 && (await score()) === "Gelöst: 1",
        `a reload keeps the part, the exercise, what is typed and the steps shown (${part}, ${same}, ${typed}, ${steps})`);
  // Clearing the count asks once.
  await page.click("#zaehler-loeschen");
  const asked = await page.$eval("#loeschen-frage", (el) => !el.hidden);
  await page.click("#loeschen-nein");
  const kept = await score();
  await page.click("#zaehler-loeschen");
  await page.click("#loeschen-ja");
  check(asked && kept === "Gelöst: 1" && (await score()) === "Gelöst: 0", "clearing the count asks once");

  // A learner's link opens the practice at its level, stores no settings of a sheet, and the
  // page remembers the part for the next visit.
  {
    const context = await browser.createBrowserContext();
    const levels = await page.$$eval("input[name=stufe]", (inputs) => inputs.map((i) => i.value));
    const learner = await open(`#ueben&stufe=${encodeURIComponent(levels[1])}`, { context });
    await exerciseFrame(learner.page);
    const tab = await learner.page.$eval("#tab-ueben", (el) => el.getAttribute("aria-selected"));
    const level = await learner.page.$eval("input[name=stufe]:checked", (el) => el.value);
    const settings = await learner.page.evaluate(() => localStorage.getItem("aufgabenblatt-seite:einstellungen"));
    await learner.page.close();
    const again = await open("", { context });
    const remembered = await again.page.$eval("#tab-ueben", (el) => el.getAttribute("aria-selected"));
    check(tab === "true" && level === levels[1] && settings === null && remembered === "true",
          `a learner's link opens "Üben" at ${level}, stores no sheet, and is remembered`);
    await again.page.close();
    await context.close();
  }

  // --- Links: a wrong value is reported at its field; "Link kopieren" gives a link that opens
  // the same sheet; a link pasted into the open page is applied ------------------------------
  {
    const wrongLink = await open("#--anzahl=3&--teil=xyz&--seed=2");
    const message = await wrongLink.page.$eval(`#${id("--teil")}-fehler`, (el) => el.textContent);
    const disabled = await wrongLink.page.$eval("#drucken", (el) => el.disabled);
    check(message.includes("xyz") && disabled, `a wrong value in a link is reported: ${message}`);
    await wrongLink.page.close();
    const drawn = await open("#--anzahl=3&--zufallsgeraden");
    await drawn.page.click("#link-kopieren");
    const link = await drawn.page.evaluate(() => window.aufgabenblattLink);
    const sheet = await drawn.page.$eval("#vorschau", (el) => el.srcdoc);
    const copied = await open(link.slice(link.indexOf("#")));
    const same = (await copied.page.$eval("#vorschau", (el) => el.srcdoc)) === sheet;
    check(/--seed=\d+/.test(link) && same, `"Link kopieren" opens the same sheet (${link.slice(link.indexOf("#"))})`);
    await copied.page.evaluate(() => { location.hash = "#--anzahl=2&--seed=99&--gruppen=2"; });
    await pause(50);
    await settled(copied.page);
    const command = await copied.page.$eval("#befehl", (el) => el.textContent);
    const groups = await copied.page.$eval(`#${id("--gruppen")}`, (el) => el.value);
    check(command.includes("--seed=99") && groups === "2", `a link pasted into the open page is applied (${command})`);
    await drawn.page.close();
    await copied.page.close();
  }

  // --- A few hundred sheets with lines of their own, made by the page's worker as its
  // downloads are, byte for byte the native program's -----------------------------------------
  {
    const sheets = [];
    for (let seed = 1; seed <= 300; ++seed) {
      for (const format of seed <= 100 ? ["html", "latex", "uebung"] : ["html"]) {
        sheets.push(["--zufallsgeraden", "--anzahl=8", `--seed=${seed}`, `--format=${format}`]);
      }
    }
    const digests = await page.evaluate(async (sheets) => {
      const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, "0")).join("");
      const out = [];
      for (const args of sheets) {
        const blob = await window.aufgabenblattDatei(args, 0);
        out.push(hex(await crypto.subtle.digest("SHA-256", await blob.arrayBuffer())));
      }
      return out;
    }, sheets);
    const differ = sheets.filter((args, i) =>
      createHash("sha256").update(execFileSync(native, args, { maxBuffer: 1 << 28 })).digest("hex") !== digests[i]);
    check(differ.length === 0, `${sheets.length} downloads of sheets with lines of their own are the ` +
          `native bytes (${differ.slice(0, 5).map((a) => a.join(" ")).join("; ")})`);
  }

  // --- A phone's width: the practice fits, no step box is wider than its exercise -----------
  {
    const phone = await open("#ueben", { width: 390, height: 844 });
    const f = await exerciseFrame(phone.page);
    for (let i = 0; i < 12; ++i) await f.click("#weg-knopf-1").catch(() => {});
    await pause(200);
    const cut = await f.$$eval("#weg-1 li", (items) => items.filter((li) => {
      const box = li.getBoundingClientRect(), outer = li.closest("section").getBoundingClientRect();
      // A step whose formula is wider than the box scrolls it inside the box.
      const math = li.querySelector("math");
      const scrolls = math && ["auto", "scroll"].includes(getComputedStyle(math).overflowX) &&
                      math.getBoundingClientRect().right <= outer.right + 0.5;
      return box.right > outer.right + 0.5 || (li.scrollWidth > li.clientWidth + 1 && !scrolls);
    }).length);
    const wide = await phone.page.evaluate(() => document.documentElement.scrollWidth);
    const frameWide = await f.evaluate(() => document.documentElement.scrollWidth - innerWidth);
    const keys = await f.$$eval("form input", (inputs) => inputs.every((i) => i.inputMode === "text"));
    check(cut === 0 && wide <= 390 && frameWide <= 0 && keys,
          `a phone's width: no step box wider than its exercise, the page ${wide} px wide, ` +
          `the answer fields with a minus key`);
    if (screenshots) await phone.page.screenshot({ path: join(screenshots, "seite_telefon.png"), fullPage: true });
    await phone.page.close();
  }
  // --- A portrait tablet: the preview beside the form while a field is edited ---------------
  {
    const tablet = await open("#--anzahl=4&--seed=2027", { width: 820, height: 1180 });
    await tablet.page.focus(`#${id("--titel")}`);
    const seen = await tablet.page.evaluate((field) => {
      const input = document.getElementById(field).getBoundingClientRect();
      const frame = document.getElementById("vorschau").getBoundingClientRect();
      return frame.top < innerHeight && frame.bottom > 200 && frame.width > 300 &&
             (frame.left >= input.right || frame.bottom <= input.top) && input.top < innerHeight;
    }, id("--titel"));
    check(seen, "a portrait tablet shows the preview beside the form while a field is edited");
    if (screenshots) await tablet.page.screenshot({ path: join(screenshots, "seite_tablet.png") });
    await tablet.page.close();
  }

  // --- axe-core: no violation on both parts, the preview and the practice page -----------------
  {
    const audit = async (target) => {
      await target.evaluate(axeSource);
      return target.evaluate(async () => {
        const result = await window.axe.run(document, { iframes: false });
        return result.violations.map((v) => `${v.id} (${v.nodes.map((n) => n.target.join(" ")).slice(0, 3).join(", ")})`);
      });
    };
    const a11y = await open("#--anzahl=3&--seed=5");
    // The preview's frame runs no script: its sheet is audited on a page of its own.
    const previewPage = await browser.newPage();
    await previewPage.setContent(await a11y.page.$eval("#vorschau", (el) => el.srcdoc));
    const found = { "Blatt erstellen": await audit(a11y.page), "die Vorschau": await audit(previewPage) };
    await previewPage.close();
    await a11y.page.click("#tab-ueben");
    const practiceFrame = await exerciseFrame(a11y.page);
    await pause(200);
    found["Üben"] = await audit(a11y.page);
    found["die Übungsseite"] = await audit(practiceFrame);
    for (const [where, violations] of Object.entries(found)) {
      check(violations.length === 0, `axe-core finds no violation on ${where} (${violations.join("; ")})`);
    }
    await a11y.page.close();
    // The class test's table at a phone's width: no violation, nothing wider than the phone.
    const test = await open("#--aufgabe=lot-gerade:1,gerade-ebene:1:parallel&--seed=2",
                            { width: 390, height: 844 });
    const violations = await audit(test.page);
    const wide = await test.page.evaluate(() => document.documentElement.scrollWidth);
    check(violations.length === 0 && wide <= 390,
          `axe-core finds no violation on a class test's table at a phone's width, the page ` +
          `${wide} px wide (${violations.join("; ")})`);
    if (screenshots) {
      await test.page.screenshot({ path: join(screenshots, "seite_klassenarbeit_telefon.png") });
    }
    await test.page.close();
  }

  check(outside.length === 0, `no request leaves the page (${outside.join(" ")})`);
  check(errors.length === 0, `no script error (${errors.join(" | ")})`);

  const min = (list) => Math.min(...list);
  console.log(`Messung: bereit ${measured.bereitMs.toFixed(0)} ms ab file://; neue Vorschau von ` +
              `20 Aufgaben bis zur Anzeige ${min(previews).toFixed(1)} ms; neue Übung ` +
              `${min(practice).toFixed(1)} ms bis zur Anzeige; 2000 Aufgaben in HTML: WebAssembly ` +
              `${min(wasmTimes).toFixed(0)} ms, nativ ${min(nativeTimes).toFixed(0)} ms ` +
              `(${(min(wasmTimes) / min(nativeTimes)).toFixed(1)}-fach); Seite ` +
              `${(readFileSync(pageFile).length / 1024).toFixed(0)} KiB`);
} finally {
  await browser.close();
  rmSync(work, { recursive: true, force: true });
}
process.exit(failures === 0 ? 0 : 1);
