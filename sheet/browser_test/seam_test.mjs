// The practice page of a family the page's script has never heard of (the family of the tests
// of the seam, families/testing/point_family.h: the sum of a point's coordinates, and whether it
// is even), driven through headless Chromium: the script works from the answers the page's data
// names alone. A right answer is accepted, the typical mistake of the sum gets its hint, a wrong
// choice its verdict, an empty field is asked for, and nothing is asked of the network.
// Usage: node seam_test.mjs POINT_FAMILY_SHEET
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import puppeteer from "puppeteer-core";

const [tool] = process.argv.slice(2);
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
const work = mkdtempSync(join(tmpdir(), "seam-"));
const options = ["--aufgabe=punkte", "--grenzen=-3,3", "--anzahl=3", "--seed=4"];
let failures = 0;
function check(condition, what) {
  console.log(`${condition ? "ok  " : "FAIL"} ${what}`);
  if (!condition) failures += 1;
}

const exercises = execFileSync(tool, [...options, "--format=json"], { encoding: "utf8" })
  .trim().split("\n").map((line) => JSON.parse(line));
const pageFile = join(work, "punkte.html");
writeFileSync(pageFile, execFileSync(tool, [...options, "--format=uebung"]));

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
  async function answer(n, sum, parity) {
    await page.$eval(`#s-${n}`, (el, v) => { el.value = v; }, sum);
    await page.select(`#p-${n}`, parity);
    await page.click(`#form-${n} button[type=submit]`);
  }
  const parity = (s) => String(Math.abs(s) % 2);

  const first = exercises[0];
  await answer(1, String(first.s).replace("-", "\u2212"), parity(first.s));
  check((await text("#urteil-1")).includes("Alles richtig"), "a right answer is accepted");
  check((await text("#fortschritt")) === "1 von 3 richtig", "the progress counts it");

  const second = exercises[1];
  const forgotten = second.s - second.P[2];
  if (forgotten !== second.s) {
    await answer(2, String(forgotten), parity(second.s));
    const verdict = await text("#urteil-2");
    check(verdict.includes("Die Summe stimmt noch nicht") &&
          verdict.includes("Die dritte Koordinate fehlt"), "the typical mistake gets its hint");
  }
  await answer(2, String(second.s), String(1 - Number(parity(second.s))));
  const wrongChoice = await text("#urteil-2");
  check(wrongChoice.includes("Gerade oder ungerade") && wrongChoice.includes("Teile die Summe"),
        "a wrong choice gets its verdict and hint");
  check((await text("#p-2-note")).includes("stimmt nicht"), "the choice is marked wrong");

  await answer(3, "", parity(exercises[2].s));
  check((await text("#s-3-note")).includes("Bitte trage die Summe ein"), "an empty field is asked for");
  check((await text("#urteil-3")).includes("Noch nicht alles"), "the verdict waits for it");

  check(outside.length === 0, `no request leaves the page (${outside.join(", ")})`);
  check(errors.length === 0, `no script error (${errors.join("; ")})`);
} finally {
  await browser.close();
  rmSync(work, { recursive: true, force: true });
}
process.exit(failures === 0 ? 0 : 1);
