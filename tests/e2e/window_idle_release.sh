#!/usr/bin/env bash
# Pictures not shown and sound files not played for a minute are let go, and decoded again when
# shown again (the fonts' pages, let go as well, are read again for the title's text): from a fresh
# start the game goes through the logo, the language choice and the title into the opening,
# stays there past a minute (the logo and the title's background are released, the log says
# so), then returns to the title through the config window. The title shown again is the one
# shown first, in the simulator and in the real window, which is compared with it.
set -euo pipefail
game=$1
sim=$2
root=$3
work=$(mktemp -d)
. "$root/tests/e2e/lib/window.bash"
trap 'window_cleanup; rm -rf "$work"' EXIT

mkdir -p "$work/real" "$work/sim"
cat >"$work/input" <<'INPUT'
# the logo skipped, English, New Game, names, the opening
60 tap 480 270
120 tap 480 285
180 tap 480 380
240 text Sato
241 key Tab
242 text Kai
300 key Enter
# more than a minute on: the config window, back to the title
4300 key Escape
4360 tap 382 485
INPUT
"$sim" --workdir "$work/sim" --ticks 4500 --input "$work/input" --screenshot 170:"$work/sim-first-title.png" \
  --screenshot 4450:"$work/sim-title.png" --state-at 4250:"$work/sim-story.json" --state-out "$work/sim.json" \
  2>"$work/sim.log"
jq -e '.scene == "story"' "$work/sim-story.json" >/dev/null || { echo "the simulator is not in the opening"; exit 1; }
jq -e '.scene == "title"' "$work/sim.json" >/dev/null || { echo "the simulator did not return to the title"; exit 1; }
released() { sed -n 's/.*\(Released [0-9]* \(cached pictures\|sound files\) .*\)/\1/p' "$1"; }
released "$work/sim.log" >"$work/sim-released"
grep -q "Released 1 cached pictures ([0-9]* KiB) not shown for 60 s" "$work/sim-released" ||
  { echo "the simulator released no picture after a minute"; grep Released "$work/sim.log"; exit 1; }
grep -q "Released 1 sound files ([0-9]* KiB) not played for 60 s" "$work/sim-released" ||
  { echo "the simulator released no sound file after a minute"; grep Released "$work/sim.log"; exit 1; }
cmp -s "$work/sim-first-title.png" "$work/sim-title.png" ||
  { echo "the title decoded again differs from the first"; exit 1; }

start_display
cd "$work/real"
launch_game_with "$work/real.log" "$game" --input "$work/input" --ticks 6000
# The title looks the same both times: first wait until the opening has been on for a minute.
for _ in $(seq 1500); do
  [ "$(released "$work/real.log" | wc -l)" -ge "$(wc -l <"$work/sim-released")" ] && break
  kill -0 "$pid" 2>/dev/null || { echo "the game ended early"; cat "$work/real.log"; exit 1; }
  sleep 0.1
done
released "$work/real.log" | diff -u "$work/sim-released" - ||
  { echo "the real window released other pictures or sound files than the simulator"; exit 1; }
COMPARE_WAIT=60 compare_with_sim title
grep -q "Warning\|Failed" "$work/real.log" && { echo "warnings in the log:"; grep "Warning\|Failed" "$work/real.log"; exit 1; }
echo "pictures and sound files not used for a minute are released, and the title is shown again as before"
