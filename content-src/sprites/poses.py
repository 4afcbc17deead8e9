"""Building blocks for posing the heroines: arms with shaped sleeves and hands, the upper
bodies of the standing pictures, heads, seated and crouching lower bodies, small props.

Coordinates are those of figure.py: the 300 x 380 standing picture extended downwards,
face centre (150, 108), shoulders near y 196, hips near y 300, feet near y 500.
"""

import math

from figure import OUTLINE, SKIN, SKIN_SHADE, aya_back, head_back, head_front, ik  # figure puts pictures/ on the path

import chars  # noqa: E402
from lib import circle, ellipse, limb, mix, path, shape

ORANGE, ORANGE_D, SHORTS = "#f08a3c", "#cf6a22", "#2f3f6b"
PINK, PINK_D, PINK_L = "#f4a7b9", "#d9839a", "#fbd0dc"
GREEN, GREEN_D = "#7c9a72", "#5f7d57"
SLATE, SLATE_D = "#4e5a6a", "#3e4858"
NAVY, NAVY_D = "#33416b", "#26325a"
PAPER = "#fff6e3"


def _unit(x, y):
    n = math.hypot(x, y) or 1e-6
    return x / n, y / n


def hand(p, ang, r=8.5, kind="fist", side=1):
    """A hand at p whose fingers point along `ang` (degrees, 0 = screen right).

    kind: "fist" (curled fingers, thumb on top), "open" (flat palm, fingers together),
    "pinch" (holding something thin between thumb and fingers). side mirrors the thumb."""
    x, y = p
    g = []
    if kind == "open":
        g.append(shape(f"M{-r * 0.9:.1f} {-r * 0.75:.1f} C{r * 0.4:.1f} {-r * 1.05:.1f} {r * 1.75:.1f} {-r * 0.8:.1f} "
                       f"{r * 1.75:.1f} 0 C{r * 1.75:.1f} {r * 0.8:.1f} {r * 0.4:.1f} {r * 1.05:.1f} "
                       f"{-r * 0.9:.1f} {r * 0.75:.1f} Z", SKIN, 2))
        g.append(path(f"M{r * 0.5:.1f} {-r * 0.28:.1f} L{r * 1.45:.1f} {-r * 0.3:.1f} "
                      f"M{r * 0.5:.1f} {r * 0.28:.1f} L{r * 1.45:.1f} {r * 0.3:.1f}",
                      stroke=SKIN_SHADE, sw=1.3))
        g.append(shape(f"M{-r * 0.1:.1f} {-side * r * 0.6:.1f} C{r * 0.5:.1f} {-side * r * 1.4:.1f} "
                       f"{r * 1.1:.1f} {-side * r * 1.35:.1f} {r * 0.9:.1f} {-side * r * 0.85:.1f} "
                       f"C{r * 0.6:.1f} {-side * r * 0.6:.1f} {r * 0.3:.1f} {-side * r * 0.4:.1f} "
                       f"{-r * 0.1:.1f} {-side * r * 0.6:.1f} Z", SKIN, 1.8))
    else:
        g.append(shape(f"M{-r * 0.85:.1f} {-r * 0.8:.1f} C{r * 0.3:.1f} {-r * 1.1:.1f} {r * 1.25:.1f} {-r * 0.9:.1f} "
                       f"{r * 1.2:.1f} 0 C{r * 1.25:.1f} {r * 0.95:.1f} {r * 0.3:.1f} {r * 1.1:.1f} "
                       f"{-r * 0.85:.1f} {r * 0.8:.1f} Z", SKIN, 2))
        # the curled fingers
        g.append(path(f"M{r * 0.75:.1f} {-r * 0.45:.1f} Q{r * 0.45:.1f} {-r * 0.15:.1f} {r * 0.8:.1f} {r * 0.05:.1f} "
                      f"M{r * 0.8:.1f} {r * 0.05:.1f} Q{r * 0.45:.1f} {r * 0.35:.1f} {r * 0.75:.1f} {r * 0.55:.1f}",
                      stroke=SKIN_SHADE, sw=1.4))
        tx = r * (0.55 if kind == "pinch" else 0.2)
        g.append(shape(f"M{-r * 0.3:.1f} {-side * r * 0.55:.1f} C{tx:.1f} {-side * r * 1.25:.1f} "
                       f"{tx + r * 0.75:.1f} {-side * r * 1.1:.1f} {tx + r * 0.6:.1f} {-side * r * 0.55:.1f} "
                       f"C{tx + r * 0.3:.1f} {-side * r * 0.3:.1f} {r * 0.1:.1f} {-side * r * 0.25:.1f} "
                       f"{-r * 0.3:.1f} {-side * r * 0.55:.1f} Z", SKIN, 1.8))
    return f'<g transform="translate({x:.1f} {y:.1f}) rotate({ang:.1f})">{"".join(g)}</g>'


