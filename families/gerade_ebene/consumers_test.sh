#!/usr/bin/env bash
# Hands gerade-ebene's sheets to the programs that consume them (sheet/consumers_common.sh), over
# a small table of settings: the built-in plane, planes of their own in parameter form and in
# groups, a plane along the axes (E: x3 = 2), and lines along E of a plane in normal form.
# Chromium prints the HTML to PDF with each MathML formula well-formed and the solutions after
# the exercises; pdflatex compiles the LaTeX with vector fonts only; pdftotext finds in both PDFs
# each case's sentence as often as the sheet has it and every S with its minus signs. xmllint
# reads the Moodle XML, and each question's fields answer its exercise: the right case of the
# choice, the three coordinates of S where g meets E, and the hint of the case mistaken.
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
  "--anzahl 6 --seed 11"
  "--zufallsebenen --ebenenform parameter --anzahl 4 --gruppen 2 --seed 3"
  "--lage schneidend --ebene=0,0,1,2 --anzahl 5 --seed 4"
  "--ebene=1,1,1,0 --ebenenform normalen --lage parallel,enthalten --anzahl 5 --seed 5"
)

# The exercises of a sheet from its JSON form, one per line: the case, then S as
# "x | y | z" with the minus sign U+2212 where g meets E.
exercises() {
  # shellcheck disable=SC2086
  "$sheet_tool" --aufgabe=gerade-ebene $1 --format json |
    sed -E 's/.*"lage":"([a-z]+)"(,"t":-?[0-9]+,"S":\[(-?[0-9]+),(-?[0-9]+),(-?[0-9]+)\])?.*/\1 \3 | \4 | \5/; s/-/−/g'
}

# Each case's sentence in the text of $2 as often as the sheet has that case, and every S.
expect_exercises() {
  local lage point text
  text=$(tr '\n' ' ' < "$2" | tr -s ' ')
  for lage in schneidend parallel enthalten; do
    local sentence
    case $lage in
      schneidend) sentence="schneidet die Ebene" ;;
      parallel) sentence="ist parallel zur Ebene" ;;
      enthalten) sentence="liegt in der Ebene" ;;
    esac
    local want got
    want=$(exercises "$1" | grep -c "^$lage " || true)
    got=$( (grep -oF "$sentence" <<< "$text" || true) | wc -l)
    [ "$want" = "$got" ] || fail "$3 says \"$sentence\" $got times for $want exercises"
  done
  while read -r lage point; do
    [ "$lage" = schneidend ] || continue
    grep -qF "($point)" <<< "$text" || fail "$3 lacks S($point)"
  done < <(exercises "$1")
}

case $form in
  html)
    need chromium pdfinfo pdftotext xmllint
    n=0
    for options in "${settings[@]}"; do
      n=$((n + 1))
      # shellcheck disable=SC2086
      "$sheet_tool" --aufgabe=gerade-ebene $options --format html > "$work/$n.html"
      print_html "$work/$n.html" "$work/$n.pdf" "$work/profile" 2
      solutions_after_exercises "$work/$n.pdf"
      pdftotext "$work/$n.pdf" "$work/$n.txt"
      expect_exercises "$options" "$work/$n.txt" "setting $n's PDF"
    done
    echo "ok: ${#settings[@]} sheets printed, their MathML well-formed, every case and S found"
    ;;
  latex)
    need pdflatex pdffonts pdftotext
    n=0
    for options in "${settings[@]}"; do
      n=$((n + 1))
      # shellcheck disable=SC2086
      "$sheet_tool" --aufgabe=gerade-ebene $options --format latex > "$work/$n.tex"
      compile_latex "$work/$n.tex"
      for document in "$n" "$n-cm"; do
        expect_exercises "$options" "$work/$document.txt" "$document.pdf"
      done
    done
    echo "ok: ${#settings[@]} sheets compiled with vector fonts only, every case and S found"
    ;;
  moodle)
    need xmllint
    total=0
    n=0
    for options in "${settings[@]}"; do
      n=$((n + 1))
      # shellcheck disable=SC2086
      "$sheet_tool" --aufgabe=gerade-ebene $options --format moodle > "$work/$n.xml"
      xmllint --noout "$work/$n.xml" || fail "xmllint rejects quiz $n"
      count=$(xmllint --xpath 'count(//question[@type="cloze"])' "$work/$n.xml")
      want=$(exercises "$options" | wc -l)
      [ "$count" = "$want" ] || fail "quiz $n: $count cloze questions, not $want"
      i=0
      while read -r lage point; do
        i=$((i + 1))
        text=$(xmllint --xpath "string(//question[@type='cloze'][$i]/questiontext/text)" \
          "$work/$n.xml")
        case $lage in
          schneidend) right="g schneidet E" ;;
          parallel) right="g ist parallel zu E" ;;
          enthalten) right="g liegt in E" ;;
        esac
        grep -qE "\{1:MULTICHOICE:([^}]*~)?=$right#Richtig" <<< "$text" ||
          fail "quiz $n, question $i: the choice does not answer \"$right\""
        if [ "$lage" = schneidend ]; then
          answers=$(grep -oE '\{1:NUMERICAL:=-?[0-9]+:0#Richtig' <<< "$text" |
            sed -E 's/.*=(-?[0-9]+):0.*/\1/; s/-/−/g' | paste -sd'|' | sed 's/|/ | /g')
          [ "$answers" = "$point" ] || fail "quiz $n, question $i answers ($answers), its S is ($point)"
          [ "$(grep -oE '~%0%-?[0-9]+:0#' <<< "$text" | wc -l)" -ge 3 ] ||
            fail "quiz $n, question $i lacks the typical mistakes of S"
        else
          grep -q "NUMERICAL" <<< "$text" && fail "quiz $n, question $i asks for S"
          grep -qE "(parallel zu E|liegt in E)#A liegt" <<< "$text" ||
            fail "quiz $n, question $i lacks the hint of the case mistaken"
        fi
      done < <(exercises "$options")
      total=$((total + count))
    done
    echo "ok: $total questions, each answering its case and S where g meets E"
    ;;
  *)
    fail "unknown form $form"
    ;;
esac
