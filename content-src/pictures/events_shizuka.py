"""Event pictures of Shizuka's route (690 x 382, opaque).

The shared umbrella on the hill road, the half-bound book at dusk and the glass bookmark at night
on the pier, the wave-sealed letter and the borrower's card at Shiomi Books.

Shizuka is drawn in the coordinates of her standing picture (face centre (150, 108), shoulders near
y 196, waist near y 300) with the head of chars.py, and placed on each picture at the scale the
moment needs; her arms are posed here. The player is only ever seen from behind or as his hands
in the navy jacket's sleeves.
"""

import math

import chars
import scenes
from lib import OUTLINE, circle, ellipse, limb, lin, mix, path, poly, rad, rect, rng, shape, star
from lib import bone_path, ik  # noqa: E402

W, H = 690, 382
LINE = scenes.LINE
SKIN, SKIN_SHADE = chars.SKIN, chars.SKIN_SHADE
GREEN, GREEN_D = "#7c9a72", "#5f7d57"
BLOUSE = "#fbf3e2"
SKIRT, SKIRT_D = "#4e5a6a", "#3e4858"
NAVY, NAVY_D, NAVY_L = "#2f3a5c", "#222a44", "#46557e"  # the player's jacket
UMB, UMB_L, UMB_D = "#3f8a8c", "#5aa6a3", "#2c6466"     # her umbrella, as in the animations
BOOK_BLUE, BOOK_BLUE_D = "#3d5f9a", "#2c4675"            # the second volume's cloth
PAPER, PAPER_D = "#fff6e3", "#e9dcc0"
PEN_INK = "#34406a"


def shizuka_head(expr, stand_in=None):
    """(uid, defs, head) of her face with an expression of chars.py. When chars.py lacks it, the
    stand_in (eyes, mouth, brows, blush) is lent to chars.head for this one face, else "normal"."""
    if expr not in chars.EXPRESSIONS and stand_in:
        key = "ev_" + expr
        chars.EXPRESSIONS[key] = stand_in
        try:
            return f"shizuka_{key}", chars.defs("shizuka", key), chars.head("shizuka", key)
        finally:
            del chars.EXPRESSIONS[key]
    e = expr if expr in chars.EXPRESSIONS else "normal"
    return f"shizuka_{e}", chars.defs("shizuka", e), chars.head("shizuka", e)


# --- posing ---------------------------------------------------------------------------

def sleeve(shoulder, hand, bend=1, l1=52, l2=50, width=22, cloth=GREEN, cuff=GREEN_D, hand_r=8.5):
    """A cardigan sleeve from the shoulder to the wrist, with its ribbed cuff (hand drawn apart)."""
    e = ik(shoulder, hand, l1, l2, bend)
    out = limb(bone_path(shoulder, e, hand), cloth, width)
    vx, vy = hand[0] - e[0], hand[1] - e[1]
    n = math.hypot(vx, vy) or 1
    cx, cy = hand[0] - vx / n * (hand_r + 2), hand[1] - vy / n * (hand_r + 2)
    out += circle(cx, cy, width / 2 + 0.5, cuff, f'stroke="{OUTLINE}" stroke-width="2"')
    return out


def hand(p, r=8.5):
    return circle(p[0], p[1], r, SKIN, f'stroke="{OUTLINE}" stroke-width="2"')


def thumb(x, y, ang, r=1.0):
    """A thumb lying on something, pointing along ang degrees."""
    return ellipse(x, y, 4.6 * r, 7.2 * r, SKIN, f'stroke="{OUTLINE}" stroke-width="1.8" '
                                                f'transform="rotate({ang:.1f} {x:.1f} {y:.1f})"')


def place(cx, cy, s, body):
    """Standing-picture content with its face centre (150, 108) put at (cx, cy), scale s."""
    return (f'<g transform="translate({cx:.2f} {cy:.2f}) scale({s:.4f}) translate(-150 -108)">'
            f'{body}</g>')


def head_box(svg):
    return f'<g transform="translate(50 8)">{svg}</g>'


def back_hair(u):
    """Her long back hair, drawn behind the body."""
    return head_box(chars.head_back("shizuka", u))


def torso(skirt=True):
    """Neck, blouse with its collar, the green cardigan and the top of the long skirt."""
    out = [shape("M140 136 L160 136 L161 176 L139 176 Z", SKIN, 2),
           path("M140 150 Q150 158 160 150 L160 142 L140 142 Z", SKIN_SHADE)]
    if skirt:
        out.append(shape("M106 292 L194 292 L216 380 L84 380 Z", SKIRT, 2))
        out.append(path("M130 300 L124 380 M170 300 L176 380 M150 300 L150 380", stroke=SKIRT_D, sw=1.5))
    out.append(shape("M120 168 L180 168 L186 300 L114 300 Z", BLOUSE, 2))
    out.append(shape("M138 166 L150 186 L138 192 L126 172 Z", "#ffffff", 1.6))
    out.append(shape("M162 166 L150 186 L162 192 L174 172 Z", "#ffffff", 1.6))
    out.append(path("M150 186 L150 196", stroke=OUTLINE, sw=1))
    for s in (-1, 1):
        sx = lambda x: 150 + s * (150 - x)  # noqa: E731
        out.append(shape(f"M{sx(96)} 194 C{sx(100)} 178 {sx(116)} 170 {sx(134)} 168 L{sx(140)} 194 "
                         f"L{sx(136)} 304 L{sx(90)} 304 C{sx(88)} 262 {sx(90)} 222 {sx(96)} 194 Z", GREEN, 2))
        out.append(path(f"M{sx(137)} 216 l0 0 M{sx(137)} 246 l0 0 M{sx(137)} 276 l0 0", stroke=GREEN_D, sw=5))
        out.append(path(f"M{sx(92)} 296 L{sx(136)} 296", stroke=GREEN_D, sw=3))
    return "".join(out)


def twinkle(x, y, r, fill="#fffbe6", edge="#ffc94a", opacity=1.0):
    """A four-pointed sparkle."""
    k = r * 0.28
    d = (f"M{x:.1f} {y - r:.1f} Q{x + k:.1f} {y - k:.1f} {x + r:.1f} {y:.1f} Q{x + k:.1f} {y + k:.1f} {x:.1f} {y + r:.1f} "
         f"Q{x - k:.1f} {y + k:.1f} {x - r:.1f} {y:.1f} Q{x - k:.1f} {y - k:.1f} {x:.1f} {y - r:.1f} Z")
    return (f'<path d="{d}" fill="{fill}" stroke="{edge}" stroke-width="{max(1.0, r * 0.12):.2f}" '
            f'stroke-linejoin="round" opacity="{opacity:.2f}"/>')


def rain_streaks(d, seed, n, box, length=(10, 20), slant=-3.5, colour="#e8eef5", opacity=0.55, sw=1.2):
    x0, y0, x1, y1 = box
    r = rng(seed)
    parts = []
    for _ in range(n):
        x, y = r.uniform(x0, x1), r.uniform(y0, y1)
        ln = r.uniform(*length)
        parts.append(f"M{x:.1f} {y:.1f} l{slant * ln / 12:.1f} {ln:.1f}")
    d.add(path(" ".join(parts), stroke=colour, sw=sw, extra=f'opacity="{opacity}"'))


# --- the shared umbrella on the hill road ------------------------------------------------

