#!/usr/bin/env bash
# The opening chapter plays to the town map in each of the four languages: taps advance every
# message (and pick the first option of any choice) until the script shows the map.
set -euo pipefail
sim=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for i in $(seq 1 400); do echo "$((i * 3)) tap 300 420"; done > "$work/taps"
for language in ja en zh-CN zh-TW; do
  dir=$work/$language
  mkdir -p "$dir/savedata"
  printf '{"text_speed": 0, "language": "%s", "language_selected": true}' "$language" > "$dir/savedata/settings.json"
  SDL_AUDIODRIVER=dummy "$sim" --workdir "$dir" --start story --scenario scenarios/opening.json --input "$work/taps" --ticks 1300 --state-out "$dir/state.json" 2>"$dir/log"
  grep -q '"scene": "map"' "$dir/state.json" || { echo "$language: the opening did not reach the map"; exit 1; }
  grep -q "Loaded map with" "$dir/log" || { echo "$language: the map did not load"; exit 1; }
  grep -q "\"language\": \"$language\"" "$dir/state.json" || { echo "$language: language not applied"; exit 1; }
  if grep -E "UI text not found|Jump target not found|Error loading" "$dir/log"; then echo "$language: faults in the log"; exit 1; fi
done
echo "the opening plays to the map in all four languages"
