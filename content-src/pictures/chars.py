"""The three heroines: one parametric head (expressions) and one body per heroine.

Head coordinates: a 200 x 200 box, face centre (100, 100), chin at y 146.
Body coordinates: the 300 x 380 standing picture, head placed with its centre at (150, 108).
"""

import math

from lib import (OUTLINE, circle, ellipse, limb, lin, mix, path, shape, rect, star)

SKIN = "#ffe6d5"
SKIN_SHADE = "#f4c7b0"
LASH = "#3a2632"

HEROINES = {
    "shizuka": dict(hair="#2f2c42", hair_hi="#5a5680", iris="#35604f", iris_light="#8cc2a6",
                    tint="#dbe8d3", tint2="#9dbb93", accent="#7c9a72"),
    "aya": dict(hair="#c08a55", hair_hi="#ebc08c", iris="#a85a1c", iris_light="#f5b860",
                tint="#ffe2c4", tint2="#f7a86a", accent="#f08a3c"),
    "yuiko": dict(hair="#8a5560", hair_hi="#c9909a", iris="#8f4262", iris_light="#eb9ab6",
                  tint="#fbdde6", tint2="#f2a5bb", accent="#f4a7b9"),
}

# expression -> (eyes, mouth, brows, blush strength[, extras]); the optional fifth field is a
# tuple of small marks drawn with the face: "lines" (blush strokes), "tear", "puff" (puffed
# cheek), "vein" (the little cross mark of a huff), "sparks" (bursts of laughter by the head).
EXPRESSIONS = {
    "normal": ("open", "soft", "normal", 0.28),
    "smile": ("closed", "small_open", "happy", 0.4),
    "laugh": ("joy", "laugh", "happy", 0.55, ("sparks",)),
    "shy": ("shy", "wavy", "worried", 0.7, ("lines",)),
    "sad": ("sad", "frown", "sad", 0.18, ("tear",)),
    "surprised": ("wide", "o", "raised", 0.22),
    "cross": ("cross", "pout", "angry", 0.5, ("puff", "vein")),
}
# the seven looks every heroine has a face picture for
FACE_EXPRESSIONS = ("normal", "smile", "laugh", "shy", "sad", "surprised", "cross")
# each heroine smiles her own way: (eyes, mouth) replacing those of "smile"
SMILE_BY_HEROINE = {"shizuka": ("gentle", "soft_wide"), "aya": ("closed", "open_smile"),
                    "yuiko": ("closed", "small_open")}
# who wears glasses when a picture does not say otherwise
GLASSES_BY_DEFAULT = {"yuiko": True}
FRAME = "#8a3f55"


def _uid(name, expr):
    return f"{name}_{expr}"


def defs(name, expr):
    h = HEROINES[name]
    u = _uid(name, expr)
    return (lin(f"iris_{u}", [(0, mix(h["iris"], "#000000", 0.35)), (0.55, h["iris"]), (1, h["iris_light"])]) +
            lin(f"hair_{u}", [(0, h["hair_hi"]), (0.35, h["hair"]), (1, mix(h["hair"], "#000000", 0.15))]))


# Open-eye looks: (iris shift x, iris shift y, upper lid at the inner end, at the outer end,
# iris scale). The lid values lower the lash line from its open position (pixels).
_OPEN_EYES = {
    "open": (0.0, 0.0, 0.0, 0.0, 1.0),
    "wide": (0.0, 0.0, -2.0, -2.0, 0.8),
    "shy": (-2.2, 0.0, 3.5, 3.5, 1.0),
    "gentle": (0.0, 0.0, 0.0, 0.0, 1.0),
    "sad": (0.0, 2.6, 3.0, 5.5, 0.95),
    "cross": (0.0, 0.6, 6.0, 2.6, 0.9),
}


