"""Event pictures of Yuiko's route and of the year's end (690 x 382, opaque).

Each picture is one key moment, drawn closer than the standing picture: the backgrounds are
built from the shared scene parts (scenes.py) and the heroine from the heads of chars.py with
bodies posed here in the standing picture's coordinates (face centre (150, 108), shoulders
near y 196, waist near y 290).
"""

import math

import chars
import scenes
from lib import (OUTLINE, circle, ellipse, heart_path, lin, limb, path, poly, rad, rect, rng, shape, star)
from lib import ik  # noqa: E402
from scenes import LINE, W, H, Doc

SKIN, SKIN_SHADE = chars.SKIN, chars.SKIN_SHADE
PINK = "#f4a7b9"
PAPER, PAPER_D = "#fff6e3", "#eadcbf"
PENCIL = "#6b6b80"
SPIRAL = "#5a7ab8"
GLASSES = "#8a3f55"
# the young man of the story as Yuiko draws him and as his own sleeve shows: navy jacket, dark hair
JACKET, JACKET_D, JACKET_L = "#34406a", "#252e50", "#4a5886"
HIS_HAIR = "#3a2e2a"

# expressions the heads may not have yet fall back to the nearest one they have
_FALLBACK = {"laugh": "smile", "sad": "shy", "cross": "normal"}


def _expr(e):
    if e in chars.EXPRESSIONS:
        return e
    e = _FALLBACK.get(e, "smile")
    return e if e in chars.EXPRESSIONS else "normal"


# --- figure helpers ------------------------------------------------------------------

def place(inner, cx, cy, s, fx=150, fy=108, rot=0):
    """Group mapping the figure point (fx, fy) to (cx, cy) at scale s, turned by rot degrees."""
    r = f" rotate({rot:.2f})" if rot else ""
    return (f'<g transform="translate({cx:.2f} {cy:.2f}) scale({s:.4f}){r} translate({-fx:.2f} {-fy:.2f})">'
            f'{inner}</g>')


def arm(shoulder, hand, sleeve=PINK, width=22, bend=1, l1=54, l2=52, hand_r=8.5, cuff=None, draw_hand=True):
    """A sleeved arm from shoulder to hand (elbow found by ik) with a round hand."""
    e = ik(shoulder, hand, l1, l2, bend)
    d = (f"M{shoulder[0]:.1f} {shoulder[1]:.1f} Q{e[0]:.1f} {e[1]:.1f} "
         f"{(e[0] + hand[0]) / 2:.1f} {(e[1] + hand[1]) / 2:.1f} T{hand[0]:.1f} {hand[1]:.1f}")
    out = limb(d, sleeve, width)
    if cuff:
        vx, vy = hand[0] - e[0], hand[1] - e[1]
        n = math.hypot(vx, vy) or 1
        out += circle(hand[0] - vx / n * (hand_r + 1), hand[1] - vy / n * (hand_r + 1), width / 2 + 0.5, cuff,
                      f'stroke="{OUTLINE}" stroke-width="2"')
    if draw_hand:
        out += hand_svg(hand, hand_r)
    return out


def hand_svg(p, r=8.5):
    return circle(p[0], p[1], r, SKIN, f'stroke="{OUTLINE}" stroke-width="2"')


def folded_glasses(x, y, s=1.0, rot=0, color=GLASSES):
    """Her glasses lying folded on a table, seen from above, centred on (x, y)."""
    g = (ellipse(-11, 0, 10, 7.5, "#dff1fb", 'opacity="0.45"') + ellipse(11, 0, 10, 7.5, "#dff1fb", 'opacity="0.45"') +
         ellipse(-11, 0, 10, 7.5, "none", f'stroke="{color}" stroke-width="2.4"') +
         ellipse(11, 0, 10, 7.5, "none", f'stroke="{color}" stroke-width="2.4"') +
         path("M-2.5 -2 Q0 -5 2.5 -2", stroke=color, sw=2.2) +
         path("M-20 -3 L-6 -9 L14 -9 M20 -3 L8 -7", stroke=color, sw=2) +
         path("M-15 -3 l4 -3 M7 -3 l4 -3", stroke="#ffffff", sw=1.6, extra='opacity="0.9"'))
    return f'<g transform="translate({x:.1f} {y:.1f}) rotate({rot}) scale({s})">{g}</g>'


def yuiko_head(d, expr, glasses=True, tilt=0):
    """(back hair, face) of Yuiko in figure coordinates (face centre (150, 108)); adds the defs once."""
    e = _expr(expr)
    key = f"_ydefs_{e}"
    if not getattr(d, key, False):
        d.defs.append(chars.defs("yuiko", e))
        setattr(d, key, True)
    u = chars._uid("yuiko", e)
    face = chars.head("yuiko", e, glasses=glasses)
    rot = f" rotate({tilt:.2f} 100 140)" if tilt else ""
    back = f'<g transform="translate(50 8){rot}">{chars.head_back("yuiko", u)}</g>'
    front = f'<g transform="translate(50 8){rot}">{face}</g>'
    return back, front


def torso(collar=True, scarf=None):
    """Neck, the pink sweater dress down to the waist (y 292), the white collar and its button."""
    out = [shape("M140 136 L160 136 L161 176 L139 176 Z", SKIN, 2),
           path("M140 150 Q150 158 160 150 L160 142 L140 142 Z", SKIN_SHADE),
           shape("M96 194 C100 178 118 170 136 168 L164 168 C182 170 200 178 204 194 L207 296 L93 296 Z", PINK, 2)]
    if collar:
        out += [shape("M150 170 C138 170 126 172 120 182 C128 194 144 192 150 178 Z", "#ffffff", 1.6),
                shape("M150 170 C162 170 174 172 180 182 C172 194 156 192 150 178 Z", "#ffffff", 1.6),
                circle(150, 186, 3.2, "#e0607e")]
    if scarf:
        c, c2 = scarf
        out += [shape("M122 160 C132 176 168 176 178 160 C186 166 188 178 182 186 C166 196 134 196 118 186 "
                      "C112 178 114 166 122 160 Z", c, 2),
                path("M124 176 C138 184 162 184 176 176", stroke=c2, sw=3),
                shape("M160 184 L176 186 L180 238 L164 240 Z", c, 2),
                path("M164 232 L180 230 M165 238 l0 6 M170 238 l0 7 M175 237 l0 6", stroke=c2, sw=2)]
    return "".join(out)


def sketch_person(x, y, s=1.0, pose="stand", hold=None):
    """The young man as Yuiko draws him, always from behind: dark hair, navy jacket, pencil lines.

    (x, y) is where his feet meet the ground (or the seat, for "sit"); about 60 s tall standing."""
    ink = PENCIL
    out = []
    if pose == "sit":  # sitting on a step, knees up, looking out
        out.append(shape("M-9 -26 C-10 -14 -9 -4 -8 0 L8 0 C9 -4 10 -14 9 -26 C6 -30 -6 -30 -9 -26 Z", JACKET, 1.1,
                         ink))
        out.append(path("M-8 0 L-12 8 M8 0 L12 8", stroke="#6a6a7a", sw=3.2))
        out.append(_back_of_head(0, -34))
    else:
        legs = "M-5 -24 L-6 0 M5 -24 L6 0" if pose == "stand" else "M-5 -24 L-9 0 M5 -24 L9 -2"
        out.append(path(legs, stroke="#6a6a7a", sw=4.2))
        out.append(shape("M-10 -50 C-11 -40 -10 -30 -9 -22 L9 -22 C10 -30 11 -40 10 -50 C6 -54 -6 -54 -10 -50 Z",
                         JACKET, 1.1, ink))
        if hold == "crate":  # a crate on his right shoulder, steadied with one hand
            out.append(path("M-10 -48 L-12 -30", stroke=JACKET, sw=4.5))
            out.append(rect(6, -72, 22, 18, "#d8a55e", 1, f'stroke="{ink}" stroke-width="1"'))
            out.append(path("M6 -72 L28 -54 M28 -72 L6 -54", stroke="#a77a42", sw=0.9))
            out.append(path("M10 -48 L20 -58", stroke=JACKET, sw=4.5))
            out.append(circle(20, -58, 2.4, "#e8cdb8", f'stroke="{ink}" stroke-width="0.6"'))
        elif hold == "massage":  # his arms are drawn by the scene, reaching to the shoulders he works on
            pass
        else:
            out.append(path("M-10 -48 L-12 -30 M10 -48 L12 -30", stroke=JACKET, sw=4.5))
        out.append(_back_of_head(0, -58))
    return f'<g transform="translate({x:.1f} {y:.1f}) scale({s})">' + "".join(out) + "</g>"


