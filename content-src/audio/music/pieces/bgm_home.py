"""Home: the rented cottage by the sea, morning coffee and evening rest. A warm, easy tune in
G major, 96 bpm. Vibraphone melody over electric piano, a soft fingered bass, shaker and rim;
the music box answers and, in the last A, doubles the tune an octave up. Form A A' B A' (8 bars
each) and a 4-bar turnaround back to the top: 36 bars, 90 s."""

import functools

import phrases
from phrases import DRIVE, chords_of, voicing
from song import DRUM, Song, root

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


play = functools.partial(phrases.play, shape=DRIVE)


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
        top = voicing(chords_of(CHORDS, bar)[-1], None, 79, 91, 3)
        box.note(bar, 2.5, top[2], 0.5, 52).note(bar, 3, top[1], 0.5, 50).note(bar, 3.5, top[0], 0.5, 48)

    # electric piano: a held chord on one, a soft push on the "and" of two; in the bridge it
    # rocks in quarter-note broken chords instead
    prev = None
    for bar in range(s.bars):
        cs = chords_of(CHORDS, bar)
        span = s.beats / len(cs)
        for i, c in enumerate(cs):
            v = voicing(c, prev, 53, 72)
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
        cs = chords_of(CHORDS, bar)
        nxt = root(chords_of(CHORDS, (bar + 1) % s.bars)[0], 2)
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
