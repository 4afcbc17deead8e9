"""The minigames: stacking ledgers at the harbour office, boxing practice at the gym, massage at
the clinic. Playful, light and busy, in C major, 132 bpm, made to bear many repeats. Xylophone
tune over marimba off-beats, pizzicato, a bouncing bass and light drums; the marimba sings the
bridge, the pizzicato leads a lighter middle section, and a short tag runs back to the top.
Form A A' B A' C and a 4-bar tag: 44 bars, 80 s."""

import functools

import phrases
from phrases import DRIVE, chords_of, voicing
from song import DRUM, Song, root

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


play = functools.partial(phrases.play, shape=DRIVE)


def song():
    s = Song(132, 44)
    xyl = s.track("xylophone", volume=127, pan=70, reverb=40)
    mar = s.track("marimba", volume=74, pan=50, reverb=35)
    piz = s.track("pizzicato", volume=80, pan=76, reverb=40)
    bass = s.track("finger_bass", volume=86, pan=64, reverb=15)
    dr = s.drums(volume=88, reverb=20)

    for start, tune in ((0, MEL_A), (8, MEL_A2), (24, MEL_A2), (40, MEL_TAG)):
        for k, ph in enumerate(tune):
            play(xyl, start + 2 * k, ph, vel=88, legato=0.6)
    for k, ph in enumerate(MEL_B):
        play(mar, 16 + 2 * k, ph, vel=90, legato=0.9)
    for k, ph in enumerate(MEL_C):
        play(piz, 32 + 2 * k, ph, vel=86, legato=0.6)

    prev = None
    for bar in range(s.bars):
        cs = chords_of(CHORDS, bar)
        span = s.beats / len(cs)
        for i, c in enumerate(cs):
            v = voicing(c, prev, 55, 72, 3)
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
