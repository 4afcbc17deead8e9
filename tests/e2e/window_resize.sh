#!/usr/bin/env bash
# The real executable in a window of other sizes: F11 and Alt+Enter toggle full screen (the
# choice kept in settings.json; with no window manager in the virtual display the window itself
# stays as it is), the pointer hides after three seconds still in full screen only, and at 1.5
# times the size, then letterboxed in a window of another shape, clicks still land on the
# choices under the pointer. The scaled window, brought back to the
# game's own size, shows what the simulator shows.
set -euo pipefail
game=$1
sim=$2
root=$3
work=$(mktemp -d)
. "$root/tests/e2e/lib/window.bash"
trap 'window_cleanup; rm -rf "$work"' EXIT
same_settings "$sim" "$work"
sed -i 's/"language": "[a-zA-Z-]*"/"language": "en"/; s/"language_selected": false/"language_selected": true/' \
  "$work/real/savedata/settings.json" "$work/sim/savedata/settings.json"

# The simulator: the home menu, then its activities after the second choice.
printf '30 tap 132 454\n' >"$work/input"
"$sim" --workdir "$work/sim" --scenario scenarios/jitaku.json --start story --label jt_menu --ticks 60 \
  --input "$work/input" --screenshot 20:"$work/sim-menu.png" --screenshot 55:"$work/sim-activities.png" 2>/dev/null

XVFB_SCREEN=1600x900x24 start_display
cd "$work/real"
launch_game_with "$work/real.log" "$game" --scenario scenarios/jitaku.json --label jt_menu
compare_with_sim menu

# The pointer: in a window it stays; in full screen it hides after three seconds without moving
# and shows again when it moves.
probe=$(dirname "$game")/cursor_probe
pointer_becomes() {  # pointer_becomes STATE SECONDS
  for _ in $(seq $(($2 * 10))); do [ "$("$probe")" = "$1" ] && return 0; sleep 0.1; done
  echo "the pointer is $("$probe"), not $1"
  exit 1
}
xdotool mousemove --window "$window" 300 300
sleep 3.5
[ "$("$probe")" = shown ] || { echo "the pointer hid in a window"; exit 1; }

xdotool key F11
for _ in $(seq 50); do grep -q '"fullscreen": true' savedata/settings.json && break; sleep 0.1; done
grep -q 'Full screen: on' "$work/real.log" || { echo "F11 did not turn full screen on"; cat "$work/real.log"; exit 1; }
grep -q '"fullscreen": true' savedata/settings.json || { echo "full screen not kept in the settings"; exit 1; }
xdotool mousemove --window "$window" 310 300
pointer_becomes shown 2
sleep 1.5
[ "$("$probe")" = shown ] || { echo "the pointer hid before three seconds"; exit 1; }
pointer_becomes hidden 5
xdotool mousemove --window "$window" 320 300
pointer_becomes shown 2
xdotool key F11
for _ in $(seq 50); do grep -q 'Full screen: off' "$work/real.log" && break; sleep 0.1; done
grep -q 'Full screen: off' "$work/real.log" || { echo "F11 again did not leave full screen"; exit 1; }
sleep 0.5
! grep -q '"fullscreen"' savedata/settings.json || { echo "leaving full screen was not kept"; exit 1; }

# One and a half times the size: the second choice (x 132, y 454 in the game) at 198, 681.
xdotool windowmove "$window" 0 0 windowsize "$window" 1440 810
sleep 1
xdotool mousemove --window "$window" 198 681 click 1
for _ in $(seq 50); do grep -q 'Choice selected: .*Activities' "$work/real.log" && break; sleep 0.1; done
grep -q 'Choice selected: .*Activities' "$work/real.log" ||
  { echo "a click at 1.5 times the size missed the second choice"; grep 'Choice' "$work/real.log"; exit 1; }
sleep 1
import -window "$window" "$work/big.png"
size=$(identify -format '%wx%h' "$work/big.png")
[ "$size" = 1440x810 ] || { echo "the window is $size, not 1440x810"; exit 1; }
# Scaled back to 960 x 540 it is the simulator's picture, give or take the smoothing.
convert "$work/big.png" -resize 960x540! "$work/real-activities.png"
diff=$(compare -metric AE -fuzz 25% "$work/real-activities.png" "$work/sim-activities.png" null: 2>&1 || true)
echo "activities at 1.5 times: $diff pixels differ from the simulator"
[[ "$diff" =~ ^[0-9]+$ ]] && [ "$diff" -le 2592 ] || { cp "$work"/*.png /tmp/ 2>/dev/null || true; exit 1; }

# A window of another shape: 1200 x 800 shows the picture at 1.25 times between bars of 62 pixels
# above and below; the first activity (x 132, y 426) is at 165, 595.
xdotool windowsize "$window" 1200 800
sleep 1
xdotool mousemove --window "$window" 165 595 click 1
for _ in $(seq 50); do grep -q 'Choice selected: .*Work at the harbour office' "$work/real.log" && break; sleep 0.1; done
grep -q 'Choice selected: .*Work at the harbour office' "$work/real.log" ||
  { echo "a click in the letterboxed window missed the first activity"; grep 'Choice' "$work/real.log"; exit 1; }
# Alt+Enter is the other full-screen key, and not an Enter for the game.
xdotool key alt+Return
for _ in $(seq 50); do [ "$(grep -c 'Full screen: on' "$work/real.log")" -ge 2 ] && break; sleep 0.1; done
[ "$(grep -c 'Full screen: on' "$work/real.log")" -ge 2 ] || { echo "Alt+Enter did not turn full screen on"; exit 1; }
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
echo "the real window scales, letterboxes and keeps its clicks in place"