def _back_of_head(x, y):
    """His head seen from behind: neck, ears, and hair over all of it."""
    return (rect(x - 3, y + 4, 6, 6, "#e8cdb8") + ellipse(x - 7.6, y + 1, 1.8, 2.6, "#e8cdb8", f'stroke="{PENCIL}" stroke-width="0.7"') +
            ellipse(x + 7.6, y + 1, 1.8, 2.6, "#e8cdb8", f'stroke="{PENCIL}" stroke-width="0.7"') +
            path(f"M{x - 7.5} {y + 2} C{x - 9} {y - 10} {x + 9} {y - 10} {x + 7.5} {y + 2} C{x + 7} {y + 6} {x + 3} {y + 7} "
                 f"{x} {y + 6.5} C{x - 3} {y + 7} {x - 7} {y + 6} {x - 7.5} {y + 2} Z", HIS_HAIR, PENCIL, 0.8))


def massage_scene(x, y, w, h):
    """The clinic's back room as she draws it: a fisherman on a stool, seen from behind like him,
    and him at his side working the knots out of the fisherman's shoulders."""
    k = h / 68
    g = [rect(x, y, w, h, "#e6f2ec"), rect(x, y + h * 0.72, w, h * 0.28, "#efe6d6"),
         path(f"M{x} {y + h * 0.72} h{w}", stroke=PENCIL, sw=1),
         path(f"M{x + w * 0.86} {y} q{4 * k:.1f} {h * 0.35:.1f} 0 {h * 0.72:.1f}", stroke="#9dc8b4", sw=2 * k)]
    fx, fy = x + w * 0.6, y + h * 0.8
    # the stool and the fisherman's back: blue work shirt, sunburnt neck, a twisted towel round his head
    g += [path(f"M{fx - 9 * k} {fy} l-2 {10 * k:.1f} M{fx + 9 * k} {fy} l2 {10 * k:.1f}", stroke="#8a5a3c", sw=2 * k),
          rect(fx - 12 * k, fy - 3 * k, 24 * k, 5 * k, "#c99a6b", 1, f'stroke="{PENCIL}" stroke-width="{0.8 * k:.2f}"'),
          shape(f"M{fx - 13 * k} {fy - 3 * k} C{fx - 15 * k} {fy - 18 * k} {fx - 11 * k} {fy - 28 * k} {fx} {fy - 29 * k} "
                f"C{fx + 11 * k} {fy - 28 * k} {fx + 15 * k} {fy - 18 * k} {fx + 13 * k} {fy - 3 * k} Z", "#7fa6c4",
                0.9 * k, PENCIL),
          ellipse(fx - 7.6 * k, fy - 34 * k, 1.8 * k, 2.8 * k, "#d8a888", f'stroke="{PENCIL}" stroke-width="{0.6 * k:.2f}"'),
          ellipse(fx + 7.6 * k, fy - 34 * k, 1.8 * k, 2.8 * k, "#d8a888", f'stroke="{PENCIL}" stroke-width="{0.6 * k:.2f}"'),
          circle(fx, fy - 35 * k, 7.5 * k, "#d8a888", f'stroke="{PENCIL}" stroke-width="{0.9 * k:.2f}"'),
          path(f"M{fx - 7.3 * k} {fy - 33 * k} Q{fx - 6 * k} {fy - 27.5 * k} {fx} {fy - 27.5 * k} "
               f"Q{fx + 6 * k} {fy - 27.5 * k} {fx + 7.3 * k} {fy - 33 * k} Z", "#b8b4b0"),
          path(f"M{fx - 7.5 * k} {fy - 37 * k} Q{fx} {fy - 40 * k} {fx + 7.5 * k} {fy - 37 * k}", stroke="#ffffff",
               sw=3 * k),
          path(f"M{fx + 5 * k} {fy - 38 * k} l{5 * k:.1f} -{3 * k:.1f} M{fx + 5 * k} {fy - 37 * k} l{6 * k:.1f} {1 * k:.1f}",
               stroke="#ffffff", sw=2 * k),
          path(f"M{fx - 7.5 * k} {fy - 37 * k} Q{fx} {fy - 40 * k} {fx + 7.5 * k} {fy - 37 * k}", stroke=PENCIL,
               sw=0.6 * k)]
    # him, standing at the fisherman's left, both hands on the near shoulder
    px, py, ps = x + w * 0.36, y + h * 0.98, 0.8 * k
    g.append(sketch_person(px, py, ps, "stand", "massage"))
    for sy, hx, hy in ((-48, fx - 9 * k, fy - 26 * k), (-44, fx - 4 * k, fy - 27.5 * k)):
        g.append(path(f"M{px + 8 * ps} {py + sy * ps} Q{px + 18 * ps} {py + (sy + 4) * ps} {hx} {hy}",
                      stroke=JACKET, sw=4.4 * ps))
        g.append(circle(hx, hy, 2.6 * ps, "#e8cdb8", f'stroke="{PENCIL}" stroke-width="{0.6 * k:.2f}"'))
    return "".join(g)


def gull_doodle(x, y, s=1.0, c=PENCIL):
    """Her little gull, the mark she draws in a corner."""
    return (f'<g transform="translate({x:.1f} {y:.1f}) scale({s})">' +
            ellipse(0, 0, 7, 4.5, "#ffffff", f'stroke="{c}" stroke-width="1.2"') +
            circle(6, -4, 3.2, "#ffffff", f'stroke="{c}" stroke-width="1.2"') +
            path("M9 -4 l4 1 l-4 1", "#f0a040", c, 0.8) + circle(6.5, -4.6, 0.7, c) +
            path("M-2 -2 q-4 -8 -10 -6 q4 4 6 8", "#ffffff", c, 1.1) + "</g>")


def page_clip(d, x, y, w, h):
    cid = d.uid("page")
    d.defs.append(f'<clipPath id="{cid}"><rect x="{x:.1f}" y="{y:.1f}" width="{w:.1f}" height="{h:.1f}"/></clipPath>')
    return cid


# --- Café Nagisa, one evening: glasses off, sketching the blurred lights --------------

def _street_at_night(d, x, y, w, h):
    """The street outside the café after dark, blurred as she sees it without her glasses."""
    cid = d.uid("street")
    fid = d.uid("blur")
    d.defs.append(f'<clipPath id="{cid}"><rect x="{x}" y="{y}" width="{w}" height="{h}"/></clipPath>')
    d.defs.append(f'<filter id="{fid}" x="-10%" y="-10%" width="120%" height="120%">'
                  f'<feGaussianBlur stdDeviation="2.6"/></filter>')
    inner = Doc(d.w, d.h)
    inner.n = d.n + 200
    scenes.sky(inner, "night", x, y, w, h * 0.7)
    inner.add(rect(x, y + h * 0.62, w, h * 0.4, "#2c3a66"))
    r = rng(17)
    # the houses across the street with their lit windows, and the lamps along the kerb
    bx = x - 10
    while bx < x + w:
        bw, bh = r.uniform(50, 80), r.uniform(0.32, 0.5) * h
        top = y + h * 0.74 - bh
        inner.add(path(poly([(bx, y + h), (bx, top), (bx + bw / 2, top - bw * 0.28), (bx + bw, top), (bx + bw, y + h)]),
                       "#2a2e58", "#1a1d3c", 1.2))
        for k in range(2):
            if r.random() < 0.8:
                wx, wy = bx + 10 + k * (bw - 30) * 0.9, top + 12 + r.uniform(0, 8)
                inner.add(rect(wx, wy, 12, 12, "#ffd98a"))
        bx += bw + r.uniform(2, 8)
    inner.add(rect(x, y + h * 0.74, w, h * 0.26, "#3a3660"), path(f"M{x} {y + h * 0.74} h{w}", stroke="#5a5480", sw=2))
    for lx in (x + w * 0.18, x + w * 0.55, x + w * 0.9):
        inner.add(rect(lx - 2.5, y + h * 0.32, 5, h * 0.44, "#1e2446"))
    d.n = inner.n + 1
    d.defs.extend(inner.defs)
    d.add(f'<g clip-path="url(#{cid})"><g filter="url(#{fid})">' + "".join(inner.body) + "</g>")
    # the lights themselves as soft round blurs of colour, bigger and fainter than lamps
    r = rng(18)
    bokeh = [(x + w * 0.18, y + h * 0.32, 30, "#ffd98a"), (x + w * 0.55, y + h * 0.32, 34, "#ffe6a8"),
             (x + w * 0.9, y + h * 0.32, 28, "#ffd98a")]
    for _ in range(16):
        bokeh.append((r.uniform(x, x + w), r.uniform(y + h * 0.3, y + h * 0.8), r.uniform(8, 20),
                      r.choice(["#ffd98a", "#ffb070", "#f4a7b9", "#fff0c2", "#bfe0ee"])))
    for bx_, by_, br, c in bokeh:
        d.add(d.glow(bx_, by_, br * 1.8, c, 0.5), circle(bx_, by_, br, c, 'opacity="0.32"'),
              circle(bx_, by_, br, "none", f'stroke="{c}" stroke-width="1.6" opacity="0.45"'))
    d.add("</g>")


