# The shipped shop in one language: with every item's conditions met, each item is bought in
# turn from the first row (it vanishes once bought, and the next takes its row; those that follow
# an earlier purchase appear then), the money falls by exactly the prices, and leaving goes on
# with the shopkeeper's goodbye. Items of a season are bought in two visits: one in August (the
# summer yukata), one in December (the winter scarf). Nothing in the log is missing.
# Usage: shop_items SIM ROOT LANGUAGE [SHOTS_DIR]
shop_items() {
  local sim=$1 root=$2 language=$3 shots=${4:-}
  local dir
  dir=$(mktemp -d)
  # shellcheck disable=SC2064
  trap "rm -rf '$dir'" RETURN
  mkdir -p "$dir/savedata"
  printf '{"text_speed": 0, "language": "%s", "language_selected": true}' "$language" >"$dir/savedata/settings.json"
  local shop=$root/content/scenarios/shop.json start=10000000
  jq -n --argjson money "$start" '{money: $money, fighting_level: 1, max_fighting_level: 1, massage_level: 1,
    max_massage_level: 1, aya_scenario: 5, yuiko_scenario: 5, shizuka_scenario: 5}' >"$dir/vars.json"
  local month visit=0
  for month in 5 9; do
    visit=$((visit + 1))
    jq --argjson m "$month" '.numbers.month = $m' "$dir/vars.json" >"$dir/vars.next" && mv "$dir/vars.next" "$dir/vars.json"
    # The items this month allows (every other condition is met, or met by an earlier purchase).
    local items
    items=$(jq --argjson m "$month" '[.[] | select(.command == "show_shop") | .items[]
      | select([.conditions[] | select(.type == "number" and .name == "month")
        | if .operator == "<=" then $m <= .value elif .operator == ">=" then $m >= .value else true end] | all)] | length' "$shop")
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
    if [ -n "$shots" ] && [ "$visit" = 1 ]; then
      mkdir -p "$shots"
      shot_args=(--screenshot "19:$shots/$language-shop-1-menu.png" --screenshot "24:$shots/$language-shop-2-description.png"
        --screenshot "29:$shots/$language-shop-3-confirm.png")
    fi
    "$sim" --workdir "$dir" --start story --scenario scenarios/shop.json --vars "$dir/vars.json" --input "$dir/taps" \
      --ticks $((40 + 20 * items)) --state-at 15:"$dir/open.json" --state-out "$dir/end.json" "${shot_args[@]}" \
      2>"$dir/log" || { echo "$language: the simulator failed"; tail -5 "$dir/log"; return 1; }
    jq -e '.shop.active and .shop.phase == 0' "$dir/open.json" >/dev/null ||
      { echo "$language: the shop is not open"; jq -c .shop "$dir/open.json"; return 1; }
    jq -e '.shop.active | not' "$dir/end.json" >/dev/null || { echo "$language: the shop was not left"; return 1; }
    if grep -v "Read history file not found" "$dir/log" | grep -E "not found|Warning|Using Japanese fallback"; then
      echo "$language: faults in the log"; return 1
    fi
    jq '.game_variables' "$dir/end.json" >"$dir/vars.json"
  done
  local total bought flag
  total=$(jq '[.[] | select(.command == "show_shop") | .items[].price] | add' "$shop")
  bought=$(jq -r '[.[] | select(.command == "show_shop") | .items[].effects[] | select(.type == "set_flag") | .name] | .[]' "$shop")
  for flag in $bought; do
    jq -e --arg f "$flag" '.flags[$f] == true' "$dir/vars.json" >/dev/null ||
      { echo "$language: $flag was not bought"; jq -c . "$dir/vars.json"; return 1; }
  done
  jq -e --argjson total "$total" --argjson start "$start" '.money == $start - $total
    and .max_fighting_level == 3 and .max_massage_level == 3' "$dir/vars.json" >/dev/null ||
    { echo "$language: money or levels are wrong after buying everything"; jq -c . "$dir/vars.json"; return 1; }
  echo "$language: all $(jq '[.[] | select(.command == "show_shop") | .items[]] | length' "$shop") shop items bought"
}
