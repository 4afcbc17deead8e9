"""Events with some bustle or tension: something is wrong, a rush to help, a typhoon on the way, a
storm of work at the harbour. Driving but not frightening, in D minor with a lift into F major,
124 bpm. Strings carry the tune over a pizzicato ostinato, the marimba answers and then takes the
tune, an acoustic bass and soft timpani underneath, a shaker for drive. Form A A' B A'' and an
8-bar breakdown that builds back to the top: 40 bars, about 77 s."""

import functools

import phrases
from phrases import DRIVE, chords_of, voicing
from song import DRUM, Song, chord, root

NAME = "bgm_event"

A = ["Dm", "Bb", "F", "C", "Dm", "Bb", "Gm", "A7"]
A2 = ["Dm", "Bb", "F", "C", "Gm", "Dm", ["Bb", "C"], ["A7sus4", "A7"]]
B = ["Bb", "C", "F", "Dm", "Gm", "C", "F", "A7"]
DOWN = ["Dm", "Dm", "Bb", "Bb", "Gm", "Gm", "A7sus4", "A7"]
CHORDS = A + A2 + B + A + DOWN

# the tune, two bars a phrase ("r" is a rest, lengths in beats)
MEL_A = ["A4:.5 D5:.5 E5:.5 F5:.5 A5:1.5 G5:.5 | F5:1 D5:1 Bb4:1.5 C5:.5",
         "A4:.5 C5:.5 D5:.5 E5:.5 F5:1.5 E5:.5 | E5:1 C5:1 G4:2",
         "A4:.5 D5:.5 E5:.5 F5:.5 A5:1.5 Bb5:.5 | D6:1 Bb5:1 F5:1.5 D5:.5",
         "G5:1 Bb5:.5 A5:.5 G5:1 D5:1 | E5:1 C#5:1 A4:1 r:1"]
MEL_A2 = MEL_A[:2] + [
    "G5:.5 F5:.5 D5:.5 Bb4:.5 D5:1.5 G5:.5 | F5:1 E5:.5 D5:.5 A4:2",
    "Bb4:.5 D5:.5 F5:1 E5:.5 G5:.5 C6:1 | D5:1 D5:1 C#5:1 E5:1"]
MEL_B = ["D5:1.5 F5:.5 Bb5:2 | G5:1.5 E5:.5 C5:2",
         "A5:1.5 G5:.5 F5:1 C5:1 | D5:1 E5:1 F5:2",
         "Bb5:1.5 A5:.5 G5:1 D5:1 | E5:1.5 F5:.5 G5:2",
         "A5:1 C6:1 A5:1 F5:1 | E5:1.5 G5:.5 C#5:1 A4:1"]
# the breakdown: the head of the tune comes back in pieces, then climbs into the top
MEL_DOWN = ["A4:.5 D5:.5 E5:.5 F5:.5 A5:1 r:1 | r:4",
            "F4:.5 Bb4:.5 C5:.5 D5:.5 F5:1 r:1 | r:4",
            "G4:.5 Bb4:.5 C5:.5 D5:.5 G5:1 r:1 | r:2 D5:1 G5:1",
            "A4:.5 D5:.5 E5:.5 D5:.5 A4:1 r:1 | C#5:1 E5:1 G5:1 A5:1"]


play = functools.partial(phrases.play, shape=DRIVE)


