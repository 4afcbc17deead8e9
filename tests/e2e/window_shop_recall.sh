#!/usr/bin/env bash
# The real window opens the shipped shop and shows an item's description, opens the recall
# gallery from the home menu with two scenes queued, and plays a scene there and closes the
# gallery (the home's screen comes back); each screen is compared with the simulator's after the
# same taps.
set -euo pipefail
game=$1
sim=$2
root=$3
work=$(mktemp -d)
. "$root/tests/e2e/lib/window.bash"
trap 'window_cleanup; rm -rf "$work"' EXIT

same_settings "$sim" "$work"
printf '{"money": 1000000, "fighting_level": 1, "max_fighting_level": 1, "massage_level": 1, "max_massage_level": 1,
  "aya_scenario": 3, "yuiko_scenario": 3, "shizuka_scenario": 3}' >"$work/shop-vars.json"
jq '{flags: ([.[].conditions[] | select(.type == "flag") | {(.name): .bool_value}] | add)}' \
  "$root/content/scenarios/recall_scenes.json" >"$work/recall-vars.json"

# The same taps for both: (x y) pairs, a second apart in the window.
shop_taps=("300 420" "300 101")
recall_taps=("650 520" "100 80" "100 80")
# The harbour morning queued and played (its animation ended by the next button), then close.
closed_taps=("650 520" "100 80" "588 508" "650 520" "736 506" "650 520" "852 508")
sim_run() { # sim_run NAME SCRIPT LABEL VARS TAPS...
  local name=$1 script=$2 label=$3 vars=$4 tick=30
  shift 4
  : >"$work/$name.taps"
  for tap in "$@"; do
    echo "$tick tap $tap" >>"$work/$name.taps"
    tick=$((tick + 30))
  done
  local args=(--start story --scenario "$script" --vars "$vars")
  [ -z "$label" ] || args+=(--label "$label")
  "$sim" --workdir "$work/sim" "${args[@]}" --input "$work/$name.taps" --ticks $((tick + 60)) \
    --screenshot $((tick + 59)):"$work/sim-$name.png" --state-out "$work/sim-$name.json" 2>"$work/sim-$name.log"
}
sim_run shop scenarios/shop.json "" "$work/shop-vars.json" "${shop_taps[@]}"
jq -e '.shop.phase == 1 and .shop.selected == 1' "$work/sim-shop.json" >/dev/null ||
  { echo "the simulator is not on the second item's description"; jq -c .shop "$work/sim-shop.json"; exit 1; }
sim_run recall scenarios/jitaku.json jt_memories "$work/recall-vars.json" "${recall_taps[@]}"
jq -e '.state == 20 and (.recall.queue_ids | length) == 2' "$work/sim-recall.json" >/dev/null ||
  { echo "the simulator is not in the gallery with two queued"; jq -c .recall "$work/sim-recall.json"; exit 1; }
sim_run closed scenarios/jitaku.json jt_memories "$work/recall-vars.json" "${closed_taps[@]}"
jq -e '.state == 0 and (.message | startswith("アルバムを閉じた")) and .recall.in_recall_mode == false' \
  "$work/sim-closed.json" >/dev/null ||
  { echo "the simulator is not back at home after the gallery"; jq -c '{state, message}' "$work/sim-closed.json"; exit 1; }

start_display
cd "$work/real"
real_run() { # real_run NAME SCRIPT LABEL VARS TAPS...
  local name=$1 script=$2 label=$3 vars=$4
  shift 4
  local args=(--scenario "$script" --vars "$vars")
  [ -z "$label" ] || args+=(--label "$label")
  launch_game_with "$work/real-$name.log" "$game" "${args[@]}"
  sleep 1.5
  for tap in "$@"; do
    xdotool mousemove --window "$window" $tap click 1
    sleep 0.8
  done
  sleep 1
  compare_with_sim "$name"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
}
real_run shop scenarios/shop.json "" "$work/shop-vars.json" "${shop_taps[@]}"
real_run recall scenarios/jitaku.json jt_memories "$work/recall-vars.json" "${recall_taps[@]}"
real_run closed scenarios/jitaku.json jt_memories "$work/recall-vars.json" "${closed_taps[@]}"
echo "the real window shows the shop, the recall gallery and the home after it like the simulator"
