"""The town in the evening: lamps along the slope, the harbour at sunset, people walking home.
A mellow swung tune in Bb major, 84 bpm. Clarinet melody over jazz guitar comping, upright bass
and brushes; the muted trumpet takes the bridge. Form A A' B A'' (8 bars each), the last bar a
ii-V back to the top: 32 bars, about 91 s."""

import functools

import mido

import phrases
from phrases import DRIVE, chords_of, voicing
from song import DRUM, Song, chord, root

NAME = "bgm_town_evening"

BRUSH_KIT = 40  # General MIDI drum kit with brushes (program on the drum channel)
SWING = 0.14    # how late the off-beat eighths fall (0.167 would be a full triplet)

# one entry per bar; a list splits the bar evenly
A = ["Bbmaj7", "Gm7", "Cm7", "F7", "Dm7", "G7", "Cm7", "F7"]
A2 = ["Bbmaj7", "Gm7", "Cm7", "F7", "Ebmaj7", "Ebm6", ["Dm7", "G7"], ["Cm7", "F7"]]
B = ["Ebmaj7", "Ab7", "Dm7", "G7", "Cm7", ["Am7b5", "D7"], "Gm7", ["C7", "F7"]]
CHORDS = A + A2 + B + A2

# the clarinet's phrases, two bars each ("r" is a rest, lengths in beats)
MEL_A = ["r:1 F4:.5 G4:.5 A4:1.5 F4:.5 | D5:1.5 C5:.5 Bb4:2",
         "r:.5 G4:.5 Bb4:.5 C5:.5 Eb5:1.5 D5:.5 | C5:2 A4:1 r:1",
         "r:1 A4:.5 Bb4:.5 C5:1.5 A4:.5 | B4:1.5 C5:.5 D5:2",
         "Eb5:1.5 D5:.5 C5:1 Bb4:1 | A4:1.5 G4:.5 F4:1 r:1"]
MEL_A2_END = ["D5:2 Bb4:1 G4:1 | Gb4:1.5 Bb4:.5 C5:2",
              "D5:1 C5:1 B4:1 D5:1 | C5:1.5 Bb4:.5 A4:1 r:1"]
MEL_A2_TAG = "r:.5 G4:.5 Bb4:.5 C5:.5 Eb5:1.5 D5:.5 | C5:1 A4:.5 C5:.5 Eb5:2"
MEL_A3_END = ["D5:2 Bb4:1 G4:1 | Gb4:1.5 Bb4:.5 C5:1 Eb5:1",
              "F5:1 D5:1 B4:1 G4:1 | Eb5:1.5 C5:.5 A4:1 F4:.5 r:.5"]
# the muted trumpet's bridge
MEL_B = ["G4:1 Bb4:1 D5:1.5 Eb5:.5 | Eb5:2 C5:1.5 r:.5",
         "r:.5 A4:.5 C5:.5 D5:.5 F5:1.5 E5:.5 | D5:2 B4:1 G4:1",
         "r:1 G4:.5 Bb4:.5 C5:1 Eb5:1 | Eb5:1.5 D5:.5 C5:1 A4:1",
         "Bb4:2 r:.5 G4:.5 Bb4:.5 D5:.5 | E5:1 D5:1 Eb5:1 C5:1"]


class BrushSong(Song):
    """A Song whose drum channel plays the brush kit instead of the standard kit."""

    def write(self, path, repeats=3):
        super().write(path, repeats)
        mid = mido.MidiFile(path)
        for tr in mid.tracks:
            if any(m.type == "note_on" and m.channel == 9 for m in tr):
                tr.insert(0, mido.Message("program_change", channel=9, program=BRUSH_KIT, time=0))
        mid.save(path)


def swung(t):
    """Off-beat eighths fall a little late: a piecewise-linear map of each beat."""
    whole, f = divmod(t, 1.0)
    f = f * (0.5 + SWING) / 0.5 if f <= 0.5 else 0.5 + SWING + (f - 0.5) * (0.5 - SWING) / 0.5
    return whole + f


play = functools.partial(phrases.play, shape=DRIVE, swing=swung)


