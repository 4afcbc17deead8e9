# Plays every animation scene of the shipped scripts in the simulator in one language, as a
# player would: through the messages up to the animation, then the set button twice, the level
# buttons, zoom, a speed button and a layer switch, then the next button. Each scene must show
# its characters while it runs, be cleared by the next button, and log no warning.
# Usage: play_animation_scenes SIM ROOT LANGUAGE
play_animation_scenes() {
  local sim=$1 root=$2 language=$3
  local work
  work=$(mktemp -d)
  # shellcheck disable=SC2064
  trap "rm -rf '$work'" RETURN

  # Settings as the game writes them, in the language, with text shown at once.
  mkdir -p "$work/base"
  "$sim" --workdir "$work/base" --ticks 1 2>/dev/null
  sed -i -E -e 's/"text_speed": [0-9-]+/"text_speed": 0/' -e "s/\"language\": \"[^\"]*\"/\"language\": \"$language\"/" \
    "$work/base/savedata/settings.json"
  grep -q "\"language\": \"$language\"" "$work/base/savedata/settings.json" || { echo "could not set the language"; return 1; }

  # The panel is on the right: its buttons' centres.
  {
    for t in $(seq 6 6 240); do echo "$t tap 300 460"; done
    echo "260 tap 928 506"  # set button
    echo "280 tap 928 506"
    echo "300 tap 800 450"  # level 2
    echo "320 tap 864 450"  # level 3 (nothing where a scene has two)
    echo "340 tap 928 450"  # zoom
    echo "360 tap 864 394"  # speed x2
    echo "380 tap 756 64"   # layer switch 1
    echo "420 tap 736 506"  # next
  } >"$work/input"

  local scenes=0 failed=0
  local file label
  while IFS=: read -r file label; do
    scenes=$((scenes + 1))
    local run="$work/$label"
    mkdir -p "$run/savedata"
    cp "$work/base/savedata/settings.json" "$run/savedata/"
    if ! "$sim" --workdir "$run" --start story --scenario "scenarios/$file" --label "$label" --ticks 440 \
      --input "$work/input" --state-at "410:$run/during.json" --state-out "$run/after.json" 2>"$run/log"; then
      echo "$language $file $label: the simulator failed"; failed=1; continue
    fi
    local problem=""
    grep -q '"state": 1,' "$run/during.json" || problem="not in animation mode before the next button"
    grep -q '"characters": \[\]' "$run/during.json" && problem="no character on the stage"
    grep -q '"drawn": true' "$run/during.json" || problem="no layer drawn"
    grep -q '"state": 1,' "$run/after.json" && problem="still in animation mode after the next button"
    grep -q '"characters": \[\]' "$run/after.json" || problem="characters left after the next button"
    grep -q 'Unloaded animation temp images.' "$run/log" || problem="the pictures were not released"
    # A first start has no read history yet; that line is expected.
    local warnings
    warnings=$(grep -E 'Warning|not found|Failed|Error' "$run/log" | grep -v 'Read history file not found' || true)
    [ -z "$warnings" ] || problem="the log has warnings: $(head -3 <<<"$warnings")"
    if [ -n "$problem" ]; then
      echo "$language $file $label: $problem"
      failed=1
    fi
  done < <(cd "$root/content/scenarios" && for f in scene_*.json; do
    awk -v f="$f" '/"command": "label"/ { match($0, /"name": "[^"]*"/); label = substr($0, RSTART + 9, RLENGTH - 10) }
                   /"enter_animation_mode"/ { print f ":" label }' "$f"
  done)
  [ "$scenes" -ge 10 ] || { echo "only $scenes animation scenes found"; return 1; }
  [ "$failed" -eq 0 ] || return 1
  echo "$scenes animation scenes played in $language"
}
