"""Yuiko sketching and Shizuka with her book and umbrella."""

import math

from figure import (OUTLINE, SKIN, SKIN_SHADE, arm, circle, ellipse, glasses, hand_svg, head_back, head_defs,
                    head_front, limb, mix, path, rect, shape, star)

TAU = 2 * math.pi

# --- Yuiko -----------------------------------------------------------------------------

PINK, PINK_D, PINK_L = "#f4a7b9", "#d9839a", "#fbd0dc"
BOOK_C, BOOK_ANG = (112, 236), -10       # sketchbook centre and tilt, figure coordinates
BOOK_W, BOOK_H = 96, 76


def _rot(p, c, ang):
    a = math.radians(ang)
    x, y = p[0] - c[0], p[1] - c[1]
    return (c[0] + x * math.cos(a) - y * math.sin(a), c[1] + x * math.sin(a) + y * math.cos(a))


def book_point(u, v):
    """Point of the sketchbook page, u and v in -1..1."""
    return _rot((BOOK_C[0] + u * BOOK_W / 2, BOOK_C[1] + v * BOOK_H / 2), BOOK_C, BOOK_ANG)


def yuiko_pose(i, n=12):
    a = TAU * i / n
    by = 1.6 * math.sin(a)
    if i < 8:   # drawing: hatching across the page
        u = -0.55 + 1.1 * (i / 7)
        v = -0.25 + (0.28 if i % 2 else -0.12)
        tip = book_point(u, v)
        expr, tilt, hx = "focus", -7, -3
    else:       # looks up, smiles, blinks, goes back to the page
        tip = book_point([0.62, 0.66, 0.6, 0.0][i - 8], [-0.62, -0.7, -0.62, -0.4][i - 8])
        expr, tilt, hx = ["happy", "happy", "happy", "blink"][i - 8], [0, 1.5, 1, -4][i - 8], 0
    hand = (tip[0] + 13, tip[1] + 3 + by * 0.3)
    return dict(by=by, tip=tip, hand=hand, expr=expr, tilt=tilt, hx=hx)


def yuiko_defs(i):
    return head_defs("yuiko", yuiko_pose(i)["expr"])


