"""Yuiko's theme: shy, sketchbook under her arm, glasses slipping. A tender little waltz in
F major, 92 bpm in 3/4. Clarinet melody over pizzicato oom-pah-pah and harp; in the middle the
celesta takes the tune while a bassoon plods the bass in staccato (the clumsy-cute part), then
the clarinet answers it; the last A comes back with a music box doubling the tune and soft
strings. Grace notes trip into a few melody notes. Form A (16) B (16) A (16): 48 bars, 94 s."""

from phrases import play, spans, voicing
from song import Song, pitch, root

NAME = "bgm_yuiko"

A = ["F", "Am7", "Bb", "C7", "F", "Dm7", "Gm7", "C7"]
A2 = ["F", "F7", "Bb", "Bbm6", "F/C", "D7", "Gm7", "C7"]
B = ["Dm", "Am", "Bb", "F", "Gm7", "C7", "F", "F7"]
B2 = ["Bb", "C", "Am7", "D7", "Gm7", "Bbm6", "F/C", "C7"]
CHORDS = A + A2 + B + B2 + A + A2

# the tune, a bar a line ("r" is a rest, lengths in beats)
MEL_A = ("C5:1 F5:1 A5:1 | G5:2 E5:1 | F5:1 D5:.5 Bb4:1.5 | C5:1.5 E5:.5 G5:1 | "
         "A5:1 G5:.5 F5:.5 C5:1 | D5:2 F5:1 | G5:1.5 F5:.5 D5:1 | E5:2 r:1")
MEL_A2 = ("C5:1 F5:1 A5:1 | Eb5:2 C5:1 | D5:1 F5:.5 Bb5:1.5 | G5:1.5 F5:.5 Db5:1 | "
          "C5:1.5 A4:.5 C5:1 | F#5:1 D5:1 C5:1 | Bb4:1 D5:1 G5:1 | E5:1 C5:1 Bb4:1")
MEL_B = ("A5:2 F5:1 | E5:2 C5:1 | D5:1 F5:1 Bb5:1 | A5:2 r:1 | "
         "G5:1 Bb5:1 D6:1 | C6:1.5 Bb5:.5 G5:1 | A5:1 G5:.5 F5:1.5 | Eb5:1 F5:1 A5:1")
MEL_B2 = ("Bb5:2 F5:1 | G5:2 E5:1 | C6:1 A5:1 E5:1 | F#5:2 D5:1 | "
          "D5:1 G5:1 Bb5:1 | Db6:2 Bb5:1 | A5:1 C6:1 A5:1 | G5:1 E5:1 Bb4:1")
# the clarinet's answer under the celesta in the second half of the middle: long, low notes
COUNTER_B2 = ("D4:3 | E4:3 | E4:2 C4:1 | C4:3 | Bb3:3 | Db4:3 | C4:3 | Bb3:2 E4:1")
# grace notes that trip into the first note of a bar of the A section: (bar, grace pitch)
GRACES = ((2, pitch("G", 5)), (4, pitch("G#", 5)), (10, pitch("C#", 5)), (12, pitch("B", 4)))


def song():
    s = Song(92, len(CHORDS), beats=3)
    clar = s.track("clarinet", volume=98, pan=58, reverb=55)
    cel = s.track("celesta", volume=127, pan=72, reverb=60)
    box = s.track("music_box", volume=92, pan=88, reverb=65)
    harp = s.track("harp", volume=72, pan=40, reverb=55)
    piz = s.track("pizzicato", volume=80, pan=76, reverb=45)
    bsn = s.track("bassoon", volume=82, pan=52, reverb=40)
    pad = s.track("slow_strings", volume=46, pan=64, reverb=65)

    # the tune: clarinet, then celesta in the middle, clarinet with a music box at the end
    play(clar, 0, MEL_A, vel=78)
    play(clar, 8, MEL_A2, vel=80)
    play(cel, 16, MEL_B, vel=92)
    play(cel, 24, MEL_B2, vel=92)
    play(clar, 24, COUNTER_B2, vel=62, legato=0.97)
    play(clar, 32, MEL_A, vel=80)
    play(clar, 40, MEL_A2, vel=82)
    play(box, 32, MEL_A, vel=62, shift=12)
    for first in (0, 32):
        for bar, p in GRACES:
            clar.note(first + bar - 1, s.beats - 0.12, p, 0.1, 62)
    # the celesta answers the rests at the ends of the A phrases: a little falling figure
    for bar in (7, 39):
        for beat, p, vel in ((2, 84, 64), (2.33, 79, 58), (2.67, 76, 56)):
            cel.note(bar, beat, p, 0.3, vel)

    prev_p = prev_h = prev_s = None
    for bar, at, span, c in spans(CHORDS, s.beats):
        r = root(c, 2)
        if r < 40:
            r += 12
        nxt = CHORDS[(bar + 1) % s.bars]
        # oom-pah-pah: root on one, short chords on two and three (resting in the first half
        # of the middle, where the bassoon plods instead)
        v = voicing(c, prev_p, 57, 70, 3)
        prev_p = v
        if not 16 <= bar < 24:
            bass = r if bar % 2 == 0 else (r + 7 if r + 7 <= 52 else r - 5)
            piz.note(bar, 0, bass, 0.5, 74)
            piz.notes_at(bar, 1, v, 0.3, 56).notes_at(bar, 2, v, 0.3, 52)
        else:
            bsn.note(bar, 0, r, 0.45, 76).note(bar, 1, r + 7, 0.35, 60)
            step = root(nxt, 2)
            if step < 40:
                step += 12
            if bar % 2:
                # a clumsy little walk up into the next chord
                bsn.note(bar, 2, step - 2, 0.25, 62).note(bar, 2.5, step - 1, 0.25, 64)
            else:
                bsn.note(bar, 2, r + 4 if "m" not in c else r + 3, 0.35, 58)
        # harp: rising and falling eighths in the second half of the first A and from the
        # middle on; only a rolled chord on one in the opening bars
        h = voicing(c, prev_h, 53, 69, 4)
        prev_h = h
        if bar < 8:
            for k, p in enumerate(h[:3]):
                harp.note(bar, k * 0.08, p, 2.6, 50 - 3 * k)
        else:
            figure = [r, h[0], h[1], h[2], h[1], h[0]]
            for k, p in enumerate(figure):
                harp.note(bar, k * 0.5, p + (12 if k and p < 55 else 0), 0.9, 58 if k == 0 else 48)
        # soft strings under the last A only
        if bar >= 40:
            sv = voicing(c, prev_s, 55, 67, 3)
            prev_s = sv
            pad.notes_at(bar, 0, sv, 2.9, 46)
    return s
