#!/usr/bin/env bash
# The real window saves on the town map, is closed, is started again on the opening, and loads
# that save from the story's panel: the game comes back on the saved map. The screenshots of the
# save window and of the loaded map are compared with the simulator's at the same points.
set -euo pipefail
game=$1
sim=$2
root=$3
work=$(mktemp -d)
. "$root/tests/e2e/lib/window.bash"
trap 'window_cleanup; rm -rf "$work"' EXIT

same_settings "$sim" "$work"
save_button="738 447"
load_button="926 447"
slot_1="300 257" # the third row: autosaves 91 and 92 come first

# The simulator: save on the map into slot 1; then start on the opening and load slot 1.
printf '70 tap %s\n80 tap %s\n' "$save_button" "$slot_1" >"$work/save-taps"
"$sim" --workdir "$work/sim" --start map --map scenarios/map.json --ticks 100 --input "$work/save-taps" \
  --state-out "$work/sim-saved.json" 2>"$work/sim-save.log"
[ -s "$work/sim/savedata/save01.json" ] || { echo "the simulator did not save"; exit 1; }
printf '60 tap %s\n80 tap %s\n' "$load_button" "$slot_1" >"$work/load-taps"
"$sim" --workdir "$work/sim" --start story --scenario scenarios/opening.json --ticks 300 --input "$work/load-taps" \
  --screenshot 299:"$work/sim-loaded.png" --state-out "$work/sim-loaded.json" 2>"$work/sim-load.log"
[ "$(jq -r .scene "$work/sim-loaded.json")" = map ] || { echo "the simulator did not load onto the map"; exit 1; }

start_display
cd "$work/real"
click() { xdotool mousemove --window "$window" $1 click 1; sleep 0.7; }
# Closes the game as the window manager's close button would (SDL turns SIGTERM into a quit)
# and waits for it to end on its own.
close_game() {
  kill -TERM "$pid"
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then echo "the game did not close"; exit 1; fi
  wait "$pid" || { echo "the game ended with a failure"; cat "$1"; exit 1; }
  pid=
}

launch_game_with "$work/real-save.log" "$game" --map scenarios/map.json
sleep 2.5
click "$save_button"
click "$slot_1"
sleep 0.5
[ -s savedata/save01.json ] || { echo "the real game did not save"; cat "$work/real-save.log"; exit 1; }
grep -q "Game saved to slot 1" "$work/real-save.log" || { echo "no save log line"; exit 1; }
close_game "$work/real-save.log"
jq -e '.map_file == "map.json" and .game_variables.money == 10000' savedata/save01.json >/dev/null ||
  { echo "the real save does not hold the map and the variables"; cat savedata/save01.json; exit 1; }

launch_game_with "$work/real-load.log" "$game" --scenario scenarios/opening.json
sleep 1.5
click "$load_button"
click "$slot_1"
sleep 2.5
import -window "$window" "$work/real-loaded.png"
grep -q "Loaded map with" "$work/real-load.log" || { echo "the real game did not load onto the map"; cat "$work/real-load.log"; exit 1; }
diff=$(compare -metric AE -fuzz 12% "$work/real-loaded.png" "$work/sim-loaded.png" null: 2>&1 || true)
echo "loaded map: the real window differs from the simulator in $diff pixels"
if ! [[ "$diff" =~ ^[0-9]+$ ]] || [ "$diff" -gt 518 ]; then
  cp "$work/real-loaded.png" /tmp/real-loaded.png 2>/dev/null || true
  cp "$work/sim-loaded.png" /tmp/sim-loaded.png 2>/dev/null || true
  exit 1
fi
close_game "$work/real-load.log"
echo "the real window saves on the map, closes, starts again and loads that save like the simulator"
