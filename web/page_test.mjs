// Drives headless Chromium through the browser page aufgabenblatt.html over the DevTools
// protocol: the form for a table of settings, every download byte for byte against the native
// program, print to PDF, messages at their fields, a hostile link, the practice with its count,
// a new exercise, a reload and a turned sketch, and not a single request to the network. It
// also measures the page (ready, preview, new exercise) against the native program.
// Usage: node page_test.mjs PAGE AUFGABENBLATT [SCREENSHOT_DIRECTORY]
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

// puppeteer-core as the practice page's test pins it.
const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, "..", "sheet", "browser_test", "package.json"));
const puppeteer = require("puppeteer-core");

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
async function open(hash = "") {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 900 });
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
  return { page };
}

// Sets the form's fields (ids by option name) and lets the page update.
async function fill(page, values) {
  await page.evaluate((values) => {
    for (const [id, value] of Object.entries(values)) {
      const input = document.getElementById(id);
      if (input.type === "checkbox") input.checked = value; else input.value = value;
    }
    document.getElementById("blatt-form").dispatchEvent(new Event("change"));
  }, values);
  await pause(50);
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
  return values;
}

// The name and the bytes of the download that the last click started.
async function downloaded(page) {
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
  for (const setting of settings) {
    await fill(page, Object.assign(blank(), setting.values));
    const args = words(await page.$eval("#befehl", (el) => el.textContent)).slice(1);
    let same = 0;
    const seed = args.find((a) => a.startsWith("--seed=")).slice(7);
    const endings = { text: ".txt", markdown: ".md", json: ".jsonl", html: ".html", latex: ".tex",
                      moodle: "-moodle.xml", uebung: "-uebung.html" };
    for (const format of formats) {
      await page.click(`#downloads button[data-format=${format}]`);
      const file = await downloaded(page);
      const expected = execFileSync(native, [...args, "--format", format]);
      const name = `aufgabenblatt-${seed}${endings[format]}`;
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
    check(same === formats.length, `${setting.name}: every download is the native sheet (${args.join(" ")})`);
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

  // --- Print to PDF: the solutions on a later page -------------------------------------------
  await fill(page, Object.assign(blank(), { [id("--anzahl")]: "4", [id("--seed")]: "2027" }));
  const sheet = await page.$eval("#vorschau", (frame) => frame.srcdoc);
  const printing = await browser.newPage();
  await printing.setContent(sheet);
  const pdf = join(work, "blatt.pdf");
  writeFileSync(pdf, await printing.pdf({ format: "A4" }));
  await printing.close();
  const first = execFileSync("pdftotext", ["-f", "1", "-l", "1", pdf, "-"], { encoding: "utf8" });
  const later = execFileSync("pdftotext", ["-f", "2", pdf, "-"], { encoding: "utf8" });
  check(first.includes("Aufgabe 4") && !first.includes("Lösung zu"), "the exercises on the first page");
  check(later.includes("Lösung zu Aufgabe 4"), "the solutions on a later page");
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
    check(message.startsWith(w.says) && invalid > 0 && disabled, `at ${w.field}: ${message}`);
  }
  await fill(page, Object.assign(blank(), { [id("--anzahl")]: "3", [id("--grenzen", 1)]: "0",
                                            [id("--grenzen", 2)]: "0" }));
  const empty = await page.$eval("#hinweis", (el) => el.textContent);
  check(empty.includes("gibt es keine Aufgabe") &&
        (await page.$eval("#drucken", (el) => el.disabled)), "an empty pool is said so");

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
  if (screenshots) await page.screenshot({ path: join(screenshots, "seite_blatt.png") });

  // --- A hostile link: its title is shown as text, nothing of it runs ---------------------
  const title = "<img src=x onerror=\"window.gehackt=1\">&amp; </script>";
  const hostile = await open("#" + ["--anzahl=2", "--seed=1", "--titel=" + title].map(encodeURIComponent).join("&"));
  await pause(100);
  const shown = await hostile.page.$eval("#vorschau", (frame) => frame.contentDocument.querySelector("h1").textContent);
  const field = await hostile.page.$eval(`#${id("--titel")}`, (el) => el.value);
  const ran = await hostile.page.evaluate(() => window.gehackt === 1 || document.querySelectorAll("img").length > 0);
  check(shown === title && field === title && !ran, "a hostile title in a link is shown as text");
  await hostile.page.close();

  // --- Practice ------------------------------------------------------------------------------
  await page.click("#tab-ueben");
  const exerciseFrame = async () => {
    for (let i = 0; i < 100; ++i) {
      const frame = page.frames().find((f) => f !== page.mainFrame() && f.parentFrame() === page.mainFrame() &&
                                              f.name() === "" && f.url().startsWith("about:srcdoc"));
      if (frame && (await frame.$("#daten").catch(() => null))) return frame;
      await pause(30);
    }
    return null;
  };
  let frame = null;
  for (const f of page.frames()) if (await f.$("#form-1").catch(() => null)) frame = f;
  if (!frame) frame = await exerciseFrame();
  check(frame !== null, "the practice shows an exercise");
  const answers = JSON.parse(await frame.$eval("#daten", (el) => el.textContent)).aufgaben[0].antworten;
  const foot = answers.find((a) => a.art === "punkt");
  const distance = answers.find((a) => a.art === "wurzel");
  const score = () => page.$eval("#geloest", (el) => el.textContent);
  const streak = () => page.$eval("#folge", (el) => el.textContent);
  // A typical mistake: its hint, and the run of right answers starts again.
  const mistake = foot.fehler.find((m) => m.ganz);
  if (mistake) {
    for (let i = 0; i < 3; ++i) {
      await frame.$eval(`#f${i + 1}-1`, (el, v) => { el.value = v; }, String(mistake.wert[i]));
    }
    await frame.$eval("#d-1", (el, v) => { el.value = v; }, `sqrt(${distance.quadrat})`);
    await frame.click("#form-1 button[type=submit]");
    await pause(100);
    const hint = await frame.$eval("#urteil-1", (el) => el.textContent);
    check(hint.includes("Tipp:") && (await streak()) === "Richtig in Folge: 0", "a typical mistake gets its hint");
  }
  for (let i = 0; i < 3; ++i) {
    await frame.$eval(`#f${i + 1}-1`, (el, v) => { el.value = v; }, String(foot.wert[i]));
  }
  await frame.$eval("#d-1", (el, v) => { el.value = v; }, `sqrt(${distance.quadrat})`);
  await frame.click("#form-1 button[type=submit]");
  await pause(100);
  check((await score()) === "Gelöst: 1" && (await streak()) === "Richtig in Folge: 1", "a right answer counts");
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
  if (screenshots) await page.screenshot({ path: join(screenshots, "seite_ueben.png") });
  // A new exercise.
  const practice = [];
  for (let i = 0; i < 5; ++i) {
    const old = await page.$eval("#uebung", (el) => el.srcdoc);
    await page.click("#neue-aufgabe");
    await pause(200);
    practice.push((await page.evaluate(() => window.aufgabenblattMessungen)).uebungDargestelltMs);
    if (i === 0) check((await page.$eval("#uebung", (el) => el.srcdoc)) !== old, "a new exercise on request");
  }
  // A reload keeps the count.
  await page.reload();
  await page.waitForSelector("body[data-bereit=ja]");
  await page.click("#tab-ueben");
  check((await score()) === "Gelöst: 1", "the count survives a reload");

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