def player_back(cx, cy, s=1.0):
    """The player seen from behind: short dark hair, the nape, the navy jacket's collar and shoulders."""
    hair, hair_d = "#3a2f36", "#2a2228"
    out = [
        # shoulders and back of the jacket, running out of the picture
        shape(f"M{cx - 150 * s:.1f} {cy + 250 * s:.1f} C{cx - 148 * s:.1f} {cy + 120 * s:.1f} {cx - 110 * s:.1f} "
              f"{cy + 86 * s:.1f} {cx - 40 * s:.1f} {cy + 74 * s:.1f} L{cx + 40 * s:.1f} {cy + 74 * s:.1f} "
              f"C{cx + 110 * s:.1f} {cy + 86 * s:.1f} {cx + 150 * s:.1f} {cy + 120 * s:.1f} {cx + 152 * s:.1f} "
              f"{cy + 250 * s:.1f} Z", NAVY, 2.4),
        path(f"M{cx:.1f} {cy + 110 * s:.1f} L{cx:.1f} {cy + 250 * s:.1f}", stroke=NAVY_D, sw=2.5),
        path(f"M{cx - 96 * s:.1f} {cy + 104 * s:.1f} Q{cx - 120 * s:.1f} {cy + 150 * s:.1f} {cx - 118 * s:.1f} "
             f"{cy + 250 * s:.1f} M{cx + 96 * s:.1f} {cy + 104 * s:.1f} Q{cx + 120 * s:.1f} {cy + 150 * s:.1f} "
             f"{cx + 118 * s:.1f} {cy + 250 * s:.1f}", stroke=NAVY_D, sw=2),
        # neck and the stand collar
        shape(f"M{cx - 24 * s:.1f} {cy + 30 * s:.1f} L{cx + 24 * s:.1f} {cy + 30 * s:.1f} L{cx + 26 * s:.1f} "
              f"{cy + 76 * s:.1f} L{cx - 26 * s:.1f} {cy + 76 * s:.1f} Z", SKIN, 2),
        shape(f"M{cx - 44 * s:.1f} {cy + 78 * s:.1f} C{cx - 40 * s:.1f} {cy + 62 * s:.1f} {cx - 20 * s:.1f} "
              f"{cy + 58 * s:.1f} {cx:.1f} {cy + 58 * s:.1f} C{cx + 20 * s:.1f} {cy + 58 * s:.1f} {cx + 40 * s:.1f} "
              f"{cy + 62 * s:.1f} {cx + 44 * s:.1f} {cy + 78 * s:.1f} C{cx + 20 * s:.1f} {cy + 86 * s:.1f} "
              f"{cx - 20 * s:.1f} {cy + 86 * s:.1f} {cx - 44 * s:.1f} {cy + 78 * s:.1f} Z", NAVY_L, 2),
        # ears
        ellipse(cx - 47 * s, cy + 4 * s, 7 * s, 11 * s, SKIN, f'stroke="{OUTLINE}" stroke-width="2"'),
        ellipse(cx + 47 * s, cy + 4 * s, 7 * s, 11 * s, SKIN, f'stroke="{OUTLINE}" stroke-width="2"'),
        # back of the head with a short, tufted nape
        shape(f"M{cx - 48 * s:.1f} {cy - 6 * s:.1f} C{cx - 52 * s:.1f} {cy - 52 * s:.1f} {cx - 24 * s:.1f} "
              f"{cy - 64 * s:.1f} {cx:.1f} {cy - 64 * s:.1f} C{cx + 24 * s:.1f} {cy - 64 * s:.1f} {cx + 52 * s:.1f} "
              f"{cy - 52 * s:.1f} {cx + 48 * s:.1f} {cy - 6 * s:.1f} C{cx + 46 * s:.1f} {cy + 14 * s:.1f} "
              f"{cx + 40 * s:.1f} {cy + 26 * s:.1f} {cx + 28 * s:.1f} {cy + 40 * s:.1f} L{cx + 18 * s:.1f} "
              f"{cy + 32 * s:.1f} L{cx + 8 * s:.1f} {cy + 44 * s:.1f} L{cx - 2 * s:.1f} {cy + 34 * s:.1f} "
              f"L{cx - 12 * s:.1f} {cy + 44 * s:.1f} L{cx - 20 * s:.1f} {cy + 33 * s:.1f} L{cx - 30 * s:.1f} "
              f"{cy + 40 * s:.1f} C{cx - 40 * s:.1f} {cy + 26 * s:.1f} {cx - 46 * s:.1f} {cy + 14 * s:.1f} "
              f"{cx - 48 * s:.1f} {cy - 6 * s:.1f} Z", hair, 2.2),
        path(f"M{cx - 30 * s:.1f} {cy - 44 * s:.1f} Q{cx - 6 * s:.1f} {cy - 56 * s:.1f} {cx + 22 * s:.1f} "
             f"{cy - 48 * s:.1f}", stroke="#5a4a56", sw=3.5 * s, extra='opacity="0.7"'),
        path(f"M{cx - 20 * s:.1f} {cy + 10 * s:.1f} Q{cx - 14 * s:.1f} {cy + 24 * s:.1f} {cx - 16 * s:.1f} "
             f"{cy + 32 * s:.1f} M{cx + 14 * s:.1f} {cy + 8 * s:.1f} Q{cx + 12 * s:.1f} {cy + 22 * s:.1f} "
             f"{cx + 14 * s:.1f} {cy + 30 * s:.1f}", stroke=hair_d, sw=1.6),
    ]
    return "".join(out)


