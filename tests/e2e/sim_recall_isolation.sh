#!/usr/bin/env bash
# Recall playback on a throw-away copy of the game, through the simulator with a fixture list of
# four scenes: one adds money, sets a flag, asks for recall mode again, changes the music, starts
# rain and ambient sound and fades the picture out; one
# names a label its file lacks; one buys from a shop and leaves for the map; one runs off the end
# of its file. After the gallery is closed the real variables, the saves and the music are
# exactly what they were, rain and the fade are gone, and the story goes on after the gallery.
set -euo pipefail
sim=$2
root=$3
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
cd "$work"

. "$root/tests/e2e/lib/fixture.bash"
fixture_folders
cat >overlay/scenarios/story.json <<EOF
[
  {"command": "play_bgm", "file": "bgm_home", "volume": 0.6, "loop": true},
  {"command": "text", "message": $(t Before)},
  {"command": "enter_recall_mode"},
  {"command": "text", "message": $(t Back)}
]
EOF
cat >overlay/scenarios/fx_scenes.json <<EOF
[
  {"command": "label", "name": "a"},
  {"command": "add_money", "amount": 5000},
  {"command": "set_flag", "name": "played_a", "bool_value": true},
  {"command": "enter_recall_mode"},
  {"command": "play_bgm", "file": "bgm_town", "volume": 0.6, "loop": true},
  {"command": "start_rain", "state": "heavy"},
  {"command": "play_ambient", "file": "amb_rain", "volume": 0.6, "loop": true},
  {"command": "fade_out", "target": "scene", "color": "#000000", "duration": 0.1},
  {"command": "text", "message": $(t A)},
  {"command": "recall_scene_end"},
  {"command": "label", "name": "b"},
  {"command": "set_flag", "name": "played_b", "bool_value": true},
  {"command": "show_shop", "items": [{"id": "charm", "name": $(t Charm), "description": $(t Lucky), "price": 100,
    "conditions": [{"type": "flag", "name": "bought_charm", "bool_value": false}],
    "effects": [{"type": "set_flag", "name": "bought_charm", "bool_value": true}]}]},
  {"command": "text", "message": $(t B)},
  {"command": "show_map", "file": "map.json"},
  {"command": "label", "name": "c"},
  {"command": "set_number", "name": "visits", "value": 7},
  {"command": "text", "message": $(t C)}
]
EOF
scene() { printf '{"id": "%s", "name": %s, "file": "fx_scenes.json", "start_target": "%s", "conditions": []}' "$1" "$(t "$1")" "$2"; }
printf '[%s, %s, %s, %s]\n' "$(scene a a)" "$(scene b b)" "$(scene c c)" "$(scene d nowhere)" >overlay/scenarios/recall_scenes.json
printf '{"money": 1000, "flags": {"real_flag": true}}' >vars.json

# Entries are one line each (28 px) from the pane's inner top at y 64; the buttons play, clear
# and close stand at x 564, 696 and 828 (48 px wide) from y 484.
entry() { echo "100 $((78 + 28 * $1))"; }
advance="650 520" # the message window, and nothing in the gallery
{
  echo "10 tap $advance"
  echo "20 tap $(entry 0)"
  echo "25 tap $(entry 3)"
  echo "30 tap $(entry 1)"
  echo "35 tap $(entry 2)"
  echo "45 tap 588 508"    # play: a
  echo "60 tap $advance"   # a ends; d fails and the gallery comes back with b and c
  echo "70 tap 588 508"    # play: b, its shop
  echo "80 tap 300 45"     # the charm
  echo "85 tap 300 300"    # its description
  echo "90 tap 300 440"    # buy
  echo "95 tap 300 57"     # the charm has gone: leave sits in the first slot
  echo "100 tap $advance"  # b ends at the map; c plays
  echo "110 tap $advance"  # c runs off its end
  echo "120 tap 852 508"   # close
} >taps
"$sim" --workdir game --overlay overlay --start story --scenario scenarios/story.json --vars vars.json \
  --input taps --ticks 130 --state-at 0:before.json --state-at 40:queued.json --state-at 58:a.json \
  --state-at 65:gallery.json --state-at 75:shop.json --state-at 105:c.json --state-at 115:empty.json \
  --state-out end.json 2>log || { echo "the simulator failed"; tail log; exit 1; }

check() { # check FILE WHAT JQ
  jq -e "$3" "$1" >/dev/null || { echo "$2"; jq -c "{state, message, recall, shop}" "$1"; cat log; exit 1; }
}
check queued.json "the playlist is not a, d, b, c" '.state == 20 and .recall.queue_ids == ["a", "d", "b", "c"]'
check a.json "scene a is not playing on the copy" \
  '.message == "A" and .recall.in_recall_mode and .game_variables.money == 6000 and .game_variables.flags.played_a
   and .recall.saved_game_variables.money == 1000 and .current_bgm == "bgm_town" and .rain_active
   and .ambient_playing'
check gallery.json "a missing label does not return to the gallery with the rest queued" \
  '.state == 20 and .recall.queue_ids == ["b", "c"]'
check shop.json "scene b's shop is not open" '.shop.active and .shop.visible_ids == ["charm"]'
check c.json "the purchase or the map did not end scene b on the copy" \
  '.message == "C" and .game_variables.money == 5900 and .game_variables.flags.bought_charm
   and .game_variables.flags.played_b and .game_variables.numbers.visits == 7 and (.shop.active | not)'
check empty.json "the end of scene c's file does not return to the gallery" '.state == 20 and .recall.queue_ids == []'
check end.json "the story does not go on after the gallery" '.state == 0 and .message == "Back" and (.recall.in_recall_mode | not)'
jq -e --slurpfile before before.json '.game_variables == $before[0].game_variables' end.json >/dev/null ||
  { echo "the real variables changed"; jq -c .game_variables before.json end.json; exit 1; }
check end.json "the music of the story did not come back" '.current_bgm == "bgm_home"'
check end.json "changing to the copy or back showed as a gain or loss" \
  '[.command_panel.money_floaters[].text] - ["-100"] == []'
check queued.json "entering recall mode showed a money floater" '.command_panel.money_floaters == []'
check end.json "the rain or the fade of the replayed scene stayed" \
  '(.rain_active | not) and (.ambient_playing | not) and .scene_fader_alpha == 0 and .screen_fader_alpha == 0'
if ls game/savedata | grep -v -E '^(settings|read_history)\.json$'; then echo "playback wrote a save"; exit 1; fi
grep -q "Warning: enter_recall_mode during recall playback ignored" log || { echo "no warning for the second entry"; exit 1; }
grep -q "Recall scene start_target not found: nowhere (file: fx_scenes.json)" log || { echo "no log line for the label"; exit 1; }
echo "recall playback changes only its copy and the story comes back as it was"
