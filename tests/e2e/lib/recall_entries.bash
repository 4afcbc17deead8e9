# Every entry of the shipped recall list that the story can unlock plays in the gallery, in one
# language: with only its flag set (the harbour morning, which needs none, is always first),
# the entry is queued, played through to its end, and the gallery comes back with an empty
# playlist; closing it returns to the home story with the real variables unchanged.
# Usage: recall_entries SIM ROOT LANGUAGE
recall_entries() {
  local sim=$1 root=$2 language=$3
  local work
  work=$(mktemp -d)
  # shellcheck disable=SC2064
  trap "rm -rf '$work'" RETURN
  local list=$root/content/scenarios/recall_scenes.json count k failed=0
  count=$(jq length "$list")
  # With everything unlocked the list is taller than its pane: the wheel scrolls it.
  mkdir -p "$work/all/savedata"
  printf '{"text_speed": 0, "language": "%s", "language_selected": true}' "$language" >"$work/all/savedata/settings.json"
  jq '{flags: ([.[].conditions[] | select(.type == "flag") | {(.name): .bool_value}] | add)}' "$list" >"$work/all/vars.json"
  printf '10 tap 650 520\n20 move 200 300\n21 wheel -20\n' >"$work/all/taps"
  "$sim" --workdir "$work/all" --start story --scenario scenarios/jitaku.json --label jt_memories \
    --vars "$work/all/vars.json" --input "$work/all/taps" --ticks 30 --state-out "$work/all/end.json" 2>"$work/all/log" ||
    { echo "$language: the simulator failed"; tail -5 "$work/all/log"; return 1; }
  if ! jq -e --argjson n "$count" '(.recall.available_ids | length) == $n and .recall.available_scroll > 0' \
    "$work/all/end.json" >/dev/null; then
    echo "$language: the full list does not scroll"; jq -c .recall "$work/all/end.json"; return 1
  fi
  for ((k = 0; k < count; k++)); do
    local id flags dir
    id=$(jq -r ".[$k].id" "$list")
    flags=$(jq -c "[.[$k].conditions[] | select(.type == \"flag\") | {(.name): .bool_value}] | add // {}" "$list")
    dir=$work/$id
    local name
    for name in $(jq -r ".[$k].conditions[] | select(.type == \"flag\" and .bool_value) | .name" "$list"); do
      if ! jq -s -e --arg n "$name" '[.[] | .. | objects | select(.command? == "set_flag" and .name == $n and .bool_value)]
        | length > 0' "$root"/content/scenarios/*.json >/dev/null 2>&1; then
        echo "$language/$id: no script sets its flag $name"; failed=1; continue 2
      fi
    done
    mkdir -p "$dir/savedata"
    printf '{"text_speed": 0, "language": "%s", "language_selected": true}' "$language" >"$dir/savedata/settings.json"
    printf '{"flags": %s}' "$flags" >"$dir/vars.json"
    # Open the gallery, note where the entry is, queue it and play it.
    printf '10 tap 650 520\n' >"$dir/open-taps"
    "$sim" --workdir "$dir" --start story --scenario scenarios/jitaku.json --label jt_memories --vars "$dir/vars.json" \
      --input "$dir/open-taps" --ticks 20 --state-out "$dir/gallery.json" 2>"$dir/log" ||
      { echo "$language/$id: the simulator failed"; tail -5 "$dir/log"; failed=1; continue; }
    local index y
    index=$(jq -r --arg id "$id" '.recall.available_ids | index($id)' "$dir/gallery.json")
    if [ "$index" = null ]; then
      echo "$language/$id: not available with its flags"; jq -c .recall "$dir/gallery.json"; failed=1; continue
    fi
    y=$(jq -r ".recall.available_tops[$index] + 64 + 10" "$dir/gallery.json")
    {
      echo "10 tap 650 520"
      echo "20 tap 100 $y"
      echo "30 tap 588 508"
      # Through the scene: the message window, then the panel's next button of animation mode
      # (in the gallery both fall between buttons or on clear, which an empty playlist ignores).
      for i in $(seq 0 100); do
        echo "$((40 + 6 * i)) tap 650 520"
        echo "$((43 + 6 * i)) tap 736 506"
      done
    } >"$dir/taps"
    "$sim" --workdir "$dir" --start story --scenario scenarios/jitaku.json --label jt_memories --vars "$dir/vars.json" \
      --input "$dir/taps" --ticks 660 --state-at 35:"$dir/playing.json" --state-out "$dir/end.json" 2>"$dir/log" ||
      { echo "$language/$id: the simulator failed"; tail -5 "$dir/log"; failed=1; continue; }
    local file
    file=$(jq -r ".[$k].file" "$list")
    if ! jq -e --arg f "$file" '.recall.in_recall_mode and .scenario_file == $f' "$dir/playing.json" >/dev/null; then
      echo "$language/$id: did not start playing"; jq -c '{state, scenario_file, recall}' "$dir/playing.json"; failed=1; continue
    fi
    if ! jq -e '.state == 20 and .recall.queue_ids == [] and .recall.in_recall_mode' "$dir/end.json" >/dev/null; then
      echo "$language/$id: did not come back to the gallery"; jq -c '{state, scenario_file, message, recall}' "$dir/end.json"
      failed=1; continue
    fi
    if ! jq -e --slurpfile v "$dir/vars.json" '.recall.saved_game_variables.flags == $v[0].flags' "$dir/end.json" >/dev/null; then
      echo "$language/$id: the real variables changed"; failed=1; continue
    fi
    if grep -v "Read history file not found" "$dir/log" | grep -E "not found|Warning|Failed|Using Japanese fallback"; then
      echo "$language/$id: faults in the log"; failed=1; continue
    fi
    echo "$language/$id: played in the gallery"
  done
  return "$failed"
}
