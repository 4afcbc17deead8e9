#!/usr/bin/env bash
# The real executable in a real (virtual) X display: a 960x540 window titled Velmora opens,
# shows the black start screen, and the log carries the start-up lines in the game's format.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT

display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

cd "$work"
SDL_AUDIODRIVER=dummy "$game" 2>"$work/log" &
pid=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --name '^Velmora$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no window titled Velmora"; cat "$work/log"; exit 1; }
sleep 1
geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')
[ "$geometry" = "960x540" ] || { echo "window is $geometry, want 960x540"; exit 1; }

import -window "$window" "$work/shot.png"
# The start screen is black: the brightest pixel of the window is black.
max=$(convert "$work/shot.png" -colorspace Gray -format '%[fx:maxima]' info:)
[ "$max" = "0" ] || { echo "start screen is not black (max $max)"; exit 1; }

kill "$pid"
wait "$pid" || true
prefix='^[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} '
grep -Eq "${prefix}Loaded [0-9]+ recall scenes$" "$work/log" || { echo "start-up log missing"; cat "$work/log"; exit 1; }
if grep -Ev "$prefix" "$work/log" | grep -q .; then echo "log lines without the time prefix:"; grep -Ev "$prefix" "$work/log"; exit 1; fi
echo "window check passed"
