"""The town by day: a light walking tune in F major, 104 bpm. Flute melody over nylon guitar,
pizzicato and acoustic bass, a shaker and rim clicks. Form A A' B A'' (8 bars each) and a 4-bar
turnaround back to the top: 36 bars, about 83 s."""

from song import Song, chord, root, scale

NAME = "bgm_town"

A = ["F", "C/E", "Dm7", "Bb", "Gm7", "C7", "F", "C7"]
A2 = ["F", "C/E", "Dm7", "Bb", "Gm7", "C7", "F", "F7"]
B = ["Bb", "C", "Am7", "Dm7", "Gm7", "C", "Am7", "C7sus4"]
TURN = ["Bb", "C", "F", "C7"]


def song():
    s = Song(104, 36)
    prog = A + A2 + B + A + TURN
    mel = s.track("flute", volume=92, pan=70, reverb=50)
    gtr = s.track("nylon_guitar", volume=84, pan=44, reverb=40)
    piz = s.track("pizzicato", volume=70, pan=90, reverb=45)
    bass = s.track("acoustic_bass", volume=96, pan=64, reverb=20)
    dr = s.drums(volume=70)
    deg = scale("F", "major")

    for bar, c in enumerate(prog):
        notes = chord(c, 3)
        # guitar: a soft strum on 1 and an off-beat pattern
        for beat, vel in ((0, 70), (1.5, 52), (2, 60), (3.5, 50)):
            for k, p in enumerate(notes[:4]):
                gtr.note(bar, beat + k * 0.02, p + 12, 0.9, vel - k * 3)
        # bass: root on 1, fifth on 3, a walking note into the next bar
        r = root(c, 2)
        bass.note(bar, 0, r, 1.5, 86).note(bar, 2, r + 7, 1.0, 74).note(bar, 3, r + (5 if bar % 2 else 2), 0.9, 66)
        # pizzicato answers on the off-beats in the B section
        if 16 <= bar < 24:
            for beat in (0.5, 1.5, 2.5, 3.5):
                piz.note(bar, beat, notes[int(beat) % len(notes)] + 24, 0.4, 58)
        # shaker eighths, rim on 2 and 4
        for e in range(8):
            dr.note(bar, e * 0.5, 70 if e % 2 else 69, 0.2, 44 if e % 2 else 56)
        dr.note(bar, 1, 37, 0.2, 52).note(bar, 3, 37, 0.2, 52)

    # the melody: a phrase of two bars and its answers (degrees of F major; None = rest)
    q = 1.0
    a1 = [(deg(4), q), (deg(5), 0.5), (deg(4), 0.5), (deg(2), q), (deg(0), q),
          (deg(1), 1.5), (deg(2), 0.5), (deg(4), 2)]
    a2 = [(deg(5), q), (deg(4), 0.5), (deg(5), 0.5), (deg(7), 1.5), (deg(6), 0.5),
          (deg(5), q), (deg(4), q), (deg(3), 2)]
    a3 = [(deg(3), q), (deg(4), 0.5), (deg(3), 0.5), (deg(1), q), (deg(6, -1) - 12 + 12, q),
          (deg(4), 1.5), (deg(3), 0.5), (deg(1), 2)]
    a4 = [(deg(2), q), (deg(1), 0.5), (deg(2), 0.5), (deg(4), q), (deg(1), q), (deg(0), 3), (None, 1)]
    a4b = [(deg(2), q), (deg(1), 0.5), (deg(2), 0.5), (deg(4), q), (deg(6), q), (deg(7), 3), (None, 1)]
    b1 = [(deg(3), 1.5), (deg(4), 0.5), (deg(5), 2), (deg(4), 1.5), (deg(2), 0.5), (deg(0), 2)]
    b2 = [(deg(1), 1.5), (deg(2), 0.5), (deg(3), 2), (deg(2), 1), (deg(1), 1), (deg(-1), 2)]
    b3 = [(deg(-2), 1), (deg(0), 1), (deg(2), 1), (deg(4), 1), (deg(5), 2), (deg(4), 1), (deg(2), 1)]
    b4 = [(deg(3), 2), (deg(2), 1), (deg(1), 1), (deg(4), 3), (None, 1)]
    for start, phrases in ((0, (a1, a2, a3, a4)), (8, (a1, a2, a3, a4b)), (16, (b1, b2, b3, b4)),
                           (24, (a1, a2, a3, a4))):
        for k, ph in enumerate(phrases):
            mel.line(start + 2 * k, ph, vel=84)
    # the turnaround: the flute rests, the guitar carries it
    return s
