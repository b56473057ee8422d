#!/usr/bin/env bash
# Hands the sheets of lot-ebene to the programs that consume them, over a small table of
# settings: the built-in plane with the mirror point, the normal form with distances that are
# roots and a plane the school's view shows edge-on, planes of their own in the parameter form in
# groups, and a plane whose n is not primitive (s a fraction). Headless Chromium prints the HTML
# to PDF (each MathML formula read by an XML parser first), the solutions start after the last
# exercise, and pdftotext finds every F after "Fußpunkt" and every R' after "Spiegelpunkt", and
# every whole distance; pdflatex compiles the LaTeX with Latin Modern and without, with vector
# fonts only, and both PDFs hold the same; xmllint reads the Moodle XML, and each question's
# fields answer its exercise: F, d as a and b with a² · b = d², and R', with the typical mistakes
# beside F. A missing tool skips the test (exit 77) unless AUFGABEN_REQUIRE_CONSUMERS is set.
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
  "--anzahl 6 --seed 2027 --spiegelpunkt"
  "--ebene=1,-2,3,4 --ebenenform=normalen --grenzen=-20,20 --anzahl 5 --seed 3"
  "--zufallsebenen --ebenenform=parameter --anzahl 4 --gruppen 2 --seed 4"
  "--ebene=2,4,4,6 --spiegelpunkt --anzahl 5 --seed 5"
)

# The sheet of the options $1 in the form $2.
sheet() {
  # shellcheck disable=SC2086
  "$sheet_tool" --aufgabe=lot-ebene $1 --format "$2"
}

# A point of each exercise from the sheet's JSON form, "x | y | z" with the minus sign U+2212:
# $2 is its key (F or R_strich).
points() {
  sheet "$1" json |
    sed -E "s/.*\"$2\":\[(-?[0-9]+),(-?[0-9]+),(-?[0-9]+)\].*/\1 | \2 | \3/; s/-/−/g"
}

# The distance of each exercise where it is whole, else nothing on its line: the root of "d2".
distances() {
  sheet "$1" json | sed -E 's/.*"d2":([0-9]+).*/\1/' |
    awk '{ r = int(sqrt($1) + 0.5); print (r * r == $1) ? r : "" }'
}

# Every F of the sheet after a "Fußpunkt" in the text $2, every R' after the prime of R′
# (pdftotext may set the word "Spiegelpunkt" apart from it), and every whole distance after
# "Abstand".
expect_answers() {
  local point d
  while read -r point; do
    grep -qF "$point)" <<< "$(grep 'Fußpunkt' "$2")" || fail "$3 lacks Fußpunkt F($point)"
  done < <(points "$1" F)
  if [[ "$1" == *--spiegelpunkt* ]]; then
    while read -r point; do
      grep -qF "$point)" <<< "$(grep '′' "$2")" ||
        fail "$3 lacks Spiegelpunkt R'($point)"
    done < <(points "$1" R_strich)
  fi
  while read -r d; do
    [ -z "$d" ] && continue
    grep -qE "Abstand [^=]*= $d([,[:space:]]|$)" "$2" || fail "$3 lacks the distance $d"
  done < <(distances "$1")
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
    questions=0
    for options in "${settings[@]}"; do
      sheet "$options" moodle > "$work/quiz.xml"
      xmllint --noout "$work/quiz.xml" || fail "xmllint rejects the quiz of $options"
      [ "$(xmllint --xpath 'count(/quiz/question[1][@type="category"])' "$work/quiz.xml")" = 1 ] ||
        fail "no category question heads the quiz of $options"
      sheet "$options" json > "$work/sheet.jsonl"
      count=$(xmllint --xpath 'count(//question[@type="cloze"])' "$work/quiz.xml")
      [ "$count" = "$(wc -l < "$work/sheet.jsonl")" ] ||
        fail "$count questions for $(wc -l < "$work/sheet.jsonl") exercises of $options"
      names=$(for i in $(seq 1 "$count"); do
        xmllint --xpath "string(//question[@type='cloze'][$i]/name/text)" "$work/quiz.xml"
      done)
      [ "$(sort -u <<< "$names" | wc -l)" = "$count" ] || fail "question names repeat: $options"
      i=0
      while read -r line; do
        i=$((i + 1))
        text=$(xmllint --xpath "string(//question[@type='cloze'][$i]/questiontext/text)" \
          "$work/quiz.xml")
        # The right value of each field in the order asked: F, d (a, or a and b), R'.
        mapfile -t right < <(grep -oE '\{1:(NUMERICAL|SHORTANSWER):=-?[0-9]+' <<< "$text" |
          sed -E 's/.*=//')
        foot=$(sed -E 's/.*"F":\[(-?[0-9]+),(-?[0-9]+),(-?[0-9]+)\].*/\1 \2 \3/' <<< "$line")
        [ "${right[*]:0:3}" = "$foot" ] ||
          fail "question $i answers F = (${right[*]:0:3}), not ($foot)"
        grep -qE '~%0%-?[0-9]+(:0)?#Das Vorzeichen von s' <<< "$text" ||
          fail "question $i lacks the mistake of the sign of s"
        d2=$(sed -E 's/.*"d2":([0-9]+).*/\1/' <<< "$line")
        if grep -qE '\} · √\{1:' <<< "$text"; then
          a=${right[3]} b=${right[4]} next=5
        else
          a=${right[3]} b=1 next=4
        fi
        [ "$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.0f", a * a * b }')" = "$d2" ] ||
          fail "question $i answers d = $a · √$b, but d² = $d2"
        if [[ "$options" == *--spiegelpunkt* ]]; then
          mirror=$(sed -E 's/.*"R_strich":\[(-?[0-9]+),(-?[0-9]+),(-?[0-9]+)\].*/\1 \2 \3/' \
            <<< "$line")
          [ "${right[*]:$next:3}" = "$mirror" ] ||
            fail "question $i answers R' = (${right[*]:$next:3}), not ($mirror)"
        fi
      done < "$work/sheet.jsonl"
      questions=$((questions + count))
    done
    echo "ok: $questions questions, each answering its F, its distance and its R'"
    ;;
  *)
    fail "unknown form $form"
    ;;
esac
