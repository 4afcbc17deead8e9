#!/usr/bin/env python3
"""Synthesises the scene music, the sea loop and the effect sounds with SoX.

  make_more.py OUT_DIR WORK_DIR [NAME ...]

Every note and noise burst is made by `sox ... synth` (pluck, sine, triangle, square,
noise, with SoX's filters and envelopes); this script only places the notes in time and
adds them up, then SoX adds the reverb and writes Ogg Vorbis (mono, 44100 Hz, quality 3).

Music loops are seamless: the score is rendered three periods long through the reverb and
the middle period is kept, so the tail of the end is already in the start.

  bgm_home     19.2 s  cosy home: Fmaj7 Dm7 Gm7 C7 at 100 bpm, electric piano, plucked bass, music box
  bgm_event    15.0 s  lively event: C G Am F at 128 bpm, drums, plucked 16ths, square lead, bass
  bgm_gentle   13.3 s  gentle evening: Dmaj7 Bm7 Gmaj7 Asus4-A at 72 bpm, pad, harp, soft flute
  amb_sea      12.0 s  waves rolling in on a beach
  se_door, se_footstep, se_note, se_page, se_coin, se_sparkle, se_bell   short effects
"""

import os
import subprocess
import sys
import wave

import numpy as np

RATE = 44100
QUALITY = 3
SOX = ["sox", "--no-show-progress", "-R"]

OUT = WORK = None
_cache = {}


def hz(m):
    return 440.0 * 2 ** ((m - 69) / 12)


def sox(*args):
    subprocess.run(SOX + [str(a) for a in args], check=True)


def read(path):
    with wave.open(path, "rb") as w:
        assert w.getframerate() == RATE and w.getnchannels() == 1 and w.getsampwidth() == 2
        return np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64) / 32768.0


def write(path, x):
    x = np.clip(x, -1.0, 1.0)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes((x * 32767.0).round().astype("<i2").tobytes())


GENERATORS = {"sine", "square", "triangle", "sawtooth", "trapezium", "exp", "whitenoise", "pinknoise", "brownnoise",
              "pluck", "noise", "tpdfnoise"}


EFFECTS = {"remix", "fade", "lowpass", "highpass", "bandpass", "tremolo", "vol", "reverb", "gain"}


def synth(key, *effects):
    """A sound made by one `sox -n` call (one channel per tone, mixed by a remix), cached by key."""
    if key not in _cache:
        path = os.path.join(WORK, f"n{len(_cache):04d}.wav")
        tones = sum(1 for a in effects if a in GENERATORS)
        effects = list(effects)
        # headroom before the first effect, so that filters do not clip
        first = next((k for k, a in enumerate(effects) if a in EFFECTS), len(effects))
        effects[first:first] = ["gain", -8]
        sox("-r", RATE, "-c", tones, "-n", "-b", 16, "-c", 1, path, *effects)
        _cache[key] = read(path)
    return _cache[key]


# --- instruments: one note each ----------------------------------------------------------

def epiano(m, dur):
    d = dur + 0.6
    f = hz(m)
    return synth(("ep", m, dur), "synth", d, "sine", f, "sine", 2 * f, "remix", "1v0.8,2v0.12",
                 "fade", "h", 0.005, d, d - 0.01, "vol", 0.35)


def musicbox(m, dur=0.9):
    f = hz(m)
    return synth(("mb", m, dur), "synth", dur, "sine", f, "sine", 3 * f, "remix", "1v0.7,2v0.1",
                 "fade", "l", 0.002, dur, dur - 0.004, "vol", 0.4)


def pluck(m, dur, vol=0.5):
    return synth(("pl", m, dur, vol), "synth", dur, "pluck", hz(m), "fade", "h", 0.003, dur, min(0.08, dur / 3),
                 "vol", vol)


def bass(m, dur, vol=0.6):
    f = hz(m)
    return synth(("bs", m, dur, vol), "synth", dur, "sine", f, "triangle", 2 * f, "remix", "1v0.8,2v0.2",
                 "fade", "h", 0.01, dur, min(0.1, dur / 2), "vol", vol)