def _eye(cx, cy, side, kind, name, u):
    h = HEROINES[name]
    out = []
    if kind in _OPEN_EYES:
        look, ly, lid_in, lid_out, sc = _OPEN_EYES[kind]
        ry = 11.5 if kind == "wide" else 10
        out.append(ellipse(cx, cy + 1, 9, ry, "#ffffff"))
        irx, iry = (5.4, 7.0) if kind == "wide" else (6.8 * sc, 9.0 * sc)
        iy = cy + 2 + ly
        out.append(ellipse(cx + look, iy, irx, iry, f"url(#iris_{u})"))
        out.append(ellipse(cx + look, iy + 0.6, irx * 0.47, iry * 0.5, mix(h["iris"], "#000000", 0.55)))
        out.append(circle(cx + look + 2.4, iy - 4.2, 2.5 if kind != "wide" else 2.0, "#ffffff"))
        out.append(circle(cx + look - 2.6, iy + 3.5, 1.2, "#ffffff", 'opacity="0.9"'))
        top = cy - 6
        inner, outer = cx - side * 9.5, cx + side * 10.5
        yi, yo = top + 1.5 + lid_in, top + 0.5 + lid_out
        ym = top - 7 + (lid_in + lid_out) / 2
        if lid_in > 0 or lid_out > 0:  # lowered lid: skin over the top of the eye
            out.append(path(f"M{cx - side * 12} {cy - 13} L{cx + side * 13} {cy - 13} L{cx + side * 13} {yo - 0.5} "
                            f"L{outer} {yo} Q{cx} {ym + 1} {inner} {yi} L{cx - side * 12} {yi} Z", SKIN))
        out.append(path(f"M{inner} {yi} Q{cx} {ym} {outer} {yo} L{outer + side * 2.5} {yo + 2}",
                        stroke=LASH, sw=3.2))
        if kind == "gentle":  # smiling lower lid covering the bottom of the eye
            out.append(path(f"M{cx - 11} {cy + 13} L{cx - 11} {cy + 8} Q{cx} {cy + 1} {cx + 11} {cy + 8} "
                            f"L{cx + 11} {cy + 13} Z", SKIN))
            out.append(path(f"M{cx - 8} {cy + 7.5} Q{cx} {cy + 2} {cx + 8} {cy + 7.5}", stroke=LASH, sw=1.6))
        elif kind == "sad":  # brimming lower lid
            out.append(path(f"M{cx - 7} {cy + 10.6} Q{cx} {cy + 12.6} {cx + 7} {cy + 10.6}", stroke="#9fd4ef", sw=2.2))
            out.append(path(f"M{cx - 5} {cy + 11.8} Q{cx} {cy + 13} {cx + 5} {cy + 11.8}", stroke=LASH, sw=1.1,
                            extra='opacity="0.6"'))
        else:
            out.append(path(f"M{cx - 5} {cy + 11.8} Q{cx} {cy + 13} {cx + 5} {cy + 11.8}", stroke=LASH, sw=1.1,
                            extra='opacity="0.6"'))
    elif kind == "closed":
        out.append(path(f"M{cx - 9} {cy + 4} Q{cx} {cy - 8} {cx + 9} {cy + 4}", stroke=LASH, sw=3.2))
        out.append(path(f"M{cx + side * 9} {cy + 4} l{side * 3} 1.5", stroke=LASH, sw=2))
    elif kind == "joy":  # squeezed shut with laughter: pointed arcs, higher than a smile's
        out.append(path(f"M{cx - 9.5} {cy + 4.5} Q{cx - 4} {cy - 2} {cx} {cy - 7} Q{cx + 4} {cy - 2} {cx + 9.5} {cy + 4.5}",
                        stroke=LASH, sw=3.6))
        out.append(path(f"M{cx + side * 11} {cy + 1} l{side * 3.5} -1.5 M{cx + side * 11} {cy + 5} l{side * 3.8} 0.8",
                        stroke=LASH, sw=1.5))
    return "".join(out)


def _brow(cx, cy, side, kind, color):
    y = cy - 15
    ix, ox = cx - side * 8, cx + side * 8
    if kind == "raised":
        return path(f"M{cx - 8} {y - 4} Q{cx} {y - 9} {cx + 8} {y - 4}", stroke=color, sw=2.2)
    if kind == "worried":  # inner end up
        return path(f"M{ix} {y - 3} Q{cx} {y - 2} {ox} {y + 1.5}", stroke=color, sw=2.2)
    if kind == "sad":  # inner end well up, the whole brow sagging outwards
        return path(f"M{ix} {y - 5} Q{cx + side * 1} {y - 3.5} {ox + side * 1} {y + 3}", stroke=color, sw=2.3)
    if kind == "angry":  # inner end pulled down towards the nose
        return path(f"M{ix + side * 1} {y + 4.5} Q{cx} {y + 0.5} {ox} {y - 3}", stroke=color, sw=2.8)
    if kind == "happy":
        return path(f"M{cx - 8} {y - 1} Q{cx} {y - 6} {cx + 8} {y - 1}", stroke=color, sw=2.2)
    return path(f"M{cx - 8} {y} Q{cx} {y - 3.5} {cx + 8} {y - 0.5}", stroke=color, sw=2.2)