def town_below_in_rain(d):
    """Dusk in the rain, seen over the parapet of the hill road: the bay, the harbour lights
    blurring on the quay, the roofs of the lower town and the lighthouse on its point."""
    g = d.uid("sky")
    d.defs.append(lin(g, [(0, "#47466c"), (0.5, "#7e7c9e"), (0.85, "#b9a2ac"), (1, "#d8ad9e")]))
    d.add(rect(0, 0, W, 226, f"url(#{g})"))
    for x, y, s in ((110, 86, 1.5), (330, 60, 1.8), (560, 96, 1.4), (470, 150, 1.1), (200, 160, 1.0)):
        d.add(scenes.cloud(x, y, s, "#6e6d90", 0.55))
    # the far headland with the lighthouse, its lamp lit
    d.add(path("M0 214 Q40 196 96 200 Q140 204 176 214 Z", "#4a4a6a", LINE, 1.4))
    d.add(path(poly([(70, 201), (73, 170), (81, 170), (84, 201)]), "#e6e0dc", LINE, 1.2),
          rect(71.5, 180, 11, 5, "#c8614a"), path(poly([(70, 170), (77, 162), (84, 170)]), "#c8614a", LINE, 1.1))
    gb = d.uid("beam")
    d.defs.append(lin(gb, [(0, "#fff0c2", 0.55), (1, "#fff0c2", 0)], 0, 0, 1, 0))
    d.add(path(poly([(77, 166), (300, 138), (304, 176), (77, 170)]), f"url(#{gb})"),
          d.glow(77, 167, 22, "#fff0c2", 0.8))
    # the bay
    gs = d.uid("sea")
    d.defs.append(lin(gs, [(0, "#6a6f92"), (1, "#3e4668")]))
    d.add(rect(0, 212, W, 60, f"url(#{gs})"))
    r = rng(301)
    for _ in range(26):
        x, y = r.uniform(0, W), r.uniform(216, 262)
        d.add(path(f"M{x:.1f} {y:.1f} h{r.uniform(8, 22):.1f}", stroke="#c9cce0", sw=1.3, extra='opacity="0.4"'))
    # the quay: a crane, masts, and the harbour lights run together by the rain
    d.add(path("M470 236 L492 150 L497 150 L482 236 Z", "#5e5a78", LINE, 1.2),
          path("M492 152 L430 152", stroke="#5e5a78", sw=4),
          path("M320 240 L320 196 M352 240 L352 204 M300 206 L334 232", stroke="#4e4c6a", sw=2))
    d.add(rect(200, 234, 490, 12, "#4e4c6a"))
    lights = [(214, 236), (246, 232), (280, 238), (318, 234), (350, 238), (392, 232), (430, 236), (466, 230),
              (508, 236), (546, 232), (586, 238), (626, 234), (664, 237)]
    for i, (x, y) in enumerate(lights):
        c = ("#ffd98a", "#ffb877", "#fff0c2")[i % 3]
        d.add(d.glow(x, y, 24, c, 0.55), circle(x, y, 3.2, "#fffbe6"))
        for k in range(4):  # the light drawn down into the wet water
            d.add(path(f"M{x - 4 + k:.1f} {y + 12 + k * 7} h{8 - k * 2}", stroke=c, sw=2.4,
                       extra=f'opacity="{0.6 - k * 0.12:.2f}"'))
    # roofs of the lower town stepping down the hill in two rows, windows lit
    r = rng(302)
    for row, (y_lo, y_hi, w_lo, w_hi, cols) in enumerate((
            (250, 262, 30, 48, ["#5a5680", "#605a86", "#565c84"]),
            (268, 296, 50, 84, ["#3e3a5e", "#46406a", "#3a4668", "#4a3c5c"]))):
        x = -10 - row * 20
        while x < W:
            bw = r.uniform(w_lo, w_hi)
            top = r.uniform(y_lo, y_hi)
            roof = r.choice(cols)
            if r.random() < 0.3:  # a flat-roofed house
                pts = [(x, H), (x, top), (x + 6, top - 8), (x + bw - 6, top - 8), (x + bw, top), (x + bw, H)]
            else:
                pts = [(x, H), (x, top + 10), (x + bw * 0.5, top - bw * 0.2), (x + bw, top + 10), (x + bw, H)]
            d.add(path(poly(pts), roof, "#2a2846", 1.3))
            for k in range(2):
                if r.random() < 0.65:
                    s_ = 0.7 if row == 0 else 1.0
                    wx, wy = x + 8 + k * (bw - 24), top + 18 * s_ + r.uniform(0, 10)
                    d.add(d.glow(wx + 4, wy + 4, 13 * s_, "#ffd98a", 0.45), rect(wx, wy, 9 * s_, 8 * s_, "#ffd98a"))
            x += bw + r.uniform(-8, 2)
    # the parapet of the hill road, wet stone
    d.add(rect(0, 318, W, 64, "#7d7a8e", extra=f'stroke="{LINE}" stroke-width="1.6"'),
          path("M0 324 H690", stroke="#b4b2c4", sw=2.5, extra='opacity="0.7"'))
    for k in range(12):
        d.add(path(f"M{k * 62 + 20} 318 v64", stroke="#6a6780", sw=1.4))
    # a rain haze over the distance
    d.add(rect(0, 0, W, 300, "#c8cfe0", extra='opacity="0.12"'))


def umbrella_canopy(d, xc=300, yc=360, rx=470, ry=320):
    """The underside of her umbrella over both heads: ribs, panels, and the scalloped far rim."""
    tips = []
    n = 7
    for k in range(n + 1):
        th = math.pi * k / n
        tips.append((xc + rx * math.cos(th), yc - ry * math.sin(th)))
    tips.sort()
    hub = (xc - 10, -380)
    rim = f"M{tips[0][0]:.1f} {tips[0][1]:.1f}"
    for (x0, y0), (x1, y1) in zip(tips, tips[1:]):
        rim += f" Q{(x0 + x1) / 2:.1f} {min(y0, y1) - 16:.1f} {x1:.1f} {y1:.1f}"
    g = d.uid("canopy")
    d.defs.append(lin(g, [(0, mix(UMB_D, "#000000", 0.25)), (1, UMB_D)]))
    d.add(path(rim + f" L{tips[-1][0]:.1f} -10 L{tips[0][0]:.1f} -10 Z", f"url(#{g})"))
    for i, ((x0, y0), (x1, y1)) in enumerate(zip(tips, tips[1:])):
        if i % 2:
            d.add(path(f"M{hub[0]:.1f} {hub[1]:.1f} L{x0:.1f} {y0:.1f} Q{(x0 + x1) / 2:.1f} {min(y0, y1) - 16:.1f} "
                       f"{x1:.1f} {y1:.1f} Z", UMB, extra='opacity="0.55"'))
    for x, y in tips:
        d.add(path(f"M{hub[0]:.1f} {hub[1]:.1f} L{x:.1f} {y:.1f}", stroke="#1e4a4c", sw=2.2))
    # the hem band along the rim, lit a little by the street lamp
    d.add(path(rim, stroke=UMB_L, sw=5), path(rim, stroke=OUTLINE, sw=1.6))
    for x, y in tips:
        d.add(circle(x, y, 3, "#f6ecd8", f'stroke="{OUTLINE}" stroke-width="1.2"'))
    return tips, hub


def ev_umbrella():
    d = scenes.Doc()
    d.add(rect(0, 0, W, H, "#3b4266"))  # the rainy dusk behind everything, so no gap shows through
    town_below_in_rain(d)
    # the street lamp on the road, rain showing in its light
    d.add(d.glow(604, 150, 80, "#ffe2a0", 0.5))
    d.add(rect(622, 150, 8, 232, "#3d4f7a", extra=f'stroke="{LINE}" stroke-width="1.2"'),
          path("M626 152 q0 -16 -18 -16", stroke="#3d4f7a", sw=5),
          path(poly([(594, 132), (618, 132), (614, 148), (598, 148)]), "#ffe9a8", LINE, 1.6))
    rain_streaks(d, 311, 60, (540, 80, 680, 230), (12, 22), colour="#fff4d0", opacity=0.75, sw=1.4)
    rain_streaks(d, 312, 420, (0, 0, W, 382))
    tips, hub = umbrella_canopy(d)
    # drops running off the rib tips
    r = rng(313)
    for x, y in tips:
        if 0 < x < W:
            for k in range(3):
                yy = y + 14 + k * r.uniform(16, 26)
                d.add(ellipse(x - k * 1.2, yy, 2, 3.4, "#e8f0f8", f'stroke="{UMB_D}" stroke-width="0.8" opacity="0.9"'))
    # the player, from behind, on the dry side under the tilted umbrella
    d.add(player_back(222, 204, 1.0))
    # Shizuka, holding the umbrella tilted over to him
    u, hd, face_svg = shizuka_head("smile")
    d.defs.append(hd)
    s, fx, fy = 1.1, 490, 170
    lean = (hub[0] - 477, hub[1] - 313)  # the shaft runs from her hands up to the hub
    n = math.hypot(*lean)
    ux, uy = lean[0] / n, lean[1] / n
    slope = ux / uy

    def on_shaft(y):
        return (140 + (y - 248) * slope, y)

    h1, h2 = on_shaft(234), on_shaft(260)
    b = [back_hair(u), torso(skirt=False)]
    b.append(head_box(face_svg))
    b.append(sleeve((199, 198), h2, bend=-1))
    top = (140 + (-160 - 248) * slope, -160)
    b.append(limb(f"M{h2[0] + 6 * slope:.1f} {h2[1] + 6:.1f} L{top[0]:.1f} {top[1]:.1f}", "#9a6a48", 4, ow=1.6))
    crook = (h2[0] + 16 * slope, h2[1] + 16)
    b.append(path(f"M{h2[0]:.1f} {h2[1]:.1f} L{crook[0]:.1f} {crook[1]:.1f} q2 16 14 13 q7 -3 4 -10",
                  stroke=OUTLINE, sw=7))
    b.append(path(f"M{h2[0]:.1f} {h2[1]:.1f} L{crook[0]:.1f} {crook[1]:.1f} q2 16 14 13 q7 -3 4 -10",
                  stroke="#70492f", sw=4))
    b.append(hand(h2))
    b.append(sleeve((101, 198), h1, bend=1))
    b.append(hand(h1))
    # rain spotting her far shoulder, out from under the tilted umbrella
    r = rng(314)
    for _ in range(10):
        x, y = r.uniform(190, 210), r.uniform(188, 226)
        b.append(ellipse(x, y, 2.4, 1.7, GREEN_D, 'opacity="0.9"'))
    d.add(place(fx, fy, s, "".join(b)))
    # a cool, wet evening over everything
    d.add(rect(0, 0, W, H, "#50607a", extra='opacity="0.12"'))
    return d.svg()



