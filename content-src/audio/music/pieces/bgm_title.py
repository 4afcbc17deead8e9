"""The title theme, the game's main theme: a warm, hopeful seaside melody in D major, 76 bpm. Piano
and strings carry it, a flute answers at the ends of phrases, an oboe sings the middle section.
Form A (piano) A' (strings, rising to the high point) B (oboe, through F#m and F#7) A'' (piano
and strings together) and a two-bar piano turnaround back to the top: 34 bars, about 107 s.

The theme (melodies and chords) is kept in module constants so the credits can play the same
tune."""

from phrases import broken, melody, spans, voice
from song import Song, root

NAME = "bgm_title"

# chords per bar; "X Y" is two chords of half a bar each
A = ["D", "A/C#", "Bm", "G", "Em7", "A7sus4 A", "D/F# G", "A7"]
A2 = ["D", "A/C#", "Bm", "F#m", "G", "D/F#", "Em7 A7", "D"]
B = ["Gmaj7", "A/G", "F#m7", "Bm7", "Em7", "F#7", "G", "A7sus4 A7"]
TURN = ["Gmaj7", "A7sus4 A7"]
PROG = A + A2 + B + A2 + TURN

# the main theme: the opening phrase (ends open on A7) and its answer that climbs to A5
THEME_A = ("F#4:1 A4:1 D5:2 | C#5:1.5 B4:0.5 A4:2 | B4:1 D5:1 F#5:1.5 E5:0.5 | D5:3 B4:1 |"
           "G4:1 B4:1 E5:1.5 D5:0.5 | D5:2 C#5:2 | A4:1.5 F#4:0.5 G4:1 B4:1 | A4:3 r:1")
THEME_A2 = ("F#4:1 A4:1 D5:2 | C#5:1.5 B4:0.5 A4:2 | B4:1 D5:1 F#5:1.5 G5:0.5 | A5:3 F#5:1 |"
            "G5:1.5 F#5:0.5 D5:2 | F#5:1.5 E5:0.5 D5:1 A4:1 | B4:1 D5:1 C#5:1 E5:1 | D5:3 r:1")
# the middle section, sung lower, with room after each phrase for the flute
THEME_B = ("B4:1.5 A4:0.5 B4:1 D5:1 | C#5:2 r:2 | A4:1.5 F#4:0.5 A4:1 C#5:1 | B4:2 r:2 |"
           "G4:1.5 F#4:0.5 G4:1 B4:1 | A#4:2 C#5:2 | D5:1.5 C#5:0.5 B4:1 D5:1 | E5:2 C#5:1 A4:1")
FLUTE_B = "r:4 | r:2 A5:0.5 G5:0.5 E5:1 | r:4 | r:2 D5:0.5 E5:0.5 F#5:1 | r:4 | r:4 | r:4 | r:4"
TURN_MEL = "B4:1 A4:1 D5:2 | D5:1 E5:1 C#5:1 A4:1"


def song():
    s = Song(76, 34)
    prog = PROG
    piano = s.track("piano", volume=96, pan=58, reverb=52)
    mel = s.track("strings", volume=90, pan=72, reverb=60)
    pad = s.track("slow_strings", volume=58, pan=50, reverb=64)
    oboe = s.track("oboe", volume=84, pan=76, reverb=55)
    flute = s.track("flute", volume=80, pan=84, reverb=60)
    cello = s.track("cello", volume=78, pan=40, reverb=45)

    # piano left hand throughout: eighths rising and falling through the chord
    order = (0, 1, 2, 3, 4, 3, 2, 1)
    prev = None
    for bar, beat, length, sym in spans(prog, s.beats):
        fig = broken(sym)
        steps = int(length * 2)
        for e in range(steps):
            p = fig[order[(int(beat * 2) + e) % 8] % len(fig)]
            v = 60 if e == 0 else 46 + (4 if e % 2 == 0 else 0)
            if bar >= 32 or bar < 8:
                v -= 2
            piano.note(bar, beat + e * 0.5, p, 2.0 if e == 0 else 0.9, v)
        # the pad: voice-led chords, quiet in the first A, fuller later
        prev = voice(prev, sym, 4, 50, 69)
        pv = 50 if bar < 8 else (54 if bar < 32 else 46)
        pad.notes_at(bar, beat, prev, length * 0.98, pv)
        # cello: the roots, from the second phrase to the turnaround
        if 8 <= bar < 32:
            cello.note(bar, beat, root(sym, 2), length * 0.95, 62 if beat == 0 else 56)

    # the melody: piano, then strings, then oboe, then piano and strings together
    melody(piano, 0, THEME_A, vel=82)
    melody(mel, 8, THEME_A2, vel=74)
    melody(oboe, 16, THEME_B, vel=72)
    melody(piano, 24, THEME_A2, vel=78)
    melody(mel, 24, THEME_A2, vel=62, shift=-12)
    melody(piano, 32, TURN_MEL, vel=70)

    # the flute answers at the phrase ends
    melody(flute, 7, "r:1 C#6:0.5 B5:0.5 A5:1 E5:1", vel=64, arc=4)
    melody(flute, 15, "r:2 F#5:0.5 E5:0.5 D5:0.5 C#5:0.5", vel=62, arc=4)
    melody(flute, 16, FLUTE_B, vel=64, arc=4)
    melody(flute, 21, "F#5:2 E5:2", vel=58, arc=4)
    melody(flute, 31, "r:1 F#5:0.5 G5:0.5 A5:1 F#5:1", vel=62, arc=4)
    return s
