#!/usr/bin/env bash
# A full disk and a read-only save folder, for real: a small tmpfs mounted as savedata/ (when the
# check runs as root and may mount; skipped with a message otherwise). Saving on the map, the
# config window's close and read marks all fail there: each failure is logged, a failed save is
# also shown in the save window with its reason, the files written before stay as they were, no
# temporary file is left, and the game goes on.
set -euo pipefail
sim=$2
root=$3
work=$(mktemp -d)
mounted=
cleanup() {
  [ -z "$mounted" ] || umount "$work/game/savedata" 2>/dev/null || true
  [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
mkdir -p game/savedata
if [ "$(id -u)" != 0 ] || ! mount -t tmpfs -o size=512k tmpfs game/savedata 2>/dev/null; then
  echo "skipped: mounting a small file system for savedata/ needs root and permission to mount"
  exit 0
fi
mounted=1

save_button="738 447"
config_button="926 506"
slot() { echo "300 $((60 + 80 * ($1 + 1) + 37))"; } # slot 1 is the third row
run() {                                               # run NAME TICKS START... < input
  local name=$1 ticks=$2
  shift 2
  cat >"$work/$name.in"
  "$sim" --workdir "$work/game" --input "$work/$name.in" --ticks "$ticks" --state-out "$work/$name.json" "$@" \
    --state-at 26:"$work/$name-failed.json" 2>"$work/$name.log" ||
    { echo "$name: the simulator failed"; tail "$work/$name.log"; exit 1; }
}
# On the map: save to slots 2 and 1 (Enter answers the overwrite question once they hold
# saves; a tap on the title closes the message of a save that failed and does nothing
# otherwise), close the window, then the config window: the music bar, then close.
map_run() {
  run "$1" 200 --start map --map scenarios/map.json <<INPUT
10 tap $save_button
20 tap $(slot 2)
25 key Enter
27 tap 500 30
30 tap $(slot 1)
35 key Enter
40 tap 500 30
50 tap 900 500
60 tap $config_button
70 tap 430 230
80 tap 900 480
INPUT
}
# The opening, every message advanced: read marks are written.
story_run() {
  for i in $(seq 1 30); do echo "$((i * 20)) tap 300 460"; done | run "$1" 640 --start story --scenario scenarios/opening.json
}

printf '{"text_speed": 0, "language": "en", "language_selected": true}' >game/savedata/settings.json
map_run before
story_run before-story
[ -s game/savedata/save01.json ] && [ -s game/savedata/read_history.json ] ||
  { echo "the first runs did not write"; ls -la game/savedata; exit 1; }
sums() { (cd game/savedata && md5sum settings.json save01.json save02.json read_history.json); }
before=$(sums)

check() { # check NAME MESSAGE: the game went on, each failure logged and the save's shown, the files as they were
  local name=$1 message
  message=$(jq -r ".$2" "$root/content/locales/en/ui.json")
  jq -e '.scene == "map" and .config.visible == false' "$work/$name.json" >/dev/null ||
    { echo "$name: the game did not go on"; exit 1; }
  jq -e --arg message "$message" '.save_load_window | .visible and .notice == $message' "$work/$name-failed.json" \
    >/dev/null || { echo "$name: the save window does not say '$message'"; exit 1; }
  [ "$(grep -c 'Save failed: ' "$work/$name.log")" = 2 ] || { echo "$name: want two Save failed lines"; exit 1; }
  [ "$(grep -c 'Failed to save settings: ' "$work/$name.log")" = 1 ] ||
    { echo "$name: want one Failed to save settings line"; exit 1; }
  [ "$(grep -c 'Failed to write file: .*read_history' "$work/$name-story.log")" = 1 ] ||
    { echo "$name: want one failed read history write"; grep -i 'fail' "$work/$name-story.log" | head; exit 1; }
  [ "$(sums)" = "$before" ] || { echo "$name: a file written before changed"; exit 1; }
  if ls game/savedata | grep -q '\.tmp-'; then echo "$name: a temporary file was left"; exit 1; fi
}

# A full disk.
dd if=/dev/zero of=game/savedata/filler bs=4k 2>/dev/null || true
map_run full
story_run full-story
check full save_failed_disk_full
rm game/savedata/filler

# A read-only folder (the mount itself: root's permission override cannot write there).
mount -o remount,ro game/savedata
map_run readonly
story_run readonly-story
check readonly save_failed_read_only
echo "a full or read-only save folder keeps its files, logs each failure and play goes on"
