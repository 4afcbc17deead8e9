#!/usr/bin/env bash
# Closing the recall gallery brings back the screen it opened over, in the simulator. A fixture
# story shows a background, a character, a face and ambient sound, then opens the gallery; its
# scene changes the background, moves the character, brings another, starts heavy rain and other
# ambient sound and fades the screen and the picture. After the gallery closes the screenshot is
# the one taken before it opened, pixel for pixel. Then the shipped home menu's "memories": after
# a replayed scene and the gallery, the picture and the panel are as before (the story's next
# message stands in the message window). Screenshots are left in /tmp (velmora-recall-*.png).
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
  {"command": "bg", "image": "bg_home_evening"},
  {"command": "show_char", "id": "aya", "image": "char_aya", "x": 60, "y": 20, "layer": 10, "scale": 1.0},
  {"command": "play_ambient", "file": "amb_rain", "volume": 0.4, "loop": true},
  {"command": "text", "message": $(t Before), "face_image": "face_aya_normal"},
  {"command": "enter_recall_mode"}
]
EOF
cat >overlay/scenarios/replay.json <<EOF
[
  {"command": "label", "name": "go"},
  {"command": "bg", "image": "bg_harbor"},
  {"command": "show_char", "id": "aya", "image": "char_aya", "x": 300, "y": 40, "layer": 10, "scale": 1.0},
  {"command": "show_char", "id": "yuiko", "image": "char_yuiko", "x": 420, "y": 20, "layer": 5, "scale": 1.0},
  {"command": "start_rain", "state": "heavy"},
  {"command": "play_ambient", "file": "amb_sea", "volume": 0.9, "loop": true},
  {"command": "fade_out", "target": "screen", "color": "#ffffff", "duration": 0.1},
  {"command": "fade_in", "target": "scene", "duration": 0.1},
  {"command": "text", "message": $(t A)},
  {"command": "recall_scene_end"}
]
EOF
printf '[{"id": "r", "name": %s, "file": "replay.json", "start_target": "go", "conditions": []}]\n' "$(t Replay)" \
  >overlay/scenarios/recall_scenes.json

# The first entry of the gallery's list is at y 78; play and close stand at x 588 and 852, y 508.
# The pointer rests at the same place for both screenshots.
cat >taps <<'EOF'
5 move 300 200
10 tap 650 520
20 tap 100 78
25 tap 588 508
50 tap 650 520
60 tap 852 508
62 move 300 200
EOF
"$sim" --workdir game --overlay overlay --start story --scenario scenarios/story.json --input taps --ticks 70 \
  --screenshot 8:before.png --state-at 8:before.json --state-at 45:playing.json --screenshot 66:after.png \
  --state-at 66:after.json 2>log || { echo "the simulator failed"; tail log; exit 1; }
cp before.png /tmp/velmora-recall-fixture-before.png 2>/dev/null || true
cp after.png /tmp/velmora-recall-fixture-after.png 2>/dev/null || true

jq -e '.message == "A" and .rain_active and .audio.ambient == "amb_sea" and ([.characters[].id] | sort) == ["aya", "yuiko"]
  and .screen_fader_alpha == 255' playing.json >/dev/null ||
  { echo "the replayed scene did not change the screen"; jq -c '{message, rain_active, audio, characters}' playing.json; exit 1; }
shown='{state, message, characters, scene_fader_alpha, screen_fader_alpha, rain_active, rain_drops,
  ambient: .audio.ambient, panel: .command_panel.screen}'
jq -e --slurpfile b before.json "($shown) == (\$b[0] | $shown)" after.json >/dev/null ||
  { echo "the story's screen did not come back"; jq -c "$shown" before.json after.json; exit 1; }
diff=$(compare -metric AE before.png after.png null: 2>&1 || true)
[ "$diff" = 0 ] || { echo "the screenshot after the gallery differs from the one before it in $diff pixels"; exit 1; }

# The shipped home menu: Down three times and Enter take "memories"; the gallery lists the
# harbour morning first, a scene in animation mode (its next button at 736 506) with its own
# background, ambient sound and music.
rm -rf game && mkdir -p game/savedata
printf '{"text_speed": 0, "language": "en", "language_selected": true}' >game/savedata/settings.json
jq '{flags: (([.[].conditions[] | select(.type == "flag") | {(.name): .bool_value}] | add)
  + {home_tutorial_seen: true, epilogue_seen: true})}' "$root/content/scenarios/recall_scenes.json" >vars.json
cat >taps <<'EOF'
5 move 300 200
10 tap 650 520
20 key Down
22 key Down
24 key Down
26 key Enter
40 tap 650 520
50 tap 100 78
55 tap 588 508
70 tap 650 520
80 tap 736 506
90 tap 650 520
100 tap 852 508
102 move 300 200
EOF
"$sim" --workdir game --start story --scenario scenarios/jitaku.json --label jt_top --vars vars.json --input taps \
  --ticks 110 --screenshot 36:before.png --state-at 36:before.json --state-at 65:playing.json \
  --screenshot 108:after.png --state-at 108:after.json 2>log || { echo "the simulator failed"; tail log; exit 1; }
cp before.png /tmp/velmora-recall-home-before.png 2>/dev/null || true
cp after.png /tmp/velmora-recall-home-after.png 2>/dev/null || true
jq -e '.message | startswith("I take the album")' before.json >/dev/null || { echo "not at the memories"; exit 1; }
jq -e '.audio.ambient == "amb_sea" and .audio.bgm == "bgm_town"' playing.json >/dev/null ||
  { echo "the harbour morning is not playing"; jq -c '{message, audio}' playing.json; exit 1; }
jq -e '.message | startswith("I closed the album")' after.json >/dev/null || { echo "the story did not go on"; exit 1; }
jq -e --slurpfile b before.json '.audio.ambient == $b[0].audio.ambient and .audio.bgm == $b[0].audio.bgm
  and .characters == $b[0].characters and .rain_active == $b[0].rain_active' after.json >/dev/null ||
  { echo "the home's sound or stage did not come back"; jq -c '{audio, characters, rain_active}' before.json after.json; exit 1; }
for area in 704x396+0+0 256x540+704+0; do # the picture and the panel
  convert before.png -crop "$area" +repage before-area.png
  convert after.png -crop "$area" +repage after-area.png
  diff=$(compare -metric AE before-area.png after-area.png null: 2>&1 || true)
  [ "$diff" = 0 ] || { echo "the home's screen ($area) differs after the gallery in $diff pixels"; exit 1; }
done
echo "closing the recall gallery brings back the screen it opened over"
