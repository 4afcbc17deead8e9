# The whole game played in one language, headless, as a chain of simulator runs in one working
# folder (settings, read history and saves carry over from run to run): a fresh start through the
# logo, the language choice, the title's New Game, the name input and the opening to the town map;
# then the first two events of every heroine's route from her places on the map, each minigame in
# each mode from the home menu, the shop, a save on the map loaded again from the map and from the
# title's Continue, the recall gallery, and the turn of a month after a night's sleep. Every
# run after the first starts on the map where the last one stood (with the variables of its state
# dump) and taps what it needs there; each run's outcome is checked from its state dump, and no
# run's log may name a missing file, text or command, a fallback or an error.
# Usage: playthrough SIM ROOT LANGUAGE
playthrough() {
  local sim=$1 root=$2 language=$3
  local work
  work=$(mktemp -d)
  # shellcheck disable=SC2064
  trap "[ -n \"${KEEP:-}\" ] || rm -rf '$work'" EXIT
  local game=$work/game
  mkdir -p "$game"
  local step=front last=
  local map=(--start map --map scenarios/map.json)

  fail() {
    echo "$language/$step: $*"
    exit 1
  }
  q() { jq -r "$1" "$work/$step.json"; } # q FILTER: from the current step's end state
  expect() {                             # expect WHAT JQ-CONDITION: on the current step's end state
    jq -e "$2" "$work/$step.json" >/dev/null ||
      fail "$1 ($(jq -c '{scene, scenario_file, state, message, choices, game_variables}' "$work/$step.json"))"
  }
  # run NAME TICKS INPUT [SIMULATOR ARGUMENTS...]: NAME.json is the end state, NAME.log the log.
  run() {
    step=$1
    local ticks=$2
    printf '%s\n' "$3" >"$work/$step.in"
    shift 3
    "$sim" --workdir "$game" --input "$work/$step.in" --ticks "$ticks" --state-out "$work/$step.json" "$@" \
      2>"$work/$step.log" || { tail -5 "$work/$step.log"; fail "the simulator failed"; }
    # Only a fresh start has neither settings nor read history yet; nothing else may be missing.
    local fresh='^$'
    [ "$step" != front ] || fresh="Read history file not found|Settings file not found"
    if grep -v -E "$fresh" "$work/$step.log" | grep -E "Warning|not found|Error|fallback|Unknown command|runtime error"; then
      fail "faults in the log"
    fi
  }
  # The variables of the last state dump, for the next run.
  vars() {
    jq '.game_variables' "$work/$last.json" >"$work/vars.json"
    jq -e 'type == "object"' "$work/vars.json" >/dev/null || fail "no variables in the state of $last"
  }
  # The centre of a location visible on the map of the last state dump (a map state).
  spot() {
    jq -r --arg l "$1" '.locations[] | select(.label == $l) | "\(.x + 108) \(.y + 64)"' "$work/$last.json"
  }
  # taps N FROM EVERY X Y: N taps at X Y from tick FROM, EVERY ticks apart.
  taps() {
    local n=$1 from=$2 every=$3 x=$4 y=$5 i
    for ((i = 0; i < n; i++)); do echo "$((from + every * i)) tap $x $y"; done
  }
  row() { echo "100 $((426 + 28 * $1))"; } # a choice row of the message area (one line each)
  # story NAME LOCATION CHOICE-ROW TICKS [FILTER]: from the map of the last state, the location is
  # tapped once the map has faded in and its story is read to its end (the given option of any
  # choice; the command panel's next button ends an animation scene) until the map is back. FILTER
  # (jq) changes the variables first: the weather or the month the event waits for.
  story() {
    local name=$1 label=$2 choice=$3 ticks=$4 filter=${5:-.}
    step=$name
    local at
    # On a rainy day the bookshop is drawn in the rain: the same place.
    at=$(spot "$label")
    [ -n "$at" ] || at=$(spot "${label}_rain")
    [ -n "$at" ] || at=$(spot "${label%_rain}")
    [ -n "$at" ] || fail "$label is not on the map ($(jq -c '[.locations[].label]' "$work/$last.json"))"
    vars
    jq "$filter" "$work/vars.json" >"$work/vars.next" && mv "$work/vars.next" "$work/vars.json"
    local input
    input=$(
      echo "70 tap $at"
      local n=$(((ticks - 80) / 6))
      # shellcheck disable=SC2046
      taps "$n" 74 6 $(row "$choice")
      taps "$n" 77 6 736 506
    )
    run "$name" "$ticks" "$(sort -n <<<"$input")" "${map[@]}" --vars "$work/vars.json"
    expect "not back on the map" '.scene == "map"'
    [ "$(grep -c "Loaded map with" "$work/$name.log")" -ge 2 ] || fail "the story did not return to the map"
    last=$name
  }
  # home NAME TICKS ROUTE: from the map of the last state, home is tapped; its opening lines are
  # read (taps beside the choices) until the home menu shows, where ROUTE's taps (ticks after the
  # menu) go on; then the lines after it are read until the map is back. With LOOK, the run only
  # looks: it ends LOOK ticks after the menu with its state, and the play goes on from before it.
  # NAME-game.json is the state 100 ticks after the menu, NAME-at.json the state AT ticks after.
  # Usage: home NAME TICKS ROUTE [LOOK [AT]]
  home() {
    local name=$1 ticks=$2 route=$3 look=${4:-} at_tick=${5:-}
    step=$name
    local at menu=200
    at=$(spot home)
    [ -n "$at" ] || fail "home is not on the map"
    vars
    local input
    input=$(
      echo "70 tap $at"
      taps 12 120 6 690 470
      while read -r offset what; do
        [ -n "$offset" ] && echo "$((menu + offset)) $what"
      done <<<"$route"
      # The lines after it; the panel's next button ends an animation scene among them (on a
      # message it is the read-skip toggle, which passes over nothing unread).
      [ -n "$look" ] || taps 30 $((ticks - 250)) 8 690 470
      [ -n "$look" ] || taps 30 $((ticks - 246)) 8 736 506
    )
    local game_at=(--state-at "$((menu + 100)):$work/$name-game.json")
    [ -z "$at_tick" ] || game_at+=(--state-at "$((menu + at_tick)):$work/$name-at.json")
    [ -z "$look" ] || { ticks=$((menu + look)) && game_at=(); }
    run "$name" "$ticks" "$(sort -n <<<"$input")" "${map[@]}" --vars "$work/vars.json" \
      --state-at "$((menu - 1)):$work/$name-menu.json" "${game_at[@]}"
    jq -e '[.choices[].target] == ["jt_rest", "jt_activities", "jt_memories", "jt_go_out"]' "$work/$name-menu.json" \
      >/dev/null || fail "the home menu is not shown at tick $((menu - 1)) ($(jq -c '{scene, message, choices}' "$work/$name-menu.json"))"
    [ -z "$look" ] || return 0
    expect "not back on the map" '.scene == "map"'
    last=$name
  }

  # played KIND MODE: the current home step's minigame ran in that mode.
  played() {
    jq -e --arg k "$1" --arg m "$2" '.minigame.kind == $k and .minigame.mode == $m' "$work/$step-game.json" >/dev/null ||
      fail "no $1 game in $2 mode ($(jq -c '{scene, message, minigame: (.minigame // {} | {kind, mode, phase})}' "$work/$step-game.json"))"
  }
  # The home menu's route to a minigame (ticks after the menu shows): Activities, the place, past
  # its greeting, the mode's option, past a line before the game; taps while it plays, the close
  # button of an unlimited game, and the result closed.
  # Usage: minigame PLACE-ROW OPTION-ROW FINISH|- [CLOSE|- [TAPS]]
  minigame() {
    echo "0 tap $(row 1)"
    echo "10 tap $(row "$1")"
    echo "20 tap 690 470"
    echo "30 tap $(row "$2")"
    echo "40 tap 690 470"
    # Mashing stops before the close button of an unlimited game: a tap after it would land on
    # the map behind.
    local mash=${5:-20}
    [ "${4:--}" = - ] || [ $((237 + 5 * mash)) -lt "$4" ] || mash=$((($4 - 237) / 5))
    taps "$mash" 237 5 300 200
    [ "${4:--}" = - ] || echo "$4 tap 672 508"
    [ "$3" = - ] || echo "$3 tap 820 300"
  }

  # learn NAME ROUTE FIRST-LOOK NEXT: a minigame whose board is drawn by chance (the same in
  # every run of the same input) is played by looking: the route is run up to a look, NEXT reads
  # the board from the look's state and adds the input for it to LEARNED (and the tick of the
  # next look to AT), or fails when there is nothing more to do; then the route so far is run
  # again up to the next look. LEARNED is the whole route at the end.
  learn() {
    local name=$1 next=$4 i
    LEARNED=$2 AT=$3
    for ((i = 1; i <= 12; i++)); do
      home "$name-look$i" 0 "$LEARNED" "$AT"
      "$next" || return 0
    done
    fail "still learning after $((i - 1)) looks"
  }
  # The work game's grid: the numbers from the next one to press up to 24, pressed in order (the
  # grid's cells are three columns of the panel, 85 px wide, and rows of 67.5 px), until the
  # progress or the presses reach GOAL (a global).
  next_grid() {
    jq -e '.minigame.kind == "work" and .minigame.phase == 1' "$work/$step.json" >/dev/null || fail "the work game is not playing"
    jq -e --argjson g "$GOAL" '.minigame.progress_rate >= $g or .minigame.total_clicks >= $g' "$work/$step.json" >/dev/null &&
      return 1
    local presses
    presses=$(q '.minigame as $m | $m.numbers | to_entries | map(select(.value >= $m.target_num)) | sort_by(.value) | .[].key')
    local k=0 cell
    for cell in $presses; do
      LEARNED+=$'\n'"$((AT + 1 + 3 * k)) tap $((704 + 85 * (cell % 3) + 42)) $((cell / 3 * 135 / 2 + 33))"
      k=$((k + 1))
    done
    AT=$((AT + 3 * k + 3))
  }
  # The massage game's pattern: pressed on its start, moved through every point one a tick (the
  # points are fractions of the drawing box), released; the next pattern shows after the review.
  # Until the game's experience reaches GOAL.
  next_pattern() {
    jq -e '.minigame.kind == "massage"' "$work/$step.json" >/dev/null || fail "the massage game is not playing"
    jq -e --argjson g "$GOAL" '.minigame.massage_exp >= $g' "$work/$step.json" >/dev/null && return 1
    if ! jq -e '.minigame.phase == 1 and (.minigame.is_drawing | not)' "$work/$step.json" >/dev/null; then
      AT=$((AT + 20))
      return 0
    fi
    local moves k=1 xy
    moves=$(q '.minigame as $m | $m.points[] | "\($m.draw_area.x + (.[0] * ($m.draw_area.width - 1) | round)) \($m.draw_area.y + (.[1] * ($m.draw_area.height - 1) | round))"')
    LEARNED+=$'\n'"$((AT + 1)) press $(head -n 1 <<<"$moves")"
    while read -r xy; do
      k=$((k + 1))
      LEARNED+=$'\n'"$((AT + k)) move $xy"
    done <<<"$(head -n 1 <<<"$moves")"$'\n'"$moves"
    LEARNED+=$'\n'"$((AT + k + 1)) release"
    AT=$((AT + k + 70))
  }

  price() { jq --arg id "$1" '[.[] | select(.command == "show_shop") | .items[] | select(.id == $id) | .price] | first' \
    "$root/content/scenarios/shop.json"; }
  # shop NAME ITEM...: from the map of the last state, the shop is opened and each item bought in
  # turn (its row, its description, buy), the rows read each time from a look at the open shop
  # (an item bought vanishes, and may unlock others); then the shop is left by the button under
  # its rows and the goodbye read until the map is back.
  shop() {
    local name=$1
    shift
    local at
    at=$(spot shop)
    [ -n "$at" ] || fail "the shop is not on the map"
    vars
    local input="70 tap $at"$'\n'"150 tap 690 470" t=200 k=0 item
    for item in "$@" ""; do
      k=$((k + 1))
      run "$name-look$k" "$t" "$input" "${map[@]}" --vars "$work/vars.json"
      expect "the shop is not open" '.shop.active and .shop.phase == 0'
      if [ -n "$item" ]; then
        local row
        row=$(jq -r --arg i "$item" '.shop.visible_ids | index($i)' "$work/$step.json")
        [ "$row" != null ] || fail "$item is not offered ($(jq -c .shop.visible_ids "$work/$step.json"))"
        input+=$'\n'"$t tap 300 $((45 + 56 * row))"$'\n'"$((t + 10)) tap 300 300"$'\n'"$((t + 20)) tap 300 440"
        t=$((t + 40))
      else
        jq -e --argjson flags "$(for i in "$@"; do jq --arg id "$i" '[.[] | select(.command == "show_shop") | .items[]
          | select(.id == $id) | .effects[] | select(.type == "set_flag") | .name]' "$root/content/scenarios/shop.json"; done | jq -s add)" \
          '[.game_variables.flags[$flags[]]] | all' "$work/$step.json" >/dev/null || fail "not everything was bought"
        input+=$'\n'"$t tap 300 $((57 + 56 * $(q '.shop.visible_ids | length')))"$'\n'"$(taps 30 $((t + 20)) 8 690 470)"
      fi
    done
    run "$name" $((t + 300)) "$input" "${map[@]}" --vars "$work/vars.json"
    expect "not back on the map after the shop" '.scene == "map" and (.shop.active | not)'
    last=$name
  }

  # 1. A fresh start: the logo, the language, the title's New Game, the names (typed, then Enter),
  # and the opening, skipped with the command panel's skip-all button, up to the town map.
  local languages=(ja en zh-CN zh-TW) k y=
  for k in "${!languages[@]}"; do [ "${languages[$k]}" = "$language" ] && y=$((225 + 60 * k)); done
  [ -n "$y" ] || fail "no such language"
  local input
  input=$(printf '%s\n' "220 tap 480 $y" "280 tap 480 380" "300 text Shiraishi" "301 key Tab" "302 text Kaito" \
    "310 key Enter" "360 tap 799 506")
  run front 2400 "$input" --state-at "100:$work/logo.json" --state-at "215:$work/choice.json" \
    --state-at "270:$work/title.json" --state-at "305:$work/names.json"
  jq -e '.scene == "logo"' "$work/logo.json" >/dev/null || fail "a fresh start does not show the logo"
  jq -e --arg l "$language" --argjson y "$y" '.scene == "language_select" and
    (.language_select.options[] | select(.code == $l) | .rect | .[1] <= $y and $y < .[1] + .[3] and .[0] <= 480 and 480 < .[0] + .[2])' \
    "$work/choice.json" >/dev/null || fail "the language choice does not show $language at y $y"
  jq -e --arg l "$language" '.scene == "title" and .language == $l and .title.menu[0].key == "menu_new_game"' \
    "$work/title.json" >/dev/null || fail "no title in $language after the language choice"
  jq -e '.scene == "name_input" and .name_input.last_name == "Shiraishi" and .name_input.first_name == "Kaito"' \
    "$work/names.json" >/dev/null || fail "the names were not typed"
  jq -e --arg l "$language" '.language == $l and .language_selected' "$game/savedata/settings.json" >/dev/null ||
    fail "the language is not in the settings"
  expect "the opening did not lead to the map" '.scene == "map" and .game_variables.player_last_name == "Shiraishi"
    and .game_variables.player_first_name == "Kaito" and .game_variables.flags.met_aya and .game_variables.time_of_day == "morning"
    and .game_variables.numbers.month == 1'
  last=front
  # From here on messages show at once, as after choosing the fastest speed in the options.
  jq '.text_speed = 0' "$game/savedata/settings.json" >"$work/settings.json" && mv "$work/settings.json" "$game/savedata/settings.json"

  # 2. The first day: the harbour (with the work minigame of the opening), the first night at home.
  story harbor harbor_first_day 0 2800
  expect "the harbour did not end the first day" '.game_variables.flags.opening_2_done and .game_variables.flags.ledger_project
    and .game_variables.time_of_day == "evening"'
  story first_night home_first_night 0 900
  expect "the first night did not end the opening" '.game_variables.flags.opening_done and .game_variables.time_of_day == "morning"'
  echo "$language: the opening played up to the town map"

  # 3. The first morning: home for the first time (its tutorial), work (normal) for money: one
  # grid of numbers pressed.
  local money
  money=$(q .game_variables.money)
  GOAL=24
  learn work_normal "$(minigame 0 0 2090 - 0)" 230 next_grid
  home work_normal 2700 "$LEARNED"
  played work normal
  expect "work did not pay for a grid or pass the morning" ".game_variables.money == $money + 24 * 10000
    and .game_variables.flags.home_tutorial_seen and .game_variables.time_of_day == \"afternoon\""

  # 4. The first chapters: aya's in the afternoon, a night's sleep at home, yuiko's and shizuka's.
  story aya_1 gym 0 800
  expect "aya's first chapter did not end" '.game_variables.aya_scenario == 1 and .game_variables.max_fighting_level == 1
    and .game_variables.flags.recall_aya_warmup and .game_variables.time_of_day == "evening"'
  home sleep_1 700 "0 tap $(row 0)"
  expect "no night's sleep" '.game_variables.time_of_day == "morning" and .game_variables.numbers.day == 2'
  story yuiko_1 clinic 0 800
  expect "yuiko's first chapter did not end" '.game_variables.yuiko_scenario == 1 and .game_variables.max_massage_level == 1
    and .game_variables.flags.recall_yuiko_clinic_sketch and .game_variables.time_of_day == "afternoon"'
  story shizuka_1 bookshop 0 800
  expect "shizuka's first chapter did not end" '.game_variables.shizuka_scenario == 1
    and .game_variables.flags.recall_shizuka_shelving and .game_variables.time_of_day == "evening"'
  home sleep_2 700 "0 tap $(row 0)"
  expect "no second night's sleep" '.game_variables.time_of_day == "morning" and .game_variables.numbers.day == 3'
  echo "$language: the first chapters played"

  local at
  # 5. Training (normal) for aya's second event, on the beach in the afternoon; a night's sleep.
  home training_normal 1500 "$(minigame 1 0 890 - 60)"
  played kintora normal
  expect "training did not raise fighting" '.game_variables.fighting_level >= 1 and .game_variables.time_of_day == "afternoon"'
  story aya_2 beach 0 1600
  expect "aya's second event did not end" '.game_variables.aya_scenario == 2 and .game_variables.flags.gym_key
    and .game_variables.flags.recall_aya_beach_steps and .game_variables.time_of_day == "evening"'
  echo "$language: aya's first events played"
  home sleep_after_beach 700 "0 tap $(row 0)"
  expect "no night's sleep after the beach" '.game_variables.time_of_day == "morning" and .game_variables.numbers.day == 4'

  # 6. The shop: the novel bought (its price paid, and the visit takes the morning) and the shop left.
  money=$(q .game_variables.money)
  shop shop old_novel
  expect "the novel did not cost its price" ".game_variables.money == $money - $(price old_novel)
    and .game_variables.flags.bought_novel and .game_variables.time_of_day == \"afternoon\""
  echo "$language: the novel bought in the shop"

  # 7. Shizuka's second event (the novel bought) on a rainy afternoon and her third in an evening of
  # May; the ledger at work (progress) the next morning, grid after grid until it is done (its
  # sunset scene ends in the evening), and a night's sleep.
  story shizuka_2 bookshop_rain 0 1600 '.flags.rain = true'
  expect "shizuka's second event did not end" '.game_variables.shizuka_scenario == 2
    and .game_variables.flags.recall_shizuka_rain_shelving and .game_variables.time_of_day == "evening"'
  story shizuka_3 harbor_evening 0 1600 '.numbers.month = 2 | .flags.rain = false'
  expect "shizuka's third event did not end" '.game_variables.shizuka_scenario == 3
    and .game_variables.flags.recall_shizuka_umbrella and .game_variables.time_of_day == "morning"'
  echo "$language: shizuka's first events played"
  money=$(q .game_variables.money)
  GOAL=100
  learn work_progress "$(minigame 0 1 2090 - 0)" 230 next_grid
  home work_progress 2700 "$LEARNED"
  played work progress
  expect "the ledger was not done" ".game_variables.work_progress == 100 and .game_variables.flags.ledger_done
    and .game_variables.flags.recall_harbor_dusk and .game_variables.money == $money + 300000
    and .game_variables.time_of_day == \"evening\""
  local day
  day=$(q .game_variables.numbers.day)
  home sleep_after_ledger 700 "0 tap $(row 0)"
  expect "no night's sleep after the ledger" ".game_variables.time_of_day == \"morning\" and .game_variables.numbers.day == $day + 1"

  # 8. A save into slot 1 on the map (the save button, the slot's row, the window closed).
  vars
  run save 140 "$(printf '%s\n' "70 tap 738 447" "90 tap 300 257" "110 tap 915 496")" "${map[@]}" --vars "$work/vars.json"
  expect "the save window did not close on the map" '.scene == "map" and (.save_load_window.visible | not)'
  jq -e --slurpfile v "$work/vars.json" '.game_variables == $v[0]' "$game/savedata/save01.json" >/dev/null ||
    fail "slot 1 does not hold the map's variables"
  grep -q "Game saved to slot 1" "$work/save.log" || fail "no save logged"
  last=save
  cp "$work/vars.json" "$work/saved.json"
  echo "$language: saved into slot 1 on the map"

  # 9. Training without limit (the gym key from aya's second chapter), closed by its button.
  local progress
  progress=$(q .game_variables.aya_progress)
  home training_unlimited 1000 "$(minigame 1 1 490 390 60)"
  played kintora unlimited
  expect "unlimited training did not pass the morning" ".game_variables.time_of_day == \"afternoon\"
    and .game_variables.aya_progress == $progress + 1 and .game_variables.strings.last_activity == \"train\""

  # 10. Slot 1 loaded from the map's load button: the morning of the save again.
  vars
  run load 160 "$(printf '%s\n' "70 tap 926 447" "90 tap 300 257")" "${map[@]}" --vars "$work/vars.json"
  expect "the load did not return to the map" '.scene == "map" and (.save_load_window.visible | not)'
  jq -e --slurpfile v "$work/saved.json" '.game_variables == $v[0]' "$work/load.json" >/dev/null ||
    fail "the loaded variables are not the saved ones ($(jq -c .game_variables "$work/load.json"))"
  last=load
  echo "$language: slot 1 loaded from the map"

  # 11. The title's Continue: the logo tapped, Continue, slot 1 in the load window.
  run title_continue 200 "$(printf '%s\n' "10 tap 480 270" "60 tap 480 430" "80 tap 300 257")" --state-at "59:$work/title_continue-title.json"
  jq -e '.scene == "title" and .title.menu[1].key == "menu_continue"' "$work/title_continue-title.json" >/dev/null ||
    fail "no title with Continue after the logo"
  expect "Continue did not load slot 1 onto the map" '.scene == "map"'
  jq -e --slurpfile v "$work/saved.json" '.game_variables == $v[0]' "$work/title_continue.json" >/dev/null ||
    fail "Continue did not load the saved variables"
  last=title_continue
  echo "$language: continued from the title"

  # 12. The recall gallery from home's memories: a look at the unlocked entries, then aya's steps
  # at the water's edge queued and played through, the gallery closed, and out into town again.
  local open
  open=$(printf '%s\n' "0 tap $(row 2)" "10 tap 690 470")
  home recall_look 0 "$open" 30
  expect "the gallery is not open" '.recall.in_recall_mode and (.recall.available_ids | index("aya_beach_steps")) != null'
  local entry
  entry=$(q '.recall.available_tops[.recall.available_ids | index("aya_beach_steps")] + 74')
  home recall 850 "$(
    echo "$open"
    echo "40 tap 100 $entry"
    echo "50 tap 588 508"
    for i in $(seq 0 14); do echo "$((60 + 6 * i)) tap 650 520"; echo "$((63 + 6 * i)) tap 736 506"; done
    echo "150 tap 852 508"
    taps 8 170 20 690 470
    echo "340 tap $(row 3)"
  )" "" 55
  jq -e '.recall.in_recall_mode and .scenario_file == "scene_aya.json" and .state != 20' "$work/recall-at.json" >/dev/null ||
    fail "the entry is not playing ($(jq -c '{state, scenario_file, recall: (.recall | {in_recall_mode, queue_ids})}' "$work/recall-at.json"))"
  jq -e '.recall.in_recall_mode and .recall.queue_ids == [] and .state == 20' "$work/recall-game.json" >/dev/null ||
    fail "the gallery did not come back after the entry ($(jq -c '{state, scenario_file, recall: (.recall | {in_recall_mode, queue_ids})}' "$work/recall-game.json"))"
  expect "the real variables changed in the gallery" "$(printf '.game_variables == %s' "$(jq -c .game_variables "$work/title_continue.json")")"
  echo "$language: a scene played in the recall gallery"

  # 13. Massage (normal) in the morning, pattern after pattern until the skill rises; the result
  # closed once the drawing time is up.
  GOAL=600
  learn massage_normal "$(minigame 2 0 - - 0)" 230 next_pattern
  local finish
  finish=$((AT + 60 * $(q .minigame.remaining_seconds) + 180))
  home massage_normal $((finish + 500)) "$LEARNED"$'\n'"$finish tap 820 300"$'\n'"$((finish + 60)) tap 820 300"
  played massage normal
  expect "massage did not raise the skill" '.game_variables.massage_level == 1 and .game_variables.time_of_day == "afternoon"'

  # 14. Overtime at work (unlimited, the ledger done), closed by its button; a night's sleep.
  home work_unlimited 1000 "$(minigame 0 1 490 390)"
  played work unlimited
  expect "overtime did not pass the afternoon" '.game_variables.time_of_day == "evening"'
  day=$(q .game_variables.numbers.day)
  home sleep_3 700 "0 tap $(row 0)"
  expect "no third night's sleep" ".game_variables.time_of_day == \"morning\" and .game_variables.numbers.day == $day + 1"

  # 15. Yuiko's second event (the skill risen) at the shrine in the morning, massage without limit
  # (her practice dummy).
  story yuiko_2 shrine 0 1600
  expect "yuiko's second event did not end" '.game_variables.yuiko_scenario == 2 and .game_variables.flags.practice_dummy
    and .game_variables.flags.recall_yuiko_shrine_sketch and .game_variables.time_of_day == "afternoon"'
  home massage_unlimited 1000 "$(minigame 2 1 550 400)"
  played massage unlimited
  expect "unlimited massage did not pass the afternoon" '.game_variables.time_of_day == "evening"'
  echo "$language: yuiko's first events played"

  # 16. The last evening of a month: a night's sleep turns it, and the next month's card shows
  # before the map.
  vars
  jq '.numbers.month_day = 4' "$work/vars.json" >"$work/vars.next" && mv "$work/vars.next" "$work/vars.json"
  local month
  month=$(jq '.numbers.month' "$work/vars.json")
  at=$(spot home)
  [ -n "$at" ] || fail "home is not on the map"
  run month_turn 1200 "$(printf '%s\n' "70 tap $at" "$(taps 12 120 6 690 470)" "200 tap $(row 0)" "$(taps 60 260 8 690 470)")" \
    "${map[@]}" --vars "$work/vars.json"
  expect "the month did not turn" ".scene == \"map\" and .game_variables.numbers.month == $month + 1
    and .game_variables.numbers.month_day == 0 and .game_variables.time_of_day == \"morning\""
  grep -q "Loaded map with" "$work/month_turn.log" || fail "no map after the night"
  echo "$language: a month turned"
}
