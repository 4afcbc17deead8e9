"""Home: the rented cottage by the sea, morning coffee and evening rest. A warm, easy tune in
G major, 96 bpm. Vibraphone melody over electric piano, a soft fingered bass, shaker and rim;
the music box answers and, in the last A, doubles the tune an octave up. Form A A' B A' (8 bars
each) and a 4-bar turnaround back to the top: 36 bars, 90 s."""

import re

from song import DRUM, Song, chord, pitch, root

NAME = "bgm_home"

A = ["Gmaj7", "Bm7", "Cmaj7", ["Am7", "D7"], "Gmaj7", "Em7", "Am7", "D7sus4"]
A2 = ["Gmaj7", "Bm7", "Cmaj7", ["Am7", "D7"], "Bm7", "E7", "Am7", ["Cm6", "D7"]]
B = ["Em7", "Bm7", "Cmaj7", "Gmaj7", "Em7", "Bm7", "Cmaj7", ["D7sus4", "D7"]]
TURN = ["Cmaj7", "Bm7", "Am7", ["D7sus4", "D7"]]
CHORDS = A + A2 + B + A2 + TURN

# the tune, two bars a phrase ("r" is a rest, lengths in beats)
MEL_A = ["B4:1 D5:1 F#5:1.5 E5:.5 | D5:2 B4:1 A4:1",
         "G4:1 E4:.5 G4:.5 B4:1.5 C5:.5 | A4:1.5 B4:.5 A4:1 F#4:1",
         "G4:1 B4:1 D5:1.5 G5:.5 | G5:1.5 F#5:.5 E5:1 D5:1",
         "E5:1 C5:1 A4:1.5 G4:.5 | A4:3 r:1"]
MEL_A2 = MEL_A[:2] + [
    "F#5:1 D5:1 B4:1.5 D5:.5 | G#4:1 B4:1 E5:1.5 D5:.5",
    "C5:1.5 B4:.5 A4:1 E5:1 | Eb5:1 C5:1 A4:1 F#4:1"]
MEL_B = ["G4:1.5 A4:.5 B4:2 | A4:1 B4:.5 A4:.5 F#4:2",
         "E4:1 G4:1 C5:1.5 B4:.5 | B4:1.5 A4:.5 G4:2",
         "G4:1.5 A4:.5 B4:1 E5:1 | D5:1.5 E5:.5 F#5:2",
         "G5:1.5 E5:.5 C5:1 B4:1 | A4:2 F#4:1 A4:1"]
# the music box's little answer in the turnaround: the head of the tune, slowed down
MEL_TURN = "r:2 E6:1 G6:1 | F#6:2 D6:2 | C6:2 A5:1 C6:1 | A5:2 F#5:1 A5:1"


def parse(text):
    """'Bb4:1.5 r:.5 | C5:2' -> [(pitch or None, beats)]; bar lines are only for reading."""
    out = []
    for tok in text.replace("|", " ").split():
        name, length = tok.split(":")
        if name == "r":
            out.append((None, float(length)))
        else:
            m = re.fullmatch(r"([A-G][#b]?)(-?\d)", name)
            out.append((pitch(m.group(1), int(m.group(2))), float(length)))
    return out


def play(track, bar, text, vel=80, legato=0.92, shift=0):
    """A phrase from bar `bar`, shaped: strong beats a little louder, higher notes a little
    louder, the last note of the phrase eased off."""
    items = parse(text)
    pitches = [p for p, _ in items if p is not None]
    lo, hi = min(pitches), max(pitches)
    t, last = 0.0, max(i for i, (p, _) in enumerate(items) if p is not None)
    for i, (p, length) in enumerate(items):
        if p is not None:
            b, beat = divmod(t, track.song.beats)
            v = vel + (6 if beat == 0 else 3 if beat == 2 else -3 if beat % 1 else 0)
            v += 8 * (p - lo) / max(1, hi - lo) - 4
            if i == last:
                v -= 6
            track.note(bar + int(b), beat, p + shift, length * legato, max(50, min(100, v)))
        t += length


def voicing(symbol, prev, lo=53, hi=72, size=4):
    """The chord's tones (root left to the bass) arranged inside lo..hi, as close as possible
    to the previous voicing."""
    notes = chord(symbol, 4)
    if "/" in symbol:
        notes = notes[1:]
    pcs = [p % 12 for p in notes]
    if len(pcs) > size:
        pcs = [pc for pc in pcs if pc != pcs[0]][:size]
    best = None
    for base in range(lo, hi - 6):
        v = sorted(next(q for q in range(base, base + 12) if q % 12 == pc) for pc in pcs)
        if v[-1] > hi:
            continue
        cost = sum(abs(a - b) for a, b in zip(v, prev)) if prev else abs(sum(v) / len(v) - (lo + hi) / 2)
        if best is None or cost < best[0]:
            best = (cost, v)
    return best[1]


