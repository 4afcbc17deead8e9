# From the shipped town map, every location's story plays and returns to the map in one
# language: the location is made visible by its variables, tapped once the map has faded in,
# and every message is tapped on (the first option of any choice) until the map shows again;
# the shop is left by its leave button.
# Usage: map_locations SIM LANGUAGE
map_locations() {
  local sim=$1 language=$2
  local work
  work=$(mktemp -d)
  # shellcheck disable=SC2064
  trap "[ -n \"${KEEP:-}\" ] || rm -rf '$work'" EXIT
  local done_flags='"opening_2_done": true, "opening_done": true'
  local morning="{\"flags\": {$done_flags}}"
  local afternoon="{\"flags\": {$done_flags}, \"time_of_day\": \"afternoon\", \"aya_scenario\": 1, \"fighting_level\": 1, \"max_fighting_level\": 1}"
  local rainy="{\"flags\": {$done_flags, \"bought_novel\": true, \"rain\": true}, \"time_of_day\": \"afternoon\", \"shizuka_scenario\": 1}"
  local shrine="{\"flags\": {$done_flags}, \"yuiko_scenario\": 1, \"massage_level\": 1, \"max_massage_level\": 1}"
  local evening="{\"flags\": {$done_flags}, \"time_of_day\": \"evening\", \"numbers\": {\"month\": 3, \"season\": 1}, \"aya_scenario\": 3, \"shizuka_scenario\": 2, \"yuiko_scenario\": 3, \"money\": 300000}"
  # Taps every 3 ticks from tick 80, by turns on the message box (which picks the first option
  # of any choice) and on the panel's next button (which ends an animation scene; in the story
  # the same place is the read-skip toggle, which changes nothing on unread messages).
  {
    echo "70 tap X Y"
    for i in $(seq 1 750); do echo "$((74 + i * 6)) tap 300 420"; echo "$((77 + i * 6)) tap 736 506"; done
  } >"$work/taps.in"
  local failed=0 label x y vars extra
  while IFS='|' read -r label x y extra vars; do
    local dir=$work/$label
    mkdir -p "$dir/savedata"
    printf '{"text_speed": 0, "language": "%s", "language_selected": true}' "$language" >"$dir/savedata/settings.json"
    printf '%s' "$vars" >"$dir/vars.json"
    sed "1s/X Y/$x $y/" "$work/taps.in" >"$dir/taps"
    # A third tap where a place needs one: the shop's leave button (in the gap between two
    # columns of the map, so that it never departs again).
    if [ "$extra" != - ]; then
      for i in $(seq 1 750); do echo "$((75 + i * 6)) tap $extra"; done >>"$dir/taps"
      sort -n -o "$dir/taps" "$dir/taps"
    fi
    if ! "$sim" --workdir "$dir" --start map --map scenarios/map.json --vars "$dir/vars.json" --input "$dir/taps" \
      --ticks 4700 --state-out "$dir/state.json" 2>"$dir/log"; then
      echo "$language/$label: the simulator failed"; tail -5 "$dir/log"; failed=1; continue
    fi
    if ! grep -q "Button clicked, moving to scenario: .* (target: " "$dir/log"; then
      echo "$language/$label: the location was not tapped"; failed=1; continue
    fi
    if [ "$(grep -c "Loaded map with" "$dir/log")" -lt 2 ]; then
      echo "$language/$label: the story did not return to the map (scene $(jq -r .scene "$dir/state.json"))"; failed=1; continue
    fi
    if grep -E "UI text not found|Jump target not found|Error loading|Unknown command|not found in scenario" "$dir/log"; then
      echo "$language/$label: faults in the log"; failed=1; continue
    fi
    echo "$language/$label: played and back on the map"
  done <<LOCATIONS
harbor_first_day|580|330|-|{}
home_first_night|132|80|-|{"flags": {"opening_2_done": true}}
home|132|80|-|$morning
gym|356|80|-|$morning
bookshop|580|80|-|$morning
clinic|132|205|-|$morning
shrine|356|205|-|$morning
shop|356|330|240 57|$morning
shrine_event|356|205|-|$shrine
bookshop_rain|580|80|-|$rainy
beach|580|205|-|$afternoon
beach_evening|580|205|-|$evening
cafe|356|330|-|$evening
harbor_evening|580|330|-|$evening
LOCATIONS
  return "$failed"
}
