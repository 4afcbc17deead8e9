"""Aya's theme: the gym girl who dreams of dancing. A bright, bouncy dance groove in D major,
120 bpm. Alto sax melody over clean-guitar off-beat chops, an octave-bouncing fingered bass,
four-on-the-floor kick, claps and hats; a brass section answers in the gaps. In the breakdown
the sax and kick drop out and the brass and guitar carry the groove, then the sax comes back
with short riffs. Form A A' B C A' and a 4-bar turnaround: 44 bars, 88 s."""

from phrases import chords_of, play, spans, voicing
from song import DRUM, Song, root

NAME = "bgm_aya"

A = ["D", "F#m7", "G", "A7", "D", "F#m7", "Em7", ["A7sus4", "A7"]]
A2 = ["D", "F#m7", "G", "A7", "Bm7", "G", ["Em7", "A7"], "D"]
B = ["G", "A", "F#m7", "Bm7", "Em7", "A", "G", ["A7sus4", "A7"]]
C = ["Bm7", "G", "D", "A", "Bm7", "G", "Em7", "A7"]
TURN = ["G", "A", "D", "A7"]
CHORDS = A + A2 + B + C + A2 + TURN

# the tune, a bar a line ("r" is a rest, lengths in beats)
MEL_A = ("F#4:.5 A4:.5 D5:1 r:.5 D5:.5 E5:.5 F#5:.5 | E5:1 C#5:.5 A4:1.5 r:1 | "
         "B4:.5 D5:.5 G5:1 r:.5 G5:.5 F#5:.5 E5:.5 | E5:1 C#5:.5 A4:1 r:1.5 | "
         "F#4:.5 A4:.5 D5:1 r:.5 D5:.5 E5:.5 F#5:.5 | A5:1 F#5:.5 E5:1 C#5:.5 A4:1 | "
         "B4:.5 D5:.5 E5:.5 G5:1 F#5:.5 E5:1 | E5:1.5 D5:.5 C#5:1 r:1")
MEL_A2 = ("F#4:.5 A4:.5 D5:1 r:.5 D5:.5 E5:.5 F#5:.5 | E5:1 C#5:.5 A4:1.5 r:1 | "
          "B4:.5 D5:.5 G5:1 r:.5 G5:.5 F#5:.5 E5:.5 | E5:1 C#5:.5 A4:1 r:1.5 | "
          "F#5:.5 D5:.5 B4:1 r:.5 B4:.5 D5:.5 F#5:.5 | G5:1.5 F#5:.5 D5:1 B4:1 | "
          "E5:1 G5:1 G5:.5 F#5:.5 E5:1 | D5:3 r:1")
MEL_B = ("r:.5 B4:.5 D5:.5 G5:1.5 F#5:.5 G5:.5 | A5:2 E5:1 C#5:1 | "
         "r:.5 A4:.5 C#5:.5 F#5:1.5 E5:.5 F#5:.5 | D5:2 B4:1 A4:1 | "
         "r:.5 G4:.5 B4:.5 E5:1.5 D5:.5 E5:.5 | C#5:1 E5:1 A5:1.5 G5:.5 | "
         "G5:1 D5:1 B4:1 D5:1 | E5:1.5 D5:.5 C#5:1 E5:1")
# the breakdown: four bars of rest, then short riffs calling the band back
MEL_C = ("r:4 | r:4 | r:4 | r:4 | "
         "B4:.5 D5:.5 F#5:.5 A5:1 r:1.5 | r:2 G5:.5 F#5:.5 D5:.5 B4:.5 | "
         "G4:.5 B4:.5 E5:.5 G5:1 r:1.5 | r:1 C#5:.5 E5:.5 G5:.5 E5:.5 C#5:.5 A4:.5")
MEL_TURN = ("B4:.5 D5:.5 G5:1.5 F#5:.5 E5:.5 D5:.5 | C#5:1 E5:1 A5:2 | F#5:1.5 E5:.5 D5:2 | "
            "r:1 E5:.5 C#5:.5 A4:1 G4:.5 E4:.5")


