#!/usr/bin/env bash
# The shipped town map in the simulator: which locations show for several sets of game
# variables; a tap departs after the fade with one autosave while a second tap changes nothing;
# a save made on the map, the simulator started again, and the save loaded gives back the same
# variables on the same map and label; the save/load window's wheel, swipe, scroll bar and
# overwrite dialog.
set -euo pipefail
sim=$2
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
cd "$work"

# Screen points: the centres of the location pictures by column and row, the panel's buttons,
# and a save/load row (row 0 is autosave 91, row 2 manual slot 1).
col=(132 356 580)
row=(80 205 330)
save_button="738 447"
load_button="926 447"
slot_row() { echo "300 $((60 + 80 * $1 + 37))"; }

run() {  # run NAME VARS TICKS [SIM ARGUMENTS...]: starts on the map; NAME.json is the end state
  local name=$1 vars=$2 ticks=$3
  shift 3
  printf '%s' "$vars" >"$work/$name.vars"
  "$sim" --workdir "$work/game" --start map --map scenarios/map.json --vars "$work/$name.vars" --ticks "$ticks" \
    --state-out "$work/$name.json" "$@" 2>"$work/$name.log" || { echo "$name: the simulator failed"; cat "$work/$name.log"; exit 1; }
}
q() { jq -r "$2" "$work/$1.json"; }  # q NAME FILTER
want() {  # want WHAT GOT EXPECTED
  [ "$2" = "$3" ] || { echo "$1: got '$2', want '$3'"; exit 1; }
}
mkdir -p game/savedata
printf '{"text_speed": 0, "language": "en", "language_selected": true}' >game/savedata/settings.json

# 1. Locations by the variables, in file order.
done_flags='"opening_2_done": true, "opening_done": true'
while IFS='|' read -r name vars background labels; do
  run "$name" "$vars" 2
  want "$name: locations" "$(q "$name" '[.locations[].label] | join(" ")')" "$labels"
  want "$name: background" "$(q "$name" .background)" "$background"
done <<EOF
new_game|{}|haikei_map|harbor_first_day
after_harbor|{"flags": {"opening_2_done": true}}|haikei_map|home_first_night
first_morning|{"flags": {$done_flags}}|haikei_map|home gym bookshop clinic shrine shop
rainy_afternoon|{"flags": {$done_flags, "rain": true}, "time_of_day": "afternoon"}|haikei_map|home gym bookshop_rain clinic shrine beach shop
evening|{"flags": {$done_flags, "rain": true}, "time_of_day": "evening"}|haikei_map_y|home beach_evening cafe harbor_evening
EOF

# 2. Departure: the map has faded in by tick 70; a tap on the gym fades out, a tap on the clinic
# during the fade changes nothing, then one autosave and the gym's story.
printf '70 tap %s %s\n80 tap %s %s\n' "${col[1]}" "${row[0]}" "${col[0]}" "${row[1]}" >taps
rm -f game/savedata/save*.json game/savedata/autosave*.json
run depart "{\"flags\": {$done_flags}, \"money\": 777}" 200 --input taps --state-at 90:"$work/fading.json"
want "fade: scene" "$(q fading .scene)" map
want "fade: transitioning" "$(q fading .transitioning)" true
want "departure: scene" "$(q depart .scene)" story
grep -q "Button clicked, moving to scenario: aya.json (target: aya_at_gym)" depart.log || { echo "departure: not to the gym"; exit 1; }
grep -q "Starting scenario from label: aya_at_gym" depart.log || { echo "departure: the story did not start at aya_at_gym"; exit 1; }
want "departure: one departure" "$(grep -c "Button clicked" depart.log)" 1
want "departure: autosaves" "$(ls game/savedata | grep -c "^autosave")" 1
want "autosave: map" "$(jq -r .map_file game/savedata/autosave1.json)" map.json
want "autosave: money" "$(jq -r .game_variables.money game/savedata/autosave1.json)" 777
grep -q "Loaded map with" depart.log || { echo "departure: no map log line"; exit 1; }

