#!/usr/bin/env bash
# The minigames' warnings about missing button pictures go to standard output exactly as worded,
# one line each and without the log's date, while the log keeps its dated lines on standard error.
set -euo pipefail
sim=$2
root=$3
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
cd "$work"

cp -r "$root/content" content
rm content/ui/close.png content/ui/kiskip_on.png content/ui/kiskip_off.png
mkdir -p game/savedata
printf '{"text_speed": 0, "language": "en", "language_selected": true}' >game/savedata/settings.json
printf '{"max_fighting_level": 3, "max_massage_level": 3}' >vars.json

check() { # check KIND EXPECTED-LINES...
  local kind=$1
  shift
  printf '[{"command": "minigame_%s", "mode": "unlimited"}]' "$kind" >"content/scenarios/warn_$kind.json"
  "$sim" --workdir game --content content --start story --scenario "scenarios/warn_$kind.json" --vars vars.json \
    --ticks 5 >"$kind.out" 2>"$kind.log" || { echo "$kind: the simulator failed"; tail "$kind.log"; exit 1; }
  printf '%s\n' "$@" >"$kind.want"
  diff -u "$kind.want" "$kind.out" || { echo "$kind: standard output is not exactly the warnings"; exit 1; }
  grep -Eq '^[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} ' "$kind.log" ||
    { echo "$kind: the log lost its date"; head -3 "$kind.log"; exit 1; }
}
check work "[WorkMinigame] Warning: close.png not found in ui/"
check kintora "[KintoraMinigame] Warning: close.png not found in ui/" \
  "[KintoraMinigame] Warning: kiskip_on.png not found in ui/" "[KintoraMinigame] Warning: kiskip_off.png not found in ui/"
check massage "[MassageMinigame] Warning: close.png not found in ui/"
echo "the minigames' warnings stand on standard output as worded"
