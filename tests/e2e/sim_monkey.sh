#!/usr/bin/env bash
# A short soak: random taps, drags, touches, wheel, keys, text and compositions over the whole
# game from a fresh start, on a few seeds. No run may fail, get stuck in one place, or log an
# error; together they must get past the front into the story and onto the map.
set -euo pipefail
sim=$2
ticks=${MONKEY_TICKS:-6000}
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
visited=
for seed in 1 2 3; do
  dir=$work/$seed
  mkdir -p "$dir"
  "$sim" --workdir "$dir" --monkey "$seed" --ticks "$ticks" >"$dir/report" 2>"$dir/log" ||
    { echo "monkey $seed failed"; tail -n 40 "$dir/log"; exit 1; }
  cat "$dir/report"
  grep -q "^monkey $seed: $ticks ticks; scenes visited:" "$dir/report" || { echo "monkey $seed: no report"; exit 1; }
  if grep -E "Error|error:|runtime error|AddressSanitizer|panic" "$dir/log"; then
    echo "monkey $seed: errors in the log"
    exit 1
  fi
  visited="$visited $(cat "$dir/report")"
done
for scene in title name_input story map; do
  grep -q " $scene [0-9]" <<<"$visited" || { echo "no run reached the $scene scene"; exit 1; }
done
echo "the monkeys played $ticks ticks each without a fault"
