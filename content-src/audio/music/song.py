"""A small composing kit: songs as bars of notes on General MIDI instruments, written with mido.

A Song is one loop: `bars` bars of `beats` beats at `bpm`. Tracks hold notes placed by bar and
beat (floats, from 0); chord names ("Cmaj7", "Am", "F/C", "G7sus4") give pitches. `write` puts the
loop into a MIDI file `repeats` times in a row, then a bar of silence for the last tails, so the
renderer can cut one loop out of the middle with the reverb of its end already under its start.
"""

import re

import mido

TICKS = 480  # per beat

NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
QUALITY = {
    "": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "maj7": (0, 4, 7, 11), "m7": (0, 3, 7, 10),
    "6": (0, 4, 7, 9), "m6": (0, 3, 7, 9), "sus4": (0, 5, 7), "sus2": (0, 2, 7), "7sus4": (0, 5, 7, 10),
    "dim": (0, 3, 6), "m7b5": (0, 3, 6, 10), "aug": (0, 4, 8), "add9": (0, 4, 7, 14), "madd9": (0, 3, 7, 14),
    "9": (0, 4, 7, 10, 14), "maj9": (0, 4, 7, 11, 14), "m9": (0, 3, 7, 10, 14),
}

# General MIDI programs (0-based) by a short name
GM = {
    "piano": 0, "bright_piano": 1, "epiano": 4, "harpsichord": 6, "celesta": 8, "glockenspiel": 9,
    "music_box": 10, "vibraphone": 11, "marimba": 12, "xylophone": 13, "bells": 14, "organ": 19,
    "accordion": 21, "harmonica": 22, "nylon_guitar": 24, "steel_guitar": 25, "jazz_guitar": 26,
    "clean_guitar": 27, "acoustic_bass": 32, "finger_bass": 33, "pick_bass": 34, "fretless_bass": 35,
    "violin": 40, "viola": 41, "cello": 42, "contrabass": 43, "tremolo_strings": 44, "pizzicato": 45,
    "harp": 46, "timpani": 47, "strings": 48, "slow_strings": 49, "synth_strings": 50, "choir": 52,
    "voice_oohs": 53, "trumpet": 56, "trombone": 57, "tuba": 58, "muted_trumpet": 59, "horn": 60,
    "brass": 61, "soprano_sax": 64, "alto_sax": 65, "oboe": 68, "english_horn": 69, "bassoon": 70,
    "clarinet": 71, "piccolo": 72, "flute": 73, "recorder": 74, "pan_flute": 75, "bottle": 76,
    "shakuhachi": 77, "whistle": 78, "ocarina": 79, "pad_warm": 89, "pad_poly": 90, "pad_choir": 91,
    "pad_halo": 94, "sitar": 104, "banjo": 105, "shamisen": 106, "koto": 107, "kalimba": 108,
    "fiddle": 110, "steel_drums": 114, "taiko": 116,
}

# General MIDI drum keys (channel 10)
DRUM = {"kick": 36, "rim": 37, "snare": 38, "clap": 39, "snare2": 40, "tom_low": 45, "hat": 42,
        "hat_pedal": 44, "hat_open": 46, "tom_mid": 47, "tom_high": 50, "crash": 49, "ride": 51,
        "tambourine": 54, "cowbell": 56, "bongo_high": 60, "bongo_low": 61, "conga_high": 62,
        "conga_low": 64, "shaker": 70, "woodblock": 76, "triangle": 81}


def pitch(name, octave=4):
    """MIDI number of a note name like "C", "F#", "Bb" in an octave (C4 = 60)."""
    m = re.fullmatch(r"([A-G])([#b]?)", name)
    if not m:
        raise ValueError("bad note name %r" % name)
    n = NOTE[m.group(1)] + {"#": 1, "b": -1, "": 0}[m.group(2)]
    return 12 * (octave + 1) + n


def chord(symbol, octave=4):
    """Pitches of a chord symbol, root in the octave: "Am7", "F/C" (C below), "G7sus4"."""
    m = re.fullmatch(r"([A-G][#b]?)([a-z0-9#]*)(?:/([A-G][#b]?))?", symbol)
    if not m or m.group(2) not in QUALITY:
        raise ValueError("bad chord %r" % symbol)
    root = pitch(m.group(1), octave)
    notes = [root + i for i in QUALITY[m.group(2)]]
    if m.group(3):
        bass = pitch(m.group(3), octave)
        while bass >= root:
            bass -= 12
        notes = [bass] + notes
    return notes


def root(symbol, octave=2):
    """The bass note of a chord symbol (the slash note if any) in an octave."""
    m = re.fullmatch(r"([A-G][#b]?)([a-z0-9#]*)(?:/([A-G][#b]?))?", symbol)
    return pitch(m.group(3) or m.group(1), octave)


