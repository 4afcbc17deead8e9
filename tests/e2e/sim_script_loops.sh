#!/usr/bin/env bash
# Scripts that never wait, in the simulator: a file that loads itself, two that load each other
# and loops of labels, flag tests and time steps end within one update at the title, naming the
# script; a finite chain of sixty loads plays on; a wait of ages lasts an hour; a message of
# 20 MB is shown (its head) and the story goes on.
set -euo pipefail
sim=$2
root=$3
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
cd "$work"
mkdir -p savedata
printf '{"text_speed": 0, "language": "en", "language_selected": true}' >savedata/settings.json

q() { jq -r "$2" "$work/$1.json"; }  # q NAME FILTER
want() {                              # want WHAT GOT EXPECTED
  [ "$2" = "$3" ] || { echo "$1: got '$2', want '$3'"; exit 1; }
}
run() { # run NAME OVERLAY SCRIPT TICKS [SIM ARGUMENTS...]: NAME.json is the end state, NAME.log the log
  local name=$1 overlay=$2 script=$3 ticks=$4
  shift 4
  "$sim" --overlay "$overlay" --start story --scenario "scenarios/$script" --ticks "$ticks" \
    --state-out "$work/$name.json" "$@" 2>"$work/$name.log" || {
    echo "$name: the simulator failed"
    tail -n 20 "$work/$name.log"
    exit 1
  }
}
logged() { # logged NAME PATTERN: exactly one line of NAME.log matches the extended pattern
  local n
  n=$(sed -E 's/^[0-9]{4}\/[0-9]{2}\/[0-9]{2} [0-9:]{8} //' "$work/$1.log" | grep -cE "$2" || true)
  [ "$n" = 1 ] || { echo "$1: $n lines match '$2', want 1"; tail -n 20 "$work/$1.log"; exit 1; }
}

fixtures=$root/tests/fixtures/loops
printf '5 tap 300 460\n' >"$work/tap"
budget() { echo "^Error: script scenarios/$1 ran [0-9]+ commands without waiting; leaving it\$"; }

run self "$fixtures" self.json 10 --input "$work/tap"
want "a file that loads itself" "$(q self .scene)" title
logged self "$(budget self.json)"
run pingpong "$fixtures" ping.json 5
want "two files that load each other" "$(q pingpong .scene)" title
logged pingpong "$(budget '(ping|pong).json')"
for loop in jump if_flag time; do
  run "$loop" "$fixtures" "$loop.json" 5
  want "$loop loop" "$(q "$loop" .scene)" title
  logged "$loop" "^Error: script scenarios/$loop.json ran 100000 commands without waiting; leaving it\$"
done

run chain "$fixtures" chain.json 5
want "a finite chain of loads" "$(q chain '[.scene, .message, .game_variables.numbers.loads] | join(" ")')" \
  "story Loaded sixty times. 60"

# The hour ends in the tick 216,000 ticks after the wait began.
run wait "$fixtures" long_wait.json 216010 --state-at 215990:"$work/waiting.json"
logged wait "^Warning: wait of 1e\\+300 seconds is not a short pause; waiting 3600 seconds\$"
want "before the hour" "$(q waiting '[.scene, .state] | join(" ")')" "story 2"
want "after the hour" "$(q wait '[.state, .message] | join(" ")')" "0 An hour later."

# 20 MB of one sentence: shown whole at once (text speed 0), its head on the window's lines.
mkdir -p "$work/huge/scenarios"
{
  printf '[{"command": "text", "message": "'
  head -c 20000000 < <(yes 'The tide comes in, the tide goes out. ') | tr -d '\n'
  printf '"}, {"command": "text", "message": "After the tide."}]'
} >"$work/huge/scenarios/huge.json"
printf '20 tap 300 460\n' >"$work/next"
run huge "$work/huge" huge.json 10 --screenshot 5:"$work/huge.png"
want "the huge message" "$(q huge '[.scene, .is_message_finished, (.message | length), (.message_lines | length > 4)] | join(" ")')" \
  "story true 4000 true"
want "its first line" "$(q huge '.message_lines[0] | startswith("The tide comes in, the tide goes out.")')" true
run after "$work/huge" huge.json 25 --input "$work/next"
want "after the huge message" "$(q after .message)" "After the tide."
echo "script loop checks passed"