def yuiko_body(i):
    p = yuiko_pose(i)
    by, expr = p["by"], p["expr"]
    out = [f'<g transform="translate(0 {by:.2f})"><g transform="translate({p["hx"] + 50:.2f} 8) '
           f'rotate({p["tilt"]:.2f} 100 140)">{head_back("yuiko", expr)}</g></g>']
    t = []
    for s in (-1, 1):   # legs and socks down past the bottom of the picture
        t.append(limb(f"M{150 + s * 22} 340 L{150 + s * 23} 440", SKIN, 24))
        t.append(limb(f"M{150 + s * 23} 392 L{150 + s * 23} 440", "#ffffff", 25))
    t.append(shape("M140 136 L160 136 L161 176 L139 176 Z", SKIN, 2))
    t.append(path("M140 150 Q150 158 160 150 L160 142 L140 142 Z", SKIN_SHADE))
    t.append(shape("M96 284 L204 284 L224 352 L76 352 Z", PINK_L, 2))
    t.append(path("M120 290 L110 350 M150 290 L150 350 M180 290 L190 350", stroke=PINK_D, sw=1.4))
    t.append(shape("M96 194 C100 178 118 170 136 168 L164 168 C182 170 200 178 204 194 L206 290 L94 290 Z", PINK, 2))
    t.append(shape("M150 170 C138 170 126 172 120 182 C128 194 144 192 150 178 Z", "#ffffff", 1.6))
    t.append(shape("M150 170 C162 170 174 172 180 182 C172 194 156 192 150 178 Z", "#ffffff", 1.6))
    t.append(circle(150, 186, 3.2, "#e0607e"))
    # the arm that holds the sketchbook, then the book, then its thumb
    a1, _ = arm((102, 198), book_point(-0.86, 0.9), PINK, 22, -1, l1=52, l2=50)
    t.append(a1)
    corners = [book_point(u, v) for u, v in ((-1, -1), (1, -1), (1, 1), (-1, 1))]
    t.append(shape("M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in corners) + " Z", "#fff6e3", 2))
    top = [book_point(-0.86 + k * 0.156, -1) for k in range(12)]
    t.append(path(" ".join(f"M{x:.1f} {y - 3.5:.1f} l0.6 7" for x, y in top), stroke="#5a7ab8", sw=2.4))
    # the drawing on the page: a cat's face with a star
    cx, cy = book_point(-0.15, 0.15)
    t.append(f'<g transform="rotate({BOOK_ANG} {cx:.1f} {cy:.1f})">'
             + path(f"M{cx - 16} {cy + 8} Q{cx - 18} {cy - 10} {cx - 12} {cy - 16} L{cx - 6} {cy - 8} "
                    f"Q{cx} {cy - 10} {cx + 6} {cy - 8} L{cx + 12} {cy - 16} Q{cx + 18} {cy - 10} {cx + 16} {cy + 8} "
                    f"Q{cx} {cy + 18} {cx - 16} {cy + 8} Z", stroke="#6b6b80", sw=1.6)
             + circle(cx - 6, cy, 1.6, "#6b6b80") + circle(cx + 6, cy, 1.6, "#6b6b80")
             + path(f"M{cx - 3} {cy + 6} q3 3 6 0 M{cx - 22} {cy + 2} l-8 -2 M{cx + 22} {cy + 2} l8 -2",
                    stroke="#6b6b80", sw=1.3)
             + path(star(cx + 30, cy - 14, 8, 3.6), "#ffd35a", OUTLINE, 1.2)
             + path(f"M{cx - 30} {cy + 22} q6 -5 12 0 t12 0 t12 0", stroke="#f28aa6", sw=1.8) + "</g>")
    t.append(hand_svg(book_point(-0.86, 0.9), 8))
    # the drawing arm
    a2, _ = arm((198, 198), p["hand"], PINK, 22, -1, l1=54, l2=54)
    t.append(a2)
    out.append(f'<g transform="translate(0 {by:.2f})">{"".join(t)}</g>')
    out.append(head_front("yuiko", expr, 150 + p["hx"], 108 + by, p["tilt"]))
    return "".join(out)


def yuiko_pencil(i):
    p = yuiko_pose(i)
    by = p["by"]
    tx, ty = p["tip"]
    hx, hy = p["hand"]
    ux, uy = 0.62, -0.78   # held like a pen: the pencil points up and away from the page
    ex, ey = tx + ux * 46, ty + uy * 46
    out = []
    if i < 8:   # the last strokes, still fresh on the page
        for k in (1, 2):
            if i - k >= 0:
                px, py = yuiko_pose(i - k)["tip"]
                qx, qy = yuiko_pose(i - k + 1)["tip"]
                out.append(path(f"M{px:.1f} {py:.1f} L{qx:.1f} {qy:.1f}", stroke="#5b5b6e", sw=1.6,
                                extra=f'opacity="{0.8 if k == 1 else 0.45}"'))
    out.append(limb(f"M{tx + ux * 9:.1f} {ty + uy * 9:.1f} L{ex:.1f} {ey:.1f}", "#ffc94a", 6, ow=1.6))
    out.append(limb(f"M{ex - ux * 5:.1f} {ey - uy * 5:.1f} L{ex:.1f} {ey:.1f}", "#f28aa6", 6, ow=1.6))
    out.append(shape(f"M{tx:.1f} {ty:.1f} L{tx + ux * 10 - uy * 4:.1f} {ty + uy * 10 + ux * 4:.1f} "
                     f"L{tx + ux * 10 + uy * 4:.1f} {ty + uy * 10 - ux * 4:.1f} Z", "#f3d6a8", 1.4))
    out.append(circle(tx + ux * 1.5, ty + uy * 1.5, 1.6, "#3a3a4a"))
    # fingers closing round the pencil
    out.append(ellipse(tx + ux * 16 + 2, ty + uy * 16 + 3, 6, 4.5, SKIN, f'stroke="{OUTLINE}" stroke-width="1.8"'))
    return f'<g transform="translate(0 {by * 0:.2f})">{"".join(out)}</g>'


def yuiko_glasses(i):
    p = yuiko_pose(i)
    return glasses(150 + p["hx"], 108 + p["by"], p["tilt"])


# --- Shizuka ---------------------------------------------------------------------------

GREEN, GREEN_D = "#7c9a72", "#5f7d57"


def shizuka_pose(i, n=12):
    a = TAU * i / n
    bx = 3 * math.sin(a)
    by = -2.2 * math.cos(2 * a)     # a small dip on frames 3 and 9 (the footsteps)
    expr = "blink" if i == 10 else ("gentle" if i in (4, 5, 6) else "normal")
    return dict(a=a, bx=bx, by=by, tilt=2.5 * math.sin(a), expr=expr,
                hand_l=(108 + bx, 246 + by), hand_r=(192 + bx, 246 + by))


def shizuka_defs(i):
    return head_defs("shizuka", shizuka_pose(i)["expr"])


def shizuka_body(i):
    p = shizuka_pose(i)
    bx, by, expr = p["bx"], p["by"], p["expr"]
    out = [f'<g transform="translate({bx:.2f} {by:.2f})"><g transform="translate(50 8) '
           f'rotate({p["tilt"]:.2f} 100 140)">{head_back("shizuka", expr)}</g></g>']
    t = [shape("M140 136 L160 136 L161 176 L139 176 Z", SKIN, 2),
         path("M140 150 Q150 158 160 150 L160 142 L140 142 Z", SKIN_SHADE),
         shape("M106 292 L194 292 L222 440 L78 440 Z", "#4e5a6a", 2),
         path("M130 300 L120 440 M170 300 L180 440 M150 300 L150 440", stroke="#3e4858", sw=1.5),
         shape("M120 168 L180 168 L186 300 L114 300 Z", "#fbf3e2", 2),
         shape("M138 166 L150 186 L138 192 L126 172 Z", "#ffffff", 1.6),
         shape("M162 166 L150 186 L162 192 L174 172 Z", "#ffffff", 1.6),
         path("M150 186 L150 196", stroke=OUTLINE, sw=1)]
    for s in (-1, 1):
        sx = lambda x: 150 + s * (150 - x)  # noqa: E731
        t.append(shape(f"M{sx(96)} 194 C{sx(100)} 178 {sx(116)} 170 {sx(134)} 168 L{sx(140)} 194 "
                       f"L{sx(136)} 304 L{sx(90)} 304 C{sx(88)} 262 {sx(90)} 222 {sx(96)} 194 Z", GREEN, 2))
        t.append(path(f"M{sx(137)} 216 l0 0 M{sx(137)} 246 l0 0 M{sx(137)} 276 l0 0", stroke=GREEN_D, sw=5))
        t.append(path(f"M{sx(92)} 296 L{sx(136)} 296", stroke=GREEN_D, sw=3))
    out.append(f'<g transform="translate({bx:.2f} {by:.2f})">{"".join(t)}</g>')
    # arms bent up to the hands in front of her chest
    for sh, hand, bend in (((101 + bx, 198 + by), p["hand_l"], 1), ((199 + bx, 198 + by), p["hand_r"], -1)):
        svg, _ = arm(sh, hand, GREEN, 22, bend, l1=52, l2=50, cuff=GREEN_D)
        out.append(svg)
    out.append(head_front("shizuka", expr, 150 + bx, 108 + by, p["tilt"]))
    return "".join(out)


def shizuka_book(i):
    p = shizuka_pose(i)
    bx, by = p["bx"], p["by"]
    cx, cy = 150 + bx, 226 + by
    w, h = 54, 34
    out = [shape(f"M{cx - w - 5} {cy - h + 4} Q{cx - w / 2} {cy - h - 2} {cx} {cy - h + 6} "
                 f"Q{cx + w / 2} {cy - h - 2} {cx + w + 5} {cy - h + 4} L{cx + w + 6} {cy + h + 4} "
                 f"Q{cx + w / 2} {cy + h - 2} {cx} {cy + h + 8} Q{cx - w / 2} {cy + h - 2} {cx - w - 6} {cy + h + 4} Z",
                 "#a04f3f", 2)]
    for s in (-1, 1):   # the two open pages
        out.append(shape(f"M{cx} {cy - h + 6} Q{cx + s * w / 2} {cy - h - 4} {cx + s * w} {cy - h + 1} "
                         f"L{cx + s * w} {cy + h} Q{cx + s * w / 2} {cy + h - 6} {cx} {cy + h + 4} Z", "#fff6e3", 1.6))
        for k in range(5):
            y = cy - h + 12 + k * 10
            out.append(path(f"M{cx + s * 8} {y + 1} Q{cx + s * 26} {y - 3} {cx + s * (w - 8)} {y - 1}",
                            stroke="#b9ad9c", sw=1.6))
    # a page turning over on frames 0..2 and 6..8, from the right to the left
    k = i % 6
    if k < 3:
        f = [0.8, 0.1, -0.7][k]         # the free edge: +1 right .. -1 left
        lift = (1 - abs(f)) * 20 + 6
        ex = cx + f * w
        out.append(shape(f"M{cx} {cy - h + 6} Q{cx + f * w / 2} {cy - h - 4 - lift} {ex} {cy - h + 1 - lift * 0.6} "
                         f"L{ex} {cy + h - lift * 0.6} Q{cx + f * w / 2} {cy + h - 6 - lift} {cx} {cy + h + 4} Z",
                         "#ffffff", 1.6))
    out.append(path(f"M{cx} {cy - h + 6} L{cx} {cy + h + 4}", stroke="#c9b89c", sw=1.4))
    # thumbs on the lower page edges
    for hand in (p["hand_l"], p["hand_r"]):
        out.append(ellipse(hand[0] + (5 if hand[0] < cx else -5), hand[1] - 8, 6, 8, SKIN,
                           f'stroke="{OUTLINE}" stroke-width="1.8"'))
    return "".join(out)


UMB = "#3f8a8c"
UMB_L = "#5aa6a3"


def shizuka_umbrella(i, n=12):
    p = shizuka_pose(i)
    bx, by = p["bx"], p["by"]
    hand = (p["hand_l"][0] + 2, p["hand_l"][1] - 2)
    apex = (92 + bx * 1.4, -22 + by)
    ang = math.degrees(math.atan2(apex[0] - hand[0], hand[1] - apex[1]))
    R, rim = 128, 40
    phi = (i / n) * TAU / 8   # turns by one panel per loop
    ribs = []
    for k in range(8):
        th = phi + k * TAU / 8
        if math.cos(th) > -0.05:
            ribs.append(R * math.sin(th))
    ribs.sort()
    # dome with scalloped rim, in umbrella coordinates (apex at the origin, shaft down)
    edge = [-R] + [x for x in ribs if -R < x < R] + [R]
    d = f"M{-R} {rim} C{-R * 0.92} {-44} {R * 0.92} {-44} {R} {rim}"
    for k in range(len(edge) - 1, 0, -1):
        x0, x1 = edge[k], edge[k - 1]
        d += f" Q{(x0 + x1) / 2:.1f} {rim - 12:.1f} {x1:.1f} {rim}"
    d += " Z"
    g = [shape(d, UMB, 2.2)]
    for k in range(len(edge) - 1):   # alternate lighter panels
        if k % 2 == 0:
            x0, x1 = edge[k], edge[k + 1]
            g.append(path(f"M0 -20 Q{x0 * 0.7:.1f} -22 {x0:.1f} {rim} Q{(x0 + x1) / 2:.1f} {rim - 12:.1f} "
                          f"{x1:.1f} {rim} Q{x1 * 0.7:.1f} -22 0 -20 Z", UMB_L, extra='opacity="0.75"'))
    for x in ribs:
        g.append(path(f"M0 -20 Q{x * 0.72:.1f} -20 {x:.1f} {rim}", stroke="#2c6466", sw=1.6))
    g.append(path(f"M{-R * 0.72:.1f} 2 Q0 -36 {R * 0.72:.1f} 2", stroke="#ffffff", sw=3, extra='opacity="0.35"'))
    g.append(shape("M-4 -20 L0 -38 L4 -20 Z", "#f6ecd8", 1.6))
    body = (limb(f"M{hand[0]:.1f} {hand[1] + 14:.1f} L{apex[0]:.1f} {apex[1]:.1f}", "#9a6a48", 4, ow=1.6) +
            f'<g transform="translate({apex[0]:.2f} {apex[1]:.2f}) rotate({ang:.2f})">{"".join(g)}</g>' +
            path(f"M{hand[0] + 1:.1f} {hand[1] + 12:.1f} q2 14 12 12 q6 -2 4 -8", stroke=OUTLINE, sw=7) +
            path(f"M{hand[0] + 1:.1f} {hand[1] + 12:.1f} q2 14 12 12 q6 -2 4 -8", stroke="#70492f", sw=4) +
            hand_svg(hand, 8.5))
    return body
