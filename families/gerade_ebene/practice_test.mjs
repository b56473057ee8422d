// gerade-ebene's practice page driven through headless Chromium: a right answer (the case and S)
// is accepted, each typical mistake of S and each case mistaken for the other along E gets its
// hint, a wrong choice without a typical mistake gets its verdict, nonsense is not read as a
// number, the steps come one at a time, and nothing is asked of the network.
// Usage (through sheet/browser_test/run.sh --test): node practice_test.mjs AUFGABENBLATT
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
const work = mkdtempSync(join(tmpdir(), "gerade-ebene-"));
// Six exercises of every case: schneidend, parallel, enthalten, parallel, parallel, enthalten.
const options = ["--aufgabe=gerade-ebene", "--anzahl=6", "--seed=11"];
let failures = 0;
function check(condition, what) {
  console.log(`${condition ? "ok  " : "FAIL"} ${what}`);
  if (!condition) failures += 1;
}

const exercises = execFileSync(tool, [...options, "--format=json"], { encoding: "utf8" })
  .trim().split("\n").map((line) => JSON.parse(line));
const pageFile = join(work, "uebung.html");
writeFileSync(pageFile, execFileSync(tool, [...options, "--format=uebung"]));
const cases = ["schneidend", "parallel", "enthalten"];
const find = (lage) => exercises.findIndex((e) => e.lage === lage) + 1;
const meets = find("schneidend"), parallel = find("parallel"), contained = find("enthalten");
check(meets > 0 && parallel > 0 && contained > 0, "the sheet has every case");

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
  const minus = (x) => String(x).replace("-", "\u2212");
  // Chooses the case `lage` of exercise n and, where it has the fields of S, types `S`; checks.
  async function answer(n, lage, S) {
    await page.select(`#l-${n}`, lage === "" ? "" : String(cases.indexOf(lage)));
    if (S) {
      for (let i = 0; i < 3; ++i) {
        await page.$eval(`#s${i + 1}-${n}`, (el) => { el.value = ""; });
        await page.type(`#s${i + 1}-${n}`, String(S[i]));
      }
    }
    await page.click(`#form-${n} button[type=submit]`);
    return text(`#urteil-${n}`);
  }

  check((await text("#fortschritt")) === "0 von 6 richtig", "the progress starts at 0 von 6");
  check((await page.$(`#s1-${parallel}`)) === null, "a parallel line asks for no S");

  const e = exercises[meets - 1];
  // t with the wrong sign, and A forgotten.
  const turned = e.A.map((a, i) => a - e.t * e.w[i]);
  let verdict = await answer(meets, "schneidend", turned.map(minus));
  check(verdict.includes("S stimmt noch nicht") && verdict.includes("Vorzeichen von t"),
        "S with t's sign turned gets its hint");
  const withoutA = e.w.map((x) => e.t * x);
  if (withoutA.some((x, i) => x !== e.S[i])) {
    verdict = await answer(meets, "schneidend", withoutA.map(minus));
    check(verdict.includes("A vergessen"), "S without A gets its hint");
  }
  // A wrong case where no typical mistake explains it: the verdict alone.
  verdict = await answer(meets, "parallel", e.S.map(minus));
  check(verdict.includes("Die Lage stimmt noch nicht") && !verdict.includes("Tipp"),
        "a wrong choice gets its verdict");
  check((await text(`#l-${meets}-note`)).includes("Die Lage ist falsch"), "the choice is marked");
  verdict = await answer(meets, "schneidend", e.S.map(minus));
  check(verdict.includes("Alles richtig"), "the right case and S are accepted");
  check((await text("#fortschritt")) === "1 von 6 richtig", "the progress counts it");

  verdict = await answer(parallel, "enthalten");
  check(verdict.includes("Die Lage stimmt noch nicht") && verdict.includes("A liegt nicht in E"),
        "enthalten for a parallel line gets its hint");
  verdict = await answer(contained, "parallel");
  check(verdict.includes("A liegt in E: n · A = C"), "parallel for a line in E gets its hint");
  verdict = await answer(contained, "enthalten");
  check(verdict.includes("Alles richtig"), "a line in E is recognised");

  // Nonsense and an empty choice.
  const other = exercises.findIndex((x, i) => i + 1 !== meets && x.lage === "schneidend") + 1;
  const n = other > 0 ? other : meets;
  await page.select(`#l-${n}`, "");
  await page.$eval(`#s1-${n}`, (el) => { el.value = "zwei"; });
  await page.click(`#form-${n} button[type=submit]`);
  check((await text(`#s1-${n}-note`)).includes("nicht als Zahl lesen"), "nonsense is not read");
  check((await text(`#l-${n}-note`)).includes("Bitte wähle die Lage"), "the choice is asked for");

  // The steps one at a time, the sketch with the first.
  await page.click(`#weg-knopf-${parallel}`);
  const shown = await page.$$eval(`#weg-${parallel} li`, (items) => items.map((li) => !li.hidden));
  check(shown[0] && !shown[1], "the first step alone is shown");
  check((await page.$(`#weg-${parallel} figure svg`)) !== null, "the sketch comes with it");

  check(outside.length === 0, `no request leaves the page (${outside.join(", ")})`);
  check(errors.length === 0, `no script error (${errors.join("; ")})`);
} finally {
  await browser.close();
  rmSync(work, { recursive: true, force: true });
}
process.exit(failures === 0 ? 0 : 1);
