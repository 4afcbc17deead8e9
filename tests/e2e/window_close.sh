#!/usr/bin/env bash
# The real executable: Ctrl held skips messages of the opening (their read marks wait for the
# next save), then the window is closed (SIGTERM, which SDL turns into a quit as a window close
# is); the game ends at once with every mark on disk.
set -euo pipefail
game=$1
sim=$2
root=$3
work=$(mktemp -d)
. "$root/tests/e2e/lib/window.bash"
trap 'window_cleanup; rm -rf "$work"' EXIT
same_settings "$sim" "$work"
sed -i 's/"text_speed": 0/"text_speed": 3/; s/"language_selected": false/"language_selected": true/' \
  "$work/real/savedata/settings.json"

start_display
cd "$work/real"
launch_game_with "$work/real.log" "$game" --scenario scenarios/opening.json
sleep 1
xdotool mousemove --window "$window" 300 200 keydown ctrl
sleep 1.5
xdotool keyup ctrl
sleep 0.3
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || { echo "the game ended with $status"; cat "$work/real.log"; exit 1; }
marks=$(jq '.read_messages | length' savedata/read_history.json)
[ "$marks" -ge 3 ] || { echo "only $marks read marks on disk after skipping with Ctrl"; cat "$work/real.log"; exit 1; }
echo "Ctrl skipped $marks messages and closing the window kept their read marks"
