#!/usr/bin/env bash
# Fades, rain and music in the simulator: a screen fade-out covers everything, a fade-in lifts
# it, a picture-area fade-out covers only the picture, heavy and light rain fall, music is asked for.
set -euo pipefail
sim=$2
root=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

run() {
  local ticks=$1
  shift
  SDL_AUDIODRIVER=dummy "$sim" --overlay "$root/tests/fixtures/story" --start story --scenario scenarios/effects.json \
    --ticks "$ticks" --state-out "$work/state.json" "$@" 2>"$work/log"
}
. "$root/tests/e2e/lib/state.bash"
pixel() { convert "$1" -format "%[pixel:p{$2}]" info:; }
between() { [ "$1" -ge "$2" ] && [ "$1" -le "$3" ]; }

# Half-way through the screen fade-out: about half covered, rain of 200 streaks, music asked for.
run 30 --screenshot 29:"$work/half.png"
expect rain_drops 200 "heavy rain"
expect current_bgm '"bgm_town"' "play_bgm"
alpha=$(field screen_fader_alpha)
between "$alpha" 120 136 || { echo "screen fade half-way alpha $alpha"; exit 1; }

# At its end the whole screen, panel included, is black.
run 61 --screenshot 60:"$work/black.png"
for p in 100,100 800,300 300,500; do
  [ "$(pixel "$work/black.png" $p)" = "srgba(0,0,0,1)" ] || { echo "screen not black at $p"; exit 1; }
done

# The fade-in (0.5 s) lifts it; then light rain and a picture-area fade to orange.
run 95
expect screen_fader_alpha 0 "the fade-in"
expect rain_drops 60 "light rain"
run 160 --screenshot 159:"$work/orange.png"
expect scene_fader_alpha 255 "the picture-area fade-out"
[ "$(pixel "$work/orange.png" 300,200)" = "srgba(255,128,0,1)" ] || { echo "picture area not orange"; exit 1; }
[ "$(pixel "$work/orange.png" 800,300)" != "srgba(255,128,0,1)" ] || { echo "panel covered too"; exit 1; }
expect message '"end"' "the fades"
grep -qE "bgm_town" "$work/log" || { echo "no audio line for the music"; cat "$work/log"; exit 1; }
echo "simulator effects check passed"
