#!/usr/bin/env bash
# Runs practice_test.mjs in Node.js against Debian's Chromium, with puppeteer-core as pinned in
# package-lock.json (`npm ci` in this folder installs it). Skipped (exit 77) where Node.js,
# Chromium or the package are missing, unless AUFGABEN_REQUIRE_CONSUMERS is set, as in CI.
# Usage: run.sh AUFGABENBLATT [SCREENSHOT.png], run.sh --seam POINT_FAMILY_SHEET (seam_test.mjs),
# or run.sh --test FILE.mjs ARGUMENTS... (a family's own test)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
missing=""
command -v node > /dev/null || missing="node"
command -v "${CHROMIUM:-chromium}" > /dev/null || missing="$missing chromium"
[ -d "$here/node_modules/puppeteer-core" ] || missing="$missing puppeteer-core (npm ci in $here)"
if [ -n "$missing" ]; then
  if [ -n "${AUFGABEN_REQUIRE_CONSUMERS:-}" ]; then
    echo "FAIL: missing $missing"
    exit 1
  fi
  echo "SKIPPED: missing $missing"
  exit 77
fi
# With --seam first: the practice page of the family of the tests of the seam; with --test FILE
# first: the test FILE (a family's own, which finds puppeteer-core here).
test=$here/practice_test.mjs
if [ "${1:-}" = "--seam" ]; then
  test=$here/seam_test.mjs
  shift
elif [ "${1:-}" = "--test" ]; then
  test=$2
  shift 2
fi
CHROMIUM=$(command -v "${CHROMIUM:-chromium}") NODE_PATH="$here/node_modules" exec node "$test" "$@"
