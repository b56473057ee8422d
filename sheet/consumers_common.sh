# The consumers of the sheets, as functions for the tests that hand a family's sheets to them:
# sourced by sheet/consumers_test.sh and by each family's own. Each function fails the test
# (exit 1) with one line saying why.

# Each tool on PATH, else the test is skipped (exit 77), or fails where AUFGABEN_REQUIRE_CONSUMERS
# is set, as in CI.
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

# An HTML sheet $1 that loads nothing and whose MathML formulae are each well-formed, printed by
# headless Chromium to the PDF $2 (the profile in $3), with at least $4 pages.
print_html() {
  local html=$1 pdf=$2 profile=$3 least_pages=$4
  grep -qE '(src|href)="(https?:)?//' "$html" && fail "$html loads something"
  { echo '<all>'; grep -oP '<math.*?</math>' "$html"; echo '</all>'; } > "$html.xml"
  xmllint --noout "$html.xml" || fail "$html: a MathML formula is not well-formed"
  timeout 120 chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$profile" --no-pdf-header-footer \
    --print-to-pdf="$pdf" "file://$html" > /dev/null 2>&1
  local pages
  pages=$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')
  [ "$pages" -ge "$least_pages" ] || fail "$pdf has $pages page(s)"
}

# The solutions of the printed PDF $1 start on a page after the last exercise.
solutions_after_exercises() {
  local pdf=$1 pages last_exercise=0 solutions=0 page text
  pages=$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')
  for page in $(seq 1 "$pages"); do
    text=$(pdftotext -f "$page" -l "$page" "$pdf" -)
    grep -q '^Aufgabe [0-9]*$' <<< "$text" && last_exercise=$page
    grep -q '^Lösungen' <<< "$text" && [ "$solutions" = 0 ] && solutions=$page
  done
  [ "$solutions" -gt "$last_exercise" ] ||
    fail "$pdf: the solutions start on page $solutions after exercises on page $last_exercise"
}

# The LaTeX sheet $1 (a .tex in its own folder) compiled by pdflatex with Latin Modern where it
# is installed and once as without it, each PDF with vector fonts only; the PDFs' texts are left
# beside them as NAME.txt and NAME-cm.txt.
compile_latex() {
  local tex=$1 folder name document
  folder=$(dirname "$tex")
  name=$(basename "$tex" .tex)
  sed 's/\\IfFileExists{lmodern.sty}/\\IfFileExists{no-such-package.sty}/' "$tex" \
    > "$folder/$name-cm.tex"
  for document in "$name" "$name-cm"; do
    (cd "$folder" && pdflatex -interaction=nonstopmode -halt-on-error "$document.tex" \
      > /dev/null 2>&1) ||
      fail "pdflatex failed on $document: $(grep -m 3 '^!' "$folder/$document.log" || true)"
    if pdffonts "$folder/$document.pdf" | grep -q 'Type 3'; then
      fail "$document.pdf has a bitmap (Type 3) font"
    fi
    pdftotext "$folder/$document.pdf" "$folder/$document.txt"
  done
  grep -q 'newpage' "$tex" || fail "no page break before the solutions in $tex"
}