def _mouth(kind):
    if kind == "soft":
        return path("M94.5 126 Q100 130 105.5 126", stroke=LASH, sw=1.8)
    if kind == "soft_wide":
        return path("M93 125 Q100 131.5 107 125", stroke=LASH, sw=1.9)
    if kind == "open_smile":
        return (shape("M91.5 123.5 Q100 124.5 108.5 123.5 Q107 136 100 136 Q93 136 91.5 123.5 Z", "#b8434f", 1.6, LASH) +
                path("M94.5 131.5 Q100 128 105.5 131.5 Q103 135 100 135 Q97 135 94.5 131.5 Z", "#f08a93") +
                path("M93 124.3 L107 124.3 L106 126.6 L94 126.6 Z", "#ffffff"))
    if kind == "laugh":  # wide open, laughing out loud
        return (shape("M88 121.5 Q100 124 112 121.5 Q111 140 100 140 Q89 140 88 121.5 Z", "#a83a48", 1.7, LASH) +
                path("M92.5 134 Q100 128.5 107.5 134 Q105 139 100 139 Q95 139 92.5 134 Z", "#f08a93") +
                path("M89.8 122.6 Q100 124.6 110.2 122.6 L109.3 125.6 Q100 127.2 90.7 125.6 Z", "#ffffff"))
    if kind == "small_open":
        return (shape("M95 125 Q100 125.8 105 125 Q104 131.5 100 131.5 Q96 131.5 95 125 Z", "#b8434f", 1.4, LASH) +
                path("M97 129.5 Q100 127.8 103 129.5 Q101.5 131 100 131 Q98.5 131 97 129.5 Z", "#f08a93"))
    if kind == "o":
        return shape("M100 123 C104 123 105 126.5 105 128.5 C105 131.5 103 133 100 133 C97 133 95 131.5 95 128.5 "
                     "C95 126.5 96 123 100 123 Z", "#a83a48", 1.4, LASH)
    if kind == "wavy":
        return path("M94.5 127.5 q2.75 -2.4 5.5 0 t5.5 0", stroke=LASH, sw=1.7)
    if kind == "frown":  # small and turned down, lips pressed
        return path("M94.5 130 Q100 125 105.5 130", stroke=LASH, sw=1.8)
    if kind == "pout":  # pushed-out lips, pulled to one side
        return (shape("M96.5 128.5 Q99 124.6 102.5 126.2 Q106 124.8 107 128.2 Q104.5 130.6 101.5 129.4 "
                      "Q98.8 130.6 96.5 128.5 Z", "#e07a88", 1.3, LASH))
    return ""


def _marks(extras, side_puff=1):
    """Small marks of an expression, in head coordinates (see EXPRESSIONS)."""
    out = []
    if "lines" in extras:
        for s in (-1, 1):
            for k in range(3):
                x = 100 + s * (16 + k * 4.5)
                out.append(path(f"M{x + 1.5} 113 l-3 6", stroke="#e06a80", sw=1.2))
    if "puff" in extras:  # one cheek blown out
        s = side_puff
        out.append(ellipse(100 + s * 22, 118, 10, 6.5, "#ff8fa3", 'opacity="0.45"'))
        out.append(path(f"M{100 + s * 16} 115 Q{100 + s * 24} 112 {100 + s * 30} 116.5", stroke="#ffffff", sw=1.6,
                        extra='opacity="0.85"'))
    if "tear" in extras:  # a drop about to fall from the outer corner
        x = 100 + 17 + 8
        out.append(path(f"M{x} 110 Q{x + 3.6} 116 {x + 3.6} 118.5 A3.6 3.6 0 0 1 {x - 3.6} 118.5 Q{x - 3.6} 116 {x} 110 Z",
                        "#bfe6f8", "#6aa8cf", 1.1))
        out.append(circle(x - 1.2, 118, 1, "#ffffff"))
    return "".join(out)


def _marks_over(extras, color="#f08a3c"):
    """Marks drawn over the hair: the huff mark and bursts of laughter."""
    out = []
    if "vein" in extras:
        out.append(_vein())
    if "sparks" in extras:  # little bursts of laughter beside the head
        for s in (-1, 1):
            x = 100 + s * 52
            out.append(path(f"M{x} 64 l{s * 6} -7 M{x + s * 3} 76 l{s * 9} -1 M{x} 88 l{s * 6} 6",
                            stroke="#ffffff", sw=4.4))
            out.append(path(f"M{x} 64 l{s * 6} -7 M{x + s * 3} 76 l{s * 9} -1 M{x} 88 l{s * 6} 6",
                            stroke=color, sw=2.2))
    return "".join(out)


def _vein(x=136, y=52):
    """The cross-shaped mark of a huff, drawn on the hair above a temple."""
    arcs = []
    for k in range(4):
        a = k * 90 + 45
        arcs.append(f'<path d="M-1.5 -7 Q-1.5 -2 -6.5 -1.5" transform="rotate({a} 0 0)"/>')
    return (f'<g transform="translate({x} {y})" fill="none" stroke-linecap="round">'
            f'<g stroke="#ffffff" stroke-width="5.5">{"".join(arcs)}</g>'
            f'<g stroke="#e0405e" stroke-width="2.6">{"".join(arcs)}</g></g>')


def glasses(u=None, color=FRAME):
    """Yuiko's round glasses in head coordinates (lenses on the eyes at (83, 100) and (117, 100)).

    Drawn over the eyes and under the fringe: a faint lens tint, a thin dark-rose rim, the bridge,
    the temples running to the ears and a small shine kept on the rim, clear of the pupils.
    """
    out = []
    for s in (-1, 1):
        x = 100 + s * 17
        out.append(circle(x, 101, 13.5, "#e6f4fb", 'opacity="0.2"'))
        out.append(path(f"M{x - 11.6} {96.2} A12.2 12.2 0 0 1 {x - 6.4} {90.4}", stroke="#ffffff", sw=2.2,
                        extra='opacity="0.85"'))
        out.append(path(f"M{x + 11.2} {106.5} A12.2 12.2 0 0 1 {x + 8.2} {110.6}", stroke="#ffffff", sw=1.6,
                        extra='opacity="0.6"'))
        out.append(circle(x, 101, 13.5, "none", f'stroke="{color}" stroke-width="2.2"'))
    out.append(path("M96.5 98.6 Q100 96 103.5 98.6", stroke=color, sw=2.2))
    out.append(path("M69.6 98 L62.5 96.4 M130.4 98 L137.5 96.4", stroke=color, sw=2.2))
    return "".join(out)