def ev_glasses():
    d = Doc()
    # the café's wall: cream plaster over wood panelling
    d.add(rect(0, 0, W, H, "#e8cfae"), rect(0, 214, W, 168, "#c99a6b"))
    for x in range(0, W, 20):
        d.add(path(f"M{x} 214 v168", stroke="#b8875a", sw=1.4))
    d.add(path("M0 214 H690", stroke=LINE, sw=2))
    # the window beside her seat, giving on the lamplit street
    wx, wy, ww, wh = 352, 22, 318, 214
    _street_at_night(d, wx, wy, ww, wh)
    d.add(rect(wx, wy, ww, wh, "none", extra='stroke="#9a6a48" stroke-width="9"'),
          path(f"M{wx + ww / 2} {wy} v{wh} M{wx} {wy + wh * 0.42} h{ww}", stroke="#9a6a48", sw=6),
          rect(wx - 5, wy - 5, ww + 10, wh + 10, "none", extra=f'stroke="{LINE}" stroke-width="2"'),
          rect(wx - 12, wy + wh + 2, ww + 24, 10, "#9a6a48", 2, f'stroke="{LINE}" stroke-width="1.6"'))
    # the chalkboard edge on the left wall
    d.add(rect(-10, 40, 120, 120, "#3a4a44", 4, 'stroke="#9a6a48" stroke-width="8"'),
          path("M20 90 h30 v12 a15 12 0 0 1 -30 0 z M50 94 q10 0 8 10 q-2 5 -8 3", stroke="#f6ecd8", sw=2.5),
          path(star(86, 126, 9, 4), "#ffd35a"))
    # the room after dark, one pendant lamp over her table
    scenes.lamplight(d, [(208, 40, 190, 250)], dark=0.3, hole=(wx, wy, ww, wh))
    d.add(path("M208 0 v22", stroke=LINE, sw=1.4), path("M186 44 Q208 12 230 44 Z", "#8fb082", LINE, 1.6),
          path("M187 44 Q208 37 229 44 Z", "#fff0c2"))
    scenes.lit_bulb(d, 208, 46, 5)

    # Yuiko at the window seat, leaning over her sketchbook; glasses off
    s = 1.3
    cx, cy = 232, 150
    back, front = yuiko_head(d, "normal", glasses=False, tilt=6)
    d.add(place(back + torso(), cx, cy, s))
    # the table top, seen from the seat across from her
    d.add(path("M-20 300 Q345 270 710 300 L710 382 L-20 382 Z", "#f6ecd8", LINE, 2),
          path("M-20 312 Q345 282 710 312", stroke="#e6d6b8", sw=2))
    d.add(ellipse(250, 318, 190, 22, "#fff0c2", 'opacity="0.5"'))
    # the open sketchbook on the table, spiral along its top edge: the window's lights drawn as soft
    # rings of colour over the pencilled roofs of the street
    bk = [(104, 306), (318, 298), (330, 370), (94, 380)]
    d.add(shape(poly(bk), PAPER, 2))
    d.add(path(" ".join(f"M{110 + k * 14:.1f} {302.5 - k * 0.55:.1f} l0.4 8" for k in range(15)), stroke=SPIRAL, sw=2.4))
    d.add(path("M112 352 L140 346 L150 334 L162 344 L196 338 L206 326 L218 338 L256 332 L266 322 L280 332 L316 326",
               stroke=PENCIL, sw=1.3))
    r = rng(33)
    for k in range(11):
        px, py = 120 + k * 18 + r.uniform(-4, 4), r.uniform(316, 340)
        rr = r.uniform(5, 10)
        c = r.choice(["#ffd98a", "#f4c7d0", "#ffe6a8", "#cfe4f0"])
        d.add(ellipse(px, py, rr, rr * 0.85, c, 'opacity="0.85"'),
              ellipse(px, py, rr, rr * 0.85, "none", f'stroke="{PENCIL}" stroke-width="0.9" opacity="0.8"'))
    for k in range(5):
        d.add(path(f"M{118 + k * 10} {360 + k * 2} l40 -6", stroke=PENCIL, sw=1, extra='opacity="0.5"'))
    # coffee cup with steam, and the crème caramel on its little plate
    d.add(ellipse(420, 334, 30, 9, "#fff6e3", f'stroke="{LINE}" stroke-width="1.6"'),
          path("M402 300 L404 328 Q420 336 436 328 L438 300 Z", "#ffffff", LINE, 1.8),
          ellipse(420, 300, 18, 5, "#7a4a30", f'stroke="{LINE}" stroke-width="1.6"'),
          path("M438 306 q12 0 11 10 q-1 8 -12 6", stroke=LINE, sw=2),
          path("M414 292 q-6 -10 0 -18 q6 -8 0 -16 M426 290 q-6 -10 0 -18 q6 -8 0 -14", stroke="#fff6e3", sw=2.4,
               extra='opacity="0.7"'))
    d.add(ellipse(520, 340, 40, 11, "#ffffff", f'stroke="{LINE}" stroke-width="1.6"'),
          path("M500 336 L506 312 Q520 306 534 312 L540 336 Q520 344 500 336 Z", "#f6d27a", LINE, 1.6),
          path("M506 314 Q520 306 534 314 Q532 322 520 322 Q508 322 506 314 Z", "#8a4a24", LINE, 1.2),
          path("M548 346 l18 -20", stroke="#c9ced8", sw=3))
    # arms: the right hand draws on the page, the left holds her glasses by a temple
    pencil_tip = (236, 340)
    hand_r = (248, 328)
    # drawn in canvas coordinates at the figure's scale
    sh_r = (cx + (104 - 150) * s, cy + (198 - 108) * s)
    sh_l = (cx + (196 - 150) * s, cy + (198 - 108) * s)
    d.add(arm(sh_r, hand_r, width=22 * s, bend=1, l1=56 * s, l2=56 * s, hand_r=8.5 * s, draw_hand=False))
    # the pencil, held like a pen
    ux, uy = 0.5, -0.86
    d.add(limb(f"M{pencil_tip[0] + ux * 10} {pencil_tip[1] + uy * 10} L{pencil_tip[0] + ux * 52} "
               f"{pencil_tip[1] + uy * 52}", "#ffc94a", 7, ow=1.8),
          shape(f"M{pencil_tip[0]} {pencil_tip[1]} L{pencil_tip[0] + ux * 11 - uy * 4.5:.1f} "
                f"{pencil_tip[1] + uy * 11 + ux * 4.5:.1f} L{pencil_tip[0] + ux * 11 + uy * 4.5:.1f} "
                f"{pencil_tip[1] + uy * 11 - ux * 4.5:.1f} Z", "#f3d6a8", 1.4))
    d.add(hand_svg(hand_r, 8.5 * s))
    d.add(ellipse(pencil_tip[0] + 6, pencil_tip[1] - 6, 6, 4.5, SKIN, f'stroke="{OUTLINE}" stroke-width="1.8"'))
    hand_l = (322, 330)
    d.add(arm(sh_l, hand_l, width=22 * s, bend=-1, l1=56 * s, l2=56 * s, hand_r=8.5 * s))
    # the glasses dangling from her fingers onto the table
    d.add(folded_glasses(334, 348, 1.25, -14))
    d.add(hand_svg(hand_l, 8.5 * s))
    d.add(place(front, cx, cy, s))
    return d.svg()


# --- the shrine on a chilly morning: every page shows the same person -----------------