def sleeve_arm(shoulder, hand_at, sleeve, bend=1, width=21, l1=56, l2=54, stripe=None, cuff=None,
               kind="fist", hand_r=8.5, thumb=1, draw_hand=True, hand_ang=None):
    """An arm in a sleeve from the shoulder to the hand: a rounded upper arm, an elbow that
    bends smoothly, a forearm a little narrower than the upper arm, a cuff band at the wrist
    and a drawn hand. Returns (svg, elbow, hand angle)."""
    s, h = shoulder, hand_at
    e = ik(s, h, l1, l2, bend)
    fx, fy = _unit(h[0] - e[0], h[1] - e[1])
    ang = math.degrees(math.atan2(fy, fx)) if hand_ang is None else hand_ang
    w = (h[0] - fx * hand_r * 0.55, h[1] - fy * hand_r * 0.55)     # the wrist, under the hand
    ux, uy = _unit(e[0] - s[0], e[1] - s[1])
    lu = math.hypot(e[0] - s[0], e[1] - s[1])
    lf = math.hypot(w[0] - e[0], w[1] - e[1])
    k1, k2 = min(lu * 0.4, 16), min(lf * 0.4, 16)
    p1 = (e[0] - ux * k1, e[1] - uy * k1)
    p2 = (e[0] + fx * k2, e[1] + fy * k2)
    upper = f"M{s[0]:.1f} {s[1]:.1f} L{p1[0]:.1f} {p1[1]:.1f} Q{e[0]:.1f} {e[1]:.1f} {p2[0]:.1f} {p2[1]:.1f}"
    fore = f"M{p2[0]:.1f} {p2[1]:.1f} L{w[0]:.1f} {w[1]:.1f}"
    wf = width - 3
    ow = 2.2
    out = [path(upper, stroke=OUTLINE, sw=width + ow * 2), path(fore, stroke=OUTLINE, sw=wf + ow * 2),
           path(upper, stroke=sleeve, sw=width), path(fore, stroke=sleeve, sw=wf)]
    # a soft fold on the inside of the elbow
    mx, my = (s[0] + w[0]) / 2, (s[1] + w[1]) / 2
    ox, oy = _unit(e[0] - mx, e[1] - my)
    if math.hypot(e[0] - mx, e[1] - my) > 6:
        ix, iy = e[0] - ox * width * 0.32, e[1] - oy * width * 0.32
        out.append(path(f"M{ix - ux * 5:.1f} {iy - uy * 5:.1f} Q{ix + ox * 2:.1f} {iy + oy * 2:.1f} "
                        f"{ix + fx * 5:.1f} {iy + fy * 5:.1f}", stroke=mix(sleeve, "#000000", 0.2), sw=1.6))
    else:
        ox, oy = -fy * bend, fx * bend
    if stripe:   # the white stripe down the outer side of the sleeve
        o = width * 0.3
        d = (f"M{s[0] + ox * o:.1f} {s[1] + oy * o:.1f} L{p1[0] + ox * o:.1f} {p1[1] + oy * o:.1f} "
             f"Q{e[0] + ox * o:.1f} {e[1] + oy * o:.1f} {p2[0] + ox * o * 0.85:.1f} {p2[1] + oy * o * 0.85:.1f} "
             f"L{w[0] - fx * 6 + ox * o * 0.75:.1f} {w[1] - fy * 6 + oy * o * 0.75:.1f}")
        out.append(path(d, stroke=stripe, sw=3.2))
    if cuff:
        c0 = (w[0] - fx * 7, w[1] - fy * 7)
        out.append(limb(f"M{c0[0]:.1f} {c0[1]:.1f} L{w[0]:.1f} {w[1]:.1f}", cuff, wf - 1, ow=1.8))
    if draw_hand:
        out.append(hand(h, ang, hand_r, kind, thumb))
    return "".join(out), e, ang