def pad(m, dur, vol=0.22):
    f = hz(m)
    return synth(("pd", m, dur, vol), "synth", dur, "triangle", f, "sine", f * 1.004, "remix", "1v0.5,2v0.5",
                 "lowpass", 1400, "fade", "q", min(0.6, dur / 3), dur, min(0.8, dur / 3), "vol", vol)


def lead(m, dur, vol=0.22):
    return synth(("ld", m, dur, vol), "synth", dur, "square", hz(m), "lowpass", 2600,
                 "fade", "h", 0.01, dur, min(0.06, dur / 3), "vol", vol)


def flute(m, dur, vol=0.3):
    f = hz(m)
    return synth(("fl", m, dur, vol), "synth", dur, "sine", f, "sine", 2 * f, "whitenoise", "remix", "1v0.8,2v0.08,3v0.015",
                 "lowpass", 3000, "tremolo", 5.5, 12, "fade", "q", 0.08, dur, min(0.25, dur / 2), "vol", vol)


def harp(m, dur, vol=0.4):
    return synth(("hp", m, dur, vol), "synth", dur, "pluck", hz(m), "lowpass", 3500,
                 "fade", "h", 0.002, dur, dur * 0.6, "vol", vol)


def kick():
    return synth(("kick",), "synth", 0.28, "sine", "150:42", "fade", "l", 0.002, 0.28, 0.24, "vol", 0.9)


def snare():
    return synth(("snare",), "synth", 0.2, "whitenoise", "sine", 190, "remix", "1v0.6,2v0.3", "bandpass", 1800, 1.2,
                 "fade", "l", 0.001, 0.2, 0.19, "vol", 0.8)


def hat(open_=False):
    d = 0.16 if open_ else 0.05
    return synth(("hat", open_), "synth", d, "whitenoise", "highpass", 7000, "fade", "l", 0.001, d, d - 0.002,
                 "vol", 0.35)


# --- score helpers ---------------------------------------------------------------------

class Track:
    def __init__(self, seconds):
        self.x = np.zeros(int(round(seconds * RATE)) + RATE * 4)

    def add(self, sound, t, gain=1.0):
        i = int(round(t * RATE))
        n = min(len(sound), len(self.x) - i)
        if n > 0:
            self.x[i:i + n] += sound[:n] * gain


def finish_loop(name, period, render, reverb=(40, 50, 70, 100, 0, -6), gain_db=-3):
    """Renders the score three times in a row, reverb, keeps the middle period."""
    tr = Track(3 * period)
    for k in range(3):
        render(tr, k * period)
    dry = os.path.join(WORK, f"{name}_dry.wav")
    write(dry, tr.x[:int(round(3 * period * RATE))] / max(1e-9, np.abs(tr.x).max()) * 0.7)
    wet = os.path.join(WORK, f"{name}_wet.wav")
    sox(dry, wet, "reverb", *reverb)
    mid = os.path.join(WORK, f"{name}.wav")
    n = int(round(period * RATE))
    sox(wet, mid, "trim", f"{n}s", f"{n}s", "gain", "-n", gain_db)
    encode(mid, name)


def encode(wav, name):
    dst = os.path.join(OUT, name + ".ogg")
    sox(wav, "-C", QUALITY, "--comment", "", dst)
    out = subprocess.run(["soxi", "-D", dst], capture_output=True, text=True, check=True).stdout.strip()
    print(f"   {name}.ogg  {float(out):.2f} s, {os.path.getsize(dst)} bytes")


# --- bgm_home: cosy, 100 bpm, 8 bars of 4 -------------------------------------------------

