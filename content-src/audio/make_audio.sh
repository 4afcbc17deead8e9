#!/usr/bin/env bash
# Synthesises the game's sounds with SoX into Ogg Vorbis files (44100 Hz, quality 3).
#
#   make_audio.sh OUT_DIR WORK_DIR
#
#   amb_rain.ogg         8 s rain loop (filtered stereo noise)
#   decision.ogg         rising two-note chime
#   cancel.ogg           falling two-note chime
#   parts1_switch_on.ogg short bright tick
#
# The rain loop is seamless by construction: its first second is crossfaded with the second
# that would follow its end, so its last sample runs on into its first. The interface sounds
# start at once: their first note fades in from zero over 3 ms, the last one fades out to
# zero, and 3 ms of silence at each end keep the encoder's ringing off the first and last
# samples.
set -euo pipefail

OUT="${1:?output folder}"
WORK="${2:?work folder}"
RATE=44100
QUALITY=3
mkdir -p "$OUT" "$WORK"
rm -f "$WORK"/*.wav

# -R: the same noise on every run, so a rebuild reproduces the files.
SOX=(sox --no-show-progress -R)

hz() { awk -v m="$1" 'BEGIN { printf "%.4f", 440 * 2 ^ ((m - 69) / 12) }'; }

encode() { # wav, name
  # No "Processed by SoX" comment in the shipped files.
  "${SOX[@]}" "$1" -C "$QUALITY" --comment "" "$OUT/$2.ogg"
  printf '   %s.ogg  %s s, %s bytes\n' "$2" "$(soxi -D "$OUT/$2.ogg")" "$(stat -c %s "$OUT/$2.ogg")"
}

# ---------------------------------------------------------------------------
# amb_rain: 8 s of rain; the first second is crossfaded with the second after the end.

RAIN=8
XFADE=1

make_rain() {
  local total=$((RAIN + XFADE))
  # A soft hiss and a low rumble, each independent in the two channels.
  "${SOX[@]}" -r "$RATE" -c 2 -n "$WORK/hiss.wav" synth "$total" pinknoise highpass 900 lowpass 7000 vol 0.5
  "${SOX[@]}" -r "$RATE" -c 2 -n "$WORK/rumble.wav" synth "$total" brownnoise lowpass 400 vol 0.6
  "${SOX[@]}" -m -v 0.5 "$WORK/hiss.wav" -v 0.5 "$WORK/rumble.wav" "$WORK/rain_raw.wav"
  "${SOX[@]}" "$WORK/rain_raw.wav" "$WORK/rain_head.wav" trim 0 "$XFADE" fade q "$XFADE"
  "${SOX[@]}" "$WORK/rain_raw.wav" "$WORK/rain_body.wav" trim "$XFADE" "$((RAIN - XFADE))"
  "${SOX[@]}" "$WORK/rain_raw.wav" "$WORK/rain_after.wav" trim "$RAIN" "$XFADE" fade q 0 "$XFADE" "$XFADE"
  "${SOX[@]}" -m -v 1 "$WORK/rain_head.wav" -v 1 "$WORK/rain_after.wav" "$WORK/rain_join.wav"
  "${SOX[@]}" "$WORK/rain_join.wav" "$WORK/rain_body.wav" "$WORK/rain.wav" gain -n -6
  encode "$WORK/rain.wav" amb_rain
}

# ---------------------------------------------------------------------------
# Interface sounds: short, soft attacks, quick decays.

EDGE=0.003 # silence before and after each sound

chime() { # out, seconds of the first note, first MIDI, seconds of the second, second MIDI, wave
  "${SOX[@]}" -r "$RATE" -c 1 -n "$WORK/c1.wav" synth "$2" "$6" "$(hz "$3")" fade h 0.003 "$2" 0.02
  "${SOX[@]}" -r "$RATE" -c 1 -n "$WORK/c2.wav" synth "$4" "$6" "$(hz "$5")" fade h 0.003 "$4" "$4"
  "${SOX[@]}" "$WORK/c1.wav" "$WORK/c2.wav" "$1" gain -n -6 pad "$EDGE" "$EDGE"
}

make_ui() {
  chime "$WORK/decision.wav" 0.06 84 0.16 91 sine
  encode "$WORK/decision.wav" decision
  chime "$WORK/cancel.wav" 0.06 79 0.16 72 triangle
  encode "$WORK/cancel.wav" cancel
  "${SOX[@]}" -r "$RATE" -c 1 -n "$WORK/switch.wav" synth 0.05 pluck "$(hz 93)" fade h 0.003 0.05 0.04 gain -n -8 \
    pad "$EDGE" "$EDGE"
  encode "$WORK/switch.wav" parts1_switch_on
}

make_rain
make_ui
