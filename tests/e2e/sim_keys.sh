#!/usr/bin/env bash
# The story's keys in the simulator over the built-in content: Space reads on, Ctrl held skips
# the whole opening to the map far sooner than reading would and stops when released, Tab and
# A toggle the panel's modes, Escape opens and closes the config window, and Up/Down/Enter
# take a choice at home (the screenshot of the highlighted choice is kept for a look).
set -euo pipefail
sim=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

settings() {
  rm -rf "$work/run" && mkdir -p "$work/run/savedata"
  printf '{"text_speed": 3, "language": "%s", "language_selected": true}' "${1:-en}" >"$work/run/savedata/settings.json"
}
opening() {  # opening INPUT TICKS [extra args...]: the state in $work/state.json
  local input=$1 ticks=$2
  shift 2
  "$sim" --workdir "$work/run" --start story --scenario scenarios/opening.json --input "$input" --ticks "$ticks" \
    --state-out "$work/state.json" "$@" 2>"$work/log"
}
get() { jq -c "$1" "$work/state.json"; }
want() {  # want JQ VALUE WHEN
  local got
  got=$(get "$1")
  [ "$got" = "$2" ] || { echo "after $3: $1 is $got, want $2"; exit 1; }
}

# Space completes the first message, then goes on to the second.
settings
printf '100 key Space\n' >in
opening in 101
want .is_message_finished true "Space while typing"
first=$(get .message)
printf '100 key Space\n101 key Space\n' >in
opening in 103
[ "$(get .message)" != "$first" ] || { echo "a second Space did not go on: $first"; exit 1; }

# Reading without skipping is still in the opening after 600 ticks; Ctrl held is on the map.
printf '5 keydown Ctrl\n' >in
opening in 600
want .scene '"map"' "Ctrl held for 600 ticks"
settings
printf '0 key Tab\n' >in
opening in 600
want .scene '"story"' "600 ticks of reading"

# Released, skipping ends: the message a while later is the one it stopped on.
settings
printf '5 keydown Ctrl\n150 keyup Ctrl\n' >in
opening in 600
stopped=$(get .message)
opening in 1200
want .message "$stopped" "Ctrl released at tick 150"
want .command_panel.skip_all false "Ctrl released"

# Tab, A, Escape and Escape again.
settings
printf '10 key Tab\n' >in
opening in 12
want .command_panel.read_skip true "Tab"
printf '10 key Tab\n11 key A\n' >in
opening in 13
want '[.command_panel.auto_play, .command_panel.read_skip]' '[true,false]' "A"
printf '10 key Escape\n' >in
opening in 12
want .config.visible true "Escape"
printf '10 key Escape\n20 key Escape\n' >in
opening in 22
want .config.visible false "Escape twice"

# At home: the menu's choices, Down twice highlights the second, Enter takes it.
for lang in en ja; do
  settings "$lang"
  printf '5 key Down\n6 key Down\n7 key Down\n40 key Up\n50 key Enter\n' >in
  "$sim" --workdir "$work/run" --start story --scenario scenarios/jitaku.json --label jt_menu --input in --ticks 60 \
    --screenshot 45:"$work/choice-$lang.png" --state-at 45:"$work/focus.json" --state-out "$work/state.json" 2>"$work/log"
  [ "$(jq -c '.choices | length' "$work/focus.json")" -ge 3 ] || { echo "no choices at home"; exit 1; }
  grep -q 'Choice selected: .*"ja":"［活動する］"' "$work/log" ||
    { echo "Enter did not take the second choice ($lang)"; grep 'Choice selected' "$work/log"; exit 1; }
  cp "$work/choice-$lang.png" "/tmp/velmora-choice-focus-$lang.png" 2>/dev/null || true
done
echo "the story's keys work in the simulator"
