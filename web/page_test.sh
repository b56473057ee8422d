#!/usr/bin/env bash
# Builds the browser page with the web preset and drives it through Chromium (page_test.mjs),
# against the native AUFGABENBLATT. Skipped (exit 77) where Emscripten, Node.js, Chromium,
# puppeteer-core or axe-core (npm ci in sheet/browser_test) are missing, unless
# AUFGABEN_REQUIRE_CONSUMERS is set, as in CI.
# Usage: page_test.sh AUFGABENBLATT [SCREENSHOT_DIRECTORY]
#        page_test.sh --build   (builds the page alone, where the tools are there)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
missing=""
command -v emcc > /dev/null || missing="emscripten"
command -v node > /dev/null || missing="$missing node"
command -v "${CHROMIUM:-chromium}" > /dev/null || missing="$missing chromium"
for package in puppeteer-core axe-core; do
  [ -d "$root/sheet/browser_test/node_modules/$package" ] ||
    missing="$missing $package (npm ci in $root/sheet/browser_test)"
done
if [ -n "$missing" ]; then
  if [ -n "${AUFGABEN_REQUIRE_CONSUMERS:-}" ]; then
    echo "FAIL: missing $missing"
    exit 1
  fi
  echo "SKIPPED: missing $missing"
  exit 77
fi
# Debian's Emscripten needs Debian's acorn on node's module path (the preset sets it too).
(cd "$root" && NODE_PATH=/usr/share/nodejs cmake --workflow --preset web > /dev/null)
[ "${1:-}" = "--build" ] && exit 0
CHROMIUM=$(command -v "${CHROMIUM:-chromium}") exec node "$here/page_test.mjs" \
  "$root/build/web/web/aufgabenblatt.html" "$@"
