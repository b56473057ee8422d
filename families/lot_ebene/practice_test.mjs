// The practice page of lot-ebene (--format uebung) driven through headless Chromium: a right
// answer is accepted (F, R' and the distance as a root, as a decimal and as a whole number),
// each typical mistake of F, of R' and of a whole distance gets its hint, a wrong value that no
// mistake explains gets the verdict alone, nonsense is said to be unreadable, and the page asks
// the network for nothing. Two sheets: distances that are roots, and the built-in plane's whole
// ones. The values the test types are worked here from the sheet's JSON form alone.
// Usage: node practice_test.mjs AUFGABENBLATT (through sheet/browser_test/run.sh --test)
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
const work = mkdtempSync(join(tmpdir(), "lot-ebene-"));
let failures = 0;
function check(condition, what) {
  console.log(`${condition ? "ok  " : "FAIL"} ${what}`);
  if (!condition) failures += 1;
}

const sheets = {
  roots: ["--aufgabe=lot-ebene", "--ebene=1,-2,3,4", "--grenzen=-12,12", "--spiegelpunkt",
          "--anzahl=4", "--seed=3"],
  whole: ["--aufgabe=lot-ebene", "--spiegelpunkt", "--anzahl=3", "--seed=2027"],
};
function exercisesOf(options) {
  return execFileSync(tool, [...options, "--format=json"], { encoding: "utf8" })
    .trim().split("\n").map((line) => JSON.parse(line));
}

const minus = (x) => String(x).replace("-", "\u2212");
const dot = (a, b) => a.reduce((sum, x, i) => sum + x * b[i], 0);
const same = (a, b) => a.every((x, i) => Math.abs(x - b[i]) < 1e-9);
// The typical mistakes of F, worked from R, n and c: the sign of s turned, n . n not divided,
// C on the wrong side of the equation; with two decimals where a coordinate is not whole.
function footMistakes(e) {
  const { R, n, c } = e;
  const nR = dot(n, R), nn = dot(n, n);
  return [
    ["Vorzeichen von s ist vertauscht", R.map((x, i) => 2 * x - e.F[i])],
    ["fehlt die Division durch n \u00b7 n", R.map((x, i) => x - (nR - c) * n[i])],
    ["C steht auf der falschen Seite", R.map((x, i) => x - ((c + nR) / nn) * n[i])],
  ].filter(([, point]) => !same(point, e.F));
}
const typed = (x) => Number.isInteger(x) ? minus(x) : minus(x.toFixed(2).replace(".", ","));

