#!/usr/bin/env bash
# The three minigames through the simulator with small scripts: the same seed gives the same
# grid and pattern order; pressing the work grid in ascending order pays exactly 10,000 a press;
# 45 training taps give level 1 without the clear animation and 50 play it; tracing a dumped
# massage pattern point by point scores 10 a point; every unlimited game ends through its close
# button with what it earned.
set -euo pipefail
sim=$2
root=$3
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
cd "$work"

mkdir -p overlay/scenarios game/savedata
printf '{"text_speed": 0, "language": "en", "language_selected": true}' >game/savedata/settings.json
for kind in work kintora massage; do
  for mode in normal unlimited; do
    cat >"overlay/scenarios/${kind}_$mode.json" <<EOF
[
  {"command": "minigame_$kind", "mode": "$mode"},
  {"command": "text", "message": {"ja": "おわり", "en": "Done.", "zh-CN": "完", "zh-TW": "完"}}
]
EOF
  done
done
printf '{"max_fighting_level": 3, "max_massage_level": 3}' >vars.json

run() {  # run NAME SCRIPT TICKS [SIM ARGUMENTS...]: NAME.json is the end state
  local name=$1 script=$2 ticks=$3
  shift 3
  "$sim" --workdir game --overlay overlay --start story --scenario "scenarios/$script.json" --vars vars.json \
    --ticks "$ticks" --state-out "$name.json" "$@" 2>"$name.log" || { echo "$name: the simulator failed"; tail "$name.log"; exit 1; }
}
want() {  # want WHAT GOT EXPECTED
  [ "$2" = "$3" ] || { echo "$1: got '$2', want '$3'"; exit 1; }
}
money() { jq -r .game_variables.money "$1.json"; }

# Work: the countdown ends at tick 180. The grid's cells are 85 x 67.5 from the panel's left (704).
cell_centre() { echo "$((704 + 85 * ($1 % 3) + 42)) $((67 * ($1 / 3) + 33))"; }
run grid_a work_normal 200 --seed 7 --state-at 190:"$work/grid_a.json"
run grid_b work_normal 200 --seed 7 --state-at 190:"$work/grid_b.json"
run grid_c work_normal 200 --seed 8 --state-at 190:"$work/grid_c.json"
want "work: kind" "$(jq -r .minigame.kind grid_a.json)" work
want "work: phase" "$(jq -r .minigame.phase grid_a.json)" 1
want "work: the same seed, the same grid" "$(jq -c .minigame.numbers grid_a.json)" "$(jq -c .minigame.numbers grid_b.json)"
[ "$(jq -c .minigame.numbers grid_a.json)" != "$(jq -c .minigame.numbers grid_c.json)" ] || { echo "work: seeds 7 and 8 gave one grid"; exit 1; }
want "work: a permutation of 1..24" "$(jq -c '.minigame.numbers | sort' grid_a.json)" "$(jq -nc '[range(1; 25)]')"
# The cells in ascending order, two ticks apart, then the same cells again (hidden: nothing).
: >taps
tick=200
for number in $(seq 1 24); do
  index=$(jq ".minigame.numbers | index($number)" grid_a.json)
  echo "$tick tap $(cell_centre "$index")" >>taps
  tick=$((tick + 2))
done
echo "260 tap $(cell_centre 0)" >>taps # the new grid's cell 0 is 1 only by chance: checked below
echo "2050 tap 800 500" >>taps        # after the finish and its second: back to the story
run pressed work_normal 2100 --seed 7 --input taps --state-at 255:"$work/mid.json"
want "work: presses counted" "$(jq -r .minigame.total_clicks mid.json)" 24
want "work: a fresh grid after 24" "$(jq -r .minigame.target_num mid.json)" 1
presses=24
[ "$(jq -r '.minigame.numbers[0]' mid.json)" = 1 ] && presses=25
want "work: the game has ended" "$(jq -r '.minigame // "none"' pressed.json)" none
want "work: paid per press" "$(money pressed)" "$((10000 + presses * 10000))"
want "work: the complete message" "$(jq -r .message pressed.json)" "$(jq -r .work_complete "$root/content/locales/en/ui.json")"

