#!/usr/bin/env bash
# The content check passes on the built-in tree, and fails with its report on a broken one.
set -euo pipefail
sim=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! "$sim" --lint >"$work/report" 2>"$work/log"; then
  echo "the content check fails on the built-in tree:"
  cat "$work/report" "$work/log"
  exit 1
fi

mkdir -p "$work/broken/scenarios"
printf '[{"command": "jump", "target": "nowhere"}]' >"$work/broken/scenarios/opening.json"
status=0
"$sim" --lint --content "$work/broken" >"$work/report" 2>"$work/log" || status=$?
[ "$status" -eq 1 ] || { echo "a broken tree gave exit status $status, want 1"; cat "$work/log"; exit 1; }
grep -qxF "scenarios/opening.json [0]: jump: target label 'nowhere' not found in scenarios/opening.json" "$work/report" ||
  { echo "the report lacks the broken jump:"; cat "$work/report"; exit 1; }

# Scripts that load themselves, pictures damaged past their header and messages too long for the
# window are found before play.
fixtures=$3/tests/fixtures/lint
for case in "loop_self_load|scenarios/lint_self.json [0]: runs in a loop that never waits" \
  "loop_mutual_load|scenarios/lint_ping.json [0]: runs in a loop that never waits" \
  "broken_pictures|backgrounds/lint_cut.png: does not decode: png: damaged PNG" \
  "texts_fit|scenarios/lint_fit.json [2]: text: zh-TW message takes 5 lines at width 544, but the window has room for 4"; do
  fixture=${case%%|*} line=${case#*|}
  status=0
  "$sim" --lint --overlay "$fixtures/$fixture" >"$work/report" 2>"$work/log" || status=$?
  [ "$status" -eq 1 ] || { echo "$fixture gave exit status $status, want 1"; cat "$work/log"; exit 1; }
  grep -qF "$line" "$work/report" || { echo "the report on $fixture lacks '$line':"; cat "$work/report"; exit 1; }
done
"$sim" --lint --overlay "$fixtures/loops_that_wait" >"$work/report" 2>"$work/log" ||
  { echo "loops that wait were reported:"; cat "$work/report"; exit 1; }