def _vignette(d, x, y, w, h, kind):
    """One of her small drawings of him, on a page: (x, y, w, h) is its frame."""
    cid = page_clip(d, x, y, w, h)
    g = []
    if kind == "steps":  # the shrine steps in the morning light, him sitting, looking at the sea
        g += [rect(x, y, w, h, "#eaf5f8"), rect(x, y + h * 0.42, w, h * 0.2, "#bcdcea"),
              path(f"M{x} {y + h * 0.42} h{w}", stroke=PENCIL, sw=1)]
        for k in range(4):
            yy = y + h * (0.66 + k * 0.09)
            g.append(path(f"M{x + 4 + k * 4} {yy:.1f} h{w - 8 - k * 8}", stroke=PENCIL, sw=1))
        g.append(rect(x + w * 0.08, y + h * 0.14, 5, h * 0.56, "#e88070", 0, f'stroke="{PENCIL}" stroke-width="0.8"'))
        g.append(sketch_person(x + w * 0.55, y + h * 0.7, 0.62 * h / 60, "sit"))
        g.append(circle(x + w * 0.84, y + h * 0.2, 6, "#fff0c2", f'stroke="{PENCIL}" stroke-width="0.8"'))
    elif kind == "harbor":  # the harbour at dusk, him carrying a crate along the quay
        g += [rect(x, y, w, h, "#ffe0c0"), rect(x, y + h * 0.5, w, h * 0.22, "#d8a0a8"),
              rect(x, y + h * 0.72, w, h * 0.28, "#e8cfa8"),
              path(f"M{x} {y + h * 0.72} h{w}", stroke=PENCIL, sw=1),
              circle(x + w * 0.22, y + h * 0.46, 7, "#ffb070"),
              path(f"M{x + w * 0.7} {y + h * 0.5} l4 -{h * 0.3:.1f} l3 0 l2 {h * 0.3:.1f}", "#fff6e3", PENCIL, 0.8)]
        g.append(rect(x + w * 0.12, y + h * 0.6, 14, 12, "#d8a55e", 1, f'stroke="{PENCIL}" stroke-width="0.8"'))
        g.append(sketch_person(x + w * 0.5, y + h * 0.92, 0.55 * h / 60, "walk", "crate"))
    elif kind == "cafe":  # the café's window seat at night, him by the glass
        g += [rect(x, y, w, h, "#f3e2c8"), rect(x + w * 0.36, y + h * 0.08, w * 0.56, h * 0.5, "#4a4a7a", 1,
                                                  f'stroke="{PENCIL}" stroke-width="1"'),
              path(f"M{x + w * 0.64} {y + h * 0.08} v{h * 0.5:.1f}", stroke=PENCIL, sw=1)]
        for k, c in enumerate(("#ffd98a", "#f4c7d0", "#ffe6a8")):
            g.append(circle(x + w * (0.46 + k * 0.16), y + h * (0.3 + (k % 2) * 0.1), 4, c, 'opacity="0.9"'))
        g.append(path(f"M{x} {y + h * 0.78} h{w}", stroke=PENCIL, sw=1.2))
        g.append(sketch_person(x + w * 0.3, y + h * 0.98, 0.6 * h / 60, "stand"))
        g.append(rect(x + w * 0.62, y + h * 0.68, 9, 9, "#ffffff", 1, f'stroke="{PENCIL}" stroke-width="0.8"'))
    elif kind == "clinic":  # the clinic's back room, him easing a fisherman's shoulders
        g.append(massage_scene(x, y, w, h))
    d.add(f'<g clip-path="url(#{cid})">' + "".join(g) + "</g>",
          rect(x, y, w, h, "none", extra=f'stroke="{PENCIL}" stroke-width="1.2"'))


def _winter_shrine(d):
    """The hill shrine close up on a frosty morning: the torii with its New Year rope, plum buds."""
    scenes.sky(d, "morning", horizon=230)
    d.add(scenes.cloud(520, 60, 0.8, "#ffffff", 0.8), scenes.cloud(160, 44, 0.6, "#ffffff", 0.7))
    scenes.sea(d, "morning", 196, 236, seed=52)
    d.add(path("M430 210 Q560 176 690 204 L690 240 L430 240 Z", "#8aa88e", LINE, 1.4))
    d.add(scenes.tree(640, 212, 1.3, "#6a9a72", "#3f6e5a"), scenes.tree(560, 214, 0.9, "#6a9a72", "#3f6e5a"))
    # the worship hall far back, and the ground white with frost
    d.add(rect(470, 168, 110, 62, "#c99a6b", extra=f'stroke="{LINE}" stroke-width="2"'),
          path("M456 172 Q525 128 594 172 L574 176 Q525 144 476 176 Z", "#5a4a5a", LINE, 2),
          rect(502, 190, 46, 40, "#8a5a3c", extra=f'stroke="{LINE}" stroke-width="1.6"'))
    d.add(path("M0 232 L690 226 L690 382 L0 382 Z", "#d6d0c0"))
    d.add(path("M250 232 L420 232 L560 382 L110 382 Z", "#e4e0d8", LINE, 1.6))
    for k in range(6):
        y = 246 + k * 24
        half = 85 + (y - 232) * 0.95
        d.add(path(f"M{335 - half:.0f} {y} L{335 + half:.0f} {y}", stroke="#b8b0a8", sw=1.6))
    r = rng(53)
    for _ in range(120):  # frost glinting on the stones
        x, y = r.uniform(0, W), r.uniform(236, 380)
        d.add(circle(x, y, r.uniform(0.6, 1.6), "#ffffff", f'opacity="{r.uniform(0.5, 0.95):.2f}"'))
    # the stone lantern on the right, capped with frost
    x = 612
    d.add(rect(x - 8, 262, 16, 78, "#b8b0a4", extra=f'stroke="{LINE}" stroke-width="1.6"'),
          rect(x - 20, 236, 40, 30, "#c9c1b6", 3, f'stroke="{LINE}" stroke-width="1.6"'),
          rect(x - 10, 244, 20, 14, "#7a7066"),
          path(poly([(x - 28, 236), (x, 214), (x + 28, 236)]), "#a59c92", LINE, 1.6),
          path(f"M{x - 24} 234 L{x} 216 L{x + 24} 234", stroke="#ffffff", sw=3, extra='opacity="0.8"'),
          rect(x - 26, 340, 52, 12, "#a59c92", extra=f'stroke="{LINE}" stroke-width="1.6"'))
    # the torii close on the left: pillar, tie beam, top beam, and the New Year rope with paper streamers
    d.add(rect(70, 40, 28, 342, "#d9543f", extra=f'stroke="{LINE}" stroke-width="2"'),
          rect(64, 320, 40, 62, "#2f2c42", extra=f'stroke="{LINE}" stroke-width="2"'),
          rect(-10, 70, 340, 20, "#d9543f", extra=f'stroke="{LINE}" stroke-width="2"'),
          path("M-10 14 Q160 30 340 18 L336 44 Q160 52 -10 40 Z", "#2f2c42", LINE, 2),
          path("M-10 44 Q160 54 332 44 L330 52 Q160 60 -10 52 Z", "#d9543f", LINE, 1.6))
    # the rope hangs from the pillar beside her to the one hidden behind her
    d.add(path("M84 98 Q200 128 320 98", stroke="#c8a860", sw=7), path("M84 98 Q200 128 320 98", stroke=LINE, sw=1,
                                                                        extra='opacity="0.5"'))
    for k in range(4):
        u = (k + 0.5) / 4
        x = 84 + 236 * u
        y = 98 + 30 * 2 * u * (1 - u) + 4
        d.add(path(f"M{x - 4} {y} h8 l-6 8 h8 l-6 8 h8 l-6 8", "#ffffff", LINE, 1))
    # a plum branch across the top right, hard buds just showing red
    d.add(path("M700 30 C640 36 600 60 540 58 M630 42 C618 70 600 84 576 94 M590 60 C580 40 560 32 540 26",
               stroke="#5a3a30", sw=5))
    r = rng(54)
    for _ in range(16):
        u = r.random()
        d.add(circle(700 - 160 * u + r.uniform(-4, 4), 30 + 30 * u + r.uniform(-6, 10), r.uniform(2.4, 3.4),
                     r.choice(["#d9607a", "#f4a7b9", "#c84a5e"]), f'stroke="{LINE}" stroke-width="0.7"'))


