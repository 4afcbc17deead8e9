#!/usr/bin/env bash
# CPU the real window spends while text types: the opening's first message at the slow speed
# (one character every sixth tick, about 13 s for the message), measured over a span while it
# types, with the frames presented meanwhile (every changed frame is shown).
# Usage: bench/window_typing.sh build/velmora build/velmora-sim [seconds]
set -euo pipefail
game=$(realpath "$1")
sim=$(realpath "$2")
span=${3:-8}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d)
. "$root/tests/e2e/lib/window.bash"
trap 'window_cleanup; rm -rf "$work"' EXIT
"$sim" --workdir "$work" --ticks 1 2>/dev/null
sed -i -E 's/"text_speed": [0-9-]+/"text_speed": 6/' "$work/savedata/settings.json"

start_display
cd "$work"
launch_game_with "$work/log" "$game" --scenario scenarios/opening.json
sleep 2 # the opening's fade-in is over, the first message types
ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(cpu)
sleep "$span"
after=$(cpu)
awk -v b="$before" -v a="$after" -v t="$ticks" -v s="$span" \
  'BEGIN { printf "typing: %.1f%% of one core (%.3f s CPU in %d s)\n", (a - b) / t / s * 100, (a - b) / t, s }'
