#!/usr/bin/env bash
# The simulator plays a fixture script over the built-in content: state dumps and screenshots at
# chosen ticks show typing, a timed wait, a choice picked by a tap, a script load at a label.
set -euo pipefail
sim=$2
root=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p savedata
printf '{"text_speed": 3, "language": "en", "language_selected": true}' > savedata/settings.json

run() {  # run TICKS [extra args...]: state in $work/state.json
  local ticks=$1
  shift
  "$sim" --overlay "$root/tests/fixtures/story" --start story --scenario scenarios/fixture.json \
    --ticks "$ticks" --state-out "$work/state.json" "$@" 2>"$work/log"
}
. "$root/tests/e2e/lib/state.bash"

run 10 --screenshot 5:"$work/shot.png"
expect displayed_text '"012"' "10 ticks"
expect is_message_finished false "10 ticks"
# Background at the picture's corner, face at (16, 412).
pixel() { convert "$work/shot.png" -format "%[pixel:p{$1}]" info:; }
window=$(pixel 400,500)  # the message window's own colour, where no text or face is
[ "$(pixel 10,300)" != "$window" ] || { echo "no background drawn"; exit 1; }
[ "$(pixel 60,460)" != "$window" ] || { echo "no face drawn"; exit 1; }

run 30
expect is_message_finished true "30 ticks"
expect displayed_text '"0123456789"' "30 ticks"

printf '40 tap 300 460\n' > "$work/input"
run 60 --input "$work/input"
expect state 2 "a tap then 20 ticks (waiting)"
run 102 --input "$work/input"
expect state 0 "the wait's end"
grep -q '"\[right\]"' "$work/state.json" || { echo "choices not shown"; exit 1; }

printf '40 tap 300 460\n110 tap 300 445\n' > "$work/input"
run 112 --input "$work/input"
expect message '"went right"' "picking the second choice"

printf '40 tap 300 460\n110 tap 300 445\n140 tap 300 460\n150 tap 300 460\n' > "$work/input"
run 152 --input "$work/input"
expect scenario_file '"fixture_more.json"' "load_scenario"
expect message '"rich"' "load_scenario at a label, then if_money"
grep -q "LoadScenario: jumping to label 'more' (index 1)" "$work/log" || { echo "load line missing"; exit 1; }
echo "simulator story check passed"