def head_back(name, u):
    hair = f"url(#hair_{u})"
    if name == "shizuka":
        return shape("M56 96 C46 48 72 24 100 24 C128 24 154 48 144 96 C150 140 156 196 150 236 "
                     "C128 244 72 244 50 236 C44 196 52 140 58 96 Z", hair, 2.2)
    if name == "aya":
        tail = shape("M124 46 C154 30 184 52 178 92 C175 116 182 134 192 150 C168 150 152 132 150 108 "
                     "C149 86 144 68 126 62 Z", hair, 2.2)
        tie = ellipse(134, 52, 7, 9, "#f08a3c", f'stroke="{OUTLINE}" stroke-width="1.8" transform="rotate(-35 134 52)"')
        back = shape("M56 98 C48 50 72 26 100 26 C128 26 152 50 144 98 C144 116 138 128 130 132 "
                     "L70 132 C62 128 56 116 58 98 Z", hair, 2.2)
        return tail + back + tie
    return shape("M54 96 C46 48 72 24 100 24 C128 24 154 48 146 96 C146 120 150 136 144 148 "
                 "C130 152 118 146 112 140 L88 140 C82 146 70 152 56 148 C50 136 54 120 56 96 Z", hair, 2.2)


BANG_TIPS = {
    "shizuka": [(144, 106), (138, 86), (130, 72), (123, 88), (112, 68), (102, 86), (92, 66), (82, 86), (74, 70),
                (66, 90), (56, 106)],
    "aya": [(144, 102), (140, 80), (133, 64), (126, 84), (117, 60), (106, 80), (98, 58), (88, 78), (80, 60),
            (70, 82), (64, 70), (56, 102)],
    "yuiko": [(145, 102), (140, 82), (134, 74), (127, 84), (118, 74), (109, 84), (100, 74), (91, 84), (82, 74),
              (73, 84), (64, 80), (55, 102)],
}


def head_front(name, u):
    h = HEROINES[name]
    hair = f"url(#hair_{u})"
    tips = BANG_TIPS[name]
    x0, y0 = tips[0]
    x1, y1 = tips[-1]
    d = f"M{x1} {y1} C{x1 - 10} 48 72 24 100 24 C128 24 {x0 + 10} 48 {x0} {y0}"
    prev = (x0, y0)
    for x, y in tips[1:]:
        px, py = prev
        if y > py:  # down to a strand tip: leave steeply, arrive along the strand
            d += f" C{px - (px - x) * 0.1:.1f} {py + (y - py) * 0.5:.1f} {x + (px - x) * 0.35:.1f} {y - (y - py) * 0.2:.1f} {x} {y}"
        else:  # up into the notch between two strands
            d += f" C{px - (px - x) * 0.15:.1f} {py - (py - y) * 0.6:.1f} {x + (px - x) * 0.1:.1f} {y + (py - y) * 0.3:.1f} {x} {y}"
        prev = (x, y)
    d += " Z"
    out = [shape(d, hair, 2.2)]
    # shine on the crown
    out.append(path("M68 46 Q100 30 132 46", stroke=h["hair_hi"], sw=4, extra='opacity="0.55"'))
    out.append(path("M74 52 Q82 45 90 42", stroke="#ffffff", sw=2, extra='opacity="0.35"'))
    if name == "shizuka":
        for s in (-1, 1):
            x = 100 + s * 40
            out.append(shape(f"M{x} 84 C{x - s * 6} 112 {x - s * 2} 150 {x - s * 10} 194 "
                             f"C{x + s * 2} 182 {x + s * 7} 150 {x + s * 6} 118 C{x + s * 6} 102 {x + s * 4} 92 {x} 84 Z",
                             hair, 2))
        # leaf hair clip
        out.append(shape("M128 70 C134 62 144 62 146 66 C142 72 134 74 128 70 Z", "#8fbf7a", 1.6))
        out.append(path("M129 70 L144 65.5", stroke="#5f8f56", sw=1))
    elif name == "aya":
        for s in (-1, 1):
            x = 100 + s * 40
            out.append(shape(f"M{x} 86 C{x - s * 4} 104 {x - s * 2} 122 {x + s * 4} 134 "
                             f"C{x + s * 6} 118 {x + s * 6} 100 {x + s * 4} 90 Z", hair, 2))
    else:
        for s in (-1, 1):
            x = 100 + s * 42
            out.append(shape(f"M{x} 90 C{x - s * 4} 110 {x - s * 2} 132 {x + s * 8} 148 "
                             f"C{x + s * 8} 132 {x + s * 8} 110 {x + s * 6} 94 Z", hair, 2))
        # two crossed pink hair pins
        out.append(rect(64, 66, 18, 5, "#f28aa6", 2.5, f'stroke="{OUTLINE}" stroke-width="1.3" transform="rotate(-28 73 68)"'))
        out.append(rect(64, 66, 18, 5, "#ffc1d1", 2.5, f'stroke="{OUTLINE}" stroke-width="1.3" transform="rotate(22 73 68)"'))
    return "".join(out)


