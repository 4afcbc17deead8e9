"""Composing helpers the pieces share: melodies written as text, phrases shaped as a player would
shape them, progressions walked chord by chord, and chords voiced so they move by small steps.

A melody is written "F#4:1 A4:.5 r:1 | C5:2": a note with its octave (C4 is middle C) or "r" for a
rest, a colon, the length in beats; bar lines are only for reading. A progression has one cell a
bar: a chord symbol, or several that share the bar evenly, as a list or as one string split by
spaces ("A7sus4 A7").
"""

import collections
import itertools
import math
import re

from song import chord, pitch, root


def parse(text, shift=0):
    """'Bb4:1.5 r:.5 | C5:2' -> [(pitch or None, beats)], pitches moved by `shift` semitones."""
    out = []
    for tok in text.replace("|", " ").split():
        name, length = tok.split(":")
        if name == "r":
            out.append((None, float(length)))
            continue
        m = re.fullmatch(r"([A-G][#b]?)(-?\d)", name)
        if not m:
            raise ValueError("bad note %r" % tok)
        out.append((pitch(m.group(1), int(m.group(2))) + shift, float(length)))
    return out


# How a player leans on the bar in `play`: velocity offsets for a note on the downbeat, on the
# middle of the bar, on the other beats and off the beat; how much softer an eased note is, and
# whether every note before a rest is eased (a breath) or only the phrase's last note.
Shape = collections.namedtuple("Shape", "downbeat middle beat offbeat ease ease_rests legato")

# a singing line: each beat felt, the off-beats lighter, a breath before every rest
LILT = Shape(downbeat=6, middle=2, beat=2, offbeat=-4, ease=4, ease_rests=True, legato=0.9)
# a driving line: the downbeat and the middle of the bar lead, only the phrase's end eases off
DRIVE = Shape(downbeat=6, middle=3, beat=0, offbeat=-3, ease=6, ease_rests=False, legato=0.92)

GRACE_MIN = 1.5   # beats: notes this long or longer may open with a grace note
GRACE_LEN = 0.1   # beats the grace note takes from the front of its note


def play(track, bar, text, vel=80, legato=None, shift=0, shape=LILT, spread=1.0, grace=None,
         swing=None):
    """A phrase from bar `bar` (beat 0), shaped: the beat accents of `shape`, the phrase's high
    notes a little louder (4 above `vel` at its top, 4 below at its bottom), eased notes softer.
    `spread` scales all that shaping (a solo piano wants it narrow, so no single strike stands out
    of the quiet). `legato` is the part of each length that sounds (None: the shape's own).
    `grace(p)`, if given, is the pitch of a quick flick opening each long note, as a bamboo flute
    plays. `swing(t)`, if given, maps beats of the phrase to beats played (late off-beats); the
    accents still follow the written beat. Returns the phrase's length in beats."""
    legato = shape.legato if legato is None else legato
    beats = track.song.beats
    items = parse(text)
    pitches = [p for p, _ in items if p is not None]
    lo, hi = min(pitches), max(pitches)
    last = max(i for i, (p, _) in enumerate(items) if p is not None)
    t = 0.0
    for i, (p, length) in enumerate(items):
        if p is not None:
            beat = t % beats
            if beat == 0:
                d = shape.downbeat
            elif beat % 1:
                d = shape.offbeat
            elif beat == beats / 2:
                d = shape.middle
            else:
                d = shape.beat
            d += 8 * (p - lo) / max(1, hi - lo) - 4
            if i == last or shape.ease_rests and items[i + 1][0] is None:
                d -= shape.ease
            v = max(50, min(100, vel + spread * d))
            if swing:
                start, end = swing(t), swing(t + length)
                dur = end - start
            else:
                start, dur = t, length
            b, beat = divmod(start, beats)
            on = beat
            if grace and length >= GRACE_MIN:
                track.note(bar + int(b), beat, grace(p) + shift, GRACE_LEN, v - 10)
                on = beat + GRACE_LEN
                dur = length - (on - beat)
            track.note(bar + int(b), on, p + shift, dur * legato, v)
        t += length
    return t


