#!/usr/bin/env bash
# The way into the game in the simulator: a fresh start shows the logo, the language choice
# (English is written to the settings) and the title; the next start goes from the logo
# straight to the title, and a tap on the logo leads on 31 ticks later. The config window
# changes speeds, volumes (heard at once), the panel side and the language in game and writes
# them on close; return to title stops the music; Continue loads a save onto its map.
set -euo pipefail
sim=$2
root=$3
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
cd "$work"

q() { jq -r "$2" "$work/$1.json"; }  # q NAME FILTER
want() {                              # want WHAT GOT EXPECTED
  [ "$2" = "$3" ] || { echo "$1: got '$2', want '$3'"; exit 1; }
}
run() { # run NAME TICKS INPUT [SIM ARGUMENTS...]: NAME.json is the end state
  local name=$1 ticks=$2 input=$3
  shift 3
  printf '%b' "$input" >"$work/$name.in"
  "$sim" --workdir "$work/game" --input "$work/$name.in" --ticks "$ticks" --state-out "$work/$name.json" "$@" \
    2>"$work/$name.log" || { echo "$name: the simulator failed"; cat "$work/$name.log"; exit 1; }
}

# 1. A fresh start: logo, language choice, title.
run fresh 240 '220 tap 480 285\n' --state-at 100:"$work/logo.json" --state-at 215:"$work/choice.json"
want "logo at 100" "$(q logo '[.scene, .logo.alpha, .logo.skipped] | join(" ")')" "logo 1 false"
want "after the logo" "$(q choice .scene)" "language_select"
want "after English" "$(q fresh '[.scene, .language] | join(" ")')" "title en"
want "settings file" "$(jq -c '[.language, .language_selected]' game/savedata/settings.json)" '["en",true]'
want "title menu" "$(q fresh '[.title.menu[].text] | join("/")')" "New Game/Continue"

# 2. The next start: a tap on the logo leads to the title 31 ticks later.
run again 60 '10 tap 480 270\n' --state-at 40:"$work/skipping.json" --state-at 41:"$work/skipped.json"
want "tap on the logo" "$(q skipping '[.scene, .logo.skipped] | join(" ")')" "logo true"
want "31 ticks after the tap" "$(q skipped .scene)" "title"

# 3. The config window in the story: speeds, volumes, side and language; written on close.
config="926 506"
run config 200 "30 tap $config\n40 tap 300 110\n50 tap 600 170\n60 tap 355 230\n70 press 300 280\n71 move 500 280\n\
72 move 700 280\n73 release\n80 tap 290 330\n90 tap 720 390\n150 tap 900 480\n" \
  --start story --scenario scenarios/opening.json --state-at 100:"$work/config-open.json"
want "config open" "$(q config-open '[.config.visible, .state] | join(" ")')" "true 3"
want "volumes heard at once" "$(q config-open '[.audio.master_volume, .audio.se_volume] | join(" ")')" "0.25 1"
want "language in game" "$(q config-open .language)" "zh-TW"
want "config closed" "$(q config '[.config.visible, .state] | join(" ")')" "false 0"
want "settings on close" "$(jq -c '[.text_speed, .auto_play_speed, .bgm_volume, .se_volume, .command_panel_right, .language]' \
  game/savedata/settings.json)" '[6,3,0.25,1,false,"zh-TW"]'
grep -q "Settings saved on config window close" "$work/config.log" || { echo "no close log line"; exit 1; }
printf '{"text_speed": 0, "language": "en", "language_selected": true}' >game/savedata/settings.json

# 4. Return to title from the story's config window stops the music.
run back 200 "100 tap $config\n110 tap 300 480\n" --start story --scenario scenarios/opening.json \
  --state-at 90:"$work/playing.json"
want "music before" "$(q playing '.audio.bgm != ""')" "true"
want "back on the title" "$(q back '[.scene, .audio.bgm, .audio.bgm_playing] | join(" ")')" "title  false"

# 5. Continue loads a save onto its map; a save without variables keeps the window.
jq -n '{game_variables: {money: 4321, time_of_day: "evening"}, save_time: "2026-12-15T10:00:00+09:00",
  map_file: "map.json", map_label: ""}' >game/savedata/save02.json
jq -n '{game_variables: null, save_time: "2026-12-15T10:00:00+09:00", map_file: "map.json"}' >game/savedata/save01.json
run continue 120 "10 tap 480 430\n20 tap 300 257\n30 tap 300 337\n" --start title --state-at 25:"$work/refused.json"
want "a save without variables" "$(q refused '[.scene, .title.load_window_visible] | join(" ")')" "title true"
grep -q "Load failed: " "$work/continue.log" || { echo "no Load failed line"; exit 1; }
want "continued" "$(q continue '[.scene, .map_file, .game_variables.money] | join(" ")')" "map scenarios/map.json 4321"
# 6. New Game: names typed, a Japanese composition committed with Enter (which does not start
# the game), markup, control characters, emoji and an over-long name handled; Enter starts the
# opening, which greets the player by those names.
printf '{"text_speed": 0, "language": "ja", "language_selected": true}' >game/savedata/settings.json
zwsp=$'\xe2\x80\x8b'
cat >"$work/names.in" <<INPUT
10 tap 480 380
20 compose うみ
21 compose 海
22 compose
22 text 海
22 key Enter
30 text 野{wait:9}
31 key Backspace
40 key Tab
41 text Kai😀${zwsp}to$(printf '\x01')ABCDEFGH
60 key Enter
170 tap 300 460
INPUT
"$sim" --workdir "$work/game" --start title --input "$work/names.in" --ticks 200 --state-out "$work/names.json" \
  --state-at 21:"$work/composing.json" --state-at 50:"$work/typed.json" 2>"$work/names.log"
want "composing" "$(q composing '[.name_input.composing, .name_input.last_name] | join("|")')" "海|"
want "typed" "$(q typed '[.scene, .name_input.last_name, .name_input.first_name] | join(" ")')" \
  "name_input 海野wait: KaitoABCDE"
want "started" "$(q names '[.scene, .scenario_file, .game_variables.player_last_name,
  .game_variables.player_first_name] | join(" ")')" "story opening.json 海野wait: KaitoABCDE"
want "greeting" "$(q names '.message | startswith("海野wait:KaitoABCDE。")')" "true"

# 7. Empty fields take the language's default names.
for language in ja en zh-CN zh-TW; do
  printf '{"text_speed": 0, "language": "%s", "language_selected": true}' "$language" >game/savedata/settings.json
  run "defaults-$language" 60 '10 tap 480 380\n20 key Enter\n' --start title
  want "$language defaults" "$(q "defaults-$language" '[.game_variables.player_last_name,
    .game_variables.player_first_name] | join(" ")')" \
    "$(jq -r '[.default_player_last_name, .default_player_first_name] | join(" ")' "$root/content/locales/$language/ui.json")"
done

# 8. A play toggle given on the command line reaches the opening started from the title: with
# skip-all on, New Game with the default names passes the whole opening onto the map.
printf '{"text_speed": 0, "language": "en", "language_selected": true}' >game/savedata/settings.json
run "skip-all" 2500 '10 tap 480 380\n20 key Enter\n' --start title --skip-all
want "skip-all from the title" "$(q skip-all '[.scene, .scenario_file] | join(" ")')" "map opening.json"
echo "the front scenes and the config window behave in the simulator"