def ev_confession():
    d = Doc()
    _winter_shrine(d)
    s, cx, cy = 1.2, 346, 108
    back, front = yuiko_head(d, "shy", glasses=True, tilt=-3)
    scarf = ("#e06a84", "#fbd0dc")
    d.add(place(back + torso(collar=False, scarf=scarf), cx, cy, s))
    sh_r = (cx + (104 - 150) * s, cy + (200 - 108) * s)
    sh_l = (cx + (196 - 150) * s, cy + (200 - 108) * s)
    # the worn sketchbook, held open towards the one she is showing it to
    bx0, bx1, by0, by1 = 196, 496, 214, 376
    hr, hl = (bx0 + 6, 304), (bx1 - 6, 300)
    d.add(arm(sh_r, hr, width=22 * s, bend=1, l1=56 * s, l2=56 * s, draw_hand=False),
          arm(sh_l, hl, width=22 * s, bend=-1, l1=56 * s, l2=56 * s, draw_hand=False))
    mid = (bx0 + bx1) / 2
    d.add(shape(f"M{bx0 - 8} {by0 + 6} L{mid} {by0 + 14} L{bx1 + 8} {by0 + 6} L{bx1 + 8} {by1 + 6} "
                f"L{mid} {by1 + 12} L{bx0 - 8} {by1 + 6} Z", "#a0586a", 2))
    for k in range(3):  # the edges of the many pages under the open ones
        d.add(path(f"M{bx0 - 5 + k * 1.5} {by0 + 6 + k} L{bx0 - 5 + k * 1.5} {by1 + 4 - k}", stroke=PAPER_D, sw=2),
              path(f"M{bx1 + 5 - k * 1.5} {by0 + 6 + k} L{bx1 + 5 - k * 1.5} {by1 + 4 - k}", stroke=PAPER_D, sw=2))
    d.add(shape(f"M{bx0} {by0} Q{(bx0 + mid) / 2} {by0 - 4} {mid} {by0 + 8} L{mid} {by1 + 8} "
                f"Q{(bx0 + mid) / 2} {by1 + 2} {bx0} {by1} Z", PAPER, 2),
          shape(f"M{mid} {by0 + 8} Q{(bx1 + mid) / 2} {by0 - 4} {bx1} {by0} L{bx1} {by1} "
                f"Q{(bx1 + mid) / 2} {by1 + 2} {mid} {by1 + 8} Z", PAPER, 2),
          path(f"M{mid} {by0 + 8} L{mid} {by1 + 8}", stroke=PAPER_D, sw=3))
    # worn corners: the cover showing through, smudges of graphite
    for x, y in ((bx0 + 2, by0 + 2), (bx1 - 14, by0 + 2), (bx0 + 2, by1 - 14), (bx1 - 14, by1 - 14)):
        d.add(rect(x, y, 12, 12, "#d8c8a8", 3, 'opacity="0.6"'))
    vw, vh = 124, 68
    _vignette(d, bx0 + 14, by0 + 8, vw, vh, "steps")
    _vignette(d, bx0 + 14, by0 + 84, vw, vh, "clinic")
    _vignette(d, mid + 12, by0 + 8, vw, vh, "cafe")
    _vignette(d, mid + 12, by0 + 84, vw, vh, "harbor")
    # her hands on the edges of the book
    d.add(hand_svg(hr, 8.5 * s), hand_svg(hl, 8.5 * s))
    d.add(place(front, cx, cy, s))
    # her breath, white in the cold
    d.add('<g opacity="0.75">' + circle(404, 170, 7, "#ffffff") + circle(416, 164, 9, "#ffffff") +
          circle(430, 160, 6, "#ffffff") + "</g>")
    return d.svg()


# --- the clinic at the turn of spring ---------------------------------------------------

def _clinic_wall(d, win, bloom, seed):
    """The clinic's waiting room wall: mint paint, a white window on the sea with a plum branch
    outside (bloom 0..1: buds to open blossom), the shoulder poster and a wall clock."""
    d.add(rect(0, 0, W, H, "#dcefe6"), rect(0, 206, W, 176, "#cbe6da"), path("M0 206 H690", stroke="#f6ecd8", sw=6))
    x, y, w, h = win
    scenes.window(d, x, y, w, h, "morning", frame="#ffffff")
    # the plum tree outside the glass
    cid = page_clip(d, x, y, w, h)
    r = rng(seed)
    g = [path(f"M{x + w + 6} {y + h * 0.2} C{x + w * 0.7} {y + h * 0.26} {x + w * 0.45} {y + h * 0.42} {x + w * 0.12} {y + h * 0.36} "
              f"M{x + w * 0.62} {y + h * 0.3} C{x + w * 0.58} {y + h * 0.5} {x + w * 0.5} {y + h * 0.62} {x + w * 0.36} {y + h * 0.7} "
              f"M{x + w * 0.4} {y + h * 0.38} C{x + w * 0.34} {y + h * 0.24} {x + w * 0.28} {y + h * 0.14} {x + w * 0.2} {y + h * 0.1}",
              stroke="#5a3a30", sw=5)]
    spots = []
    for k in range(26):
        u = r.random()
        branch = r.randrange(3)
        if branch == 0:
            bx, by = x + w + 6 - u * w * 0.88, y + h * (0.2 + 0.16 * u)
        elif branch == 1:
            bx, by = x + w * (0.62 - 0.26 * u), y + h * (0.3 + 0.4 * u)
        else:
            bx, by = x + w * (0.4 - 0.2 * u), y + h * (0.38 - 0.28 * u)
        spots.append((bx + r.uniform(-5, 5), by + r.uniform(-6, 6)))
    for i, (bx, by) in enumerate(spots):
        if i / len(spots) < bloom:
            for p in range(5):
                a = math.radians(p * 72 + i * 23)
                g.append(circle(bx + 3.6 * math.cos(a), by + 3.6 * math.sin(a), 3.2, "#fbe3ea",
                                f'stroke="{LINE}" stroke-width="0.6"'))
            g.append(circle(bx, by, 1.7, "#f0c040"))
        else:
            g.append(circle(bx, by, 2.6, "#d9607a", f'stroke="{LINE}" stroke-width="0.6"'))
    d.add(f'<g clip-path="url(#{cid})">' + "".join(g) + "</g>")
    # redraw the window's bars over the branch
    d.add(path(f"M{x + w / 2} {y} v{h} M{x} {y + h / 2} h{w}", stroke="#ffffff", sw=5),
          rect(x, y, w, h, "none", extra='stroke="#ffffff" stroke-width="8"'),
          rect(x - 4, y - 4, w + 8, h + 8, "none", extra=f'stroke="{LINE}" stroke-width="2"'))


def _poster(d, x, y, s=1.0):
    d.add(f'<g transform="translate({x} {y}) scale({s})">' +
          rect(0, 0, 110, 140, "#fff6e3", 3, f'stroke="{LINE}" stroke-width="2"') +
          path("M30 100 Q30 60 55 54 Q80 60 80 100", stroke="#7ab0cf", sw=4) +
          circle(55, 38, 14, "none", 'stroke="#7ab0cf" stroke-width="4"') +
          path("M22 74 q33 -18 66 0", stroke="#f08a93", sw=3) +
          path("M14 122 h80 M14 130 h56", stroke="#c9c1b6", sw=3) +
          path("M85 16 c0 -6 10 -6 10 0 c0 -6 10 -6 10 0 c0 6 -10 12 -10 14 c0 -2 -10 -8 -10 -14 z", "#f08a93") + "</g>")


def _clock(d, x, y):
    d.add(circle(x, y, 18, "#ffffff", f'stroke="{LINE}" stroke-width="2"'),
          path(f"M{x} {y} v-11 M{x} {y} l8 4", stroke=LINE, sw=2))