# --- the pier: dusk and night ----------------------------------------------------------

PIER_SKIES = {
    # the August dusk of the setback: the sun going down behind the harbour, violet overhead
    "dusk": dict(sky=[(0, "#3e3574"), (0.45, "#9a5a86"), (0.8, "#ee8c78"), (1, "#ffc07c")],
                 sun=(600, 232, 30, "#ffe6b0"), sea=("#b0687c", "#33346a"), point="#4a3a5e",
                 deck=("#b98a64", "#9a6e4e"), glint="#fff0c2", stars=4),
    # the January night of the confession: moon, stars and the lit lantern room
    "night": dict(sky=[(0, "#121838"), (0.6, "#2c3068"), (1, "#5a5288")], moon=(600, 60, 14, "#fff4d6"),
                  sea=("#2c3a66", "#121a38"), point="#1e2244", deck=("#7a6a72", "#5e505a"), glint="#fff6e3",
                  stars=60),
}


def pier_view(d, t, beam_to, horizon=232, lighthouse=(104, 218, 1.0)):
    """The view from the end of the pier: sky, the bay, the lighthouse on its point with the beam
    sweeping towards beam_to (a (top, bottom) pair of points at the right), and the pier's deck."""
    P = PIER_SKIES[t]
    g = d.uid("sky")
    d.defs.append(lin(g, P["sky"]))
    d.add(rect(0, 0, W, horizon + 2, f"url(#{g})"))
    r = rng(401 if t == "dusk" else 402)
    for _ in range(P["stars"]):
        x, y = r.uniform(6, W - 6), r.uniform(6, horizon * 0.62)
        if r.random() < 0.18:
            d.add(path(star(x, y, 3.2, 1.1, 4), "#fff6e3", extra='opacity="0.85"'))
        else:
            d.add(circle(x, y, r.uniform(0.7, 1.5), "#fff6e3", f'opacity="{r.uniform(0.45, 0.9):.2f}"'))
    if "sun" in P:
        sx, sy, sr, sc = P["sun"]
        d.add(d.glow(sx, sy, sr * 3.4, sc, 0.8), circle(sx, sy, sr, sc))
        for x, y, s in ((160, 70, 1.4), (420, 50, 1.1), (560, 120, 0.9)):
            d.add(scenes.cloud(x, y, s, "#f09488", 0.75))
    if "moon" in P:
        mx, my, mr, mc = P["moon"]
        d.add(d.glow(mx, my, mr * 3.4, mc, 0.35), circle(mx, my, mr, mc),
              circle(mx - mr * 0.3, my - mr * 0.2, mr * 0.22, "#e8dcc0", 'opacity="0.7"'))
        for x, y, s in ((150, 80, 1.2), (470, 110, 1.0)):
            d.add(scenes.cloud(x, y, s, "#3e4272", 0.8))
    # the bay
    gs = d.uid("sea")
    d.defs.append(lin(gs, [(0, P["sea"][0]), (1, P["sea"][1])]))
    d.add(rect(0, horizon, W, H - horizon, f"url(#{gs})"))
    for _ in range(40):
        x, y = r.uniform(0, W - 20), r.uniform(horizon + 4, H - 4)
        ln = r.uniform(8, 24) * (0.5 + (y - horizon) / (H - horizon))
        d.add(path(f"M{x:.1f} {y:.1f} h{ln:.1f}", stroke=P["glint"], sw=1.6, extra='opacity="0.45"'))
    if "sun" in P:
        sx = P["sun"][0]
        for k in range(6):
            w_ = 64 - k * 8
            d.add(path(f"M{sx - w_ / 2:.1f} {horizon + 6 + k * 10} h{w_}", stroke=P["sun"][3], sw=3,
                       extra='opacity="0.6"'))
    # the point and its lighthouse
    lx, base, ls = lighthouse
    d.add(path(f"M-10 {horizon + 4} Q{lx - 70} {base - 12} {lx - 20} {base - 10} Q{lx + 50} {base - 14} "
               f"{lx + 130} {horizon + 4} Z", P["point"], LINE, 1.4))
    top = base - 84 * ls
    d.add(path(poly([(lx - 14 * ls, base - 8), (lx - 9 * ls, top), (lx + 9 * ls, top), (lx + 14 * ls, base - 8)]),
               "#fff6e3" if t == "dusk" else "#d8d4e0", LINE, 1.6),
          rect(lx - 11 * ls, base - 54 * ls, 22 * ls, 10 * ls, "#d9543f"),
          rect(lx - 10 * ls, top - 14 * ls, 20 * ls, 14 * ls, "#fff6d8", 2, f'stroke="{LINE}" stroke-width="1.4"'),
          path(poly([(lx - 13 * ls, top - 14 * ls), (lx, top - 28 * ls), (lx + 13 * ls, top - 14 * ls)]),
               "#d9543f", LINE, 1.4),
          rect(lx - 14 * ls, top - 1, 28 * ls, 4, "#5a4048"))
    lamp = (lx, top - 7 * ls)
    gb = d.uid("beam")
    strength = 0.75 if t == "night" else 0.6
    d.defs.append(lin(gb, [(0, "#fffbe6", strength), (0.7, "#fff0c2", strength * 0.35), (1, "#fff0c2", 0)],
                      0, 0, 1, 0))
    (tx, ty), (bx, by) = beam_to
    d.add(path(poly([(lamp[0], lamp[1] - 4), (tx, ty), (bx, by), (lamp[0], lamp[1] + 4)]), f"url(#{gb})"),
          path(poly([(lamp[0], lamp[1] - 4), (0, lamp[1] - 18), (0, lamp[1] + 14), (lamp[0], lamp[1] + 4)]),
               "#fff0c2", extra='opacity="0.35"'),
          d.glow(lamp[0], lamp[1], 40, "#fff0c2", 0.8), circle(lamp[0], lamp[1], 5, "#fffbe6"))
    for k in range(5):  # the lamp's light on the water below the point
        d.add(path(f"M{lx - 10 - k * 3} {horizon + 10 + k * 9} h{18 + k * 6}", stroke="#ffe6b0", sw=2,
                   extra='opacity="0.55"'))
    return lamp


