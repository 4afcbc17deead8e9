"""Event pictures of Aya's route (690 x 382, opaque): the moments her animated scenes close on.

Aya is drawn here larger than in her standing picture, in the poses each moment needs: the
head comes from chars.py (so she stays on-model), the body is built from the standing
picture's jacket and shorts with posable arms and legs. Places are drawn from the scene
parts in scenes.py, brought closer than in the backgrounds.
"""

import math

import chars
import scenes
from lib import (OUTLINE, circle, ellipse, limb, lin, mix, path, poly, rad, rect, rng, shape, star)

from lib import bone_path as _bone, ik as _ik  # noqa: E402
W, H = 690, 382
LINE = scenes.LINE
SKIN, SKIN_SHADE = chars.SKIN, chars.SKIN_SHADE
ORANGE, ORANGE_D, ORANGE_L = "#f08a3c", "#cf6a22", "#ffb47a"
SHORTS = "#2f3f6b"
RIBBON, RIBBON_HI = "#f4a7b9", "#ffd3de"
# the player's jacket and hair (he is only ever seen from behind)
NAVY, NAVY_D, NAVY_L = "#34406a", "#242d50", "#4a5888"
HIS_HAIR, HIS_HAIR_HI = "#4b3a3c", "#6e5a5a"

# expressions these pictures need that chars.py does not have: (eyes, mouth, brows, blush)
_OWN_EXPRESSIONS = {
    "ev_aya_dance": ("open", "open_smile", "happy", 0.45),
    "ev_aya_downcast": ("shy", "", "worried", 0.2),
    "ev_aya_tender": ("gentle", "soft_wide", "happy", 0.6),
}


def expression(wanted, own):
    """`wanted` when chars.py knows it, otherwise our own expression `own`."""
    return wanted if wanted and wanted in chars.EXPRESSIONS else own


def aya_head(expr):
    """chars.head for Aya; one of our own expressions is lent to chars.py only for this call,
    so the shared table of expressions stays as chars.py has it."""
    if expr in chars.EXPRESSIONS:
        return chars.head("aya", expr)
    chars.EXPRESSIONS[expr] = _OWN_EXPRESSIONS[expr]
    try:
        return chars.head("aya", expr)
    finally:
        del chars.EXPRESSIONS[expr]


# --- posable limbs (the standing picture's coordinates: face centre (150, 108)) ----------

def hand(p, r=9.0):
    return circle(p[0], p[1], r, SKIN, f'stroke="{OUTLINE}" stroke-width="2"')


def sleeve_arm(shoulder, hnd, bend, sleeve=ORANGE, stripe="#ffffff", cuff=ORANGE_D, width=22, l1=58, l2=56,
               hand_r=9.0, show_hand=True):
    """A jacket arm from the shoulder to the hand, with its stripe and a cuff at the wrist."""
    e = _ik(shoulder, hnd, l1, l2, bend)
    d = _bone(shoulder, e, hnd)
    out = limb(d, sleeve, width)
    if stripe:
        out += path(d, stroke=stripe, sw=3)
    vx, vy = hnd[0] - e[0], hnd[1] - e[1]
    n = math.hypot(vx, vy) or 1
    cx, cy = hnd[0] - vx / n * (hand_r + 2), hnd[1] - vy / n * (hand_r + 2)
    if cuff:
        out += circle(cx, cy, width / 2 + 0.5, cuff, f'stroke="{OUTLINE}" stroke-width="2"')
    if show_hand:
        out += hand(hnd, hand_r)
    return out


def sneaker_leg(hip, foot, bend, width=27, l1=94, l2=94):
    """A bare leg from the hip to the foot, white sock and sneaker."""
    k = _ik(hip, foot, l1, l2, bend)
    # a thigh fuller than the calf: both outlines first, then both fills, so the knee shows no seam
    thigh = f"M{hip[0]:.1f} {hip[1]:.1f} L{k[0]:.1f} {k[1]:.1f}"
    calf = f"M{k[0]:.1f} {k[1]:.1f} L{foot[0]:.1f} {foot[1]:.1f}"
    w1, w2, ow = width * 1.3, width * 0.92, 2.2
    out = "".join(f'<path d="{d}" fill="none" stroke="{OUTLINE}" stroke-width="{w + ow * 2:.1f}" '
                  f'stroke-linecap="round" stroke-linejoin="round"/>' for d, w in ((thigh, w1), (calf, w2)))
    out += "".join(f'<path d="{d}" fill="none" stroke="{SKIN}" stroke-width="{w:.1f}" stroke-linecap="round"/>'
                   for d, w in ((thigh, w1), (calf, w2)))
    out += path(_bone(hip, k, foot), stroke=SKIN_SHADE, sw=3, extra='opacity="0.35" stroke-dasharray="0 40 30 400"')
    out += limb(f"M{foot[0]:.1f} {foot[1] - 16:.1f} L{foot[0]:.1f} {foot[1] - 4:.1f}", "#ffffff", width + 1)
    out += sneaker(foot[0], foot[1], -1 if bend > 0 else 1)
    return out


def sneaker(x, y, side=1, s=1.0):
    return (shape(f"M{x - 14 * s + side * 3:.1f} {y + 2 * s:.1f} C{x - 14 * s + side * 3:.1f} {y - 12 * s:.1f} "
                  f"{x + 14 * s + side * 3:.1f} {y - 12 * s:.1f} {x + 15 * s + side * 6:.1f} {y + 4 * s:.1f} "
                  f"L{x + 15 * s + side * 6:.1f} {y + 9 * s:.1f} L{x - 15 * s + side * 3:.1f} {y + 9 * s:.1f} Z", "#ffffff", 2)
            + path(f"M{x - 13 * s + side * 3:.1f} {y + 5 * s:.1f} L{x + 14 * s + side * 6:.1f} {y + 5 * s:.1f}",
                   stroke=ORANGE, sw=2.5))


def ponytail(u, swing=0.0):
    """Aya's back hair with the ponytail swung by `swing` degrees round its tie."""
    hair = f"url(#hair_{u})"
    tail = shape("M124 46 C154 30 184 52 178 92 C175 116 182 134 192 150 C168 150 152 132 150 108 "
                 "C149 86 144 68 126 62 Z", hair, 2.2)
    tie = ellipse(134, 52, 7, 9, ORANGE, f'stroke="{OUTLINE}" stroke-width="1.8" transform="rotate(-35 134 52)"')
    back = shape("M56 98 C48 50 72 26 100 26 C128 26 152 50 144 98 C144 116 138 128 130 132 "
                 "L70 132 C62 128 56 116 58 98 Z", hair, 2.2)
    return f'<g transform="rotate({swing:.2f} 132 54)">{tail}</g>' + back + tie


def head_at(inner, cx=150, cy=108, tilt=0.0, s=1.0):
    """Head-box content placed with its face centre at (cx, cy), tilted round the neck."""
    return (f'<g transform="translate({cx:.2f} {cy:.2f}) scale({s:.3f}) translate(-100 -100) '
            f'rotate({tilt:.2f} 100 140)">{inner}</g>')


