"""The minigames: stacking ledgers at the harbour office, boxing practice at the gym, massage at
the clinic. Playful, light and busy, in C major, 132 bpm, made to bear many repeats. Xylophone
tune over marimba off-beats, pizzicato, a bouncing bass and light drums; the marimba sings the
bridge, the pizzicato leads a lighter middle section, and a short tag runs back to the top.
Form A A' B A' C and a 4-bar tag: 44 bars, 80 s."""

import re

from song import DRUM, Song, chord, pitch, root

NAME = "bgm_minigame"

A = ["C", "Am", "F", "G7", "C", "Am", "Dm7", "G7"]
A2 = ["C", "Am", "F", "G7", "E7", "Am", ["Dm7", "G7"], ["C", "C7"]]
B = ["F", "G", "Em7", "Am", "Dm7", "G", ["C", "A7"], ["Dm7", "G7"]]
C = ["Am", "F", "G", "C", "Am", "F", "D7", "G7"]
TAG = ["C", "A7", "Dm7", "G7"]
CHORDS = A + A2 + B + A2 + C + TAG

# the tunes, two bars a phrase ("r" is a rest, lengths in beats)
MEL_A = ["E5:.5 G5:.5 C6:.5 G5:.5 E5:1 C5:1 | A4:.5 C5:.5 E5:.5 C5:.5 A4:1 r:1",
         "F5:.5 A5:.5 C6:.5 A5:.5 F5:.5 G5:.5 A5:1 | G5:1 F5:.5 D5:.5 B4:1 r:1",
         "E5:.5 G5:.5 C6:.5 G5:.5 E5:1 C5:1 | C5:.5 E5:.5 A5:.5 E5:.5 C5:1 A4:1",
         "D5:.5 F5:.5 A5:.5 F5:.5 C6:1 A5:1 | B5:.5 A5:.5 G5:.5 F5:.5 D5:1 B4:1"]
MEL_A2 = MEL_A[:2] + [
    "G#5:.5 B5:.5 E6:.5 B5:.5 G#5:1 E5:1 | A5:.5 E5:.5 C5:.5 E5:.5 A5:1 r:1",
    "F5:.5 E5:.5 D5:.5 F5:.5 G5:.5 F5:.5 D5:.5 B4:.5 | C5:1 E5:.5 G5:.5 Bb5:1 G5:1"]
MEL_B = ["A5:1.5 G5:.5 F5:1 C5:1 | B4:1.5 C5:.5 D5:2",
         "E5:.5 G5:.5 B5:.5 G5:.5 E5:1 D5:1 | C5:1.5 B4:.5 A4:2",
         "F5:1.5 E5:.5 D5:1 A4:1 | B4:.5 C5:.5 D5:.5 E5:.5 G5:2",
         "E5:1 G5:1 C#5:1 E5:1 | F5:1 D5:1 B4:1 D5:1"]
MEL_C = ["A4:.5 A4:.5 C5:.5 E5:.5 A5:1 E5:1 | F5:.5 E5:.5 C5:.5 A4:.5 F4:1 A4:1",
         "G4:.5 B4:.5 D5:.5 G5:.5 B5:1 G5:1 | E5:.5 D5:.5 C5:.5 G4:.5 E4:1 G4:1",
         "A4:.5 B4:.5 C5:.5 D5:.5 E5:1 A5:1 | A5:.5 G5:.5 F5:.5 C5:.5 A4:1 C5:1",
         "D5:.5 F#5:.5 A5:.5 F#5:.5 C6:1 A5:1 | B5:.5 A5:.5 G5:.5 F5:.5 D5:1 B4:1"]
MEL_TAG = ["G5:.5 E5:.5 C5:.5 E5:.5 G5:1 r:1 | A5:.5 E5:.5 C#5:.5 E5:.5 G5:1 r:1",
           "F5:.5 D5:.5 A4:.5 D5:.5 F5:.5 A5:.5 C6:1 | B5:.5 G5:.5 F5:.5 D5:.5 B4:.5 D5:.5 F5:.5 D5:.5"]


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


