#!/usr/bin/env bash
# Times aufgabenblatt writing a whole pool in every form into a pipe, against cat passing the
# same number of bytes through a pipe, and prints one row per form and range: the bytes, both
# times (the best of RUNS runs) and their ratio.
# Usage: tools/sheet_vs_cat.sh [AUFGABENBLATT] [RANGES] [FORMS] [RUNS]
#   defaults: build/release/sheet/aufgabenblatt "200 300" "text markdown json html latex moodle
#   uebung" 3
set -euo pipefail
program=${1:-build/release/sheet/aufgabenblatt}
ranges=${2:-200 300}
forms=${3:-text markdown json html latex moodle uebung}
runs=${4:-3}

# The best wall time of `runs` runs of a shell command, in seconds.
best_of() {
  local best="" start end took
  for _ in $(seq "$runs"); do
    start=$(date +%s.%N)
    sh -c "$1"
    end=$(date +%s.%N)
    took=$(echo "$end - $start" | bc)
    if [ -z "$best" ] || [ "$(echo "$took < $best" | bc)" = 1 ]; then best=$took; fi
  done
  echo "$best"
}

printf '%-9s %6s %14s %10s %10s %7s\n' form range bytes program cat ratio
for range in $ranges; do
  for form in $forms; do
    run="$program --anzahl 1000000000000 --seed 1 --grenzen=-$range,$range --format $form 2> /dev/null"
    bytes=$(sh -c "$run" | wc -c)
    program_time=$(best_of "$run | cat > /dev/null")
    cat_time=$(best_of "head -c $bytes /dev/zero | cat > /dev/null")
    printf '%-9s %6s %14s %9.2fs %9.2fs %6.1fx\n' "$form" "±$range" "$bytes" "$program_time" \
      "$cat_time" "$(echo "$program_time / $cat_time" | bc -l)"
  done
done