def bgm_home():
    beat = 0.6
    bar = 4 * beat
    chords = [("F", [53, 57, 60, 64], 41), ("Dm", [50, 53, 57, 60], 38), ("Gm", [55, 58, 62, 65], 43),
              ("C7", [52, 55, 58, 60], 36)] * 2
    # music box melody: (bar, beat, midi, beats)
    mel = [(0, 0, 72, 1.5), (0, 1.5, 74, 0.5), (0, 2, 76, 1), (0, 3, 72, 1),
           (1, 0, 74, 1.5), (1, 1.5, 72, 0.5), (1, 2, 69, 2),
           (2, 0, 70, 1), (2, 1, 74, 1), (2, 2, 77, 1.5), (2, 3.5, 76, 0.5),
           (3, 0, 76, 1), (3, 1, 74, 1), (3, 2, 72, 2),
           (4, 0, 72, 1.5), (4, 1.5, 74, 0.5), (4, 2, 76, 1), (4, 3, 77, 1),
           (5, 0, 79, 1.5), (5, 1.5, 77, 0.5), (5, 2, 74, 2),
           (6, 0, 74, 1), (6, 1, 72, 1), (6, 2, 70, 1), (6, 3, 74, 1),
           (7, 0, 72, 2), (7, 2, 67, 1), (7, 3, 70, 1)]

    def render(tr, t0):
        for b, (_, notes, root) in enumerate(chords):
            tb = t0 + b * bar
            for k, hit in enumerate((0, 1.5, 2.5)):   # piano comping
                for m in notes:
                    tr.add(epiano(m, beat * (1.5 if k == 0 else 1.0)), tb + hit * beat, 0.55)
            tr.add(bass(root, beat * 1.8), tb, 0.9)
            tr.add(bass(root + 7, beat * 0.9), tb + 2 * beat, 0.7)
            tr.add(bass(root + 12 if b % 2 else root, beat * 0.9), tb + 3 * beat, 0.6)
        for b, bt, m, ln in mel:
            tr.add(musicbox(m, max(0.6, ln * beat + 0.3)), t0 + b * bar + bt * beat, 0.75)
    finish_loop("bgm_home", 8 * bar, render, reverb=(35, 50, 60, 100, 0, -6))


# --- bgm_event: lively, 128 bpm, 8 bars ----------------------------------------------------

def bgm_event():
    beat = 60 / 128
    bar = 4 * beat
    chords = [([60, 64, 67], 36), ([59, 62, 67], 43), ([57, 60, 64], 45), ([57, 60, 65], 41)] * 2
    mel = [(0, 0, 76, 1), (0, 1, 79, 1), (0, 2, 81, 0.5), (0, 2.5, 79, 0.5), (0, 3, 76, 1),
           (1, 0, 74, 1.5), (1, 1.5, 76, 0.5), (1, 2, 79, 2),
           (2, 0, 81, 1), (2, 1, 84, 1), (2, 2, 83, 0.5), (2, 2.5, 81, 0.5), (2, 3, 79, 1),
           (3, 0, 77, 1), (3, 1, 76, 1), (3, 2, 74, 2),
           (4, 0, 76, 1), (4, 1, 79, 1), (4, 2, 81, 0.5), (4, 2.5, 79, 0.5), (4, 3, 84, 1),
           (5, 0, 83, 1.5), (5, 1.5, 81, 0.5), (5, 2, 79, 2),
           (6, 0, 81, 0.5), (6, 0.5, 79, 0.5), (6, 1, 76, 1), (6, 2, 77, 1), (6, 3, 79, 1),
           (7, 0, 76, 1), (7, 1, 74, 1), (7, 2, 72, 2)]

    def render(tr, t0):
        for b, (notes, root) in enumerate(chords):
            tb = t0 + b * bar
            for s in range(16):   # plucked sixteenths up and down the chord
                seq = notes + [notes[0] + 12] + notes[::-1][1:]
                m = seq[s % len(seq)] + 12
                tr.add(pluck(m, 0.22, 0.4), tb + s * beat / 4, 0.5 if s % 4 else 0.75)
            for e in range(8):    # bass eighths
                tr.add(bass(root + (12 if e % 2 else 0), beat * 0.45, 0.7), tb + e * beat / 2, 0.8)
            for q in range(4):    # drums
                if q % 2 == 0:
                    tr.add(kick(), tb + q * beat, 0.9)
                else:
                    tr.add(snare(), tb + q * beat, 0.6)
                tr.add(hat(), tb + q * beat, 0.4)
                tr.add(hat(q == 3), tb + (q + 0.5) * beat, 0.55)
            if b % 4 == 3:
                tr.add(kick(), tb + 3.5 * beat, 0.6)
        for b, bt, m, ln in mel:
            tr.add(lead(m, ln * beat * 0.92), t0 + b * bar + bt * beat, 0.8)
            tr.add(musicbox(m + 12, 0.4), t0 + b * bar + bt * beat, 0.18)
    finish_loop("bgm_event", 8 * bar, render, reverb=(25, 50, 50, 100, 0, -8), gain_db=-1)


