"""Shizuka's theme: the old bookshop, afternoon light on the spines, her grandfather's letters
to the lighthouse keeper. A calm, warm song in D major, 72 bpm, with a hint of melancholy (the
borrowed G minor sixth, the turn to B minor in the middle). The piano sings the tune first over
its own broken chords; the cello takes it up, soft strings come in; in the middle the piano sings
higher while the cello answers below; the cello brings the tune home with the piano doubling it.
Form A A' B A'' (8 bars each), the last two bars turning back to the top: 32 bars, 107 s."""

from phrases import play, spans, voicing
from song import Song, root

NAME = "bgm_shizuka"

A = ["Dmaj7", "A/C#", "Bm7", "F#m7", "Gmaj7", "D/F#", "Em7", ["A7sus4", "A7"]]
A2 = ["Dmaj7", "A/C#", "Bm7", "F#m7", "Gmaj7", "Gm6", ["D/F#", "B7"], ["Em7", "A7"]]
B = ["Bm", "F#m7", "Gmaj7", "D/F#", "Em7", "Bm7", "Cmaj7", ["A7sus4", "A7"]]
A3 = ["Dmaj7", "A/C#", "Bm7", "F#m7", "Gmaj7", "Gm6", ["D/F#", "Em7"], ["A7sus4", "A7"]]
CHORDS = A + A2 + B + A3

# the tune, a bar a line ("r" is a rest, lengths in beats); the cello plays it an octave down
HEAD = ("F#5:1.5 E5:.5 D5:1 A4:1 | E5:2 C#5:1 A4:1 | D5:1.5 C#5:.5 B4:1 F#4:1 | A4:3 r:1 | ")
MEL_A = HEAD + "B4:1 D5:1 G5:2 | F#5:1.5 E5:.5 D5:1 A4:1 | G5:1.5 F#5:.5 E5:1 B4:1 | D5:2 C#5:2"
MEL_A2 = HEAD + "B4:1 D5:1 G5:2 | G5:1.5 E5:.5 Bb4:2 | A4:1 F#4:1 A4:1 D#5:1 | E5:1.5 G5:.5 E5:1 C#5:1"
MEL_A3 = HEAD + "B4:1 D5:1 G5:2 | G5:1.5 E5:.5 Bb4:2 | A4:1 F#4:1 G4:1 B4:1 | D5:2 C#5:1 E5:1"
MEL_B = ("D5:1 F#5:1 B5:2 | A5:1.5 F#5:.5 C#5:2 | B4:1 D5:1 F#5:1.5 G5:.5 | A5:3 r:1 | "
         "G5:1.5 F#5:.5 E5:1 G5:1 | F#5:1.5 D5:.5 B4:2 | E5:1.5 G5:.5 B5:1 G5:1 | A5:2 G5:1 E5:1")
# the cello's answer under the piano in the middle: long notes, mostly thirds and sevenths
COUNTER_B = "B3:4 | A3:4 | B3:2 D4:2 | A3:2 F#3:2 | G3:2 B3:2 | D4:4 | E4:2 B3:2 | D4:2 C#4:2"


def song():
    s = Song(72, len(CHORDS))
    mel = s.track("piano", volume=120, pan=58, reverb=55)
    acc = s.track("piano", volume=78, pan=50, reverb=55)
    cello = s.track("cello", volume=72, pan=72, reverb=60)
    pad = s.track("slow_strings", volume=54, pan=64, reverb=70)

    play(mel, 0, MEL_A, vel=78, spread=0.5)
    play(cello, 8, MEL_A2, vel=78, legato=0.98, shift=-12)
    play(mel, 16, MEL_B, vel=80, spread=0.5)
    play(cello, 16, COUNTER_B, vel=52, legato=0.98)
    play(cello, 24, MEL_A3, vel=80, legato=0.98, shift=-12)
    # the piano joins the cello's tune an octave above for the first half of the last A
    play(mel, 24, MEL_A3.split("| B4")[0], vel=64)

    prev_a = prev_s = None
    for bar, at, span, c in spans(CHORDS, s.beats):
        # left hand: the bass held like a pedal, broken chords in eighths above it; under the
        # cello's tune the broken chords move up out of its way
        r = root(c, 2)
        if r > 45:
            r -= 12
        lo, hi = (60, 76) if 8 <= bar < 16 or bar >= 24 else (50, 67)
        v = voicing(c, prev_a, lo, hi, 4)
        prev_a = v
        if len(v) == 3:
            v = v + [v[0] + 12]  # a triad: its lowest tone again on top, for four to turn on
        acc.note(bar, at, r, span - 0.1, 56 if at == 0 else 52)
        figure = [v[0], v[1], v[2], v[-1], v[2], v[1], v[0]] if span == 4 else [v[0], v[1], v[-1]]
        for k, p in enumerate(figure, 1):
            acc.note(bar, at + 0.5 * k, p, 0.9, 50 if k % 2 else 46)
        # soft strings from the middle of the second A on
        if bar >= 12:
            sv = voicing(c, prev_s, 54, 69, 4)
            prev_s = sv
            vel = 40 + min(8, bar - 12) if bar < 16 else 48
            pad.notes_at(bar, at, sv, span - 0.05, vel)
    return s
