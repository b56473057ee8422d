#!/usr/bin/env bash
# Hands the sheets of gerade-gerade to the programs that consume them (sheet/consumers_common.sh),
# over a table of settings with every case, the distance with whole feet and whole distances,
# lines of their own in groups and directions the school's oblique view cannot show (along
# (2, 1, 1)): headless Chromium prints the HTML to PDF and an XML parser reads each of its MathML
# formulae; pdflatex compiles the LaTeX (with Latin Modern where it is installed, and once
# without) with vector fonts only; in both PDFs pdftotext finds each exercise's S, P and Q and as
# many results of each case as the sheet has exercises of it; xmllint reads the Moodle XML, whose
# fields answer each exercise: its case, S, P, Q and d = a · √b. A missing tool skips the test
# (exit 77) unless AUFGABEN_REQUIRE_CONSUMERS is set, as in CI.
# Usage: consumers_test.sh AUFGABENBLATT html|latex|moodle
set -euo pipefail
sheet_tool=$1
form=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../sheet/consumers_common.sh
. "$here/../../sheet/consumers_common.sh"

settings=(
  "--anzahl 8 --seed 2027"
  "--abstand --anzahl 8 --seed 4"
  "--zufallsgeraden --abstand --anzahl 6 --gruppen 2 --seed 3"
  "--aufpunkt=0,0,0 --richtung=2,1,1 --grenzen=-3,3 --anzahl 6 --seed 1"
  "--abstand --ganzer-abstand --aufpunkt=0,0,0 --richtung=2,1,2 --lage=windschief,schneidend --anzahl 5 --seed 5"
)

sheet() {
  # shellcheck disable=SC2086
  "$sheet_tool" --aufgabe=gerade-gerade $1 --format "$2"
}

# Each exercise of a sheet as one line "lage;S;P;Q;d2" from its JSON form, each point as
# "x | y | z" with the minus sign U+2212 ("-" where the exercise has none).
exercises() {
  sheet "$1" json | while read -r line; do
    local lage S P Q d2
    lage=$(sed -E 's/.*"lage":"([a-z]+)".*/\1/' <<< "$line")
    S=$(point "$line" S)
    P=$(point "$line" F_g)
    Q=$(point "$line" F_h)
    d2=$(sed -nE 's/.*"d2":([0-9]+).*/\1/p' <<< "$line")
    echo "$lage;$S;$P;$Q;${d2:--}"
  done
}
point() {
  local found
  found=$(sed -nE "s/.*\"$2\":\\[(-?[0-9]+),(-?[0-9]+),(-?[0-9]+)\\].*/\\1 | \\2 | \\3/p" <<< "$1")
  if [ -z "$found" ]; then echo "-"; else sed 's/-/−/g' <<< "$found"; fi
}

# The words of each case's result.
declare -A result_words=(
  [identisch]="sind identisch"
  [parallel]="sind parallel und nicht identisch"
  [schneidend]="schneiden sich im Punkt"
  [windschief]="sind windschief"
)

# Every S, P and Q of the sheet $1 in the text $2, and the results of each case as often as
# the sheet has exercises of it.
expect_answers() {
  local text lage S P Q d2 name
  text=$(tr '\n' ' ' < "$2")
  declare -A count=()
  while IFS=';' read -r lage S P Q d2; do
    count[$lage]=$((${count[$lage]:-0} + 1))
    for name in S P Q; do
      local value=${!name}
      [ "$value" = "-" ] && continue
      grep -qF "($value)" <<< "$text" || fail "$3 lacks $name($value)"
    done
  done < <(exercises "$1")
  for lage in "${!count[@]}"; do
    local found
    found=$(grep -oF "${result_words[$lage]}" <<< "$text" | wc -l)
    # "parallel und nicht identisch" also holds the words of no other result.
    [ "$found" = "${count[$lage]}" ] ||
      fail "$3 has $found results '${result_words[$lage]}', not ${count[$lage]}"
  done
}

case $form in
  html)
    need chromium pdfinfo pdftotext xmllint
    n=0
    for options in "${settings[@]}"; do
      n=$((n + 1))
      sheet "$options" html > "$work/$n.html"
      print_html "$work/$n.html" "$work/$n.pdf" "$work/profile" 2
      solutions_after_exercises "$work/$n.pdf"
      pdftotext "$work/$n.pdf" "$work/$n.txt"
      expect_answers "$options" "$work/$n.txt" "setting $n's PDF"
    done
    echo "ok: ${#settings[@]} sheets printed, their MathML well-formed, every answer found"
    ;;
  latex)
    need pdflatex pdffonts pdftotext
    n=0
    for options in "${settings[@]}"; do
      n=$((n + 1))
      sheet "$options" latex > "$work/$n.tex"
      compile_latex "$work/$n.tex"
      for document in "$n" "$n-cm"; do
        expect_answers "$options" "$work/$document.txt" "$document.pdf"
      done
    done
    echo "ok: ${#settings[@]} sheets compiled with vector fonts only, every answer found"
    ;;
  moodle)
    need xmllint
    total=0
    for options in "${settings[@]}"; do
      sheet "$options" moodle > "$work/quiz.xml"
      xmllint --noout "$work/quiz.xml" || fail "xmllint rejects the quiz of $options"
      expected=$(exercises "$options" | wc -l)
      count=$(xmllint --xpath 'count(//question[@type="cloze"])' "$work/quiz.xml")
      [ "$count" = "$expected" ] || fail "$count cloze questions, not $expected ($options)"
      i=0
      while IFS=';' read -r lage S P Q d2; do
        i=$((i + 1))
        text=$(xmllint --xpath "string(//question[@type='cloze'][$i]/questiontext/text)" \
          "$work/quiz.xml")
        # The case as a choice among the four, the right one at 100 %, each other with a hint.
        choice=$(grep -oE '\{1:MULTICHOICE:[^}]*\}' <<< "$text")
        grep -qF "=$lage#Richtig" <<< "$choice" || fail "question $i: its case is not $lage"
        [ "$(grep -o '#' <<< "$choice" | wc -l)" = 4 ] ||
          fail "question $i: the other cases lack their hints"
        # The points' fields in order, the right value first in each.
        fields=$({ grep -oE '\{1:NUMERICAL:=-?[0-9]+:0#Richtig' <<< "$text" || true; } |
          sed -E 's/.*=(-?[0-9]+):0.*/\1/; s/-/−/g' | paste -sd'|' -)
        expected_fields=""
        for value in "$S" "$P" "$Q"; do
          [ "$value" = "-" ] && continue
          expected_fields+="${expected_fields:+|}${value// | /|}"
        done
        if [ "$d2" != "-" ]; then
          a=$(cut -d'|' -f7 <<< "$fields")
          b=$(cut -d'|' -f8 <<< "$fields")
          [ $((a * a * b)) = "$d2" ] || fail "question $i: d = $a · √$b, its d² is $d2"
          fields=$(cut -d'|' -f1-6 <<< "$fields")
        fi
        [ "$fields" = "$expected_fields" ] ||
          fail "question $i answers ($fields), its points are ($expected_fields)"
      done < <(exercises "$options")
      total=$((total + count))
    done
    echo "ok: $total questions, each answering its case, its points and its distance"
    ;;
  *)
    fail "unknown form $form"
    ;;
esac