_glasses = glasses  # head() takes a keyword of the same name


def wears_glasses(name, glasses_=None):
    return GLASSES_BY_DEFAULT.get(name, False) if glasses_ is None else bool(glasses_)


def head(name, expr, glasses=None):
    """Everything of the head except the back hair (drawn behind the body).

    glasses: None draws the heroine's usual look (Yuiko wears hers), True or False forces it.
    """
    h = HEROINES[name]
    u = _uid(name, expr)
    eyes, mouth, brows, blush, *rest = EXPRESSIONS[expr]
    extras = rest[0] if rest else ()
    if expr == "smile":
        eyes, mouth = SMILE_BY_HEROINE[name]
    out = []
    # ears and face
    for s in (-1, 1):
        out.append(ellipse(100 + s * 38.5, 100, 5.5, 8.5, SKIN, f'stroke="{OUTLINE}" stroke-width="1.8"'))
    out.append(shape("M62 86 C62 58 80 44 100 44 C120 44 138 58 138 86 C138 116 124 138 100 146 "
                     "C76 138 62 116 62 86 Z", SKIN, 2))
    # shade under the fringe
    out.append(path("M64 84 Q100 96 136 84 L136 78 Q100 88 64 78 Z", SKIN_SHADE, extra='opacity="0.6"'))
    # blush
    out.append(ellipse(79, 116, 8, 4, "#ff8fa3", f'opacity="{blush}"'))
    out.append(ellipse(121, 116, 8, 4, "#ff8fa3", f'opacity="{blush}"'))
    out.append(_marks(extras))
    # eyes, nose, mouth, then the brows: over the rims of the glasses, so they still speak
    for s in (-1, 1):
        out.append(_eye(100 + s * 17, 100, s, eyes, name, u))
    out.append(path("M100.5 112 l-1.2 3.6", stroke="#d49a86", sw=1.5))
    out.append(_mouth(mouth))
    if wears_glasses(name, glasses):
        out.append(_glasses(u))
    for s in (-1, 1):
        out.append(_brow(100 + s * 17, 100, s, brows, mix(h["hair"], "#000000", 0.2)))
    out.append(head_front(name, u))
    out.append(_marks_over(extras, mix(h["accent"], "#000000", 0.1)))
    return "".join(out)


# --- bodies ------------------------------------------------------------------------

def _hand(x, y, r=8.5):
    return circle(x, y, r, SKIN, f'stroke="{OUTLINE}" stroke-width="2"')


def _fist(x, y, side, r=9.5):
    """A clenched fist, knuckles towards us: the four curled fingers and the thumb folded over them."""
    fingers = " ".join(f"M{x + k * r * 0.4:.1f} {y - r * 0.74:.1f} L{x + k * r * 0.42:.1f} {y - r * 0.05:.1f}"
                       for k in (-1, 0, 1))
    tx0, tx1 = x - side * r * 0.95, x + side * r * 0.35
    thumb = (f"M{tx0:.1f} {y - r * 0.1:.1f} Q{(tx0 + tx1) / 2:.1f} {y - r * 0.25:.1f} {tx1:.1f} {y + r * 0.05:.1f} "
             f"Q{tx1 + side * r * 0.25:.1f} {y + r * 0.4:.1f} {tx1 - side * r * 0.1:.1f} {y + r * 0.55:.1f} "
             f"Q{(tx0 + tx1) / 2:.1f} {y + r * 0.55:.1f} {tx0 + side * r * 0.1:.1f} {y + r * 0.45:.1f} Z")
    return (ellipse(x, y, r, r * 0.92, SKIN, f'stroke="{OUTLINE}" stroke-width="2"') +
            path(fingers, stroke=OUTLINE, sw=1.2) + shape(thumb, SKIN, 1.3))


def _grip(x, y, side, r=8.5):
    """A hand curled over the edge of something held: the fingers show as three creases."""
    out = circle(x, y, r, SKIN, f'stroke="{OUTLINE}" stroke-width="2"')
    for k in (-1, 0, 1):
        fx = x + k * r * 0.42
        out += path(f"M{fx} {y + r * 0.15} L{fx} {y + r * 0.85}", stroke=OUTLINE, sw=1.1)
    return out


def _neck():
    return (shape("M140 136 L160 136 L161 176 L139 176 Z", SKIN, 2) +
            path("M140 150 Q150 158 160 150 L160 142 L140 142 Z", SKIN_SHADE))


SHIZUKA_GREEN, SHIZUKA_GREEN_D = "#7c9a72", "#5f7d57"
AYA_ORANGE, AYA_ORANGE_D = "#f08a3c", "#cf6a22"
YUIKO_PINK, YUIKO_PINK_D, YUIKO_PINK_L = "#f4a7b9", "#d9839a", "#fbd0dc"
BOOK_RED = "#a04f3f"


