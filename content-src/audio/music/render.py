#!/usr/bin/python3
"""Composes, renders and levels the game's music.

    render.py OUT_DIR WORK_DIR [NAME ...]

Every module in pieces/ defines NAME (the file name the scripts play, e.g. "bgm_town") and song()
(a song.Song, one loop). For each: the loop is written three times into a MIDI file (also kept
beside the piece as midi/<NAME>.mid), rendered by FluidSynth with the FluidR3 General MIDI
soundfont, and the middle loop is cut out at the exact sample, so the reverb tail of its end is
already under its start; its first 50 ms blend from what follows its end (see cut_loop), so the
file loops without a seam. The loop is then levelled to TARGET_RMS
(a piece whose peak would pass MAX_PEAK fails: soften it in its source) and encoded as Ogg Vorbis.
With names, only those pieces.
"""

import importlib
import os
import re
import subprocess
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "pieces"))

SOUNDFONT = os.environ.get("VELMORA_SOUNDFONT", "/usr/share/sounds/sf2/FluidR3_GM.sf2")
RATE = 44100
QUALITY = 0          # Vorbis quality: about 60 kbit/s for stereo music
TARGET_RMS = -20.0   # dBFS over the whole loop
MAX_PEAK = -1.5      # dBFS
CROSSFADE_FRAMES = RATE // 20  # 50 ms: see cut_loop


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True)


def stats(wav):
    out = run("sox", wav, "-n", "stats").stderr
    rms = float(re.search(r"RMS lev dB\s+(\S+)", out).group(1))
    peak = float(re.search(r"Pk lev dB\s+(\S+)", out).group(1))
    return rms, peak


def cut_loop(raw, out, loop):
    """The middle loop of three, joined to itself without a seam.

    FluidSynth starts notes on its 64-sample blocks, so the third loop's start differs from the
    second's by a few samples here and there, and the second loop's end runs on into the third's
    start, not quite into its own. Over the first CROSSFADE seconds the cut therefore blends from the
    third loop's start (what truly follows its end) to its own start.
    """
    import numpy as np
    pcm = subprocess.run(["sox", raw, "-t", "raw", "-e", "float", "-b", "32", "-c", "2", "-"],
                         check=True, capture_output=True).stdout
    x = np.frombuffer(pcm, dtype="<f4").reshape(-1, 2).astype(np.float64)
    if len(x) < 2 * loop + CROSSFADE_FRAMES:
        raise SystemExit("%s: the render is shorter than two loops" % raw)
    y = x[loop:2 * loop].copy()
    k = CROSSFADE_FRAMES
    w = (0.5 - 0.5 * np.cos(np.linspace(0.0, np.pi, k)))[:, None]
    y[:k] = (1 - w) * x[2 * loop:2 * loop + k] + w * x[loop:loop + k]
    subprocess.run(["sox", "-t", "raw", "-e", "float", "-b", "32", "-c", "2", "-r", str(RATE), "-",
                    "-b", "16", out], input=y.astype("<f4").tobytes(), check=True, capture_output=True)


def pieces():
    names = sorted(f[:-3] for f in os.listdir(os.path.join(HERE, "pieces")) if f.endswith(".py"))
    return [importlib.import_module(n) for n in names]


def build(module, out_dir, work):
    name = module.NAME
    song = module.song()
    midi_dir = os.path.join(HERE, "midi")
    os.makedirs(midi_dir, exist_ok=True)
    mid = os.path.join(midi_dir, name + ".mid")
    song.write(mid, repeats=3)
    raw = os.path.join(work, name + "-raw.wav")
    run("fluidsynth", "-ni", "-q", "-g", "0.6", "-r", str(RATE), "-F", raw, "-T", "wav", SOUNDFONT, mid)
    loop = round(song.seconds * RATE)
    cut = os.path.join(work, name + "-loop.wav")
    cut_loop(raw, cut, loop)
    rms, peak = stats(cut)
    gain = TARGET_RMS - rms
    if peak + gain > MAX_PEAK:
        raise SystemExit("%s: the peak would be %.1f dBFS at %.1f dB RMS; soften its loudest parts"
                         % (name, peak + gain, TARGET_RMS))
    levelled = os.path.join(work, name + ".wav")
    run("sox", cut, "-b", "16", levelled, "gain", "%.2f" % gain)
    ogg = os.path.join(out_dir, name + ".ogg")
    run("sox", levelled, "-C", str(QUALITY), "--comment", "", ogg)
    rms2, peak2 = stats(levelled)
    print("   %s.ogg  %.1f s, %d KiB, RMS %.1f dB, peak %.1f dB"
          % (name, song.seconds, os.path.getsize(ogg) // 1024, rms2, peak2))


def main():
    if len(sys.argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    out_dir, work = sys.argv[1], sys.argv[2]
    wanted = set(sys.argv[3:])
    os.makedirs(out_dir, exist_ok=True)
    os.makedirs(work, exist_ok=True)
    for module in pieces():
        if not wanted or module.NAME in wanted:
            build(module, out_dir, work)
    return 0


if __name__ == "__main__":
    sys.exit(main())