def chords_of(bar):
    c = CHORDS[bar]
    return [c] if isinstance(c, str) else c


def song():
    s = Song(96, 36)
    vib = s.track("vibraphone", volume=120, pan=56, reverb=55)
    box = s.track("music_box", volume=88, pan=84, reverb=65)
    ep = s.track("epiano", volume=54, pan=44, reverb=45, chorus=30)
    bass = s.track("finger_bass", volume=82, pan=64, reverb=20)
    dr = s.drums(volume=84, reverb=25)

    for k, ph in enumerate(MEL_A):
        play(vib, 2 * k, ph, vel=80)
    for k, ph in enumerate(MEL_A2):
        play(vib, 8 + 2 * k, ph, vel=82)
    for k, ph in enumerate(MEL_B):
        play(vib, 16 + 2 * k, ph, vel=78)
    for k, ph in enumerate(MEL_A2):
        play(vib, 24 + 2 * k, ph, vel=80)
        play(box, 24 + 2 * k, ph, vel=58, shift=12)
    play(box, 32, MEL_TURN, vel=64)

    # the music box answers where the vibraphone holds a long note: three falling chord tones
    for bar in range(24):
        if any(4 * bar + 2 < n[0] < 4 * bar + 4 for n in vib.notes):
            continue
        top = voicing(chords_of(bar)[-1], None, 79, 91, 3)
        box.note(bar, 2.5, top[2], 0.5, 52).note(bar, 3, top[1], 0.5, 50).note(bar, 3.5, top[0], 0.5, 48)

    # electric piano: a held chord on one, a soft push on the "and" of two; in the bridge it
    # rocks in quarter-note broken chords instead
    prev = None
    for bar in range(s.bars):
        cs = chords_of(bar)
        span = s.beats / len(cs)
        for i, c in enumerate(cs):
            v = voicing(c, prev)
            prev = v
            at = i * span
            if 16 <= bar < 24 and len(cs) == 1:
                for beat, p in zip((0, 1, 2, 3), (v[0], v[2], v[1], v[3 % len(v)])):
                    ep.note(bar, beat, p, 1.4, 56 if beat % 2 == 0 else 50)
                ep.notes_at(bar, 0, v[1:], 3.8, 40)
            elif len(cs) == 1:
                ep.notes_at(bar, 0, v, 2.4, 58).notes_at(bar, 2.5, v, 1.4, 48)
            else:
                ep.notes_at(bar, at, v, span - 0.5, 56).notes_at(bar, at + 1.5, v[1:], 0.45, 44)

    # bass: root on one, a fifth or an octave before three, a step toward the next chord
    for bar in range(s.bars):
        cs = chords_of(bar)
        nxt = root(chords_of((bar + 1) % s.bars)[0], 2)
        if len(cs) == 1:
            r = root(cs[0], 2)
            if r > 47:
                r -= 12
            fifth = r + 7
            bass.note(bar, 0, r, 1.4, 82).note(bar, 1.5, r, 0.4, 62)
            bass.note(bar, 2, fifth, 1.4, 74)
            step = nxt - 2 if nxt - 2 > r else nxt + 2
            bass.note(bar, 3.5, step if bar % 2 else fifth + 5, 0.45, 64)
        else:
            for i, c in enumerate(cs):
                r = root(c, 2)
                if r > 47:
                    r -= 12
                bass.note(bar, 2 * i, r, 1.4, 80 - 6 * i).note(bar, 2 * i + 1.5, r + 7, 0.45, 62)

    # light percussion, resting in the first half of the bridge and in the turnaround's start
    for bar in range(s.bars):
        if 16 <= bar < 20 or bar == 32:
            dr.note(bar, 0, DRUM["shaker"], 0.2, 38)
            continue
        for e in range(8):
            dr.note(bar, e * 0.5, DRUM["shaker"], 0.2, 48 if e % 2 == 0 else 38)
        dr.note(bar, 1, DRUM["rim"], 0.2, 48).note(bar, 3, DRUM["rim"], 0.2, 48)
        dr.note(bar, 0, DRUM["kick"], 0.3, 54).note(bar, 2.5, DRUM["kick"], 0.3, 42)
    return s
