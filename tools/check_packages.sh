#!/usr/bin/env bash
# Checks the built packages. The .deb must install each program in /usr/bin and its compressed
# man page in /usr/share/man/man1, and the browser page in /usr/share/aufgabengenerator; each man
# page must render without warnings, and lintian must find neither errors nor warnings. The .zip
# must hold each .exe, the browser page, the README and the licence.
# Usage: tools/check_packages.sh DEB ZIP PROGRAM...
set -euo pipefail
deb=$1
zip=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL $*"; failed=1; }

listing=$(dpkg-deb -c "$deb")
dpkg-deb -x "$deb" "$work/root"
for program in "$@"; do
  grep -q " ./usr/bin/$program\$" <<< "$listing" || fail "$deb lacks /usr/bin/$program"
  page="usr/share/man/man1/$program.1.gz"
  if ! grep -q " ./$page\$" <<< "$listing"; then
    fail "$deb lacks /$page"
    continue
  fi
  warnings=$(MANWIDTH=80 man --warnings -l "$work/root/$page" 2>&1 > "$work/rendered")
  [ -z "$warnings" ] || fail "man -l $page warns: $warnings"
  grep -q "^NAME" "$work/rendered" || fail "man -l $page rendered nothing"
done

if ! lintian_report=$(lintian --fail-on error,warning "$deb" 2>&1); then
  fail "lintian: $lintian_report"
fi

grep -q " ./usr/share/aufgabengenerator/aufgabenblatt.html\$" <<< "$listing" ||
  fail "$deb lacks the browser page /usr/share/aufgabengenerator/aufgabenblatt.html"

contents=$(python3 -m zipfile -l "$zip")
for file in README.md LICENSE aufgabenblatt.html "${@/%/.exe}"; do
  grep -q "^$file " <<< "$contents" || fail "$zip lacks $file"
done

[ "$failed" = 0 ] && echo "ok   packages: $(basename "$deb"), $(basename "$zip")"
exit $failed