def pose_arm(name, shoulder, hand_at, bend=1, kind="fist", thumb=1, draw_hand=True, hand_ang=None,
             l1=None, l2=None):
    """An arm in the heroine's own sleeve."""
    if name == "aya":
        return sleeve_arm(shoulder, hand_at, ORANGE, bend, 21, l1 or 56, l2 or 54, stripe="#ffffff",
                          cuff=ORANGE_D, kind=kind, thumb=thumb, draw_hand=draw_hand, hand_ang=hand_ang)
    if name == "yuiko":
        return sleeve_arm(shoulder, hand_at, PINK, bend, 22, l1 or 54, l2 or 54, cuff=PINK_L, kind=kind,
                          hand_r=8, thumb=thumb, draw_hand=draw_hand, hand_ang=hand_ang)
    return sleeve_arm(shoulder, hand_at, GREEN, bend, 22, l1 or 54, l2 or 52, cuff=GREEN_D, kind=kind,
                      thumb=thumb, draw_hand=draw_hand, hand_ang=hand_ang)


# --- upper bodies (neck to hips), as in the standing pictures -----------------------------

def neck():
    return (shape("M140 136 L160 136 L161 176 L139 176 Z", SKIN, 2) +
            path("M140 150 Q150 158 160 150 L160 142 L140 142 Z", SKIN_SHADE))


def aya_torso(shorts=True):
    t = [neck()]
    if shorts:
        t.append(shape("M96 292 L204 292 L210 346 L160 346 L150 326 L140 346 L90 346 Z", SHORTS, 2))
        t.append(path("M96 338 L138 338 M162 338 L206 338", stroke="#f6ecd8", sw=2))
    t += [shape("M94 194 C98 178 116 170 136 168 L164 168 C184 170 202 178 206 194 "
                "L208 298 C190 304 110 304 92 298 Z", ORANGE, 2),
          shape("M136 168 L150 204 L164 168 Z", "#ffffff", 1.8),
          path("M150 204 L150 300", stroke=ORANGE_D, sw=2.2),
          path("M93 290 C110 296 190 296 207 290", stroke=ORANGE_D, sw=5)]
    for s in (-1, 1):
        t.append(shape(f"M{150 + s * 14} 166 L{150 + s * 24} 170 L{150 + s * 14} 194 L{150 + s * 7} 176 Z",
                       ORANGE_D, 1.6))
    t.append(path("M140 172 Q150 214 160 172", stroke="#3d4f7a", sw=1.6))
    t.append(circle(150, 212, 4, "#c9ced8", f'stroke="{OUTLINE}" stroke-width="1.4"'))
    return "".join(t)


def yuiko_torso(skirt=True):
    t = [neck()]
    if skirt:
        t.append(shape("M96 284 L204 284 L224 352 L76 352 Z", PINK_L, 2))
        t.append(path("M120 290 L110 350 M150 290 L150 350 M180 290 L190 350", stroke=PINK_D, sw=1.4))
    t += [shape("M96 194 C100 178 118 170 136 168 L164 168 C182 170 200 178 204 194 L206 290 L94 290 Z", PINK, 2),
          shape("M150 170 C138 170 126 172 120 182 C128 194 144 192 150 178 Z", "#ffffff", 1.6),
          shape("M150 170 C162 170 174 172 180 182 C172 194 156 192 150 178 Z", "#ffffff", 1.6),
          circle(150, 186, 3.2, "#e0607e")]
    return "".join(t)


