// Drives headless Chromium through the practice page of gerade-gerade (--format uebung): the
// case chosen from four and S, or the feet P, Q and d(g, h) of skew lines, are checked from the
// page's data alone. A right answer is accepted, each typical mistake gets its hint (parallel
// taken for identical and the reverse, intersecting for skew, s and t swapped, the feet
// swapped), a wrong choice is marked wrong, nonsense gets a polite message, the way comes step
// by step with its sketch, and nothing is asked of the network.
// Usage: sheet/browser_test/run.sh --test practice_test.mjs AUFGABENBLATT
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

// puppeteer-core as the practice page's test pins it.
const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, "..", "..", "sheet", "browser_test", "package.json"));
const puppeteer = require("puppeteer-core");

const [tool] = process.argv.slice(2);
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
const work = mkdtempSync(join(tmpdir(), "gerade-gerade-"));
// Every case on one page, skew lines with their feet.
const options = ["--aufgabe=gerade-gerade", "--abstand", "--anzahl", "10", "--seed", "1"];
const cases = ["identisch", "parallel", "schneidend", "windschief"];
let failures = 0;
function check(condition, what) {
  console.log(`${condition ? "ok  " : "FAIL"} ${what}`);
  if (!condition) failures += 1;
}

const exercises = execFileSync(tool, [...options, "--format", "json"], { encoding: "utf8" })
  .trim()
  .split("\n")
  .map((line) => JSON.parse(line));
const pageFile = join(work, "uebung.html");
writeFileSync(pageFile, execFileSync(tool, [...options, "--format", "uebung"]));
// The first exercise of each case, by its number on the page.
const first = (lage) => exercises.findIndex((e) => e.lage === lage) + 1;
for (const lage of cases) {
  if (first(lage) === 0) throw new Error(`the sheet has no exercise of the case ${lage}`);
}
const minus = (x) => String(x).replace("-", "\u2212");

