#!/usr/bin/env bash
# An event picture in the real window and in the simulator: Yuiko's confession scene from its
# start (its two lead-in lines, its animation, then the picture under her closing line and the
# picture's own line), compared screen by screen; the real game streams the scene's music
# (Yuiko's theme) on its audio device meanwhile.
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
# Two lead-in lines (taps on the message), the animation's next button, two closing lines.
cat >"$work/taps" <<'TAPS'
100 tap 690 470
160 tap 690 470
220 tap 736 506
280 tap 690 470
TAPS
"$sim" --workdir "$work/sim" --start story --scenario scenarios/scene_yuiko.json --label yuiko_confession \
  --vars "$work/vars.json" --ticks 340 --input "$work/taps" \
  --screenshot 95:"$work/sim-0.png" --screenshot 155:"$work/sim-1.png" \
  --screenshot 275:"$work/sim-2.png" --screenshot 335:"$work/sim-3.png" \
  --state-at 215:"$work/sim-anim.json" --state-at 275:"$work/sim-2.json" --state-at 335:"$work/sim-3.json" \
  2>"$work/sim.log"
jq -e '.state == 1' "$work/sim-anim.json" >/dev/null ||
  { echo "the simulator is not in the scene's animation"; jq -c '{state, message}' "$work/sim-anim.json"; exit 1; }
for k in 2 3; do
  jq -e '.scene == "story" and .background == "ev_yuiko_confession" and .message != ""' "$work/sim-$k.json" >/dev/null ||
    { echo "screen $k of the simulator does not show the event picture"; jq -c '{scene, background, message}' "$work/sim-$k.json"; exit 1; }
done

start_display
cd "$work/real"
launch_game_with "$work/real.log" "$game" --scenario scenarios/scene_yuiko.json --label yuiko_confession \
  --vars "$work/vars.json"
for k in 0 1; do
  compare_with_sim "$k"
  xdotool mousemove --window "$window" 690 470 click 1
done
# The animation plays (its frames run on their own clock, so they are not compared): leave it.
sleep 1
xdotool mousemove --window "$window" 736 506 click 1
for k in 2 3; do
  compare_with_sim "$k"
  xdotool mousemove --window "$window" 690 470 click 1
done
grep -q "Loaded audio to memory: bgm_yuiko" "$work/real.log" ||
  { echo "the real game did not load the scene's music"; cat "$work/real.log"; exit 1; }
if grep -E "Failed to (decode|create) BGM|BGM not found" "$work/real.log"; then
  echo "the real game could not play the scene's music"; exit 1
fi
echo "the real window shows the event picture as the simulator does, with its music"