def shizuka_torso(skirt_to=440):
    t = [neck()]
    if skirt_to:
        t.append(shape(f"M106 292 L194 292 L{194 + (skirt_to - 292) * 0.19:.0f} {skirt_to} "
                       f"L{106 - (skirt_to - 292) * 0.19:.0f} {skirt_to} Z", SLATE, 2))
        t.append(path(f"M130 300 L{130 - (skirt_to - 300) * 0.07:.0f} {skirt_to} M170 300 "
                      f"L{170 + (skirt_to - 300) * 0.07:.0f} {skirt_to} M150 300 L150 {skirt_to}",
                      stroke=SLATE_D, sw=1.5))
    t += [shape("M120 168 L180 168 L186 300 L114 300 Z", "#fbf3e2", 2),
          shape("M138 166 L150 186 L138 192 L126 172 Z", "#ffffff", 1.6),
          shape("M162 166 L150 186 L162 192 L174 172 Z", "#ffffff", 1.6),
          path("M150 186 L150 196", stroke=OUTLINE, sw=1)]
    for s in (-1, 1):
        sx = lambda x: 150 + s * (150 - x)  # noqa: E731
        t.append(shape(f"M{sx(96)} 194 C{sx(100)} 178 {sx(116)} 170 {sx(134)} 168 L{sx(140)} 194 "
                       f"L{sx(136)} 304 L{sx(90)} 304 C{sx(88)} 262 {sx(90)} 222 {sx(96)} 194 Z", GREEN, 2))
        t.append(path(f"M{sx(137)} 216 l0 0 M{sx(137)} 246 l0 0 M{sx(137)} 276 l0 0", stroke=GREEN_D, sw=5))
        t.append(path(f"M{sx(92)} 296 L{sx(136)} 296", stroke=GREEN_D, sw=3))
    return "".join(t)


TORSO = {"aya": aya_torso, "yuiko": yuiko_torso, "shizuka": shizuka_torso}


def back_hair(name, expr, bx=0.0, by=0.0, tilt=0.0, swing=0.0, hx=0.0):
    inner = aya_back(expr, swing) if name == "aya" else head_back(name, expr)
    return (f'<g transform="translate({bx:.2f} {by:.2f})"><g transform="translate({50 + hx:.2f} 8) '
            f'rotate({tilt:.2f} 100 140)">{inner}</g></g>')


def face(name, expr, bx=0.0, by=0.0, tilt=0.0, hx=0.0):
    return head_front(name, expr, 150 + bx + hx, 108 + by, tilt)


def glasses_on(bx=0.0, by=0.0, tilt=0.0, hx=0.0, u="yuiko_normal"):
    """Yuiko's round glasses on a head placed like `face`: the standing picture's own glasses
    when chars.py has them, else the thin dark-rose round frames of figure.py."""
    cx, cy = 150 + bx + hx, 108 + by
    make = getattr(chars, "glasses", None)
    if make is not None:
        try:
            inner = make(u)
        except TypeError:
            inner = None
        if inner:
            return (f'<g transform="translate({cx - 100:.2f} {cy - 100:.2f}) rotate({tilt:.2f} 100 140)">'
                    f'{inner}</g>')
    import figure
    return figure.glasses(cx, cy, tilt)


def moved(svg, bx=0.0, by=0.0, rot=0.0, pivot=(150, 300)):
    """Shifts (and turns round a pivot) a part of the figure."""
    return (f'<g transform="translate({bx:.2f} {by:.2f}) rotate({rot:.2f} {pivot[0]} {pivot[1]})">'
            f'{svg}</g>')


def rot_point(p, rot, pivot=(150, 300), bx=0.0, by=0.0):
    """Where figure point p goes under moved(..., bx, by, rot, pivot)."""
    a = math.radians(rot)
    x, y = p[0] - pivot[0], p[1] - pivot[1]
    return (pivot[0] + x * math.cos(a) - y * math.sin(a) + bx, pivot[1] + x * math.sin(a) + y * math.cos(a) + by)


# --- legs --------------------------------------------------------------------------------

def sneaker(foot, side=1, shoe="#ffffff", line="#f08a3c", w=1.0):
    x, y = foot
    return (shape(f"M{x - 14 * w + side * 3:.1f} {y + 2:.1f} C{x - 14 * w + side * 3:.1f} {y - 12:.1f} "
                  f"{x + 14 * w + side * 3:.1f} {y - 12:.1f} {x + 15 * w + side * 6:.1f} {y + 4:.1f} "
                  f"L{x + 15 * w + side * 6:.1f} {y + 9:.1f} L{x - 15 * w + side * 3:.1f} {y + 9:.1f} Z", shoe, 2) +
            path(f"M{x - 13 * w + side * 3:.1f} {y + 5:.1f} L{x + 14 * w + side * 6:.1f} {y + 5:.1f}",
                 stroke=line, sw=2.5))


