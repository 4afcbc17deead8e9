#!/usr/bin/env bash
# The simulator's command line: help, errors that name the wrong argument, state dumps at chosen
# ticks with the fields later checks read, and frame pacing on a finished message.
set -euo pipefail
sim=$2
root=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$sim" --help >"$work/help" 2>&1 || { echo "--help failed"; exit 1; }
for option in --state-at --now --start --map --input --screenshot; do
  grep -q -- "$option" "$work/help" || { echo "--help does not mention $option"; exit 1; }
done

fails_naming() {  # fails_naming WORD ARGS...: exit status 2 and WORD in the message
  local word=$1
  shift
  if "$sim" "$@" >"$work/out" 2>&1; then echo "accepted: $*"; exit 1; fi
  grep -q -- "$word" "$work/out" || { echo "error for '$*' does not name $word:"; cat "$work/out"; exit 1; }
}
fails_naming --bogus --bogus
fails_naming --ticks --ticks many
fails_naming --content --content "$work/missing"
fails_naming --input --input "$work/missing.txt"
fails_naming --input --input "$work"
fails_naming --now --now yesterday
fails_naming --state-at --state-at nocolon
fails_naming --ticks --ticks 10 --screenshot 10:late.png
fails_naming --ticks --ticks 10 --state-at 12:late.json
fails_naming --scenario --start story
fails_naming --map --start map
fails_naming nowhere --start nowhere

# Input with CRLF line ends and a byte order mark; dumps at two ticks and at the end.
mkdir -p savedata
printf '{"text_speed": 0, "language": "en", "language_selected": true}' > savedata/settings.json
printf '\xef\xbb\xbf# taps\r\n200 tap 300 460\r\n' > "$work/input"
"$sim" --start story --scenario scenarios/opening.json --ticks 400 --input "$work/input" --state-at 150:"$work/early.json" --state-at 199:"$work/still.json" \
  --state-at 250:"$work/after.json" \
  --state-out "$work/state.json" --now 2026-12-15T10:00:00+09:00 2>"$work/log"
. "$root/tests/e2e/lib/state.bash"
for f in scene tick frames_presented language settings scenario_file game_variables message_lines story; do
  grep -q "^  \"$f\": " "$work/state.json" || { echo "state dump lacks $f"; cat "$work/state.json"; exit 1; }
done
expect scene '"story"' "400 ticks"
expect tick 400 "400 ticks"
cp "$work/early.json" "$work/state.json"
expect tick 150 "the dump at 150"
early_index=$(field scenario_index)
early_frames=$(field frames_presented)
cp "$work/after.json" "$work/state.json"
[ "$(field scenario_index)" -gt "$early_index" ] || { echo "the tap at 200 did not advance"; exit 1; }
# From 150 to 199 the first message stands finished: at most one frame a second.
cp "$work/still.json" "$work/state.json"
late_frames=$(field frames_presented)
[ $((late_frames - early_frames)) -le 3 ] || { echo "$((late_frames - early_frames)) frames presented on a still screen"; exit 1; }

# A script whose first command leaves for the title ends on the title.
mkdir -p overlay/scenarios
printf '[{"command":"change_scene","scene":"title"},{"command":"text","message":"never"}]' > overlay/scenarios/leave.json
"$sim" --overlay overlay --start story --scenario scenarios/leave.json --ticks 5 --state-out "$work/state.json" 2>"$work/log"
expect scene '"title"' "a script that starts with change_scene"
echo "simulator options check passed"
