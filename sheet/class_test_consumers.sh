#!/usr/bin/env bash
# Hands class tests of all four families to the programs that consume them: Chromium prints the
# HTML (with groups) to PDF, pdflatex compiles the LaTeX with and without Latin Modern, and each
# PDF's text holds every exercise's points, the total that is their sum, the table of grades
# and each group's solutions after its exercises; xmllint reads the Moodle XML, whose every
# question is graded out of its points by its fields' weights, in one category per group. A
# missing tool skips the test (exit 77) unless AUFGABEN_REQUIRE_CONSUMERS is set, as in CI.
# Usage: class_test_consumers.sh AUFGABENBLATT html|latex|moodle
set -euo pipefail
sheet_tool=$1
form=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=consumers_common.sh
. "$here/consumers_common.sh"

options=(--aufgabe "lot-gerade:2,lot-ebene:1,gerade-ebene:2,gerade-gerade:1:windschief+schneidend"
  --gruppen 2 --seed 2027 --spiegelpunkt --notenschluessel)

# The points of each exercise of a group, in order, from the sheet's JSON, and their sum.
points=$("$sheet_tool" "${options[@]}" --format json | grep '"gruppe":"A"' |
  sed -E 's/.*"be":([0-9]+).*/\1/')
total=$(paste -sd+ <<< "$points" | bc)

# The PDF's text $1 shows, for each group, each exercise's points (in any order, as the margin
# and the text interleave), the total and the table of grades.
expect_points() {
  local text=$1 group shown
  [ "$(grep -c "Gesamt: $total BE" "$text")" = 2 ] || fail "$text lacks the total $total BE twice"
  [ "$(grep -c 'Notensch' "$text")" = 2 ] || fail "$text lacks the table of grades"
  grep -q 'Gruppe B' "$text" || fail "$text lacks group B"
  for group in 1 2; do
    # The exercises of the group: up to its total, after the total of the group before.
    shown=$(awk -v g="$group" '/Gesamt:/ { n++; next } n == g - 1' "$text" |
      { grep -oE '[0-9]+ BE' || true; } | sed 's/ BE//' | sort -n)
    [ "$shown" = "$(sort -n <<< "$points")" ] ||
      fail "$text: group $group shows the points $(echo $shown), not $(echo $points)"
  done
}

case $form in
  html)
    need chromium pdfinfo pdftotext xmllint bc
    "$sheet_tool" "${options[@]}" --format html > "$work/test.html"
    print_html "$work/test.html" "$work/test.pdf" "$work/profile" 4
    pdftotext -layout "$work/test.pdf" "$work/test.txt"
    sed -i 's/^ *//; s/ *$//' "$work/test.txt"
    expect_points "$work/test.txt"
    echo "ok: the class test printed with its points, totals and grades"
    ;;
  latex)
    need pdflatex pdffonts pdftotext bc
    "$sheet_tool" "${options[@]}" --format latex > "$work/test.tex"
    compile_latex "$work/test.tex"
    for document in test test-cm; do
      if grep -q 'Overfull \\hbox ([0-9][0-9]\.[0-9]*pt' "$work/$document.log"; then
        fail "$document: a line passes its column by 10pt or more"
      fi
      expect_points "$work/$document.txt"
    done
    echo "ok: the class test compiled with its points, totals and grades"
    ;;
  moodle)
    need xmllint bc
    "$sheet_tool" "${options[@]}" --format moodle > "$work/quiz.xml"
    xmllint --noout "$work/quiz.xml" || fail "xmllint rejects the quiz"
    [ "$(xmllint --xpath 'count(//question[@type="category"])' "$work/quiz.xml")" = 2 ] ||
      fail "not one category per group"
    count=$(xmllint --xpath 'count(//question[@type="cloze"])' "$work/quiz.xml")
    [ "$count" = 12 ] || fail "$count cloze questions, not 12"
    expected=$(cat <(echo "$points") <(echo "$points"))
    graded=$(for i in $(seq 1 "$count"); do
      xmllint --xpath "string(//question[@type='cloze'][$i]/questiontext/text)" "$work/quiz.xml" |
        grep -oE '\{[0-9]+:(NUMERICAL|MULTICHOICE):' | sed -E 's/\{([0-9]+):.*/\1/' |
        paste -sd+ | bc
    done)
    [ "$graded" = "$expected" ] || fail "the fields' weights are not the questions' points"
    echo "ok: $count questions, each graded out of its points, one category per group"
    ;;
  *)
    fail "unknown form $form"
    ;;
esac