def _shizuka_clothes():
    green, green_d = SHIZUKA_GREEN, SHIZUKA_GREEN_D
    out = [shape("M106 292 L194 292 L216 380 L84 380 Z", "#4e5a6a", 2),
           path("M130 300 L124 380 M170 300 L176 380 M150 300 L150 380", stroke="#3e4858", sw=1.5),
           shape("M120 168 L180 168 L186 300 L114 300 Z", "#fbf3e2", 2),
           shape("M138 166 L150 186 L138 192 L126 172 Z", "#ffffff", 1.6),
           shape("M162 166 L150 186 L162 192 L174 172 Z", "#ffffff", 1.6),
           path("M150 186 L150 196", stroke=OUTLINE, sw=1)]
    for s in (-1, 1):
        sx = lambda x: 150 + s * (150 - x)
        out.append(shape(f"M{sx(96)} 194 C{sx(100)} 178 {sx(116)} 170 {sx(134)} 168 L{sx(140)} 194 "
                         f"L{sx(136)} 304 L{sx(90)} 304 C{sx(88)} 262 {sx(90)} 222 {sx(96)} 194 Z", green, 2))
        out.append(path(f"M{sx(136)} 216 l0 0 M{sx(137)} 246 l0 0 M{sx(137)} 276 l0 0", stroke=green_d, sw=5))
        out.append(path(f"M{sx(92)} 296 L{sx(136)} 296", stroke=green_d, sw=3))
    return "".join(out)


def _glass_bookmark(x, y, angle):
    """The glass bookmark: a clear slip with a blue wave sealed inside and a green tassel, its foot at
    (x, y)."""
    return (f'<g transform="translate({x} {y}) rotate({angle})">'
            + path("M0 0 Q-5 6 -3 14 M0 0 Q2 7 5 13", stroke="#5f8f56", sw=1.6)
            + rect(-6, -26, 12, 27, "#d6f0f6", 3, f'stroke="#6aa8bf" stroke-width="1.4" opacity="0.92"')
            + shape("M-4.5 -9 C-4 -14 -1 -17 2 -16 C4 -15.5 4 -13 2.5 -12.5 C4 -11 5 -10 4.5 -9 Z", "#4a93c8", 0.9,
                    "#2f6d8f")
            + path("M-4 -12 q2 -2 4 0", stroke="#e8f6fb", sw=0.9)
            + path("M-3.5 -23 L-3.5 -9", stroke="#ffffff", sw=1.6, extra='opacity="0.9"')
            + circle(0, -2, 1.6, "none", 'stroke="#6aa8bf" stroke-width="1"')
            + "</g>")


def _shizuka_arms(pose):
    green, green_d = SHIZUKA_GREEN, SHIZUKA_GREEN_D
    out = []
    if pose == 2:
        # the book hangs at her side in the left hand, the glass bookmark peeking out of it
        out.append(_glass_bookmark(104, 282, 6))
        out.append(shape("M86 280 L114 278 L120 346 L92 350 Z", BOOK_RED, 2))
        out.append(path("M92 344 L118 341", stroke="#f6ecd8", sw=3))
        out.append(path("M94 300 L112 298 M95 308 L110 306.5", stroke="#e8c27a", sw=1.6))
        out.append(limb("M101 198 C86 228 80 258 84 290", green, 22))
        out.append(path("M76 284 L92 287", stroke=green_d, sw=4))
        out.append(_grip(88, 300, -1))
        return "".join(out)
    for s in (-1, 1):
        x = 150 + s * 49
        out.append(limb(f"M{x} 198 C{x + s * 8} 230 {x + s * 6} 262 {150 + s * 30} 274", green, 22))
        out.append(path(f"M{150 + s * 34} 266 L{150 + s * 26} 282", stroke=green_d, sw=4))
    # the book, held with both hands
    out.append(shape("M116 254 L184 250 L188 300 L120 304 Z", BOOK_RED, 2))
    out.append(path("M121 300 L186 296", stroke="#f6ecd8", sw=3))
    out.append(path("M130 266 L174 263", stroke="#e8c27a", sw=2))
    out.append(path("M140 276 L166 274", stroke="#e8c27a", sw=1.5))
    out.append(_hand(121, 274) + _hand(180, 272))
    return "".join(out)


def _shizuka_front(pose):
    """Pose 2: the right arm folded up, a finger at her chin while she thinks."""
    if pose != 2:
        return ""
    green, green_d = SHIZUKA_GREEN, SHIZUKA_GREEN_D
    arm = "M199 198 C214 226 216 250 206 258 C196 264 184 230 174 180"
    return (limb(arm, green, 22) +
            path("M165 186 L184 180", stroke=green_d, sw=4) +
            limb("M164.5 163 L157.5 151.5", SKIN, 5.5, ow=1.8) +
            circle(169, 170, 8.8, SKIN, f'stroke="{OUTLINE}" stroke-width="2"') +
            path("M161 167 Q163.5 162.5 167 163 M162 172 Q166 175.5 173 174", stroke=OUTLINE, sw=1.2))


