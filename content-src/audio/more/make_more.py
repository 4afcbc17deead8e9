#!/usr/bin/env python3
"""Synthesises the sea loop and the effect sounds of the scenes with SoX.

  make_more.py OUT_DIR WORK_DIR [NAME ...]

Every tone and noise burst is made by `sox ... synth` (sine, square, sawtooth, noise, with
SoX's filters and envelopes); this script only places them in time and adds them up, then
SoX adds the reverb and writes Ogg Vorbis (mono, 44100 Hz, quality 3).

The sea loop is seamless: everything in it repeats with the period (its rumble is a noise
whose end is crossfaded into its start), the period is rendered three times through the
reverb and the middle one is kept, so the tail of the end is already in the start.

Every effect starts within a few milliseconds of its first sound: what lies before the
sound's onset (its first sample within 40 dB of its peak) is cut, the first 4 ms fade in
from zero, the tail is cut 20 ms after the sound has fallen below -60 dBFS for good and
those 20 ms fade out to zero; 3 ms of silence at each end keep the encoder's ringing off
the first and last samples.

  amb_sea      12.0 s  waves rolling in on a beach
  effects      se_door, se_footstep, se_note, se_page, se_coin, se_sparkle, se_bell
"""

import os
import subprocess
import sys
import wave

import numpy as np

RATE = 44100
QUALITY = 3
SOX = ["sox", "--no-show-progress", "-R"]

# Effect edges (seconds, dB).
ONSET_BELOW_PEAK_DB = -40   # the sound begins at its first sample within 40 dB of its peak
LEAD_KEEP = 0.001           # kept before that sample, so the attack is whole
FADE_IN = 0.004
TAIL_QUIET_DBFS = -60       # the tail ends where the sound stays below this level
TAIL_KEEP = 0.02            # kept after the last louder sample
FADE_OUT = TAIL_KEEP         # over the kept tail only, which is all below that level
EDGE_SILENCE = 0.003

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


def samples(seconds):
    return int(round(seconds * RATE))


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


def musicbox(m, dur=0.9):
    f = hz(m)
    return synth(("mb", m, dur), "synth", dur, "sine", f, "sine", 3 * f, "remix", "1v0.7,2v0.1",
                 "fade", "l", 0.002, dur, dur - 0.004, "vol", 0.4)


class Track:
    def __init__(self, seconds):
        self.x = np.zeros(samples(seconds) + RATE * 4)

    def add(self, sound, t, gain=1.0, offset=0):
        """Adds the sound at t seconds after the sample `offset` (whole periods stay whole samples)."""
        i = offset + samples(t)
        n = min(len(sound), len(self.x) - i)
        if n > 0:
            self.x[i:i + n] += sound[:n] * gain


def seamless(x, n, xfade):
    """The first n samples of x made periodic: its first xfade samples are crossfaded (equal power, for
    noise) with the xfade samples that follow the n-th, so the last sample runs on into the first."""
    assert len(x) >= n + xfade
    y = x[:n].copy()
    a = 0.5 * np.pi * np.arange(xfade) / xfade
    y[:xfade] = x[:xfade] * np.sin(a) + x[n:n + xfade] * np.cos(a)
    return y


def finish_loop(name, period, render, reverb=(40, 50, 70, 100, 0, -6), gain_db=-3):
    """Renders the period three times in a row, reverb, keeps the middle period."""
    n = samples(period)
    tr = Track(3 * period)
    for k in range(3):
        render(tr, k * n)
    dry = os.path.join(WORK, f"{name}_dry.wav")
    write(dry, tr.x[:3 * n] / max(1e-9, np.abs(tr.x).max()) * 0.7)
    wet = os.path.join(WORK, f"{name}_wet.wav")
    sox(dry, wet, "reverb", *reverb)
    mid = os.path.join(WORK, f"{name}.wav")
    sox(wet, mid, "trim", f"{n}s", f"{n}s", "gain", "-n", gain_db)
    encode(mid, name)


def encode(wav, name):
    dst = os.path.join(OUT, name + ".ogg")
    sox(wav, "-C", QUALITY, "--comment", "", dst)
    out = subprocess.run(["soxi", "-D", dst], capture_output=True, text=True, check=True).stdout.strip()
    print(f"   {name}.ogg  {float(out):.2f} s, {os.path.getsize(dst)} bytes")


# --- amb_sea ---------------------------------------------------------------------------

