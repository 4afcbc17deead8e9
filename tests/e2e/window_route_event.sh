#!/usr/bin/env bash
# A route event in the real window and in the simulator, from the same variables: Yuiko's June
# evening at Café Nagisa (standing picture, face pictures, the player's names and her call name
# in the text), compared screen by screen after the same taps, up to its first choice.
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
{"player_last_name": "Sato", "player_first_name": "Kai", "yuiko_call_name": "Yui", "money": 400000,
 "yuiko_scenario": 3, "yuiko_progress": 5, "time_of_day": "evening",
 "numbers": {"month": 3, "season": 1}, "flags": {"opening_2_done": true, "opening_done": true}}
VARS
# Taps well apart (text is whole at once); a screenshot before the next tap.
taps=(100 160 220 280 340)
: >"$work/taps"
shots=()
for k in "${!taps[@]}"; do
  echo "${taps[$k]} tap 690 470" >>"$work/taps"
  shots+=(--screenshot "$((taps[k] - 5)):$work/sim-$k.png")
done
"$sim" --workdir "$work/sim" --start story --scenario scenarios/yuiko.json --label yuiko_4 --vars "$work/vars.json" \
  --ticks 400 --input "$work/taps" "${shots[@]}" --state-at 95:"$work/sim-first.json" 2>"$work/sim.log"
jq -e '.scene == "story" and .language == "en" and .message != "" and .game_variables.yuiko_scenario == 3' \
  "$work/sim-first.json" >/dev/null ||
  { echo "the simulator is not in the event"; jq -c '{scene, language, message}' "$work/sim-first.json"; exit 1; }

start_display
cd "$work/real"
launch_game_with "$work/real.log" "$game" --scenario scenarios/yuiko.json --label yuiko_4 --vars "$work/vars.json"
for k in "${!taps[@]}"; do
  compare_with_sim "$k"
  xdotool mousemove --window "$window" 690 470 click 1
done
echo "the real window matches the simulator through the first screens of a route event"