def _aya_clothes():
    orange, orange_d = AYA_ORANGE, AYA_ORANGE_D
    out = []
    for s in (-1, 1):  # legs
        out.append(limb(f"M{150 + s * 26} 330 L{150 + s * 28} 384", SKIN, 28))
    out.append(shape("M96 292 L204 292 L210 346 L160 346 L150 326 L140 346 L90 346 Z", "#2f3f6b", 2))
    out.append(path("M96 338 L138 338 M162 338 L206 338", stroke="#f6ecd8", sw=2))
    out.append(shape("M94 194 C98 178 116 170 136 168 L164 168 C184 170 202 178 206 194 "
                     "L208 298 C190 304 110 304 92 298 Z", orange, 2))
    out.append(shape("M136 168 L150 204 L164 168 Z", "#ffffff", 1.8))
    out.append(path("M150 204 L150 300", stroke=orange_d, sw=2.2))
    out.append(path("M93 290 C110 296 190 296 207 290", stroke=orange_d, sw=5))
    for s in (-1, 1):
        out.append(shape(f"M{150 + s * 14} 166 L{150 + s * 24} 170 L{150 + s * 14} 194 L{150 + s * 7} 176 Z",
                         orange_d, 1.6))
    return "".join(out)


def _sleeve(d, color, stripe="#ffffff"):
    return limb(d, color, 22) + path(d, stroke=stripe, sw=3)


def _aya_arms(pose):
    orange = AYA_ORANGE
    out = []
    if pose == 2:
        # right fist punched up beside her head, left hand on the hip
        out.append(_sleeve("M104 198 C84 188 66 172 62 150 C60 132 66 112 72 96", orange))
        out.append(path("M58.4 103.6 L78.2 111", stroke=AYA_ORANGE_D, sw=4))  # cuff
        out.append(_fist(73, 86, -1, 12))
        for a, r1, r2 in ((-160, 18, 27), (-120, 19, 29), (-80, 18, 27)):
            c, s_ = math.cos(math.radians(a)), math.sin(math.radians(a))
            out.append(path(f"M{73 + c * r1:.1f} {86 + s_ * r1:.1f} L{73 + c * r2:.1f} {86 + s_ * r2:.1f}",
                            stroke="#f08a3c", sw=2.6))
        out.append(_sleeve("M198 196 C216 220 222 242 212 262 C204 276 192 282 182 286", orange))
        out.append(_hand(180, 288, 9))
    else:
        # one on the hip, one relaxed
        out.append(_sleeve("M102 196 C84 220 78 242 88 262 C96 276 108 282 118 286", orange))
        out.append(_sleeve("M198 196 C210 230 214 262 210 292", orange))
        out.append(_hand(120, 288, 9) + _hand(210, 300, 9.5))
    # a small towel over the shoulder is left to the animated scenes; a whistle cord instead
    out.append(path("M140 172 Q150 214 160 172", stroke="#3d4f7a", sw=1.6))
    out.append(circle(150, 212, 4, "#c9ced8", f'stroke="{OUTLINE}" stroke-width="1.4"'))
    return "".join(out)


def _yuiko_clothes():
    pink, pink_d, pink_l = YUIKO_PINK, YUIKO_PINK_D, YUIKO_PINK_L
    out = []
    for s in (-1, 1):
        out.append(limb(f"M{150 + s * 22} 340 L{150 + s * 23} 386", SKIN, 24))
        out.append(limb(f"M{150 + s * 23} 372 L{150 + s * 23} 390", "#ffffff", 25))
    out.append(shape("M96 284 L204 284 L224 352 L76 352 Z", pink_l, 2))
    out.append(path("M120 290 L110 350 M150 290 L150 350 M180 290 L190 350", stroke=pink_d, sw=1.4))
    out.append(shape("M96 194 C100 178 118 170 136 168 L164 168 C182 170 200 178 204 194 "
                     "L206 290 L94 290 Z", pink, 2))
    out.append(shape("M150 170 C138 170 126 172 120 182 C128 194 144 192 150 178 Z", "#ffffff", 1.6))
    out.append(shape("M150 170 C162 170 174 172 180 182 C172 194 156 192 150 178 Z", "#ffffff", 1.6))
    out.append(circle(150, 186, 3.2, "#e0607e"))
    return "".join(out)


def _yuiko_arms(pose):
    if pose == 2:
        return ""  # the hugged sketchbook and the arms around it are drawn in front of the head
    pink = YUIKO_PINK
    out = []
    for s in (-1, 1):
        x = 150 + s * 48
        out.append(limb(f"M{x} 198 C{x + s * 10} 226 {x + s * 4} 250 {150 + s * 30} 258", pink, 22))
    # sketchbook with a doodle
    out.append(shape("M112 206 L188 206 L188 272 L112 272 Z", "#fff6e3", 2))
    out.append(path("M118 206 " + " ".join(f"M{x} 203 l0 6" for x in range(118, 186, 8)), stroke="#5a7ab8", sw=2.4))
    out.append(path(star(150, 238, 14, 6.5), "#ffd35a", OUTLINE, 1.4))
    out.append(path("M126 262 q6 -6 12 0 t12 0", stroke="#f28aa6", sw=2))
    out.append(_hand(118, 258) + _hand(182, 258))
    return "".join(out)


