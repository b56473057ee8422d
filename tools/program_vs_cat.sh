#!/usr/bin/env bash
# Times the whole program writing the listing for the range -70..70 (108580 exercises, 32 MB)
# with its input exhausted and its output going to a file, against cat writing the same bytes.
# Needs hyperfine (apt-get install hyperfine) and a release build (cmake --workflow --preset test).
set -euo pipefail
program=${1:-build/release/app/aufgabengenerator}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'j\n1\n2\n3\n-1\n5\n7\n-70\n70\n' > "$work/input"
"$program" < "$work/input" > "$work/listing"
grep -q '^Es gibt 108580 Aufgaben zum Ueben$' "$work/listing"
hyperfine -N --warmup 5 --runs 40 \
  --prepare "rm -f $work/out" "sh -c '$program < $work/input > $work/out'" \
  --prepare "rm -f $work/copy" "sh -c 'cat $work/listing > $work/copy'"
