#!/usr/bin/env bash
# The real window plays a file of scripted input as the simulator does: the same taps, wheel
# and keys at the same updates bring it to the same screen (the backlog opened over the
# opening's third message, then closed, and the settings window opened with Escape); --ticks
# ends the game by itself after that many updates, its files written.
set -euo pipefail
game=$1
sim=$2
root=$3
work=$(mktemp -d)
. "$root/tests/e2e/lib/window.bash"
trap 'window_cleanup; rm -rf "$work"' EXIT

same_settings "$sim" "$work"
cat >"$work/input" <<'INPUT'
# two messages on, the backlog opened by the wheel and closed by a right click
300 tap 300 460
330 tap 300 460
360 wheel 1
400 rightclick 300 300
# the settings window, by its key
430 key Escape
INPUT
"$sim" --workdir "$work/sim" --start story --scenario scenarios/opening.json --ticks 600 --input "$work/input" \
  --screenshot 350:"$work/sim-message.png" --screenshot 599:"$work/sim-settings.png" \
  --state-out "$work/sim.json" 2>"$work/sim.log"
jq -e '.scene == "story"' "$work/sim.json" >/dev/null || { echo "the simulator left the story"; exit 1; }

start_display
cd "$work/real"
# Long enough that the screenshots are taken well before the end.
launch_game_with "$work/real.log" "$game" --scenario scenarios/opening.json --input "$work/input" --ticks 3600
# The settings window shows from update 430 on: seven seconds and more on a loaded machine.
COMPARE_WAIT=30 compare_with_sim settings
# The first point is past already; it is checked from a second run that stops there.
stop_game
head -n 3 "$work/input" >"$work/first"
launch_game_with "$work/real-2.log" "$game" --scenario scenarios/opening.json --input "$work/first" --ticks 3600
compare_with_sim message
stop_game

# --ticks: the game ends on its own, successfully, after the given number of updates.
launch_game_with "$work/real-3.log" "$game" --ticks 120
for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  echo "the game still runs 30 s after a start with --ticks 120"
  exit 1
fi
wait "$pid" && rc=0 || rc=$?
pid=
[ "$rc" = 0 ] || { echo "the game ended with $rc after --ticks"; cat "$work/real-3.log"; exit 1; }
grep -q "First frame presented" "$work/real-3.log" || { echo "no frame presented before the end"; exit 1; }

# A script that cannot be read is refused before the window opens.
printf '10 jump 1 2\n' >"$work/bad"
if "$game" --input "$work/bad" 2>"$work/bad.log"; then
  echo "a bad input script was accepted"
  exit 1
fi
grep -q "velmora: --input:" "$work/bad.log" || { echo "no error names --input"; cat "$work/bad.log"; exit 1; }
echo "the real window plays scripted input as the simulator does"