def pier_deck(d, t):
    """The end of the pier under her: planks in perspective, two posts and a slack rope."""
    c1, c2 = PIER_SKIES[t]["deck"]
    d.add(path("M0 300 L690 292 L690 382 L0 382 Z", c1, LINE, 2))
    for k in range(7):
        y0 = 300 + k * 13 + k * k * 0.8
        d.add(path(f"M0 {y0:.1f} L690 {y0 - 8 + k * 0.6:.1f}", stroke=c2, sw=1.4))
    for x, top in ((40, 248), (650, 244)):
        d.add(rect(x - 9, top, 18, 300 - top + 10, mix(c1, "#3a2a30", 0.35), 3, f'stroke="{LINE}" stroke-width="1.8"'),
              ellipse(x, top, 9, 3.5, mix(c1, "#ffffff", 0.15), f'stroke="{LINE}" stroke-width="1.4"'))
    d.add(path("M40 262 Q345 300 650 258", stroke="#8a6a4a", sw=3), path("M40 262 Q345 300 650 258", stroke=LINE,
                                                                       sw=0.8, extra='opacity="0.5"'))


def half_bound_book(cx, cy, ang, wind=1.0):
    """The second volume on its way: the sewn block of pages with a bare spine at the left, sewn
    only up to the middle; the loose thread and its needle hang from where she stopped, and the
    top pages lift in the wind. The blue board that will be its cover lies behind it."""
    w, h = 76, 92
    x0, y0 = cx - w / 2, cy - h / 2
    out = []
    # the blue cover board behind, still unglued
    out.append(rect(x0 + 5, y0 + 6, w + 4, h + 2, BOOK_BLUE, 3, f'stroke="{OUTLINE}" stroke-width="2"'))
    # the block of pages (signature edges show as bands at the foot)
    out.append(rect(x0, y0, w, h, PAPER, 2, f'stroke="{OUTLINE}" stroke-width="2"'))
    for k in range(1, 4):
        out.append(path(f"M{x0 + 10} {y0 + h - k * 2.6:.1f} H{x0 + w - 1}", stroke=PAPER_D, sw=1))
    for k in range(5):  # a faint block of text on the open first page
        y = y0 + 22 + k * 11
        out.append(path(f"M{x0 + 20} {y} H{x0 + w - 12 - (k == 4) * 22}", stroke="#cbbfa8", sw=2))
    # the spine: folded sections, sewn from the foot to the middle
    out.append(rect(x0 - 4, y0, 14, h, "#efe2c6", 2, f'stroke="{OUTLINE}" stroke-width="1.8"'))
    for k in range(1, 8):
        out.append(path(f"M{x0 - 4} {y0 + k * h / 8:.1f} h14", stroke=PAPER_D, sw=1))
    mid = y0 + h * 0.5
    for k in range(5):  # stitches crossing the sections
        y = y0 + h - 8 - k * 9
        out.append(path(f"M{x0 - 2} {y:.1f} L{x0 + 8} {y - 4:.1f}", stroke="#c8614a", sw=2))
    # the loose thread from the last stitch, blown out, with the needle at its end
    nx, ny = x0 - 40 - 10 * wind, mid + 30
    out.append(path(f"M{x0 + 3} {mid + 4:.1f} C{x0 - 14} {mid - 2:.1f} {x0 - 30 - 8 * wind:.1f} {mid + 6:.1f} "
                    f"{nx:.1f} {ny:.1f}", stroke="#c8614a", sw=2))
    out.append(path(f"M{nx:.1f} {ny - 2:.1f} l-4 24", stroke=OUTLINE, sw=3.6))
    out.append(path(f"M{nx:.1f} {ny - 2:.1f} l-4 24", stroke="#dfe6ee", sw=1.8))
    out.append(ellipse(nx - 0.3, ny + 1, 1, 2.2, OUTLINE))
    # two top pages lifting at the corner in the sea wind
    for k, lift in enumerate((6 * wind, 11 * wind)):
        out.append(shape(f"M{x0 + w * 0.34:.1f} {y0:.1f} Q{x0 + w * 0.7:.1f} {y0 - lift * 0.6:.1f} "
                         f"{x0 + w + 4 + k * 4:.1f} {y0 - lift:.1f} L{x0 + w - 1:.1f} {y0 + 16 - k * 4:.1f} "
                         f"Q{x0 + w * 0.8:.1f} {y0 + 8:.1f} {x0 + w * 0.34:.1f} {y0:.1f} Z",
                         "#ffffff" if k else PAPER, 1.6))
    return f'<g transform="rotate({ang} {cx} {cy})">{"".join(out)}</g>'


def ev_setback():
    d = scenes.Doc()
    pier_view(d, "dusk", ((690, 60), (690, 170)))
    pier_deck(d, "dusk")
    # a quiet, far-away look: lids lowered, eyes turned towards the lighthouse, a faint smile
    brows = "sad" if "sad" in chars.EXPRESSIONS else "worried"
    u, hd, face_svg = shizuka_head("far_away", ("shy", "soft", brows, 0.2))
    d.defs.append(hd)
    b = [back_hair(u), torso()]
    bc = (150, 238)
    b.append(half_bound_book(*bc, -5))
    # held to her chest by its two lower corners, the sewn spine left in view
    ha, hb = (116, 284), (188, 280)
    b.append(sleeve((101, 198), ha, bend=1) + hand(ha) + thumb(ha[0] + 5, ha[1] - 9, 25))
    b.append(sleeve((199, 198), hb, bend=-1) + hand(hb) + thumb(hb[0] - 5, hb[1] - 9, -25))
    b.append(head_box(face_svg))
    d.add(place(470, 146, 1.15, "".join(b)))
    # the last of the sun warm on everything
    d.add(rect(0, 0, W, H, "#7a4a8a", extra='opacity="0.10"'))
    return d.svg()


