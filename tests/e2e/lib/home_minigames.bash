# From the shipped home menu every minigame is reached in each mode it offers, in one language:
# Activities, the place, past its greeting, the mode's option; the game runs its phases and hands
# back to the story with its complete message, and the log names no missing picture or text.
# Usage: home_minigames SIM ROOT LANGUAGE [SHOTS_DIR]
home_minigames() {
  local sim=$1 root=$2 language=$3 shots=${4:-}
  local work
  work=$(mktemp -d)
  # shellcheck disable=SC2064
  trap "rm -rf '$work'" RETURN
  local unlocked='"max_fighting_level": 3, "max_massage_level": 3'
  local keys='"gym_key": true, "practice_dummy": true'
  local ledger="{$unlocked, \"flags\": {$keys, \"ledger_project\": true}}"
  local overtime="{$unlocked, \"flags\": {$keys, \"ledger_done\": true}}"
  # Choice rows of the message area, 28 px apart from y 416.
  row() { echo "100 $((430 + 28 * $1))"; }
  local failed=0 name vars place option kind mode close finish complete
  while IFS='|' read -r name vars place option kind mode close finish complete; do
    local dir=$work/$name
    mkdir -p "$dir/savedata"
    printf '{"text_speed": 0, "language": "%s", "language_selected": true}' "$language" >"$dir/savedata/settings.json"
    printf '%s' "$vars" >"$dir/vars.json"
    {
      echo "10 tap $(row 1)"       # Activities
      echo "20 tap $(row "$place")" # the place
      echo "30 tap 300 400"         # past the greeting
      echo "40 tap $(row "$option")"
      echo "50 tap 300 400" # past a line before the game (ignored by a counting-down game)
      for i in $(seq 1 20); do echo "$((240 + 7 * i)) tap 300 200"; done
      [ "$close" = - ] || echo "$close tap 672 508"
      echo "$finish tap 820 300"
    } >"$dir/taps"
    local shot_args=()
    if [ -n "$shots" ]; then
      mkdir -p "$shots"
      shot_args=(--screenshot "100:$shots/$language-$name-1-start.png" --screenshot "330:$shots/$language-$name-2-playing.png"
        --screenshot "$((finish - 5)):$shots/$language-$name-3-result.png")
    fi
    if ! "$sim" --workdir "$dir" --start story --scenario scenarios/jitaku.json --label jt_menu --vars "$dir/vars.json" \
      --input "$dir/taps" --ticks $((finish + 10)) --state-at "60:$dir/started.json" --state-at "$((finish - 5)):$dir/result.json" \
      --state-out "$dir/end.json" "${shot_args[@]}" 2>"$dir/log"; then
      echo "$language/$name: the simulator failed"; tail -5 "$dir/log"; failed=1; continue
    fi
    local got
    got="$(jq -r '"\(.minigame.kind) \(.minigame.mode)"' "$dir/started.json")"
    if [ "$got" != "$kind $mode" ]; then
      echo "$language/$name: started '$got', want '$kind $mode'"; failed=1; continue
    fi
    if [ "$(jq -r '.minigame.phase' "$dir/result.json")" = null ]; then
      echo "$language/$name: the game had ended before its result was looked at"; failed=1; continue
    fi
    local want_message
    want_message=$(jq -r ".$complete" "$root/content/locales/$language/ui.json")
    if [ "$(jq -r '.minigame // "none"' "$dir/end.json")" != none ] || [ "$(jq -r .message "$dir/end.json")" != "$want_message" ]; then
      echo "$language/$name: not back in the story with its complete message"; jq -c '{state, message, minigame}' "$dir/end.json"; failed=1; continue
    fi
    if grep -v "Read history file not found" "$dir/log" | grep -E "not found|Warning|Using Japanese fallback"; then
      echo "$language/$name: faults in the log"; failed=1; continue
    fi
    echo "$language/$name: $kind $mode played from the home menu"
  done <<ROUTES
work_normal|$ledger|0|0|work|normal|-|2100|work_complete
work_progress|$ledger|0|1|work|progress|-|2100|work_complete
work_unlimited|$overtime|0|1|work|unlimited|400|500|work_complete
training_normal|$ledger|1|0|kintora|normal|-|900|kintora_complete
training_unlimited|$ledger|1|1|kintora|unlimited|400|500|kintora_complete
massage_normal|$ledger|2|0|massage|normal|-|1600|massage_complete
massage_unlimited|$ledger|2|1|massage|unlimited|400|560|massage_complete
ROUTES
  return "$failed"
}
