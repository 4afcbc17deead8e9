#!/usr/bin/env bash
# The real executable from a fresh start, driven by xdotool as a player would: the logo (a
# click skips it), the language choice (English), the title (New Game), the name input with
# names typed while the game is held still, then the opening. Each screen is compared with the
# simulator's after the same input, and the opening greets the player by the typed names; then
# Escape opens and closes the config window, Space reads on, a right click hides the windows and
# the wheel opens the backlog.
set -euo pipefail
game=$1
sim=$2
root=$3
work=$(mktemp -d)
. "$root/tests/e2e/lib/window.bash"
trap 'window_cleanup; rm -rf "$work"' EXIT

# A fresh start for both: no settings file at all.
mkdir -p "$work/real" "$work/sim"

# The simulator: the same steps, with a screenshot of each screen before the next step. The
# messages type at the default speed and are left to finish on their own, so that the real
# window, whose clock is the wall's, can be compared with them once they are whole.
cat >"$work/input" <<'INPUT'
60 tap 480 270
120 tap 480 285
180 tap 480 380
240 text Sato
241 key Tab
242 text Kai
300 key Enter
1000 tap 300 460
1700 key Escape
1770 key Escape
1780 key Space
2500 rightclick 300 200
2560 tap 300 200
2570 wheel 1
INPUT
"$sim" --workdir "$work/sim" --ticks 2630 --input "$work/input" --screenshot 115:"$work/sim-language.png" \
  --screenshot 170:"$work/sim-title.png" --screenshot 235:"$work/sim-empty-names.png" \
  --screenshot 290:"$work/sim-name.png" --screenshot 990:"$work/sim-first-message.png" \
  --screenshot 1690:"$work/sim-opening.png" --screenshot 1760:"$work/sim-config.png" \
  --screenshot 2490:"$work/sim-space.png" --screenshot 2550:"$work/sim-hidden.png" \
  --screenshot 2620:"$work/sim-backlog.png" --state-at 290:"$work/sim-name.json" \
  --state-at 990:"$work/sim-first.json" --state-at 1690:"$work/sim-opening.json" \
  --state-at 2550:"$work/sim-hidden.json" --state-out "$work/sim-end.json" 2>"$work/sim.log"
jq -e '.is_message_finished' "$work/sim-first.json" >/dev/null || { echo "the first message was not whole at tick 990"; exit 1; }
jq -e '.name_input.last_name == "Sato" and .name_input.first_name == "Kai"' "$work/sim-name.json" >/dev/null ||
  { echo "the simulator did not take the names"; jq -c .name_input "$work/sim-name.json"; exit 1; }
jq -e '.scene == "story" and .is_message_finished and .scenario_file == "opening.json" and (.message | contains("Kai Sato"))' \
  "$work/sim-opening.json" >/dev/null || { echo "the opening does not greet Kai Sato"; jq -c .message "$work/sim-opening.json"; exit 1; }
jq -e '.continue_mark' "$work/sim-opening.json" >/dev/null || { echo "no continue mark on the whole greeting"; exit 1; }
jq -e '.window_hidden' "$work/sim-hidden.json" >/dev/null || { echo "the right click did not hide the windows"; exit 1; }
jq -e --slurpfile o "$work/sim-opening.json" \
  '.is_message_finished and .message != $o[0].message and (.config.visible | not) and .backlog.visible' \
  "$work/sim-end.json" >/dev/null || { echo "Escape twice and Space did not go on to the next message"; exit 1; }

start_display
cd "$work/real"
launch_game "$game" "$work/real.log"
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }

# Each step waits for the simulator's screen before the next input, so a loaded machine that
# shows a screen late never takes a click meant for the next one.
sleep 1
click 480 270 # the logo: skipped, its fade-out takes half a second
compare_with_sim language
click 480 285 # English
compare_with_sim title
click 480 380 # New Game
compare_with_sim empty-names
# The game is held still while the names are typed, as on a machine too busy to keep up: every
# key then reaches it between two ticks, and each must still land in its place (the letters
# after Tab in the given name).
kill -STOP "$pid"
xdotool type --delay 60 Sato
xdotool key Tab
xdotool type --delay 60 Kai
kill -CONT "$pid"
compare_with_sim name
xdotool key Return
compare_with_sim first-message
click 300 460 # the greeting
compare_with_sim opening
xdotool key Escape # the config window, closed again; Space reads on
compare_with_sim config
xdotool key Escape
sleep 0.2
xdotool key space
compare_with_sim space
xdotool mousemove --window "$window" 300 200 click 3 # the right button hides the windows
compare_with_sim hidden
xdotool click 1 # shows them again; the wheel turned up opens the backlog
sleep 0.2
xdotool click 4
compare_with_sim backlog
grep -q '"language": "en"' savedata/settings.json || { echo "the real game did not record English"; exit 1; }
grep -q 'Player name set to: Sato Kai' "$work/real.log" || { echo "the real game did not take the names"; exit 1; }
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
echo "the real window plays the way into the game like the simulator"
