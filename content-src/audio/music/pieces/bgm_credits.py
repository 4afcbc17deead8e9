"""The credits: the main theme again, a step higher (E major) and a little faster (92 bpm), fuller
and brighter. Flute, violins and glockenspiel sing it over piano, strings, a steel guitar, bass
and light percussion; a horn holds the inner line in the B section and the last verse. Form: a
four-bar intro, A (flute), A' (violins and flute), a B section of its own in two verses (violins,
then flute and glockenspiel), and A' in full, whose last bar turns aside to C#m and back into the
intro: 44 bars, about 115 s."""

import re

from bgm_title import THEME_A, THEME_A2, A, A2
from phrases import above, broken, melody, pcs, spans, voice
from song import Song, pitch, root

NAME = "bgm_credits"
KEY_SHIFT = 2  # the title theme is in D; here in E

NAMES = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]


def up(symbol, n=KEY_SHIFT):
    """A chord symbol (or a "X Y" half-bar pair) moved up n semitones."""
    def move(m):
        return NAMES[(pitch(m.group(0), 4) + n) % 12]
    return " ".join(re.sub(r"[A-G][#b]?", move, part) for part in symbol.split())


INTRO = ["Amaj7", "B/A", "G#m7 C#m7", "F#m7 B7sus4"]
B1 = ["Amaj7", "B", "G#m7", "C#m7", "F#m7", "B", "E/G# A", "B"]
B2 = ["Amaj7", "B", "G#m7", "C#m7", "F#m7", "G#7", "C#m7", "B7sus4 B7"]
LAST = [up(c) for c in A2[:-1]] + ["C#m7 B7sus4"]
PROG = INTRO + [up(c) for c in A] + [up(c) for c in A2] + B1 + B2 + LAST

# the credits' own middle tune, first on violins, then higher and brighter on flute and bells
MEL_B1 = ("E5:1.5 C#5:0.5 E5:1 A5:1 | F#5:2 D#5:1 B4:1 | D#5:1.5 B4:0.5 D#5:1 G#5:1 | E5:3 r:1 |"
          "C#5:1 E5:1 A5:1.5 G#5:0.5 | F#5:1.5 E5:0.5 D#5:2 | E5:1 B4:1 C#5:1 A4:1 | B4:2 D#5:1 F#5:1")
MEL_B2 = ("E5:1.5 C#5:0.5 E5:1 A5:1 | F#5:2 D#5:1 B4:1 | D#5:1.5 B4:0.5 D#5:1 G#5:1 |"
          "E5:1.5 D#5:0.5 C#5:1 E5:1 | A5:1.5 G#5:0.5 F#5:1 E5:1 | G#5:1.5 F#5:0.5 D#5:1 C5:1 |"
          "C#5:2 E5:2 | E5:2 D#5:1 B4:1")
BELLS_INTRO = "C#6:1 B5:1 E6:2 | D#6:2 B5:2 | B5:2 G#5:2 | A5:2 E5:1 F#5:1"


def guide(symbol):
    """The chord's third (its fourth for a sus chord): the tone a counter-line leans on."""
    return pcs(symbol)[1]


def song():
    s = Song(92, 44)
    flute = s.track("flute", volume=90, pan=72, reverb=55)
    vln = s.track("strings", volume=88, pan=52, reverb=58)
    bells = s.track("glockenspiel", volume=112, pan=84, reverb=60)
    horn = s.track("horn", volume=84, pan=40, reverb=55)
    piano = s.track("piano", volume=84, pan=60, reverb=45)
    pad = s.track("slow_strings", volume=62, pan=64, reverb=62)
    gtr = s.track("steel_guitar", volume=66, pan=30, reverb=40)
    bass = s.track("acoustic_bass", volume=82, pan=64, reverb=20)
    dr = s.drums(volume=88)

    order = (0, 1, 2, 3, 4, 3, 2, 1)
    prev, hprev = None, None
    for bar, beat, length, sym in spans(PROG, s.beats):
        # piano: broken chords in eighths, an octave above the bass
        fig = broken(sym, 3)
        for e in range(int(length * 2)):
            p = fig[order[(int(beat * 2) + e) % 8] % len(fig)]
            piano.note(bar, beat + e * 0.5, p, 0.9, 56 if e == 0 else 44 + (4 if e % 2 == 0 else 0))
        prev = voice(prev, sym, 4, 52, 71)
        pad.notes_at(bar, beat, prev, length * 0.98, 46 if bar < 12 else 52)
        # guitar: a light strum
        strums = ((0, 54), (1.0, 46), (1.5, 42)) if length == 2 else \
            ((0, 56), (1.5, 42), (2, 50), (3, 46), (3.5, 40))
        for at, v in strums:
            for k, p in enumerate(prev):
                gtr.note(bar, beat + at + k * 0.015, p, 0.8, v - 2 * k)
        # bass: root and fifth, a passing note before each new chord
        r = root(sym, 2)
        fifth, third = above(r, pcs(sym)[2]), above(r, pcs(sym)[1])
        if length == 4:
            bass.note(bar, 0, r, 1.4, 80).note(bar, 1.5, fifth, 0.45, 62).note(bar, 2, fifth, 0.9, 70)
            bass.note(bar, 3, r + 12 if bar % 2 else third, 0.9, 64)
        else:
            bass.note(bar, beat, r, 1.4, 78 if beat == 0 else 72).note(bar, beat + 1.5, fifth, 0.45, 60)
        # the horn leans on the chord's third under the violins' tune and through the last verse
        if 20 <= bar < 28 or 36 <= bar:
            c = guide(sym)
            cands = [p for p in range(55, 68) if p % 12 == c]
            hp = min(cands, key=lambda p: abs(p - (hprev or 62)))
            hprev = hp
            horn.note(bar, beat, hp, length * 0.95, 58 if beat == 0 else 54)

    # light percussion: shaker eighths all through, kick and rim from A, tambourine at the end
    for bar in range(44):
        for e in range(8):
            dr.note(bar, e * 0.5, 70, 0.2, (40 if e % 2 else 50) - (6 if bar < 4 else 0))
        if bar >= 4:
            dr.note(bar, 0, 36, 0.3, 58).note(bar, 2, 36, 0.3, 48)
            dr.note(bar, 1, 37, 0.2, 44).note(bar, 3, 37, 0.2, 46)
        else:
            dr.note(bar, 0, 36, 0.3, 46)
        if bar >= 28:
            dr.note(bar, 1, 54, 0.2, 38).note(bar, 3, 54, 0.2, 42)

    melody(bells, 0, BELLS_INTRO, vel=60, arc=6)
    melody(flute, 4, THEME_A, vel=78, shift=KEY_SHIFT)
    melody(vln, 12, THEME_A2, vel=76, shift=KEY_SHIFT)
    melody(flute, 12, THEME_A2, vel=62, shift=KEY_SHIFT)
    melody(vln, 20, MEL_B1, vel=74)
    melody(flute, 28, MEL_B2, vel=78)
    melody(bells, 28, MEL_B2, vel=50, arc=4)
    melody(vln, 36, THEME_A2, vel=78, shift=KEY_SHIFT)
    melody(flute, 36, THEME_A2, vel=74, shift=KEY_SHIFT)
    melody(bells, 36, THEME_A2, vel=46, shift=KEY_SHIFT, arc=4)
    return s