const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  userDataDir: join(work, "profile"),
  args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync"],
});
try {
  const page = await browser.newPage();
  const outside = [];
  page.on("request", (request) => {
    if (!request.url().startsWith("file://")) outside.push(request.url());
  });
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.goto(`file://${pageFile}`);
  const text = (selector) => page.$eval(selector, (el) => el.textContent);
  const exists = (selector) => page.$(selector).then((el) => el !== null);

  // Fills the fields of exercise n: the case, and each point given as [prefix, [x1, x2, x3]],
  // the distance where given; then checks.
  async function answer(n, lage, points = [], distance = null) {
    await page.select(`#l-${n}`, lage === null ? "" : String(cases.indexOf(lage)));
    for (const [prefix, value] of points) {
      for (let i = 0; i < 3; ++i) {
        await page.$eval(`#${prefix}${i + 1}-${n}`, (el, v) => { el.value = v; }, String(value[i]));
      }
    }
    if (distance !== null) await page.$eval(`#d-${n}`, (el, v) => { el.value = v; }, distance);
    await page.click(`#form-${n} button[type=submit]`);
  }

  // What each case asks: the choice always, S where the lines meet, P, Q and d for skew lines.
  const meeting = first("schneidend"), skew = first("windschief");
  const identical = first("identisch"), parallel = first("parallel");
  check(await exists(`#s1-${meeting}`) && !(await exists(`#p1-${meeting}`)), "S is asked where they meet");
  check(await exists(`#p1-${skew}`) && await exists(`#q1-${skew}`) && await exists(`#d-${skew}`),
        "P, Q and d are asked for skew lines");
  check(!(await exists(`#s1-${identical}`)) && !(await exists(`#d-${parallel}`)),
        "parallel lines ask for the case alone");
  check((await page.$$eval(`#l-${meeting} option`, (o) => o.map((x) => x.textContent)))
          .join(",") === "bitte wählen," + cases.join(","), "the four cases are offered");

  // Right answers.
  const m = exercises[meeting - 1];
  await answer(meeting, "schneidend", [["s", m.S.map(minus)]]);
  check((await text(`#urteil-${meeting}`)).includes("Alles richtig"), "S and the case are accepted");
  const k = exercises[skew - 1];
  await answer(skew, "windschief", [["p", k.F_g.map(minus)], ["q", k.F_h.map(minus)]], `√${k.d2}`);
  check((await text(`#urteil-${skew}`)).includes("Alles richtig"), "P, Q and d are accepted");
  await answer(identical, "identisch");
  check((await text(`#urteil-${identical}`)).includes("Alles richtig"), "identical lines are accepted");

  // The typical mistakes of the case, each with its hint.
  const mistakes = [
    [parallel, "identisch", "Die Punktprobe zeigt, dass B nicht auf g liegt"],
    [identical, "parallel", "B liegt auf g"],
    [skew, "schneidend", "Zwei Zeilen reichen nicht"],
    [meeting, "windschief", "Rechne die Probe noch einmal nach"],
    [meeting, "parallel", "keine Vielfachen voneinander"],
  ];
  for (const [n, lage, hint] of mistakes) {
    const e = exercises[n - 1];
    const points = e.S ? [["s", e.S.map(minus)]]
                 : e.F_g ? [["p", e.F_g.map(minus)], ["q", e.F_h.map(minus)]] : [];
    await answer(n, lage, points, e.F_g ? `√${e.d2}` : null);
    const verdict = await text(`#urteil-${n}`);
    check(verdict.includes("Die Lage stimmt noch nicht") && verdict.includes(hint),
          `${e.lage} taken for ${lage} gets the hint "${hint}"`);
    check((await text(`#l-${n}-note`)).includes("Die Lage stimmt nicht"), "the choice is marked wrong");
  }

  // s and t swapped for S: A + t * w, on an exercise where s != t makes it another point.
  const apart = exercises.findIndex((e) => e.lage === "schneidend" && e.t !== Number(e.s)) + 1;
  if (apart === 0) throw new Error("the sheet has no intersecting lines with s != t");
  const a = exercises[apart - 1];
  await answer(apart, "schneidend", [["s", a.A.map((x, i) => minus(x + a.t * a.w[i]))]]);
  const swapped = await text(`#urteil-${apart}`);
  check(swapped.includes("S stimmt noch nicht") && swapped.includes("s und t vertauscht"),
        "S with s and t swapped gets its hint");
  // The feet swapped: Q given for P.
  await answer(skew, "windschief", [["p", k.F_h.map(minus)], ["q", k.F_h.map(minus)]], `√${k.d2}`);
  const feet = await text(`#urteil-${skew}`);
  check(feet.includes("P stimmt noch nicht") && feet.includes("Fußpunkt auf h"),
        "Q given for P gets its hint");
  // The distance's square for the distance.
  await answer(skew, "windschief", [["p", k.F_g.map(minus)], ["q", k.F_h.map(minus)]], String(k.d2));
  check(k.d2 === 1 || (await text(`#d-${skew}-note`)).includes("Abstand ist falsch"),
        "d² for d is wrong");

  // Nonsense and empty fields: a polite message, never a wrong.
  await answer(meeting, "schneidend", [["s", ["abc", "", "7"]]]);
  check((await text(`#s1-${meeting}-note`)).includes("kann ich nicht als Zahl lesen"),
        "nonsense gets a polite message");
  check((await text(`#s2-${meeting}-note`)).includes("Bitte trage"), "an empty field is asked for");
  check(!(await text(`#urteil-${meeting}`)).includes("stimmt noch nicht"), "nonsense is not called wrong");
  await answer(parallel, null);
  check((await text(`#l-${parallel}-note`)).includes("Bitte wähle die Lage"), "an empty choice is asked for");

  // The way step by step, its sketch with the first step, the verdict of the case among them.
  const steps = await page.$$eval(`#weg-${skew} li`, (items) => items.length);
  for (let shown = 1; shown <= steps; ++shown) await page.click(`#weg-knopf-${skew}`);
  const way = await text(`#weg-${skew}`);
  check(steps >= 10 && way.includes("windschief"), `the way of skew lines has its ${steps} steps`);
  check(await page.$eval(`#weg-${skew} svg`, (el) => el.checkVisibility()), "the sketch is shown");

  check(outside.length === 0, `no request leaves the page (${outside.join(", ")})`);
  check(errors.length === 0, `no script error (${errors.join("; ")})`);
} finally {
  await browser.close();
  rmSync(work, { recursive: true, force: true });
}
if (failures > 0) {
  console.log(`${failures} check(s) failed`);
  process.exit(1);
}