def _yuiko_front(pose):
    """Pose 2: the sketchbook hugged to her chest, its top edge hiding her lips a little."""
    if pose != 2:
        return ""
    pink = YUIKO_PINK
    out = []
    for s in (-1, 1):  # arms folded up round the book
        x = 150 + s * 48
        out.append(limb(f"M{x} 198 C{x + s * 12} 228 {x + s * 10} 262 {150 + s * 34} 262 "
                        f"C{150 + s * 24} 262 {150 + s * 18} 240 {150 + s * 24} 226", pink, 22))
    # the closed book, its blue cover towards us, held a little aslant
    out.append('<g transform="rotate(-4 150 190)">')
    out.append(shape("M110 139 L190 139 L190 246 L110 246 Z", "#8fb3d9", 2))
    out.append(shape("M110 238 L190 238 L190 246 L110 246 Z", "#fff6e3", 1.6))
    out.append(rect(126, 168, 48, 26, "#fff6e3", 3, f'stroke="{OUTLINE}" stroke-width="1.4"'))
    out.append(path("M134 177 L166 177 M134 185 L158 185", stroke="#c9a0b0", sw=2))
    out.append(path(star(172, 216, 7, 3.2), "#ffd35a", OUTLINE, 1.2))
    out.append(path(" ".join(f"M{x} 135.5 l0 7" for x in range(118, 186, 8)), stroke="#5a7ab8", sw=2.4))
    out.append("</g>")
    # hands over the cover: one by the top corner, one lower at the side
    out.append(_grip(120, 150, -1) + _grip(181, 146, 1))
    return "".join(out)


def body(name, pose=1):
    """Neck, clothes, arms and props in standing-picture coordinates; drawn over the back hair."""
    if name == "shizuka":
        return _neck() + _shizuka_clothes() + _shizuka_arms(pose)
    if name == "aya":
        return _neck() + _aya_clothes() + _aya_arms(pose)
    return _neck() + _yuiko_clothes() + _yuiko_arms(pose)


def body_front(name, pose=1):
    """What a pose brings in front of the head: hands at the face, a hugged sketchbook."""
    if name == "shizuka":
        return _shizuka_front(pose)
    if name == "yuiko":
        return _yuiko_front(pose)
    return ""


def standing(name, expr="normal", glasses=None, pose=1):
    """(defs, body) of the standing picture, 300 x 380.

    pose 1 is the usual stance, pose 2 the second one; the head sits at the same place in both.
    """
    u = _uid(name, expr)
    g = (f'<g transform="translate(50 8)">{head_back(name, u)}</g>' + body(name, pose) +
         f'<g transform="translate(50 8)">{head(name, expr, glasses)}</g>' + body_front(name, pose))
    return defs(name, expr), g


def face_picture(name, expr, glasses=None):
    """(defs, body) of a 112 x 112 face picture: head and shoulders in a soft frame."""
    h = HEROINES[name]
    d, g = standing(name, expr, glasses)
    u = _uid(name, expr)
    d += lin(f"facebg_{u}", [(0, "#fffaf0"), (1, h["tint"])])
    d += f'<clipPath id="faceclip_{u}"><rect x="3" y="3" width="106" height="106" rx="16"/></clipPath>'
    s = 112 / 140
    body_ = (f'<rect x="3" y="3" width="106" height="106" rx="16" fill="url(#facebg_{u})"/>'
             f'<g clip-path="url(#faceclip_{u})">'
             f'<circle cx="92" cy="20" r="30" fill="{h["tint2"]}" opacity="0.25"/>'
             f'<g transform="scale({s:.4f}) translate(-80 -22)">{g}</g></g>'
             f'<rect x="3" y="3" width="106" height="106" rx="16" fill="none" stroke="#f6ecd8" stroke-width="3"/>'
             f'<rect x="1.5" y="1.5" width="109" height="109" rx="17" fill="none" stroke="{h["tint2"]}" '
             f'stroke-width="1.2" opacity="0.9"/>')
    return d, body_


def portrait(name, expr, size, uid_suffix="", glasses=None):
    """Round head-and-shoulders portrait of the given diameter, top-left at (0, 0)."""
    h = HEROINES[name]
    d, g = standing(name, expr, glasses)
    cid = f"pclip_{name}_{expr}{uid_suffix}"
    d += f'<clipPath id="{cid}"><circle cx="{size / 2}" cy="{size / 2}" r="{size / 2 - 1.5}"/></clipPath>'
    s = size / 120
    body_ = (f'<circle cx="{size / 2}" cy="{size / 2}" r="{size / 2 - 1.5}" fill="{h["tint"]}"/>'
             f'<g clip-path="url(#{cid})"><g transform="scale({s:.4f}) translate(-90 -44)">{g}</g></g>'
             f'<circle cx="{size / 2}" cy="{size / 2}" r="{size / 2 - 1.5}" fill="none" stroke="#f6ecd8" stroke-width="2.5"/>')
    return d, body_