def melody(track, bar, text, vel=80, legato=0.95, shift=0, beats=4, arc=8.0):
    """A melody from `bar`, shaped in two-bar swells (`arc` velocity at their crest) with a lift
    on the downbeat and the middle of the bar."""
    t = 0.0
    for p, length in parse(text, shift):
        if p is not None:
            b, beat = divmod(t, beats)
            swell = arc * math.sin(math.pi * ((t % (2 * beats)) + length / 2) / (2 * beats))
            accent = 4 if beat == 0 else (2 if beat == beats / 2 else 0)
            track.note(bar + int(b), beat, p, length * legato, vel + swell + accent)
        t += length
    return t


def chords_of(progression, bar):
    """The chords of one bar of a progression, in order."""
    cell = progression[bar]
    return cell.split() if isinstance(cell, str) else list(cell)


def spans(progression, beats=4):
    """(bar, first beat, length in beats, chord) for every chord of a progression."""
    for bar in range(len(progression)):
        cs = chords_of(progression, bar)
        for i, sym in enumerate(cs):
            yield bar, i * beats / len(cs), beats / len(cs), sym


def pcs(symbol):
    """Pitch classes of a chord, root first, without its slash bass."""
    return [p % 12 for p in chord(symbol.split("/")[0], 4)]


def tones(symbol, lo, hi):
    """The chord's pitches (its slash bass left out) inside lo..hi, low to high."""
    classes = pcs(symbol)
    return [p for p in range(lo, hi + 1) if p % 12 in classes]


def above(low, pc):
    """The pitch of class pc in the octave above `low` (a bass's fifth or third over its root)."""
    return low + 1 + (pc - low - 1) % 12


def voicing(symbol, prev, lo, hi, size=4):
    """The chord's upper tones (a slash bass left to the bass) in close position inside lo..hi,
    as near as possible to the previous voicing so the harmony moves by small steps (with no
    previous voicing of the same size, as near the middle of the range as possible). A chord of
    more tones than `size` leaves its root to the bass and keeps the colour tones."""
    classes = pcs(symbol)
    if len(classes) > size:
        classes = classes[1:size + 1]
    best = None
    for base in range(lo, hi + 1):
        v = sorted(next(q for q in range(base, base + 12) if q % 12 == pc) for pc in classes)
        if v[-1] > hi:
            continue
        if prev and len(prev) == len(v):
            cost = sum(abs(a - b) for a, b in zip(v, prev))
        else:
            cost = abs(sum(v) / len(v) - (lo + hi) / 2)
        if best is None or cost < best[0]:
            best = (cost, v)
    return best[1]


def voice(prev, symbol, n=4, lo=50, hi=69):
    """n chord tones in lo..hi, open or close, with the root among them and no two a semitone
    apart, as near as possible to the previous voicing (or to the middle of the range)."""
    classes = pcs(symbol)
    want = min(n, len(set(classes)))
    cands = [p for p in range(lo, hi + 1) if p % 12 in classes]
    best, score = None, None
    for combo in itertools.combinations(cands, n):
        got = {p % 12 for p in combo}
        if len(got) < want or classes[0] not in got:
            continue
        if min(b - a for a, b in zip(combo, combo[1:])) < 2:
            continue
        s = sum(abs(a - b) for a, b in zip(combo, prev)) if prev else abs(sum(combo) / n - (lo + hi) / 2)
        if score is None or s < score:
            best, score = combo, s
    return list(best)


def broken(symbol, octave=2):
    """A broken-chord figure for a left hand: the bass, then up to four chord tones climbing from
    a fifth above it."""
    low = root(symbol, octave)
    return [low] + tones(symbol, low + 7, low + 19)[:4]
