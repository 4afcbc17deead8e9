"""The sad piece, for setbacks and partings: a dream given up, a father's hard words, the shop
closing, a goodbye. A quiet A minor, 64 bpm. The piano alone, with room between its notes; slow
strings enter in the middle, where the tune lifts for a moment into C major and falls back; in
the last A a cello sings a slow line under the piano. Each section ends on the dominant, so it
never closes. Form A B A' (8 bars each): 24 bars, 90 s."""

from phrases import play, spans, voicing
from song import Song, root

NAME = "bgm_sad"

A = ["Am", "Am/G", "Fmaj7", "E", "Dm7", "Am/C", "Bm7b5", ["E7sus4", "E7"]]
B = ["Fmaj7", "G", "Cmaj7", "Am7", "Dm7", "Em7", "Fmaj7", ["E7sus4", "E7"]]
CHORDS = A + B + A

# the tune, a bar a line ("r" is a rest, lengths in beats)
HEAD = "r:1 E4:1 A4:1 C5:1 | E5:1.5 D5:.5 C5:1 B4:1 | A4:2 C5:1 F5:1 | E5:3 r:1 | "
MEL_A = HEAD + "F5:1.5 E5:.5 D5:1 A4:1 | C5:2 E5:1 A4:1 | B4:1.5 D5:.5 F5:1 D5:1 | E5:1 A4:1 G#4:2"
MEL_A2 = HEAD + "F5:1.5 E5:.5 D5:1 A4:1 | C5:2 E5:1 A4:1 | B4:1.5 D5:.5 F5:1 D5:1 | E5:1 D5:1 B4:2"
MEL_B = ("A4:1 C5:1 F5:1.5 E5:.5 | D5:2 B4:1 G4:1 | E5:1.5 D5:.5 C5:1 B4:1 | C5:3 r:1 | "
         "F5:1 A5:1 C6:1.5 A5:.5 | B5:2 G5:1 E5:1 | A5:1.5 G5:.5 F5:1 E5:1 | E5:1.5 A5:.5 G#5:2")
# the cello under the last A: one long note a bar, chord tones moving by step where it can
COUNTER = "A3:2 C4:2 | E4:4 | C4:4 | B3:4 | F3:2 A3:2 | E4:4 | A3:4 | A3:2 G#3:2"


def song():
    s = Song(64, len(CHORDS))
    mel = s.track("piano", volume=127, pan=60, reverb=100)
    acc = s.track("piano", volume=84, pan=52, reverb=100)
    pad = s.track("slow_strings", volume=68, pan=64, reverb=75)
    cello = s.track("cello", volume=72, pan=74, reverb=65)

    play(mel, 0, MEL_A, vel=64, legato=1.0, spread=0.4)
    play(mel, 8, MEL_B, vel=67, legato=1.0, spread=0.4)
    play(mel, 16, MEL_A2, vel=64, legato=1.0, spread=0.4)
    play(cello, 16, COUNTER, vel=58, legato=0.98)

    prev_a = prev_s = None
    for bar, at, span, c in spans(CHORDS, s.beats):
        r = root(c, 2)
        if r > 45:
            r -= 12
        v = voicing(c, prev_a, 48, 64, 3)
        prev_a = v
        acc.note(bar, at, r, span - 0.1, 60 if at == 0 else 54)
        if 8 <= bar < 16:
            # in the middle the left hand moves in slow eighths
            figure = [v[0], v[1], v[2], v[1], v[2], v[1], v[0]] if span == 4 else [v[0], v[1], v[2]]
            for k, p in enumerate(figure, 1):
                acc.note(bar, at + 0.5 * k, p, 1.0, 46 if k % 2 else 42)
        elif span == 4:
            # sparse: one chord tone after the bass, then a soft dyad, all held as if pedalled
            acc.note(bar, 1, v[0], 2.9, 46).notes_at(bar, 2, v[1:], 1.9, 42)
        else:
            acc.notes_at(bar, at + 1, v[1:], 0.9, 42)
        # the strings come in with the middle and stay, swelling a little toward its top
        if bar >= 8:
            sv = voicing(c, prev_s, 52, 67, 4)
            prev_s = sv
            vel = 36 + 2 * (bar - 8) if bar < 13 else 46 if bar < 16 else 44
            pad.notes_at(bar, at, sv, span - 0.05, vel)
    return s