def jacket_torso(zip_open=False):
    """Neck, shorts and the track jacket of the standing picture, without arms and legs."""
    out = [shape("M140 136 L160 136 L161 176 L139 176 Z", SKIN, 2),
           path("M140 150 Q150 158 160 150 L160 142 L140 142 Z", SKIN_SHADE),
           shape("M96 292 L204 292 L210 346 L160 346 L150 326 L140 346 L90 346 Z", SHORTS, 2),
           path("M96 338 L138 338 M162 338 L206 338", stroke="#f6ecd8", sw=2),
           shape("M94 194 C98 178 116 170 136 168 L164 168 C184 170 202 178 206 194 "
                 "L208 298 C190 304 110 304 92 298 Z", ORANGE, 2),
           shape("M136 168 L150 204 L164 168 Z", "#ffffff", 1.8),
           path("M150 204 L150 300", stroke=ORANGE_D, sw=2.2),
           path("M93 290 C110 296 190 296 207 290", stroke=ORANGE_D, sw=5)]
    for s in (-1, 1):
        out.append(shape(f"M{150 + s * 14} 166 L{150 + s * 24} 170 L{150 + s * 14} 194 L{150 + s * 7} 176 Z",
                         ORANGE_D, 1.6))
    out.append(path("M140 172 Q150 214 160 172", stroke="#3d4f7a", sw=1.6))
    out.append(circle(150, 212, 4, "#c9ced8", f'stroke="{OUTLINE}" stroke-width="1.4"'))
    return "".join(out)


class Pose:
    """Where Aya's hands and feet are, in the standing picture's coordinates."""

    def __init__(self, **kw):
        self.expr = "smile"
        self.tilt = 0.0          # head tilt, degrees
        self.swing = 0.0         # ponytail swing, degrees
        self.lean = 0.0          # whole body rotated round the hips, degrees
        self.hand_l = (96, 296)  # screen-left hand (her right)
        self.hand_r = (206, 300)
        self.bend_l = -1
        self.bend_r = 1
        self.foot_l = (124, 500)
        self.foot_r = (176, 500)
        self.knee_l = 1
        self.knee_r = -1
        self.front_l = True      # arm drawn over the jacket
        self.front_r = True
        self.extra_back = ""     # drawn behind everything (for example a ribbon behind her)
        self.extra_front = ""    # drawn over everything (a ribbon stick in the hand)
        self.face_extra = ""     # head-box marks over the face (breath, a frown)
        self.__dict__.update(kw)


def aya_figure(p):
    """(defs, svg) of Aya in the pose p, in the standing picture's coordinates."""
    u = f"aya_{p.expr}"
    sl, sr = (106, 194), (194, 194)
    arm_l = sleeve_arm(sl, p.hand_l, p.bend_l)
    arm_r = sleeve_arm(sr, p.hand_r, p.bend_r)
    legs = sneaker_leg((128, 322), p.foot_l, p.knee_l) + sneaker_leg((172, 322), p.foot_r, p.knee_r)
    head = head_at(aya_head(p.expr) + p.face_extra, tilt=p.tilt)
    back = head_at(ponytail(u, p.swing), tilt=p.tilt)
    g = [p.extra_back, back, legs]
    if not p.front_l:
        g.append(arm_l)
    if not p.front_r:
        g.append(arm_r)
    g.append(jacket_torso())
    if p.front_l:
        g.append(arm_l)
    if p.front_r:
        g.append(arm_r)
    g += [head, p.extra_front]
    body = "".join(g)
    if p.lean:
        body = f'<g transform="rotate({p.lean:.2f} 150 320)">{body}</g>'
    return chars.defs("aya", p.expr), body


def place(cx, cy, s, body, fx=150, fy=108, flip=False):
    """Group that puts figure point (fx, fy) at canvas (cx, cy), scaled by s (mirrored if flip)."""
    sx = -s if flip else s
    return (f'<g transform="translate({cx:.2f} {cy:.2f}) scale({sx:.4f} {s:.4f}) '
            f'translate({-fx:.2f} {-fy:.2f})">{body}</g>')


def _spline(pts, per=8):
    """Points along a Catmull-Rom curve through pts."""
    out = []
    ext = [pts[0]] + list(pts) + [pts[-1]]
    for i in range(1, len(ext) - 2):
        p0, p1, p2, p3 = ext[i - 1], ext[i], ext[i + 1], ext[i + 2]
        for k in range(per):
            t = k / per
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * (2 * p1[j] + (-p0[j] + p2[j]) * t + (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t2
                                    + (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t3) for j in (0, 1)))
    out.append(pts[-1])
    return out