def glass_bookmark(cx, cy, ang, glow=1.0):
    """The glass bookmark from Kume's: a clear slip with a curling wave sealed inside, a tassel at
    the top, catching the light."""
    w, h = 22, 78
    x0, y0 = cx - w / 2, cy - h / 2
    out = [rect(x0 - 3, y0 - 3, w + 6, h + 6, "#fff6d0", 6, f'opacity="{0.45 * glow:.2f}"'),
           rect(x0, y0, w, h, "#d9f0f4", 5, f'stroke="{OUTLINE}" stroke-width="1.8" fill-opacity="0.85"')]
    # the sealed wave: a crest curling over, a foam line, then the calm water under it
    out.append(path(f"M{x0 + 2} {y0 + 52} C{x0 + 4} {y0 + 38} {x0 + 12} {y0 + 32} {x0 + 17} {y0 + 36} "
                    f"C{x0 + 21} {y0 + 40} {x0 + 17} {y0 + 46} {x0 + 13} {y0 + 43} C{x0 + 16} {y0 + 50} "
                    f"{x0 + 20} {y0 + 52} {x0 + w - 2} {y0 + 50} L{x0 + w - 2} {y0 + h - 3} L{x0 + 2} {y0 + h - 3} Z",
                    "#3d87ad", OUTLINE, 1.2))
    out.append(path(f"M{x0 + 4} {y0 + 46} C{x0 + 6} {y0 + 38} {x0 + 12} {y0 + 35} {x0 + 16} {y0 + 38}",
                    stroke="#ffffff", sw=1.8))
    out.append(path(f"M{x0 + 3} {y0 + 62} q4 -3 8 0 t8 0", stroke="#9fd8ea", sw=1.4))
    # shine down the glass
    out.append(path(f"M{x0 + 5} {y0 + 6} L{x0 + 5} {y0 + 28}", stroke="#ffffff", sw=2.4, extra='opacity="0.9"'))
    out.append(path(f"M{x0 + 9} {y0 + 6} L{x0 + 9} {y0 + 14}", stroke="#ffffff", sw=1.4, extra='opacity="0.8"'))
    # the cord and tassel through the hole at the top
    out.append(circle(cx, y0 + 6, 2.2, "#5a4a56"))
    out.append(path(f"M{cx} {y0 + 6} C{cx + 4} {y0 - 6} {cx + 10} {y0 - 10} {cx + 12} {y0 - 16}",
                    stroke="#5aa6a3", sw=2))
    out.append(shape(f"M{cx + 10} {y0 - 16} L{cx + 15} {y0 - 16} L{cx + 19} {y0 - 2} L{cx + 8} {y0 - 4} Z",
                     "#5aa6a3", 1.2))
    return f'<g transform="rotate({ang} {cx} {cy})">{"".join(out)}</g>'


def blue_volume(cx, cy, ang, w=64, h=86):
    """The finished second volume in blue cloth, a gilt line and a small wave on its cover."""
    x0, y0 = cx - w / 2, cy - h / 2
    out = [rect(x0 + 4, y0 + 2, w, h, PAPER, 2, f'stroke="{OUTLINE}" stroke-width="1.8"'),
           rect(x0, y0, w, h, BOOK_BLUE, 3, f'stroke="{OUTLINE}" stroke-width="2"'),
           rect(x0, y0, 10, h, BOOK_BLUE_D, 2, f'stroke="{OUTLINE}" stroke-width="1.6"'),
           path(f"M{x0 + 18} {y0 + 16} H{x0 + w - 10} M{x0 + 18} {y0 + h - 14} H{x0 + w - 10}",
                stroke="#e8c27a", sw=2),
           path(f"M{x0 + 24} {y0 + 48} q6 -12 14 -6 q-6 0 -4 6 q6 -4 14 0", stroke="#e8c27a", sw=2.2)]
    return f'<g transform="rotate({ang} {cx} {cy})">{"".join(out)}</g>'


def ev_confession():
    d = scenes.Doc()
    face = (430, 146)
    s = 1.15
    # the beam comes round across the pier and over her
    lamp = pier_view(d, "night", ((690, 40), (690, 300)), lighthouse=(96, 222, 0.95))
    # a moored boat with its New Year pine spray at the bow, its cabin lit
    d.add(path("M560 236 L690 236 L690 262 L574 262 Z", "#d8d4e0", LINE, 1.6),
          path("M566 246 L690 246", stroke="#d9543f", sw=4),
          rect(610, 212, 46, 24, "#cfcadb", 2, f'stroke="{LINE}" stroke-width="1.4"'),
          d.glow(630, 224, 20, "#ffd98a", 0.5), rect(618, 218, 12, 9, "#ffd98a"), rect(636, 218, 12, 9, "#ffd98a"),
          path("M566 236 L562 222 M562 222 l-6 -6 M562 222 l6 -7 M562 222 l-1 -9", stroke="#4c8a5a", sw=3),
          path("M560 234 l10 0", stroke="#e8c27a", sw=2))
    pier_deck(d, "night")
    u, hd, face_svg = shizuka_head("smile")
    d.defs.append(hd)
    b = [back_hair(u), torso()]
    # the blue volume hugged to her chest under her left arm
    b.append(blue_volume(166, 248, 6))
    hb = (142, 270)
    b.append(sleeve((199, 198), hb, bend=-1, l1=54, l2=60) + hand(hb))
    b.append(head_box(face_svg))
    # the glass bookmark held up beside her face
    ha = (104, 214)
    b.append(sleeve((101, 198), ha, bend=1, l1=52, l2=46))
    b.append(glass_bookmark(ha[0] - 6, ha[1] - 46, -10))
    b.append(hand(ha, 8.5) + thumb(ha[0] + 4, ha[1] - 7, 15))
    d.add(place(face[0], face[1], s, "".join(b)))
    # the beam's light on her, and the wave in the glass lighting up
    g = d.uid("onher")
    d.defs.append(lin(g, [(0, "#fff4d0", 0.0), (0.35, "#fff4d0", 0.13), (0.7, "#fff4d0", 0.07), (1, "#fff4d0", 0)],
                      0, 0, 1, 0))
    d.add(path(poly([(lamp[0], lamp[1] - 4), (690, 40), (690, 300), (lamp[0], lamp[1] + 4)]), f"url(#{g})"))
    bx, by = face[0] + (ha[0] - 6 - 150) * s, face[1] + (ha[1] - 46 - 108) * s
    d.add(d.glow(bx, by, 46, "#fff6c8", 0.55))
    for x, y, r_ in ((bx - 26, by - 38, 7), (bx + 22, by - 20, 5), (bx - 20, by + 30, 4.5), (bx + 16, by + 44, 3.5)):
        d.add(twinkle(x, y, r_))
    return d.svg()



# --- Shiomi Books: the two endings -----------------------------------------------------

def shop_back(d, seed, lamps, lit, window_t="afternoon"):
    """The back of Shiomi Books seen over the counter: the window on the left, tall shelves of
    books, pendant lamps (lit or not)."""
    d.add(rect(0, 0, W, H, "#e6d2b0"))
    scenes.window(d, 22, 44, 110, 150, window_t, frame="#c99a6b", sea_=False)
    scenes.shelf_books(d, 160, -10, 260, 300, 4, seed, "#8a5a3c")
    scenes.shelf_books(d, 430, -10, 270, 300, 4, seed + 1, "#8a5a3c")
    d.add(rect(0, 290, W, 20, "#a77a52"), path("M0 290 H690", stroke=LINE, sw=2))
    for x, y in lamps:
        d.add(path(f"M{x} 0 v{y - 26}", stroke=LINE, sw=1.6),
              path(f"M{x - 24} {y} Q{x} {y - 34} {x + 24} {y} Z", "#f6a060" if lit else "#f08a3c", LINE, 1.8))
        if lit:
            d.add(path(f"M{x - 23} {y} Q{x} {y - 8} {x + 23} {y} Z", "#fff0c2"))
            scenes.lit_bulb(d, x, y + 2, 5)
        else:
            d.add(circle(x, y + 2, 5, "#fff0c2"))


def counter(d, y=300, top="#c99a6b", front="#9a6a48"):
    """The shop counter across the foreground, its top seen from a little above."""
    d.add(path(f"M-10 {y} L700 {y} L700 {H + 2} L-10 {H + 2} Z", top, LINE, 2))
    d.add(path(f"M0 {y + 5} H690", stroke=mix(top, "#ffffff", 0.35), sw=2.5, extra='opacity="0.8"'))
    r = rng(y)
    for k in range(5):
        yy = y + 16 + k * 15 + k * k * 1.2
        x = r.uniform(0, 200)
        d.add(path(f"M{x:.1f} {yy:.1f} q60 -3 120 0 t120 0", stroke=mix(top, front, 0.5), sw=1.3, extra='opacity="0.6"'))