def scale(key="C", mode="major"):
    """A function degree -> MIDI pitch (degree 0 = the key's note in octave 4; negative below)."""
    steps = {"major": (0, 2, 4, 5, 7, 9, 11), "minor": (0, 2, 3, 5, 7, 8, 10),
             "dorian": (0, 2, 3, 5, 7, 9, 10), "mixolydian": (0, 2, 4, 5, 7, 9, 10),
             "pentatonic": (0, 2, 4, 7, 9), "minor_pentatonic": (0, 3, 5, 7, 10),
             "miyako": (0, 1, 5, 7, 8), "yo": (0, 2, 5, 7, 9)}[mode]
    base = pitch(key, 4)

    def at(degree, sharp=0):
        o, i = divmod(degree, len(steps))
        return base + 12 * o + steps[i] + sharp
    return at


class Track:
    def __init__(self, song, program, channel, volume=100, pan=64, reverb=40, chorus=0):
        self.song, self.program, self.channel = song, program, channel
        self.volume, self.pan, self.reverb, self.chorus = volume, pan, reverb, chorus
        self.notes = []  # (start beat, length beats, pitch, velocity)

    def note(self, bar, beat, p, length=1.0, vel=80):
        """A note at bar and beat (both from 0), length in beats."""
        start = bar * self.song.beats + beat
        if not 0 <= start < self.song.length_beats:
            raise ValueError("note outside the loop: bar %s beat %s" % (bar, beat))
        if not 0 <= p <= 127:
            raise ValueError("pitch out of range: %s" % p)
        self.notes.append((start, length, int(p), max(1, min(127, int(vel)))))
        return self

    def notes_at(self, bar, beat, pitches, length=1.0, vel=80):
        for p in pitches:
            self.note(bar, beat, p, length, vel)
        return self

    def line(self, bar, items, vel=80, legato=0.95):
        """A melody from bar 0 beat 0 of `bar`: items (pitch or None for a rest, length in beats)."""
        t = 0.0
        for p, length in items:
            if p is not None:
                b, beat = divmod(t, self.song.beats)
                self.note(bar + int(b), beat, p, length * legato, vel)
            t += length
        return self


class Song:
    def __init__(self, bpm, bars, beats=4):
        self.bpm, self.bars, self.beats = bpm, bars, beats
        self.tracks = []

    @property
    def length_beats(self):
        return self.bars * self.beats

    @property
    def seconds(self):
        return self.length_beats * 60.0 / self.bpm

    def track(self, instrument, volume=100, pan=64, reverb=40, chorus=0, drums=False):
        """A track on the next free channel (channel 10 for drums)."""
        if drums:
            channel = 9
        else:
            used = {t.channel for t in self.tracks}
            channel = next(c for c in range(16) if c != 9 and c not in used)
        program = 0 if drums else (GM[instrument] if isinstance(instrument, str) else instrument)
        t = Track(self, program, channel, volume, pan, reverb, chorus)
        self.tracks.append(t)
        return t

    def drums(self, volume=90, reverb=20):
        return self.track(None, volume, 64, reverb, 0, drums=True)

    def write(self, path, repeats=3):
        mid = mido.MidiFile(ticks_per_beat=TICKS)
        meta = mido.MidiTrack()
        meta.append(mido.MetaMessage("set_tempo", tempo=mido.bpm2tempo(self.bpm), time=0))
        meta.append(mido.MetaMessage("time_signature", numerator=self.beats, denominator=4, time=0))
        total = (repeats * self.length_beats + self.beats) * TICKS
        meta.append(mido.MetaMessage("end_of_track", time=total))
        mid.tracks.append(meta)
        for t in self.tracks:
            tr = mido.MidiTrack()
            events = [(0, 0, mido.Message("control_change", channel=t.channel, control=c, value=v))
                      for c, v in ((7, t.volume), (10, t.pan), (91, t.reverb), (93, t.chorus))]
            if t.channel != 9:
                events.append((0, 1, mido.Message("program_change", channel=t.channel, program=t.program)))
            for r in range(repeats):
                off = r * self.length_beats
                for start, length, p, vel in t.notes:
                    on = round((off + start) * TICKS)
                    end = round((off + start + max(length, 0.05)) * TICKS)
                    events.append((on, 3, mido.Message("note_on", channel=t.channel, note=p, velocity=vel)))
                    events.append((end, 2, mido.Message("note_off", channel=t.channel, note=p, velocity=0)))
            events.sort(key=lambda e: (e[0], e[1]))
            now = 0
            for at, _, msg in events:
                tr.append(msg.copy(time=at - now))
                now = at
            tr.append(mido.MetaMessage("end_of_track", time=max(0, total - now)))
            mid.tracks.append(tr)
        mid.save(path)
