// Drives headless Chromium through the practice page of aufgabenblatt (--format uebung) over
// the DevTools protocol: a right answer is accepted, each typical mistake gets its hint,
// nonsense gets a polite message, the steps come one at a time, an exercise solved after its
// whole way counts for nothing, distances are read as learners write them, the progress
// survives a reload, a phone's width cuts no step, and the page asks the network for nothing.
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
  // Right after the whole way was shown: accepted, but not counted as solved.
  const third = exercises[2];
  await answer(3, third.F.map(minus), Math.sqrt(third.d2).toFixed(3));
  const afterWay = await text("#urteil-3");
  check(afterWay.includes("Alles richtig") && afterWay.includes("nicht als gel\u00f6st"),
        "checking works after the way, which says why it does not count");
  check((await text("#fortschritt")) === "1 von 4 richtig", "the whole way first counts for nothing");

  // The distance as learners write it: rounded to one or two places, after "d =" or "≈", as a
  // root in words; a rounding that is off, or a whole number for a root that is none, is wrong;
  // nonsense is unreadable, and the verdict says so.
  const fourth = exercises[3];
  const d = Math.sqrt(fourth.d2);
  const comma = (x) => String(x).replace(".", ",");
  const whole = Number.isInteger(d);
  const distances = [
    [comma(d.toFixed(1)), "right"], [comma(d.toFixed(2)), "right"], [`d = √${fourth.d2}`, "right"],
    [`≈ ${comma(d.toFixed(2))}`, "right"], [`Wurzel aus ${fourth.d2}`, "right"],
    [`d(R, g) = sqrt(${fourth.d2})`, "right"], [comma((d + 0.1).toFixed(1)), "wrong"],
    [comma((Math.round(d * 100) / 100 + 0.01).toFixed(2)), "wrong"],
    [String(Math.round(d)), whole ? "right" : "wrong"], ["siebzehn", "unreadable"],
  ];
  for (const [typed, expected] of distances) {
    await answer(4, fourth.F.map(minus), typed);
    const distanceNote = await text("#d-4-note");
    const verdict = await text("#urteil-4");
    const got = distanceNote.includes("Abstand ist richtig") ? "right"
                : distanceNote.includes("kann ich nicht lesen") ? "unreadable" : "wrong";
    const told = expected !== "unreadable" || verdict.includes("nicht lesbar");
    check(got === expected && told, `the distance "${typed}" for √${fourth.d2} is ${expected}`);
  }
  // Checked again once solved: still one solved exercise, counted once.
  await answer(4, fourth.F.map(minus), comma(d.toFixed(2)));
  check((await text("#fortschritt")) === "2 von 4 richtig", "the progress counts it once");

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

  // A phone's width: nothing wider than the screen, and every step of a way shown within its
  // exercise's box (a long formula scrolls inside its step).
  await page.setViewport({ width: 360, height: 740 });
  for (let i = 0; i < steps; ++i) await page.click("#weg-knopf-1").catch(() => {});
  const width = await page.evaluate(() => document.documentElement.scrollWidth);
  check(width <= 360, `the page fits a phone's width (${width} px)`);
  const cut = await page.$$eval("#weg-1 li", (items) => items.filter((li) => {
    const box = li.getBoundingClientRect(), outer = li.closest("section").getBoundingClientRect();
    // A step whose formula is wider than the box scrolls it inside the box.
    const math = li.querySelector("math");
    const scrolls = math && ["auto", "scroll"].includes(getComputedStyle(math).overflowX) &&
                    math.getBoundingClientRect().right <= outer.right + 0.5;
    return box.right > outer.right + 0.5 || box.width < 1 ||
           (li.scrollWidth > li.clientWidth + 1 && !scrolls);
  }).length);
  check(cut === 0, "no step is wider than its exercise's box on a phone");
  const keys = await page.$$eval("form input", (inputs) => inputs.every((i) => i.inputMode === "text"));
  check(keys, "the answer fields ask for the phone's keyboard with a minus");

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