const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  userDataDir: join(work, "profile"),
  args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync"],
});
try {
  const outside = [];
  const errors = [];
  async function open(name) {
    const file = join(work, `${name}.html`);
    writeFileSync(file, execFileSync(tool, [...sheets[name], "--format=uebung"]));
    const page = await browser.newPage();
    page.on("request", (request) => {
      if (!request.url().startsWith("file://")) outside.push(request.url());
    });
    page.on("pageerror", (error) => errors.push(String(error)));
    await page.goto(`file://${file}`);
    return page;
  }
  const text = (page, selector) => page.$eval(selector, (el) => el.textContent);
  // Fills exercise n's fields (F, R', d) and presses "Prüfen".
  async function answer(page, n, foot, mirror, distance) {
    const fill = async (id, value) => page.$eval(id, (el, v) => { el.value = v; }, value);
    for (let i = 0; i < 3; ++i) {
      await fill(`#f${i + 1}-${n}`, String(foot[i]));
      await fill(`#s${i + 1}-${n}`, String(mirror[i]));
    }
    await fill(`#d-${n}`, distance);
    await page.click(`#form-${n} button[type=submit]`);
    return text(page, `#urteil-${n}`);
  }

  // Distances that are roots.
  {
    const exercises = exercisesOf(sheets.roots);
    const page = await open("roots");
    const F = (e) => e.F.map(minus), M = (e) => e.R_strich.map(minus);
    const [first, second, third, fourth] = exercises;
    const accepted = await answer(page, 1, F(first), M(first), `\u221a${first.d2}`);
    check(accepted.includes("Alles richtig"),
          "a right answer with the distance as a root is accepted");
    check((await text(page, "#fortschritt")).startsWith("1 von 4"), "the progress counts it");
    const decimal = Math.sqrt(second.d2).toFixed(2).replace(".", ",");
    check((await answer(page, 2, F(second), M(second), decimal)).includes("Alles richtig"),
          `a right answer with the distance as a decimal (${decimal}) is accepted`);
    // Each typical mistake of F, with the right R' and distance beside it.
    let hinted = 0;
    for (const [hint, point] of footMistakes(third)) {
      const verdict = await answer(page, 3, point.map(typed), M(third), `\u221a${third.d2}`);
      check(verdict.includes("F stimmt noch nicht") && verdict.includes(hint),
            `the mistake "${hint}" of F (${point.map(typed).join(" | ")}) gets its hint`);
      hinted += 1;
    }
    check(hinted >= 2, "the mistakes of F were tried");
    // The mistakes of R': F + R and 2R - F.
    const R = third.R, Fp = third.F;
    for (const [hint, point] of [["F + R ist kein Punkt", R.map((x, i) => x + Fp[i])],
                                 ["F an R gespiegelt", R.map((x, i) => 2 * x - Fp[i])]]) {
      const verdict = await answer(page, 3, F(third), point.map(minus), `\u221a${third.d2}`);
      check(verdict.includes("R\u2032 stimmt noch nicht") && verdict.includes(hint),
            `the mistake "${hint}" of R' gets its hint`);
    }
    // A wrong point that no mistake explains: the verdict alone.
    const odd = third.F.map((x, i) => (i === 0 ? x + 1 : x));
    const verdict = await answer(page, 3, odd.map(minus), M(third), `\u221a${third.d2}`);
    check(verdict.includes("F stimmt noch nicht") && !verdict.includes("Tipp"),
          "a wrong F that no mistake explains gets the verdict without a hint");
    // A wrong distance once F and R' are right.
    const wrongDistance = await answer(page, 4, F(fourth), M(fourth), `\u221a${fourth.d2 + 1}`);
    check(wrongDistance.includes("Der Abstand noch nicht"), "a wrong distance gets its verdict");
    // Nonsense.
    await answer(page, 4, ["eins", F(fourth)[1], F(fourth)[2]], M(fourth), "weit");
    check((await text(page, "#f1-4-note")).includes("kann ich nicht als Zahl lesen"),
          "a coordinate that is no number is said to be unreadable");
    check((await text(page, "#d-4-note")).includes("kann ich nicht lesen"),
          "a distance that is none is said to be unreadable");
    check((await text(page, "#urteil-4")).includes("nicht lesbar"), "and so is the verdict");
    await page.close();
  }

  // Whole distances: one field of a whole number, with |n . R - C| and d² as its mistakes.
  {
    const exercises = exercisesOf(sheets.whole);
    const page = await open("whole");
    const F = (e) => e.F.map(minus), M = (e) => e.R_strich.map(minus);
    const [first, second] = exercises;
    const d = (e) => String(Math.round(Math.sqrt(e.d2)));
    check((await page.$eval("#d-1", (el) => el.placeholder)).includes("6"),
          "the distance asks for a whole number");
    check((await answer(page, 1, F(first), M(first), d(first))).includes("Alles richtig"),
          "a right answer with a whole distance is accepted");
    const hesse = String(Math.abs(dot(second.n, second.R) - second.c));
    if (hesse !== d(second)) {
      const verdict = await answer(page, 2, F(second), M(second), hesse);
      check(verdict.includes("Der Abstand noch nicht") && verdict.includes("Division durch |n|"),
            `|n \u00b7 R \u2212 C| = ${hesse} for the distance gets its hint`);
    }
    if (String(second.d2) !== d(second) && String(second.d2) !== hesse) {
      const verdict = await answer(page, 2, F(second), M(second), String(second.d2));
      check(verdict.includes("das Quadrat des Abstands"), `d\u00b2 = ${second.d2} gets its hint`);
    }
    await page.close();
  }

  check(outside.length === 0, `no request leaves the page (${outside.join(", ")})`);
  check(errors.length === 0, `no script error (${errors.join("; ")})`);
} finally {
  await browser.close();
  rmSync(work, { recursive: true, force: true });
}
process.exit(failures === 0 ? 0 : 1);
