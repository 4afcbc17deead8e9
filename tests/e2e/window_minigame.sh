#!/usr/bin/env bash
# The real window plays the training minigame from the home menu: twelve clicks in the ten
# seconds, then the result. The result screen (gauge, the animation frame the clicks stepped to,
# the earned points and the level text) is compared with the simulator's after the same clicks.
# The training sheet is large enough to be kept packed frame by frame, so the frame on the result
# screen is one the real window unpacked.
set -euo pipefail
game=$1
sim=$2
root=$3
work=$(mktemp -d)
. "$root/tests/e2e/lib/window.bash"
trap 'window_cleanup; rm -rf "$work"' EXIT

same_settings "$sim" "$work"
printf '{"max_fighting_level": 3, "max_massage_level": 3}' >"$work/vars.json"
activities="100 458"
training="100 458"
greeting="300 400"
challenge="100 430"
pad="300 200"

{
  echo "10 tap $activities"
  echo "20 tap $training"
  echo "30 tap $greeting"
  echo "40 tap $challenge"
  for i in $(seq 1 12); do echo "$((240 + 15 * i)) tap $pad"; done
} >"$work/taps"
"$sim" --workdir "$work/sim" --start story --scenario scenarios/jitaku.json --label jt_menu --vars "$work/vars.json" \
  --input "$work/taps" --ticks 1000 --screenshot 999:"$work/sim-result.png" --state-out "$work/sim-end.json" \
  2>"$work/sim.log"
jq -e '.minigame.kind == "kintora" and .minigame.click_count == 12 and .minigame.phase == 3' "$work/sim-end.json" \
  >/dev/null || { echo "the simulator is not on the training result"; jq -c .minigame "$work/sim-end.json"; exit 1; }

start_display
cd "$work/real"
click() { xdotool mousemove --window "$window" $1 click 1; sleep "${2:-0.7}"; }
launch_game_with "$work/real.log" "$game" --scenario scenarios/jitaku.json --label jt_menu --vars "$work/vars.json"
sleep 1.5
click "$activities"
click "$training"
click "$greeting"
click "$challenge" 4.5 # the three-second countdown
for _ in $(seq 1 12); do click "$pad" 0.25; done
sleep 9 # the rest of the ten seconds
import -window "$window" "$work/real-result.png"
diff=$(compare -metric AE -fuzz 12% "$work/real-result.png" "$work/sim-result.png" null: 2>&1 || true)
echo "training result: the real window differs from the simulator in $diff pixels"
if ! [[ "$diff" =~ ^[0-9]+$ ]] || [ "$diff" -gt 518 ]; then
  cp "$work/real-result.png" /tmp/real-training.png 2>/dev/null || true
  cp "$work/sim-result.png" /tmp/sim-training.png 2>/dev/null || true
  cat "$work/real.log"
  exit 1
fi
grep -q "Packed sheet minigame/kintora_anime" "$work/real.log" ||
  { echo "the real window did not draw the training sheet from its packed frames"; exit 1; }
echo "the real window plays the training minigame like the simulator"
