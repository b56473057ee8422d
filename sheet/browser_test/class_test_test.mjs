// The practice page of a class test of all four families, driven through headless Chromium:
// each exercise answered right from the sheet's JSON (its F and distance, S, the relative
// position) is accepted, whatever its family, the progress counts all of them, each heading
// shows its points, and nothing is asked of the network.
// Usage: node class_test_test.mjs AUFGABENBLATT
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import puppeteer from "puppeteer-core";

const [tool] = process.argv.slice(2);
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
const work = mkdtempSync(join(tmpdir(), "klassenarbeit-"));
let failures = 0;
function check(condition, what) {
  console.log(`${condition ? "ok  " : "FAIL"} ${what}`);
  if (!condition) failures += 1;
}

const lineCases = ["schneidend", "parallel", "enthalten"];
const linesCases = ["identisch", "parallel", "schneidend", "windschief"];
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  userDataDir: join(work, "profile"),
  args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync"],
});
try {
  for (const seed of ["--seed=4", "--seed=9"]) {
    const options = ["--aufgabe=lot-gerade:2,lot-ebene:1,gerade-ebene:2,gerade-gerade:2", seed];
    const exercises = execFileSync(tool, [...options, "--format=json"], { encoding: "utf8" })
      .trim().split("\n").map((line) => JSON.parse(line));
    const pageFile = join(work, "arbeit.html");
    writeFileSync(pageFile, execFileSync(tool, [...options, "--format=uebung"]));

    const page = await browser.newPage();
    const outside = [];
    page.on("request", (request) => {
      if (!request.url().startsWith("file://")) outside.push(request.url());
    });
    const errors = [];
    page.on("pageerror", (error) => errors.push(String(error)));
    await page.goto(`file://${pageFile}`);
    const text = (selector) => page.$eval(selector, (el) => el.textContent);
    const fill = (id, value) => page.$eval(`#${id}`, (el, v) => { el.value = v; }, String(value));
    const fillPoint = async (key, n, point) => {
      for (let i = 0; i < 3; ++i) await fill(`${key}${i + 1}-${n}`, point[i]);
    };

    for (const [i, e] of exercises.entries()) {
      const n = i + 1;
      check((await text(`#titel-${n}`)).includes(`Aufgabe ${n} (${e.be} BE)`),
            `${seed}: exercise ${n} shows its ${e.be} BE`);
      if (e.aufgabe === "lot-gerade" || e.aufgabe === "lot-ebene") {
        await fillPoint("f", n, e.F);
        await fill(`d-${n}`, `√${e.d2}`);
      } else if (e.aufgabe === "gerade-ebene") {
        await page.select(`#l-${n}`, String(lineCases.indexOf(e.lage)));
        if (e.lage === "schneidend") await fillPoint("s", n, e.S);
      } else {
        await page.select(`#l-${n}`, String(linesCases.indexOf(e.lage)));
        if (e.S) await fillPoint("s", n, e.S);
      }
      await page.click(`#form-${n} button[type=submit]`);
      check((await text(`#urteil-${n}`)).includes("Alles richtig"),
            `${seed}: the right answer to exercise ${n} (${e.aufgabe}, ${e.lage ?? "Lot"}) is accepted`);
    }
    check((await text("#fortschritt")) === `${exercises.length} von ${exercises.length} richtig`,
          `${seed}: the progress counts every family's exercises`);
    check(outside.length === 0, `${seed}: no request leaves the page (${outside.join(", ")})`);
    check(errors.length === 0, `${seed}: no script error (${errors.join("; ")})`);
    await page.close();
  }
} finally {
  await browser.close();
  rmSync(work, { recursive: true, force: true });
}
process.exit(failures === 0 ? 0 : 1);
