#!/usr/bin/env bash
# CPU the real window spends on a still screen: the game runs under Xvfb with text shown at once,
# settles on its first message, and its CPU time is read from /proc over a measured span.
# Usage: bench/window_idle.sh build/velmora build/velmora-sim [seconds]
set -euo pipefail
game=$(realpath "$1")
sim=$(realpath "$2")
span=${3:-10}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d)
. "$root/tests/e2e/lib/window.bash"
trap 'window_cleanup; rm -rf "$work"' EXIT
"$sim" --workdir "$work" --ticks 1 2>/dev/null
# TEXT_SPEED, SETTLE (seconds before measuring) and LABEL let bench/window_typing.sh measure a
# message while it types instead.
sed -i -E "s/\"text_speed\": [0-9-]+/\"text_speed\": ${TEXT_SPEED:-0}/" "$work/savedata/settings.json"

start_display
cd "$work"
launch_game_with "$work/log" "$game" --scenario scenarios/opening.json
sleep "${SETTLE:-5}" # by default the opening's fade and first message are done
ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(cpu)
sleep "$span"
after=$(cpu)
awk -v b="$before" -v a="$after" -v t="$ticks" -v s="$span" -v label="${LABEL:-still screen}" \
  'BEGIN { printf "%s: %.1f%% of one core (%.3f s CPU in %d s)\n", label, (a - b) / t / s * 100, (a - b) / t, s }'