def song():
    s = BrushSong(84, 32)
    clar = s.track("clarinet", volume=98, pan=58, reverb=55)
    tpt = s.track("muted_trumpet", volume=94, pan=74, reverb=60)
    gtr = s.track("jazz_guitar", volume=96, pan=40, reverb=45)
    bass = s.track("acoustic_bass", volume=100, pan=64, reverb=25)
    dr = s.drums(volume=96, reverb=30)

    # melody
    for k, ph in enumerate(MEL_A):
        play(clar, 2 * k, ph, vel=80)
    for k, ph in enumerate(MEL_A[:1] + [MEL_A2_TAG] + MEL_A2_END):
        play(clar, 8 + 2 * k, ph, vel=82)
    for k, ph in enumerate(MEL_B):
        play(tpt, 16 + 2 * k, ph, vel=80)
    for k, ph in enumerate(MEL_A[:1] + [MEL_A2_TAG] + MEL_A3_END):
        play(clar, 24 + 2 * k, ph, vel=80)
    # in the bridge the clarinet holds soft guide tones under the trumpet
    for bar in range(16, 24):
        for i, c in enumerate(chords_of(CHORDS, bar)):
            n = chord(c, 4)
            guide = n[1] if bar % 2 == 0 else n[3] if len(n) > 3 else n[2]
            while guide > 67:
                guide -= 12
            while guide < 58:
                guide += 12
            span = s.beats / len(chords_of(CHORDS, bar))
            clar.note(bar, i * span, guide, span * 0.95, 54)

    # guitar comping: a soft chord on one, a swung push before three, sometimes a touch on four
    prev = None
    for bar in range(s.bars):
        cs = chords_of(CHORDS, bar)
        for i, c in enumerate(cs):
            v = voicing(c, prev, 53, 72)
            prev = v
            if len(cs) == 1:
                hits = [(0, 1.3, 64), (1.5, 0.4, 52)] + ([(3, 0.9, 48)] if bar % 2 else [(2.5, 1.2, 50)])
            else:
                hits = [(2 * i, 1.2, 62), (2 * i + 1.5, 0.4, 50)]
            if 24 <= bar < 28:  # the quiet return: long chords only
                hits = [(2 * i, 4.0 / len(cs) - 0.1, 54)]
            for beat, length, vel in hits:
                st = swung(beat)
                for k, p in enumerate(v):
                    gtr.note(bar, st + k * 0.015, p, length, vel - 2 * k)

    # bass: in two for the A sections, walking in the bridge, whole notes in the quiet return
    for bar in range(s.bars):
        cs = chords_of(CHORDS, bar)
        nxt = root(chords_of(CHORDS, (bar + 1) % s.bars)[0], 2)
        if 24 <= bar < 28:
            r = root(cs[0], 1 if root(cs[0], 2) > 45 else 2)
            bass.note(bar, 0, r, 3.6, 80)
            continue
        if 16 <= bar < 24:
            if len(cs) == 1:
                r = root(cs[0], 2)
                n = chord(cs[0], 2)
                line = [r, n[1], n[2], nxt + (1 if bar % 2 else -1)]
            else:
                r1, r2 = root(cs[0], 2), root(cs[1], 2)
                line = [r1, chord(cs[0], 2)[2], r2, nxt + 1]
            for beat, p in enumerate(line):
                while p > 50:
                    p -= 12
                while p < 33:
                    p += 12
                bass.note(bar, beat, p, 1.0, 84 if beat % 2 == 0 else 74)
        else:
            if len(cs) == 1:
                r = root(cs[0], 2)
                fifth = r + 7 if r + 7 <= 50 else r - 5
                bass.note(bar, 0, r, 1.8, 86).note(bar, 2, fifth, 1.0, 74)
                bass.note(bar, 3, nxt + (1 if bar % 4 == 3 else -1), 1.0, 68)
            else:
                bass.note(bar, 0, root(cs[0], 2), 1.8, 84).note(bar, 2, root(cs[1], 2), 1.8, 78)

    # brushes: taps on the swung eighths, the hi-hat foot on two and four, the ride in the bridge
    for bar in range(s.bars):
        quiet = 24 <= bar < 28
        for beat in (1, 3):
            dr.note(bar, beat, DRUM["hat_pedal"], 0.2, 50)
        if quiet:
            continue
        for e in range(8):
            st = swung(e * 0.5)
            if 16 <= bar < 24:
                dr.note(bar, st, DRUM["ride"], 0.3, 42 if e % 2 else 52)
            else:
                dr.note(bar, st, DRUM["snare"], 0.2, 40 if e % 2 else (52 if e in (2, 6) else 46))
        dr.note(bar, 0, DRUM["kick"], 0.3, 44)
        if bar % 8 == 7:
            dr.note(bar, swung(3.5), DRUM["snare"], 0.2, 58)
    return s
