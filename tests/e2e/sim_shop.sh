#!/usr/bin/env bash
# The shop through the simulator with a fixture: a negative price is free (never a payment),
# exactly enough money buys and leaves 0, the bought item hides itself, too little money shows
# the insufficient screen and changes nothing, and a jump effect makes the story go on at its
# label once the shop is left.
set -euo pipefail
sim=$2
root=$3
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
cd "$work"

. "$root/tests/e2e/lib/fixture.bash"
fixture_folders
item() { # item ID PRICE CONDITIONS EFFECTS
  printf '{"id": "%s", "name": %s, "description": %s, "price": %s, "conditions": %s, "effects": %s}' \
    "$1" "$(t "$1")" "$(t "About $1")" "$2" "$3" "$4"
}
cat >overlay/scenarios/story.json <<EOF
[
  {"command": "text", "message": $(t Hello)},
  {"command": "show_shop", "items": [
    $(item exact 1000 '[{"type": "flag", "name": "bought_exact", "bool_value": false}]' \
      '[{"type": "set_flag", "name": "bought_exact", "bool_value": true}]'),
    $(item gift -500 '[]' '[{"type": "add_number", "name": "gifts", "amount": 1}]'),
    $(item detour 0 '[]' '[{"type": "jump", "target": "after"}]'),
    $(item dear 1 '[]' '[{"type": "set_flag", "name": "bought_dear", "bool_value": true}]')
  ]},
  {"command": "text", "message": $(t "Straight on")},
  {"command": "label", "name": "after"},
  {"command": "text", "message": $(t Detoured)}
]
EOF
printf '{"money": 1000}' >vars.json

row() { echo "300 $((45 + 56 * $1))"; } # the centre of row k
buy() { # buy TICK ROW: the row, its description, then the buy button
  echo "$1 tap $(row "$2")"
  echo "$(($1 + 5)) tap 300 300"
  echo "$(($1 + 10)) tap 300 440"
}
{
  echo "10 tap 300 420"
  buy 20 1 # the gift
  buy 40 0 # exact
  buy 60 2 # dear, now on the third row: not enough money
  echo "75 tap 300 300"
  buy 80 1 # the detour
  echo "95 tap 300 225" # leave, below three rows
} >taps
"$sim" --workdir game --overlay overlay --start story --scenario scenarios/story.json --vars vars.json --input taps \
  --ticks 110 --state-at 35:gift.json --state-at 55:exact.json --state-at 72:dear.json --state-at 77:back.json \
  --state-out end.json 2>log || { echo "the simulator failed"; tail log; exit 1; }

check() { # check FILE WHAT JQ
  jq -e "$3" "$1" >/dev/null || { echo "$2"; jq -c "{state, message, shop, money: .game_variables.money}" "$1"; exit 1; }
}
check gift.json "a negative price paid the player or the gift did nothing" \
  '.shop.active and .shop.phase == 0 and .game_variables.money == 1000 and .game_variables.numbers.gifts == 1'
check exact.json "exactly enough money did not buy and leave 0, or the item did not hide itself" \
  '.game_variables.money == 0 and .game_variables.flags.bought_exact and .shop.visible_ids == ["gift", "detour", "dear"]
   and .shop.selected == -1'
check dear.json "too little money did not show the insufficient screen" \
  '.shop.phase == 3 and .game_variables.money == 0 and (.game_variables.flags.bought_dear | not)'
check back.json "a tap on the insufficient screen did not go back to the list" '.shop.phase == 0 and .shop.selected == -1'
check end.json "the jump effect did not take the story to its label" '(.shop.active | not) and .message == "Detoured"'
echo "the shop charges, hides, refuses and jumps as it should"
