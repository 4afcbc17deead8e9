"""The summer festival on the beach: stalls, lanterns, taiko and dancing. A matsuri tune in the
yo scale on D (D E G A B), 128 bpm. A flute in the manner of a bamboo shinobue, with grace notes,
sings over shamisen and koto; taiko, woodblock and shaker keep the dance; a soft bass under it.
Form A A' B A'' and an 8-bar dance break of taiko and shamisen that climbs back into the top:
40 bars, 75 s."""

import functools

import phrases
from phrases import DRIVE, chords_of, tones
from song import DRUM, Song, root

NAME = "bgm_festival"

YO = [2, 4, 7, 9, 11]  # D E G A B, the pitch classes of the tune

A = ["Dsus2", "Em7", "G6", "Asus4", "Dsus2", "Bm7", "Em7", "A7sus4"]
B = ["G6", "Asus4", "Bm7", "Em7", "G6", "A7sus4", "Bm7", ["Asus4", "A7sus4"]]
BREAK = ["Dsus2", "Dsus2", "G6", "G6", "Em7", "Em7", "Asus4", "A7sus4"]
CHORDS = A + A + B + A + BREAK

# the tune, two bars a phrase ("r" is a rest, lengths in beats)
MEL_A = ["A5:1 B5:.5 A5:.5 E5:1 D5:1 | E5:1.5 G5:.5 B5:2",
         "D6:1 B5:.5 A5:.5 G5:1 E5:1 | D5:1.5 E5:.5 A5:2",
         "A5:1 B5:.5 A5:.5 E5:1 D5:1 | D5:1 E5:.5 D5:.5 B4:2",
         "E5:1 G5:1 B5:1 A5:.5 G5:.5 | A5:1.5 G5:.5 E5:2"]
MEL_A2 = MEL_A[:3] + ["E5:1 G5:1 B5:1 D6:1 | E6:1.5 D6:.5 A5:2"]
MEL_B = ["D6:2 E6:1 D6:1 | A5:2 r:1 A5:.5 B5:.5",
         "D6:1.5 B5:.5 A5:1 B5:1 | G5:1.5 E5:.5 D5:2",
         "B5:1 D6:1 E6:1.5 D6:.5 | D6:1 A5:1 G5:2",
         "B5:1 A5:.5 B5:.5 D6:1 B5:1 | A5:2 E5:1 G5:1"]
# the shamisen's dance riff in the break, and the flute's climb back into the tune
RIFF = ["D4:.5 D4:.5 E4:.5 G4:.5 A4:1 G4:.5 E4:.5 | D4:1 A3:.5 B3:.5 D4:2",
        "G4:.5 G4:.5 A4:.5 B4:.5 D5:1 B4:.5 A4:.5 | G4:1 D4:.5 E4:.5 G4:2",
        "E4:.5 E4:.5 G4:.5 A4:.5 B4:1 A4:.5 G4:.5 | E4:1 B3:.5 D4:.5 E4:2",
        "A4:.5 A4:.5 B4:.5 A4:.5 E4:1 D4:1 | A3:1 D4:1 E4:1 G4:1"]
CLIMB = ["r:4 | r:2 B5:1 D6:1", "E6:3 D6:1 | A5:1 G5:1 E5:1 D5:1"]


def yo_above(p):
    """The next note of the yo scale above p."""
    q = p + 1
    while q % 12 not in YO:
        q += 1
    return q


play = functools.partial(phrases.play, shape=DRIVE)


