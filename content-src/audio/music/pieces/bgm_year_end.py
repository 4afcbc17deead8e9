"""The Spring Tide Festival's last night: paper lanterns drifting out to sea on the ebb tide. A
minor, slow (64 bpm), bittersweet and luminous. A koto ripples under a shakuhachi melody in the
minor pentatonic, soft voices and strings hold the chords, a cello the roots; in the middle
section the shakuhachi rests, the strings sing and a celesta glints like lights on the water.
Form: two bars of koto over held voices, A (shakuhachi), B (strings), A' (shakuhachi with the
strings beneath), ending on E7 that leans back into the top: 26 bars, about 98 s."""

from phrases import melody, spans, tones, voice
from song import Song, root

NAME = "bgm_year_end"

INTRO = ["Am", "Fmaj7"]
A = ["Am", "Fmaj7", "C", "G", "Am", "Fmaj7", "Dm7", "Esus4 E"]
B = ["F", "G", "Em7", "Am", "Dm7", "G", "Cmaj7", "E7sus4 E7"]
A2 = ["Am", "Fmaj7", "C", "G", "Fmaj7", "G", "Dm7", "E7sus4 E7"]
PROG = INTRO + A + B + A2

MEL_A = ("E5:3 D5:1 | C5:3 A4:1 | G4:2 C5:1 D5:1 | D5:4 |"
         "E5:3 G5:1 | A5:3 G5:0.5 E5:0.5 | D5:3 C5:1 | A4:2 G#4:2")
MEL_B = ("A4:2 C5:2 | B4:3 D5:1 | E5:2 D5:1 B4:1 | C5:4 |"
         "F5:3 E5:0.5 D5:0.5 | D5:2 B4:2 | E5:2 C5:2 | B4:2 G#4:2")
MEL_A2 = ("E5:3 D5:1 | C5:3 A4:1 | G4:2 C5:1 D5:1 | D5:3 G5:1 |"
          "A5:3 E5:1 | G5:2 D5:2 | F5:1 E5:1 D5:1 C5:1 | B4:2 G#4:2")
# under the last verse the strings hold a slow line of chord tones below the shakuhachi
STR_A2 = ("C5:4 | A4:4 | E4:4 | B4:4 | C5:4 | B4:4 | A4:4 | B4:2 G#4:2")


def koto_tones(symbol):
    """The chord's tones climbing from the A below middle C over an octave and a half."""
    return tones(symbol, 57, 79)[:6]


def song():
    s = Song(64, 26)
    shaku = s.track("shakuhachi", volume=64, pan=70, reverb=70)
    vln = s.track("strings", volume=84, pan=56, reverb=70)
    koto = s.track("koto", volume=112, pan=44, reverb=60)
    choir = s.track("voice_oohs", volume=78, pan=76, reverb=80)
    pad = s.track("slow_strings", volume=62, pan=52, reverb=70)
    cello = s.track("cello", volume=70, pan=40, reverb=55)
    cel = s.track("celesta", volume=100, pan=90, reverb=80)

    ripple = (0, 2, 1, 3, 2, 4, 3, 1)
    cprev, pprev = None, None
    for bar, beat, length, sym in spans(PROG, s.beats):
        ks = koto_tones(sym)
        if 10 <= bar < 18:
            # the middle: the koto only rolls a chord on each beat
            for q in range(int(length)):
                for k, p in enumerate(ks[:3]):
                    koto.note(bar, beat + q + k * 0.06, p, 1.0, (54 if q == 0 else 46) - 2 * k)
        else:
            for e in range(int(length * 2)):
                p = ks[ripple[(int(beat * 2) + e) % 8] % len(ks)]
                koto.note(bar, beat + e * 0.5, p, 1.2, 58 if e == 0 else 46 + (3 if e % 2 == 0 else 0))
        cprev = voice(cprev, sym, 3, 57, 72)
        choir.notes_at(bar, beat, cprev, length * 0.98, 48 if bar < 2 else (54 if 10 <= bar < 18 else 46))
        pprev = voice(pprev, sym, 3, 48, 62)
        pad.notes_at(bar, beat, pprev, length * 0.98, 44 if bar < 2 else 48)
        cello.note(bar, beat, root(sym, 2), length * 0.96, 56 if beat == 0 else 50)
        # lights on the water: a high chord tone now and then in the middle section
        if 10 <= bar < 18 and beat == 0:
            top = tones(sym, 84, 96)
            cel.note(bar, 1.5, top[bar % len(top)], 1.5, 58)
            cel.note(bar, 3, top[(bar + 2) % len(top)], 1.0, 50)

    melody(shaku, 2, MEL_A, vel=76, legato=0.92)
    melody(vln, 10, MEL_B, vel=72)
    melody(shaku, 18, MEL_A2, vel=78, legato=0.92)
    melody(vln, 18, STR_A2, vel=54, shift=-12, arc=6)
    return s