def teacup(d, x, y, s=1.0, steam=True):
    """A teacup of green tea on its saucer, a wisp of steam above."""
    d.add(ellipse(x, y + 9 * s, 24 * s, 6 * s, "#f6ecd8", f'stroke="{LINE}" stroke-width="1.6"'),
          path(f"M{x - 15 * s:.1f} {y - 12 * s:.1f} L{x - 12 * s:.1f} {y + 6 * s:.1f} Q{x} {y + 11 * s:.1f} "
               f"{x + 12 * s:.1f} {y + 6 * s:.1f} L{x + 15 * s:.1f} {y - 12 * s:.1f} Z", "#fff6e3", LINE, 1.6),
          path(f"M{x - 11 * s:.1f} {y - 1 * s:.1f} Q{x} {y + 2 * s:.1f} {x + 11 * s:.1f} {y - 1 * s:.1f}",
               stroke="#7c9a72", sw=2.4 * s),
          ellipse(x, y - 12 * s, 15 * s, 3.6 * s, "#b8c98a", f'stroke="{LINE}" stroke-width="1.4"'))
    if steam:
        for k in (-1, 1):
            d.add(path(f"M{x + k * 5 * s:.1f} {y - 18 * s:.1f} q{-6 * s:.1f} {-9 * s:.1f} 0 {-18 * s:.1f} "
                       f"q{6 * s:.1f} {-9 * s:.1f} 0 {-18 * s:.1f}", stroke="#ffffff", sw=2.4 * s,
                       extra='opacity="0.7"'))


def player_hand(x, y, ang, side=-1, part="back"):
    """One of the player's hands gripping the edge of something at (x, y), coming up from the
    bottom of the picture in the navy sleeve; side -1 for his left hand (on a left edge), +1 for
    his right. part "back" is the sleeve and palm behind the thing, "front" the thumb on it."""
    if part == "back":
        g = [limb("M-46 140 C-40 100 -30 64 -20 40", NAVY, 46, ow=2.4),
             path("M-40 130 C-36 100 -28 70 -22 48", stroke=NAVY_L, sw=3, extra='opacity="0.7"'),
             rect(-46, 22, 50, 18, NAVY_L, 7, f'stroke="{OUTLINE}" stroke-width="2" transform="rotate(-14 -20 31)"'),
             shape("M-34 18 C-38 0 -30 -18 -12 -20 C2 -21 10 -12 10 2 L10 22 C0 28 -22 28 -34 18 Z", SKIN, 2.2),
             path("M-30 4 q-4 -8 2 -14", stroke=SKIN_SHADE, sw=3)]
    else:
        g = [ellipse(9, -4, 7, 14, SKIN, f'stroke="{OUTLINE}" stroke-width="2.2" transform="rotate(38 9 -4)"'),
             path("M12 -12 q4 -2 6 2", stroke=SKIN_SHADE, sw=2)]
    flip = "" if side < 0 else " scale(-1 1)"
    return f'<g transform="translate({x:.1f} {y:.1f}) rotate({ang}){flip}">{"".join(g)}</g>'


def sealed_letter(cx, cy, ang, lift=0.35):
    """The envelope she wrote, its flap closed with a wave-pressed seal of blue wax, the flap
    being eased up (lift 0 shut .. 1 open)."""
    w, h = 190, 118
    x0, y0 = cx - w / 2, cy - h / 2
    fy = y0 + h * 0.56   # the flap's point, where the seal holds it
    seal = (cx, fy - 2)
    out = [rect(x0, y0, w, h, PAPER, 4, f'stroke="{OUTLINE}" stroke-width="2.2"'),
           path(f"M{x0 + 4} {y0 + h - 4} L{cx} {y0 + h * 0.5} L{x0 + w - 4} {y0 + h - 4}", stroke=PAPER_D, sw=2)]
    # the flap, its point starting to come up with the seal: a sliver of shadow opens under it
    if lift > 0:
        out.append(path(f"M{cx - 4} {fy + 2:.1f} L{cx + w * 0.3 * lift:.1f} {fy - h * 0.4 * lift * 0.55 + 4:.1f} "
                        f"L{cx + w * 0.3 * lift:.1f} {fy - h * 0.4 * lift * 0.55:.1f} Z", "#8a7a6a",
                        extra='opacity="0.55"'))
    out.append(shape(f"M{x0 + 2} {y0 + 2} L{x0 + w - 2} {y0 + 2} L{cx} {fy:.1f} Z", "#f6ead0", 2))
    # the seal: a round blob of blue wax with the town's curling wave pressed in it
    sx, sy = seal
    out.append(path(f"M{sx - 17} {sy} C{sx - 18} {sy - 12} {sx - 8} {sy - 18} {sx + 2} {sy - 17} "
                    f"C{sx + 14} {sy - 17} {sx + 19} {sy - 6} {sx + 17} {sy + 4} C{sx + 16} {sy + 14} "
                    f"{sx + 4} {sy + 19} {sx - 5} {sy + 17} C{sx - 14} {sy + 15} {sx - 17} {sy + 9} {sx - 17} {sy} Z",
                    "#3d87ad", OUTLINE, 1.8))
    out.append(circle(sx, sy, 11, "none", 'stroke="#6aa8cf" stroke-width="1.6"'))
    out.append(path(f"M{sx - 8} {sy + 5} C{sx - 7} {sy - 3} {sx - 1} {sy - 7} {sx + 3} {sy - 4} "
                    f"C{sx + 6} {sy - 1} {sx + 3} {sy + 3} {sx} {sy + 1} C{sx + 2} {sy + 5} {sx + 6} {sy + 6} "
                    f"{sx + 9} {sy + 5}", stroke="#e6f0fa", sw=2))
    # the hairline crack where the wax is giving way from the envelope
    if lift > 0:
        out.append(path(f"M{sx - 15} {sy + 6} l5 3 l4 -2 l6 4 l5 -3 l5 2", stroke="#1e3c5c", sw=1.2))
    return f'<g transform="rotate({ang} {cx} {cy})">{"".join(out)}</g>', seal


def red_book(cx, cy, w=84, h=104):
    """Her red clothbound book held up in front of her, gilt lines on the cover."""
    x0, y0 = cx - w / 2, cy - h / 2
    return (rect(x0, y0, w, h, "#a04f3f", 3, f'stroke="{OUTLINE}" stroke-width="2"') +
            path(f"M{x0 + 3} {y0 + 4} V{y0 + h - 4}", stroke=mix("#a04f3f", "#000000", 0.25), sw=5) +
            path(f"M{x0 + 16} {y0 + 20} H{x0 + w - 14} M{x0 + 22} {y0 + 32} H{x0 + w - 20}", stroke="#e8c27a", sw=2.2) +
            rect(x0 + 26, y0 + 48, w - 44, 26, "none", 2, 'stroke="#e8c27a" stroke-width="1.6"') +
            path(f"M{x0 + 16} {y0 + h - 16} H{x0 + w - 14}", stroke="#e8c27a", sw=1.6))