def amb_sea():
    period = 12.0
    xfade = 1.0
    # a low rumble under the waves, made periodic like the rest of the loop
    rumble = seamless(synth(("sea_rumble",), "synth", period + xfade, "brownnoise", "lowpass", 300, "vol", 0.5),
                      samples(period), samples(xfade))
    waves = [(0.2, 4.6, 0.9), (4.3, 4.0, 0.7), (8.1, 4.4, 0.85)]

    def wave_sound(k, ln):
        # a swell that rises, breaks into foam and draws back
        body = synth(("sea_w", k, ln), "synth", ln, "pinknoise", "lowpass", 900, "fade", "q", ln * 0.45, ln, ln * 0.5,
                     "vol", 0.8)
        foam = synth(("sea_f", k, ln), "synth", ln * 0.6, "whitenoise", "highpass", 1800, "lowpass", 7000,
                     "fade", "q", ln * 0.08, ln * 0.6, ln * 0.45, "vol", 0.3)
        return body, foam

    def render(tr, offset):
        tr.add(rumble, 0, 0.6, offset)
        for k, (t, ln, g) in enumerate(waves):
            body, foam = wave_sound(k, ln)
            tr.add(body, t, g, offset)
            tr.add(foam, t + ln * 0.4, g, offset)
    finish_loop("amb_sea", period, render, reverb=(30, 50, 60, 100, 0, -8), gain_db=-4)


# --- effects ---------------------------------------------------------------------------

def trim_edges(x):
    """The sound from just before its onset to the end of its audible tail, faded in from zero and
    out to zero, with a little silence at both ends."""
    peak = np.abs(x).max()
    onset = int(np.argmax(np.abs(x) >= peak * 10 ** (ONSET_BELOW_PEAK_DB / 20)))
    start = max(0, onset - samples(LEAD_KEEP))
    louder = np.nonzero(np.abs(x) > 10 ** (TAIL_QUIET_DBFS / 20))[0]
    end = min(len(x), louder[-1] + 1 + samples(TAIL_KEEP))
    y = x[start:end].copy()
    n_in = samples(FADE_IN)
    y[:n_in] *= 0.5 - 0.5 * np.cos(np.pi * np.arange(n_in) / n_in)            # 0 at the first sample
    n_out = min(samples(FADE_OUT), len(y) - n_in)
    y[-n_out:] *= 0.5 + 0.5 * np.cos(np.pi * np.arange(1, n_out + 1) / n_out)  # 0 at the last sample
    # an attack that began at full strength loses a little of its peak to the fade; the level
    # stays the one the effect was normalised to
    y *= peak / np.abs(y).max()
    pad = np.zeros(samples(EDGE_SILENCE))
    return np.concatenate([pad, y, pad])


def effect(name, parts, length, reverb=None, gain_db=-4):
    tr = Track(length)
    for sound, t, g in parts:
        tr.add(sound, t, g)
    x = tr.x[:samples(length)]
    dry = os.path.join(WORK, f"{name}_dry.wav")
    write(dry, x / max(1e-9, np.abs(x).max()) * 0.7)
    wet = os.path.join(WORK, f"{name}_wet.wav")
    fx = (["reverb", *reverb] if reverb else []) + ["fade", "t", 0, length, 0.05, "gain", "-n", gain_db]
    sox(dry, wet, *fx)
    out = os.path.join(WORK, f"{name}.wav")
    write(out, trim_edges(read(wet)))
    encode(out, name)


def effects():
    # a wooden door: the latch clicks, the hinge creaks, the door bumps shut
    click = synth(("latch",), "synth", 0.04, "square", 1800, "highpass", 1200, "fade", "l", 0, 0.04, 0.035, "vol", 0.5)
    creak = synth(("creak",), "synth", 0.42, "sawtooth", "190:260", "bandpass", 900, "2q", "tremolo", 38, 70,
                  "fade", "q", 0.05, 0.42, 0.15, "vol", 0.5)
    thud = synth(("thud",), "synth", 0.3, "sine", "110:55", "brownnoise", "remix", "1v0.8,2v0.4", "lowpass", 500,
                 "fade", "l", 0.002, 0.3, 0.27, "vol", 0.9)
    effect("se_door", [(click, 0.0, 0.6), (creak, 0.05, 0.7), (thud, 0.5, 1.0), (click, 0.52, 0.4)], 0.95,
           reverb=(20, 50, 40, 100, 0, -10))
    # a soft footstep
    step = synth(("step",), "synth", 0.14, "brownnoise", "sine", 90, "remix", "1v0.7,2v0.5", "lowpass", 1100,
                 "fade", "l", 0.003, 0.14, 0.12, "vol", 0.9)
    scuff = synth(("scuff",), "synth", 0.08, "pinknoise", "bandpass", 2500, "1.5q", "fade", "l", 0.002, 0.08, 0.07,
                  "vol", 0.25)
    effect("se_footstep", [(step, 0.0, 1.0), (scuff, 0.01, 0.6)], 0.2, gain_db=-6)
    # a music-box note with its fifth
    effect("se_note", [(musicbox(84, 0.7), 0.0, 1.0), (musicbox(91, 0.6), 0.09, 0.7)], 0.9,
           reverb=(30, 50, 50, 100, 0, -6), gain_db=-6)
    # a page turning: a swish of paper with a little flutter
    swish = synth(("swish",), "synth", 0.36, "pinknoise", "bandpass", 3200, "0.9q", "tremolo", 28, 45,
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


ALL = {"amb_sea": amb_sea, "effects": effects}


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
