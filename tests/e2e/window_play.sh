#!/usr/bin/env bash
# The real executable in a real (virtual) X display, used as a player would: a 960x540 window
# titled Velmora opens (here straight on the opening story), clicks advance the text, and the log carries the
# start-up lines in the game's format.
set -euo pipefail
game=$1
root=$3
work=$(mktemp -d)
. "$root/tests/e2e/lib/window.bash"
trap 'window_cleanup; rm -rf "$work"' EXIT

start_display

cd "$work"
launch_game_with "$work/log" "$game" --scenario scenarios/opening.json
sleep 1
geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')
[ "$geometry" = "960x540" ] || { echo "window is $geometry, want 960x540"; exit 1; }

# The message area of the window (704 x 144 at y 396), where the text changes.
shot() { import -window "$window" -crop 704x144+0+396 +repage "$work/$1.png"; }
differs() { [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true)" != "0" ]; }
click() { xdotool mousemove --window "$window" 300 460 click 1; sleep 0.4; }

sleep 2
shot first
click  # completes the first message
click  # advances to the second
sleep 2
shot second
click
click
sleep 2
shot third
differs first second || { echo "clicks did not change the message"; exit 1; }
differs second third || { echo "clicks did not change the message again"; exit 1; }
# Text is drawn: the message area is not one flat colour.
colours=$(convert "$work/second.png" -format '%k' info:)
[ "$colours" -gt 2 ] || { echo "no text in the message area"; exit 1; }

kill "$pid"
wait "$pid" || true
pid=
prefix='^[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} '
grep -Eq "${prefix}Loaded [0-9]+ recall scenes$" "$work/log" || { echo "start-up log missing"; cat "$work/log"; exit 1; }
grep -Eq "${prefix}Renderer: [a-z0-9]+" "$work/log" || { echo "the renderer chosen is not logged"; cat "$work/log"; exit 1; }
grep -Eq "${prefix}Settings saved to: savedata/settings.json$" "$work/log" || { echo "settings not written"; exit 1; }
[ -s "$work/savedata/read_history.json" ] || { echo "no read history written"; exit 1; }
echo "window play check passed"