def ev_end_romance():
    d = scenes.Doc()
    shop_back(d, 91, [(300, 56), (600, 56)], True)
    # the door kept shut: the shop room dimmed, lit by the lamps
    scenes.lamplight(d, [(300, 60, 180, 230), (600, 60, 180, 230)], dark=0.3, hole=(26, 48, 102, 142))
    u, hd, face_svg = shizuka_head("shy")
    d.defs.append(hd)
    b = [back_hair(u), torso(skirt=False), head_box(face_svg)]
    # her book held up over her mouth and nose; only her eyes look out over it at the letter
    ha, hb = (112, 196), (188, 196)
    b.append(sleeve((101, 198), ha, bend=1, l1=46, l2=44))
    b.append(sleeve((199, 198), hb, bend=-1, l1=46, l2=44))
    b.append(red_book(150, 170, 88, 104))
    b.append(hand(ha) + hand(hb) + thumb(ha[0] + 6, ha[1] - 10, 10) + thumb(hb[0] - 6, hb[1] - 10, -10))
    d.add(place(455, 132, 1.25, "".join(b)))
    counter(d, 304)
    # the letter in the player's hands, the wave seal coming away
    lc, la = (206, 300), -6
    letter, seal = sealed_letter(*lc, la, lift=0.3)

    def edge(u, v):  # a point of the envelope, u and v in its own frame from its centre
        a = math.radians(la)
        return lc[0] + u * math.cos(a) - v * math.sin(a), lc[1] + u * math.sin(a) + v * math.cos(a)

    left, right = edge(-95, 22), edge(95, 16)
    d.add(player_hand(*left, la - 4, -1, "back"), player_hand(*right, la + 4, 1, "back"))
    d.add(letter)
    d.add(player_hand(*left, la - 4, -1, "front"), player_hand(*right, la + 4, 1, "front"))
    d.add(rect(0, 0, W, H, "#ff9a50", extra='opacity="0.05"'))
    return d.svg()


def handwriting(x, y, w, seed, sw=1.6, colour=PEN_INK):
    """A line of handwriting seen too small to read: a run of little loops and strokes."""
    r = rng(seed)
    dd = f"M{x:.1f} {y:.1f}"
    cx = x
    while cx < x + w:
        step = r.uniform(4, 8)
        dd += f" q{step / 2:.1f} {-r.uniform(3, 7):.1f} {step:.1f} {r.uniform(-1, 1):.1f}"
        cx += step
        if r.random() < 0.16:
            cx += 5
            dd += " m5 0"
    return path(dd, stroke=colour, sw=sw)


def borrower_card():
    """The handwritten borrower's card, flat in its own 220 x 140 box: the shop's wave, No. 1
    in her hand, the borrower's name filled in and the due-date box left empty."""
    out = [rect(0, 0, 220, 140, "#fffaf0", 6, f'stroke="{OUTLINE}" stroke-width="2.2"'),
           path("M6 1.2 H214 Q218.8 1.2 218.8 6 V12 H1.2 V6 Q1.2 1.2 6 1.2 Z", GREEN),
           path("M1.2 12 H218.8", stroke=OUTLINE, sw=1.6),
           rect(7, 17, 206, 116, "none", 4, 'stroke="#7c9a72" stroke-width="1.6"'),
           # the shop's mark: a small curling wave in green ink
           path("M18 40 C20 26 30 20 38 24 C44 27 42 34 36 33 C40 38 48 38 58 36", stroke="#5f7d57", sw=2.6),
           handwriting(66, 32, 64, 501, 2.0),
           # "No. 1", large, written with a pen
           path("M150 40 V20 L162 40 V20", stroke=PEN_INK, sw=2.6),
           circle(171, 35, 5, "none", f'stroke="{PEN_INK}" stroke-width="2.4"'),
           circle(180, 40, 1.8, PEN_INK),
           path("M188 25 L196 18 V42 M189 42 H203", stroke=PEN_INK, sw=3)]
    for k, (label, filled) in enumerate(((502, True), (503, True), (504, False))):
        y = 70 + k * 26
        out.append(handwriting(18, y, 30, label, 1.4, "#7c9a72"))
        out.append(path(f"M60 {y + 3} H204", stroke="#c9c1b6", sw=1.2))
        if filled:
            out.append(handwriting(66, y, 80 + k * 30, label + 10, 1.8))
    # the due-date box, left blank on purpose
    out.append(rect(66, 107, 110, 20, "#ffffff", 3, 'stroke="#7c9a72" stroke-width="1.6" stroke-dasharray="4 3"'))
    # her seal of the shop, a small green stamp by the number
    out.append(circle(196, 114, 11, "none", 'stroke="#c8614a" stroke-width="2" opacity="0.8"'))
    out.append(path("M189 116 q4 -6 8 -2 q-4 0 -2 4 q4 -2 8 0", stroke="#c8614a", sw=1.6, extra='opacity="0.8"'))
    return "".join(out)


def fountain_pen(x, y, ang, capped=True):
    """Her fountain pen, held at (x, y) and pointing along ang degrees (0 = up)."""
    g = [rect(-4, -54, 8, 58, "#2f3a5c", 3, f'stroke="{OUTLINE}" stroke-width="1.6"'),
         rect(-4.6, -56, 9.2, 26, "#3d4f7a", 3, f'stroke="{OUTLINE}" stroke-width="1.6"'),
         path("M2.5 -52 V-36", stroke="#e8c27a", sw=1.6),
         rect(-4.2, -31, 8.4, 3, "#e8c27a")]
    if not capped:
        g.append(path("M-3 4 L0 16 L3 4 Z", "#e8c27a", OUTLINE, 1))
    return f'<g transform="translate({x} {y}) rotate({ang})">{"".join(g)}</g>'


def ev_end_friend():
    d = scenes.Doc()
    shop_back(d, 95, [(250, 56)], False)
    g = d.uid("warm")
    d.defs.append(rad(g, [(0, "#ffd98a", 0.3), (1, "#ffd98a", 0)]))
    d.add(circle(80, 90, 170, f"url(#{g})"))
    u, hd, face_svg = shizuka_head("smile")
    d.defs.append(hd)
    face, s = (470, 120), 1.2
    b = [back_hair(u), torso(skirt=False), head_box(face_svg)]
    # the pen lifted away from the card: she will not write the date
    ha = (118, 214)
    b.append(sleeve((101, 198), ha, bend=1, l1=48, l2=46))
    b.append(fountain_pen(ha[0] + 2, ha[1] + 4, 18))
    b.append(hand(ha) + thumb(ha[0] + 6, ha[1] - 6, 30))
    d.add(place(face[0], face[1], s, "".join(b)))
    counter(d, 282)
    # the card on the counter, turned to face the player
    d.add(f'<g transform="translate(322 291) matrix(0.82 0 -0.23 0.6 0 0)">{borrower_card()}</g>')
    # her other hand comes forward over the counter, fingertips on the card's corner
    hb = (176, 262)
    d.add(place(face[0], face[1], s, sleeve((199, 198), hb, bend=-1, l1=48, l2=44) + hand(hb)))
    teacup(d, 606, 310, 1.0)
    teacup(d, 130, 348, 1.15)
    return d.svg()


def registry():
    pics = [("ev_shizuka_umbrella", ev_umbrella), ("ev_shizuka_setback", ev_setback),
            ("ev_shizuka_confession", ev_confession), ("ev_shizuka_end_romance", ev_end_romance),
            ("ev_shizuka_end_friend", ev_end_friend)]
    return [("backgrounds", name, W, H, "rgb", fn) for name, fn in pics]