# Training: 45 taps in the ten seconds give level 1 and go straight to the result; 50 play the
# clear animation first. The playing phase runs from tick 180 to 780.
taps_from() { for i in $(seq 1 "$1"); do echo "$((190 + 3 * i)) tap 300 200"; done; }
taps_from 45 >taps
echo "900 tap 300 200" >>taps
run train45 kintora_normal 910 --input taps --state-at 790:"$work/t45.json"
want "training 45: result at once" "$(jq -r .minigame.phase t45.json)" 3
want "training 45: not cleared" "$(jq -r .minigame.is_cleared t45.json)" false
want "training 45: earned" "$(jq -r .minigame.earned t45.json)" 45
want "training 45: level" "$(jq -r .minigame.new_level t45.json)" 1
want "training 45: fighting level" "$(jq -r .game_variables.fighting_level train45.json)" 1
want "training 45: back to the story" "$(jq -r '.minigame // "none"' train45.json)" none
taps_from 50 >taps
run train50 kintora_normal 1100 --input taps --state-at 790:"$work/t50.json" --state-at 1090:"$work/t50_end.json"
want "training 50: the clear animation" "$(jq -r .minigame.phase t50.json)" 2
want "training 50: result after it" "$(jq -r .minigame.phase t50_end.json)" 3
want "training 50: earned" "$(jq -r .minigame.earned t50_end.json)" 50

# Massage: the ready phase ends at tick 180; the dumped pattern is traced a point a tick.
run pattern massage_normal 190 --seed 3 --state-at 185:"$work/pattern.json"
want "massage: kind" "$(jq -r .minigame.kind pattern.json)" massage
jq -r '.minigame as $m | $m.points[] | "\(($m.draw_area.x + .[0] * $m.draw_area.width) | floor) \(($m.draw_area.y + .[1] * $m.draw_area.height) | floor)"' \
  pattern.json >points
count=$(wc -l <points)
{
  echo "200 press $(head -n 1 points)"
  tick=201
  while read -r x y; do
    echo "$tick move $x $y"
    tick=$((tick + 1))
  done <points
  echo "$tick release"
} >taps
run traced massage_normal $((tick + 5)) --seed 3 --input taps
want "massage: a perfect trace" "$(jq -r .minigame.massage_exp traced.json)" "$((10 * count))"
want "massage: one trace finished" "$(jq -r .minigame.completed_patterns traced.json)" 1

# Unlimited games end through their close button (centre 672, 508 with the panel on the right).
{
  tick=200
  for number in 1 2 3; do
    index=$(jq ".minigame.numbers | index($number)" grid_a.json)
    echo "$tick tap $(cell_centre "$index")"
    tick=$((tick + 2))
  done
  echo "300 tap 672 508"
  echo "400 tap 800 500"
} >taps
run work_free work_unlimited 420 --seed 7 --input taps
want "unlimited work: paid" "$(money work_free)" 40000
want "unlimited work: ended" "$(jq -r '.minigame // "none"' work_free.json)" none
{ for i in $(seq 1 7); do echo "$((200 + 3 * i)) tap 300 200"; done; echo "300 tap 672 508"; echo "400 tap 300 200"; } >taps
run train_free kintora_unlimited 420 --input taps --state-at 310:"$work/train_free_result.json"
want "unlimited training: earned" "$(jq -r .minigame.earned train_free_result.json)" 7
want "unlimited training: ended" "$(jq -r '.minigame // "none"' train_free.json)" none
want "unlimited training: points" "$(jq -r .game_variables.muscle_points train_free.json)" 7
{ echo "300 tap 672 508"; echo "450 tap 300 200"; } >taps
run massage_free massage_unlimited 470 --input taps --state-at 310:"$work/massage_free_result.json"
want "unlimited massage: result" "$(jq -r .minigame.phase massage_free_result.json)" 3
want "unlimited massage: ended" "$(jq -r '.minigame // "none"' massage_free.json)" none
echo "the minigames are reproducible by seed, pay per press, click and point, and their unlimited modes close"