def song():
    s = Song(128, 40)
    flute = s.track("flute", volume=96, pan=60, reverb=55)
    sham = s.track("shamisen", volume=114, pan=40, reverb=35)
    koto = s.track("koto", volume=114, pan=88, reverb=45)
    bass = s.track("acoustic_bass", volume=84, pan=64, reverb=20)
    taiko = s.track("taiko", volume=100, pan=64, reverb=35)
    dr = s.drums(volume=84, reverb=25)

    # the tune: flute through the four sections, the koto doubling it an octave down in the last;
    # the flute's long notes open with a flick from the scale note above, as a shinobue's do
    for start, tune, vel in ((0, MEL_A, 80), (8, MEL_A2, 82), (16, MEL_B, 84), (24, MEL_A, 82)):
        for k, ph in enumerate(tune):
            play(flute, start + 2 * k, ph, vel=vel, grace=yo_above)
    for k, ph in enumerate(MEL_A):
        play(koto, 24 + 2 * k, ph, vel=62, shift=-12)
    for k, ph in enumerate(RIFF):
        play(sham, 32 + 2 * k, ph, vel=80, legato=0.7)
    for k, ph in enumerate(CLIMB):
        play(flute, 36 + 2 * k, ph, vel=80, grace=yo_above)

    for bar in range(s.bars):
        cs = chords_of(CHORDS, bar)
        span = s.beats / len(cs)
        for i, c in enumerate(cs):
            at = i * span
            # shamisen: short two-string strokes on a dancing rhythm; it rests in the bridge
            if bar < 16 or 24 <= bar < 32:
                top = tones(c, 57, 69)[-2:]
                for beat, length, vel in ((0, .4, 66), (1, .3, 56), (1.5, .3, 52),
                                          (2, .4, 62), (3, .3, 56), (3.5, .3, 50)):
                    if at <= beat < at + span:
                        sham.notes_at(bar, beat, top, length, vel)
            # koto: a rolled chord and a small rising answer, or running eighths in the middle
            ks = tones(c, 62, 79)
            if bar < 8 or bar >= 32:
                for k, p in enumerate(ks[:4]):
                    koto.note(bar, at + 0.03 * k, p, span * 0.45, 56 - 2 * k)
                if span == 4:
                    for beat, p in zip((2.5, 3, 3.5), ks[1:4]):
                        koto.note(bar, beat, p, 0.45, 48)
            elif bar < 24:
                for e in range(int(span * 2)):
                    koto.note(bar, at + 0.5 * e, ks[[0, 1, 2, 3, 2, 1, 2, 3][e % 8] % len(ks)], 0.45,
                              54 if e % 2 == 0 else 46)
            # bass: root and fifth, an octave lift before the next bar
            r = root(c, 2)
            if r > 45:
                r -= 12
            if span == 4:
                bass.note(bar, 0, r, 1.4, 80).note(bar, 2, r + 7, 0.9, 70).note(bar, 3, r + 12, 0.8, 64)
            else:
                bass.note(bar, at, r, 1.4, 78 - 4 * i)

    # taiko "don" strokes, woodblock "ka" on the off-beats, shaker; the small drum in the break
    DON = 38
    for bar in range(s.bars):
        if 16 <= bar < 24:
            pattern = [(0, 62), (2, 58)]
        elif bar >= 32:
            pattern = [(0, 72), (0.75, 50), (1, 60), (1.5, 54), (2, 68), (2.5, 52), (2.75, 48),
                       (3, 62), (3.5, 56)]
            if bar == 39:
                pattern = pattern[:7] + [(3, 56), (3.25, 58), (3.5, 62), (3.75, 66)]
        elif bar % 2 == 0:
            pattern = [(0, 70), (1, 58), (2, 66), (2.5, 50), (2.75, 46), (3, 60)]
        else:
            pattern = [(0, 66), (1, 56), (1.5, 48), (2, 64), (3, 58), (3.5, 52)]
        for beat, vel in pattern:
            taiko.note(bar, beat, DON, 0.5, vel)
        for e in range(8):
            dr.note(bar, e * 0.5, DRUM["shaker"], 0.2, 42 if e % 2 == 0 else 34)
        for beat in (0.5, 1.5, 2.5, 3.5):
            dr.note(bar, beat, DRUM["woodblock"], 0.2, 50 if bar >= 32 else 44)
        if bar >= 32:
            for e in range(16):
                dr.note(bar, e * 0.25, DRUM["tom_high"], 0.15, 46 if e % 4 == 0 else 34)
    return s