def harbour_page(d, x, y, w, h, together=True):
    """The last page of her picture book: the harbour at dusk, he with a crate on the quay and, when
    she drew herself in (together), she beside him with her sketchbook, both looking out at the
    boats; otherwise someone waving to him from the clinic's lit window up on the left. A line of
    text below."""
    cid = page_clip(d, x, y, w, h)
    g = []
    sky_id = d.uid("pgsky")
    d.defs.append(lin(sky_id, [(0, "#8a7ab8"), (0.55, "#ffa88a"), (1, "#ffd8a0")]))
    hz = y + h * 0.46
    g += [rect(x, y, w, h * 0.8, f"url(#{sky_id})"),
          circle(x + w * 0.68, hz - 2, h * 0.09, "#fff0c2"),
          rect(x, hz, w, h * 0.3, "#c97a86"), path(f"M{x} {hz} h{w}", stroke=PENCIL, sw=1)]
    for k in range(5):
        yy = hz + 5 + k * 6
        g.append(path(f"M{x + w * 0.6 - 10 + k * 3} {yy} h{22 - k * 4}", stroke="#fff0c2", sw=1.6))
    # the lighthouse on the breakwater, a boat, gulls
    g += [path(f"M{x} {hz + 6} h{w * 0.3}", stroke="#8a8aa0", sw=3),
          path(poly([(x + w * 0.12, hz + 6), (x + w * 0.13, hz - h * 0.16), (x + w * 0.16, hz - h * 0.16),
                     (x + w * 0.17, hz + 6)]), "#fff6e3", PENCIL, 0.9),
          rect(x + w * 0.125, hz - h * 0.12, w * 0.04, h * 0.03, "#d9543f"),
          path(f"M{x + w * 0.78} {hz + 10} h{w * 0.16} l-6 8 h-{w * 0.16 - 12:.1f} z", "#fff6e3", PENCIL, 0.9),
          path(f"M{x + w * 0.86} {hz + 10} v-{h * 0.14:.1f}", stroke=PENCIL, sw=1),
          path(f"M{x + w * 0.3} {y + h * 0.16} q4 -4 8 0 q4 -4 8 0 M{x + w * 0.42} {y + h * 0.1} q3 -3 6 0 q3 -3 6 0",
               stroke="#5b4a6a", sw=1.2)]
    # the quay in front
    qy = y + h * 0.72
    g += [rect(x, qy, w, h * 0.12, "#e8c79a"), path(f"M{x} {qy} h{w}", stroke=PENCIL, sw=1.1)]
    for k in range(3):
        g.append(rect(x + w * 0.06 + k * 15, qy - 12 + (k == 2) * 0, 14, 12, "#d8a55e", 1,
                      f'stroke="{PENCIL}" stroke-width="0.8"'))
    # the two of them, from behind
    ps = h / 150
    hx, sx_ = x + w * 0.42, x + w * 0.54
    g.append(sketch_person(hx, qy + 8 * ps, ps * 0.95, "stand", "crate"))
    if together:
        g.append(_drawn_yuiko_back(sx_, qy + 8 * ps, ps * 0.85))
        g.append(path(heart_path(x + w * 0.48, qy - 70 * ps, 5 * ps), "#f28aa6", PENCIL, 0.8))
    else:
        # the clinic on the slope at the left: white wall, red cross, one lit window, a waving hand
        cx0, cy0, cw, ch = x + w * 0.2, y + h * 0.18, w * 0.17, h * 0.36
        g += [rect(cx0, cy0, cw, ch, "#fbf6ee", 1, f'stroke="{PENCIL}" stroke-width="0.9"'),
              path(poly([(cx0 - 4, cy0), (cx0 + cw / 2, cy0 - ch * 0.28), (cx0 + cw + 4, cy0)]), "#c8614a", PENCIL, 0.9),
              path(f"M{cx0 + cw * 0.78} {cy0 + 6} v8 M{cx0 + cw * 0.78 - 4} {cy0 + 10} h8", stroke="#d9543f", sw=2),
              rect(cx0 + cw * 0.18, cy0 + ch * 0.36, cw * 0.46, ch * 0.36, "#ffd98a", 1,
                   f'stroke="{PENCIL}" stroke-width="0.8"')]
        wx, wy = cx0 + cw * 0.41, cy0 + ch * 0.62
        g += [path(f"M{wx - 3} {wy} q3 -8 6 0", "#f4a7b9"), circle(wx, wy - 7, 3, chars.HEROINES["yuiko"]["hair"]),
              path(f"M{wx + 3} {wy - 2} l5 -8", stroke="#ffe6d5", sw=1.6),
              path(f"M{wx + 10} {wy - 14} q2 2 0 4 M{wx + 12} {wy - 16} q3 3 0 7", stroke=PENCIL, sw=0.7)]
    # the page's line of text
    g += [rect(x, y + h * 0.84, w, h * 0.16, PAPER),
          path(f"M{x + w * 0.2} {y + h * 0.9} h{w * 0.6} M{x + w * 0.3} {y + h * 0.95} h{w * 0.4}", stroke="#a89a8a", sw=2)]
    d.add(f'<g clip-path="url(#{cid})">' + "".join(g) + "</g>",
          rect(x, y, w, h, "none", extra=f'stroke="{PENCIL}" stroke-width="1"'))


def _drawn_yuiko_back(x, y, s):
    """Yuiko as she draws herself in the book, from behind: bob, pink dress, sketchbook under her arm."""
    h = chars.HEROINES["yuiko"]["hair"]
    return (f'<g transform="translate({x:.1f} {y:.1f}) scale({s:.3f})">' +
            path("M-5 -22 L-5 0 M5 -22 L5 0", stroke="#ffe6d5", sw=4) + path("M-5 -4 v4 M5 -4 v4", stroke="#ffffff", sw=4.4) +
            shape("M-12 -22 L12 -22 L9 -46 C5 -50 -5 -50 -9 -46 Z", PINK, 1.1, PENCIL) +
            rect(-16, -42, 7, 16, PAPER, 1, f'stroke="{PENCIL}" stroke-width="0.8"') +
            rect(-2.5, -50, 5, 5, "#ffe6d5") +
            path("M-10 -50 C-13 -70 13 -70 10 -50 C9 -46 6 -45 4 -45.5 L-4 -45.5 C-6 -45 -9 -46 -10 -50 Z", h, PENCIL, 0.8) +
            path("M-6 -60 l5 -2 M-6 -62 l5 2", stroke="#f28aa6", sw=1.4) + "</g>")


def _counter(d, y, top="#f6ecd8", front="#bfe0d0"):
    """The reception counter across the foreground."""
    d.add(rect(-10, y + 14, W + 20, H - y, front, extra=f'stroke="{LINE}" stroke-width="2"'),
          rect(-10, y, W + 20, 18, top, 3, f'stroke="{LINE}" stroke-width="2"'))
    for x in range(40, W, 160):
        d.add(rect(x, y + 36, 120, 60, "none", 4, 'stroke="#9dc8b4" stroke-width="2"'))