# 3. Save on the map into slot 1, start again with other variables, load slot 1.
vars="{\"flags\": {$done_flags, \"bought_novel\": true}, \"money\": 4321, \"time_of_day\": \"afternoon\", \"player_first_name\": \"Ren\", \"player_last_name\": \"Aoki\"}"
{
  echo "70 tap $save_button"
  echo "80 tap $(slot_row 2)"
} >taps
run saved "$vars" 100 --input taps
want "save: the window stays" "$(q saved .save_load_window.visible)" true
want "save: slot 1 listed" "$(q saved '.save_load_window.slots[] | select(.slot == 1) | .name')" "Ren Aoki"
want "save: slot file" "$(jq -r .map_file game/savedata/save01.json)" map.json
want "save: name" "$(jq -r .game_variables.player_first_name game/savedata/save01.json)" Ren
{
  echo "70 tap $load_button"
  echo "80 tap $(slot_row 2)"
} >taps
run loaded '{}' 160 --input taps --state-at 75:"$work/load_open.json"
want "load window: mode" "$(q load_open .save_load_window.mode)" load
want "load window: slot 1 name" "$(q load_open '.save_load_window.slots[] | select(.slot == 1) | .name')" "Ren Aoki"
want "loaded: scene" "$(q loaded .scene)" map
want "loaded: map" "$(q loaded .map_file)" scenarios/map.json
want "loaded: label" "$(q loaded .map_label)" ""
want "loaded: variables" "$(jq -c .game_variables loaded.json)" "$(jq -c .game_variables saved.json)"
want "loaded: locations" "$(q loaded '[.locations[].label] | join(" ")')" "$(q saved '[.locations[].label] | join(" ")')"
want "loaded: money" "$(q loaded .game_variables.money)" 4321

# 4. The window: the wheel and a swipe scroll it, the thumb jumps to a tapped track point, a
# used slot asks before it is written over (Escape keeps it, Enter writes it).
{
  echo "70 tap $save_button"
  echo "80 wheel -1"
  echo "81 wheel -1"
  echo "83 key Escape"
} >taps
run wheel '{}' 85 --input taps --state-at 82:"$work/wheeled.json"
want "wheel: offset" "$(q wheeled .save_load_window.scroll_offset)" 2
want "wheel: Escape closes" "$(q wheel .save_load_window.visible)" false
{
  echo "70 tap $save_button"
  echo "80 press 300 400"
  echo "81 move 300 300"
  echo "82 move 300 200"
  echo "83 release"
} >taps
run swiped '{}' 90 --input taps
want "swipe up by 200 px: offset" "$(q swiped .save_load_window.scroll_offset)" 2
[ ! -e game/savedata/save03.json ] || { echo "the swipe saved into the slot under its start"; exit 1; }
{
  echo "70 tap $save_button"
  echo "80 tap 930 452" # the bottom of the scroll bar's track
} >taps
run jumped '{}' 90 --input taps
want "track tap: offset at the end" "$(q jumped .save_load_window.scroll_offset)" 27
before=$(jq -r .game_variables.money game/savedata/save01.json)
{
  echo "70 tap $save_button"
  echo "80 tap $(slot_row 2)"
  echo "90 key Escape"
  echo "100 tap $(slot_row 2)"
  echo "110 key Enter"
} >taps
run overwrite '{"money": 99}' 120 --input taps --state-at 85:"$work/asked.json" --state-at 95:"$work/kept.json"
want "overwrite: dialog" "$(q asked .save_load_window.dialog_visible)" true
want "overwrite: Escape" "$(q kept .save_load_window.dialog_visible)" false
want "overwrite: Escape keeps the window" "$(q kept .save_load_window.visible)" true
[ "$before" != 99 ] || { echo "the fixture's money must differ"; exit 1; }
want "overwrite: Enter writes" "$(jq -r .game_variables.money game/savedata/save01.json)" 99
want "overwrite: the window stays" "$(q overwrite .save_load_window.visible)" true
echo "the map shows its locations by the variables, departs once with an autosave, saves and loads, and its window scrolls and asks"