# --- bgm_gentle: evening, 72 bpm, 4 bars ----------------------------------------------------

def bgm_gentle():
    beat = 60 / 72
    bar = 4 * beat
    chords = [([50, 54, 57, 61], 38), ([47, 50, 54, 57], 35), ([43, 47, 50, 54], 31), ([45, 50, 52, 57], 33)]
    mel = [(0, 0, 73, 2), (0, 2, 74, 1), (0, 3, 76, 1),
           (1, 0, 74, 3), (1, 3, 71, 1),
           (2, 0, 71, 1.5), (2, 1.5, 74, 0.5), (2, 2, 78, 2),
           (3, 0, 76, 2), (3, 2, 73, 2)]

    def render(tr, t0):
        for b, (notes, root) in enumerate(chords):
            tb = t0 + b * bar
            for m in notes:
                tr.add(pad(m + 12, bar + 0.4), tb, 0.8)
            arp = [root + 12, notes[1] + 12, notes[2] + 12, notes[3] + 12, notes[2] + 24, notes[3] + 12,
                   notes[2] + 12, notes[1] + 12]
            for e, m in enumerate(arp):
                tr.add(harp(m, 1.6), tb + e * beat / 2, 0.55)
            tr.add(bass(root, bar * 0.95, 0.5), tb, 0.8)
            if b == 3:   # Asus4 resolving to A on beat 3
                tr.add(pad(61 + 12, bar / 2), tb + bar / 2, 0.5)
        for b, bt, m, ln in mel:
            tr.add(flute(m, ln * beat), t0 + b * bar + bt * beat, 0.7)
    finish_loop("bgm_gentle", 4 * bar, render, reverb=(60, 50, 85, 100, 10, -4))


# --- amb_sea ---------------------------------------------------------------------------

def amb_sea():
    period = 12.0
    rumble = synth(("sea_rumble",), "synth", 3 * period, "brownnoise", "lowpass", 300, "vol", 0.5)
    waves = [(0.2, 4.6, 0.9), (4.3, 4.0, 0.7), (8.1, 4.4, 0.85)]

    def wave_sound(k, ln):
        # a swell that rises, breaks into foam and draws back
        body = synth(("sea_w", k, ln), "synth", ln, "pinknoise", "lowpass", 900, "fade", "q", ln * 0.45, ln, ln * 0.5,
                     "vol", 0.8)
        foam = synth(("sea_f", k, ln), "synth", ln * 0.6, "whitenoise", "highpass", 1800, "lowpass", 7000,
                     "fade", "q", ln * 0.08, ln * 0.6, ln * 0.45, "vol", 0.3)
        return body, foam

    def render(tr, t0):
        if t0 == 0:
            tr.add(rumble, 0, 0.6)
        for k, (t, ln, g) in enumerate(waves):
            body, foam = wave_sound(k, ln)
            tr.add(body, t0 + t, g)
            tr.add(foam, t0 + t + ln * 0.4, g)
    finish_loop("amb_sea", period, render, reverb=(30, 50, 60, 100, 0, -8), gain_db=-4)


# --- effects ---------------------------------------------------------------------------

def effect(name, parts, length, reverb=None, gain_db=-4):
    tr = Track(length)
    for sound, t, g in parts:
        tr.add(sound, t, g)
    x = tr.x[:int(round(length * RATE))]
    dry = os.path.join(WORK, f"{name}_dry.wav")
    write(dry, x / max(1e-9, np.abs(x).max()) * 0.7)
    out = os.path.join(WORK, f"{name}.wav")
    fx = (["reverb", *reverb] if reverb else []) + ["fade", "t", 0, length, 0.05, "gain", "-n", gain_db]
    sox(dry, out, *fx)
    encode(out, name)


