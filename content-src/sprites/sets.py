"""Sprite layers of the animation scenes.

All layers of a set share one drawing origin, the top-left corner of the 690 x 382 picture
(the scenes show the characters at x 7, y 7, scale 1), and have the same frame count, so
the layers that follow the set's first layer stay in step with it. 12 frames at 10 fps:
a 1.2 s loop whose sound and lettering triggers (frames 0..11) the scene scripts place.
"""

import math

import aya
import people
import poses
from figure import (OUTLINE, SKIN, circle, ellipse, limb, music_note, path, place, shape, twinkle)
from lib import lin, rng, svg_doc

W, H = 690, 382
N = 12
TAU = 2 * math.pi


def doc(body, defs=""):
    return svg_doc(W, H, body, defs)


# --- aya_dance: a bouncy step dance with a gymnastics ribbon -----------------------------

AYA_AT = (345, 108, 0.66)   # face centre on the canvas, scale


def aya_body(i):
    p = aya.dance_pose(i)
    return doc(place(*AYA_AT, aya.body(p)), aya.defs(p))


def aya_arms(i):
    p = aya.dance_pose(i)
    return doc(place(*AYA_AT, aya.arms(p)))


def aya_ribbon(i):
    return doc(place(*AYA_AT, ribbon_svg(i)))


def ribbon_svg(i):
    """The ribbon stick in Aya's screen-right fist and its trail, in figure coordinates."""
    hand, tip = aya.ribbon_tip(i)
    pts = []
    for k in range(48):
        _, t = aya.ribbon_tip(i - k * 0.09)
        # the trail drifts back and droops a little as it gets older
        pts.append((t[0] + k * 3.4, t[1] + k * 1.5 + 10 * math.sin(k * 0.38 - i * TAU / N)))
    d = f"M{pts[0][0]:.1f} {pts[0][1]:.1f} " + " ".join(
        f"Q{pts[k][0]:.1f} {pts[k][1]:.1f} {(pts[k][0] + pts[k + 1][0]) / 2:.1f} {(pts[k][1] + pts[k + 1][1]) / 2:.1f}"
        for k in range(1, len(pts) - 1))
    body = (limb(d, "#f4a7b9", 11, ow=1.8) + path(d, stroke="#ffd3de", sw=3) +
            limb(f"M{hand[0]:.1f} {hand[1]:.1f} L{tip[0]:.1f} {tip[1]:.1f}", "#fff6e3", 4, ow=1.6) +
            # the fist closed round the stick, as the arms layer draws it
            poses.hand(hand, aya.hand_angle(aya.dance_pose(i)), 8.5, "fist", 1))
    return body


AYA_SPARKS = [(150, 92, 0.0, 15), (548, 84, 0.35, 13), (118, 206, 0.6, 11), (574, 196, 0.15, 16),
              (206, 300, 0.8, 10), (498, 306, 0.5, 12), (250, 40, 0.25, 9), (452, 30, 0.7, 11),
              (92, 318, 0.42, 8), (612, 300, 0.9, 9)]


def aya_sparkle(i):
    out = []
    for x, y, ph, r in AYA_SPARKS:
        v = math.sin(TAU * (i / N + ph))
        if v > 0:
            out.append(twinkle(x, y, r * (0.35 + 0.65 * v)))
            out.append(twinkle(x + r * 1.1, y - r * 0.9, r * 0.35 * v, fill="#ffffff", edge="#ffd35a"))
    return doc("".join(out))


# --- yuiko_sketch: sketching, glancing up, humming -------------------------------------

YUIKO_AT = (323, 118, 0.85)


def yuiko_body(i):
    return doc(place(*YUIKO_AT, people.yuiko_body(i)), people.yuiko_defs(i))


def yuiko_pencil(i):
    return doc(place(*YUIKO_AT, people.yuiko_pencil(i)))


def yuiko_glasses(i):
    return doc(place(*YUIKO_AT, people.yuiko_glasses(i)))


NOTE_COLOURS = ["#f28aa6", "#6fb9e0", "#ffc94a"]


def yuiko_notes(i):
    out = []
    for k in range(3):
        f = (i / N + k / 3) % 1.0
        x = 392 + 92 * f + 10 * math.sin(TAU * (f * 1.5 + k * 0.3))
        y = 128 - 104 * f
        op = min(1.0, f * 5, (1 - f) * 4)
        out.append(f'<g opacity="{op:.2f}" transform="rotate({12 * math.sin(TAU * f + k):.1f} {x:.1f} {y:.1f})">'
                   + music_note(x, y, 0.9 + 0.2 * (k == 1), NOTE_COLOURS[k], double=(k == 1)) + "</g>")
    return doc("".join(out))


# --- shizuka_books: reading, turning pages, an umbrella, rain --------------------------

SHIZUKA_AT = (345, 138, 0.8)