def song():
    s = Song(124, 40)
    vln = s.track("strings", volume=104, pan=52, reverb=50)
    mar = s.track("marimba", volume=100, pan=80, reverb=40)
    piz = s.track("pizzicato", volume=84, pan=36, reverb=40)
    bass = s.track("acoustic_bass", volume=92, pan=64, reverb=20)
    timp = s.track("timpani", volume=118, pan=64, reverb=45)
    dr = s.drums(volume=100, reverb=25)

    # the tune: strings first, the marimba takes the second A, both in the last A
    for k, ph in enumerate(MEL_A):
        play(vln, 2 * k, ph, vel=80, legato=0.85)
    for k, ph in enumerate(MEL_A2):
        play(mar, 8 + 2 * k, ph, vel=84, legato=0.9)
    for k, ph in enumerate(MEL_B):
        play(vln, 16 + 2 * k, ph, vel=82, legato=0.95)
    for k, ph in enumerate(MEL_A):
        play(vln, 24 + 2 * k, ph, vel=82, legato=0.85)
        play(mar, 24 + 2 * k, ph, vel=70, legato=0.9, shift=-12)
    for k, ph in enumerate(MEL_DOWN):
        play(mar, 32 + 2 * k, ph, vel=80, legato=0.9)

    prev = None
    for bar in range(s.bars):
        cs = chords_of(CHORDS, bar)
        span = s.beats / len(cs)
        for i, c in enumerate(cs):
            v = voicing(c, prev, 55, 72, 3)
            prev = v
            at = i * span
            # marimba off-beat chord taps while the strings sing; broken chords in the bridge
            if bar < 8:
                for e in range(int(span)):
                    mar.notes_at(bar, at + e + 0.5, v[-2:], 0.3, 50 if e % 2 else 56)
            elif 16 <= bar < 24:
                arp = v + [v[0] + 12, v[-1] + 12, v[1] + 12] if len(v) == 3 else v
                for e in range(int(span * 2)):
                    mar.note(bar, at + e * 0.5, arp[[0, 1, 2, 3, 4, 3, 2, 1][e % 8] % len(arp)], 0.4,
                             58 if e % 2 == 0 else 50)
            # the strings hold the harmony under the marimba's tune, and swell in the breakdown
            if 8 <= bar < 16:
                vln.notes_at(bar, at, v[1:], span * 0.97, 54)
            elif bar >= 32:
                vln.notes_at(bar, at, v, span * 0.97, 46 + 2 * (bar - 32))

    # pizzicato ostinato in eighths: root, octave, fifth, octave (accent on the beats)
    for bar in range(s.bars):
        cs = chords_of(CHORDS, bar)
        span = s.beats / len(cs)
        for i, c in enumerate(cs):
            r = root(c, 3)
            if r > 57:
                r -= 12
            third = chord(c, 3)[1]
            third = third - 12 if third > r + 12 else third
            pat = [r, r + 12, r + 7, r + 12] if bar % 2 == 0 or bar >= 32 else [r, r + 7, third + 12, r + 7]
            for e in range(int(span * 2)):
                piz.note(bar, i * span + e * 0.5, pat[e % 4], 0.35, 64 if e % 2 == 0 else 52)

    # bass: driving quarters with an octave push, a short run into each new phrase
    for bar in range(s.bars):
        cs = chords_of(CHORDS, bar)
        span = s.beats / len(cs)
        for i, c in enumerate(cs):
            r = root(c, 2)
            if r > 45:
                r -= 12
            for e in range(int(span)):
                p = r + 12 if e == 2 else r
                bass.note(bar, i * span + e, p, 0.7, 80 if e == 0 else 68)
        if bar % 2 == 1 and len(cs) == 1:
            nxt = root(chords_of(CHORDS, (bar + 1) % s.bars)[0], 2)
            if nxt > 45:
                nxt -= 12
            bass.note(bar, 3.5, nxt - 1, 0.4, 64)  # a half step below the next root

    # timpani: soft strokes on the downbeats of phrases, a quiet build in the breakdown
    for bar in range(s.bars):
        r = root(chords_of(CHORDS, bar)[0], 2)
        while r < 40:
            r += 12
        while r > 52:
            r -= 12
        if bar >= 32:
            timp.note(bar, 0, r, 1.5, 56 + (bar - 32) * 2)
            if bar == 39:
                for e in range(8):
                    timp.note(bar, 2 + e * 0.25, r, 0.25, 50 + e * 2)
            else:
                timp.note(bar, 2, r, 1.0, 50)
        elif bar % 2 == 0:
            timp.note(bar, 0, r, 1.5, 66 if bar % 8 == 0 else 58)

    # shaker eighths for drive; tambourine on two and four in the bridge; quiet in the breakdown
    for bar in range(s.bars):
        for e in range(8):
            if bar >= 32 and bar < 36:
                continue
            dr.note(bar, e * 0.5, DRUM["shaker"], 0.2, 52 if e % 2 == 0 else 42)
        if 16 <= bar < 24:
            dr.note(bar, 1, DRUM["tambourine"], 0.2, 46).note(bar, 3, DRUM["tambourine"], 0.2, 46)
    return s
