#!/usr/bin/env bash
# Synthesises the game's sounds with SoX into Ogg Vorbis files (44100 Hz, quality 3).
#
#   make_audio.sh OUT_DIR WORK_DIR
#
#   bgm_town.ogg         10 s music loop: Cmaj7 - Am7 - Fmaj7 - G7 at 96 bpm (pad, plucked arpeggio, bass)
#   amb_rain.ogg         8 s rain loop (filtered stereo noise)
#   decision.ogg         rising two-note chime
#   cancel.ogg           falling two-note chime
#   parts1_switch_on.ogg short bright tick
#
# Loops are made seamless by construction: the music is rendered three periods long through
# the reverb and the middle period is kept, so the reverb tail of the end is already in the
# start; the rain's first second is crossfaded with the second that would follow its end.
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
# bgm_town: four bars of 2.5 s (96 bpm, 4/4); every note starts and ends inside its slot.

BAR=2.5
EIGHTH=0.3125
PERIOD=10

# pad voicings (MIDI, no root), bass roots, eight arpeggio notes per bar
PADS=("55 59 64 67" "55 60 64 67" "53 57 60 64" "55 59 62 65")
BASS=(36 33 41 43)
ARP=("72 76 79 83 79 76 74 76"
     "69 72 76 79 76 72 71 72"
     "65 69 72 76 77 76 72 69"
     "67 71 74 79 77 74 71 74")

pad_bar() { # index, out
  local tones=() m
  for m in ${PADS[$1]}; do tones+=(triangle "$(hz "$m")"); done
  "${SOX[@]}" -r "$RATE" -c 4 -n "$2" synth "$BAR" "${tones[@]}" remix - lowpass 1800 \
    fade q 0.5 "$BAR" 0.9 vol 0.35
}

bass_bar() { # index, out: the root on beats 1 and 3
  local f half=1.25
  f="$(hz "${BASS[$1]}")"
  "${SOX[@]}" -r "$RATE" -c 1 -n "$WORK/bass_half.wav" synth "$half" sine "$f" fade h 0.02 "$half" 0.6 vol 0.55
  "${SOX[@]}" "$WORK/bass_half.wav" "$WORK/bass_half.wav" "$2"
}

arp_bar() { # index, out
  local m i=0 notes=()
  for m in ${ARP[$1]}; do
    "${SOX[@]}" -r "$RATE" -c 1 -n "$WORK/arp_$i.wav" synth "$EIGHTH" pluck "$(hz "$m")" \
      fade h 0.004 "$EIGHTH" 0.08 vol 0.4
    notes+=("$WORK/arp_$i.wav")
    i=$((i + 1))
  done
  "${SOX[@]}" "${notes[@]}" "$2"
}

make_bgm() {
  local b pads=() basses=() arps=()
  for b in 0 1 2 3; do
    pad_bar "$b" "$WORK/pad$b.wav"
    bass_bar "$b" "$WORK/bass$b.wav"
    arp_bar "$b" "$WORK/arp$b.wav"
    pads+=("$WORK/pad$b.wav")
    basses+=("$WORK/bass$b.wav")
    arps+=("$WORK/arp$b.wav")
  done
  "${SOX[@]}" "${pads[@]}" "$WORK/pad.wav"
  "${SOX[@]}" "${basses[@]}" "$WORK/bass.wav"
  "${SOX[@]}" "${arps[@]}" "$WORK/arp.wav"
  # Stereo: pad and bass in the middle, the arpeggio a little to the right.
  "${SOX[@]}" -m -v 0.5 "$WORK/pad.wav" -v 0.5 "$WORK/bass.wav" "$WORK/centre.wav"
  "${SOX[@]}" -M "$WORK/centre.wav" "$WORK/centre.wav" "$WORK/centre2.wav"
  "${SOX[@]}" "$WORK/arp.wav" "$WORK/arp2.wav" remix 1v0.7 1v1.0
  "${SOX[@]}" -m -v 0.5 "$WORK/centre2.wav" -v 0.5 "$WORK/arp2.wav" "$WORK/dry.wav"
  # Three periods through the reverb; the middle one already holds the tail of the one before.
  "${SOX[@]}" "$WORK/dry.wav" "$WORK/dry.wav" "$WORK/dry.wav" "$WORK/wet3.wav" reverb 45 50 70 100 0 -4
  "${SOX[@]}" "$WORK/wet3.wav" "$WORK/bgm.wav" trim "$PERIOD" "$PERIOD" gain -n -3
  encode "$WORK/bgm.wav" bgm_town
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

chime() { # out, seconds of the first note, first MIDI, seconds of the second, second MIDI, wave
  "${SOX[@]}" -r "$RATE" -c 1 -n "$WORK/c1.wav" synth "$2" "$6" "$(hz "$3")" fade h 0.003 "$2" 0.02
  "${SOX[@]}" -r "$RATE" -c 1 -n "$WORK/c2.wav" synth "$4" "$6" "$(hz "$5")" fade h 0.003 "$4" "$4"
  "${SOX[@]}" "$WORK/c1.wav" "$WORK/c2.wav" "$1" gain -n -6
}

make_ui() {
  chime "$WORK/decision.wav" 0.06 84 0.16 91 sine
  encode "$WORK/decision.wav" decision
  chime "$WORK/cancel.wav" 0.06 79 0.16 72 triangle
  encode "$WORK/cancel.wav" cancel
  "${SOX[@]}" -r "$RATE" -c 1 -n "$WORK/switch.wav" synth 0.05 pluck "$(hz 93)" fade h 0.001 0.05 0.04 gain -n -8
  encode "$WORK/switch.wav" parts1_switch_on
}

make_bgm
make_rain
make_ui
