#!/usr/bin/env bash
# A save on a full disk in the real window: the save window says why the save failed, in the
# dialog's frame, and stays open on the unchanged list, as the simulator shows it at the same
# point. The full disk is a small tmpfs mounted as savedata/ and filled when the check runs as
# root and may mount; otherwise a limit on the size of the files the game may write stands in for
# it (a save is larger than the limit, the settings file is not), which the game reports alike.
set -euo pipefail
game=$1
sim=$2
root=$3
work=$(mktemp -d)
. "$root/tests/e2e/lib/window.bash"
mounts=()
cleanup() {
  window_cleanup
  for dir in "${mounts[@]}"; do umount "$dir" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

same_settings "$sim" "$work"
# full_folder DIR: DIR becomes a small file system holding its settings file, with no room left.
full_folder() {
  local dir=$1
  cp "$dir/settings.json" "$work/settings.json"
  mount -t tmpfs -o size=256k tmpfs "$dir" 2>/dev/null || return 1
  mounts+=("$dir")
  cp "$work/settings.json" "$dir/settings.json"
  dd if=/dev/zero of="$dir/filler" bs=4k 2>/dev/null || true
}
limited=
if [ "$(id -u)" != 0 ] || ! full_folder "$work/real/savedata" || ! full_folder "$work/sim/savedata"; then
  echo "no small file system could be mounted for savedata/: a file size limit stands in for the full disk"
  limited=1
fi
# run CMD...: the command, under the file size limit when it stands in for the full disk (the
# signal a write past it raises is ignored, so the write fails instead).
run() {
  if [ -n "$limited" ]; then
    (trap '' XFSZ && exec prlimit --fsize=512 -- "$@")
  else
    "$@"
  fi
}

save_button="738 447"
slot_1="300 257" # the third row: autosaves 91 and 92 come first
language=$(jq -r '.language' "$work/sim/savedata/settings.json")
message=$(jq -r '.save_failed_disk_full' "$root/content/locales/${language:-ja}/ui.json")

# The simulator: the save window on the map, a save into slot 1 that fails.
printf '70 tap %s\n80 tap %s\n' "$save_button" "$slot_1" >"$work/taps"
run "$sim" --workdir "$work/sim" --start map --map scenarios/map.json --ticks 130 --input "$work/taps" \
  --screenshot 120:"$work/sim-failed.png" --state-out "$work/sim.json" 2>"$work/sim.log"
jq -e --arg message "$message" '.map.save_load_window | .visible and .notice == $message' "$work/sim.json" >/dev/null ||
  { echo "the simulator does not show the failure: $(jq -c .map.save_load_window.notice "$work/sim.json")"; exit 1; }
grep -q 'Save failed: ' "$work/sim.log" || { echo "the simulator did not log the failure"; exit 1; }

start_display
cd "$work/real"
click() { xdotool mousemove --window "$window" $1 click 1; sleep 0.7; }
launch_game_with "$work/real.log" run "$game" --map scenarios/map.json
sleep 2.5
click "$save_button"
click "$slot_1"
compare_with_sim failed
reason='No space left on device'
[ -z "$limited" ] || reason='File too large'
grep -q "Save failed: failed to write save file: write savedata/save01.json: $reason" "$work/real.log" ||
  { echo "the real game did not log the failure"; cat "$work/real.log"; exit 1; }
[ ! -e savedata/save01.json ] || { echo "a save file was written"; exit 1; }
if ls savedata | grep -q '\.tmp-'; then echo "a temporary file was left"; exit 1; fi
echo "on a full disk the real window shows why the save failed, like the simulator"
