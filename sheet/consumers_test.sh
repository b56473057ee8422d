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
      grep -qE '(src|href)="(https?:)?//' "$work/$n.html" && fail "the page loads something"
      # Every formula is well-formed MathML.
      { echo '<all>'; grep -oP '<math.*?</math>' "$work/$n.html"; echo '</all>'; } > "$work/$n.xml"
      xmllint --noout "$work/$n.xml" || fail "setting $n: a MathML formula is not well-formed"
      timeout 120 chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
        --disable-background-networking --disable-component-update --disable-sync \
        --user-data-dir="$work/profile" --no-pdf-header-footer \
        --print-to-pdf="$work/$n.pdf" "file://$work/$n.html" > /dev/null 2>&1
      pages=$(pdfinfo "$work/$n.pdf" | sed -n 's/^Pages: *//p')
      [ "$pages" -ge 2 ] || fail "setting $n: the PDF has $pages page(s)"
      last_exercise=0
      solutions=0
      for page in $(seq 1 "$pages"); do
        text=$(pdftotext -f "$page" -l "$page" "$work/$n.pdf" -)
        grep -q '^Aufgabe [0-9]*$' <<< "$text" && last_exercise=$page
        grep -q '^Lösungen' <<< "$text" && [ "$solutions" = 0 ] && solutions=$page
      done
      [ "$solutions" -gt "$last_exercise" ] ||
        fail "setting $n: the solutions start on page $solutions after exercises on page $last_exercise"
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
      # The same document as an installation without Latin Modern compiles it.
      sed 's/\\IfFileExists{lmodern.sty}/\\IfFileExists{no-such-package.sty}/' "$work/$n.tex" \
        > "$work/$n-cm.tex"
      for document in "$n" "$n-cm"; do
        (cd "$work" && pdflatex -interaction=nonstopmode -halt-on-error "$document.tex" \
          > /dev/null 2>&1) ||
          fail "pdflatex failed on $document: $(grep -m 3 '^!' "$work/$document.log" || true)"
        if pdffonts "$work/$document.pdf" | grep -q 'Type 3'; then
          fail "$document.pdf has a bitmap (Type 3) font"
        fi
        pdftotext "$work/$document.pdf" "$work/$document.txt"
        expect_feet "$options" "$work/$document.txt" "$document.pdf"
      done
      grep -q 'newpage' "$work/$n.tex" || fail "no page break before the solutions"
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