def ev_end_romance(together=True):
    d = Doc()
    _clinic_wall(d, (440, 26, 200, 150), 0.25, 61)
    _poster(d, 40, 34, 0.9)
    _clock(d, 196, 40)
    # afternoon light on the wall, warm
    g = d.uid("warm")
    d.defs.append(rad(g, [(0, "#ffd9a0", 0.35), (1, "#ffd9a0", 0)]))
    d.add(circle(520, 120, 260, f"url(#{g})"))
    s, cx, cy = 1.15, 330, 116
    back, front = yuiko_head(d, "smile", glasses=True, tilt=5)
    d.add(place(back + torso(), cx, cy, s))
    # the reception desk, seen from the visitor's side, its top running out of the picture
    d.add(rect(-10, 236, W + 20, 160, "#f6ecd8", 0, f'stroke="{LINE}" stroke-width="2"'),
          path("M-10 246 H700", stroke="#e6d6b8", sw=2))
    # on it: a jar of colour pencils, a plum twig in a glass, the publisher's envelope with the cover proof
    d.add(rect(60, 204, 30, 42, "#fff6e3", 4, f'stroke="{LINE}" stroke-width="1.6"'))
    for k, c in enumerate(("#d9543f", "#ffc94a", "#2f6d8f", "#7c9a72", "#f28aa6")):
        d.add(limb(f"M{66 + k * 4.5} 206 L{62 + k * 6} {178 - (k % 2) * 8}", c, 4, ow=1.2))
    d.add(path("M628 244 L628 212 M628 212 q-6 -20 -20 -28 M628 220 q10 -18 24 -22", stroke="#5a3a30", sw=2.4),
          rect(618, 232, 20, 16, "#bfe0ee", 3, f'stroke="{LINE}" stroke-width="1.4"'))
    for bx, by in ((610, 186), (618, 194), (650, 200), (640, 206), (628, 206)):
        d.add(circle(bx, by, 3, "#fbe3ea", f'stroke="{LINE}" stroke-width="0.6"'))
    d.add(shape("M540 300 L676 290 L690 352 L552 362 Z", "#e8d2a8", 1.8),
          shape("M560 302 L650 296 L658 340 L568 346 Z", "#bfe0ee", 1.4),
          circle(592, 324, 7, "#f4a7b9"), path("M612 318 q4 -4 8 0 q4 -4 8 0", stroke=PENCIL, sw=1.4),
          path("M580 338 h50", stroke="#7a6a80", sw=2))
    # the picture book open on the desk, turned to the visitor: its last page, the two of them at the harbour
    bx, by, bw, bh = 170, 250, 330, 150
    sq = 0.74
    d.add(f'<g transform="translate(0 {by * (1 - sq):.1f}) scale(1 {sq})">')
    d.add(shape(f"M{bx - 12} {by - 8} L{bx + bw + 12} {by - 8} L{bx + bw + 14} {by + bh + 12} L{bx - 14} {by + bh + 12} Z",
                "#3f8a8c", 2))
    d.add(rect(bx - 4, by - 4, bw + 8, bh + 10, PAPER, 2, f'stroke="{LINE}" stroke-width="1.6"'))
    harbour_page(d, bx, by, bw, bh, together)
    d.add(path(f"M{bx + bw / 2} {by - 4} V{by + bh + 6}", stroke="#d8c8a8", sw=3, extra='opacity="0.8"'))
    d.add("</g>")
    # her arms on the desk, the right hand still holding the pencil she finished it with
    sh_r = (cx + (104 - 150) * s, cy + (200 - 108) * s)
    sh_l = (cx + (196 - 150) * s, cy + (200 - 108) * s)
    hr, hl = (196, 262), (470, 266)
    d.add(arm(sh_r, hr, width=22 * s, bend=1, l1=52 * s, l2=52 * s, draw_hand=False),
          arm(sh_l, hl, width=22 * s, bend=-1, l1=52 * s, l2=52 * s, draw_hand=False))
    d.add(limb(f"M{hl[0] + 4} {hl[1] - 4} L{hl[0] + 34} {hl[1] - 26}", "#f28aa6", 6, ow=1.6),
          shape(f"M{hl[0] - 4} {hl[1] + 4} l3 -9 l6 5 Z", "#f3d6a8", 1.2))
    d.add(hand_svg(hr, 8.5 * s), hand_svg(hl, 8.5 * s))
    # his sleeve on the desk right beside the book: he has been watching from close up
    d.add(arm((-60, 430), (172, 300), JACKET, 30, 1, 130, 110, 11, cuff=JACKET_D))
    d.add(place(front, cx, cy, s))
    blush = (ellipse(79, 116, 10, 5, "#ff8fa3", 'opacity="0.35"') + ellipse(121, 116, 10, 5, "#ff8fa3", 'opacity="0.35"'))
    d.add(place(f'<g transform="translate(50 8) rotate(5 100 140)">{blush}</g>', cx, cy, s))
    return d.svg()


def ev_end_friend():
    d = Doc()
    _clinic_wall(d, (36, 34, 220, 160), 0.7, 62)
    # the treatment curtain on its rail at the right, and the cabinet by the window
    d.add(path("M560 18 H700", stroke="#8a9a98", sw=4),
          path("M570 20 q12 160 -4 362 h140 q10 -180 0 -362 z", "#bfe0d0", LINE, 2))
    for x in (596, 630, 666):
        d.add(path(f"M{x} 24 q6 170 -2 358", stroke="#9dc8b4", sw=2))
    d.add(rect(30, 240, 200, 142, "#f6ecd8", 4, f'stroke="{LINE}" stroke-width="2"'),
          rect(42, 252, 176, 50, "#dff1f7", 2, f'stroke="{LINE}" stroke-width="1.4"'),
          path("M130 252 v50 M30 310 H230 M130 310 v72", stroke=LINE, sw=1.4))
    for i, c in enumerate(("#f08a3c", "#7c9a72", "#2f6d8f", "#f4a7b9", "#e8c27a", "#7c9a72")):
        d.add(rect(50 + i * 28, 266, 14, 32, c, 3, f'stroke="{LINE}" stroke-width="1.2"'))
    # a spring light through the window
    g = d.uid("spring")
    d.defs.append(lin(g, [(0, "#fffbe6", 0.4), (1, "#fffbe6", 0)], 0, 0, 1, 1))
    d.add(path("M40 40 L260 40 L520 382 L150 382 Z", f"url(#{g})"))
    _poster(d, 470, 30, 0.8)
    s, cx, cy = 1.22, 390, 112
    back, front = yuiko_head(d, "smile", glasses=True, tilt=-4)
    d.add(place(back + torso(), cx, cy, s))
    # the finished drawing, held out in both hands, mounted on a white card
    px, py, pw, ph = 280, 210, 220, 150
    sh_r = (cx + (104 - 150) * s, cy + (200 - 108) * s)
    sh_l = (cx + (196 - 150) * s, cy + (200 - 108) * s)
    hr, hl = (px + 2, py + ph * 0.55), (px + pw - 2, py + ph * 0.52)
    d.add(arm(sh_r, hr, width=22 * s, bend=1, l1=52 * s, l2=52 * s, draw_hand=False),
          arm(sh_l, hl, width=22 * s, bend=-1, l1=52 * s, l2=52 * s, draw_hand=False))
    d.add(f'<g transform="rotate(2 {px + pw / 2} {py + ph / 2})">' +
          rect(px - 10, py - 10, pw + 20, ph + 30, "#ffffff", 3, f'stroke="{LINE}" stroke-width="2"'))
    cid = page_clip(d, px, py, pw, ph)
    d.add(f'<g clip-path="url(#{cid})">' + massage_scene(px, py, pw, ph) + "</g>",
          rect(px, py, pw, ph, "none", extra=f'stroke="{PENCIL}" stroke-width="1.2"'))
    # her little gull in the corner, and her round signature on the card
    d.add(gull_doodle(px + pw - 22, py + ph - 16, 1.3),
          path(f"M{px + pw - 70} {py + ph + 12} q4 -8 8 0 q4 8 8 0 q3 -7 7 -1 q3 6 7 0 q3 -6 8 0",
               stroke="#d9607a", sw=1.8))
    d.add("</g>")
    d.add(hand_svg(hr, 8.5 * s), hand_svg(hl, 8.5 * s))
    d.add(place(front, cx, cy, s))
    return d.svg()


# --- the Spring Tide Festival: lanterns going out on the ebb ----------------------------

def toro(d, x, y, sc, seed):
    """A floating paper lantern on its little wooden raft, lit inside, with its light on the water."""
    r = rng(seed)
    w, h = 18 * sc, 15 * sc
    out = [d.glow(x, y - h * 0.5, 26 * sc, "#ffc070", 0.45)]
    # the reflection: broken strokes of light trembling under it
    for k in range(4):
        yy = y + 3 * sc + k * 4.2 * sc
        ww = w * (1.1 - k * 0.2) + r.uniform(-2, 2) * sc
        off = r.uniform(-2.5, 2.5) * sc
        out.append(path(f"M{x - ww / 2 + off:.1f} {yy:.1f} h{ww:.1f}", stroke="#ffcf80", sw=max(0.8, 1.9 * sc),
                        extra=f'opacity="{0.7 - k * 0.14:.2f}"'))
    out += [rect(x - w / 2 - 2 * sc, y - 2.5 * sc, w + 4 * sc, 3.5 * sc, "#5a3a2a", 0.5),
            rect(x - w / 2, y - 2.5 * sc - h, w, h, "#ffe8b0", 0.5,
                 f'stroke="{LINE}" stroke-width="{max(0.4, 0.9 * sc):.2f}"'),
            rect(x - w / 2, y - 2.5 * sc - h, w, 2.5 * sc, "#5a3a2a"),
            path(f"M{x:.1f} {y - 2.5 * sc - h:.1f} v{h:.1f}", stroke="#e8b060", sw=max(0.4, 0.8 * sc))]
    if sc > 0.5:  # the wish written on its side
        out.append(path(f"M{x - w * 0.3:.1f} {y - h * 0.75:.1f} v{h * 0.5:.1f} M{x + w * 0.22:.1f} {y - h * 0.8:.1f} "
                        f"v{h * 0.3:.1f}", stroke="#8a5a3a", sw=0.9 * sc, extra='opacity="0.7"'))
    return "".join(out)