def shizuka_body(i):
    return doc(place(*SHIZUKA_AT, people.shizuka_body(i)), people.shizuka_defs(i))


def shizuka_book(i):
    return doc(place(*SHIZUKA_AT, people.shizuka_book(i)))


def shizuka_umbrella(i):
    return doc(place(*SHIZUKA_AT, people.shizuka_umbrella(i)))


def _rain(seed, count, x0, x1, y0, y1):
    r = rng(seed)
    return [(r.uniform(x0, x1), r.uniform(0, 1), r.choice((1, 1, 2)), r.uniform(12, 22)) for _ in range(count)]


RAIN = _rain(7, 46, 44, 640, 0, 382)
SPLASH = [(x, r) for x, r in zip(range(70, 640, 57), [0.0, 0.4, 0.75, 0.2, 0.55, 0.9, 0.1, 0.65, 0.3, 0.85])]


def shizuka_rain(i):
    out = []
    span = 382 + 40
    for x, y0, speed, ln in RAIN:
        y = ((y0 + speed * i / N) % 1.0) * span - 30
        dx = ln * 0.22
        out.append(path(f"M{x:.1f} {y:.1f} l{-dx:.1f} {ln:.1f}", stroke="#e6f0fa", sw=2.2, extra='opacity="0.75"'))
    for x, ph in SPLASH:   # rings where the drops land
        f = (i / N + ph) % 1.0
        if f < 0.5:
            rr = 4 + 22 * f
            out.append(f'<ellipse cx="{x}" cy="{372 - 6 * (x % 3)}" rx="{rr:.1f}" ry="{rr * 0.28:.1f}" fill="none" '
                       f'stroke="#e6f0fa" stroke-width="1.8" opacity="{1 - f * 1.8:.2f}"/>')
    return doc("".join(out))


# --- others_harbor: the sea in front, a small sailing boat, gulls --------------------------

def _wave_top(x, a):
    return 324 + 5 * math.sin(TAU * x / 115 - a) + 2.5 * math.sin(TAU * x / 46 + 2 * a)


PIER_EDGE = ((420, 262), (460, 382))   # the right edge of the pier in bg_harbor*


def harbor_sea_night(i):
    """The sea layer for the harbour after dark: the same waves in the night's colours."""
    return harbor_sea(i, night=True)


def harbor_sea(i, night=False):
    a = TAU * i / N
    xs = list(range(0, W + 1, 6))
    top = [(x, _wave_top(x, a)) for x in xs]
    d = "M0 382 " + " ".join(f"L{x} {y:.1f}" for x, y in top) + f" L{W} 382 Z"
    if night:
        defs = lin("seaband", [(0, "#3a4a7e", 0.85), (0.35, "#2c3a66", 0.9), (0.8, "#1c2850", 0.85),
                               (1, "#121a38", 0.5)])
    else:
        defs = lin("seaband", [(0, "#5aa9c9", 0.82), (0.35, "#3d87ad", 0.88), (0.8, "#2f6d8f", 0.8),
                               (1, "#2f6d8f", 0.45)])
    out = [path(d, "url(#seaband)"),
           path("M" + " L".join(f"{x} {y:.1f}" for x, y in top), stroke="#b8c4e8" if night else "#fff6e3", sw=3.2,
                extra='opacity="0.95"')]
    # rows of foam curls drifting along, one spacing per loop
    for row, (y, sp, dirn, w) in enumerate(((346, 92, 1, 26), (366, 120, -1, 34))):
        shift = dirn * sp * i / N
        x = -sp + (shift % sp)
        k = 0
        while x < W + sp:
            yy = y + 3 * math.sin(TAU * (x / 230) + a + row)
            out.append(path(f"M{x - w / 2:.1f} {yy + 3:.1f} Q{x:.1f} {yy - 7:.1f} {x + w / 2:.1f} {yy + 3:.1f}",
                            stroke="#8e9cc8" if night else "#e8f4f8", sw=2.4, extra='opacity="0.8"'))
            x += sp
            k += 1
    # glints that come and go
    for gx, gy, ph in ((80, 340, 0.0), (190, 356, 0.3), (300, 338, 0.55), (420, 360, 0.15), (520, 342, 0.7),
                       (630, 352, 0.45), (250, 374, 0.85), (580, 374, 0.25)):
        v = math.sin(TAU * (i / N + ph))
        if v > 0.1:
            out.append(path(f"M{gx - 9 * v:.1f} {gy} L{gx + 9 * v:.1f} {gy}", stroke="#ffe6b0" if night else "#ffffff",
                            sw=2.6))
    # only the open water beside the pier: the pier of the background (its edge runs from
    # (420, 262) down to (460, 382)) stays uncovered
    defs += (f'<clipPath id="water"><path d="M{PIER_EDGE[0][0] + 2} 262 L{W} 262 L{W} {H} '
             f'L{PIER_EDGE[1][0] + 2} {H} Z"/></clipPath>')
    return doc(f'<g clip-path="url(#water)">{"".join(out)}</g>', defs)