def song():
    s = Song(120, len(CHORDS))
    sax = s.track("alto_sax", volume=100, pan=60, reverb=50)
    brass = s.track("brass", volume=76, pan=86, reverb=45)
    gtr = s.track("clean_guitar", volume=70, pan=38, reverb=35, chorus=40)
    pad = s.track("strings", volume=52, pan=70, reverb=60)
    bass = s.track("finger_bass", volume=98, pan=64, reverb=15)
    dr = s.drums(volume=96, reverb=20)

    play(sax, 0, MEL_A, vel=82)
    play(sax, 8, MEL_A2, vel=84)
    play(sax, 16, MEL_B, vel=86)
    play(sax, 24, MEL_C, vel=82)
    play(sax, 32, MEL_A2, vel=86)
    play(sax, 40, MEL_TURN, vel=84)

    breakdown = range(24, 32)
    prev_g = prev_b = prev_p = None
    for bar, at, span, c in spans(CHORDS, s.beats):
        # guitar: short chops on every off-beat, a ghost sixteenth before beats 2 and 4 in B
        v = voicing(c, prev_g, 62, 76, 3)
        prev_g = v
        for k in range(int(span)):
            beat = at + k + 0.5
            gtr.notes_at(bar, beat, v, 0.18, 60 if k % 2 else 66)
            if 16 <= bar < 24 and k % 2 == 0:
                gtr.notes_at(bar, beat + 0.75, v[1:], 0.1, 44)
        # strings hold the harmony softly under the bridge and the last A
        if 16 <= bar < 24 or 32 <= bar < 40:
            pv = voicing(c, prev_p, 55, 69, 4)
            prev_p = pv
            pad.notes_at(bar, at, pv, span - 0.1, 50 if at == 0 else 46)
        # bass: root, octave, fifth bouncing in eighths
        r = root(c, 2)
        if r > 45:
            r -= 12
        if span == 4:
            pattern = ((0, r, 0.6, 90), (0.75, r, 0.2, 66), (1.5, r + 12, 0.35, 76),
                       (2, r + 7, 0.45, 80), (2.5, r, 0.35, 70), (3, r + 12, 0.35, 78))
        else:
            pattern = ((0, r, 0.45, 86), (0.5, r + 12, 0.35, 72), (1, r + 7, 0.45, 76),
                       (1.5, r + 12, 0.35, 70))
        for beat, p, length, vel in pattern:
            bass.note(bar, at + beat, p, length, vel)
        if span == 4:
            # a step into the next chord's root on the last eighth
            n = root(chords_of(CHORDS, (bar + 1) % s.bars)[0], 2)
            if n > 45:
                n -= 12
            bass.note(bar, 3.5, n - 1 if n - 1 != r else n + 2, 0.35, 70)

    # brass: stabs in the melody's gaps; in the breakdown a riff of its own
    for bar, at, span, c in spans(CHORDS, s.beats):
        v = voicing(c, prev_b, 62, 77, 3)
        prev_b = v
        if bar in breakdown:
            if at == 0:
                hits = ((0.5, 0.3, 70), (1.5, 0.3, 64), (2.75, 0.2, 68), (3, 0.6, 74))
                if bar % 2:
                    hits = ((0, 0.3, 70), (1.5, 0.3, 64), (2.5, 0.3, 66), (3.5, 0.3, 72))
                for beat, length, vel in hits:
                    brass.notes_at(bar, beat, v, length, vel)
        elif bar % 4 == 3 and bar < 16 or bar in (35,):
            brass.notes_at(bar, 3, v, 0.3, 68).notes_at(bar, 3.5, v, 0.3, 74)
        elif 16 <= bar < 24 and bar % 2 == 1 and at == 0:
            brass.notes_at(bar, 3.5, v, 0.4, 66)

    # drums: four on the floor, claps on 2 and 4, hats on the off-beats; the breakdown drops
    # the kick for four bars and brings it back with a soft tom run
    for bar in range(s.bars):
        kick = not (24 <= bar < 28)
        for beat in range(4):
            if kick:
                dr.note(bar, beat, DRUM["kick"], 0.3, 76 if beat == 0 else 68)
            dr.note(bar, beat, DRUM["hat"], 0.15, 34)
            dr.note(bar, beat + 0.5, DRUM["hat_open"] if beat == 3 and bar % 2 else DRUM["hat"],
                    0.3, 50)
        dr.note(bar, 1, DRUM["clap"], 0.2, 60).note(bar, 3, DRUM["clap"], 0.2, 62)
        if 16 <= bar < 24 or bar in breakdown:
            for e in range(16):
                dr.note(bar, e * 0.25, DRUM["shaker"], 0.1, 40 if e % 2 == 0 else 30)
        if bar == 31:
            for beat, key, vel in ((2.5, "tom_high", 54), (3, "tom_mid", 56), (3.5, "tom_low", 58)):
                dr.note(bar, beat, DRUM[key], 0.3, vel)
    return s
