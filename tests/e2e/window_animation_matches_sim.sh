#!/usr/bin/env bash
# An animation scene in the real window looks as it does in the simulator: the characters'
# layers over the background, the switches screen of the panel, and the zoom view. The real
# window runs on the wall clock, so its screenshot is compared with the simulator's pictures
# of every frame of the animation's cycle and must match one of them. Layer switch 2 is turned
# off first: it gates the picture triggers, whose random pictures could not match.
set -euo pipefail
game=$1
sim=$2
root=$3
work=$(mktemp -d)
. "$root/tests/e2e/lib/window.bash"
trap 'window_cleanup; rm -rf "$work"' EXIT
scenario=scenarios/scene_aya.json
label=aya_warmup

same_settings "$sim" "$work"

# The sheets have 12 frames at 10 fps, synchronised: a cycle is 72 ticks, a frame 6. One
# screenshot in the middle of each frame, before and after the zoom is switched on.
{
  echo "60 tap 300 460"  # the message, then animation mode
  echo "120 tap 832 64"  # layer switch 2 off
  echo "400 tap 928 450" # zoom
} >"$work/taps"
shots=()
for k in $(seq 0 11); do
  shots+=(--screenshot "$((303 + 6 * k)):$work/sim-normal-$k.png" --screenshot "$((603 + 6 * k)):$work/sim-zoom-$k.png")
done
"$sim" --workdir "$work/sim" --start story --scenario "$scenario" --label "$label" --ticks 700 \
  --input "$work/taps" "${shots[@]}" 2>"$work/sim.log"

start_display
cd "$work/real"
launch_game_with "$work/real.log" "$game" --scenario "$scenario" --label "$label"

click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.7; }
# The fewest differing pixels between the real window now and any frame of the cycle.
closest() {
  import -window "$window" "$work/real-$1.png"
  local best=999999 diff
  for k in $(seq 0 11); do
    diff=$(compare -metric AE -fuzz 12% "$work/real-$1.png" "$work/sim-$1-$k.png" null: 2>&1 || true)
    [[ "$diff" =~ ^[0-9]+$ ]] && [ "$diff" -lt "$best" ] && best=$diff
  done
  echo "$best"
}
# A screenshot may catch the window between two frames on a loaded machine; a few tries, a
# little apart, must give one that matches.
check() {
  local best=999999 try result
  for try in 1 2 3 4 5; do
    result=$(closest "$1")
    [ "$result" -lt "$best" ] && best=$result
    [ "$best" -le 518 ] && break
    sleep 0.13
  done
  echo "$1 view: the closest simulator frame differs in $best pixels"
  if [ "$best" -gt 518 ]; then
    echo "$1 view: the real window differs from every simulator frame in at least $best pixels"
    cp "$work/real-$1.png" /tmp/real-anim-$1.png 2>/dev/null || true
    cp "$work/sim-$1-0.png" /tmp/sim-anim-$1-0.png 2>/dev/null || true
    exit 1
  fi
}

sleep 3
click 300 460
sleep 1
click 832 64
sleep 1
check normal
click 928 450
sleep 1
check zoom
echo "the real window's animation scene matches the simulator's frames, normal and zoomed"
