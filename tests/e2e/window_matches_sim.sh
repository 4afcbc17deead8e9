#!/usr/bin/env bash
# The real window and the simulator show the same thing at the same point: the same first
# screen of the opening (frames, background, text), and the same screens after the same taps.
# Text appears at once (text speed 0) so that wall-clock timing of the real window cannot
# matter; everything timed has long finished when a screenshot is taken.
set -euo pipefail
game=$1
sim=$2
root=$3
work=$(mktemp -d)
. "$root/tests/e2e/lib/window.bash"
trap 'window_cleanup; rm -rf "$work"' EXIT

same_settings "$sim" "$work"

# The simulator: taps at ticks 300 and 330, one more at 450 (the background changes after the
# third message); screenshots well after each point.
cat >"$work/taps" <<'TAPS'
300 tap 300 460
330 tap 300 460
450 tap 300 460
480 tap 300 460
TAPS
"$sim" --workdir "$work/sim" --start story --scenario scenarios/opening.json --ticks 600 --input "$work/taps" \
  --screenshot 290:"$work/sim-1.png" --screenshot 440:"$work/sim-2.png" --screenshot 590:"$work/sim-3.png" \
  2>"$work/sim.log"

start_display

cd "$work/real"
launch_game_with "$work/real.log" "$game" --scenario scenarios/opening.json

shot() { import -window "$window" "$work/real-$1.png"; }
click() { xdotool mousemove --window "$window" 300 460 click 1; sleep 0.5; }
# Pixels that differ by more than anti-aliasing noise; a tenth of a percent of the screen at most.
same() {
  local diff
  diff=$(compare -metric AE -fuzz 12% "$work/real-$1.png" "$work/sim-$1.png" "$work/diff-$1.png" 2>&1 || true)
  if ! [[ "$diff" =~ ^[0-9]+$ ]] || [ "$diff" -gt 518 ]; then
    echo "point $1: the real window differs from the simulator in $diff pixels"
    identify "$work/real-$1.png" "$work/sim-$1.png" || true
    cp "$work/real-$1.png" "$work/sim-$1.png" "$work/diff-$1.png" /tmp/ 2>/dev/null || true
    echo "(copies left in /tmp/real-$1.png, /tmp/sim-$1.png, /tmp/diff-$1.png)"
    exit 1
  fi
}

sleep 5
shot 1
same 1
click
click
sleep 1.5
shot 2
same 2
click
click
sleep 1.5
shot 3
same 3
echo "the real window matches the simulator at three points"