def voicing(symbol, prev, lo=55, hi=72, size=3):
    """The chord's tones arranged inside lo..hi, as close as possible to the previous voicing
    (with more tones than `size`, the root is left to the bass)."""
    pcs = [p % 12 for p in chord(symbol, 4)]
    if len(pcs) > size:
        pcs = pcs[1:size + 1]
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
    s = Song(132, 44)
    xyl = s.track("xylophone", volume=127, pan=70, reverb=40)
    mar = s.track("marimba", volume=74, pan=50, reverb=35)
    piz = s.track("pizzicato", volume=80, pan=76, reverb=40)
    bass = s.track("finger_bass", volume=86, pan=64, reverb=15)
    dr = s.drums(volume=88, reverb=20)

    for start, phrases in ((0, MEL_A), (8, MEL_A2), (24, MEL_A2), (40, MEL_TAG)):
        for k, ph in enumerate(phrases):
            play(xyl, start + 2 * k, ph, vel=88, legato=0.6)
    for k, ph in enumerate(MEL_B):
        play(mar, 16 + 2 * k, ph, vel=90, legato=0.9)
    for k, ph in enumerate(MEL_C):
        play(piz, 32 + 2 * k, ph, vel=86, legato=0.6)

    prev = None
    for bar in range(s.bars):
        cs = chords_of(bar)
        span = s.beats / len(cs)
        for i, c in enumerate(cs):
            v = voicing(c, prev)
            prev = v
            at = i * span
            offs = [at + e + 0.5 for e in range(int(span))]
            if 16 <= bar < 24:
                # the pizzicato rocks in broken chords under the marimba's tune
                for e in range(int(span * 2)):
                    piz.note(bar, at + 0.5 * e, (v + [v[0] + 12])[[0, 2, 1, 3][e % 4]], 0.3,
                             58 if e % 2 == 0 else 50)
            elif 32 <= bar < 40:
                # the xylophone sparkles on the off-beats while the pizzicato leads
                for k, beat in enumerate(offs):
                    xyl.note(bar, beat, v[-1 - k % 2] + 12, 0.25, 54)
                for beat in offs:
                    mar.notes_at(bar, beat, v[:2], 0.3, 46)
            else:
                for beat in offs:
                    mar.notes_at(bar, beat, v, 0.3, 46)
                for beat in (at, at + 2) if span == 4 else (at,):
                    piz.notes_at(bar, beat + 1 if span == 4 else beat, v[1:], 0.3, 50)
            # the bass bounces: root, fifth, octave, fifth
            r = root(c, 2)
            if r > 43:
                r -= 12
            steps = [0, 7, 12, 7] if span == 4 else [0, 7]
            for e, st in enumerate(steps):
                bass.note(bar, at + e, r + st, 0.5, 80 if e == 0 else 66)

    # light drums: kick and snare, hi-hat eighths; the middle section keeps only hat and rim;
    # small tom runs lead into the bridge, the middle section and the top
    for bar in range(s.bars):
        middle = 32 <= bar < 40
        for e in range(8):
            dr.note(bar, e * 0.5, DRUM["hat"], 0.2, (46 if e % 2 == 0 else 36) - (4 if middle else 0))
        if middle:
            dr.note(bar, 1, DRUM["rim"], 0.2, 50).note(bar, 3, DRUM["rim"], 0.2, 50)
            continue
        dr.note(bar, 0, DRUM["kick"], 0.3, 62).note(bar, 2, DRUM["kick"], 0.3, 56)
        dr.note(bar, 1, DRUM["snare"], 0.2, 50).note(bar, 3, DRUM["snare"], 0.2, 50)
        if 16 <= bar < 24:
            dr.note(bar, 1.5, DRUM["tambourine"], 0.2, 40).note(bar, 3.5, DRUM["tambourine"], 0.2, 40)
        if bar in (15, 31, 43):
            for k, key in enumerate(("tom_high", "tom_high", "tom_mid", "tom_low")):
                dr.note(bar, 3 + 0.25 * k, DRUM[key], 0.2, 48 + 3 * k)
    return s
