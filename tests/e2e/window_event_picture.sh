#!/usr/bin/env bash
# An event picture in the real window and in the simulator: the close of Yuiko's confession scene
# (the picture under her closing line, then the picture's own line), compared screen by screen.
set -euo pipefail
game=$1
sim=$2
root=$3
work=$(mktemp -d)
. "$root/tests/e2e/lib/window.bash"
trap 'window_cleanup; rm -rf "$work"' EXIT

same_settings "$sim" "$work"
for f in "$work/real/savedata/settings.json" "$work/sim/savedata/settings.json"; do
  sed -i -E 's/"language": "[^"]*"/"language": "en"/' "$f"
done
cat >"$work/vars.json" <<'VARS'
{"player_last_name": "Sato", "player_first_name": "Kai", "yuiko_scenario": 8, "yuiko_progress": 12,
 "time_of_day": "morning", "numbers": {"month": 10, "season": 3},
 "flags": {"opening_2_done": true, "opening_done": true}}
VARS
taps=(100 160)
: >"$work/taps"
shots=()
for k in "${!taps[@]}"; do
  echo "${taps[$k]} tap 690 470" >>"$work/taps"
  shots+=(--screenshot "$((taps[k] - 5)):$work/sim-$k.png")
done
"$sim" --workdir "$work/sim" --start story --scenario scenarios/scene_yuiko.json --label yuiko_confession_picture \
  --vars "$work/vars.json" --ticks 200 --input "$work/taps" "${shots[@]}" \
  --state-at 95:"$work/sim-0.json" --state-at 155:"$work/sim-1.json" 2>"$work/sim.log"
for k in 0 1; do
  jq -e '.scene == "story" and .background == "ev_yuiko_confession" and .message != ""' "$work/sim-$k.json" >/dev/null ||
    { echo "screen $k of the simulator does not show the event picture"; jq -c '{scene, background, message}' "$work/sim-$k.json"; exit 1; }
done

start_display
cd "$work/real"
launch_game_with "$work/real.log" "$game" --scenario scenarios/scene_yuiko.json --label yuiko_confession_picture \
  --vars "$work/vars.json"
for k in "${!taps[@]}"; do
  compare_with_sim "$k"
  xdotool mousemove --window "$window" 690 470 click 1
done
echo "the real window shows the event picture as the simulator does"
