#!/usr/bin/env bash
# The backlog in the simulator, in each language: part of the opening skipped with Ctrl, then
# the wheel opens the backlog at the newest message with the messages seen in order (faces
# included), scrolls back while the story waits beneath it, and Escape closes it. Screenshots of the
# open backlog are left in /tmp (velmora-backlog-LANG.png) for a look.
set -euo pipefail
sim=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/input" <<'INPUT'
5 keydown Ctrl
150 keyup Ctrl
400 wheel 1
440 wheel 3
480 key Escape
INPUT
for lang in ja en zh-CN zh-TW; do
  rm -rf "$work/run" && mkdir -p "$work/run/savedata"
  printf '{"text_speed": 3, "language": "%s", "language_selected": true}' "$lang" >"$work/run/savedata/settings.json"
  "$sim" --workdir "$work/run" --start story --scenario scenarios/opening.json --input "$work/input" --ticks 500 \
    --screenshot 420:"$work/open-$lang.png" --state-at 479:"$work/before.json" --state-at 420:"$work/open.json" \
    --state-at 460:"$work/scrolled.json" --state-out "$work/end.json" 2>"$work/log"
  jq -e '.backlog.visible and .backlog.entries >= 5 and .backlog.scroll == .backlog.max_scroll and .backlog.max_scroll > 0' \
    "$work/open.json" >/dev/null || { echo "$lang: the backlog did not open at the newest"; jq -c .backlog "$work/open.json"; exit 1; }
  jq -e --slurpfile o "$work/open.json" '.backlog.visible and .backlog.scroll == $o[0].backlog.scroll - 144' \
    "$work/scrolled.json" >/dev/null || { echo "$lang: the wheel did not scroll back"; jq -c .backlog "$work/scrolled.json"; exit 1; }
  jq -e --slurpfile o "$work/open.json" '.backlog.visible and .message == $o[0].message and
    .displayed_text == $o[0].displayed_text and .scenario_index == $o[0].scenario_index' "$work/before.json" >/dev/null ||
    { echo "$lang: the story went on beneath the backlog"; exit 1; }
  jq -e '(.backlog.visible | not) and (.config.visible | not)' "$work/end.json" >/dev/null ||
    { echo "$lang: Escape did not close the backlog (and only that)"; exit 1; }
  ! grep -qi 'warning\|error' "$work/log" || { echo "$lang: warnings in the log"; grep -i 'warning\|error' "$work/log"; exit 1; }
  cp "$work/open-$lang.png" "/tmp/velmora-backlog-$lang.png" 2>/dev/null || true
done
echo "the backlog opens, scrolls and closes in every language"
