# The end of a heroine's route played in the simulator, in one language: a chain of runs from the
# map, each a plan of map visits and choices (the simulator reads the story on by itself). The
# months, the hour and the skills and items a route needs are set between the runs, standing for
# the weeks of work and training in between; the choices are the plan's. Each run must play the
# route's next event (its counter rises by one), the last one the ending asked for. With a
# finale, the last day of March follows: the year-end festival, its choices, the credits and the
# title; then a new game's gallery still lists the ending's scene.
# Usage: ending SIM ROOT LANGUAGE HEROINE KIND START-VARS SEGMENTS [FINALE-STEPS]
#   START-VARS: a JSON object laid over the variables of a finished opening
#   SEGMENTS: lines "MONTH|HOUR|STEP;STEP;..." (a STEP is a plan line: visit LABEL, choose TARGET)
#   FINALE-STEPS: the plan from the map on the last afternoon of March to the title
ending() {
  local sim=$1 root=$2 language=$3 heroine=$4 kind=$5 start=$6 segments=$7 finale=${8:-}
  local work
  work=$(mktemp -d)
  # shellcheck disable=SC2064
  trap "[ -n \"${KEEP:-}\" ] || rm -rf '$work'" RETURN
  local game=$work/game name="$language/$heroine/$kind"
  mkdir -p "$game/savedata"
  printf '{"text_speed": 0, "language": "%s", "language_selected": true}' "$language" >"$game/savedata/settings.json"
  jq -n --argjson over "$start" '{flags: {opening_2_done: true, opening_done: true, home_tutorial_seen: true},
    numbers: {month: 1, month_day: 0, day: 0, season: 0}} * $over' >"$work/vars.json"
  local season_of='if . == 12 or . <= 2 then 0 elif . <= 5 then 1 elif . <= 8 then 2 else 3 end'
  local k=0 month hour steps
  # play NAME TICKS: the plan in $work/NAME.plan from the map with $work/vars.json.
  play() {
    if ! "$sim" --workdir "$game" --start map --map scenarios/map.json --vars "$work/vars.json" \
      --plan "$work/$1.plan" --ticks "$2" --state-out "$work/$1.json" 2>"$work/$1.log"; then
      echo "$name/$1: the plan did not play through"; grep -E "Plan:|velmora-sim" "$work/$1.log" | head -5
      jq -c '{scene, state, message, choices: [.choices[]?.target]}' "$work/$1.json" 2>/dev/null
      return 1
    fi
    # The first run of a fresh folder makes the read history; nothing else may be missing.
    if grep -v "Read history file not found" "$work/$1.log" |
      grep -E "Warning|not found|Error|fallback|Unknown command|runtime error"; then
      echo "$name/$1: faults in the log"; return 1
    fi
  }
  while IFS='|' read -r month hour steps; do
    [ -n "$month" ] || continue
    k=$((k + 1))
    tr ';' '\n' <<<"$steps" >"$work/s$k.plan"
    jq --argjson m "$month" --arg h "$hour" "(\$m | $season_of) as \$s |
      .numbers.month = \$m | .numbers.month_day = 0 | .numbers.season = \$s | .time_of_day = \$h | .flags.rain = false" \
      "$work/vars.json" >"$work/vars.next" && mv "$work/vars.next" "$work/vars.json"
    local before
    before=$(jq --arg h "$heroine" '.[$h + "_scenario"] // 0' "$work/vars.json")
    play "s$k" 6000 || return 1
    jq -e --arg h "$heroine" --argjson b "$before" '.game_variables[$h + "_scenario"] == $b + 1' "$work/s$k.json" >/dev/null ||
      { echo "$name/s$k: no event of the route played ($(jq -c --arg h "$heroine" '.game_variables[$h + "_scenario"]' "$work/s$k.json"))"; return 1; }
    jq '.game_variables' "$work/s$k.json" >"$work/vars.json"
  done <<<"$segments"
  jq -e --arg e "${heroine}_end_$kind" --arg r "recall_${heroine}_end_$kind" \
    '.game_variables.flags[$e] and .game_variables.flags[$r]' \
    "$work/s$k.json" >/dev/null || { echo "$name: the ending's flags are not set ($(jq -c '.game_variables.flags' "$work/s$k.json"))"; return 1; }
  local other
  other=$([ "$kind" = romance ] && echo friend || echo romance)
  jq -e --arg e "${heroine}_end_$other" '.game_variables.flags[$e] | not' "$work/s$k.json" >/dev/null ||
    { echo "$name: both endings were recorded"; return 1; }
  echo "$name: the ending played"
  [ -n "$finale" ] || return 0

  # The last afternoon of March: the festival, the credits, the title.
  tr ';' '\n' <<<"$finale" >"$work/finale.plan"
  jq '.numbers.month = 12 | .numbers.month_day = 4 | .numbers.season = 0 | .time_of_day = "afternoon"' \
    "$work/vars.json" >"$work/vars.next" && mv "$work/vars.next" "$work/vars.json"
  play finale 20000 || return 1
  jq -e '.scene == "title"' "$work/finale.json" >/dev/null || { echo "$name: the credits did not end on the title"; return 1; }
  grep -q "LoadScenario: jumping to label 'finale'" "$work/finale.log" || { echo "$name: the festival did not play"; return 1; }
  # A new game: its gallery lists the ending's scene, though none of its flags is set.
  printf '{}' >"$work/fresh.json"
  printf '10 tap 690 470\n' >"$work/gallery.in"  # past the album's line
  "$sim" --workdir "$game" --start story --scenario scenarios/jitaku.json --label jt_memories --vars "$work/fresh.json" \
    --input "$work/gallery.in" --ticks 30 --state-out "$work/gallery.json" 2>"$work/gallery.log" ||
    { echo "$name: the gallery run failed"; return 1; }
  jq -e --arg id "${heroine}_end_$kind" '.recall.in_recall_mode and (.recall.available_ids | index($id)) != null and
    (.recall.available_ids | index("year_end")) != null' "$work/gallery.json" >/dev/null ||
    { echo "$name: a new game's gallery lacks the ending ($(jq -c .recall.available_ids "$work/gallery.json"))"; return 1; }
  echo "$name: the year ended with the credits, and a new game's gallery keeps the ending"
}
