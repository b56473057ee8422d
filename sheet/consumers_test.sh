#!/usr/bin/env bash
# Hands the sheets to the programs that consume them: headless Chromium prints the HTML to PDF,
# pdflatex compiles the LaTeX, xmllint reads the Moodle XML. A missing tool skips the test
# (exit 77) unless AUFGABEN_REQUIRE_CONSUMERS is set, as in CI.
# Usage: consumers_test.sh AUFGABENBLATT html|latex|moodle
set -euo pipefail
sheet_tool=$1
form=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
options=(--anzahl 8 --seed 2027)

need() {
  for tool in "$@"; do
    if ! command -v "$tool" > /dev/null; then
      if [ -n "${AUFGABEN_REQUIRE_CONSUMERS:-}" ]; then
        echo "FAIL: $tool is not installed"
        exit 1
      fi
      echo "SKIPPED: $tool is not installed (apt-get install chromium poppler-utils" \
        "texlive-latex-base texlive-latex-recommended libxml2-utils)"
      exit 77
    fi
  done
}
fail() {
  echo "FAIL: $*"
  exit 1
}

# The foot points of the selection, one "x | y | z" per exercise, from the JSON form.
"$sheet_tool" "${options[@]}" --format json |
  sed -E 's/.*"F":\[(-?[0-9]+),(-?[0-9]+),(-?[0-9]+)\].*/\1 | \2 | \3/' > "$work/feet"
[ "$(wc -l < "$work/feet")" = 8 ] || fail "the JSON form does not have 8 exercises"

case $form in
  html)
    need chromium pdfinfo pdftotext
    "$sheet_tool" "${options[@]}" --format html > "$work/sheet.html"
    grep -qE '(src|href)="(https?:)?//' "$work/sheet.html" && fail "the page loads something"
    timeout 120 chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
      --disable-background-networking --disable-component-update --disable-sync \
      --user-data-dir="$work/profile" --no-pdf-header-footer \
      --print-to-pdf="$work/sheet.pdf" "file://$work/sheet.html" > /dev/null 2>&1
    pages=$(pdfinfo "$work/sheet.pdf" | sed -n 's/^Pages: *//p')
    [ "$pages" -ge 2 ] || fail "the PDF has $pages page(s)"
    last_exercise=0
    solutions=0
    for page in $(seq 1 "$pages"); do
      text=$(pdftotext -f "$page" -l "$page" "$work/sheet.pdf" -)
      grep -q '^Aufgabe 8$' <<< "$text" && last_exercise=$page
      grep -q '^Loesungen$' <<< "$text" && [ "$solutions" = 0 ] && solutions=$page
    done
    [ "$last_exercise" -gt 0 ] || fail "no page shows Aufgabe 8"
    [ "$solutions" -gt "$last_exercise" ] ||
      fail "the solutions start on page $solutions, the last exercise is on page $last_exercise"
    pdftotext "$work/sheet.pdf" "$work/sheet.txt"
    while read -r foot; do
      grep -qF "F($foot)" "$work/sheet.txt" || fail "the PDF lacks F($foot)"
    done < "$work/feet"
    echo "ok: $pages pages, solutions from page $solutions, every F found"
    ;;
  latex)
    need pdflatex
    "$sheet_tool" "${options[@]}" --format latex > "$work/sheet.tex"
    (cd "$work" && pdflatex -interaction=nonstopmode -halt-on-error sheet.tex > /dev/null 2>&1) ||
      fail "pdflatex failed: $(grep -m 3 '^!' "$work/sheet.log" || true)"
    grep -q '^!' "$work/sheet.log" && fail "pdflatex reports errors"
    grep -q 'newpage' "$work/sheet.tex" || fail "no page break before the solutions"
    echo "ok: pdflatex compiled the sheet"
    ;;
  moodle)
    need xmllint
    "$sheet_tool" "${options[@]}" --format moodle > "$work/quiz.xml"
    xmllint --noout "$work/quiz.xml" || fail "xmllint rejects the quiz"
    count=$(xmllint --xpath 'count(//question[@type="cloze"])' "$work/quiz.xml")
    [ "$count" = 8 ] || fail "$count cloze questions, not 8"
    [ "$(xmllint --xpath 'count(/quiz/question[1][@type="category"])' "$work/quiz.xml")" = 1 ] ||
      fail "no category question heads the file"
    names=$(for i in $(seq 1 8); do
      xmllint --xpath "string(//question[@type='cloze'][$i]/name/text)" "$work/quiz.xml"
    done)
    [ "$(sort -u <<< "$names" | wc -l)" = 8 ] || fail "question names repeat"
    grep -q "Seed 2027, Aufgabe 8" <<< "$names" || fail "names lack the seed and number"
    i=0
    while read -r foot; do
      i=$((i + 1))
      text=$(xmllint --xpath "string(//question[@type='cloze'][$i]/questiontext/text)" \
        "$work/quiz.xml")
      # The fields for F: the right value first at 100 %, then each typical mistake at 0 %.
      answers=$(grep -oE '\{1:NUMERICAL:=-?[0-9]+:0#Richtig' <<< "$text" |
        sed -E 's/.*=(-?[0-9]+):0.*/\1/' | paste -sd'|' | sed 's/|/ | /g')
      [ "$answers" = "$foot" ] || fail "question $i answers ($answers), its F is ($foot)"
      [ "$(grep -oE '~%0%-?[0-9]+:0#' <<< "$text" | wc -l)" -ge 3 ] ||
        fail "question $i lacks the typical mistakes"
      grep -qE '\{1:NUMERICAL:=[0-9]+\.[0-9]{3}:0\.01#' <<< "$text" ||
        fail "question $i does not ask for the distance"
    done < "$work/feet"
    echo "ok: $count questions, each answering its F and its distance"
    ;;
  *)
    fail "unknown form $form"
    ;;
esac
