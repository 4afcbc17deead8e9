"""A gentle evening by the sea, for quiet talks and tender moments: F major, 74 bpm, soft, warm and
unhurried, not sad. A nylon guitar picks the chords over a warm pad and a soft bass; a clarinet
sings the tune, a harp and a soft flute take the middle section while the guitar only rolls its
chords. Form: a two-bar guitar vamp, A (open, on C7sus4), A' (through B-flat minor, closing on
F), B (harp), A'' (clarinet, a harp rolling the chords above), ending on G minor over C back into
the vamp: 34 bars, about 110 s."""

from phrases import above, melody, pcs, spans, tones, voice
from song import Song, root

NAME = "bgm_gentle"

INTRO = ["Fmaj7", "Gm7/C"]
A = ["Fmaj7", "Am7", "Bbmaj7", "C7sus4 C7", "Dm7", "Am7", "Gm7", "C7sus4"]
A2 = ["Fmaj7", "Am7", "Bbmaj7", "Bbm6", "Am7", "D7", "Gm7 C7", "Fmaj7"]
B = ["Bbmaj7", "C/Bb", "Am7", "Dm7", "Gm7", "Am7", "Bbmaj7", "C7sus4"]
A3 = ["Fmaj7", "Am7", "Bbmaj7", "Bbm6", "Am7", "Dm7", "Gm7", "Gm7/C"]
PROG = INTRO + A + A2 + B + A3

MEL_A = ("A4:1.5 C5:0.5 E5:2 | E5:1.5 D5:0.5 C5:2 | D5:1.5 C5:0.5 Bb4:1 A4:1 | G4:3 r:1 |"
         "F4:1.5 A4:0.5 D5:2 | C5:1.5 A4:0.5 G4:2 | Bb4:1.5 A4:0.5 G4:1 F4:1 | F4:3 r:1")
MEL_A2 = ("A4:1.5 C5:0.5 E5:2 | E5:1.5 D5:0.5 C5:2 | D5:1.5 F5:0.5 A5:1.5 G5:0.5 | F5:2 Db5:2 |"
          "C5:3 A4:1 | A4:1 D5:1 F#5:2 | G5:1.5 F5:0.5 E5:1 Bb4:1 | A4:3 r:1")
MEL_B = ("D5:1 F5:1 A5:2 | G5:1.5 E5:0.5 C5:2 | C5:1 E5:1 G5:2 | F5:1.5 D5:0.5 A4:2 |"
         "Bb4:1 D5:1 G5:2 | A5:1.5 G5:0.5 E5:2 | D5:1.5 C5:0.5 Bb4:1 A4:1 | C5:2 Bb4:1 G4:1")
MEL_A3 = ("A4:1.5 C5:0.5 E5:2 | E5:1.5 D5:0.5 C5:2 | D5:1.5 C5:0.5 Bb4:1 A4:1 | Db5:3 C5:1 |"
          "E5:2 C5:2 | A4:1.5 D5:0.5 F5:2 | F5:1.5 D5:0.5 Bb4:2 | G4:3 r:1")


def song():
    s = Song(74, 34)
    clar = s.track("clarinet", volume=76, pan=70, reverb=55)
    harp = s.track("harp", volume=118, pan=80, reverb=60)
    flute = s.track("flute", volume=72, pan=62, reverb=65)
    gtr = s.track("nylon_guitar", volume=88, pan=46, reverb=45)
    pad = s.track("pad_warm", volume=58, pan=64, reverb=70)
    bass = s.track("acoustic_bass", volume=84, pan=60, reverb=25)

    pick = ("B", 1, 2, 3, 0, 2, 1, 2)   # thumb on the bass, fingers through the chord
    gprev, pprev = None, None
    for bar, beat, length, sym in spans(PROG, s.beats):
        gprev = voice(gprev, sym, 4, 53, 69)
        low = root(sym, 3)
        if low > 52:
            low -= 12
        if 18 <= bar < 26:
            # under the harp: the chord rolled slowly on 1 and 3
            for at in range(0, int(length), 2):
                gtr.note(bar, beat + at, low, 2.0, 54)
                for k, p in enumerate(gprev):
                    gtr.note(bar, beat + at + 0.08 * (k + 1), p, 1.9, 46 - 2 * k)
        else:
            for e in range(int(length * 2)):
                slot = pick[(int(beat * 2) + e) % 8]
                p = low if slot == "B" else gprev[slot]
                v = 58 if slot == "B" else (44 if e % 2 else 48)
                gtr.note(bar, beat + e * 0.5, p, 1.6 if slot == "B" else 1.2, v)
        pprev = voice(pprev, sym, 3, 55, 70)
        pad.notes_at(bar, beat, pprev, length * 0.98, 46)
        r = root(sym, 2)
        if length == 4:
            fifth = above(r, pcs(sym)[2])   # the chord's fifth above the bass note
            bass.note(bar, 0, r, 1.9, 66).note(bar, 2, fifth, 1.4, 56)
        else:
            bass.note(bar, beat, r, 1.9, 64)
        # in the last verse a harp rolls each chord high and soft
        if 26 <= bar and beat == 0:
            top = tones(sym, 72, 85)[:4]
            for k, p in enumerate(top):
                harp.note(bar, 2 + 0.12 * k, p, 1.8, 40 + 2 * k)

    melody(clar, 2, MEL_A, vel=72, legato=0.93)
    melody(clar, 10, MEL_A2, vel=74, legato=0.93)
    melody(harp, 18, MEL_B, vel=70, legato=1.0)
    melody(flute, 18, MEL_B, vel=58, legato=0.9, arc=6)
    melody(clar, 26, MEL_A3, vel=72, legato=0.93)
    return s
