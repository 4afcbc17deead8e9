# The shipped shop in one language: with every item's conditions met, each item is bought in
# turn from the first row (it vanishes once bought, and the next takes its row; the two that
# follow an earlier purchase appear then), the money falls by exactly the prices, and leaving
# goes on with the shopkeeper's goodbye. Nothing in the log is missing.
# Usage: shop_items SIM ROOT LANGUAGE [SHOTS_DIR]
shop_items() {
  local sim=$1 root=$2 language=$3 shots=${4:-}
  local dir
  dir=$(mktemp -d)
  # shellcheck disable=SC2064
  trap "rm -rf '$dir'" RETURN
  mkdir -p "$dir/savedata"
  printf '{"text_speed": 0, "language": "%s", "language_selected": true}' "$language" >"$dir/savedata/settings.json"
  printf '{"money": 1000000, "fighting_level": 1, "max_fighting_level": 1, "massage_level": 1, "max_massage_level": 1,
    "aya_scenario": 3, "yuiko_scenario": 3, "shizuka_scenario": 3}' >"$dir/vars.json"
  local items
  items=$(jq '[.[] | select(.command == "show_shop") | .items[]] | length' "$root/content/scenarios/shop.json")
  {
    echo "10 tap 300 420" # past the greeting
    local k tick
    for ((k = 0; k < items; k++)); do
      tick=$((20 + 20 * k))
      echo "$tick tap 300 45"             # the first row
      echo "$((tick + 5)) tap 300 300"    # its description
      echo "$((tick + 10)) tap 300 440"   # buy
    done
    echo "$((20 + 20 * items)) tap 300 57" # leave, in the first slot of an empty list
  } >"$dir/taps"
  local shot_args=()
  if [ -n "$shots" ]; then
    mkdir -p "$shots"
    shot_args=(--screenshot "19:$shots/$language-shop-1-menu.png" --screenshot "24:$shots/$language-shop-2-description.png"
      --screenshot "29:$shots/$language-shop-3-confirm.png")
  fi
  "$sim" --workdir "$dir" --start story --scenario scenarios/shop.json --vars "$dir/vars.json" --input "$dir/taps" \
    --ticks $((40 + 20 * items)) --state-at 15:"$dir/open.json" --state-out "$dir/end.json" "${shot_args[@]}" \
    2>"$dir/log" || { echo "$language: the simulator failed"; tail -5 "$dir/log"; return 1; }
  local total
  total=$(jq '[.[] | select(.command == "show_shop") | .items[].price] | add' "$root/content/scenarios/shop.json")
  jq -e '.shop.active and .shop.phase == 0' "$dir/open.json" >/dev/null ||
    { echo "$language: the shop is not open"; jq -c .shop "$dir/open.json"; return 1; }
  local bought
  bought=$(jq -r '[.[] | select(.command == "show_shop") | .items[].effects[] | select(.type == "set_flag") | .name] | .[]' \
    "$root/content/scenarios/shop.json")
  local flag
  for flag in $bought; do
    jq -e --arg f "$flag" '.game_variables.flags[$f] == true' "$dir/end.json" >/dev/null ||
      { echo "$language: $flag was not bought"; jq -c '{shop, game_variables}' "$dir/end.json"; return 1; }
  done
  jq -e --argjson total "$total" '.game_variables.money == 1000000 - $total and (.shop.active | not)
    and .game_variables.max_fighting_level == 3 and .game_variables.max_massage_level == 3' "$dir/end.json" >/dev/null ||
    { echo "$language: money or levels are wrong after buying everything"; jq -c '{shop, game_variables}' "$dir/end.json"; return 1; }
  if grep -v "Read history file not found" "$dir/log" | grep -E "not found|Warning|Using Japanese fallback"; then
    echo "$language: faults in the log"; return 1
  fi
  echo "$language: all $items shop items bought"
}
