#!/usr/bin/env bash
# Shops of 8 and 12 items through the simulator: the wheel and the End key scroll the list until
# its last row stands in the seventh row's place, where it is tapped and bought; each purchase
# shows its own money floater while the shop is open; the leave button under the last row goes
# on with the story.
set -euo pipefail
sim=$2
root=$3
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
cd "$work"

. "$root/tests/e2e/lib/fixture.bash"
fixture_folders
printf '{"money": 100000}' >vars.json
item() { # item INDEX: priced 100 a place, listed until bought
  printf '{"id": "i%d", "name": %s, "description": %s, "price": %d,
    "conditions": [{"type": "flag", "name": "bought_%d", "bool_value": false}],
    "effects": [{"type": "set_flag", "name": "bought_%d", "bool_value": true}]}' \
    "$1" "$(t "Item $1")" "$(t "About $1")" $((100 * ($1 + 1))) "$1" "$1"
}
check() { # check FILE WHAT JQ
  jq -e "$3" "$1" >/dev/null ||
    { echo "$2"; jq -c "{message, shop, money: .game_variables.money, floaters: .command_panel.money_floaters}" "$1"; exit 1; }
}

for n in 8 12; do
  # Past the greeting; a tap where row 7 lies unscrolled (not drawn, but it answers where it
  # stands: its description, then the confirmation, cancelled); the wheel to
  # the end; the last row (the seventh row's middle, 355 + 26), its description and buy; the End
  # key (the list is one shorter now), the new last row bought likewise; the leave button below
  # the n - 2 rows left, scrolled as far as they go.
  leave=$((31 + 56 * (n - 2) - (n > 9 ? 56 * (n - 9) : 0) + 26))
  printf '%s\n' "10 tap 300 420" "15 tap 300 437" "17 tap 300 450" "18 tap 300 500" "20 wheel -30" \
    "30 tap 300 381" "35 tap 300 300" "40 tap 300 440" \
    "45 key End" "50 tap 300 381" "55 tap 300 300" "60 tap 300 440" \
    "70 tap 300 $leave" >taps
  {
    echo "[{\"command\": \"text\", \"message\": $(t Hello)}, {\"command\": \"show_shop\", \"items\": ["
    for ((i = 0; i < n; i++)); do
      [ "$i" -eq 0 ] || echo ","
      item "$i"
    done
    echo "]}, {\"command\": \"text\", \"message\": $(t Bye)}]"
  } >"overlay/scenarios/shop$n.json"
  last=$((n - 1))
  "$sim" --workdir game --overlay overlay --start story --scenario "scenarios/shop$n.json" --vars vars.json \
    --input taps --ticks 80 --state-at "16:$n-hidden.json" --state-at "19:$n-cancelled.json" \
    --state-at "25:$n-scrolled.json" \
    --state-at "42:$n-first.json" --state-at "62:$n-second.json" --state-out "$n-end.json" 2>"$n.log" ||
    { echo "$n items: the simulator failed"; tail "$n.log"; exit 1; }
  check "$n-hidden.json" "$n items: the row below the list's last line did not answer a tap" \
    '.shop.active and .shop.phase == 1 and .shop.selected == 7 and .shop.scroll_offset == 0'
  check "$n-cancelled.json" "$n items: the purchase of row 7 was not cancelled" \
    ".shop.active and .shop.phase == 0 and .shop.selected == -1 and (.shop.visible_ids | length) == $n"
  check "$n-scrolled.json" "$n items: the wheel did not scroll the last row into the seventh row's place" \
    ".shop.scroll_offset == 56 * ($n - 7) and (.shop.visible_ids | length) == $n"
  check "$n-first.json" "$n items: the last item was not bought, or its floater did not show in the shop" \
    ".shop.active and .game_variables.flags.bought_$last and .game_variables.money == 100000 - 100 * $n
     and (.shop.visible_ids | index(\"i$last\") | not) and .shop.scroll_offset == 56 * ($n - 8)
     and [.command_panel.money_floaters[].text] == [\"-$((100 * n))\"]"
  check "$n-second.json" "$n items: the next last item was not bought, or the floaters merged" \
    ".game_variables.flags.bought_$((last - 1)) and .game_variables.money == 100000 - 100 * $n - 100 * ($n - 1)
     and [.command_panel.money_floaters[].text] == [\"-$((100 * n))\", \"-$((100 * (n - 1)))\"]"
  check "$n-end.json" "$n items: the leave button under the last row did not go on with the story" \
    '(.shop.active | not) and .message == "Bye"'
done
echo "long shops scroll to their last items, which are bought with a floater each"