def effects():
    # a wooden door: the latch clicks, the hinge creaks, the door bumps shut
    click = synth(("latch",), "synth", 0.04, "square", 1800, "highpass", 1200, "fade", "l", 0, 0.04, 0.035, "vol", 0.5)
    creak = synth(("creak",), "synth", 0.42, "sawtooth", "190:260", "bandpass", 900, 2, "tremolo", 38, 70,
                  "fade", "q", 0.05, 0.42, 0.15, "vol", 0.5)
    thud = synth(("thud",), "synth", 0.3, "sine", "110:55", "brownnoise", "remix", "1v0.8,2v0.4", "lowpass", 500,
                 "fade", "l", 0.002, 0.3, 0.27, "vol", 0.9)
    effect("se_door", [(click, 0.0, 0.6), (creak, 0.05, 0.7), (thud, 0.5, 1.0), (click, 0.52, 0.4)], 0.95,
           reverb=(20, 50, 40, 100, 0, -10))
    # a soft footstep
    step = synth(("step",), "synth", 0.14, "brownnoise", "sine", 90, "remix", "1v0.7,2v0.5", "lowpass", 1100,
                 "fade", "l", 0.003, 0.14, 0.12, "vol", 0.9)
    scuff = synth(("scuff",), "synth", 0.08, "pinknoise", "bandpass", 2500, 1.5, "fade", "l", 0.002, 0.08, 0.07,
                  "vol", 0.25)
    effect("se_footstep", [(step, 0.0, 1.0), (scuff, 0.01, 0.6)], 0.2, gain_db=-6)
    # a music-box note with its fifth
    effect("se_note", [(musicbox(84, 0.7), 0.0, 1.0), (musicbox(91, 0.6), 0.09, 0.7)], 0.9,
           reverb=(30, 50, 50, 100, 0, -6), gain_db=-6)
    # a page turning: a swish of paper with a little flutter
    swish = synth(("swish",), "synth", 0.36, "pinknoise", "bandpass", 3200, 0.9, "tremolo", 28, 45,
                  "fade", "q", 0.12, 0.36, 0.2, "vol", 0.7)
    flick = synth(("flick",), "synth", 0.05, "whitenoise", "highpass", 3000, "fade", "l", 0, 0.05, 0.045, "vol", 0.4)
    effect("se_page", [(swish, 0.0, 1.0), (flick, 0.3, 0.8)], 0.45, gain_db=-2)
    # a coin: two bright square-ish notes
    c1 = synth(("coin1",), "synth", 0.08, "square", hz(83), "lowpass", 5000, "fade", "h", 0.002, 0.08, 0.01, "vol", 0.4)
    c2 = synth(("coin2",), "synth", 0.45, "square", hz(88), "lowpass", 5000, "fade", "l", 0.002, 0.45, 0.43, "vol", 0.4)
    effect("se_coin", [(c1, 0.0, 1.0), (c2, 0.075, 1.0)], 0.55, gain_db=-9)
    # sparkles: quick high pings going up
    pings = [(musicbox(m, 0.5), 0.045 * k, 0.8 - 0.08 * k) for k, m in enumerate((88, 91, 95, 96, 100, 103))]
    shimmer = synth(("shimmer",), "synth", 0.5, "whitenoise", "highpass", 8000, "fade", "q", 0.1, 0.5, 0.35, "vol", 0.12)
    effect("se_sparkle", pings + [(shimmer, 0.0, 1.0)], 0.9, reverb=(40, 40, 60, 100, 0, -6), gain_db=-8)
    # a small harbour bell: a few inharmonic partials that ring out
    f = 880.0
    bell = synth(("bell",), "synth", 1.3, "sine", f, "sine", f * 2.0, "sine", f * 2.76, "sine", f * 5.4,
                 "remix", "1v0.6,2v0.25,3v0.2,4v0.08", "fade", "l", 0.002, 1.3, 1.28, "vol", 0.8)
    effect("se_bell", [(bell, 0.0, 1.0), (synth(("bell_hit",), "synth", 0.02, "whitenoise", "highpass", 3000,
                                                 "fade", "l", 0, 0.02, 0.018, "vol", 0.3), 0.0, 1.0)], 1.35,
           reverb=(30, 50, 60, 100, 0, -8), gain_db=-7)


ALL = {"bgm_home": bgm_home, "bgm_event": bgm_event, "bgm_gentle": bgm_gentle, "amb_sea": amb_sea,
       "effects": effects}


def main():
    global OUT, WORK
    if len(sys.argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    OUT, WORK = sys.argv[1], sys.argv[2]
    os.makedirs(OUT, exist_ok=True)
    os.makedirs(WORK, exist_ok=True)
    for name in sys.argv[3:] or list(ALL):
        ALL[name]()
    return 0


if __name__ == "__main__":
    sys.exit(main())