def ribbon(pts, width=11, twist=0.09, phase=0.0):
    """A satin ribbon through pts: a flat band that turns over now and then (narrow where it
    twists, its back a deeper pink)."""
    c = _spline(pts)
    n = len(c)
    norms = []
    for i in range(n):
        a, b = c[max(0, i - 1)], c[min(n - 1, i + 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        m = math.hypot(dx, dy) or 1
        norms.append((-dy / m, dx / m))
    out = []
    # one quad per step, coloured by which side of the satin faces us
    for i in range(n - 1):
        ws = []
        for j in (i, i + 1):
            w = width / 2 * math.cos(j * twist + phase)
            ws.append(w if abs(w) > 0.6 else (0.6 if w >= 0 else -0.6))
        (x0, y0), (x1, y1) = c[i], c[i + 1]
        (nx0, ny0), (nx1, ny1) = norms[i], norms[i + 1]
        q = [(x0 + nx0 * ws[0], y0 + ny0 * ws[0]), (x1 + nx1 * ws[1], y1 + ny1 * ws[1]),
             (x1 - nx1 * ws[1], y1 - ny1 * ws[1]), (x0 - nx0 * ws[0], y0 - ny0 * ws[0])]
        front = ws[0] + ws[1] > 0
        out.append(path(poly(q), RIBBON if front else "#e47f9a", RIBBON if front else "#e47f9a", 0.8))
    # the outline along both edges, and a sheen along the middle
    for sgn in (1, -1):
        e = []
        for i in range(n):
            w = width / 2 * math.cos(i * twist + phase)
            e.append((c[i][0] + norms[i][0] * w * sgn, c[i][1] + norms[i][1] * w * sgn))
        out.append(path("M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in e), stroke=OUTLINE, sw=1.6))
    out.append(path("M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in c), stroke=RIBBON_HI, sw=1.6,
                    extra='opacity="0.8"'))
    return "".join(out)


def ribbon_stick(hnd, tip):
    return (limb(f"M{hnd[0]:.1f} {hnd[1]:.1f} L{tip[0]:.1f} {tip[1]:.1f}", "#fff6e3", 4, ow=1.6) +
            hand(hnd, 9))


def breath(x, y, s=1.0, op=0.75):
    """A small white puff of breath in the cold, drifting to the right from (x, y)."""
    return (f'<g opacity="{op}">' + ellipse(x + 9 * s, y, 7 * s, 4.5 * s, "#ffffff") +
            ellipse(x + 19 * s, y - 3 * s, 8 * s, 5.5 * s, "#ffffff") +
            ellipse(x + 30 * s, y - 7 * s, 6 * s, 4 * s, "#ffffff", 'opacity="0.7"') + "</g>")


# --- the player, seen from behind ------------------------------------------------------

def player_back(x, y, s=1.0, reach=None):
    """The player from behind: short dark hair, navy jacket; head centre (x, y).

    reach: a canvas point his screen-right hand goes to (an arm held out), or None."""
    g = []
    if reach:
        sh = (x + 62 * s, y + 96 * s)
        e = _ik(sh, reach, 74 * s, 70 * s, -1)
        # the sleeve stops short of the hand so that the hand shows past its cuff
        vx, vy = reach[0] - e[0], reach[1] - e[1]
        n = math.hypot(vx, vy) or 1
        wrist = (reach[0] - vx / n * 16 * s, reach[1] - vy / n * 16 * s)
        d = _bone(sh, e, wrist)
        g.append(limb(d, NAVY, 30 * s, ow=2.4))
        g.append(path(d, stroke=NAVY_L, sw=3 * s, extra='opacity="0.5"'))
        g.append(path(f"M{wrist[0] - vy / n * 15 * s:.1f} {wrist[1] + vx / n * 15 * s:.1f} "
                      f"L{wrist[0] + vy / n * 15 * s:.1f} {wrist[1] - vx / n * 15 * s:.1f}", stroke=NAVY_D, sw=3 * s))
    # shoulders and back of the jacket
    g.append(shape(f"M{x - 120 * s:.1f} {H + 10} C{x - 116 * s:.1f} {y + 130 * s:.1f} {x - 100 * s:.1f} {y + 90 * s:.1f} "
                   f"{x - 40 * s:.1f} {y + 76 * s:.1f} L{x + 40 * s:.1f} {y + 76 * s:.1f} "
                   f"C{x + 100 * s:.1f} {y + 90 * s:.1f} {x + 116 * s:.1f} {y + 130 * s:.1f} {x + 120 * s:.1f} {H + 10} Z",
                   NAVY, 2.4))
    g.append(path(f"M{x - 70 * s:.1f} {y + 100 * s:.1f} C{x - 60 * s:.1f} {y + 150 * s:.1f} {x - 62 * s:.1f} "
                  f"{y + 220 * s:.1f} {x - 66 * s:.1f} {H + 10}", stroke=NAVY_D, sw=2.2))
    g.append(path(f"M{x + 70 * s:.1f} {y + 100 * s:.1f} C{x + 60 * s:.1f} {y + 150 * s:.1f} {x + 62 * s:.1f} "
                  f"{y + 220 * s:.1f} {x + 66 * s:.1f} {H + 10}", stroke=NAVY_D, sw=2.2))
    # collar and neck
    g.append(shape(f"M{x - 24 * s:.1f} {y + 50 * s:.1f} L{x + 24 * s:.1f} {y + 50 * s:.1f} L{x + 26 * s:.1f} {y + 80 * s:.1f} "
                   f"L{x - 26 * s:.1f} {y + 80 * s:.1f} Z", SKIN_SHADE, 2))
    g.append(shape(f"M{x - 44 * s:.1f} {y + 82 * s:.1f} Q{x:.1f} {y + 62 * s:.1f} {x + 44 * s:.1f} {y + 82 * s:.1f} "
                   f"L{x + 40 * s:.1f} {y + 94 * s:.1f} Q{x:.1f} {y + 78 * s:.1f} {x - 40 * s:.1f} {y + 94 * s:.1f} Z",
                   NAVY_D, 2))
    # ears and the back of the head
    for k in (-1, 1):
        g.append(ellipse(x + k * 40 * s, y + 6 * s, 7 * s, 11 * s, SKIN, f'stroke="{OUTLINE}" stroke-width="2"'))
    g.append(shape(f"M{x - 42 * s:.1f} {y + 4 * s:.1f} C{x - 46 * s:.1f} {y - 40 * s:.1f} {x - 22 * s:.1f} {y - 56 * s:.1f} "
                   f"{x:.1f} {y - 56 * s:.1f} C{x + 22 * s:.1f} {y - 56 * s:.1f} {x + 46 * s:.1f} {y - 40 * s:.1f} "
                   f"{x + 42 * s:.1f} {y + 4 * s:.1f} C{x + 40 * s:.1f} {y + 36 * s:.1f} {x + 26 * s:.1f} {y + 52 * s:.1f} "
                   f"{x + 14 * s:.1f} {y + 58 * s:.1f} L{x + 6 * s:.1f} {y + 48 * s:.1f} L{x - 2 * s:.1f} {y + 58 * s:.1f} "
                   f"L{x - 10 * s:.1f} {y + 48 * s:.1f} L{x - 16 * s:.1f} {y + 58 * s:.1f} "
                   f"C{x - 28 * s:.1f} {y + 50 * s:.1f} {x - 40 * s:.1f} {y + 36 * s:.1f} {x - 42 * s:.1f} {y + 4 * s:.1f} Z",
                   HIS_HAIR, 2.2))
    g.append(path(f"M{x - 24 * s:.1f} {y - 36 * s:.1f} Q{x:.1f} {y - 48 * s:.1f} {x + 22 * s:.1f} {y - 38 * s:.1f}",
                  stroke=HIS_HAIR_HI, sw=3 * s, extra='opacity="0.8"'))
    g.append(path(f"M{x - 30 * s:.1f} {y - 10 * s:.1f} Q{x - 20 * s:.1f} {y + 20 * s:.1f} {x - 14 * s:.1f} {y + 44 * s:.1f} "
                  f"M{x + 28 * s:.1f} {y - 14 * s:.1f} Q{x + 22 * s:.1f} {y + 18 * s:.1f} {x + 12 * s:.1f} {y + 44 * s:.1f}",
                  stroke=HIS_HAIR_HI, sw=2 * s, extra='opacity="0.6"'))
    if reach:  # his hand past the end of the sleeve
        g.insert(3, hand(reach, 12 * s))
    return "".join(g)


# --- shared bits of the places --------------------------------------------------------

def taiko(d, x, y, s=1.0):
    """The festival drum on its stand, hide centre (x, y), with its two sticks."""
    def P(px, py):
        return f"{x + (px - 345) * s:.1f} {y + (py - 220) * s:.1f}"
    d.add(path(f"M{P(318, 268)} L{P(334, 238)} M{P(372, 268)} L{P(356, 238)} M{P(326, 254)} H{x + 19 * s:.1f}",
               stroke="#6a4030", sw=5 * s),
          circle(x + 5 * s, y + 2 * s, 31 * s, "#8a3a2a", f'stroke="{LINE}" stroke-width="2"'),
          circle(x, y, 29 * s, "#b0523a", f'stroke="{LINE}" stroke-width="2"'),
          circle(x, y, 24 * s, "#f3e2c0", f'stroke="{LINE}" stroke-width="1.4"'))
    for k in range(20):
        a = math.radians(k * 18)
        d.add(circle(x + 26.5 * s * math.cos(a), y + 26.5 * s * math.sin(a), 1.2 * s, "#2f2c42"))
    for k in range(3):  # the three-comma crest on the hide
        a = math.radians(k * 120 - 90)
        cx, cy = x + 7 * s * math.cos(a), y + 7 * s * math.sin(a)
        b = a + math.radians(110)
        d.add(circle(cx, cy, 4.5 * s, "#d9543f"),
              path(f"M{cx + 4.5 * s * math.cos(b):.1f} {cy + 4.5 * s * math.sin(b):.1f} "
                   f"Q{x + 12 * s * math.cos(a + 1.4):.1f} {y + 12 * s * math.sin(a + 1.4):.1f} "
                   f"{x + 13 * s * math.cos(a + 2.2):.1f} {y + 13 * s * math.sin(a + 2.2):.1f}",
                   stroke="#d9543f", sw=3 * s))


def glow_ellipse(d, cx, cy, rx, ry, c, a):
    g = d.uid("pool")
    d.defs.append(rad(g, [(0, c, a), (1, c, 0)]))
    d.add(f'<ellipse cx="{cx:.1f}" cy="{cy:.1f}" rx="{rx:.1f}" ry="{ry:.1f}" fill="url(#{g})"/>')


def add_figure(d, pose, cx, cy, s, flip=False, extra=""):
    defs, body = aya_figure(pose)
    d.defs.append(defs)
    d.add(place(cx, cy, s, body, flip=flip) if not extra else
          f'<g {extra}>' + place(cx, cy, s, body, flip=flip) + "</g>")


# --- the festival stage ----------------------------------------------------------------

def front_row_heads():
    """Dark heads and shoulders of the front row, lit at the rim by the stage."""
    ink, rim = "#241f3e", 'stroke="#ffb870" stroke-width="2.2"'
    out = []
    # a child with two bunches, a grown-up, a boy in a cap (left); two children (right)
    for x, y, r, kind in ((52, 358, 23, "bunches"), (130, 350, 30, "plain"), (566, 360, 23, "cap"),
                          (640, 350, 28, "plain")):
        out.append(path(f"M{x - r * 2.2:.1f} {H + 4} C{x - r * 2:.1f} {y + r * 1.2:.1f} {x - r:.1f} {y + r:.1f} {x:.1f} "
                        f"{y + r:.1f} C{x + r:.1f} {y + r:.1f} {x + r * 2:.1f} {y + r * 1.2:.1f} {x + r * 2.2:.1f} {H + 4} Z",
                        ink, extra=rim))
        if kind == "bunches":  # two low bunches tied at the sides
            for k in (-1, 1):
                out.append(ellipse(x + k * r * 1.0, y + r * 0.45, r * 0.3, r * 0.5, ink, rim))
        out.append(circle(x, y, r, ink, rim))
        if kind == "cap":  # a cap worn back to front, its peak over the neck
            out.append(path(f"M{x - r * 1.02:.1f} {y - r * 0.1:.1f} Q{x:.1f} {y - r * 1.45:.1f} {x + r * 1.02:.1f} "
                            f"{y - r * 0.1:.1f} Z", "#2f3f6b", extra=rim))
            out.append(path(f"M{x - r * 0.6:.1f} {y + r * 0.2:.1f} Q{x:.1f} {y + r * 0.5:.1f} {x + r * 0.6:.1f} "
                            f"{y + r * 0.2:.1f}", stroke="#2f3f6b", sw=r * 0.3))
    return "".join(out)


def festival_dance():
    """Festival night: Aya dancing with her gymnastics ribbon on the beach stage, lanterns
    along the beam overhead, the drum behind her, the front row's heads below the stage."""
    d = scenes.Doc()
    scenes.sky(d, "night", horizon=236)
    for i, (x, y, r, c) in enumerate(((96, 74, 46, "#ffd35a"), (214, 150, 20, "#f08a3c"), (618, 150, 30, "#8fd0ea"))):
        scenes.firework(d, x, y, r, c, 61 + i)
    scenes.sea(d, "night", 222, 320, seed=63)
    for x, _, r, c in ((96, 0, 46, "#ffd35a"), (618, 0, 30, "#8fd0ea")):
        for k in range(3):
            d.add(path(f"M{x - r * 0.4 + k * 4:.1f} {232 + k * 8} h{r * 0.8 - k * 8:.1f}", stroke=c, sw=2,
                       extra='opacity="0.45"'))
    # the islet far out and the dark line of the beach either side of the stage
    d.add(path("M470 224 Q505 204 548 224 Z", "#2a2c50"), scenes.pine(506, 216, 0.26, "#22284a"))
    d.add(path("M0 262 Q170 250 345 260 T690 256 L690 340 L0 340 Z", "#7a6a84"),
          path("M0 262 Q170 250 345 260 T690 256", stroke="#fff6e3", sw=3, extra='opacity="0.45"'))
    # distant stalls' lights along the sand
    for x in (30, 76, 600, 652):
        d.add(d.glow(x, 262, 30, "#ffc070", 0.5), rect(x - 16, 250, 32, 12, "#ffd9a0", 1, 'opacity="0.8"'))
    # a string of lanterns from the far poles to the stage
    scenes.lantern_string(d, -10, 178, 40, 198, 6, 2, True, 0.8)
    scenes.lantern_string(d, 650, 198, 700, 178, 6, 2, False, 0.8)
    # stage posts, beam and the eaves of its roof
    for x in (30, 646):
        d.add(rect(x, 20, 14, 330, "#8a5a3c", extra=f'stroke="{LINE}" stroke-width="1.8"'),
              path(f"M{x + 4} 30 V340", stroke="#a8744c", sw=2))
    d.add(path("M-10 0 H700 V14 L690 22 H0 L-10 14 Z", "#5a3a40", LINE, 2),
          rect(0, 18, W, 18, "#9a6a48", 2, f'stroke="{LINE}" stroke-width="2"'),
          path("M0 27 H690", stroke="#b8875a", sw=2))
    for k in range(9):
        scenes.chochin(d, 70 + k * 68.5, 36, k % 2 == 0, 1.55)
    # the drum behind her on the boards
    taiko(d, 150, 250, 1.5)
    d.add(path("M96 320 L122 300 M104 322 L132 304", stroke="#e8c27a", sw=4),
          path("M96 320 L122 300 M104 322 L132 304", stroke=LINE, sw=0.8))
    scenes.tint(d, "night")
    # the warm light on the stage
    glow_ellipse(d, 360, 200, 250, 190, "#ffc070", 0.4)
    # Aya, mid-turn: ribbon stick high, the other arm flung out, the ribbon looping behind her
    stick_hand, tip = (244, 92), (270, 52)
    trail = [tip, (318, 26), (370, 52), (384, 120), (352, 186), (290, 226), (200, 250), (100, 252), (30, 232),
             (-20, 200), (-60, 214)]
    pose = Pose(expr=expression(None, "ev_aya_dance"), tilt=7, swing=-22, lean=-4,
                hand_l=(22, 126), bend_l=-1, hand_r=stick_hand, bend_r=1,
                foot_l=(120, 500), foot_r=(206, 476), knee_r=-1,
                extra_back=ribbon(trail, 17, 0.1, 0.3), extra_front=ribbon_stick(stick_hand, tip))
    add_figure(d, pose, 352, 84, 0.82)
    # stage floor edge and its red-and-white skirt
    d.add(rect(-4, 334, W + 8, 12, "#c99a6b", 2, f'stroke="{LINE}" stroke-width="2"'),
          rect(-4, 346, W + 8, 40, "#fff6e3", extra=f'stroke="{LINE}" stroke-width="1.8"'))
    for k in range(12):
        d.add(rect(k * 60, 346, 30, 40, "#d9543f"))
    d.add(path("M-4 346 q86 14 172 0 t172 0 t172 0 t172 0", stroke=LINE, sw=1.4),
          path("M-4 346 H694", stroke=LINE, sw=1.8))
    # the front row from behind: dark heads lit at the rim by the stage
    d.add(front_row_heads())
    return d.svg()


# --- the empty gym, in front of the mirror ---------------------------------------------

def aya_sitting_back():
    """Aya from behind, sitting on the floor hugging her knees, head bowed (figure coordinates,
    floor near y 410)."""
    u = "aya_normal"
    hair = f"url(#hair_{u})"
    g = []
    # the toes of her sneakers showing either side of her hips
    g.append(sneaker(92, 398, -1, 0.9) + sneaker(210, 398, 1, 0.9))
    # hips on the mat, the seat of her shorts
    g.append(shape("M96 362 L204 362 L214 408 Q150 414 86 408 Z", SHORTS, 2))
    # upper arms going forward round her knees, the elbows at her sides
    for sh, el in (((108, 262), (80, 326)), ((192, 262), (220, 326))):
        d = f"M{sh[0]} {sh[1]} Q{(sh[0] + el[0]) / 2 - (8 if el[0] < 150 else -8):.1f} {(sh[1] + el[1]) / 2:.1f} {el[0]} {el[1]}"
        g.append(limb(d, ORANGE, 23) + path(d, stroke="#ffffff", sw=3))
    # the back of the jacket, a little rounded
    g.append(shape("M96 262 C100 244 118 234 138 232 L162 232 C182 234 200 244 204 262 "
                   "C210 300 212 336 210 368 C190 376 110 376 90 368 C88 336 90 300 96 262 Z", ORANGE, 2))
    g.append(path("M91 360 C110 368 190 368 209 360", stroke=ORANGE_D, sw=5))
    g.append(path("M150 244 C148 290 148 330 150 364", stroke=ORANGE_D, sw=1.6, extra='opacity="0.5"'))
    g.append(path("M104 262 C126 250 174 250 196 262", stroke=ORANGE_D, sw=1.6, extra='opacity="0.45"'))
    # nape and the collar of the jacket
    g.append(shape("M138 196 L162 196 L164 238 L136 238 Z", SKIN, 2))
    g.append(shape("M128 232 Q150 222 172 232 L176 244 Q150 236 124 244 Z", ORANGE_D, 1.8))
    # the back of her head, bowed, and the ponytail hanging down her back
    head = (ellipse(61, 104, 5.5, 8.5, SKIN, f'stroke="{OUTLINE}" stroke-width="1.8"') +
            ellipse(139, 104, 5.5, 8.5, SKIN, f'stroke="{OUTLINE}" stroke-width="1.8"') +
            shape("M58 100 C50 52 72 26 100 26 C128 26 150 52 142 100 C141 120 134 134 122 140 L116 134 L110 142 "
                  "L102 135 L94 142 L86 134 L80 140 C66 134 59 120 58 100 Z", hair, 2.2) +
            path("M72 50 Q100 36 128 50", stroke="#ebc08c", sw=4, extra='opacity="0.55"') +
            shape("M92 60 C82 86 86 124 92 152 C96 178 102 196 110 210 C114 188 118 156 116 124 C114 94 112 72 106 60 Z",
                  hair, 2.2) +
            path("M100 80 C98 120 102 160 108 196", stroke="#ebc08c", sw=2.5, extra='opacity="0.5"') +
            ellipse(99, 60, 10, 6.5, ORANGE, f'stroke="{OUTLINE}" stroke-width="1.8"'))
    g.append(head_at(head, 150, 164, 0))
    return chars.defs("aya", "normal"), "".join(g)


def aya_sitting_front(expr, face_extra=""):
    """Aya sitting on the floor hugging her knees, seen from the front (figure coordinates,
    floor near y 410)."""
    u = f"aya_{expr}"
    g = [head_at(ponytail(u, 8), 150, 170, -6)]
    g.append(f'<g transform="translate(0 62)">{jacket_torso()}</g>')
    for x in (124, 176):  # shins standing up in front of her, knees near her chest
        g.append(limb(f"M{x} 286 L{x - (2 if x < 150 else -2)} 388", SKIN, 27))
        g.append(limb(f"M{x - (2 if x < 150 else -2)} 382 L{x - (2 if x < 150 else -2)} 394", "#ffffff", 28))
        g.append(ellipse(x + (-3 if x < 150 else 3), 404, 17, 9, "#ffffff", f'stroke="{OUTLINE}" stroke-width="2"') +
                 path(f"M{x - 16 + (-3 if x < 150 else 3)} 406 h32", stroke=ORANGE, sw=2.5))
        g.append(circle(x, 284, 15, SKIN, f'stroke="{OUTLINE}" stroke-width="2"'))
    g.append(sleeve_arm((108, 258), (142, 334), 1))
    g.append(sleeve_arm((192, 258), (158, 334), -1))
    g.append(head_at(aya_head(expr) + face_extra, 150, 170, -6))
    return chars.defs("aya", expr), "".join(g)


def setback():
    """After the kids' class: the empty gym in the slanting afternoon light, Aya sitting alone on a mat
    with her back to us, her reflection in the mirror wall looking down at her knees."""
    d = scenes.Doc()
    d.add(rect(0, 0, W, H, "#eef1f4"))
    for x in (26, 236):
        scenes.window(d, x, 12, 170, 88, "afternoon", frame="#ffffff")
    d.add(rect(0, 112, W, 14, ORANGE), rect(0, 126, W, 6, SHORTS))
    for k in range(23):
        x = 6 + k * 31
        d.add(path(poly([(x, 132), (x + 18, 132), (x + 9, 148)]), ["#fff6e3", ORANGE, "#4a93b3"][k % 3], LINE, 1))
    # the clock: four, when the kids have gone home
    d.add(circle(560, 62, 22, "#ffffff", f'stroke="{LINE}" stroke-width="2"'),
          path("M560 62 L573 68 M560 62 L557 45", stroke=LINE, sw=2.4))
    scenes.floor(d, 318, "#d8b07a", "#c29a66")
    # the mirror wall, with the room and her reflection in it
    mx, my, mw, mh = 300, 158, 390, 160
    cid = d.uid("mirror")
    d.defs.append(f'<clipPath id="{cid}"><rect x="{mx}" y="{my}" width="{mw}" height="{mh}"/></clipPath>')
    g = d.uid("glass")
    d.defs.append(lin(g, [(0, "#dcebf2"), (1, "#bcd7e3")]))
    inner = [rect(mx, my, mw, mh, f"url(#{g})"),
             rect(mx, my + 122, mw, 40, "#cfb690", extra='opacity="0.8"'),  # the floor behind us, reflected
             path(f"M{mx} {my + 122} H{mx + mw}", stroke="#a8916c", sw=1.4),
             rect(mx + 220, my + 40, 70, 82, "#c9ced8", extra=f'stroke="{LINE}" stroke-width="1.2" opacity="0.6"'),
             path(poly([(mx + 70, my + 126), (mx + 250, my + 126), (mx + 262, my + 150), (mx + 58, my + 150)]),
                  "#2f6d8f", extra='opacity="0.85"')]
    defs, body = aya_sitting_front(expression("sad", "ev_aya_downcast"),
                                   "" if "sad" in chars.EXPRESSIONS else
                                   path("M94.5 129 Q100 125.8 105.5 129", stroke=chars.LASH, sw=1.8))
    d.defs.append(defs)
    inner.append(place(mx + 152, my + 36, 0.4, body, flip=True))
    inner.append(rect(mx, my, mw, mh, "#ffffff", extra='opacity="0.12"'))
    inner.append(path(f"M{mx + 20} {my + 6} l46 {mh - 12} M{mx + 52} {my + 6} l24 60 M{mx + 300} {my + 6} l50 {mh - 12} "
                      f"M{mx + 336} {my + 6} l22 56", stroke="#ffffff", sw=5, extra='opacity="0.5"'))
    d.add(f'<g clip-path="url(#{cid})">' + "".join(inner) + "</g>")
    d.add(rect(mx, my, mw + 10, mh, "none", extra=f'stroke="{LINE}" stroke-width="2.4"'),
          rect(mx - 4, my + mh - 2, mw + 10, 8, "#c9ced8", 2, f'stroke="{LINE}" stroke-width="1.6"'))
    # mats she was putting away, stacked by the wall, one still down on the floor
    for k, c in enumerate(("#2f6d8f", "#2f6d8f", ORANGE, "#2f6d8f")):
        y = 304 - k * 18
        d.add(rect(18 + k * 3, y, 190 - k * 6, 18, c, 5, f'stroke="{LINE}" stroke-width="1.8"'),
              path(f"M{30 + k * 3} {y + 9} H{196 - k * 3}", stroke=mix(c, "#ffffff", 0.3), sw=1.6))
    d.add(path(poly([(150, 340), (560, 340), (600, 382), (110, 382)]), "#2f6d8f", LINE, 2),
          path("M148 350 H566", stroke="#4a93b3", sw=2))
    # a skipping rope left on the floor from the class
    d.add(path("M560 346 q30 -14 60 4 t50 -6 q16 6 20 20", stroke="#d9543f", sw=3),
          rect(548, 340, 16, 7, "#fff6e3", 3, f'stroke="{LINE}" stroke-width="1.2" transform="rotate(-20 556 343)"'))
    # the afternoon sun through the windows: long warm bands across the wall and the floor
    gb = d.uid("beam")
    d.defs.append(lin(gb, [(0, "#ffcf86", 0.34), (1, "#ffcf86", 0)], 0, 0, 1, 1))
    for x0 in (40, 250):
        d.add(path(poly([(x0, 100), (x0 + 160, 100), (x0 + 420, 382), (x0 + 210, 382)]), f"url(#{gb})"))
    d.add(rect(0, 0, W, H, "#ff9f72", extra='opacity="0.08"'))
    # Aya from behind, sitting on the mat
    defs, body = aya_sitting_back()
    d.defs.append(defs)
    d.add(place(238, 172, 0.66, body))
    return d.svg()


# --- the last rehearsal on the winter beach --------------------------------------------

def twinkle(x, y, r, fill="#fffbe6", edge="#ffe6a0"):
    """A four-pointed star."""
    k = r * 0.26
    dd = (f"M{x:.1f} {y - r:.1f} Q{x + k:.1f} {y - k:.1f} {x + r:.1f} {y:.1f} Q{x + k:.1f} {y + k:.1f} {x:.1f} {y + r:.1f} "
          f"Q{x - k:.1f} {y + k:.1f} {x - r:.1f} {y:.1f} Q{x - k:.1f} {y - k:.1f} {x:.1f} {y - r:.1f} Z")
    return path(dd, fill, edge, max(1.0, r * 0.1))


def footprints(d, cx, cy, rx, ry, a0, a1, n, c):
    """Small shoe prints along an arc of an ellipse on the sand (the circles her steps drew)."""
    for k in range(n):
        a = math.radians(a0 + (a1 - a0) * k / max(1, n - 1))
        x, y = cx + rx * math.cos(a), cy + ry * math.sin(a)
        rot = math.degrees(math.atan2(ry * math.cos(a), -rx * math.sin(a)))
        side = 3 if k % 2 else -3
        k_ = 0.7 + (y - 240) / 200
        d.add(ellipse(x, y + side, 8 * k_, 3.6 * k_, c,
                      f'opacity="0.75" transform="rotate({rot:.1f} {x:.1f} {y + side:.1f})"'))


def breakwater(d, t):
    """The breakwater running out into the bay on the left, lanterns strung on posts along it."""
    d.add(path("M-10 262 L252 206 L262 212 L-10 282 Z", "#8e8298", LINE, 1.8),
          path("M-10 262 L252 206", stroke="#b4a8bc", sw=3),
          path("M-10 282 L262 212 L262 220 L-10 296 Z", "#6a5e78", LINE, 1.6))
    posts = [(-4, 262), (70, 244), (134, 229), (188, 216), (232, 206)]
    hs = [92, 74, 60, 48, 40]
    for (x, y), h in zip(posts, hs):
        d.add(rect(x - 2.5, y - h, 5, h, "#5a4048"))
    for i in range(len(posts) - 1):
        (x0, y0), (x1, y1) = posts[i], posts[i + 1]
        scenes.lantern_string(d, x0, y0 - hs[i], x1, y1 - hs[i + 1], 4 - i * 0.6, 2, i % 2 == 0, 1.45 - i * 0.26)
    # one more string from the first post up over the sand, the nearest lanterns overhead
    x0, y0 = posts[0][0], posts[0][1] - hs[0]
    scenes.lantern_string(d, x0, y0, 372, -14, 22, 6, True, 1.3)
    # their light on the wet stone and on the water
    for x, y in posts[1:]:
        d.add(path(f"M{x - 10} {y + 14} h20", stroke="#ffc070", sw=2, extra='opacity="0.5"'))


def confession():
    """A January dusk on the bare beach: the last rehearsal. The last turn done, Aya lets the
    ribbon drift down onto the sand under the first star, lanterns along the breakwater."""
    d = scenes.Doc()
    scenes.sky(d, "sunset", horizon=206)
    scenes.clouds(d, "sunset", 71, 2, 80)
    scenes.sea(d, "sunset", 196, 262, seed=72)
    d.add(path("M540 198 Q580 174 626 198 Z", "#6a5a7a"), scenes.pine(580, 190, 0.3, "#5a4a6a"))
    # winter sand, cold and bare, the foam line
    sand = "#e8c6a0"
    d.add(path("M0 262 Q180 250 345 258 T690 252 L690 382 L0 382 Z", sand),
          path("M0 262 Q180 250 345 258 T690 252", stroke="#fff6e3", sw=4, extra='opacity="0.8"'),
          path("M0 272 Q200 262 360 270 T690 264", stroke="#fff6e3", sw=2, extra='opacity="0.5"'))
    breakwater(d, "sunset")
    r = rng(73)
    for _ in range(30):
        d.add(circle(r.uniform(0, W), r.uniform(284, 380), r.uniform(0.8, 1.8), mix(sand, "#a07a50", 0.35),
                     'opacity="0.6"'))
    footprints(d, 400, 322, 200, 36, 100, 340, 18, mix(sand, "#8a6a50", 0.45))
    # the first star of the evening, bright over the bay
    d.add(d.glow(196, 58, 26, "#fff6d0", 0.6), twinkle(196, 58, 9))
    scenes.tint(d, "sunset")
    glow_ellipse(d, 180, 230, 200, 90, "#ffc070", 0.25)
    # Aya after the last turn: the ribbon hand raised, the other arm coming down
    face = expression(None, "ev_aya_tender")
    pose = Pose(expr=face, tilt=-7, swing=14, lean=3,
                hand_l=(36, 116), bend_l=1, hand_r=(222, 290), bend_r=1,
                foot_l=(118, 500), foot_r=(182, 500),
                face_extra=breath(112, 136, 1.1, 0.85))
    add_figure(d, pose, 448, 92, 0.84)
    hx, hy = 448 + (36 - 150) * 0.84, 92 + (116 - 108) * 0.84
    # the ribbon, still hanging from her hand and coming down in slow loops onto the sand
    trail = [(hx, hy), (hx - 30, hy + 12), (hx - 52, hy + 46), (hx - 40, hy + 86), (hx - 62, hy + 118),
             (hx - 100, hy + 126), (hx - 118, hy + 160), (hx - 96, hy + 196), (hx - 120, hy + 226),
             (hx - 170, hy + 232), (hx - 214, hy + 244), (hx - 250, hy + 236), (hx - 286, hy + 248)]
    d.add(ribbon(trail, 12, 0.11, 0.4), hand((hx, hy), 7.6))
    return d.svg()


# --- the gym, closer than the background -------------------------------------------------

def music_note(x, y, s, color):
    """An eighth note with its head at (x, y)."""
    sx = x + 6.2 * s
    return (ellipse(x, y, 7 * s, 5.2 * s, color,
                    f'stroke="{OUTLINE}" stroke-width="1.6" transform="rotate(-22 {x:.1f} {y:.1f})"') +
            path(f"M{sx:.1f} {y - 1 * s:.1f} L{sx:.1f} {y - 28 * s:.1f}", stroke=OUTLINE, sw=2.2 * s) +
            path(f"M{sx:.1f} {y - 28 * s:.1f} C{sx + 4 * s:.1f} {y - 20 * s:.1f} {sx + 14 * s:.1f} {y - 20 * s:.1f} "
                 f"{sx + 10 * s:.1f} {y - 8 * s:.1f}", stroke=OUTLINE, sw=2.4 * s))


def gym_wall(d, t="afternoon", stripe_y=150):
    """The gym's back wall seen close: big sea windows, the orange and navy stripe with pennants,
    the wooden floor."""
    d.add(rect(0, 0, W, H, "#eef1f4"))
    for x in (24, 254, 484):
        scenes.window(d, x, 14, 182, stripe_y - 44, t, frame="#ffffff")
    d.add(rect(0, stripe_y, W, 14, ORANGE), rect(0, stripe_y + 14, W, 6, SHORTS))
    for k in range(23):
        x = 6 + k * 31
        y = stripe_y + 20
        d.add(path(poly([(x, y), (x + 18, y), (x + 9, y + 16)]), ["#fff6e3", ORANGE, "#4a93b3"][k % 3], LINE, 1))
    scenes.floor(d, 322, "#d8b07a", "#c29a66")


def notice_board(d, x, y, letter=True):
    """The cork board by the door: the new class poster (little footprints), and the
    acceptance letter with its red seal when `letter`."""
    d.add(rect(x, y, 150, 104, "#d8a55e", 3, f'stroke="{LINE}" stroke-width="2"'),
          rect(x + 4, y + 4, 142, 96, "none", 2, 'stroke="#c08a48" stroke-width="2"'))
    # the class poster: a line of footprints turning round, a star
    px, py = x + 10, y + 12
    d.add(rect(px, py, 58, 80, "#fff6e3", 1, f'stroke="{LINE}" stroke-width="1.2" transform="rotate(-3 {px + 29} {py + 40})"'),
          rect(px + 6, py + 6, 46, 10, ORANGE, 2))
    for k, (fx, fy) in enumerate(((16, 30), (28, 40), (20, 52), (34, 60), (42, 48))):
        d.add(ellipse(px + fx, py + fy, 3.2, 5, "#2f6d8f", f'transform="rotate({k * 30 - 20} {px + fx} {py + fy})"'))
    d.add(path(star(px + 44, py + 70, 6, 2.6), "#ffd35a", LINE, 1))
    d.add(circle(px + 29, py + 4, 3, "#d9543f"))
    if letter:
        lx, ly = x + 78, y + 10
        d.add(rect(lx, ly, 62, 84, "#ffffff", 1, f'stroke="{LINE}" stroke-width="1.2" transform="rotate(4 {lx + 31} {ly + 42})"'),
              f'<g transform="rotate(4 {lx + 31} {ly + 42})">' +
              rect(lx + 6, ly + 8, 50, 6, "#f4a7b9", 1) +
              path(f"M{lx + 8} {ly + 24} h46 M{lx + 8} {ly + 32} h40 M{lx + 8} {ly + 40} h44 M{lx + 8} {ly + 48} h30",
                   stroke="#a59c92", sw=2) +
              circle(lx + 40, ly + 66, 11, "none", 'stroke="#d9543f" stroke-width="2.6"') +
              circle(lx + 40, ly + 66, 6, "#d9543f", 'opacity="0.85"') +
              path(star(lx + 14, ly + 68, 8, 3.5), "#ffd35a", LINE, 1) + "</g>",
              circle(lx + 31, ly + 3, 3, "#2f6d8f"))


def radio(d, x, y):
    """The gym's radio on a low bench, playing."""
    d.add(rect(x - 20, y + 40, 130, 10, "#c99a6b", 3, f'stroke="{LINE}" stroke-width="1.8"'),
          path(f"M{x - 10} {y + 50} v30 M{x + 100} {y + 50} v30", stroke=LINE, sw=4),
          rect(x, y, 90, 40, "#d9543f", 6, f'stroke="{LINE}" stroke-width="2"'),
          circle(x + 24, y + 22, 12, "#3a3a4a", f'stroke="{LINE}" stroke-width="1.4"'),
          circle(x + 24, y + 22, 5, "#6a6a7a"),
          rect(x + 46, y + 10, 36, 10, "#fff0c2", 2, f'stroke="{LINE}" stroke-width="1.2"'),
          path(f"M{x + 60} {y + 10} v10", stroke="#d9543f", sw=1.6),
          circle(x + 54, y + 30, 3.5, "#fff6e3"), circle(x + 66, y + 30, 3.5, "#fff6e3"),
          path(f"M{x + 70} {y} L{x + 84} {y - 34}", stroke=LINE, sw=2),
          path(f"M{x + 14} {y} q0 -10 10 -10 h40 q10 0 10 10", stroke=LINE, sw=3))


def end_romance():
    """Results day in the gym: the acceptance letter pinned up and the radio on, Aya laughing
    on the last turn of the eight counts, holding the player's hand (him seen from behind)."""
    d = scenes.Doc()
    gym_wall(d, "afternoon")
    notice_board(d, 482, 190)
    radio(d, 580, 284)
    for k, (x, y, c) in enumerate(((650, 262, "#2f6d8f"), (668, 226, ORANGE), (646, 196, "#f08a93"))):
        d.add(music_note(x, y, 0.8, c))
    # a blue mat on the floor and the warm light of a winter afternoon
    d.add(path(poly([(150, 336), (560, 336), (600, 382), (110, 382)]), "#2f6d8f", LINE, 2),
          path("M150 346 H566", stroke="#4a93b3", sw=2))
    gb = d.uid("beam")
    d.defs.append(lin(gb, [(0, "#fff6dc", 0.4), (1, "#fff6dc", 0)], 0, 0, 1, 1))
    for x0 in (30, 260):
        d.add(path(poly([(x0, 120), (x0 + 170, 120), (x0 + 400, 382), (x0 + 200, 382)]), f"url(#{gb})"))
    # Aya on the last turn, laughing, her hand in his
    meet = (300, 254)
    s, cx, cy = 0.84, 404, 92
    hand_l = (150 + (meet[0] - cx) / s, 108 + (meet[1] - cy) / s)
    pose = Pose(expr=expression("laugh", "smile"), tilt=-6, swing=-26, lean=4,
                hand_l=hand_l, bend_l=-1, hand_r=(268, 122), bend_r=1,
                foot_l=(120, 500), foot_r=(184, 496))
    add_figure(d, pose, cx, cy, s)
    for k, (x, y) in enumerate(((520, 92), (300, 70), (548, 150))):
        d.add(twinkle(x, y, 7 - k, "#fff6d0", "#ffc94a"))
    d.add(player_back(112, 268, 1.0, reach=(meet[0] - 8, meet[1] + 6)))
    return d.svg()


# --- the first dance class ---------------------------------------------------------------

KIDS = [  # hair colour, hair style, shirt, shorts or skirt
    ("#3a2a2a", "pigtails", "#f4a7b9", "#2f6d8f"),
    ("#5a3a2a", "short", "#8fd0ea", "#2f3f6b"),
    ("#2f2830", "bob", "#ffd35a", "#d9543f"),
    ("#6a4a30", "short", "#9ccf6a", "#2f3f6b"),
]


def kid(x, y, s, style, arms, lift=0, look=0):
    """A small child of the class dancing, feet at (x, y); arms: (left hand, right hand) relative
    to the shoulders; lift raises one foot; look turns the face a little."""
    hair, kind, shirt, bottom = style
    def P(px, py):
        return (x + px * s, y + py * s)
    g = []
    # legs in white socks
    for k, (hx, fx) in enumerate(((-9, -11), (9, 11))):
        fy = -lift if k == 1 else 0
        a, b = P(hx, -46), P(fx, fy - 4)
        g.append(limb(f"M{a[0]:.1f} {a[1]:.1f} L{b[0]:.1f} {b[1]:.1f}", SKIN, 12 * s, ow=2))
        c = P(fx, fy - 12)
        g.append(limb(f"M{c[0]:.1f} {c[1]:.1f} L{b[0]:.1f} {b[1]:.1f}", "#ffffff", 12.5 * s, ow=2))
        e = P(fx + (-4 if k == 0 else 4), fy)
        g.append(ellipse(e[0], e[1], 9 * s, 5 * s, "#ffffff", f'stroke="{OUTLINE}" stroke-width="2"'))
    # shorts (or a skirt) and the T-shirt
    if kind == "pigtails":
        g.append(shape(poly([P(-18, -62), P(18, -62), P(26, -40), P(-26, -40)]), bottom, 2))
    else:
        g.append(shape(poly([P(-19, -62), P(19, -62), P(21, -42), P(3, -42), P(0, -50), P(-3, -42), P(-21, -42)]),
                       bottom, 2))
    for k, (hx, hy) in enumerate(arms):  # arms behind the shirt's sleeves
        sh = P(-17 if k == 0 else 17, -96)
        hd = (sh[0] + hx * s, sh[1] + hy * s)
        g.append(limb(f"M{sh[0]:.1f} {sh[1]:.1f} L{hd[0]:.1f} {hd[1]:.1f}", SKIN, 10 * s, ow=2))
        g.append(circle(hd[0], hd[1], 6 * s, SKIN, f'stroke="{OUTLINE}" stroke-width="2"'))
        g.append(limb(f"M{sh[0]:.1f} {sh[1]:.1f} L{sh[0] + hx * s * 0.3:.1f} {sh[1] + hy * s * 0.3:.1f}",
                      shirt, 13 * s, ow=2))
    g.append(shape(f"M{P(-22, -92)[0]:.1f} {P(-22, -92)[1]:.1f} Q{P(0, -104)[0]:.1f} {P(0, -104)[1]:.1f} "
                   f"{P(22, -92)[0]:.1f} {P(22, -92)[1]:.1f} L{P(20, -58)[0]:.1f} {P(20, -58)[1]:.1f} "
                   f"L{P(-20, -58)[0]:.1f} {P(-20, -58)[1]:.1f} Z", shirt, 2))
    g.append(path(f"M{P(-6, -101)[0]:.1f} {P(-6, -101)[1]:.1f} Q{P(0, -96)[0]:.1f} {P(0, -96)[1]:.1f} "
                  f"{P(6, -101)[0]:.1f} {P(6, -101)[1]:.1f}", stroke=OUTLINE, sw=1.4))
    # head: hair behind, face, fringe, a big happy face
    hx_, hy_ = P(look, -128)
    r = 24 * s
    if kind == "pigtails":
        for k in (-1, 1):
            g.append(ellipse(hx_ + k * r * 1.12, hy_ + r * 0.25, r * 0.32, r * 0.5, hair, f'stroke="{OUTLINE}" stroke-width="1.8"'))
            g.append(circle(hx_ + k * r * 0.92, hy_ - r * 0.1, r * 0.14, "#ff6f8f"))
    if kind == "bob":
        g.append(shape(f"M{hx_ - r * 1.12:.1f} {hy_ + r * 0.55:.1f} C{hx_ - r * 1.3:.1f} {hy_ - r * 1.2:.1f} "
                       f"{hx_ + r * 1.3:.1f} {hy_ - r * 1.2:.1f} {hx_ + r * 1.12:.1f} {hy_ + r * 0.55:.1f} Z", hair, 2))
    g.append(ellipse(hx_, hy_ + r * 0.06, r, r * 0.96, SKIN, f'stroke="{OUTLINE}" stroke-width="2"'))
    spikes = "" if kind != "short" else (f" L{hx_ + r * 0.6:.1f} {hy_ - r * 0.46:.1f} L{hx_ + r * 0.3:.1f} {hy_ - r * 0.28:.1f} "
                                          f"L{hx_:.1f} {hy_ - r * 0.5:.1f} L{hx_ - r * 0.3:.1f} {hy_ - r * 0.26:.1f} "
                                          f"L{hx_ - r * 0.62:.1f} {hy_ - r * 0.44:.1f}")
    if kind == "short":
        g.append(shape(f"M{hx_ - r * 1.0:.1f} {hy_ - r * 0.02:.1f} C{hx_ - r * 1.1:.1f} {hy_ - r * 1.3:.1f} "
                       f"{hx_ + r * 1.1:.1f} {hy_ - r * 1.3:.1f} {hx_ + r * 1.0:.1f} {hy_ - r * 0.02:.1f}{spikes} Z", hair, 2))
    else:
        g.append(shape(f"M{hx_ - r * 1.02:.1f} {hy_ + r * 0.1:.1f} C{hx_ - r * 1.1:.1f} {hy_ - r * 1.3:.1f} "
                       f"{hx_ + r * 1.1:.1f} {hy_ - r * 1.3:.1f} {hx_ + r * 1.02:.1f} {hy_ + r * 0.1:.1f} "
                       f"Q{hx_:.1f} {hy_ - r * 0.62:.1f} {hx_ - r * 1.02:.1f} {hy_ + r * 0.1:.1f} Z", hair, 2))
    for k in (-1, 1):
        ex = hx_ + k * r * 0.38
        g.append(path(f"M{ex - r * 0.16:.1f} {hy_ + r * 0.12:.1f} Q{ex:.1f} {hy_ - r * 0.1:.1f} {ex + r * 0.16:.1f} "
                      f"{hy_ + r * 0.12:.1f}", stroke=chars.LASH, sw=2.2))
        g.append(ellipse(hx_ + k * r * 0.62, hy_ + r * 0.38, r * 0.18, r * 0.1, "#ff8fa3", 'opacity="0.5"'))
    g.append(shape(f"M{hx_ - r * 0.2:.1f} {hy_ + r * 0.4:.1f} Q{hx_:.1f} {hy_ + r * 0.44:.1f} {hx_ + r * 0.2:.1f} "
                   f"{hy_ + r * 0.4:.1f} Q{hx_:.1f} {hy_ + r * 0.8:.1f} {hx_ - r * 0.2:.1f} {hy_ + r * 0.4:.1f} Z",
                   "#b8434f", 1.4, chars.LASH))
    return "".join(g)


def shoe_row(d, x, y, n):
    """Small children's shoes lined up in pairs by the mats."""
    cols = ["#f4a7b9", "#2f6d8f", "#ffd35a", "#9ccf6a", "#d9543f", "#8fd0ea"]
    for k in range(n):
        c = cols[k % len(cols)]
        for j in (0, 1):
            sx = x + k * 34 + j * 13
            d.add(path(f"M{sx} {y} q0 -9 8 -9 q6 0 6 6 l0 3 z", c, LINE, 1.4),
                  path(f"M{sx} {y} h14", stroke="#fff6e3", sw=2))


def end_friend():
    """The first Kids' Rhythm Steps class: small shoes lined up by the mats, the children
    hopping all out of time round Aya, and the player from behind joining in from the front row."""
    d = scenes.Doc()
    gym_wall(d, "morning")
    notice_board(d, 24, 186, letter=False)
    d.add(path(poly([(120, 330), (600, 330), (650, 382), (70, 382)]), "#2f6d8f", LINE, 2),
          path("M118 340 H604", stroke="#4a93b3", sw=2))
    shoe_row(d, 190, 324, 6)
    gb = d.uid("beam")
    d.defs.append(lin(gb, [(0, "#fff6dc", 0.4), (1, "#fff6dc", 0)], 0, 0, 1, 1))
    for x0 in (40, 270, 500):
        d.add(path(poly([(x0, 120), (x0 + 170, 120), (x0 + 330, 382), (x0 + 150, 382)]), f"url(#{gb})"))
    # children behind and beside her
    d.add(kid(226, 350, 1.05, KIDS[0], ((-26, -40), (30, -12)), lift=14, look=-2),
          kid(548, 352, 1.08, KIDS[1], ((-30, -44), (24, -48)), lift=0, look=2))
    # Aya in the middle, one arm pumped up, the other out, laughing
    pose = Pose(expr=expression("laugh", "smile"), tilt=6, swing=-18, lean=-3,
                hand_l=(40, 96), bend_l=-1, hand_r=(266, 268), bend_r=1,
                foot_l=(122, 500), foot_r=(182, 500))
    add_figure(d, pose, 376, 98, 0.8)
    d.add(kid(140, 376, 1.2, KIDS[2], ((-22, 10), (26, -44)), lift=0, look=-3),
          kid(470, 380, 1.16, KIDS[3], ((-34, -20), (28, 16)), lift=16, look=3))
    for x, y, c in ((300, 60, ORANGE), (462, 48, "#2f6d8f")):
        d.add(music_note(x, y, 0.8, c))
    # the player from behind, front row, arm up with them
    d.add(player_back(596, 296, 0.85, reach=(668, 250)))
    return d.svg()


def registry():
    items = [("festival_dance", festival_dance), ("setback", setback), ("confession", confession), ("end_romance", end_romance),
             ("end_friend", end_friend)]
    return [("backgrounds", f"ev_aya_{name}", W, H, "rgb", fn) for name, fn in items]
