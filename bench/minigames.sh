#!/usr/bin/env bash
# The three minigames in their unlimited mode under `velmora-sim --bench`, 1800 ticks each while
# playing: work with the grid swept a cell a tick (the story text grows to hundreds of lines),
# training tapped every other tick, massage with the finger held and circling so that the trail
# stays full. Usage: bench/minigames.sh [SIM]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
sim=${1:-$root/build/velmora-sim}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p overlay/scenarios game/savedata
printf '{"text_speed": 0, "language": "en", "language_selected": true}' >game/savedata/settings.json
for kind in work kintora massage; do
  printf '[{"command": "minigame_%s", "mode": "unlimited"}]' "$kind" >"overlay/scenarios/$kind.json"
done
for t in $(seq 190 1799); do
  i=$(((t - 190) % 24))
  echo "$t tap $((704 + 85 * (i % 3) + 42)) $((67 * (i / 3) + 33))"
done >work.taps
for t in $(seq 200 2 1799); do echo "$t tap 300 200"; done >kintora.taps
# The first point of the pattern of seed 7, then a circle of 18 px around it, 5 px a tick.
awk 'BEGIN { print "190 press 914 494"; for (t = 191; t < 1800; t++) { a = t * 0.25;
  printf "%d move %d %d\n", t, int(896 + 18 * cos(a)), int(494 + 18 * sin(a)) } }' >massage.taps
for kind in work kintora massage; do
  echo "== $kind"
  "$sim" --workdir game --overlay overlay --start story --scenario "scenarios/$kind.json" --seed 7 --ticks 1800 \
    --input "$kind.taps" --bench --state-out "$kind.json" 2>/dev/null
  jq -c '.minigame | with_entries(select(.key | IN("line_count", "total_clicks", "click_count", "trail_len")))' "$kind.json"
done