def bare_leg(hip, foot, bend=1, width=26, l1=92, l2=92, sock="#ffffff", shoe="#ffffff", line="#f08a3c",
             knee=None):
    k = knee or ik(hip, foot, l1, l2, bend)
    d = (f"M{hip[0]:.1f} {hip[1]:.1f} Q{k[0]:.1f} {k[1]:.1f} {(k[0] + foot[0]) / 2:.1f} "
         f"{(k[1] + foot[1]) / 2:.1f} T{foot[0]:.1f} {foot[1]:.1f}")
    side = -1 if hip[0] < 150 else 1
    return (limb(d, SKIN, width) +
            limb(f"M{foot[0]:.1f} {foot[1] - 16:.1f} L{foot[0]:.1f} {foot[1] - 4:.1f}", sock, width + 1) +
            sneaker(foot, side, shoe, line)), k


def loafer(foot, side=1, c="#6a3f3a"):
    x, y = foot
    return shape(f"M{x - 13 + side * 2:.1f} {y + 1:.1f} C{x - 13:.1f} {y - 9:.1f} {x + 13:.1f} {y - 9:.1f} "
                 f"{x + 14 + side * 4:.1f} {y + 3:.1f} L{x + 14 + side * 4:.1f} {y + 8:.1f} "
                 f"L{x - 13 + side * 2:.1f} {y + 8:.1f} Z", c, 2)


# --- small props ---------------------------------------------------------------------------

def paper(corners, fill=PAPER, lines=0, line_c="#b9ad9c", sw=2):
    """A sheet of paper given by its four corners (top-left, top-right, bottom-right, bottom-left),
    with `lines` lines of writing."""
    d = "M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in corners) + " Z"
    out = [shape(d, fill, sw)]
    (ax, ay), (bx, by), (cx, cy), (dx, dy) = corners
    for k in range(lines):
        t = (k + 1.2) / (lines + 1.4)
        lx0, ly0 = ax + (dx - ax) * t, ay + (dy - ay) * t
        lx1, ly1 = bx + (cx - bx) * t, by + (cy - by) * t
        u0, u1 = 0.14, 0.86 - (0.3 if k == lines - 1 else 0.0)
        out.append(path(f"M{lx0 + (lx1 - lx0) * u0:.1f} {ly0 + (ly1 - ly0) * u0:.1f} "
                        f"L{lx0 + (lx1 - lx0) * u1:.1f} {ly0 + (ly1 - ly0) * u1:.1f}", stroke=line_c, sw=1.6))
    return "".join(out)


def navy_sleeve(tip, ang, length=260, width=34, kind="open", thumb=1, hand_r=10):
    """The player's forearm in the navy jacket reaching in from outside the picture to `tip`
    (the hand), along direction `ang` (degrees, the way the fingers point)."""
    a = math.radians(ang)
    fx, fy = math.cos(a), math.sin(a)
    w = (tip[0] - fx * hand_r * 0.6, tip[1] - fy * hand_r * 0.6)
    s = (w[0] - fx * length, w[1] - fy * length)
    d = f"M{s[0]:.1f} {s[1]:.1f} L{w[0] - fx * 8:.1f} {w[1] - fy * 8:.1f}"
    c = f"M{w[0] - fx * 12:.1f} {w[1] - fy * 12:.1f} L{w[0] - fx * 3:.1f} {w[1] - fy * 3:.1f}"
    return (limb(d, NAVY, width) + limb(c, "#f6ecd8", width - 8, ow=1.8) +
            path(f"M{s[0] - fy * width * 0.28:.1f} {s[1] + fx * width * 0.28:.1f} "
                 f"L{w[0] - fx * 16 - fy * width * 0.28:.1f} {w[1] - fy * 16 + fx * width * 0.28:.1f}",
                 stroke=NAVY_D, sw=2.2) +
            hand(tip, ang, hand_r, kind, thumb))
