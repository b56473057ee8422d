// Drives headless Chromium through the practice page of aufgabenblatt (--format uebung) over
// the DevTools protocol: a right answer is accepted, each typical mistake gets its hint,
// nonsense gets a polite message, the steps come one at a time, the progress survives a reload,
// and the page asks the network for nothing.
// Usage: node practice_test.mjs AUFGABENBLATT [SCREENSHOT.png]
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import puppeteer from "puppeteer-core";

const [tool, screenshot] = process.argv.slice(2);
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
const work = mkdtempSync(join(tmpdir(), "uebung-"));
const options = ["--anzahl", "4", "--seed", "2027"];
let failures = 0;

function check(condition, what) {
  console.log(`${condition ? "ok  " : "FAIL"} ${what}`);
  if (!condition) failures += 1;
}

// The numbers of the page's exercises, from the JSON form of the same sheet.
const exercises = execFileSync(tool, [...options, "--format", "json"], { encoding: "utf8" })
  .trim()
  .split("\n")
  .map((line) => JSON.parse(line));
const page_file = join(work, "uebung.html");
writeFileSync(page_file, execFileSync(tool, [...options, "--format", "uebung"]));

const minus = (x) => String(x).replace("-", "\u2212");
const dot = (a, b) => a.reduce((sum, x, i) => sum + x * b[i], 0);
function mistakes(e) {
  const { A, w, R, F, t } = e;
  const t_length = dot(R.map((x, i) => x - A[i]), w) / Math.sqrt(dot(w, w));
  return {
    "Vorzeichen von t": A.map((a, i) => a - t * w[i]),
    "A vergessen": w.map((x) => t * x),
    "R \u2212 F": R.map((x, i) => x - F[i]),
    "mit |w| gerechnet": A.map((a, i) => (a + t_length * w[i]).toFixed(2).replace(".", ",")),
  };
}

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
  await page.goto(`file://${page_file}`);
  const text = (selector) => page.$eval(selector, (el) => el.textContent);
  const visible = (selector) => page.$eval(selector, (el) => el.checkVisibility());

  // Types one answer into the fields of exercise n and presses Enter in the last one typed.
  async function answer(n, foot, distance) {
    for (let i = 0; i < 3; ++i) {
      await page.$eval(`#f${i + 1}-${n}`, (el) => { el.value = ""; });
      await page.type(`#f${i + 1}-${n}`, String(foot[i]));
    }
    await page.$eval(`#d-${n}`, (el) => { el.value = ""; });
    await page.type(`#d-${n}`, distance);
    await page.focus(`#d-${n}`);
    await page.keyboard.press("Enter");
  }

  check((await text("#fortschritt")) === "0 von 4 richtig", "the progress starts at 0 von 4");
  check(!(await visible("#weg-1")), "the way is hidden before it is asked for");

  // A right answer, with the minus sign and the root written as a learner writes them.
  const first = exercises[0];
  await answer(1, first.F.map(minus), `√${first.d2}`);
  check((await text("#urteil-1")).includes("Alles richtig"), "a right answer is accepted");
  for (let i = 1; i <= 3; ++i) {
    check((await text(`#f${i}-1-note`)).includes("ist richtig"), `x${i} is marked right in words`);
  }
  check((await text("#fortschritt")) === "1 von 4 richtig", "the progress counts it");

  // Each typical mistake gets its hint and counts for nothing; so does a decimal distance.
  const second = exercises[1];
  for (const [hint, wrong] of Object.entries(mistakes(second))) {
    await answer(2, wrong.map(minus), Math.sqrt(second.d2).toFixed(2).replace(".", ","));
    const verdict = await text("#urteil-2");
    check(verdict.includes("F stimmt noch nicht") && verdict.includes(hint),
          `the mistake "${hint}" gets its hint`);
    check((await text("#d-2-note")).includes("Abstand ist richtig"),
          "a distance rounded to two places is right");
    if (screenshot && hint === "Vorzeichen von t") {
      const section = await page.$("#titel-2");
      const box = (await section.evaluateHandle((el) => el.closest("section"))).asElement();
      await box.screenshot({ path: screenshot });
    }
  }
  check((await text("#fortschritt")) === "1 von 4 richtig", "mistakes do not count");

  // Nonsense is a polite message, never a wrong.
  await answer(3, ["abc", "", "7"], "Wurzel aus zwei");
  const note = await text("#f1-3-note");
  check(note.includes("kann ich nicht als Zahl lesen"), "nonsense gets a polite message");
  check((await text("#f2-3-note")).includes("Bitte trage"), "an empty field is asked for");
  check(!(await text("#urteil-3")).includes("stimmt noch nicht") &&
        !(await text("#f1-3-note")).includes("falsch"), "nonsense is not called wrong");
  check((await text("#d-3-note")).includes("kann ich nicht lesen"),
        "an unreadable distance gets a polite message");

  // The way, one step at a time, with the sketch; checking goes on afterwards.
  const steps = await page.$$eval("#weg-3 li", (items) => items.length);
  check(steps === 7, "seven steps");
  for (let shown = 1; shown <= steps; ++shown) {
    await page.click("#weg-knopf-3");
    const count = await page.$$eval("#weg-3 li", (items) => items.filter((li) => !li.hidden).length);
    check(count === shown, `step ${shown} of ${steps} is shown`);
    if (shown === 1) check(await visible("#weg-3 svg"), "the sketch comes with the first step");
  }
  check(await page.$eval("#weg-knopf-3", (el) => el.disabled), "the way is complete");
  const third = exercises[2];
  await answer(3, third.F.map(minus), Math.sqrt(third.d2).toFixed(3));
  check((await text("#urteil-3")).includes("Alles richtig"), "checking works after the way");
  check((await text("#fortschritt")) === "2 von 4 richtig", "the progress counts it");

  // The progress survives a reload, and goes with the reset.
  await page.reload();
  check((await text("#fortschritt")) === "2 von 4 richtig", "the progress survives a reload");
  await page.click("#zuruecksetzen");
  check((await text("#fortschritt")) === "0 von 4 richtig", "the reset clears it");
  await page.reload();
  check((await text("#fortschritt")) === "0 von 4 richtig", "the reset survives a reload");

  // Every field has a label a screen reader reads; results are announced.
  const unlabelled = await page.$$eval("input", (inputs) =>
    inputs.filter((i) => !document.querySelector(`label[for="${i.id}"]`)).length);
  check(unlabelled === 0, "every field has its label");
  const announced = await page.$$eval(".verdict", (v) => v.every((el) => el.getAttribute("aria-live") === "polite"));
  check(announced, "verdicts are announced");

  // A phone's width: nothing wider than the screen.
  await page.setViewport({ width: 360, height: 740 });
  const width = await page.evaluate(() => document.documentElement.scrollWidth);
  check(width <= 360, `the page fits a phone's width (${width} px)`);

  check(outside.length === 0, `no request leaves the page (${outside.join(", ")})`);
  // With the mirror point: R' asked in three more fields, F reflected at R answered with its
  // hint, and the exercise right only with R' right.
  const mirrorOptions = ["--spiegelpunkt", "--anzahl", "2", "--seed", "5"];
  const mirrorLines = execFileSync(tool, [...mirrorOptions, "--format", "json"], { encoding: "utf8" })
    .trim().split("\n").map((line) => JSON.parse(line));
  const mirrorFile = join(work, "spiegel.html");
  writeFileSync(mirrorFile, execFileSync(tool, [...mirrorOptions, "--format", "uebung"]));
  await page.goto(`file://${mirrorFile}`);
  const m = mirrorLines[0];
  const typeMirror = async (point) => {
    for (let i = 0; i < 3; ++i) {
      await page.$eval(`#s${i + 1}-1`, (el) => { el.value = ""; });
      await page.type(`#s${i + 1}-1`, String(point[i]));
    }
  };
  await typeMirror(m.R.map((r, i) => 2 * r - m.F[i]));
  await answer(1, m.F.map(minus), `√${m.d2}`);
  const mirrorVerdict = await text("#urteil-1");
  check(mirrorVerdict.includes("R\u2032 stimmt noch nicht") && mirrorVerdict.includes("an R gespiegelt"),
        "F reflected at R for R' gets its hint");
  await typeMirror(m.R_strich.map(minus));
  await answer(1, m.F.map(minus), `√${m.d2}`);
  check((await text("#urteil-1")).includes("Alles richtig"), "with R' right the exercise is right");

  check(errors.length === 0, `no script error (${errors.join("; ")})`);
} finally {
  await browser.close();
  rmSync(work, { recursive: true, force: true });
}
process.exit(failures === 0 ? 0 : 1);