def person_back(x, base, hgt, coat, kind, seed):
    """A townsperson seen from behind, dark against the lit water, rimmed by the lanterns' glow."""
    k = hgt / 160
    hair = {"cap": "#2a2a3a", "bun": "#8a8490", "child": "#3a2a2a", "long": "#2e2630", "short": "#2a2226"}[kind]
    rim = "#ffc878"
    out = []
    sh = base - hgt + 52 * k  # shoulder line
    head_r = 22 * k if kind != "child" else 20 * k
    hy = sh - 18 * k
    out.append(shape(f"M{x - 44 * k:.1f} {base + 10} L{x - 46 * k:.1f} {sh + 30 * k:.1f} C{x - 46 * k:.1f} {sh + 6 * k:.1f} "
                     f"{x - 30 * k:.1f} {sh:.1f} {x:.1f} {sh - 2 * k:.1f} C{x + 30 * k:.1f} {sh:.1f} {x + 46 * k:.1f} "
                     f"{sh + 6 * k:.1f} {x + 46 * k:.1f} {sh + 30 * k:.1f} L{x + 44 * k:.1f} {base + 10} Z", coat, 2, "#1a1a30"))
    out.append(path(f"M{x - 40 * k:.1f} {sh + 10 * k:.1f} C{x - 30 * k:.1f} {sh + 1 * k:.1f} {x + 30 * k:.1f} "
                    f"{sh + 1 * k:.1f} {x + 40 * k:.1f} {sh + 10 * k:.1f}", stroke=rim, sw=2.2, extra='opacity="0.55"'))
    out.append(rect(x - 7 * k, hy + head_r - 8 * k, 14 * k, 12 * k, "#9a7470"))
    out.append(circle(x, hy, head_r, hair, 'stroke="#1a1a30" stroke-width="2"'))
    out.append(path(f"M{x - head_r * 0.8:.1f} {hy - head_r * 0.5:.1f} Q{x:.1f} {hy - head_r * 1.15:.1f} "
                    f"{x + head_r * 0.8:.1f} {hy - head_r * 0.5:.1f}", stroke=rim, sw=2, extra='opacity="0.5"'))
    if kind == "cap":
        out.append(path(f"M{x - head_r:.1f} {hy - 2 * k:.1f} Q{x:.1f} {hy - head_r * 1.5:.1f} {x + head_r:.1f} {hy - 2 * k:.1f} Z",
                        "#3d4f7a", "#1a1a30", 1.6))
    elif kind == "bun":
        out.append(circle(x, hy - head_r * 0.9, head_r * 0.45, hair, 'stroke="#1a1a30" stroke-width="1.6"'))
    elif kind == "long":
        out.append(shape(f"M{x - head_r:.1f} {hy:.1f} C{x - head_r * 1.1:.1f} {sh + 10 * k:.1f} {x - head_r:.1f} "
                         f"{sh + 26 * k:.1f} {x - head_r * 0.6:.1f} {sh + 34 * k:.1f} Q{x:.1f} {sh + 38 * k:.1f} "
                         f"{x + head_r * 0.6:.1f} {sh + 34 * k:.1f} C{x + head_r:.1f} {sh + 26 * k:.1f} "
                         f"{x + head_r * 1.1:.1f} {sh + 10 * k:.1f} {x + head_r:.1f} {hy:.1f} Z", hair, 1.6, "#1a1a30"))
    elif kind == "child":
        out.append(path(f"M{x - 8 * k:.1f} {hy - head_r:.1f} l3 -6 l3 6", "#f08a3c"))
    return "".join(out)


def ev_year_end():
    d = Doc()
    scenes.sky(d, "night", horizon=160)
    # the far shore: the hills and the town's lights along the water
    d.add(path("M0 146 Q120 120 240 140 T470 132 T690 128 L690 162 L0 162 Z", "#1e2248"))
    r = rng(71)
    for _ in range(26):
        x = r.uniform(0, W)
        d.add(circle(x, r.uniform(140, 156), r.uniform(1, 1.8), "#ffd98a", f'opacity="{r.uniform(0.5, 0.9):.2f}"'))
    scenes.sea(d, "night", 156, 382, seed=72)
    # the two breakwaters framing the harbour mouth, the lighthouse lit on the left
    d.add(path("M0 168 L330 162", stroke="#4a4a6a", sw=7), path("M470 160 L690 170", stroke="#4a4a6a", sw=7))
    d.add(path(poly([(286, 163), (290, 118), (300, 118), (304, 163)]), "#d8d2e0", LINE, 1.4),
          rect(288, 130, 14, 7, "#d9543f"), path(poly([(286, 118), (295, 108), (304, 118)]), "#d9543f", LINE, 1.2))
    g = d.uid("beam")
    d.defs.append(lin(g, [(0, "#fffbe6", 0.5), (1, "#fff0c2", 0)], 1, 0, 0, 0))
    d.add(path(poly([(295, 114), (40, 70), (30, 120), (295, 118)]), f"url(#{g})"),
          d.glow(295, 116, 28, "#fff0c2", 0.7), rect(290, 113, 10, 5, "#fffbe6"))
    d.add(d.glow(478, 154, 12, "#ff8070", 0.6), rect(474, 146, 8, 14, "#d9543f", 1, f'stroke="{LINE}" stroke-width="1"'))
    # the lanterns, a drifting river of light from the pier to the harbour mouth (far ones first)
    r = rng(73)
    lan = []
    for i in range(44):
        u = (i + r.random()) / 44
        y = 168 + (300 - 168) * (1 - u) ** 1.35
        spread = 30 + 300 * (1 - u) ** 1.2
        cx_ = 400 + 70 * math.sin(u * 3.4) - 40 * (1 - u)
        x = cx_ + r.uniform(-1, 1) * spread
        lan.append((y, x, 0.22 + 1.05 * (1 - u) ** 1.25, i))
    for y, x, sc, i in sorted(lan):
        d.add(toro(d, x, y, sc, 100 + i))
    # the pier's edge and the people along it, all looking out to sea
    d.add(path("M-10 318 L700 310 L700 390 L-10 390 Z", "#6a4a3a", "#2a1a1a", 2),
          path("M-10 326 L700 318", stroke="#8a6a50", sw=2), path("M-10 318 L700 310", stroke="#c89060", sw=2,
                                                                     extra='opacity="0.6"'))
    # a child kneeling at the edge who has just let a lantern go, hand still stretched after it
    d.add(toro(d, 300, 306, 1.3, 9))
    crowd = [(56, 392, 168, "#3a3e5e", "cap"), (150, 392, 134, "#5a3e4a", "bun"),
             (440, 392, 156, "#4a3a48", "long"), (548, 392, 172, "#2e3a52", "short"), (646, 392, 142, "#4e4058", "bun")]
    for i, (x, b, hgt, coat, kind) in enumerate(crowd):
        d.add(person_back(x, b, hgt, coat, kind, i))
    d.add(limb("M262 344 Q284 330 292 314", "#3e4a5e", 13, "#1a1a30", 2),
          circle(293, 313, 6, "#9a7470", 'stroke="#1a1a30" stroke-width="1.6"'),
          shape("M222 392 C218 364 226 340 250 336 C274 334 286 356 286 392 Z", "#3e4a5e", 2, "#1a1a30"),
          path("M230 350 C240 340 262 338 276 348", stroke="#ffc878", sw=2, extra='opacity="0.55"'),
          circle(252, 320, 18, "#3a2a2a", 'stroke="#1a1a30" stroke-width="2"'),
          path("M238 312 Q252 298 266 312", stroke="#ffc878", sw=2, extra='opacity="0.55"'),
          path("M244 303 l3 -7 l3 7", "#f08a3c"))
    d.add(person_back(350, 392, 118, "#5a4a3e", "child", 9))
    # festival lanterns strung over the quay
    scenes.lantern_string(d, -10, 16, 700, 22, 18, 13, True, 1.1)
    scenes.tint(d, "night")
    return d.svg()


def registry():
    items = [("ev_yuiko_glasses", ev_glasses), ("ev_yuiko_confession", ev_confession),
             ("ev_yuiko_end_romance", ev_end_romance),
             ("ev_yuiko_end_romance_window", lambda: ev_end_romance(False)),
             ("ev_yuiko_end_friend", ev_end_friend),
             ("ev_year_end", ev_year_end)]
    return [("backgrounds", name, W, H, "rgb", fn) for name, fn in items]
