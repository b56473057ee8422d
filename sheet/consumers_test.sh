#!/usr/bin/env bash
# Hands the sheets to the programs that consume them, over a small table of settings that
# includes the directions the school's oblique view cannot show (w parallel to (2, 1, 1)):
# headless Chromium prints the HTML to PDF and an XML parser reads each of its MathML formulae;
# pdflatex compiles the LaTeX (with Latin Modern where it is installed, and once without), and
# pdffonts finds no bitmap font; pdftotext finds "Fußpunkt" and every F with its minus signs in
# both PDFs; xmllint reads the Moodle XML, whose fields answer each F. A missing tool skips the
# test (exit 77) unless AUFGABEN_REQUIRE_CONSUMERS is set, as in CI.
# Usage: consumers_test.sh AUFGABENBLATT html|latex|moodle
set -euo pipefail
sheet_tool=$1
form=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=consumers_common.sh
. "$here/consumers_common.sh"

settings=(
  "--anzahl 8 --seed 2027"
  "--aufpunkt=0,0,0 --richtung=2,1,1 --grenzen=-2,2 --anzahl 6 --seed 1"
  "--aufpunkt=1,1,1 --richtung=-4,-2,-2 --grenzen=-9,9 --anzahl 6 --seed 2"
  "--zufallsgeraden --anzahl 6 --gruppen 2 --seed 3"
  "--spiegelpunkt --ganzer-abstand --aufpunkt=0,0,0 --richtung=2,1,2 --grenzen=-12,12 --anzahl 5 --seed 4"
)

# The mirror points of a sheet made with --spiegelpunkt, as feet() writes the foot points.
mirrors() {
  # shellcheck disable=SC2086
  "$sheet_tool" $1 --format json |
    sed -E 's/.*"R_strich":\[(-?[0-9]+),(-?[0-9]+),(-?[0-9]+)\].*/\1 | \2 | \3/; s/-/−/g'
}

# The foot points of a sheet, one "x | y | z" per exercise with the minus sign U+2212, from
# its JSON form.
feet() {
  # shellcheck disable=SC2086
  "$sheet_tool" $1 --format json |
    sed -E 's/.*"F":\[(-?[0-9]+),(-?[0-9]+),(-?[0-9]+)\].*/\1 | \2 | \3/; s/-/−/g'
}

# Every F of the sheet after a "Fußpunkt" in the text of $2.
expect_feet() {
  local foot
  while read -r foot; do
    grep -qF "$foot)" <<< "$(grep 'Fußpunkt' "$2")" || fail "$3 lacks Fußpunkt F($foot)"
  done < <(feet "$1")
  # And each mirror point after "Spiegelpunkt" (R′ or R' as the form sets it).
  if [[ "$1" == *--spiegelpunkt* ]]; then
    while read -r foot; do
      grep -qF "$foot)" <<< "$(grep 'Spiegelpunkt' "$2")" || fail "$3 lacks Spiegelpunkt ($foot)"
    done < <(mirrors "$1")
  fi
}

case $form in
  html)
    need chromium pdfinfo pdftotext xmllint
    n=0
    for options in "${settings[@]}"; do
      n=$((n + 1))
      # shellcheck disable=SC2086
      "$sheet_tool" $options --format html > "$work/$n.html"
      print_html "$work/$n.html" "$work/$n.pdf" "$work/profile" 2
      solutions_after_exercises "$work/$n.pdf"
      pdftotext "$work/$n.pdf" "$work/$n.txt"
      expect_feet "$options" "$work/$n.txt" "setting $n's PDF"
    done
    echo "ok: ${#settings[@]} sheets printed, their MathML well-formed, every F found"
    ;;
  latex)
    need pdflatex pdffonts pdftotext
    n=0
    for options in "${settings[@]}"; do
      n=$((n + 1))
      # shellcheck disable=SC2086
      "$sheet_tool" $options --format latex > "$work/$n.tex"
      compile_latex "$work/$n.tex"
      for document in "$n" "$n-cm"; do
        expect_feet "$options" "$work/$document.txt" "$document.pdf"
      done
    done
    echo "ok: ${#settings[@]} sheets compiled with vector fonts only, every F found"
    ;;
  moodle)
    need xmllint
    options=(--anzahl 8 --seed 2027)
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
      answers=$(grep -oE '\{1:NUMERICAL:=-?[0-9]+:0#Richtig' <<< "$text" | head -n 3 |
        sed -E 's/.*=(-?[0-9]+):0.*/\1/; s/-/−/g' | paste -sd'|' | sed 's/|/ | /g')
      [ "$answers" = "$foot" ] || fail "question $i answers ($answers), its F is ($foot)"
      [ "$(grep -oE '~%0%-?[0-9]+:0#' <<< "$text" | wc -l)" -ge 3 ] ||
        fail "question $i lacks the typical mistakes"
      # The distance exactly, as a · √b in two whole-number fields.
      grep -qE 'Abstand d\(R, g\) = \{1:NUMERICAL:=[0-9]+:0#[^}]*\} · √\{1:NUMERICAL:=[0-9]+:0#' \
        <<< "$text" || fail "question $i does not ask for the distance as a · √b"
    done < <(feet "${options[*]}")
    echo "ok: $count questions, each answering its F and its distance"
    ;;
  *)
    fail "unknown form $form"
    ;;
esac
