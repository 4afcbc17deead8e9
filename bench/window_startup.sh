#!/usr/bin/env bash
# Start-up and memory of the real executable under Xvfb: the time from launch to its window and
# to the first frame that is not black (the logo fading in), the CPU spent until then, and the
# resident memory after a few seconds on the logo and after playing into the opening.
# Usage: bench/window_startup.sh build/velmora [runs]
set -euo pipefail
game=$(realpath "$1")
runs=${2:-5}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d)
. "$root/tests/e2e/lib/window.bash"
trap 'window_cleanup; rm -rf "$work"' EXIT
start_display
now() { date +%s.%N; }
kib() { awk -v k="$2" '$1 == k":" {print $2}' "/proc/$1/status"; }
ticks=$(getconf CLK_TCK)
for run in $(seq "$runs"); do
  dir=$work/$run
  mkdir -p "$dir/savedata"
  printf '{"language": "en", "language_selected": true}' >"$dir/savedata/settings.json"
  cd "$dir"
  t0=$(now)
  launch_game "$game" "$dir/log"
  t1=$(now)
  # The first frame with any light in it.
  for _ in $(seq 400); do
    import -window "$window" "$dir/shot.png" 2>/dev/null || true
    [ "$(convert "$dir/shot.png" -format '%[fx:maxima]' info: 2>/dev/null || echo 0)" != 0 ] && break
  done
  t2=$(now)
  cpu=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep 3
  logo=$(kib "$pid" VmRSS)
  # Into the opening: skip the logo, New Game, default names, a few messages.
  for point in "480 270" "480 380"; do
    xdotool mousemove --window "$window" $point click 1
    sleep 1.2
  done
  xdotool key Return
  sleep 2
  for _ in 1 2 3 4 5 6; do
    xdotool mousemove --window "$window" 300 460 click 1
    sleep 0.5
  done
  story=$(kib "$pid" VmRSS)
  # The game's own figure: from its statics to the first present, without the screenshots' lag.
  first=$(sed -n 's/.*First frame presented \([0-9.]*\) s after start.*/\1/p' "$dir/log" | head -n 1)
  peak=$(kib "$pid" VmHWM)
  awk -v w="$(echo "$t1 - $t0" | bc)" -v f="$(echo "$t2 - $t0" | bc)" -v c="$cpu" -v t="$ticks" \
    -v l="$logo" -v s="$story" -v p="$peak" -v r="$run" -v x="${first:-nan}" 'BEGIN {
      printf "run %d: window %.2f s, first present %.3f s (game log), first non-black frame %.2f s (%.2f s CPU); resident %.0f MiB on the logo, %.0f MiB in the opening, peak %.0f MiB\n",
        r, w, x, f, c / t, l / 1024, s / 1024, p / 1024 }'
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
  cd "$work"
done
