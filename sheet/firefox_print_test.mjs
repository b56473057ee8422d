// The HTML sheets printed by headless Firefox (over WebDriver BiDi) to A4 and read back page by
// page with pdftotext: no page is blank, every page opens with an exercise, a solution, a
// group's sheet, a group's solutions or the total (so that no exercise or solution runs on from
// the page before), each group's sheet and each group's solutions open a page of their own, and
// every exercise and solution is printed once, in the order of the sheet. The table holds sheets
// of every family, with groups, a class test with points and one of the solutions alone, whose
// first section must not leave a blank page before it. Skipped (exit 77) where Firefox or
// poppler-utils are missing, unless AUFGABEN_REQUIRE_CONSUMERS is set, as in CI.
// Usage (through sheet/browser_test/run.sh --test): node firefox_print_test.mjs AUFGABENBLATT
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

// puppeteer-core as the practice page's test pins it.
const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, "browser_test", "package.json"));
const puppeteer = require("puppeteer-core");

const [tool] = process.argv.slice(2);
const firefox = process.env.FIREFOX || "/usr/bin/firefox-esr";
const missing = [];
if (!existsSync(firefox)) missing.push(firefox);
for (const program of ["pdftotext", "pdfinfo"]) {
  try {
    execFileSync(program, ["-v"], { stdio: "ignore" });
  } catch {
    missing.push(program);
  }
}
if (missing.length > 0) {
  const required = Boolean(process.env.AUFGABEN_REQUIRE_CONSUMERS);
  console.log(`${required ? "FAIL" : "SKIPPED"}: missing ${missing.join(", ")} ` +
              "(apt-get install firefox-esr poppler-utils)");
  process.exit(required ? 1 : 77);
}

const sheets = [
  "--anzahl 7 --seed 3",
  "--anzahl 12 --gruppen 2 --seed 5",
  "--aufgabe lot-ebene --anzahl 9 --seed 2",
  "--aufgabe gerade-gerade --anzahl 8 --seed 4 --teil loesungen",
  "--aufgabe lot-gerade:2,lot-ebene:1,gerade-ebene:1,gerade-gerade:1 --gruppen 2 --seed 1",
];
let failures = 0;
function check(condition, what) {
  console.log(`${condition ? "ok  " : "FAIL"} ${what}`);
  if (!condition) failures += 1;
}

const unescape = (text) => text.replace(/&lt;/g, "<").replace(/&gt;/g, ">")
  .replace(/&quot;/g, '"').replace(/&#39;/g, "'").replace(/&amp;/g, "&");
// The sections of an HTML sheet in order, each with the heading that opens it (the sheet's title
// or the solutions' heading) and the headings of its exercises or solutions.
function sections(html) {
  return html.split(/<section class="/).slice(1).map((section) => ({
    heading: unescape(/^sheet"/.test(section) ? /<h1>(.*?)<\/h1>/.exec(section)[1]
                                               : /<h2>(.*?)<\/h2>/.exec(section)[1]),
    blocks: [...section.matchAll(
      /<h[23]>(?:<span class="be">[^<]*<\/span>)?((?:Lösung zu )?Aufgabe \d+)<\/h[23]>/g)]
      .map((match) => match[1]),
  }));
}

// The lines of each page of the PDF, without blank lines, the group's box beside the title and
// the points, which a class test sets beside a heading and pdftotext puts on either side of it.
function pages(pdf) {
  const info = execFileSync("pdfinfo", [pdf], { encoding: "utf8" });
  const count = Number(/^Pages:\s*(\d+)/m.exec(info)[1]);
  return Array.from({ length: count }, (_, i) =>
    execFileSync("pdftotext", ["-f", String(i + 1), "-l", String(i + 1), pdf, "-"],
                 { encoding: "utf8" })
      .split("\n").map((line) => line.replace(/^\d+ BE\s*|\s*\d+ BE$/g, "").trim())
      .filter((line) => line !== "" && !/^Gruppe [A-Z]$/.test(line)));
}

const work = mkdtempSync(join(tmpdir(), "firefox-druck-"));
const browser = await puppeteer.launch({
  browser: "firefox", executablePath: firefox, headless: true,
});
try {
  for (const [n, settings] of sheets.entries()) {
    const html = execFileSync(tool, [...settings.split(" "), "--format", "html"],
                              { encoding: "utf8" });
    const htmlFile = join(work, `${n}.html`);
    const pdf = join(work, `${n}.pdf`);
    writeFileSync(htmlFile, html);
    const page = await browser.newPage();
    await page.goto(`file://${htmlFile}`);
    await page.pdf({ path: pdf, format: "A4", printBackground: true });
    await page.close();

    const expected = sections(html);
    // A line opens a section where it is its heading or, for a title the group's box narrows
    // to two lines, the heading's start.
    const opens = (line, section) =>
      line === section.heading || (line.length >= 12 && section.heading.startsWith(line));
    const found = { sections: [], blocks: [] };
    const printed = pages(pdf);
    const wrong = [];
    printed.forEach((lines, i) => {
      if (lines.length === 0) {
        wrong.push(`page ${i + 1} is blank`);
        return;
      }
      const first = lines[0];
      const section = expected[found.sections.length];
      if (section !== undefined && opens(first, section)) {
        found.sections.push(section.heading);
      } else if (!/^(Lösung zu )?Aufgabe \d+$/.test(first) && !/^Gesamt:/.test(first)) {
        wrong.push(`page ${i + 1} opens with "${first}"`);
      }
      for (const [j, line] of lines.entries()) {
        if (j > 0 && expected.some((other) => opens(line, other))) {
          wrong.push(`"${line}" stands below the top of page ${i + 1}`);
        }
        if (/^(Lösung zu )?Aufgabe \d+$/.test(line)) found.blocks.push(line);
      }
    });
    check(wrong.length === 0, `${settings}: each of its ${printed.length} pages opens with an ` +
          "exercise, a solution, a section or the total" + wrong.map((w) => `; ${w}`).join(""));
    check(found.sections.join(" / ") === expected.map((s) => s.heading).join(" / "),
          `${settings}: each section opens a page (${expected.length})`);
    check(found.blocks.join(", ") === expected.flatMap((s) => s.blocks).join(", "),
          `${settings}: every exercise and solution printed once, in order`);
  }
} finally {
  await browser.close();
  rmSync(work, { recursive: true, force: true });
}
process.exit(failures === 0 ? 0 : 1);
