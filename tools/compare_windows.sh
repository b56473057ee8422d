#!/usr/bin/env bash
# Runs every scripted dialogue through the native program and through the Windows program under
# Wine, typed there with CR LF line ends as at a Windows console, and compares what they write,
# CR LF aside. Every line the Windows program writes must end in CR LF, and both must end with
# the same exit status.
# Usage: tools/compare_windows.sh NATIVE_PROGRAM WINDOWS_EXE [DIALOGUE_DIR]
set -euo pipefail
native=$1
exe=$2
dialogues=${3:-$(dirname "$0")/../dialogues}
export WINEDEBUG=-all
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Wine sets up its prefix on first use; keep its messages out of the log.
wine cmd /c exit > /dev/null 2>&1 || true

failed=0
for dialogue in "$dialogues"/*; do
  name=$(basename "$dialogue")
  sed 's/\r$//; s/$/\r/' "$dialogue" > "$work/typed"
  native_status=0
  "$native" < "$dialogue" > "$work/native" || native_status=$?
  windows_status=0
  wine "$exe" < "$work/typed" > "$work/windows" 2> /dev/null || windows_status=$?
  if [ "$native_status" != "$windows_status" ]; then
    echo "FAIL $name: exit status $native_status natively, $windows_status on Windows"
    failed=1
  elif grep -q $'[^\r]$' "$work/windows" || grep -q '^$' "$work/windows"; then
    echo "FAIL $name: a line of the Windows program does not end in CR LF"
    failed=1
  elif ! tr -d '\r' < "$work/windows" | cmp -s - "$work/native"; then
    echo "FAIL $name: the Windows program writes something else:"
    tr -d '\r' < "$work/windows" | diff "$work/native" - | head -n 20
    failed=1
  else
    echo "ok   $name ($(wc -l < "$work/native") lines)"
  fi
done
exit $failed