def harbor_boat(i):
    a = TAU * i / N
    x, y = 372, 252 + 3 * math.sin(a)
    rot = 3.5 * math.sin(a + 0.7)
    g = [shape("M-38 -14 L40 -14 L30 4 L-30 4 Z", "#ffffff", 2),
         path("M-36 -8 L38 -8", stroke="#d9543f", sw=3.5),
         path("M-2 -14 L-2 -86", stroke="#70492f", sw=3),
         shape("M2 -84 L2 -20 L36 -20 Z", "#fff6e3", 2),
         shape("M-6 -78 L-6 -22 L-32 -22 Z", "#f6ecd8", 2),
         path("M2 -84 L2 -20", stroke="#e2c28c", sw=1.2),
         shape(f"M-2 -86 L{14 + 2 * math.sin(2 * a):.1f} {-82 + 1.5 * math.cos(2 * a):.1f} L-2 -78 Z", "#f08a3c", 1.4)]
    ripples = [path(f"M{x - 44 - 4 * math.sin(a):.1f} {y + 6:.1f} l{18 + 4 * math.sin(a):.1f} 0 "
                    f"M{x + 28:.1f} {y + 8:.1f} l{16 - 4 * math.sin(a):.1f} 0", stroke="#ffffff", sw=2.2,
                    extra='opacity="0.8"')]
    return doc("".join(ripples) + f'<g transform="translate({x} {y:.1f}) rotate({rot:.2f})">{"".join(g)}</g>')


GULLS = [(226, 112, 24, 0.0, 1.0), (332, 78, 18, 0.35, 0.8), (420, 150, 28, 0.65, 1.1), (150, 176, 14, 0.5, 0.7)]


def gull(x, y, flap, s, facing):
    wy = -13 * flap * s
    m = -facing
    body = (f'<g transform="translate({x:.1f} {y:.1f}) scale({s * m:.3f} {s:.3f})">'
            + limb(f"M-22 {wy / s:.1f} Q-10 {-8 + wy / s * 0.3:.1f} 0 0 Q10 {-8 + wy / s * 0.3:.1f} 22 {wy / s:.1f}",
                   "#ffffff", 4.5, ow=1.6)
            + path(f"M-22 {wy / s:.1f} l5 1 M22 {wy / s:.1f} l-5 1", stroke="#6b6b80", sw=3)
            + ellipse(0, 2, 9, 4, "#ffffff", f'stroke="{OUTLINE}" stroke-width="1.5"')
            + circle(-9, 0, 3.6, "#ffffff", f'stroke="{OUTLINE}" stroke-width="1.5"')
            + path("M-12 0.5 l-4 1", stroke="#f0a030", sw=2) + "</g>")
    return body


def harbor_gulls(i):
    out = []
    for cx, cy, r, ph, s in GULLS:
        t = TAU * (i / N + ph)
        x, y = cx + r * math.cos(t), cy + 0.45 * r * math.sin(t)
        facing = 1 if -math.sin(t) > 0 else -1   # nose along the way it circles
        out.append(gull(x, y, math.sin(2 * t + ph * 3), s, facing))
    return doc("".join(out))


def layers():
    out = []

    def add(set_, layer, fn, bg):
        out.append(dict(set=set_, layer=layer, frames=N, fps=10, loop=True, draw=fn, contact_bg=bg))

    add("aya_dance", "body", aya_body, "bg_gym")
    add("aya_dance", "arms", aya_arms, "bg_gym")
    add("aya_dance", "ribbon", aya_ribbon, "bg_beach")
    add("aya_dance", "sparkle", aya_sparkle, "bg_beach_evening")
    add("yuiko_sketch", "body", yuiko_body, "bg_clinic")
    add("yuiko_sketch", "pencil", yuiko_pencil, "bg_clinic")
    add("yuiko_sketch", "glasses", yuiko_glasses, "bg_clinic")
    add("yuiko_sketch", "notes", yuiko_notes, "bg_clinic")
    add("shizuka_books", "body", shizuka_body, "bg_bookshop_rain")
    add("shizuka_books", "book", shizuka_book, "bg_bookshop_rain")
    add("shizuka_books", "umbrella", shizuka_umbrella, "bg_bookshop_rain")
    add("shizuka_books", "rain_drops", shizuka_rain, "bg_bookshop_rain")
    add("others_harbor", "sea", harbor_sea, "bg_harbor")
    add("others_harbor", "sea_night", harbor_sea_night, "bg_harbor_festival")
    add("others_harbor", "boat", harbor_boat, "bg_harbor")
    add("others_harbor", "gulls", harbor_gulls, "bg_harbor")
    import aya_sets
    import people_sets
    return out + aya_sets.layers() + people_sets.layers()
