"""Yuiko's and Shizuka's other animation sets.

Yuiko: sketching seated (on the shrine steps or a stool), drawing at a desk (a sheet and
colour pencils, or her picture book), holding up her sketchbook and turning its pages.
Shizuka: reading a letter under the lamp, the glass bookmark in the lighthouse beam,
hiding her face behind a book, holding out a borrower's card.

Same conventions as sets.py: 690 x 382 canvas, 12 frames at 10 fps, one drawing origin.
"""

import math

import poses
from figure import OUTLINE, SKIN, circle, ellipse, head_defs, limb, path, place, shape, star, twinkle
from lib import lin, mix, rad, rect, svg_doc, text_path
from poses import GREEN, PINK, PINK_D, PINK_L, PAPER

W, H = 690, 382
N = 12
TAU = 2 * math.pi


def doc(body, defs=""):
    return svg_doc(W, H, body, defs)


def _book_back(corners, cover="#5a7ab8"):
    """The back cover of a sketchbook seen from in front, with its spiral along the top."""
    (ax, ay), (bx, by), _, _ = corners
    out = [shape("M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in corners) + " Z", cover, 2)]
    out.append(path("M" + " L".join(f"{x + (150 - x) * 0.08:.1f} {y + 6:.1f}" for x, y in corners[:2]),
                    stroke=mix(cover, "#ffffff", 0.3), sw=2))
    for k in range(11):
        t = (k + 0.5) / 11
        x, y = ax + (bx - ax) * t, ay + (by - ay) * t
        out.append(path(f"M{x:.1f} {y - 4:.1f} l0.5 8", stroke="#c9ced8", sw=2.4))
    return "".join(out)


# --- yuiko_seated: sketching seated, the sketchbook propped on her knees --------------------

SEAT_AT = (330, 112, 0.84)
SB = [(92, 252), (208, 252), (216, 318), (84, 318)]   # the sketchbook's corners


def seat_pose(i, low=False):
    a = TAU * i / N
    if low:   # the blank page: her head bowed, the pencil raised and still
        return dict(by=1.2 * math.sin(a), tilt=-10 + 1.2 * math.sin(a / 2), expr="down",
                    tip=(176, 300 + 1.5 * math.sin(a)), low=True)
    if i < 8:
        u = i / 7
        tip = (124 + 56 * u, 250 + (4 if i % 2 else -3))
        expr, tilt = "focus", -6
    else:     # looks up at her model and back
        tip = (176, 246)
        expr, tilt = ["happy", "happy", "happy", "blink"][i - 8], [0, 1.5, 1, -4][i - 8]
    return dict(by=1.4 * math.sin(a), tilt=tilt, expr=expr, tip=tip)


def seat_defs(i, low=False):
    return head_defs("yuiko", seat_pose(i, low)["expr"])


def _seated_yuiko(p):
    by = p["by"]
    out = [poses.back_hair("yuiko", p["expr"], 0, by, p["tilt"])]
    legs = []
    for s in (-1, 1):   # shins and socks below the knees, loafers on the step below
        knee, foot = (150 + s * 26, 334), (150 + s * 28, 424)
        legs.append(limb(f"M{knee[0]} {knee[1]} L{foot[0]} {foot[1] - 8}", SKIN, 24))
        legs.append(limb(f"M{foot[0]} {foot[1] - 30} L{foot[0]} {foot[1] - 8}", "#ffffff", 25))
        legs.append(poses.loafer(foot, s))
    out += legs
    t = [poses.yuiko_torso(skirt=False),
         shape("M94 280 L206 280 L238 332 Q150 348 62 332 Z", PINK_L, 2),
         path("M118 286 L100 338 M150 288 L150 344 M182 286 L200 338", stroke=PINK_D, sw=1.4)]
    for s in (-1, 1):   # the knees peeping out under the hem
        t.append(path(f"M{150 + s * 14} 338 Q{150 + s * 26} 346 {150 + s * 38} 338", stroke=OUTLINE, sw=1.6))
    out.append(f'<g transform="translate(0 {by:.2f})">{"".join(t)}</g>')
    out.append(poses.face("yuiko", p["expr"], 0, by, p["tilt"]))
    # the arm that holds the sketchbook, the book, then its hand on the edge
    a1, _, _ = poses.pose_arm("yuiko", (102, 198 + by), (92, 292), -1, draw_hand=False)
    out.append(a1)
    if p.get("low"):   # lowered flat on her lap: the blank white page turned up towards us
        out.append(shape("M84 292 L216 292 L232 336 L68 336 Z", "#5a7ab8", 2))
        out.append(shape("M90 290 L210 290 L224 330 L76 330 Z", "#ffffff", 1.8))
        out.append(path(" ".join(f"M{x} 287 l0 6" for x in range(96, 206, 10)), stroke="#c9ced8", sw=2.4))
    else:
        out.append(_book_back(SB))
    out.append(poses.hand((90, 290), 70, 8, "fist", -1))
    return "".join(out)


def seat_body(i):
    return doc(place(*SEAT_AT, _seated_yuiko(seat_pose(i))), seat_defs(i))


def seat_body_low(i):
    return doc(place(*SEAT_AT, _seated_yuiko(seat_pose(i, True))), seat_defs(i, True))


def _pencil_hand(p, moving=True):
    tx, ty = p["tip"]
    ux, uy = (0.8, -0.6) if p.get("low") else (0.55, -0.83)
    ex, ey = tx + ux * 44, ty + uy * 44
    hand_at = (tx + 12, ty + 8)
    arm_svg, _, _ = poses.pose_arm("yuiko", (198, 198 + p["by"]), hand_at, -1, draw_hand=False)
    out = [arm_svg,
           limb(f"M{tx + ux * 6:.1f} {ty + uy * 6:.1f} L{ex:.1f} {ey:.1f}", "#ffc94a", 6, ow=1.6),
           limb(f"M{ex - ux * 5:.1f} {ey - uy * 5:.1f} L{ex:.1f} {ey:.1f}", "#f28aa6", 6, ow=1.6),
           shape(f"M{tx:.1f} {ty:.1f} L{tx + ux * 8 - uy * 3.5:.1f} {ty + uy * 8 + ux * 3.5:.1f} "
                 f"L{tx + ux * 8 + uy * 3.5:.1f} {ty + uy * 8 - ux * 3.5:.1f} Z", "#f3d6a8", 1.4),
           poses.hand(hand_at, -60, 8, "pinch", 1)]
    if moving:
        out.append(path(f"M{tx - 10:.1f} {ty - 10:.1f} q-6 4 -4 10 M{tx - 16:.1f} {ty - 4:.1f} q-5 3 -3 8",
                        stroke="#ffffff", sw=2, extra='opacity="0.8"'))
    return "".join(out)


def seat_pencil(i):
    return doc(place(*SEAT_AT, _pencil_hand(seat_pose(i), i < 8)))


def seat_idle(i):
    return doc(place(*SEAT_AT, _pencil_hand(seat_pose(i, True), False)))


def seat_glasses(i):
    p = seat_pose(i)
    return doc(place(*SEAT_AT, poses.glasses_on(0, p["by"], p["tilt"], u=f"yuiko_{p['expr']}")))


def seat_glasses_low(i):
    p = seat_pose(i, True)
    return doc(place(*SEAT_AT, poses.glasses_on(0, p["by"], p["tilt"], u=f"yuiko_{p['expr']}")))


def seat_step(i):
    """The stone step she sits on."""
    cx, cy, s = SEAT_AT
    x0, x1 = cx - 130, cx + 130
    y0 = cy + (300 - 108) * s
    return doc(shape(f"M{x0} {y0:.1f} L{x1} {y0:.1f} L{x1 + 10} {y0 + 14:.1f} L{x1 + 10} 382 L{x0 - 10} 382 "
                     f"L{x0 - 10} {y0 + 14:.1f} Z", "#c9c1b6", 2) +
               path(f"M{x0 - 10} {y0 + 14:.1f} L{x1 + 10} {y0 + 14:.1f}", stroke="#a59c92", sw=2) +
               path(f"M{x0 + 30} {y0 + 40:.1f} q20 -6 40 0 M{x1 - 70} {y0 + 60:.1f} q16 -5 32 0",
                    stroke="#a59c92", sw=1.6))


def seat_stool(i):
    """A round clinic stool under her."""
    cx, cy, s = SEAT_AT
    y0 = cy + (306 - 108) * s
    return doc(path(f"M{cx - 40} {y0 + 10:.1f} L{cx - 58} 382 M{cx + 40} {y0 + 10:.1f} L{cx + 58} 382 "
                    f"M{cx} {y0 + 14:.1f} L{cx} 382", stroke=OUTLINE, sw=7) +
               path(f"M{cx - 40} {y0 + 10:.1f} L{cx - 58} 382 M{cx + 40} {y0 + 10:.1f} L{cx + 58} 382 "
                    f"M{cx} {y0 + 14:.1f} L{cx} 382", stroke="#b9c2c8", sw=3.6) +
               ellipse(cx, y0 + 6, 78, 14, "#6fa8a0", f'stroke="{OUTLINE}" stroke-width="2"'))


# --- yuiko_desk: drawing at a desk ---------------------------------------------------------

DESK_AT = (340, 124, 0.84)


def desk_pose(i):
    a = TAU * i / N
    if i < 9:
        u = i / 8
        tip = (154 + 36 * u, 286 + (3 if i % 2 else -2))
        expr, tilt = "focus", -8
    else:
        tip = (190, 283)
        expr, tilt = ["happy", "happy", "blink"][i - 9], [0, 1, -5][i - 9]
    return dict(by=1.2 * math.sin(a), tilt=tilt, expr=expr, tip=tip)


def desk_body(i):
    p = desk_pose(i)
    by = p["by"]
    out = [poses.back_hair("yuiko", p["expr"], 0, by, p["tilt"]),
           f'<g transform="translate(0 {by:.2f})">{poses.yuiko_torso(skirt=False)}</g>',
           poses.face("yuiko", p["expr"], 0, by, p["tilt"])]
    return doc(place(*DESK_AT, "".join(out)), head_defs("yuiko", p["expr"]))


def desk_desk(i):
    top = [(20, 266), (280, 266), (300, 300), (0, 300)]
    out = [shape("M" + " L".join(f"{x} {y}" for x, y in top) + " Z", "#c99a6b", 2),
           shape("M0 300 L300 300 L300 330 L0 330 Z", "#9a6a48", 2),
           path("M10 318 L290 318", stroke="#70492f", sw=1.4)]
    return doc(place(*DESK_AT, "".join(out)))


def desk_sheet(i):
    """A big sheet for the exhibition picture, the harbour coming out in colour as she works."""
    out = [poses.paper([(100, 270), (214, 270), (222, 296), (92, 296)], "#fffdf5")]
    done = 1 + i // 3
    strokes = [("M108 290 Q130 284 150 290 T196 290", "#6fb9e0"), ("M120 284 l14 -8 l14 8", "#d9543f"),
               ("M160 286 l0 -10 l12 0 l0 10", "#ffd35a"), ("M184 282 q6 -6 12 0", "#7c9a72")]
    for d, c in strokes[:done]:
        out.append(path(d, stroke=c, sw=2.4))
    return doc(place(*DESK_AT, "".join(out)))


def desk_colours(i):
    """A cup of colour pencils on the desk."""
    out = []
    for k, c in enumerate(("#d9543f", "#6fb9e0", "#ffd35a", "#7c9a72", "#f28aa6")):
        x = 242 + k * 6
        out.append(limb(f"M{x} 262 L{x - 6 + k * 3} {222 + (k % 2) * 6}", c, 4.5, ow=1.4))
    out.append(shape("M232 250 L276 250 L272 284 L236 284 Z", "#3f8a8c", 2))
    out.append(path("M236 258 L272 258", stroke="#5aa6a3", sw=3))
    return doc(place(*DESK_AT, "".join(out)))


def desk_book(i):
    """Her picture book open on the desk: the harbour on the left page, the last page on the right."""
    out = [shape("M92 272 Q130 266 152 274 Q174 266 214 272 L224 298 Q180 292 152 300 Q124 292 82 298 Z",
                 "#c8614a", 2),
           shape("M96 270 Q128 264 152 272 L152 296 Q126 288 88 294 Z", "#fffdf5", 1.6),
           shape("M152 272 Q176 264 208 270 L216 294 Q178 288 152 296 Z", "#fffdf5", 1.6),
           path("M98 288 Q112 282 126 287 T150 286", stroke="#6fb9e0", sw=2.2),
           path("M108 282 l8 -6 l8 6 Z M130 280 l0 -7 l8 0 l0 7", stroke="#d9543f", sw=1.6),
           circle(140, 276, 3, "#ffd35a")]
    # the last page fills in: two people on the quay
    if i >= 3:
        out.append(path("M170 288 l0 -10 M182 288 l0 -10", stroke="#33416b", sw=3))
    if i >= 6:
        out.append(circle(170, 275, 3.2, "#c08a55") + circle(182, 275, 3.2, "#8a5560"))
    if i >= 9:
        out.append(path("M166 291 Q186 286 206 290", stroke="#6fb9e0", sw=2))
    return doc(place(*DESK_AT, "".join(out)))


def desk_hands(i):
    p = desk_pose(i)
    by = p["by"]
    a1, _, _ = poses.pose_arm("yuiko", (102, 198 + by), (112, 284), -1, kind="fist", thumb=-1, hand_ang=10)
    tx, ty = p["tip"]
    ux, uy = 0.5, -0.86
    ex, ey = tx + ux * 40, ty + uy * 40
    hand_at = (tx + 10, ty + 6)
    a2, _, _ = poses.pose_arm("yuiko", (198, 198 + by), hand_at, 1, draw_hand=False)
    out = [a1, a2,
           limb(f"M{tx + ux * 6:.1f} {ty + uy * 6:.1f} L{ex:.1f} {ey:.1f}", "#f28aa6", 5.5, ow=1.5),
           shape(f"M{tx:.1f} {ty:.1f} L{tx + ux * 8 - uy * 3:.1f} {ty + uy * 8 + ux * 3:.1f} "
                 f"L{tx + ux * 8 + uy * 3:.1f} {ty + uy * 8 - ux * 3:.1f} Z", "#f3d6a8", 1.3),
           poses.hand(hand_at, -70, 8, "pinch", 1)]
    return doc(place(*DESK_AT, "".join(out)))


def desk_glasses(i):
    p = desk_pose(i)
    return doc(place(*DESK_AT, poses.glasses_on(0, p["by"], p["tilt"], u=f"yuiko_{p['expr']}")))


# --- yuiko_show: holding up the sketchbook, turning its pages ------------------------------

SHOW_AT = (338, 116, 0.84)
PAGE_PICS = 4


def show_pose(i):
    a = TAU * i / N
    return dict(by=1.4 * math.sin(a), tilt=2 * math.sin(a / 2) - 2, expr="shy" if i % 6 < 4 else "blink")


def show_body(i):
    p = show_pose(i)
    by = p["by"]
    t = [poses.yuiko_torso()]
    for s in (-1, 1):
        t.insert(0, limb(f"M{150 + s * 22} 340 L{150 + s * 23} 440", SKIN, 24) +
                 limb(f"M{150 + s * 23} 392 L{150 + s * 23} 440", "#ffffff", 25))
    out = [poses.back_hair("yuiko", p["expr"], 0, by, p["tilt"]),
           f'<g transform="translate(0 {by:.2f})">{"".join(t)}</g>',
           poses.face("yuiko", p["expr"], 0, by, p["tilt"])]
    for s, hand_at in ((-1, (96, 262 + by)), (1, (204, 262 + by))):
        a, _, _ = poses.pose_arm("yuiko", (150 + s * 48, 198 + by), hand_at, s, draw_hand=False)
        out.append(a)
    return doc(place(*SHOW_AT, "".join(out)), head_defs("yuiko", p["expr"]))


def _young_man(cx, cy, s, pose):
    """A small pencil drawing of a young man in a navy jacket, seen from behind."""
    g = [shape("M-12 8 Q-14 -4 0 -6 Q14 -4 12 8 L14 30 L-14 30 Z", "#33416b", 1.2, "#6b6b80"),
         circle(0, -14, 9, "#5a4a48", 'stroke="#6b6b80" stroke-width="1.2"')]
    if pose == 1:   # an arm up, waving
        g.append(path("M10 4 L20 -12", stroke="#33416b", sw=4))
    elif pose == 2:   # sitting with a cup
        g.append(circle(14, 14, 3.5, "#f6ecd8", 'stroke="#6b6b80" stroke-width="1"'))
    elif pose == 3:   # looking at the sea
        g.append(path("M-26 26 Q-12 20 0 26 T26 26", stroke="#6fb9e0", sw=2))
    return f'<g transform="translate({cx:.1f} {cy:.1f}) scale({s})">{"".join(g)}</g>'


def show_book(i):
    p = show_pose(i)
    by = p["by"]
    cx, cy = 150, 252 + by
    w, h = 64, 58
    out = [shape(f"M{cx - w - 4} {cy - h} L{cx + w + 4} {cy - h} L{cx + w + 4} {cy + h + 4} "
                 f"L{cx - w - 4} {cy + h + 4} Z", "#5a7ab8", 2)]
    page = i // 6
    for s in (-1, 1):
        out.append(shape(f"M{cx} {cy - h + 4} L{cx + s * w} {cy - h + 2} L{cx + s * w} {cy + h} L{cx} {cy + h + 2} Z",
                         PAPER, 1.6))
    out.append(_young_man(cx - w / 2, cy + 4, 1.1, (2 * page) % PAGE_PICS))
    out.append(_young_man(cx + w / 2, cy + 4, 1.1, (2 * page + 1) % PAGE_PICS))
    k = i % 6
    if k < 3:   # a page turning from the right to the left
        f = [0.7, 0.0, -0.7][k]
        ex = cx + f * w
        lift = (1 - abs(f)) * 12 + 4
        out.append(shape(f"M{cx} {cy - h + 4} L{ex:.1f} {cy - h + 2 - lift:.1f} L{ex:.1f} {cy + h - lift * 0.5:.1f} "
                         f"L{cx} {cy + h + 2} Z", "#ffffff", 1.6))
    out.append(path(" ".join(f"M{cx + x} {cy - h - 4} l0 8" for x in range(-w + 6, w, 10)), stroke="#c9ced8", sw=2.4))
    for x in (96, 204):   # fingers over the edges
        out.append(ellipse(x + (5 if x < 150 else -5), 262 + by - 6, 6, 8, SKIN, f'stroke="{OUTLINE}" stroke-width="1.8"'))
    return doc(place(*SHOW_AT, "".join(out)))


def show_glasses(i):
    p = show_pose(i)
    return doc(place(*SHOW_AT, poses.glasses_on(0, p["by"], p["tilt"], u=f"yuiko_{p['expr']}")))


# --- Shizuka --------------------------------------------------------------------------------

def _shizuka(expr, bx, by, tilt, arms, skirt_to=440):
    """Shizuka standing: back hair, skirt and cardigan, head, then the arms given as
    (shoulder side, hand point, bend, hand kind, hand angle or None, draw hand)."""
    out = [poses.back_hair("shizuka", expr, bx, by, tilt),
           poses.moved(poses.shizuka_torso(skirt_to), bx, by),
           poses.face("shizuka", expr, bx, by, tilt)]
    for side, hand_at, bend, kind, ang, draw in arms:
        sh = (150 + side * 49 + bx, 198 + by)
        a, _, _ = poses.pose_arm("shizuka", sh, hand_at, bend, kind=kind, thumb=side, hand_ang=ang, draw_hand=draw)
        out.append(a)
    return "".join(out)


LETTER_AT = (300, 138, 0.8)
LETTER_Y = 176   # the top of the sheet, just under her chin


def letter_pose(i):
    a = TAU * i / N
    return dict(by=1.2 * math.sin(a), tilt=-8 + 1.5 * math.sin(a), expr="blink" if i == 9 else "read")


def letter_body(i):
    p = letter_pose(i)
    by = p["by"]
    body = _shizuka(p["expr"], 0, by, p["tilt"],
                    [(-1, (116, LETTER_Y + 50 + by), 1, "fist", -60, False),
                     (1, (184, LETTER_Y + 50 + by), -1, "fist", -120, False)])
    return doc(place(*LETTER_AT, body), head_defs("shizuka", p["expr"]))


def letter_sheet(i):
    p = letter_pose(i)
    by = p["by"]
    curl = 4 * math.sin(TAU * i / N)
    y = LETTER_Y + by
    # the envelope, slit open, held behind the sheet
    out = [shape(f"M118 {y + 8:.1f} L200 {y - 2:.1f} L206 {y + 46:.1f} L124 {y + 56:.1f} Z", "#f3e3c6", 1.8),
           path(f"M200 {y - 2:.1f} L164 {y + 30:.1f} L118 {y + 8:.1f}", stroke="#c9b89c", sw=1.4),
           poses.paper([(108, y - 2), (192, y - 6), (194, y + 58), (106, y + 60)], "#fffdf5", 6, "#8a7a9a"),
           shape(f"M192 {y - 6:.1f} L{182 - curl:.1f} {y - 6:.1f} L192 {y + 4 + curl:.1f} Z", "#f0e6d2", 1.4)]
    for x, ang in ((116, -60), (184, -120)):
        out.append(poses.hand((x, y + 50), ang, 8.5, "fist", 1 if x > 150 else -1))
        out.append(ellipse(x + (6 if x < 150 else -6), y + 42, 5, 7, SKIN, f'stroke="{OUTLINE}" stroke-width="1.8"'))
    return doc(place(*LETTER_AT, "".join(out)))


def letter_lamp(i):
    """The warm pool of light that the shop's lamp throws over her and the letter."""
    x, y = 305, 30
    glow = 0.5 + 0.05 * math.sin(TAU * i / N)
    d = (rad("lamp_pool", [(0, "#ffe6a8", glow), (0.55, "#ffd98a", glow * 0.35), (1, "#ffd98a", 0)]) +
         lin("lamp_cone", [(0, "#fff0c2", 0.45), (1, "#fff0c2", 0)]))
    out = [f'<path d="M{x - 14} {y + 8} L{x + 14} {y + 8} L{x + 110} 300 L{x - 110} 300 Z" fill="url(#lamp_cone)"/>',
           circle(x + 10, 200, 150, "url(#lamp_pool)")]
    return doc("".join(out), d)


# --- shizuka_bookmark: the glass bookmark in the lighthouse beam ----------------------------

MARK_AT = (300, 132, 0.78)
LIGHTHOUSE = (51, 134)


def mark_pose(i):
    a = TAU * i / N
    lit = max(0.0, math.cos(a)) ** 2          # the beam comes round on frame 0
    return dict(by=1.0 * math.sin(a), tilt=-3 + 1.5 * math.sin(a), lit=lit,
                expr="gentle" if lit > 0.4 else ("blink" if i == 6 else "normal"))


def mark_hand(p):
    return (196, 152 + p["by"])


def mark_body(i):
    p = mark_pose(i)
    by = p["by"]
    body = _shizuka(p["expr"], 0, by, p["tilt"],
                    [(-1, (140, 250 + by), 1, "fist", -20, True), (1, mark_hand(p), 1, "pinch", -95, True)])
    return doc(place(*MARK_AT, body), head_defs("shizuka", p["expr"]))


def mark_glass(i):
    p = mark_pose(i)
    hx, hy = mark_hand(p)
    x, y = hx + 2, hy - 34
    lit = p["lit"]
    g = [rect(x - 8, y - 22, 16, 46, "#cfeaf2", 3, f'stroke="{OUTLINE}" stroke-width="1.6" opacity="0.9"'),
         path(f"M{x - 7} {y + 6} q3.5 -5 7 0 t7 0 L{x + 7} {y + 22} L{x - 7} {y + 22} Z", "#3d87ad"),
         path(f"M{x - 7} {y + 6} q3.5 -5 7 0 t7 0", stroke="#ffffff", sw=1.4),
         path(f"M{x} {y - 22} q-4 -10 -10 -14", stroke="#5aa6a3", sw=1.6)]
    if lit > 0.05:
        g.append(circle(x, y, 26 * lit + 6, "#fffbe6", f'opacity="{0.5 * lit:.2f}"'))
        g.append(twinkle(x + 6, y - 10, 12 * lit + 3))
    return doc(place(*MARK_AT, "".join(g)))


def mark_beam(i):
    """The lighthouse beam sweeping over the pier, brightest as it passes her."""
    p = mark_pose(i)
    lit = p["lit"]
    cx, cy, s = MARK_AT
    hx, hy = mark_hand(p)
    tx, ty = cx + (hx - 150) * s, cy + (hy - 34 - 108) * s
    a = TAU * i / N
    ang = math.atan2(ty - LIGHTHOUSE[1], tx - LIGHTHOUSE[0]) + 0.5 * math.sin(a)
    spread = 0.09
    L = 720
    pts = [LIGHTHOUSE, (LIGHTHOUSE[0] + L * math.cos(ang - spread), LIGHTHOUSE[1] + L * math.sin(ang - spread)),
           (LIGHTHOUSE[0] + L * math.cos(ang + spread), LIGHTHOUSE[1] + L * math.sin(ang + spread))]
    d = lin("beam_fade", [(0, "#fffbe6", 0.75), (0.6, "#fff0c2", 0.3), (1, "#fff0c2", 0)], 0, 0, 1, 0)
    op = 0.35 + 0.65 * max(0.0, math.cos(a))
    body = (f'<path d="M{pts[0][0]} {pts[0][1]} L{pts[1][0]:.1f} {pts[1][1]:.1f} L{pts[2][0]:.1f} {pts[2][1]:.1f} Z" '
            f'fill="url(#beam_fade)" opacity="{op:.2f}"/>' + circle(*LIGHTHOUSE, 10 + 6 * lit, "#fffbe6",
                                                               'opacity="0.8"'))
    return doc(body, d)


# --- shizuka_hide: half her face behind a book -----------------------------------------------

HIDE_AT = (345, 138, 0.8)


def hide_pose(i):
    a = TAU * i / N
    up = 0.5 + 0.5 * math.cos(a)        # the book creeps down a little, then back up
    return dict(by=0.8 * math.sin(a), tilt=-4 + 2 * math.sin(a), up=up, expr="peek")


def hide_body(i):
    p = hide_pose(i)
    by = p["by"]
    yb = 168 + 8 * (1 - p["up"]) + by
    body = _shizuka(p["expr"], 0, by, p["tilt"],
                    [(-1, (108, yb), 1, "fist", -80, False), (1, (192, yb), -1, "fist", -100, False)])
    return doc(place(*HIDE_AT, body), head_defs("shizuka", p["expr"]))


def hide_book(i):
    p = hide_pose(i)
    by = p["by"]
    top = 116 + 8 * (1 - p["up"]) + by
    out = [shape(f"M102 {top:.1f} L198 {top - 2:.1f} L200 {top + 84:.1f} L100 {top + 86:.1f} Z", "#a04f3f", 2.2),
           path(f"M104 {top + 80:.1f} L198 {top + 78:.1f}", stroke="#f6ecd8", sw=3),
           path(f"M122 {top + 22:.1f} L178 {top + 21:.1f} M130 {top + 34:.1f} L170 {top + 33:.1f}",
                stroke="#e8c27a", sw=2.4),
           path(star(150, top + 56, 9, 4), "#e8c27a")]
    for x in (106, 194):   # fingers curled over the top corners
        out.append(ellipse(x + (4 if x < 150 else -4), top + 14, 6.5, 9, SKIN, f'stroke="{OUTLINE}" stroke-width="1.8"'))
    return doc(place(*HIDE_AT, "".join(out)))


def hide_letter(i):
    """The player's hands at the bottom of the picture, the letter open between them and its wave seal."""
    a = TAU * i / N
    dy = 1.5 * math.sin(a)
    out = [poses.navy_sleeve((250, 330 + dy), -55, 120, 30, "fist", 1, 10),
           poses.navy_sleeve((440, 330 + dy), -125, 120, 30, "fist", -1, 10)]
    out.append(poses.paper([(258, 296 + dy), (432, 296 + dy), (436, 382), (254, 382)], "#fffdf5", 3, "#8a7a9a"))
    out.append(circle(345, 360 + dy, 13, "#3d87ad", f'stroke="{OUTLINE}" stroke-width="1.8"'))
    out.append(path(f"M335 {362 + dy:.1f} q5 -6 10 0 t10 0", stroke="#e6f0fa", sw=2))
    for x, s in ((258, 1), (432, -1)):   # thumbs over the sheet
        out.append(ellipse(x + s * 6, 318 + dy, 7, 10, SKIN, f'stroke="{OUTLINE}" stroke-width="1.8"'))
    return doc("".join(out))


# --- shizuka_card: holding out borrower's card No. 1 ------------------------------------------

CARD_AT = (372, 138, 0.8)


def card_pose(i):
    a = TAU * i / N
    out = 0.5 - 0.5 * math.cos(a)       # held out on frame 6, drawn back on frame 0
    return dict(by=1.0 * math.sin(a), tilt=3 * out, out=out,
                expr="smile" if 4 <= i <= 8 else ("blink" if i == 11 else "gentle"))


def card_hands(p):
    y = 246 - 8 * p["out"] + p["by"]
    return (112, y), (188, y)


def card_body(i):
    p = card_pose(i)
    by = p["by"]
    l, r = card_hands(p)
    body = _shizuka(p["expr"], 0, by, p["tilt"],
                    [(-1, l, 1, "fist", -60, False), (1, r, -1, "fist", -120, False)])
    return doc(place(*CARD_AT, body), head_defs("shizuka", p["expr"]))


def card_card(i):
    p = card_pose(i)
    l, r = card_hands(p)
    s = 1 + 0.18 * p["out"]
    cy = l[1] - 22
    g = [shape("M-44 -28 L44 -28 L44 28 L-44 28 Z", "#fff6e3", 2),
         rect(-44, -28, 88, 12, GREEN, 0, f'stroke="{OUTLINE}" stroke-width="2"'),
         f'<path d="{text_path("No.1", 16, 0, 7)}" fill="#4a3440"/>',
         path("M-30 16 h60 M-30 22 h40", stroke="#b9ad9c", sw=1.6),
         path("M-34 -22 h40", stroke="#fff6e3", sw=2)]
    out = [f'<g transform="translate(150 {cy:.1f}) scale({s:.3f})">{"".join(g)}</g>']
    for (x, y), ang, side in ((l, -60, -1), (r, -120, 1)):
        out.append(poses.hand((x, y), ang, 8.5, "pinch", side))
    if p["out"] > 0.8:
        out.append(twinkle(150 + 50 * s, cy - 30 * s, 8))
    return doc(place(*CARD_AT, "".join(out)))


def layers():
    out = []

    def add(set_, layer, fn, bg):
        out.append(dict(set=set_, layer=layer, frames=N, fps=10, loop=True, draw=fn, contact_bg=bg))

    add("yuiko_seated", "body", seat_body, "bg_hill_shrine")
    add("yuiko_seated", "step", seat_step, "bg_hill_shrine")
    add("yuiko_seated", "stool", seat_stool, "bg_clinic")
    add("yuiko_seated", "pencil", seat_pencil, "bg_hill_shrine")
    add("yuiko_seated", "glasses", seat_glasses, "bg_hill_shrine")
    add("yuiko_seated", "body_low", seat_body_low, "bg_hill_shrine")
    add("yuiko_seated", "idle", seat_idle, "bg_hill_shrine")
    add("yuiko_seated", "glasses_low", seat_glasses_low, "bg_hill_shrine")
    add("yuiko_desk", "body", desk_body, "bg_clinic")
    add("yuiko_desk", "desk", desk_desk, "bg_clinic")
    add("yuiko_desk", "sheet", desk_sheet, "bg_cafe_evening")
    add("yuiko_desk", "colours", desk_colours, "bg_cafe_evening")
    add("yuiko_desk", "book", desk_book, "bg_clinic")
    add("yuiko_desk", "hands", desk_hands, "bg_clinic")
    add("yuiko_desk", "glasses", desk_glasses, "bg_clinic")
    add("yuiko_show", "body", show_body, "bg_hill_shrine")
    add("yuiko_show", "book", show_book, "bg_hill_shrine")
    add("yuiko_show", "glasses", show_glasses, "bg_hill_shrine")
    add("shizuka_letter", "lamp", letter_lamp, "bg_bookshop")
    add("shizuka_letter", "body", letter_body, "bg_bookshop")
    add("shizuka_letter", "sheet", letter_sheet, "bg_bookshop")
    add("shizuka_bookmark", "beam", mark_beam, "bg_harbor_night")
    add("shizuka_bookmark", "body", mark_body, "bg_harbor_night")
    add("shizuka_bookmark", "glass", mark_glass, "bg_harbor_night")
    add("shizuka_hide", "body", hide_body, "bg_bookshop")
    add("shizuka_hide", "book", hide_book, "bg_bookshop")
    add("shizuka_hide", "letter", hide_letter, "bg_bookshop")
    add("shizuka_card", "body", card_body, "bg_bookshop")
    add("shizuka_card", "card", card_card, "bg_bookshop")
    return out
