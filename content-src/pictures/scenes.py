"""Backgrounds (690 x 382, opaque) and the town map, drawn from shared scene parts.

Times of day share one composition and change the sky, the sea, the light and the lamps.
"""

import math

from lib import (circle, ellipse, lin, mix, path, poly, rad, rect, rng, star, svg_doc)

W, H = 690, 382
LINE = "#5a4048"

TIMES = {
    "morning": dict(top="#8fd0ea", mid="#cdebf1", low="#fff0c2", sun=(120, 78, 24, "#fffbe6"),
                    sea="#4a93b3", sea_deep="#2f6d8f", cloud="#ffffff", tint=None, lit=False),
    "afternoon": dict(top="#58acdc", mid="#9fd3ec", low="#e4f5f8", sun=(575, 52, 22, "#fffdf0"),
                      sea="#2f7fa6", sea_deep="#1f5c84", cloud="#ffffff", tint=None, lit=False),
    "evening": dict(top="#5b4b8a", mid="#ff9f72", low="#ffcf86", sun=(470, 196, 36, "#fff0c2"),
                    sea="#c9787a", sea_deep="#4a4a7a", cloud="#ffb08a", tint=("#ff7f5a", 0.16), lit=True, warm=True),
    "rain": dict(top="#6f7f96", mid="#9aa8ba", low="#c3ccd6", sun=None,
                 sea="#5a7088", sea_deep="#3e546c", cloud="#aab4c2", tint=("#50607a", 0.18), lit=True),
    "dusk_title": dict(top="#2e2a5a", mid="#b8607a", low="#ffb07a", sun=(420, 228, 40, "#ffe0a8"),
                       sea="#b86a74", sea_deep="#2e3a62", cloud="#e88a86", tint=("#6a4a8a", 0.12), lit=True,
                       warm=True),
    # the sun half under the horizon, violet overhead, the first stars and the lamps coming on
    "sunset": dict(top="#3e3574", mid="#e8827a", low="#ffbe78", sun=(300, 190, 30, "#ffe6b0"),
                   sea="#b0687c", sea_deep="#33346a", cloud="#f09488", tint=("#7a4a8a", 0.12), lit=True,
                   warm=True, stars=7, lamps=True),
    # after dark: a moon instead of the sun, stars, a dark sea and every lamp lit
    "night": dict(top="#141a40", mid="#343670", low="#7a6494", sun=None, moon=(560, 66, 13, "#fff4d6"),
                  sea="#2c3a66", sea_deep="#121a38", cloud="#3e4272", tint=("#141c3a", 0.16), lit=True,
                  stars=46, lamps=True),
    # the rainy season at dusk with the drizzle ending: grey-violet cloud breaking over a low sun
    "rain_clearing": dict(top="#57547a", mid="#a08ea2", low="#f4bc8c", sun=(512, 170, 19, "#ffe8b4"),
                          sea="#a08290", sea_deep="#44506e", cloud="#767290", tint=("#5a5a7a", 0.08), lit=True,
                          warm=True),
    # rain after sunset under a heavy sky: no sun, lamps and windows lit
    "rain_dusk": dict(top="#3c3e60", mid="#66668a", low="#9a94a8", sun=None, sea="#58627e", sea_deep="#323a58",
                      cloud="#56587a", tint=("#3a4060", 0.14), lit=True),
    # rain at night through a window: no moon, no stars
    "rain_night": dict(top="#1a2040", mid="#2a3252", low="#44506c", sun=None, sea="#2a3452", sea_deep="#141b32",
                       cloud="#343c5a", tint=("#141c3a", 0.16), lit=True),
    # a winter evening: the sun already down, cold violet dusk, a grey sea, the first stars
    "winter_evening": dict(top="#302f5c", mid="#7a6f9e", low="#dcbcc6", sun=None, sea="#767c96", sea_deep="#3c4462",
                           cloud="#9a8eb2", tint=("#4a4a7a", 0.12), lit=True, stars=8, lamps=True),
    # a frosty winter morning: pale cold sky, a low white sun
    "frost_morning": dict(top="#a2c2dc", mid="#d8e6f0", low="#f6f1ea", sun=(128, 80, 21, "#fffbef"),
                          sea="#7c9bb4", sea_deep="#57769a", cloud="#f6f8fb", tint=("#c4d6ee", 0.08), lit=False),
}


class Doc:
    def __init__(self, w=W, h=H):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.n = 0
        self.glows = {}

    def glow(self, x, y, r, c="#ffd98a", a=0.5):
        """A soft round light (one shared gradient per colour and strength)."""
        key = (c, a)
        if key not in self.glows:
            self.glows[key] = self.uid("lamp")
            self.defs.append(rad(self.glows[key], [(0, c, a), (0.45, c, a * 0.45), (1, c, 0)]))
        return circle(x, y, r, f"url(#{self.glows[key]})")

    def uid(self, base):
        self.n += 1
        return f"{base}{self.n}"

    def add(self, *parts):
        self.body.extend(parts)

    def svg(self):
        return svg_doc(self.w, self.h, "".join(self.body), "".join(self.defs))


# --- outdoor parts -----------------------------------------------------------------

def sky(d, t, x=0, y=0, w=W, h=H, horizon=None):
    T = TIMES[t]
    g = d.uid("sky")
    hz = horizon if horizon is not None else h
    d.defs.append(lin(g, [(0, T["top"]), (0.6, T["mid"]), (1, T["low"])]))
    d.add(f'<rect x="{x}" y="{y}" width="{w}" height="{hz}" fill="url(#{g})"/>')
    if T["sun"]:
        sx, sy, r, c = T["sun"]
        gg = d.uid("glow")
        d.defs.append(rad(gg, [(0, c, 0.9), (0.35, c, 0.35), (1, c, 0)]))
        d.add(circle(x + sx * w / W, y + sy * h / H, r * 3.2, f"url(#{gg})"), circle(x + sx * w / W, y + sy * h / H, r, c))
    if T.get("stars"):
        r = rng(int(x + y + w))
        n = max(3, int(T["stars"] * w * hz / (W * H)))
        for _ in range(n):
            px, py = x + r.uniform(4, w - 4), y + r.uniform(4, hz * 0.6)
            if r.random() < 0.2:
                d.add(path(star(px, py, 3.2, 1.1, 4), "#fff6e3", extra='opacity="0.85"'))
            else:
                d.add(circle(px, py, r.uniform(0.7, 1.5), "#fff6e3", f'opacity="{r.uniform(0.45, 0.9):.2f}"'))
    if T.get("moon"):
        mx, my, mr, mc = T["moon"]
        mx, my = x + mx * w / W, y + my * h / H
        d.add(d.glow(mx, my, mr * 3.4, mc, 0.35), circle(mx, my, mr, mc),
              circle(mx - mr * 0.3, my - mr * 0.2, mr * 0.22, "#e8dcc0", 'opacity="0.7"'),
              circle(mx + mr * 0.35, my + mr * 0.3, mr * 0.15, "#e8dcc0", 'opacity="0.7"'))


def cloud(x, y, s, c, op=0.95):
    parts = [ellipse(x, y, 34 * s, 12 * s, c), circle(x - 14 * s, y - 6 * s, 13 * s, c),
             circle(x + 6 * s, y - 12 * s, 17 * s, c), circle(x + 22 * s, y - 4 * s, 11 * s, c)]
    return f'<g opacity="{op}">' + "".join(parts) + "</g>"


def clouds(d, t, seed, n=4, ymax=140):
    T = TIMES[t]
    r = rng(seed)
    for _ in range(n):
        d.add(cloud(r.uniform(40, W - 40), r.uniform(30, ymax), r.uniform(0.6, 1.3), T["cloud"],
                    0.9 if t != "rain" else 0.8))


def sea(d, t, y0, y1, x0=0, x1=W, seed=1, sparkle=True):
    T = TIMES[t]
    g = d.uid("sea")
    d.defs.append(lin(g, [(0, T["sea"]), (1, T["sea_deep"])]))
    d.add(rect(x0, y0, x1 - x0, y1 - y0, f"url(#{g})"))
    if sparkle:
        r = rng(seed)
        c = "#fff0c2" if T.get("warm") else "#fff6e3"
        for _ in range(int((x1 - x0) * (y1 - y0) / 2600) + 4):
            x = r.uniform(x0 + 10, x1 - 30)
            y = r.uniform(y0 + 4, y1 - 4)
            ln = r.uniform(8, 26) * (0.5 + (y - y0) / max(1, y1 - y0))
            d.add(path(f"M{x:.1f} {y:.1f} h{ln:.1f}", stroke=c, sw=1.6, extra='opacity="0.55"'))
    if T["sun"] and T.get("warm"):
        sx = T["sun"][0] * (x1 - x0) / W + x0
        for k in range(6):
            wdt = 60 - k * 8
            d.add(path(f"M{sx - wdt / 2:.1f} {y0 + 6 + k * 9} h{wdt}", stroke=T["sun"][3], sw=3, extra='opacity="0.6"'))


def tint(d, t):
    T = TIMES[t]
    if T["tint"]:
        c, a = T["tint"]
        d.add(rect(0, 0, d.w, d.h, c, extra=f'opacity="{a}"'))


def house(x, base, w, h, wall, roof, t, seed=0, roof_kind="gable", awning=None, door=True, windows=2):
    r = rng(seed)
    lit = TIMES[t]["lit"]
    out = [rect(x, base - h, w, h, wall, extra=f'stroke="{LINE}" stroke-width="2"')]
    if roof_kind == "gable":
        out.append(path(poly([(x - 8, base - h), (x + w / 2, base - h - w * 0.36), (x + w + 8, base - h)]),
                        roof, LINE, 2))
    else:  # flat tiled roof
        out.append(path(poly([(x - 6, base - h), (x + 4, base - h - 16), (x + w - 4, base - h - 16), (x + w + 6, base - h)]),
                        roof, LINE, 2))
    win_c = "#ffd98a" if lit else "#bfe0ee"
    cols = windows
    ww = min(26, (w - 20) / cols - 8)
    for i in range(cols):
        wx = x + 12 + i * (w - 24) / cols + ((w - 24) / cols - ww) / 2
        wy = base - h + 16
        out.append(rect(wx, wy, ww, ww * 0.9, win_c if (not lit or r.random() < 0.75) else "#8fa0b8",
                        extra=f'stroke="{LINE}" stroke-width="1.6"'))
        out.append(path(f"M{wx + ww / 2:.1f} {wy:.1f} v{ww * 0.9:.1f}", stroke=LINE, sw=1.2))
    if awning:
        ay = base - h * 0.48
        out.append(path(poly([(x + 4, ay), (x + w - 4, ay), (x + w + 2, ay + 16), (x - 2, ay + 16)]), awning, LINE, 1.8))
        for i in range(int(w / 14)):
            out.append(rect(x + 4 + i * 14, ay, 7, 16, "#fff6e3", extra='opacity="0.75"'))
    if door:
        dx = x + w * 0.62
        out.append(rect(dx, base - 40, 20, 40, mix(wall, "#5a3a30", 0.55), 2, f'stroke="{LINE}" stroke-width="1.6"'))
    return "".join(out)


def tree(x, y, s, c1="#6fa86a", c2="#4c8a5a"):
    return (rect(x - 4 * s, y, 8 * s, 26 * s, "#8a5a3c", extra=f'stroke="{LINE}" stroke-width="1.5"') +
            circle(x, y - 10 * s, 24 * s, c2, f'stroke="{LINE}" stroke-width="1.8"') +
            circle(x - 14 * s, y - 2 * s, 16 * s, c2) + circle(x + 13 * s, y - 4 * s, 17 * s, c2) +
            circle(x - 6 * s, y - 18 * s, 13 * s, c1) + circle(x + 8 * s, y - 10 * s, 11 * s, c1, 'opacity="0.9"'))


def pine(x, y, s, c="#3f7a5a"):
    return (rect(x - 3 * s, y - 8 * s, 6 * s, 22 * s, "#7a4e34") +
            path(poly([(x, y - 70 * s), (x + 22 * s, y - 20 * s), (x + 14 * s, y - 20 * s), (x + 28 * s, y),
                       (x - 28 * s, y), (x - 14 * s, y - 20 * s), (x - 22 * s, y - 20 * s)]), c, LINE, 1.6))


def lamp_post(x, base, t):
    lit = TIMES[t]["lit"]
    out = [rect(x - 3, base - 120, 6, 120, "#3d4f7a", extra=f'stroke="{LINE}" stroke-width="1.2"'),
           path(f"M{x} {base - 118} q0 -14 16 -14", stroke="#3d4f7a", sw=4),
           path(poly([(x + 8, base - 132), (x + 24, base - 132), (x + 20, base - 118), (x + 12, base - 118)]),
                "#ffe9a8" if lit else "#e8eef2", LINE, 1.6)]
    if lit:
        out.insert(0, circle(x + 16, base - 122, 34, "#ffe2a0", 'opacity="0.35"'))
    return "".join(out)


def gulls(seed, n, x0, x1, y0, y1, c="#3b3463"):
    r = rng(seed)
    out = []
    for _ in range(n):
        x, y, s = r.uniform(x0, x1), r.uniform(y0, y1), r.uniform(0.6, 1.2)
        out.append(path(f"M{x - 8 * s:.1f} {y:.1f} q{4 * s:.1f} -5 {8 * s:.1f} 0 q{4 * s:.1f} -5 {8 * s:.1f} 0",
                        stroke=c, sw=1.8))
    return "".join(out)


def town(t, rain=False):
    """The shopping street on the slope up from the harbour; rain adds falling rain and wet paving."""
    d = Doc()
    sky(d, t, horizon=230)
    clouds(d, t, 3, 4, 120)
    if rain:  # a low, heavy cover of rain cloud
        cloud_bank(d, 91, 30, -40, W + 40, -10, 60, TIMES[t]["cloud"], rim=("#4a4c6c", 5), s=(1.1, 2.0))
        cloud_bank(d, 92, 12, 160, 560, 60, 120, "#6c6c8c", s=(0.8, 1.4), op=0.8)
    sea(d, t, 196, 272, 236, 456, seed=4)  # runs on under the street: no gap at the kerb
    # lighthouse on the far breakwater
    d.add(path("M300 214 L420 214", stroke="#8a8aa0", sw=4))
    d.add(path(poly([(398, 214), (402, 168), (412, 168), (416, 214)]), "#fff6e3", LINE, 1.6),
          rect(400, 180, 14, 8, "#d9543f"), path(poly([(398, 168), (407, 158), (416, 168)]), "#d9543f", LINE, 1.4))
    # houses: left and right clusters
    specs = [(-10, 292, 96, 150, "#f6ecd8", "#c8614a", "gable", "#f08a3c"),
             (86, 284, 84, 120, "#f3dcb8", "#3f8a8c", "flat", None),
             (170, 272, 74, 86, "#fbe6d4", "#c8614a", "gable", None),
             (446, 272, 74, 86, "#e8f0ea", "#3d4f7a", "gable", None),
             (520, 284, 88, 122, "#f6ecd8", "#c8614a", "flat", "#2f6d8f"),
             (608, 292, 96, 150, "#f3dcb8", "#3f8a8c", "gable", None)]
    for i, (x, b, w, h, wall, roof, kind, aw) in enumerate(specs):
        d.add(house(x, b, w, h, wall, roof, t, i, kind, aw, windows=2 if w > 80 else 1))
    # street and pavement
    g = d.uid("street")
    d.defs.append(lin(g, [(0, "#d8cbb8"), (1, "#bfae98")]))
    d.add(path("M0 292 L250 262 L440 262 L690 292 L690 382 L0 382 Z", f"url(#{g})"))
    r = rng(7)
    for row in range(6):
        y = 272 + row * 19
        for k in range(14):
            x = -20 + k * 52 + (row % 2) * 26 + r.uniform(-3, 3)
            d.add(rect(x, y, 44, 14, "#cbbda8", 5, 'opacity="0.7"'))
    d.add(path("M0 296 L250 266 M440 266 L690 296", stroke=LINE, sw=2))
    if rain:
        wet_street(d, ((120, 350), (560, 350)), lit_windows(specs))
    # bunting across the street
    d.add(path("M60 120 Q345 190 630 120", stroke="#5a4048", sw=1.4))
    for k in range(14):
        u = (k + 0.5) / 14
        x = 60 + 570 * u
        y = 120 + 4 * 70 * u * (1 - u) * 0.5 * 2
        col = ["#f08a3c", "#f4a7b9", "#7c9a72", "#fff0c2", "#2f6d8f"][k % 5]
        d.add(path(poly([(x - 8, y - 1), (x + 8, y - 1), (x, y + 15)]), col, LINE, 1.2))
    d.add(lamp_post(120, 350, t), lamp_post(560, 350, t))
    # planters
    for x in (230, 420):
        d.add(rect(x, 312, 44, 26, "#c8614a", 4, f'stroke="{LINE}" stroke-width="1.6"'),
              circle(x + 12, 308, 11, "#6fa86a"), circle(x + 30, 306, 12, "#4c8a5a"),
              circle(x + 10, 302, 3.5, "#f4a7b9"), circle(x + 30, 298, 3.5, "#fff0c2"))
    if rain:
        rain_streaks(d, 96, 420, 0, -20, W, H, op=0.5, ln=(12, 26), slant=0.18)
    else:
        d.add(gulls(9, 3, 200, 500, 60, 120, "#3b3463" if t != "evening" else "#5b3a5a"))
    tint(d, t)
    if rain:  # the lamp heads stay bright through the rain
        for x in (120, 560):
            d.add(d.glow(x + 16, 226, 30, "#ffe9a8", 0.5))
    return d.svg()


def lit_windows(specs):
    """Centres of the lit windows of town houses, drawn the same way house() draws them."""
    out = []
    for i, (x, b, w, h, *_rest) in enumerate(specs):
        r = rng(i)
        cols = 2 if w > 80 else 1
        ww = min(26, (w - 20) / cols - 8)
        for k in range(cols):
            wx = x + 12 + k * (w - 24) / cols + ((w - 24) / cols - ww) / 2
            if r.random() < 0.75:
                out.append((wx + ww / 2, b - h + 16 + ww * 0.45, ww, b))
    return out


def wet_street(d, lamps, windows):
    """Rain on the paving: darker stones, the sky's sheen, puddles, and the lights running down it."""
    d.add(path("M0 292 L250 262 L440 262 L690 292 L690 382 L0 382 Z", "#3e4262", extra='opacity="0.32"'))
    g = d.uid("sheen")
    d.defs.append(lin(g, [(0, "#b8b2c8", 0.55), (1, "#b8b2c8", 0)]))
    d.add(path("M250 263 L440 263 L560 330 L140 330 Z", f"url(#{g})"))
    for cx, _, ww, base in windows:  # each lit window smeared down the wet stones below its house
        top = max(base, 262 + abs(cx - 345) * 0.12) + 4
        r = rng(int(cx))
        for k in range(6):
            y = top + k * 7
            wd = ww * (0.8 - k * 0.09) * r.uniform(0.7, 1.1)
            d.add(path(f"M{cx - wd / 2 + r.uniform(-2, 2):.1f} {y:.1f} h{wd:.1f}", stroke="#ffd98a", sw=2.6,
                       extra=f'opacity="{0.55 - k * 0.07:.2f}"'))
    for x, base in lamps:  # the lamps in puddles around their feet
        d.add(ellipse(x + 10, base + 12, 70, 12, "#5a5a80", 'opacity="0.45"'),
              ellipse(x + 10, base + 12, 60, 8, "#8a86a4", 'opacity="0.4"'))
        d.add(d.glow(x + 16, base + 14, 46, "#ffd98a", 0.45))
        for k in range(5):
            wd = 20 - k * 3
            d.add(path(f"M{x + 16 - wd / 2:.1f} {base + 4 + k * 6} h{wd}", stroke="#ffe9a8", sw=2.4,
                       extra=f'opacity="{0.8 - k * 0.12:.2f}"'))
    for x, y, rx in ((330, 300, 60), (250, 350, 50), (470, 366, 56)):  # puddles holding the sky
        d.add(ellipse(x, y, rx, rx * 0.16, "#8a86a4", 'opacity="0.65"'),
              path(f"M{x - rx * 0.5:.1f} {y:.1f} h{rx * 0.6:.1f}", stroke="#c8c2d6", sw=1.6, extra='opacity="0.6"'))
    ripples(d, 95, 16, 150, 290, 560, 376, op=0.5)


def harbor(t="afternoon", festival=False):
    d = Doc()
    lamps = TIMES[t].get("lamps")
    sky(d, t, horizon=200)
    clouds(d, t, 11, 3, 110)
    sea(d, t, 186, 382, seed=12)
    # breakwater and lighthouse far left
    d.add(path("M0 196 L170 196", stroke="#9a98a8", sw=6),
          path(poly([(40, 196), (45, 136), (57, 136), (62, 196)]), "#fff6e3", LINE, 1.6),
          rect(42, 152, 18, 10, "#d9543f"), path(poly([(40, 136), (51, 124), (62, 136)]), "#d9543f", LINE, 1.4))
    if lamps:  # the lantern room lit and its beam sweeping out over the bay
        g = d.uid("beam")
        d.defs.append(lin(g, [(0, "#fffbe6", 0.8), (1, "#fff0c2", 0)], 0, 0, 1, 0))
        d.add(path(poly([(51, 132), (360, 88), (366, 156), (51, 139)]), f"url(#{g})"),
              path(poly([(51, 132), (0, 120), (0, 146), (51, 139)]), "#fff0c2", extra='opacity="0.4"'),
              d.glow(51, 136, 34, "#fff0c2", 0.7), rect(45, 131, 12, 6, "#fffbe6"))
        for k in range(4):  # its light on the water
            d.add(path(f"M{44 - k * 3} {202 + k * 10} h{14 + k * 6}", stroke="#ffe6b0", sw=2, extra='opacity="0.6"'))
    # warehouses on the right with a crane
    d.add(path("M520 200 L560 60 L566 60 L540 200 Z", "#f0a040", LINE, 1.8),
          path("M560 62 L460 62", stroke="#f0a040", sw=5), path("M470 64 L470 110", stroke=LINE, sw=1.4),
          rect(462, 110, 16, 10, "#2f6d8f"))
    d.add(house(520, 214, 100, 70, "#e8f0ea", "#3f8a8c", t, 1, "flat", None, True, 2),
          house(612, 214, 90, 90, "#f6ecd8", "#3d4f7a", t, 2, "flat", None, True, 2))
    if lamps:  # lit windows glow and shine on the water by the quay
        for x, y in ((551, 171), (589, 171)):
            d.add(d.glow(x, y, 26, "#ffd98a", 0.4))
        for x in (551, 589):
            for k in range(3):
                d.add(path(f"M{x - 8 + k * 2} {224 + k * 9} h{14 - k * 3}", stroke="#ffd98a", sw=2, extra='opacity="0.55"'))
        d.add(lamp_post(176, 300, t))
    # pier in the foreground
    d.add(path("M0 300 L420 262 L460 382 L0 382 Z", "#c99a6b", LINE, 2))
    for k in range(12):
        d.add(path(f"M{0} {306 + k * 7 + k * k * 0.6:.1f} L{424 + k * 3} {268 + k * 10:.1f}", stroke="#a77a52", sw=1.3))
    for x, y in ((120, 300), (330, 282)):
        d.add(rect(x - 8, y - 18, 16, 22, "#3d4f7a", 4, f'stroke="{LINE}" stroke-width="1.6"'),
              ellipse(x, y - 18, 10, 4, "#52648f", f'stroke="{LINE}" stroke-width="1.4"'))
    # moored fishing boat
    if lamps:  # its dark reflection under the hull
        d.add(path("M452 298 L618 298 L604 326 L466 326 Z", TIMES[t]["sea_deep"], extra='opacity="0.45"'))
    d.add(path("M430 250 L640 250 L618 296 L452 296 Z", "#fff6e3", LINE, 2),
          path("M440 262 L632 262", stroke="#d9543f", sw=6), rect(500, 212, 70, 38, "#f6ecd8", 3, f'stroke="{LINE}" stroke-width="2"'),
          rect(510, 220, 18, 14, "#bfe0ee", extra=f'stroke="{LINE}" stroke-width="1.4"'),
          rect(538, 220, 18, 14, "#bfe0ee", extra=f'stroke="{LINE}" stroke-width="1.4"'),
          path("M585 250 L585 150 M585 160 L520 212", stroke=LINE, sw=2),
          path("M330 282 Q400 268 470 252", stroke="#8a6a4a", sw=1.6))
    if lamps:  # the waterline, lit cabin and a masthead light
        d.add(rect(446, 288, 180, 10, TIMES[t]["sea"], extra='opacity="0.7"'),
              path("M440 290 q10 -4 20 0 t20 0 t20 0 t20 0 t20 0 t20 0 t20 0 t20 0 t20 0 t20 0",
                   stroke="#fff0c2", sw=1.8, extra='opacity="0.7"'),
              path("M470 306 h30 M540 310 h40 M590 304 h24", stroke="#fff0c2", sw=1.6, extra='opacity="0.45"'))
        for x in (510, 538):
            d.add(d.glow(x + 9, 227, 22, "#ffd98a", 0.5),
                  rect(x, 220, 18, 14, "#ffd98a", extra=f'stroke="{LINE}" stroke-width="1.4"'))
        d.add(d.glow(585, 152, 22, "#fff0c2", 0.6), circle(585, 152, 3.5, "#fffbe6"),
              path("M585 152 L440 250 M585 152 L632 250", stroke="#5a4048", sw=0.8, extra='opacity="0.7"'))
        for k in range(9):
            u = (k + 1) / 10
            for x0, x1 in ((585, 440), (585, 632)):
                d.add(circle(x0 + (x1 - x0) * u, 152 + 98 * u, 2.2, ("#ffd35a", "#f4a7b9", "#fff6e3")[k % 3]))
    # crates stacked on the pier
    for i, (x, y) in enumerate(((40, 318), (84, 318), (62, 282))):
        d.add(rect(x, y, 42, 36, "#d8a55e", 2, f'stroke="{LINE}" stroke-width="2"'),
              path(f"M{x} {y} L{x + 42} {y + 36} M{x + 42} {y} L{x} {y + 36}", stroke="#a77a42", sw=1.5))
    if festival:  # the Spring Tide Festival: lanterns strung over the quay, a stall, lanterns afloat
        harbor_festival(d)
    else:
        d.add(gulls(13, 4, 150, 450, 50, 130))
    tint(d, t)
    return d.svg()


def harbor_festival(d):
    """Lantern strings from the warehouses to the pier lamp and on to the edge, a stall on the
    quay, and paper lanterns floating out on the dark water."""
    lantern_string(d, 520, 128, 178, 168, 14, 9, True)
    lantern_string(d, 178, 168, 0, 150, 10, 5, False)
    stall(d, 236, 110, ("#d9543f", "#fff6e3"), "grill", 5)
    r = rng(29)
    for k in range(9):
        x, y = 250 + r.uniform(0, 300), 210 + r.uniform(0, 40)
        s = 0.5 + (y - 210) / 80
        d.add(d.glow(x, y, 10 * s, "#ffc070", 0.5),
              rect(x - 4 * s, y - 5 * s, 8 * s, 6 * s, "#ffe0a0", 1, f'stroke="{LINE}" stroke-width="0.8"'))


FIREWORKS = ((120, 66, 44, "#ffd35a"), (300, 44, 32, "#f4a7b9"), (436, 92, 26, "#8fd0ea"), (222, 118, 15, "#f08a3c"))


def firework(d, x, y, r, c, seed):
    rr = rng(seed)
    d.add(d.glow(x, y, r * 1.5, c, 0.35))
    n = 18 if r > 20 else 12
    for k in range(n):
        a = math.radians(k * 360 / n + rr.uniform(-4, 4))
        r0, r1 = r * 0.28, r * rr.uniform(0.85, 1.0)
        d.add(path(f"M{x + r0 * math.cos(a):.1f} {y + r0 * math.sin(a):.1f} L{x + r1 * math.cos(a):.1f} "
                   f"{y + r1 * math.sin(a):.1f}", stroke=c, sw=2, extra='opacity="0.9"'),
              circle(x + (r1 + 4) * math.cos(a), y + (r1 + 4) * math.sin(a), 1.8, "#fff6e3"))
    d.add(circle(x, y, 3, "#fffbe6"))


def chochin(d, x, y, red, s=1.0):
    """A paper lantern hanging from (x, y), lit from inside."""
    body, glow_c = ("#e05a44", "#ffb070") if red else ("#fff4e0", "#fff0c2")
    cy = y + 11 * s
    d.add(d.glow(x, cy, 20 * s, glow_c, 0.5), path(f"M{x} {y} v{3 * s:.1f}", stroke=LINE, sw=1),
          rect(x - 4 * s, y + 2 * s, 8 * s, 2.5 * s, "#2f2c42"),
          ellipse(x, cy, 6.5 * s, 8 * s, body, f'stroke="{LINE}" stroke-width="1"'),
          path(f"M{x - 6 * s:.1f} {cy - 3 * s:.1f} q{6 * s:.1f} 2 {12 * s:.1f} 0 M{x - 6.4 * s:.1f} {cy + 1 * s:.1f} "
               f"q{6.4 * s:.1f} 2 {12.8 * s:.1f} 0 M{x - 5.5 * s:.1f} {cy + 4.6 * s:.1f} q{5.5 * s:.1f} 2 {11 * s:.1f} 0",
               stroke=mix(body, "#8a3a2a", 0.45), sw=0.8),
          rect(x - 4 * s, cy + 7.5 * s, 8 * s, 2.5 * s, "#2f2c42"))


def lantern_string(d, x0, y0, x1, y1, sag, n, first_red=True, s=1.0):
    """A rope between two points with n lanterns, red and white in turn."""
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2 + sag * 2
    d.add(path(f"M{x0} {y0} Q{mx} {my} {x1} {y1}", stroke="#2f2c42", sw=1.4))
    for k in range(n):
        u = (k + 0.5) / n
        x = (1 - u) ** 2 * x0 + 2 * u * (1 - u) * mx + u * u * x1
        y = (1 - u) ** 2 * y0 + 2 * u * (1 - u) * my + u * u * y1
        chochin(d, x, y, (k % 2 == 0) == first_red, s)


def stall(d, x, w, awning, kind, seed):
    """A festival stall: striped awning, lit inside, a counter with its goods."""
    top, counter, ground = 206, 284, 332
    d.add(d.glow(x + w / 2, 260, w * 0.9, "#ffc070", 0.4))
    d.add(rect(x + 4, top + 10, w - 8, counter - top - 10, "#7a4a3a", extra=f'stroke="{LINE}" stroke-width="1.6"'),
          rect(x + 8, top + 16, w - 16, counter - top - 22, "#ffd9a0", extra='opacity="0.55"'))
    for px in (x + 4, x + w - 10):
        d.add(rect(px, top, 6, ground - top, "#b8875a", extra=f'stroke="{LINE}" stroke-width="1.4"'))
    if kind == "ice":  # shaved ice: syrup bottles and cups
        for i, c in enumerate(("#d9543f", "#7cc0e0", "#9ccf6a", "#f4d35a")):
            d.add(rect(x + 18 + i * 16, counter - 26, 10, 24, c, 3, f'stroke="{LINE}" stroke-width="1"'))
        for i in range(3):
            cx = x + w - 44 + i * 14
            d.add(path(f"M{cx - 6} {counter - 12} l2 10 h8 l2 -10 z", "#fff6e3", LINE, 1),
                  path(f"M{cx - 6} {counter - 12} q6 -10 12 0 z", ("#f4a7b9", "#bfe0ee", "#fff6e3")[i], LINE, 1))
    elif kind == "grill":  # a griddle with round dumplings and rising steam
        d.add(rect(x + 14, counter - 14, w - 28, 12, "#3a3a4a", 2, f'stroke="{LINE}" stroke-width="1.2"'))
        for i in range(int((w - 36) / 12)):
            d.add(circle(x + 22 + i * 12, counter - 15, 4.5, "#d89a50", f'stroke="{LINE}" stroke-width="0.8"'))
        for i in range(3):
            d.add(path(f"M{x + 30 + i * 22} {counter - 24} q-6 -10 0 -18 q6 -8 0 -16", stroke="#fff6e3", sw=2,
                       extra='opacity="0.5"'))
    else:  # goldfish: a shallow tub of water
        d.add(rect(x + 14, counter - 18, w - 28, 16, "#6ab4d8", 4, f'stroke="{LINE}" stroke-width="1.2"'))
        r = rng(seed)
        for _ in range(5):
            fx = r.uniform(x + 22, x + w - 26)
            d.add(path(f"M{fx:.1f} {counter - 10} q5 -4 10 0 q-5 4 -10 0 z M{fx + 10:.1f} {counter - 10} l4 -3 v6 z",
                       "#f08a3c"))
    # counter front with a cloth
    d.add(rect(x, counter, w, ground - counter, "#9a6a48", extra=f'stroke="{LINE}" stroke-width="2"'),
          rect(x + 6, counter + 6, w - 12, 26, awning[0], 2, f'stroke="{LINE}" stroke-width="1.2"'),
          circle(x + w / 2, counter + 19, 9, "#fff6e3", f'stroke="{LINE}" stroke-width="1"'))
    if kind == "ice":
        d.add(path(f"M{x + w / 2 - 6} {counter + 19} q3 -5 6 0 t6 0", stroke="#2f6d8f", sw=2))
    elif kind == "grill":
        d.add(circle(x + w / 2, counter + 19, 4, "#d9543f"))
    else:
        d.add(path(f"M{x + w / 2 - 5} {counter + 19} q4 -4 8 0 q-4 4 -8 0 z", "#f08a3c"))
    # striped awning with a scalloped edge
    n = max(4, int(w / 16))
    sw_ = (w + 16) / n
    for i in range(n):
        c = awning[i % 2]
        x0 = x - 8 + i * sw_
        d.add(path(f"M{x0 + 4:.1f} {top - 22} L{x0 + sw_ + 4:.1f} {top - 22} L{x0 + sw_:.1f} {top + 4} "
                   f"Q{x0 + sw_ / 2:.1f} {top + 14} {x0:.1f} {top + 4} Z", c))
    d.add(path(f"M{x - 4} {top - 22} H{x + w + 12} L{x + w + 8} {top + 4} H{x - 8} Z", "none", LINE, 1.8))
    for i in range(3):  # bare bulbs under the awning
        lit_bulb(d, x + w * (i + 1) / 4, top + 14, 3)
    if kind == "ice":  # the shaved-ice banner: waves and a red plume
        bx = x + w - 30
        d.add(rect(bx, top + 10, 22, 30, "#fff6e3", 1, f'stroke="{LINE}" stroke-width="1"'),
              path(f"M{bx + 3} {top + 34} q4 -4 8 0 t8 0", stroke="#2f6d8f", sw=2),
              path(f"M{bx + 11} {top + 14} q-6 6 0 14 q6 -8 0 -14 z", "#d9543f"))


def beach(t, festival=False):
    """The beach; festival adds the summer festival on the sand (meant with t "night")."""
    d = Doc()
    sky(d, t, horizon=200)
    if festival:
        for i, (x, y, r, c) in enumerate(FIREWORKS):
            firework(d, x, y, r, c, 25 + i)
        d.add(path("M222 134 q-3 30 2 58", stroke="#f08a3c", sw=1.5, extra='opacity="0.5" stroke-dasharray="3 4"'))
    else:
        clouds(d, t, 21, 3, 110)
    sea(d, t, 176, 262, seed=22)
    if festival:  # the fireworks seen again on the water
        for x, _, r, c in FIREWORKS:
            for k in range(3):
                d.add(path(f"M{x - r * 0.4 + k * 4:.1f} {186 + k * 8} h{r * 0.8 - k * 8:.1f}", stroke=c, sw=2,
                           extra='opacity="0.45"'))
    # islet with pines
    dark = {"evening": ("#6a5a7a", "#5a4a6a", "#f0c49a"), "night": ("#2a2c50", "#22284a", "#7a6a84")}
    islet, islet_pine, sand = dark.get(t, ("#6a8a6a", "#4c7a5a", "#f3ddb0"))
    d.add(path("M520 178 Q560 150 610 178 Z", islet), pine(560, 166, 0.35, islet_pine))
    # sand and foam
    d.add(path("M0 246 Q180 232 345 244 T690 240 L690 382 L0 382 Z", sand))
    foam = 0.55 if t == "night" else 1
    d.add(path("M0 246 Q180 232 345 244 T690 240", stroke="#fff6e3", sw=5, extra=f'opacity="{0.9 * foam:g}"'))
    d.add(path("M0 256 Q200 246 360 256 T690 252", stroke="#fff6e3", sw=2.5, extra=f'opacity="{0.6 * foam:g}"'))
    r = rng(23)
    for _ in range(40):
        x, y = r.uniform(0, W), r.uniform(270, 380)
        d.add(circle(x, y, r.uniform(0.8, 1.8), mix(sand, "#a07a50", 0.3), 'opacity="0.6"'))
    if festival:
        festival_grounds(d)
        tint(d, t)
        return d.svg()
    # pines at the left edge
    d.add(pine(40, 250, 1.2), pine(96, 246, 0.9))
    # parasol and towel
    d.add(path("M470 370 L430 220", stroke=LINE, sw=3),
          path("M360 236 Q430 170 510 206 Z", "#f08a3c", LINE, 2),
          path("M430 220 L394 226 M430 220 L452 196 M430 220 L476 204", stroke="#fff6e3", sw=3),
          path(poly([(330, 330), (440, 312), (470, 352), (356, 374)]), "#f4a7b9", LINE, 1.8),
          path("M343 351 L455 332", stroke="#fff6e3", sw=5))
    # shells and a starfish
    d.add(path(star(200, 330, 12, 5), "#f08a6a", LINE, 1.4), ellipse(250, 350, 8, 6, "#fff6e3", f'stroke="{LINE}" stroke-width="1.2"'),
          path("M600 320 q8 -12 16 0 z", "#f4c7b0", LINE, 1.2))
    d.add(gulls(24, 3, 150, 400, 50, 120))
    tint(d, t)
    return d.svg()


def festival_grounds(d):
    """Stage with the taiko, lantern strings and the stalls, all lit on the dark sand."""
    # warm light on the sand around the stage and the stalls
    for cx, cy, rx in ((345, 300, 200), (115, 330, 130), (580, 330, 150)):
        d.add(f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{rx * 0.3:.0f}" fill="url(#{d.uid("pool")})"/>')
        d.defs.append(rad(f"pool{d.n}", [(0, "#ffc070", 0.45), (1, "#ffc070", 0)]))
    # poles and the strings of lanterns overhead
    for x in (8, 682):
        d.add(rect(x - 3, 112, 6, 230, "#8a5a3c", extra=f'stroke="{LINE}" stroke-width="1.2"'))
    # the stage: posts, a beam with a row of lanterns, the drum on its stand
    d.add(rect(252, 150, 8, 120, "#8a5a3c", extra=f'stroke="{LINE}" stroke-width="1.4"'),
          rect(430, 150, 8, 120, "#8a5a3c", extra=f'stroke="{LINE}" stroke-width="1.4"'),
          rect(242, 142, 206, 12, "#9a6a48", 2, f'stroke="{LINE}" stroke-width="1.6"'),
          path("M236 142 L345 120 L454 142 Z", "#5a3a40", LINE, 1.6))
    lantern_string(d, 8, 116, 252, 148, 16, 8, True)
    lantern_string(d, 438, 148, 682, 116, 16, 8, False)
    for k in range(5):
        chochin(d, 278 + k * 34, 154, k % 2 == 0, 1.05)
    # platform with a red-and-white skirt and steps
    d.add(rect(236, 268, 218, 10, "#c99a6b", 2, f'stroke="{LINE}" stroke-width="1.8"'),
          rect(240, 278, 210, 36, "#fff6e3", extra=f'stroke="{LINE}" stroke-width="1.6"'))
    for k in range(7):
        d.add(rect(240 + k * 30, 278, 15, 36, "#d9543f"))
    d.add(path("M240 278 q105 12 210 0", stroke=LINE, sw=1.2),
          rect(240, 278, 210, 36, "none", extra=f'stroke="{LINE}" stroke-width="1.6"'),
          rect(450, 290, 26, 8, "#c99a6b", 1, f'stroke="{LINE}" stroke-width="1.4"'),
          rect(450, 302, 36, 8, "#c99a6b", 1, f'stroke="{LINE}" stroke-width="1.4"'))
    # taiko: barrel, hide with its ring of tacks, the stand, two sticks
    d.add(path("M318 268 L334 238 M372 268 L356 238 M326 254 H364", stroke="#6a4030", sw=5),
          path("M318 268 L334 238 M372 268 L356 238", stroke=LINE, sw=1, extra='opacity="0.5"'),
          circle(350, 222, 31, "#8a3a2a", f'stroke="{LINE}" stroke-width="2"'),
          circle(345, 220, 29, "#b0523a", f'stroke="{LINE}" stroke-width="2"'),
          circle(345, 220, 24, "#f3e2c0", f'stroke="{LINE}" stroke-width="1.4"'))
    for k in range(20):
        a = math.radians(k * 18)
        d.add(circle(345 + 26.5 * math.cos(a), 220 + 26.5 * math.sin(a), 1.2, "#2f2c42"))
    for k in range(3):  # the three-comma crest on the hide
        a = math.radians(k * 120 - 90)
        cx, cy = 345 + 7 * math.cos(a), 220 + 7 * math.sin(a)
        b = a + math.radians(110)
        d.add(circle(cx, cy, 4.5, "#d9543f"),
              path(f"M{cx + 4.5 * math.cos(b):.1f} {cy + 4.5 * math.sin(b):.1f} Q{345 + 12 * math.cos(a + 1.4):.1f} "
                   f"{220 + 12 * math.sin(a + 1.4):.1f} {345 + 13 * math.cos(a + 2.2):.1f} {220 + 13 * math.sin(a + 2.2):.1f}",
                   stroke="#d9543f", sw=3))
    d.add(path("M300 266 L316 252 M306 268 L326 256", stroke="#e8c27a", sw=3),
          path("M300 266 L316 252 M306 268 L326 256", stroke=LINE, sw=0.6))
    # the stalls
    stall(d, 34, 150, ("#d9543f", "#fff6e3"), "ice", 26)
    stall(d, 486, 96, ("#2f6d8f", "#fff6e3"), "fish", 27)
    stall(d, 596, 110, ("#d9543f", "#fff6e3"), "grill", 28)


def rain_streaks(d, seed, n, x0, y0, x1, y1, c="#e6eaf4", op=0.5, ln=(10, 22), slant=0.22, fade=None, sw=1.1):
    """Slanted rain streaks over a box; fade(x, y) scales each streak's opacity (0 drops it)."""
    r = rng(seed)
    for _ in range(n):
        x, y = r.uniform(x0, x1), r.uniform(y0, y1)
        a = op * r.uniform(0.55, 1.0) * (fade(x, y) if fade else 1)
        if a < 0.04:
            continue
        l_ = r.uniform(*ln)
        d.add(path(f"M{x:.1f} {y:.1f} l{-l_ * slant:.1f} {l_:.1f}", stroke=c, sw=sw, extra=f'opacity="{a:.2f}"'))


def ripples(d, seed, n, x0, y0, x1, y1, c="#eef2f8", op=0.5):
    """Rings where drops land on water or a wet surface (flattened by the view)."""
    r = rng(seed)
    for _ in range(n):
        x, y, s = r.uniform(x0, x1), r.uniform(y0, y1), r.uniform(0.6, 1.3)
        d.add(ellipse(x, y, 6 * s, 1.8 * s, "none", f'stroke="{c}" stroke-width="1" opacity="{op:.2f}"'),
              ellipse(x, y, 2.6 * s, 0.8 * s, "none", f'stroke="{c}" stroke-width="0.8" opacity="{op * 0.8:.2f}"'))


def cloud_bank(d, seed, n, x0, x1, y0, y1, c, rim=None, s=(0.9, 1.8), op=0.97):
    """A mass of cloud puffs; rim draws each puff again a little lower first, so a lit edge shows."""
    r = rng(seed)
    puffs = [(r.uniform(x0, x1), r.uniform(y0, y1), r.uniform(*s)) for _ in range(n)]
    if rim:
        rc, dy = rim
        for x, y, sc in puffs:
            d.add(cloud(x, y + dy * sc, sc, rc, op))
    for x, y, sc in puffs:
        d.add(cloud(x, y, sc, c, op))


def beach_shore(d, t, sand, islet=None, foam=1.0, grains=40, seed=22):
    """The common beach: sea to the horizon, an islet, sand with its line of foam."""
    sea(d, t, 176, 262, seed=seed)
    if islet:
        ix, ic, pc = islet
        d.add(path(f"M{ix - 40} 178 Q{ix} 150 {ix + 50} 178 Z", ic), pine(ix, 166, 0.35, pc))
    d.add(path("M0 246 Q180 232 345 244 T690 240 L690 382 L0 382 Z", sand))
    d.add(path("M0 246 Q180 232 345 244 T690 240", stroke="#fff6e3", sw=5, extra=f'opacity="{0.9 * foam:g}"'))
    d.add(path("M0 256 Q200 246 360 256 T690 252", stroke="#fff6e3", sw=2.5, extra=f'opacity="{0.6 * foam:g}"'))
    r = rng(23)
    for _ in range(grains):
        x, y = r.uniform(0, W), r.uniform(270, 380)
        d.add(circle(x, y, r.uniform(0.8, 1.8), mix(sand, "#a07a50", 0.3), 'opacity="0.6"'))


def beach_shack(d, wet=True):
    """A beach shack at the left edge, its wide eaves reaching out over the sand on two posts."""
    # back wall of boards, a shuttered counter and a rolled-up reed blind
    d.add(rect(-4, 96, 178, 190, "#b8875a", extra=f'stroke="{LINE}" stroke-width="2"'))
    for x in range(10, 174, 16):
        d.add(path(f"M{x} 100 v184", stroke="#9a6a48", sw=1.4))
    d.add(rect(18, 150, 130, 62, "#7a4e34", 2, f'stroke="{LINE}" stroke-width="1.8"'))
    for k in range(6):
        d.add(path(f"M22 {158 + k * 9} h122", stroke="#8a5a3c", sw=2.4))
    d.add(rect(12, 210, 142, 10, "#c99a6b", 2, f'stroke="{LINE}" stroke-width="1.6"'),
          rect(16, 120, 134, 12, "#d8b878", 6, f'stroke="{LINE}" stroke-width="1.4"'))
    # a board with the wave emblem
    d.add(rect(46, 104, 76, 14, "#fff6e3", 2, f'stroke="{LINE}" stroke-width="1.4"'),
          path("M62 114 q6 -9 13 -4 q-6 -1 -4 5 q6 -4 11 -1", stroke="#2f6d8f", sw=2),
          path("M92 110 h20 M92 115 h14", stroke="#a59c92", sw=2))
    # a bench along the wall
    d.add(rect(20, 250, 150, 9, "#c99a6b", 2, f'stroke="{LINE}" stroke-width="1.6"'),
          path("M30 259 v28 M160 259 v28", stroke=LINE, sw=4))
    # the dry sand under the roof and the shack's shadow on it
    d.add(path("M-4 286 L262 286 L282 300 L-4 304 Z", "#e8d6b4"),
          path("M-4 286 L262 286 L270 292 L-4 294 Z", "#8a7a88", extra='opacity="0.25"'))
    # posts and the eaves: a sloping roof of corrugated sheet over a beam
    for x in (164, 254):
        d.add(rect(x, 82, 9, 210, "#8a5a3c", extra=f'stroke="{LINE}" stroke-width="1.6"'))
    d.add(rect(-4, 80, 274, 10, "#8a5a3c", extra=f'stroke="{LINE}" stroke-width="1.6"'),
          path(poly([(-4, 34), (282, 70), (286, 86), (-4, 58)]), "#4f7f8c", LINE, 2))
    for k in range(18):
        x = k * 16 + 4
        d.add(path(f"M{x} {34 + x * 0.126:.1f} L{x + 3} {58 + x * 0.098:.1f}", stroke="#3f6a76", sw=2.2))
    d.add(path("M-4 58 L286 86", stroke="#7aa6b0", sw=2.4))
    if wet:  # drops gathering on the eave edge and falling off it
        r = rng(61)
        for k in range(14):
            x = 8 + k * 20 + r.uniform(-4, 4)
            y = 58 + x * 0.098 + 4
            d.add(ellipse(x, y, 1.8, 2.6, "#e8f0f8", 'opacity="0.85"'))
            if k % 2 == 0:
                d.add(path(f"M{x:.1f} {y + 12:.1f} v{r.uniform(8, 16):.1f}", stroke="#e8f0f8", sw=1.2, extra='opacity="0.6"'),
                      ellipse(x, y + r.uniform(34, 70), 1.5, 2.2, "#e8f0f8", 'opacity="0.6"'))


def beach_evening_rain():
    """The beach at dusk in the rainy season, the drizzle ending: cloud breaking over a low sun."""
    d = Doc()
    t = "rain_clearing"
    sky(d, t, horizon=200)
    # the heavy cloud overhead, its underside lit where it breaks up towards the sun
    cloud_bank(d, 71, 26, -40, W + 40, -10, 40, "#6a6688", rim=("#b88aa0", 4), s=(1.2, 2.2))
    cloud_bank(d, 72, 12, -40, 380, 40, 96, "#77728f", rim=("#d09aa2", 4), s=(1.0, 1.8))
    cloud_bank(d, 73, 6, 600, W + 40, 40, 90, "#77728f", rim=("#e8b09a", 5), s=(0.9, 1.5))
    cloud_bank(d, 74, 7, 300, 560, 50, 86, "#8a7f9c", rim=("#ffc89a", 4), s=(0.6, 1.0), op=0.9)
    # long torn cloud low over the sea, the gap of light between
    for x, y, w_, c in ((90, 150, 240, "#8a7c98"), (300, 160, 150, "#9a88a0"), (640, 140, 150, "#8a7c98")):
        d.add(ellipse(x, y, w_ / 2, 6, c, 'opacity="0.85"'), ellipse(x + 10, y + 5, w_ / 2 - 20, 3, "#ffc89a",
                                                                      'opacity="0.5"'))
    # the sun's rays through the gap
    g = d.uid("rays")
    d.defs.append(lin(g, [(0, "#ffe8b4", 0), (1, "#ffe8b4", 0.22)]))
    for a, b in ((-230, -150), (-120, -60), (40, 110), (170, 240)):
        d.add(path(poly([(512, 170), (512 + a, 40), (512 + b, 40)]), f"url(#{g})"))
    beach_shore(d, t, "#ceb392", (636, "#6e6078", "#5c4e6a"), foam=0.8, grains=0, seed=22)
    # wet sand: the sky in it near the water, the sun's long reflection, darker patches
    g = d.uid("wet")
    d.defs.append(lin(g, [(0, "#eab496", 0.85), (0.5, "#c8a2a4", 0.35), (1, "#ceb392", 0)]))
    d.add(path("M0 258 Q200 248 360 258 T690 254 L690 340 L0 340 Z", f"url(#{g})"))
    r = rng(75)
    for k in range(14):
        y = 262 + k * 8 + k * k * 0.35
        wdt = 30 + k * 9
        d.add(path(f"M{512 - wdt / 2 + r.uniform(-10, 10):.1f} {y:.1f} h{wdt * r.uniform(0.5, 1):.1f}",
                   stroke="#ffe8b4", sw=2 + k * 0.15, extra=f'opacity="{0.7 - k * 0.035:.2f}"'))
    for x, y, rx in ((400, 300, 60), (610, 340, 70), (300, 350, 44), (520, 372, 40)):  # puddles of sky
        d.add(ellipse(x, y, rx, rx * 0.13, "#c6a4ac", 'opacity="0.7"'),
              ellipse(x + rx * 0.2, y - 1, rx * 0.5, rx * 0.05, "#ffe0b4", 'opacity="0.6"'))
    ripples(d, 76, 9, 280, 292, 660, 376, op=0.45)
    r = rng(77)
    for _ in range(30):  # grains and tiny shells on the dark wet sand
        d.add(circle(r.uniform(260, W), r.uniform(290, 380), r.uniform(0.8, 1.6), "#a88a68", 'opacity="0.6"'))
    beach_shack(d)
    # the last of the drizzle: thick under the cloud on the left, thinning out towards the light
    rain_streaks(d, 78, 260, 0, -20, W, H, op=0.55, fade=lambda x, y: max(0.0, 1 - x / 620) ** 1.4)
    rain_streaks(d, 79, 40, 0, -20, W, 200, op=0.3, fade=lambda x, y: 1 - y / 260)
    d.add(gulls(24, 2, 440, 620, 110, 140, "#5a4a6a"))
    tint(d, t)
    return d.svg()


def plank(x, y, w, h, c="#f0dcae"):
    """A new board seen from its long side, with its grain."""
    return (rect(x, y, w, h, c, 1, f'stroke="{LINE}" stroke-width="1.3"') +
            path(f"M{x + w * 0.12:.1f} {y + h * 0.5:.1f} h{w * 0.3:.1f} M{x + w * 0.55:.1f} {y + h * 0.35:.1f} "
                 f"h{w * 0.28:.1f}", stroke="#d8bc88", sw=1))


def beach_stage():
    """The beach on a summer afternoon with the festival stage going up: bare new floor, no roof."""
    d = Doc()
    t = "afternoon"
    sky(d, t, horizon=200)
    clouds(d, t, 21, 3, 110)
    beach_shore(d, t, "#f3ddb0", (560, "#6a8a6a", "#4c7a5a"))
    d.add(pine(40, 250, 1.2), pine(96, 246, 0.9))
    new, edge = "#f3dfb2", "#e2c690"
    # shadow of the platform on the sand
    d.add(ellipse(345, 318, 136, 12, "#c8a878", 'opacity="0.5"'))
    # the two tall posts already standing where the roof will go, tied back with guy ropes
    for x in (252, 430):
        d.add(path(f"M{x + 4} 152 L{x + (-52 if x < 345 else 60)} 300", stroke="#8a7a6a", sw=1.2),
              rect(x, 150, 8, 120, edge, extra=f'stroke="{LINE}" stroke-width="1.4"'))
    # legs with cross braces under the floor
    for x in (242, 296, 345, 394, 446):
        d.add(rect(x - 4, 270, 8, 44, "#d8bc88", extra=f'stroke="{LINE}" stroke-width="1.3"'))
    for x0, x1 in ((242, 296), (394, 446)):
        d.add(path(f"M{x0} 276 L{x1} 308 M{x1} 276 L{x0} 308", stroke="#c9a46e", sw=4),
              path(f"M{x0} 276 L{x1} 308 M{x1} 276 L{x0} 308", stroke=LINE, sw=0.8, extra='opacity="0.6"'))
    # the floor: pale planks laid across, the front board on edge
    d.add(path(poly([(246, 252), (444, 252), (456, 266), (234, 266)]), new, LINE, 1.6))
    for k in range(1, 12):
        x0 = 246 + k * 198 / 12
        d.add(path(f"M{x0:.1f} 252 L{234 + k * 222 / 12:.1f} 266", stroke=edge, sw=1.2))
    d.add(rect(234, 266, 222, 10, "#ecd3a0", 1, f'stroke="{LINE}" stroke-width="1.6"'))
    for x in (290, 352, 410):
        d.add(circle(x, 271, 1.3, "#8a8a98"))
    # the far end still open: two planks missing, joists showing
    d.add(path(poly([(404, 252), (428, 252), (432, 257), (408, 257)]), "#8a6a48"),
          path("M412 252 L416 257 M422 252 L426 257", stroke=LINE, sw=1.4))
    # a ladder leaning on the right post
    d.add(path("M458 306 L440 160 M482 306 L462 164", stroke="#c99a6b", sw=5),
          path("M458 306 L440 160 M482 306 L462 164", stroke=LINE, sw=0.8, extra='opacity="0.6"'))
    for k in range(7):
        u = (k + 0.6) / 7.4
        d.add(path(f"M{458 - 18 * u:.1f} {306 - 146 * u:.1f} L{482 - 20 * u:.1f} {306 - 142 * u:.1f}",
                   stroke="#c99a6b", sw=4))
    # a stack of boards on the sand, new and pale
    for k in range(6):
        d.add(plank(506 + (k % 2) * 6, 322 - k * 9, 132, 9))
    d.add(rect(520, 331, 12, 8, "#b8875a"), rect(616, 331, 12, 8, "#b8875a"))
    d.add(plank(500, 262, 8, 66, "#ecd3a0"))  # one stood on end against the pile
    # saw horse with a board across it and the saw, a toolbox, a hammer and a coil of rope
    d.add(path("M136 352 L152 300 L168 352 M196 352 L212 300 L228 352", stroke="#b8875a", sw=5),
          path("M136 352 L152 300 L168 352 M196 352 L212 300 L228 352", stroke=LINE, sw=0.8, extra='opacity="0.6"'),
          rect(140, 294, 84, 9, "#c99a6b", 1, f'stroke="{LINE}" stroke-width="1.4"'),
          plank(128, 285, 120, 9))
    d.add(path(poly([(176, 285), (226, 276), (230, 284), (182, 286)]), "#c9ced8", LINE, 1.2),
          path("M182 285 l44 -8", stroke=LINE, sw=0.6, extra='stroke-dasharray="2 2"'),
          rect(164, 280, 14, 10, "#d9543f", 3, f'stroke="{LINE}" stroke-width="1.2"'))
    d.add(rect(240, 334, 58, 26, "#2f6d8f", 3, f'stroke="{LINE}" stroke-width="1.6"'),
          path("M254 334 v-8 h30 v8", stroke=LINE, sw=3),
          rect(240, 342, 58, 4, "#1f5c84"))
    d.add(path("M310 356 L344 340", stroke="#9a6a48", sw=4),
          rect(338, 332, 16, 9, "#6a6a7a", 2, f'stroke="{LINE}" stroke-width="1.2" transform="rotate(-25 346 336)"'))
    for k in range(3):
        d.add(ellipse(108, 356 - k * 4, 22 - k * 2, 7 - k, "none", 'stroke="#d8b878" stroke-width="3.4"'))
    # marker stakes with a string along where the stalls will stand
    for x in (520, 600, 680):
        d.add(path(f"M{x} 372 v-20", stroke="#9a6a48", sw=3), path(f"M{x} 354 l6 -2 v6 z", "#f08a3c"))
    d.add(path("M520 356 L600 356 L680 356", stroke="#fff6e3", sw=1))
    d.add(path(star(80, 318, 10, 4), "#f08a6a", LINE, 1.2),
          path("M640 300 q8 -12 16 0 z", "#f4c7b0", LINE, 1.2))
    d.add(gulls(24, 3, 150, 400, 50, 120))
    return d.svg()


def breakwater_lanterns(d):
    """A breakwater running out into the sea from the right, lanterns still strung on its poles."""
    # the blocks at its foot, then the top and the sea-side face
    r = rng(85)
    for k in range(16):
        u = k / 15
        x, y = 690 - u * 300, 262 - u * 70
        s = 1.0 - u * 0.7
        d.add(ellipse(x + r.uniform(-6, 6), y + 4 * s, 22 * s, 10 * s, "#8a8ca0", f'stroke="{LINE}" stroke-width="1.2"'))
    d.add(path("M700 226 L700 250 L384 196 L384 188 Z", "#a4a2b4", LINE, 1.6),
          path("M700 218 L700 228 L384 189 L384 185 Z", "#c4c0cc", LINE, 1.4))
    # the little light at its tip
    d.add(rect(380, 164, 10, 24, "#fff6e3", 1, f'stroke="{LINE}" stroke-width="1.2"'),
          rect(380, 170, 10, 5, "#d9543f"), path(poly([(378, 164), (385, 157), (392, 164)]), "#d9543f", LINE, 1))
    d.add(d.glow(385, 160, 14, "#fff0c2", 0.5))
    # poles along the top, lanterns hanging on the rope between them
    poles = [(660, 214, 56), (560, 202, 40), (476, 194, 28), (414, 189, 20)]
    for x, y, h in poles:
        d.add(path(f"M{x} {y} v{-h}", stroke="#5a4048", sw=max(1.5, h / 16)))
    for (xa, ya, ha), (xb, yb, hb), n in zip(poles, poles[1:], (3, 2, 1)):
        s = ha / 56
        lantern_string(d, xa, ya - ha, xb, yb - hb, 6 * s, n, n != 2, 0.8 * s + 0.25)


def beach_winter_evening():
    """The beach on a winter evening: bare sand, cold violet dusk, a grey sea, New Year lanterns
    still strung on the breakwater."""
    d = Doc()
    t = "winter_evening"
    sky(d, t, horizon=200)
    # thin long clouds in the last light
    for x, y, w_, c in ((150, 120, 220, "#a692b4"), (420, 96, 260, "#8e80aa"), (300, 150, 200, "#c8a2b8"),
                        (600, 140, 140, "#b498b6")):
        d.add(ellipse(x, y, w_ / 2, 5, c, 'opacity="0.8"'), ellipse(x + 16, y + 4, w_ / 2 - 30, 2.5, "#f0c8c8",
                                                                     'opacity="0.5"'))
    beach_shore(d, t, "#d9ceba", (240, "#5a5474", "#4a4466"), foam=0.7, grains=0, seed=82)
    # whitecaps on the cold sea
    r = rng(83)
    for _ in range(10):
        x, y = r.uniform(20, 660), r.uniform(196, 236)
        d.add(path(f"M{x:.1f} {y:.1f} q5 -4 10 0", stroke="#e8e8f0", sw=1.6, extra='opacity="0.7"'))
    breakwater_lanterns(d)
    # the bare sand: footprints along the tideline, driftwood, a tangle of dry seaweed, pebbles
    for k in range(12):  # a trail of footprints from the front down towards the water
        u = k / 11
        x, y, s = 300 - u * 70 + (k % 2) * 12 * (1 - u * 0.5), 378 - u * 110, 1 - u * 0.55
        d.add(ellipse(x, y, 3.6 * s, 2.2 * s, "#aa9c88"), ellipse(x + 0.4, y - 3.6 * s, 2.2 * s, 1.3 * s, "#aa9c88"))
    d.add(path("M380 330 L470 318", stroke="#b8a48a", sw=7), path("M380 330 L470 318", stroke=LINE, sw=1,
                                                                     extra='opacity="0.5"'),
          path("M440 322 l12 -12", stroke="#b8a48a", sw=4))
    d.add(path("M580 356 q10 -8 20 0 q10 -8 20 0 M590 350 q8 6 18 0", stroke="#5a6a5a", sw=2.4))
    r = rng(84)
    for _ in range(26):
        d.add(circle(r.uniform(0, W), r.uniform(272, 380), r.uniform(0.9, 2), "#a4988a", 'opacity="0.7"'))
    # the pines at the left edge, green through the winter
    d.add(pine(40, 250, 1.2, "#3a5e52"), pine(96, 246, 0.9, "#3a5e52"))
    tint(d, t)
    return d.svg()


def station(t="afternoon"):
    d = Doc()
    sky(d, t, horizon=220)
    clouds(d, t, 31, 3, 100)
    sea(d, t, 176, 222, seed=32)
    # hills behind
    d.add(path("M0 186 Q120 130 260 176 T520 170 T690 150 L690 230 L0 230 Z", "#8fbf8a", LINE, 1.5))
    d.add(tree(560, 190, 0.8), tree(620, 196, 0.7))
    # fence beyond the rails
    d.add(rect(0, 214, W, 24, "#6f9a6a"))
    for x in range(0, W, 22):
        d.add(path(f"M{x} 236 L{x} 206", stroke="#f6ecd8", sw=3))
    d.add(path("M0 212 H690 M0 226 H690", stroke="#f6ecd8", sw=2.4))
    # rails
    d.add(rect(0, 238, W, 42, "#a59c92"))
    for x in range(-10, W, 24):
        d.add(rect(x, 250, 12, 24, "#7a6a5a"))
    d.add(path("M0 254 H690 M0 270 H690", stroke="#6a6a7a", sw=4))
    # platform
    d.add(rect(0, 280, W, 102, "#d8cfc2"), rect(0, 280, W, 10, "#ffd35a"),
          path("M0 280 H690", stroke=LINE, sw=2))
    for x in range(0, W, 30):
        d.add(path(f"M{x} 284 v2", stroke=LINE, sw=2))
    # roof and pillars
    d.add(path("M-10 0 L330 0 L300 52 L-10 52 Z", "#3d4f7a", LINE, 2), rect(-10, 52, 310, 8, "#2f3d5f"))
    for x in (40, 250):
        d.add(rect(x, 60, 12, 262, "#f6ecd8", extra=f'stroke="{LINE}" stroke-width="2"'))
    # name board: a plate with the town's wave emblem
    d.add(rect(90, 150, 130, 46, "#fff6e3", 6, f'stroke="{LINE}" stroke-width="2"'),
          rect(90, 184, 130, 12, "#2f6d8f"),
          path("M118 176 q10 -16 22 -8 q-10 -2 -8 8 q10 -6 18 -2", stroke="#2f6d8f", sw=3),
          path("M165 170 h38 M165 178 h26", stroke="#a59c92", sw=3))
    d.add(path("M110 150 L110 60 M200 150 L200 60", stroke=LINE, sw=2))
    # bench and a vending machine
    d.add(rect(300, 304, 130, 10, "#c99a6b", 3, f'stroke="{LINE}" stroke-width="1.8"'),
          rect(300, 290, 130, 8, "#c99a6b", 3, f'stroke="{LINE}" stroke-width="1.6"'),
          path("M310 314 v22 M420 314 v22", stroke=LINE, sw=3))
    d.add(rect(560, 200, 80, 140, "#d9543f", 6, f'stroke="{LINE}" stroke-width="2"'),
          rect(570, 212, 60, 60, "#fff6e3", 3))
    for i in range(3):
        for j in range(2):
            d.add(rect(576 + i * 18, 218 + j * 28, 12, 22, ["#2f6d8f", "#f08a3c", "#7c9a72"][(i + j) % 3], 3))
    d.add(rect(620, 290, 12, 24, "#2f2c42", 2))
    tint(d, t)
    return d.svg()


def shrine(t="afternoon", winter=False):
    """The hill shrine; winter is frost on the ground, bare trees and the New Year decorations."""
    d = Doc()
    T = "evening" if t == "evening" else t
    sky(d, T, horizon=240)
    clouds(d, T, 41, 3, 90)
    sea(d, T, 200, 246, seed=42)
    d.add(path("M0 210 Q80 180 170 214 L170 250 L0 250 Z", "#a8b6a4" if winter else "#7aa87a", LINE, 1.4))
    if winter:  # bare trees behind, the pines in front still green
        d.add(path("M2 206 Q80 178 168 212", stroke="#f4f6f8", sw=3),
              bare_tree(110, 160, 1.2, 44), bare_tree(580, 150, 1.1, 45), bare_tree(520, 190, 0.8, 46),
              pine(40, 262, 1.55, "#3f6e56"), pine(646, 256, 1.65, "#3f6e56"))
        for x, y, s in ((40, 262, 1.55), (646, 256, 1.65)):  # rime on the pine boughs
            d.add(path(f"M{x - 9 * s:.1f} {y - 51 * s:.1f} L{x:.1f} {y - 68 * s:.1f} L{x + 9 * s:.1f} {y - 51 * s:.1f} "
                       f"M{x - 13 * s:.1f} {y - 19 * s:.1f} l{-7 * s:.1f} {10 * s:.1f} "
                       f"M{x + 13 * s:.1f} {y - 19 * s:.1f} l{7 * s:.1f} {10 * s:.1f}",
                       stroke="#eef4f8", sw=3, extra='opacity="0.95"'))
    else:
        # trees at both sides
        for x, y, s in ((40, 220, 1.6), (110, 160, 1.2), (640, 210, 1.7), (580, 150, 1.1)):
            d.add(tree(x, y, s, "#6fa86a", "#3f7a5a"))
    # ground and stone path
    d.add(path("M0 246 L690 236 L690 382 L0 382 Z", "#e4e2dc" if winter else "#cbbf9f"))
    if winter:  # white hoarfrost lying thicker in patches, the ground showing through between
        r = rng(47)
        for _ in range(22):
            x, y = r.uniform(0, W), r.uniform(252, 380)
            d.add(ellipse(x, y, r.uniform(30, 70), r.uniform(4, 9), "#d6d2c8" if r.random() < 0.3 else "#f6f7f8",
                          'opacity="0.7"'))
    d.add(path("M300 250 L390 250 L470 382 L220 382 Z", "#e6e6ea" if winter else "#d8d2c8", LINE, 1.6))
    for k in range(6):
        y = 262 + k * 21
        d.add(path(f"M{300 - k * 14} {y} L{390 + k * 14} {y}", stroke="#a59c92", sw=1.6))
    # small shrine building
    d.add(rect(280, 168, 130, 80, "#c99a6b", extra=f'stroke="{LINE}" stroke-width="2"'),
          path("M262 172 Q345 120 428 172 L404 176 Q345 138 286 176 Z", "#5a4a5a", LINE, 2),
          rect(318, 198, 54, 50, "#8a5a3c", extra=f'stroke="{LINE}" stroke-width="1.6"'),
          path("M345 198 v50", stroke=LINE, sw=1.4), rect(330, 178, 30, 10, "#ffd35a", 2),
          path("M345 188 v14", stroke="#d9543f", sw=2))
    # torii
    d.add(rect(238, 100, 12, 190, "#d9543f", extra=f'stroke="{LINE}" stroke-width="2"'),
          rect(440, 100, 12, 190, "#d9543f", extra=f'stroke="{LINE}" stroke-width="2"'),
          path("M214 96 Q345 80 476 96 L470 110 Q345 96 220 110 Z", "#2f2c42", LINE, 2),
          rect(226, 124, 238, 11, "#d9543f", extra=f'stroke="{LINE}" stroke-width="2"'),
          rect(336, 110, 18, 26, "#f6ecd8", extra=f'stroke="{LINE}" stroke-width="1.6"'))
    if winter:  # New Year: the rope across the torii, pine and bamboo at its feet, frost on the roofs
        shimenawa(d, 250, 440, 142, 7)
        kadomatsu(d, 212, 294, 1.05)
        kadomatsu(d, 478, 294, 1.05)
        d.add(path("M266 170 Q345 120 424 170", stroke="#f4f6f8", sw=2.4),
              path("M216 95 Q345 79 474 95", stroke="#f4f6f8", sw=2))
    # stone lanterns
    for x in (160, 530):
        d.add(rect(x - 6, 250, 12, 60, "#b8b0a4", extra=f'stroke="{LINE}" stroke-width="1.6"'),
              rect(x - 16, 230, 32, 24, "#c9c1b6", 3, f'stroke="{LINE}" stroke-width="1.6"'),
              rect(x - 8, 236, 16, 12, "#ffe2a0" if TIMES[T]["lit"] else "#7a7066"),
              path(poly([(x - 22, 230), (x, 212), (x + 22, 230)]), "#a59c92", LINE, 1.6),
              rect(x - 20, 310, 40, 10, "#a59c92", extra=f'stroke="{LINE}" stroke-width="1.6"'))
        if winter:  # a white crust of frost on the lantern's cap and ledges
            d.add(path(poly([(x - 20, 229), (x, 213), (x + 20, 229), (x + 12, 226), (x + 4, 229), (x - 6, 225)]),
                       "#f6f8fa", LINE, 1), path(f"M{x - 15} 231 h30 M{x - 19} 311 h38", stroke="#f6f8fa", sw=2.4))
    if winter:
        frost(d, 48, 90, 0, 248, W, 380)
        frost(d, 49, 14, 140, 210, 560, 320, 0.9)
    d.add(gulls(43, 2, 480, 620, 60, 110))
    tint(d, T)
    return d.svg()


def bare_tree(x, y, s, seed, c="#7a5a48"):
    """A leafless winter tree: a trunk forking into thinner and thinner branches, y at its foot."""
    r = rng(seed)
    out = []

    def branch(x0, y0, ang, ln, wd, depth):
        x1, y1 = x0 + ln * math.cos(ang), y0 + ln * math.sin(ang)
        out.append((f"M{x0:.1f} {y0:.1f} L{x1:.1f} {y1:.1f}", wd))
        if depth:
            for da in (-0.45, 0.4) if depth > 1 else (-0.5, 0.05, 0.5):
                branch(x1, y1, ang + da + r.uniform(-0.15, 0.15), ln * r.uniform(0.62, 0.78), wd * 0.62, depth - 1)

    branch(x, y + 26 * s, -math.pi / 2, 44 * s, 8 * s, 4)
    return ("".join(f'<path d="{p_}" stroke="{LINE}" stroke-width="{w_ + 2.6:.1f}" stroke-linecap="round"/>'
                    for p_, w_ in out if w_ > 1.4) +
            "".join(f'<path d="{p_}" stroke="{c}" stroke-width="{w_:.1f}" stroke-linecap="round"/>' for p_, w_ in out))


def kadomatsu(d, x, base, s=1.0):
    """New Year pine and bamboo: three cut bamboo stalks in a straw-wrapped pot, pine sprays round them."""
    for dx, h in ((-9, 64), (0, 82), (9, 54)):
        bx, top = x + dx * s, base - (h + 22) * s
        d.add(path(poly([(bx - 4.5 * s, base - 20 * s), (bx - 4.5 * s, top + 6 * s), (bx + 4.5 * s, top - 4 * s),
                         (bx + 4.5 * s, base - 20 * s)]), "#6aa860", LINE, 1.4),
              ellipse(bx, top + 1 * s, 4.6 * s, 2.2 * s, "#eef2c8", f'stroke="{LINE}" stroke-width="0.8" '
                      f'transform="rotate(-48 {bx:.1f} {top + 1 * s:.1f})"'),
              path(f"M{bx - 4.5 * s:.1f} {base - 44 * s:.1f} h{9 * s:.1f}", stroke="#4c8a4a", sw=1.4))
    for dx, dy in ((-16, -22), (16, -24), (-8, -30), (10, -32), (0, -26)):
        d.add(circle(x + dx * s, base + dy * s, 8 * s, "#3f7a4a", f'stroke="{LINE}" stroke-width="1"'),
              path(f"M{x + dx * s - 5 * s:.1f} {base + dy * s:.1f} l5 -4 l5 4", stroke="#5a9a5a", sw=1.2))
    d.add(path(poly([(x - 18 * s, base - 22 * s), (x + 18 * s, base - 22 * s), (x + 15 * s, base), (x - 15 * s, base)]),
               "#d8b878", LINE, 1.6))
    for k in range(5):
        d.add(path(f"M{x - 16 * s + k * 8 * s:.1f} {base - 21 * s:.1f} l{-1 * s:.1f} {20 * s:.1f}", stroke="#c49e5a", sw=1))
    d.add(path(f"M{x - 17 * s:.1f} {base - 15 * s:.1f} h{34 * s:.1f} M{x - 16 * s:.1f} {base - 7 * s:.1f} h{32 * s:.1f}",
               stroke="#8a5a3c", sw=2))
    d.add(circle(x + 12 * s, base - 30 * s, 2.6 * s, "#d9543f"), circle(x + 16 * s, base - 34 * s, 2.2 * s, "#f4a7b9"))


def shimenawa(d, x0, x1, y, sag):
    """A straw rope slung between the torii pillars with white paper zigzags hanging from it."""
    mx, my = (x0 + x1) / 2, y + sag * 2
    rope = f"M{x0} {y} Q{mx} {my} {x1} {y}"
    d.add(path(rope, stroke=LINE, sw=11), path(rope, stroke="#e4cc8e", sw=8))
    n = 22
    for k in range(1, n):  # the twist of the straw
        u = k / n
        px = (1 - u) ** 2 * x0 + 2 * u * (1 - u) * mx + u * u * x1
        py = (1 - u) ** 2 * y + 2 * u * (1 - u) * my + u * u * y
        d.add(path(f"M{px - 3:.1f} {py - 3:.1f} l6 6", stroke="#b89a58", sw=1.6))
    for u in (0.2, 0.4, 0.6, 0.8):  # shide: folded paper strips in steps
        px = (1 - u) ** 2 * x0 + 2 * u * (1 - u) * mx + u * u * x1
        py = (1 - u) ** 2 * y + 2 * u * (1 - u) * my + u * u * y + 4
        z = [(px - 3, py), (px + 4, py), (px + 4, py + 7), (px + 8, py + 7), (px + 8, py + 15), (px + 12, py + 15),
             (px + 12, py + 24), (px + 6, py + 24), (px + 6, py + 16), (px + 2, py + 16), (px + 2, py + 8), (px - 3, py + 8)]
        d.add(path(poly(z), "#ffffff", LINE, 1.1))
    for u in (0.3, 0.5, 0.7):  # short tassels of straw between them
        px = (1 - u) ** 2 * x0 + 2 * u * (1 - u) * mx + u * u * x1
        py = (1 - u) ** 2 * y + 2 * u * (1 - u) * my + u * u * y + 4
        d.add(path(f"M{px - 2:.1f} {py:.1f} v10 M{px:.1f} {py:.1f} v12 M{px + 2:.1f} {py:.1f} v10", stroke="#c9ac6a", sw=1.4))


def frost(d, seed, n, x0, y0, x1, y1, op=0.8):
    """Glints of hoarfrost: small white crosses and dots."""
    r = rng(seed)
    for _ in range(n):
        x, y = r.uniform(x0, x1), r.uniform(y0, y1)
        if r.random() < 0.25:
            d.add(path(star(x, y, 2.6, 0.8, 4), "#ffffff", extra=f'opacity="{op:.2f}"'))
        else:
            d.add(circle(x, y, r.uniform(0.6, 1.4), "#ffffff", f'opacity="{op * r.uniform(0.5, 1):.2f}"'))


# --- indoor parts ------------------------------------------------------------------

def window(d, x, y, w, h, t, frame="#f6ecd8", sea_=True, rain=False, curtains=None, skyline=False,
           rain_sky="rain"):
    """A window on the sky (and the sea); rain shows rain_sky behind drops and streaks on the glass."""
    cid = d.uid("win")
    d.defs.append(f'<clipPath id="{cid}"><rect x="{x}" y="{y}" width="{w}" height="{h}"/></clipPath>')
    T = rain_sky if rain else t
    inner = Doc(d.w, d.h)
    inner.n = d.n + 100
    sky(inner, T, x, y, w, h)
    if not rain and T != "rain" and not TIMES[T].get("stars"):
        r = rng(x + y)
        for _ in range(2):
            inner.add(cloud(x + r.uniform(0.2, 0.8) * w, y + r.uniform(0.15, 0.4) * h, 0.5, TIMES[T]["cloud"]))
    if sea_:
        sea(inner, T, y + h * 0.64, y + h, x, x + w, seed=x, sparkle=True)
    if rain:
        r = rng(y)
        for _ in range(int(w * h / 260)):
            px, py = r.uniform(x, x + w), r.uniform(y, y + h)
            inner.add(path(f"M{px:.1f} {py:.1f} l-3 12", stroke="#e8eef5", sw=1.2, extra='opacity="0.7"'))
        for _ in range(int(w * h / 900)):
            inner.add(circle(r.uniform(x, x + w), r.uniform(y, y + h), r.uniform(1.5, 3.2), "#e8f0f8", 'opacity="0.55"'))
    if skyline:  # roofs of the street below, a few windows still lit
        r = rng(x * 3 + y)
        lit = TIMES[T]["lit"]
        bx = x - 6
        while bx < x + w:
            bw, bh = r.uniform(22, 38), r.uniform(0.16, 0.34) * h
            top = y + h - bh
            inner.add(path(poly([(bx, y + h), (bx, top), (bx + bw / 2, top - bw * 0.32), (bx + bw, top), (bx + bw, y + h)]),
                           "#262a52", "#1a1d3c", 1.2))
            for k in range(2):
                if lit and r.random() < 0.6:
                    wx, wy = bx + 5 + k * (bw - 16) / 1.4, top + 6 + r.uniform(0, bh * 0.35)
                    inner.add(inner.glow(wx + 3, wy + 3, 9, "#ffd98a", 0.4), rect(wx, wy, 6, 6, "#ffd98a"))
            bx += bw + r.uniform(-2, 4)
    d.n = inner.n + 1
    d.defs.extend(inner.defs)
    d.add(f'<g clip-path="url(#{cid})">' + "".join(inner.body) + "</g>")
    d.add(rect(x, y, w, h, "none", extra=f'stroke="{frame}" stroke-width="8"'),
          path(f"M{x + w / 2} {y} v{h} M{x} {y + h / 2} h{w}", stroke=frame, sw=5),
          rect(x - 4, y - 4, w + 8, h + 8, "none", extra=f'stroke="{LINE}" stroke-width="2"'),
          rect(x - 10, y + h + 2, w + 20, 8, frame, 2, f'stroke="{LINE}" stroke-width="1.6"'))
    if curtains:
        for s in (0, 1):
            cx = x - 18 if s == 0 else x + w - 8
            d.add(path(f"M{cx} {y - 12} h26 q-10 {h * 0.5} 4 {h + 18} h-30 q12 {-h * 0.4} 0 {-h - 18} z",
                       curtains, LINE, 1.8))
    return d


def room_light(d, t):
    """Light and shade over an interior by time of day."""
    if t == "morning":
        g = d.uid("beam")
        d.defs.append(lin(g, [(0, "#fff6dc", 0.35), (1, "#fff6dc", 0)], 0, 0, 1, 1))
        d.add(path("M120 60 L290 60 L520 382 L260 382 Z", f"url(#{g})"))
    elif t == "evening":
        d.add(rect(0, 0, d.w, d.h, "#3b3463", extra='opacity="0.28"'))
        g = d.uid("lampglow")
        d.defs.append(rad(g, [(0, "#ffd98a", 0.55), (1, "#ffd98a", 0)]))
        d.add(circle(470, 120, 200, f"url(#{g})"))
    elif t == "rain":
        d.add(rect(0, 0, d.w, d.h, "#50607a", extra='opacity="0.22"'))
        g = d.uid("lampglow")
        d.defs.append(rad(g, [(0, "#ffd98a", 0.5), (1, "#ffd98a", 0)]))
        d.add(circle(560, 230, 170, f"url(#{g})"))


def lamplight(d, lamps, dark=0.36, hole=None, shade="#2a2450"):
    """An interior after dark: the room dimmed (all but the window hole), lit from the lamps.

    lamps: (x, y, reach, cone) per lamp; cone is the floor distance its light falls down to, or 0.
    """
    full = f"M0 0 H{d.w} V{d.h} H0 Z"
    if hole:
        hx, hy, hw, hh = hole
        full += f" M{hx} {hy} V{hy + hh} H{hx + hw} V{hy} Z"
    d.add(path(full, shade, extra=f'fill-rule="evenodd" opacity="{dark}"'))
    d.add(rect(0, 0, d.w, d.h, "#ff9a50", extra='opacity="0.07"'))
    for x, y, reach, cone in lamps:
        if cone:
            g = d.uid("cone")
            d.defs.append(lin(g, [(0, "#ffe4a0", 0.34), (1, "#ffe4a0", 0)]))
            d.add(path(poly([(x - 12, y), (x + 12, y), (x + reach * 0.45, y + cone), (x - reach * 0.45, y + cone)]),
                       f"url(#{g})"))
        d.add(d.glow(x, y, reach, "#ffd98a", 0.55))


def lit_bulb(d, x, y, r=5):
    d.add(d.glow(x, y, r * 5, "#fff0c2", 0.7), circle(x, y, r, "#fffbe6"))


def floor(d, y, c1="#c99a6b", c2="#b8875a", boards=True):
    d.add(rect(0, y, d.w, d.h - y, c1), path(f"M0 {y} H{d.w}", stroke=LINE, sw=2))
    if boards:
        for k in range(1, 6):
            yy = y + k * (d.h - y) / 6 * (0.6 + k * 0.1)
            if yy < d.h:
                d.add(path(f"M0 {yy:.1f} H{d.w}", stroke=c2, sw=1.5))


def shelf_books(d, x, y, w, h, rows, seed, wood="#9a6a48"):
    r = rng(seed)
    d.add(rect(x, y, w, h, mix(wood, "#000000", 0.25), extra=f'stroke="{LINE}" stroke-width="2"'))
    rh = (h - 10) / rows
    cols = ["#a04f3f", "#2f6d8f", "#7c9a72", "#e8c27a", "#f08a3c", "#6b5b95", "#f6ecd8", "#c8614a", "#3f8a8c",
            "#d9a0b0"]
    for i in range(rows):
        yb = y + 5 + (i + 1) * rh
        bx = x + 6
        while bx < x + w - 12:
            bw = r.uniform(6, 13)
            bh = rh * r.uniform(0.62, 0.9)
            if r.random() < 0.08 and bx + 20 < x + w - 6:
                d.add(path(f"M{bx:.1f} {yb:.1f} l{bh * 0.5:.1f} {-bh * 0.85:.1f} l{bw:.1f} 2 l{-bh * 0.5:.1f} {bh * 0.85:.1f} z",
                           r.choice(cols), LINE, 1))
                bx += bh * 0.5 + bw + 2
                continue
            d.add(rect(bx, yb - bh, bw, bh, r.choice(cols), 1, f'stroke="{LINE}" stroke-width="1"'))
            if r.random() < 0.5:
                d.add(path(f"M{bx + 1.5:.1f} {yb - bh + 5:.1f} h{bw - 3:.1f}", stroke="#fff6e3", sw=1, extra='opacity="0.7"'))
            bx += bw + r.uniform(0, 1.5)
        d.add(rect(x, yb, w, 6, wood, extra=f'stroke="{LINE}" stroke-width="1.4"'))


def home(t):
    d = Doc()
    d.add(rect(0, 0, W, H, "#f3dcb8"))
    d.add(rect(0, 250, W, 10, "#e6c79c"))
    window(d, 110, 56, 200, 150, t, curtains="#bfe0ee")
    floor(d, 282)
    # rug, low table, mug, cushion
    d.add(ellipse(300, 336, 190, 36, "#f4a7b9", f'stroke="{LINE}" stroke-width="2"'),
          ellipse(300, 336, 160, 26, "none", 'stroke="#fff6e3" stroke-width="3" stroke-dasharray="8 6"'))
    d.add(rect(220, 292, 170, 14, "#c99a6b", 4, f'stroke="{LINE}" stroke-width="2"'),
          path("M234 306 v30 M376 306 v30", stroke=LINE, sw=4),
          rect(330, 276, 16, 16, "#fff6e3", 3, f'stroke="{LINE}" stroke-width="1.6"'),
          path("M346 280 q7 0 7 6 q0 5 -7 5", stroke=LINE, sw=1.6),
          rect(250, 284, 40, 8, "#2f6d8f", 1, f'stroke="{LINE}" stroke-width="1.2"'))
    # bookshelf and a bed
    shelf_books(d, 420, 90, 110, 190, 3, 51)
    d.add(rect(548, 214, 160, 80, "#fff6e3", 10, f'stroke="{LINE}" stroke-width="2"'),
          rect(548, 250, 160, 46, "#7ab0cf", 8, f'stroke="{LINE}" stroke-width="2"'),
          rect(560, 222, 54, 26, "#ffffff", 10, f'stroke="{LINE}" stroke-width="1.6"'),
          rect(540, 290, 170, 14, "#c99a6b", 3, f'stroke="{LINE}" stroke-width="2"'))
    # wall clock, plant, hanging lamp
    d.add(circle(380, 60, 20, "#fff6e3", f'stroke="{LINE}" stroke-width="2"'),
          path("M380 60 v-12 M380 60 h9", stroke=LINE, sw=2))
    d.add(rect(40, 238, 40, 44, "#c8614a", 4, f'stroke="{LINE}" stroke-width="1.8"'),
          path("M60 238 q-30 -40 -8 -70 M60 238 q2 -50 22 -64 M60 238 q-10 -30 -30 -34", stroke="#4c8a5a", sw=7))
    d.add(path("M470 0 v70", stroke=LINE, sw=1.6),
          path("M448 92 Q470 60 492 92 Z", "#fff0c2" if t == "evening" else "#f6ecd8", LINE, 1.8))
    room_light(d, t)
    return d.svg()


def bookshop(rain=False, t="afternoon"):
    """Shiomi Books; rain puts rain on the window, t "evening" is after closing time, lamps lit."""
    d = Doc()
    evening = t == "evening" and not rain
    t = "rain" if rain else "afternoon"
    d.add(rect(0, 0, W, H, "#e6d2b0"))
    window(d, 24, 40, 120, 150, "night" if evening else "afternoon", frame="#c99a6b", sea_=False, rain=rain,
           skyline=evening)
    shelf_books(d, 170, 20, 170, 280, 5, 61, "#8a5a3c")
    shelf_books(d, 350, 20, 170, 280, 5, 62, "#8a5a3c")
    shelf_books(d, 530, 20, 180, 280, 5, 63, "#8a5a3c")
    floor(d, 300, "#a77a52", "#8a6244")
    # ladder
    d.add(path("M330 40 L300 340 M370 40 L350 340", stroke="#c99a6b", sw=6),
          path("M330 40 L300 340 M370 40 L350 340", stroke=LINE, sw=1, extra='opacity="0.6"'))
    for k in range(8):
        y = 70 + k * 36
        x0 = 330 - (y - 40) * 0.1
        x1 = 370 - (y - 40) * 0.067
        d.add(path(f"M{x0:.1f} {y} L{x1:.1f} {y}", stroke="#c99a6b", sw=5))
    # counter with a desk lamp, a bell and a stack of books
    d.add(rect(470, 290, 240, 92, "#9a6a48", 0, f'stroke="{LINE}" stroke-width="2"'),
          rect(462, 280, 250, 14, "#c99a6b", 3, f'stroke="{LINE}" stroke-width="2"'),
          path("M500 280 L520 236 L548 226", stroke="#2f6d8f", sw=4),
          path(poly([(536, 214), (566, 222), (556, 240)]), "#2f6d8f", LINE, 1.6),
          path("M600 280 a12 12 0 0 1 24 0 z", "#e8c27a", LINE, 1.6))
    for k, c in enumerate(("#a04f3f", "#7c9a72", "#6b5b95")):
        d.add(rect(644 - k * 3, 268 - k * 12, 50, 12, c, 2, f'stroke="{LINE}" stroke-width="1.4"'))
    # pendant lamps
    for x in (100, 430):
        d.add(path(f"M{x} 0 v40", stroke=LINE, sw=1.6),
              path(f"M{x - 20} 60 Q{x} 30 {x + 20} 60 Z", "#f08a3c", LINE, 1.8),
              circle(x, 62, 5, "#fff0c2"))
    # a reading chair
    d.add(rect(40, 250, 90, 70, "#7c9a72", 14, f'stroke="{LINE}" stroke-width="2"'),
          rect(30, 286, 110, 40, "#6a8a62", 10, f'stroke="{LINE}" stroke-width="2"'),
          path("M44 326 v16 M126 326 v16", stroke=LINE, sw=4))
    if evening:
        lamplight(d, [(100, 62, 150, 250), (430, 62, 190, 240), (575, 238, 0, 0)], dark=0.42, hole=(28, 44, 112, 142))
        # pools of lamplight on the shelves and the desk lamp's light on the counter
        for cx, cy, rx, ry in ((430, 150, 120, 110), (620, 220, 90, 70), (255, 170, 80, 90)):
            d.add(f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="url(#{d.glows[("#ffd98a", 0.55)]})"/>')
        d.add(path(poly([(552, 238), (566, 226), (680, 282), (560, 282)]), "#ffe4a0", extra='opacity="0.3"'),
              ellipse(615, 283, 58, 5, "#fff0c2", 'opacity="0.6"'))
        d.add(path(poly([(536, 214), (566, 222), (556, 240)]), "#3a7fa6", LINE, 1.6),
              path("M556 240 L566 222", stroke="#fff0c2", sw=3))
        lit_bulb(d, 561, 233, 3.5)
        for x in (100, 430):
            d.add(path(f"M{x - 20} 60 Q{x} 30 {x + 20} 60 Z", "#f6a060", LINE, 1.8),
                  path(f"M{x - 19} 60 Q{x} 53 {x + 19} 60 Z", "#fff0c2"))
            lit_bulb(d, x, 62, 5)
        return d.svg()
    room_light(d, t)
    if not rain:
        g = d.uid("warm")
        d.defs.append(rad(g, [(0, "#ffd98a", 0.3), (1, "#ffd98a", 0)]))
        d.add(circle(100, 80, 160, f"url(#{g})"))
    return d.svg()


def gym(rain=False):
    """Aya's gym; rain: a stormy day, rain on the windows and the room a little greyer."""
    d = Doc()
    d.add(rect(0, 0, W, H, "#eef1f4"))
    for i in range(3):
        window(d, 60 + i * 200, 40, 150, 110, "afternoon", frame="#ffffff", rain=rain)
    d.add(rect(0, 188, W, 14, "#f08a3c"), rect(0, 202, W, 6, "#2f3f6b"))
    floor(d, 290, "#d8b07a", "#c29a66")
    # mirror panel with reflections
    d.add(rect(470, 214, 200, 76, "#cfe6ef", extra=f'stroke="{LINE}" stroke-width="2"'),
          path("M500 224 l30 56 M540 224 l20 40 M610 230 l30 50", stroke="#ffffff", sw=4, extra='opacity="0.7"'))
    # dumbbell rack
    d.add(rect(40, 240, 160, 12, "#3d4f7a", 2, f'stroke="{LINE}" stroke-width="1.6"'),
          rect(40, 276, 160, 12, "#3d4f7a", 2, f'stroke="{LINE}" stroke-width="1.6"'),
          path("M50 252 v50 M190 252 v50", stroke=LINE, sw=5))
    for i in range(5):
        x = 58 + i * 30
        s = 0.8 + i * 0.1
        for yy in (236, 272):
            d.add(rect(x - 2, yy - 2 * s, 20, 4 * s, "#8a8aa0"),
                  rect(x - 6, yy - 7 * s, 7, 14 * s, "#f08a3c" if yy == 236 else "#2f2c42", 2),
                  rect(x + 15, yy - 7 * s, 7, 14 * s, "#f08a3c" if yy == 236 else "#2f2c42", 2))
    # mats, exercise ball, kettlebell
    d.add(path(poly([(160, 330), (420, 330), (450, 376), (130, 376)]), "#2f6d8f", LINE, 2),
          path("M174 342 H426", stroke="#4a93b3", sw=2),
          circle(520, 330, 38, "#f08a3c", f'stroke="{LINE}" stroke-width="2"'),
          path("M492 316 Q520 300 548 316", stroke="#ffc08a", sw=4),
          path("M616 350 a22 20 0 1 0 40 0 z", "#2f2c42", LINE, 2),
          path("M624 334 a12 12 0 0 1 24 0", stroke="#2f2c42", sw=6))
    # a punching bag and pennants along the stripe
    d.add(path("M280 150 V186", stroke=LINE, sw=2),
          rect(262, 186, 36, 92, "#c8614a", 14, f'stroke="{LINE}" stroke-width="2"'),
          rect(262, 204, 36, 8, "#2f3f6b"), rect(262, 252, 36, 8, "#2f3f6b"))
    for k in range(22):
        x = 12 + k * 32
        d.add(path(poly([(x, 208), (x + 18, 208), (x + 9, 224)]), ["#fff6e3", "#f08a3c", "#4a93b3"][k % 3], LINE, 1))
    # clock on the wall
    d.add(circle(370, 250, 18, "#ffffff", f'stroke="{LINE}" stroke-width="2"'),
          path("M370 250 v-11 M370 250 l8 4", stroke=LINE, sw=2))
    if rain:
        room_light(d, "rain")
    return d.svg()


def clinic():
    d = Doc()
    d.add(rect(0, 0, W, H, "#dcefe6"), rect(0, 210, W, 80, "#cbe6da"), path("M0 210 H690", stroke="#f6ecd8", sw=6))
    window(d, 40, 40, 150, 120, "afternoon", frame="#ffffff")
    floor(d, 290, "#e8e0d0", "#d6ccba", boards=False)
    for k in range(0, W, 46):
        d.add(path(f"M{k} 290 L{k - 40} 382", stroke="#d6ccba", sw=1.2))
    # treatment bed
    d.add(rect(230, 238, 250, 34, "#ffffff", 8, f'stroke="{LINE}" stroke-width="2"'),
          rect(240, 226, 60, 18, "#f6ecd8", 8, f'stroke="{LINE}" stroke-width="1.6"'),
          rect(226, 270, 258, 12, "#9dbbb0", 3, f'stroke="{LINE}" stroke-width="1.6"'),
          path("M246 282 v40 M464 282 v40", stroke="#6a8a80", sw=5),
          rect(330, 244, 100, 26, "#f4a7b9", 4, 'opacity="0.85"'))
    # curtain on its rail
    d.add(path("M520 20 H690", stroke="#8a9a98", sw=4))
    d.add(path("M530 22 q12 140 -4 268 h140 q10 -130 0 -268 z", "#bfe0d0", LINE, 2))
    for x in (556, 590, 626):
        d.add(path(f"M{x} 26 q6 130 -2 260", stroke="#9dc8b4", sw=2))
    # cabinet with bottles
    d.add(rect(40, 196, 150, 120, "#f6ecd8", 4, f'stroke="{LINE}" stroke-width="2"'),
          rect(50, 206, 130, 44, "#dff1f7", 2, f'stroke="{LINE}" stroke-width="1.4"'),
          path("M115 206 v44 M40 256 H190 M115 256 v60", stroke=LINE, sw=1.4))
    for i, c in enumerate(("#f08a3c", "#7c9a72", "#2f6d8f", "#f4a7b9", "#e8c27a")):
        d.add(rect(56 + i * 24, 220, 14, 26, c, 3, f'stroke="{LINE}" stroke-width="1.2"'))
    # poster with a friendly shoulder diagram and a heart
    d.add(rect(300, 50, 110, 140, "#fff6e3", 3, f'stroke="{LINE}" stroke-width="2"'),
          path("M330 150 Q330 110 355 104 Q380 110 380 150", stroke="#7ab0cf", sw=4),
          circle(355, 88, 14, "none", 'stroke="#7ab0cf" stroke-width="4"'),
          path("M322 124 q33 -18 66 0", stroke="#f08a93", sw=3),
          path("M314 172 h80 M314 180 h56", stroke="#c9c1b6", sw=3),
          path("M385 66 c0 -6 10 -6 10 0 c0 -6 10 -6 10 0 c0 6 -10 12 -10 14 c0 -2 -10 -8 -10 -14 z", "#f08a93"))
    # plant
    d.add(rect(470, 300, 36, 40, "#f6ecd8", 4, f'stroke="{LINE}" stroke-width="1.6"'),
          path("M488 300 q-24 -30 -6 -58 M488 300 q4 -40 20 -50 M488 300 q-2 -20 -26 -24", stroke="#4c8a5a", sw=7))
    return d.svg()


def harbor_office():
    d = Doc()
    d.add(rect(0, 0, W, H, "#f0e2c8"), rect(0, 0, W, 18, "#2f6d8f"))
    window(d, 380, 46, 250, 140, "afternoon", frame="#f6ecd8")
    floor(d, 300, "#b8875a", "#9a6a48")
    # a crane and a ship seen through the window are left simple: the sea and sky suffice
    # shelves with binders
    d.add(rect(30, 40, 200, 200, "#c99a6b", extra=f'stroke="{LINE}" stroke-width="2"'))
    r = rng(71)
    for row in range(3):
        y = 50 + row * 64
        d.add(rect(30, y + 56, 200, 6, "#9a6a48"))
        for k in range(11):
            d.add(rect(40 + k * 17, y + 8, 14, 48, r.choice(["#2f6d8f", "#f08a3c", "#7c9a72", "#e8c27a", "#c8614a"]),
                       2, f'stroke="{LINE}" stroke-width="1.1"'),
                  circle(47 + k * 17, y + 42, 3, "#fff6e3"))
    # cork board with notes
    d.add(rect(250, 60, 110, 90, "#d8a55e", 3, f'stroke="{LINE}" stroke-width="2"'))
    for i, (x, y, c) in enumerate(((262, 72, "#fff6e3"), (300, 68, "#fff0c2"), (320, 104, "#dff1f7"), (266, 110, "#f4c7d0"))):
        d.add(rect(x, y, 30, 28, c, 1, f'transform="rotate({(i % 3 - 1) * 5} {x + 15} {y + 14})"'),
              circle(x + 15, y + 4, 2.5, "#c8614a"))
    # desk with stacks of forms and a stamp
    d.add(rect(200, 238, 330, 18, "#9a6a48", 3, f'stroke="{LINE}" stroke-width="2"'),
          rect(210, 256, 90, 80, "#8a5a3c", extra=f'stroke="{LINE}" stroke-width="2"'),
          path("M220 280 h70 M220 306 h70", stroke=LINE, sw=1.4), path("M512 256 v80", stroke=LINE, sw=6))
    for s, x in enumerate((320, 380)):
        for k in range(6 + s * 3):
            d.add(rect(x + (k % 2) * 2, 232 - k * 5, 50, 5, "#fff6e3" if k % 3 else "#f6ecd8", 1,
                       f'stroke="{LINE}" stroke-width="0.8"'))
    d.add(rect(460, 220, 14, 18, "#c8614a", 2, f'stroke="{LINE}" stroke-width="1.4"'),
          rect(456, 232, 22, 6, "#3d4f7a", 2))
    # numbered crates in the corner
    for i, (x, y) in enumerate(((560, 300), (620, 300), (590, 252))):
        d.add(rect(x, y, 56, 48, "#d8a55e", 2, f'stroke="{LINE}" stroke-width="2"'),
              rect(x + 16, y + 12, 24, 22, "#fff6e3", 2, f'stroke="{LINE}" stroke-width="1.2"'),
              path(f"M{x + 22} {y + 18} h12 M{x + 22} {y + 24} h12 M{x + 22} {y + 30} h8", stroke="#2f6d8f", sw=2))
    # wall clock and life ring
    d.add(circle(300, 190, 18, "#fff6e3", f'stroke="{LINE}" stroke-width="2"'),
          path("M300 190 v-11 M300 190 l8 4", stroke=LINE, sw=2),
          circle(660, 220, 0.1, "none"))
    d.add(circle(654, 110, 24, "none", 'stroke="#f6ecd8" stroke-width="12"'),
          circle(654, 110, 24, "none", 'stroke="#d9543f" stroke-width="12" stroke-dasharray="19 19"'),
          circle(654, 110, 30, "none", f'stroke="{LINE}" stroke-width="1.5"'),
          circle(654, 110, 18, "none", f'stroke="{LINE}" stroke-width="1.5"'))
    return d.svg()


def shop():
    d = Doc()
    d.add(rect(0, 0, W, H, "#f6ecd8"), rect(0, 0, W, 40, "#7c9a72"))
    for x in range(0, W, 40):
        d.add(path(f"M{x} 40 q20 18 40 0", "#7c9a72"))
    r = rng(81)
    # back shelves with goods
    for s in range(3):
        x0 = 30 + s * 225
        d.add(rect(x0, 70, 200, 200, "#c99a6b", extra=f'stroke="{LINE}" stroke-width="2"'))
        for row in range(3):
            y = 80 + row * 64
            d.add(rect(x0, y + 56, 200, 8, "#9a6a48", extra=f'stroke="{LINE}" stroke-width="1.2"'))
            x = x0 + 8
            while x < x0 + 180:
                kind = r.random()
                c = r.choice(["#f08a3c", "#2f6d8f", "#f4a7b9", "#e8c27a", "#7c9a72", "#c8614a", "#6b5b95"])
                if kind < 0.4:  # jar
                    d.add(rect(x, y + 26, 22, 30, "#dff1f7", 6, f'stroke="{LINE}" stroke-width="1.2"'),
                          rect(x + 2, y + 36, 18, 18, c, 4), rect(x + 1, y + 20, 20, 8, c, 2, f'stroke="{LINE}" stroke-width="1"'))
                    x += 27
                elif kind < 0.75:  # box
                    h = r.uniform(24, 44)
                    d.add(rect(x, y + 56 - h, 26, h, c, 2, f'stroke="{LINE}" stroke-width="1.2"'),
                          rect(x + 5, y + 56 - h + 6, 16, 8, "#fff6e3", 2))
                    x += 30
                else:  # can stack
                    for k in range(2):
                        d.add(rect(x, y + 56 - 16 * (k + 1), 16, 16, c, 3, f'stroke="{LINE}" stroke-width="1"'))
                    x += 20
    floor(d, 280, "#d8c2a0", "#c4ac88", boards=False)
    # counter with a register and fruit
    d.add(rect(330, 286, 330, 96, "#9a6a48", extra=f'stroke="{LINE}" stroke-width="2"'),
          rect(320, 274, 350, 16, "#c99a6b", 3, f'stroke="{LINE}" stroke-width="2"'),
          path(poly([(560, 274), (570, 236), (640, 236), (650, 274)]), "#3d4f7a", LINE, 2),
          rect(578, 244, 50, 14, "#bfe0ee", 2))
    d.add(path("M380 274 q40 30 80 0 z", "#c99a6b", LINE, 1.8))
    for i, c in enumerate(("#f08a3c", "#d9543f", "#f08a3c", "#e8c27a", "#d9543f")):
        d.add(circle(398 + i * 11, 266 - (i % 2) * 6, 8, c, f'stroke="{LINE}" stroke-width="1.2"'))
    # drinks fridge
    d.add(rect(40, 276, 120, 106, "#dff1f7", 4, f'stroke="{LINE}" stroke-width="2"'))
    for i in range(5):
        d.add(rect(52 + i * 20, 290, 12, 30, ["#f08a3c", "#7c9a72", "#2f6d8f"][i % 3], 4),
              rect(52 + i * 20, 330, 12, 30, ["#f4a7b9", "#e8c27a", "#c8614a"][i % 3], 4))
    d.add(path("M40 326 H160", stroke=LINE, sw=1.4))
    for x in (200, 500):
        d.add(path(f"M{x} 40 v20", stroke=LINE, sw=1.4), circle(x, 70, 10, "#fff0c2", f'stroke="{LINE}" stroke-width="1.6"'))
    return d.svg()


def cafe(t="afternoon", rain=False, closed=False):
    """Café Nagisa; t "evening" shows the sea after sunset and the room in lamplight, rain puts rain on
    that dark window; closed is late at night after closing time: the chairs up on the tables but
    at the one table still set, its lamp the only one lit."""
    d = Doc()
    evening = t == "evening" or closed
    d.add(rect(0, 0, W, H, "#e8cfae"), rect(0, 200, W, 100, "#c99a6b"))
    for x in range(0, W, 18):
        d.add(path(f"M{x} 200 v100", stroke="#b8875a", sw=1.4))
    window(d, 430, 30, 230, 150, "night" if evening else "afternoon", frame="#9a6a48", rain=rain,
           rain_sky="rain_night" if evening else "rain")
    # chalkboard with doodles (a cup, a wave and a star)
    d.add(rect(40, 40, 170, 120, "#3a4a44", 4, 'stroke="#9a6a48" stroke-width="8"'),
          path("M70 100 h34 v14 a17 14 0 0 1 -34 0 z M104 104 q12 0 10 12 q-2 6 -10 4", stroke="#f6ecd8", sw=2.5),
          path("M78 90 q4 -8 0 -14 M90 90 q4 -8 0 -14", stroke="#f6ecd8", sw=2),
          path("M130 80 q10 -12 22 -4 q-10 0 -6 10 q8 -6 20 0", stroke="#bfe0ee", sw=2.5),
          path(star(170, 130, 10, 4.5), "#ffd35a"),
          path("M130 140 h30 M130 150 h20", stroke="#f6ecd8", sw=2))
    # counter with a coffee machine and a cake display
    d.add(rect(20, 230, 330, 70, "#9a6a48", extra=f'stroke="{LINE}" stroke-width="2"'),
          rect(10, 220, 350, 14, "#f6ecd8", 3, f'stroke="{LINE}" stroke-width="2"'),
          rect(50, 170, 70, 50, "#c9ced8", 6, f'stroke="{LINE}" stroke-width="2"'),
          rect(66, 196, 14, 12, "#2f2c42"), rect(88, 196, 14, 12, "#2f2c42"),
          circle(100, 180, 4, "#d9543f"),
          rect(170, 180, 140, 40, "#dff1f7", 8, f'stroke="{LINE}" stroke-width="2" opacity="0.9"'))
    for i, c in enumerate(("#f4a7b9", "#fff6e3", "#e8c27a", "#a04f3f")):
        if not closed:  # after closing the display stands empty
            d.add(path(f"M{184 + i * 32} 214 l12 -16 l12 16 z", c, LINE, 1.2))
    floor(d, 300, "#a77a52", "#8a6244")
    if closed:  # the tables cleared, chairs up; one table by the counter left set with its chairs
        for x in (450, 600):
            d.add(ellipse(x, 292, 50, 12, "#f6ecd8", f'stroke="{LINE}" stroke-width="2"'),
                  path(f"M{x} 304 v50 M{x - 24} 356 h48", stroke=LINE, sw=4))
            chair_up(d, x - 46, 290)
            chair_up(d, x + 46, 290, flip=True)
        x = 290
        d.add(ellipse(x, 318, 54, 12, "#f6ecd8", f'stroke="{LINE}" stroke-width="2"'),
              path(f"M{x} 330 v40 M{x - 24} 372 h48", stroke=LINE, sw=4),
              path(f"M{x - 64} 378 v-60 q0 -10 10 -10 h4 M{x + 64} 378 v-60 q0 -10 -10 -10 h-4", stroke="#6a4a3a", sw=4))
    # round tables with chairs and cups
    for x in (450, 600) if not closed else ():
        d.add(ellipse(x, 292, 50, 12, "#f6ecd8", f'stroke="{LINE}" stroke-width="2"'),
              path(f"M{x} 304 v50 M{x - 24} 356 h48", stroke=LINE, sw=4),
              rect(x - 10, 276, 16, 14, "#fff6e3", 3, f'stroke="{LINE}" stroke-width="1.4"'),
              path(f"M{x - 60} 360 v-60 q0 -10 10 -10 h4 M{x + 60} 360 v-60 q0 -10 -10 -10 h-4", stroke="#6a4a3a", sw=4))
    # pendant lamps and a plant
    for x in (160, 300, 520):
        d.add(path(f"M{x} 0 v24", stroke=LINE, sw=1.4), path(f"M{x - 16} 40 Q{x} 14 {x + 16} 40 Z", "#7c9a72", LINE, 1.6),
              circle(x, 42, 4, "#fff0c2"))
    d.add(rect(370, 246, 34, 54, "#c8614a", 4, f'stroke="{LINE}" stroke-width="1.8"'),
          circle(387, 232, 22, "#4c8a5a", f'stroke="{LINE}" stroke-width="1.6"'), circle(378, 222, 12, "#6fa86a"))
    if rain:
        umbrella_stand(d, 60, 356)
    if closed:  # the room dark but for the lamp over the one table and the night at the window
        lamplight(d, [(300, 44, 170, 270)], dark=0.62, hole=(434, 34, 222, 142))
        for x in (160, 520):  # the other lamps switched off
            d.add(path(f"M{x - 16} 40 Q{x} 14 {x + 16} 40 Z", "#4e5e4c", LINE, 1.6), circle(x, 42, 4, "#6a6470"))
        d.add(path("M284 40 Q300 14 316 40 Z", "#8fb082", LINE, 1.6), path("M285 40 Q300 34 315 40 Z", "#fff0c2"))
        lit_bulb(d, 300, 43, 4.5)
        d.add(ellipse(290, 316, 50, 9, "#fff0c2", 'opacity="0.6"'), ellipse(300, 226, 70, 5, "#fff0c2", 'opacity="0.35"'))
        return d.svg()
    if evening:
        lamplight(d, [(160, 44, 150, 200), (300, 44, 150, 200), (520, 44, 170, 250)], hole=(434, 34, 222, 142))
        for x in (160, 300, 520):  # the shades themselves, lit from inside
            d.add(path(f"M{x - 16} 40 Q{x} 14 {x + 16} 40 Z", "#8fb082", LINE, 1.6),
                  path(f"M{x - 15} 40 Q{x} 34 {x + 15} 40 Z", "#fff0c2"))
            lit_bulb(d, x, 43, 4.5)
        # warm pools on the counter and the table tops
        for cx, cy, rx in ((160, 226, 90), (300, 226, 80), (450, 290, 46), (600, 290, 46)):
            d.add(ellipse(cx, cy, rx, 6, "#fff0c2", 'opacity="0.55"'))
        return d.svg()
    g = d.uid("warm")
    d.defs.append(rad(g, [(0, "#ffd98a", 0.25), (1, "#ffd98a", 0)]))
    d.add(circle(300, 60, 220, f"url(#{g})"))
    return d.svg()


def chair_up(d, x, y, flip=False):
    """A café chair turned upside down on a table top: the seat on the table with its back end at x,
    the legs in the air, the back hanging down over the table's edge (flip: facing the other way)."""
    k = -1 if flip else 1
    c = "#6a4a3a"
    front = x + 40 * k
    d.add(path(f"M{x} {y - 2} v36 q0 8 {8 * k} 8 h{3 * k}", stroke=c, sw=4),
          path(f"M{x + 4 * k} {y - 4} L{x + 2 * k} {y - 44} M{front - 4 * k} {y - 4} L{front - 2 * k} {y - 44}",
               stroke=c, sw=3.4),
          path(f"M{x + 3 * k} {y - 28} H{front - 3 * k}", stroke=c, sw=2),
          rect(min(x, front), y - 7, 40, 7, "#8a5a3c", 2, f'stroke="{LINE}" stroke-width="1.4"'))


def umbrella_stand(d, x, base):
    """A stand by the door with two furled, dripping umbrellas and the little puddle under it."""
    d.add(ellipse(x, base + 4, 30, 5, "#8aa0b8", 'opacity="0.55"'))
    for dx, c, lean in ((-6, "#2f6d8f", -8), (7, "#c8614a", 9)):
        d.add(path(f"M{x + dx} {base - 30} L{x + dx + lean} {base - 86}", stroke=LINE, sw=2),
              path(f"M{x + dx + lean * 0.9:.1f} {base - 86} q-4 -4 -8 0", stroke=LINE, sw=2.4),
              path(poly([(x + dx - 7, base - 32), (x + dx + 7, base - 32), (x + dx + lean * 0.6 + 4, base - 70),
                         (x + dx + lean * 0.7, base - 78), (x + dx + lean * 0.6 - 4, base - 70)]), c, LINE, 1.4),
              path(f"M{x + dx - 4} {base - 46} l{lean * 0.3 + 8:.1f} -4", stroke=mix(c, "#000000", 0.3), sw=1.4))
    d.add(rect(x - 16, base - 40, 32, 40, "#3d4f7a", 3, f'stroke="{LINE}" stroke-width="1.8"'),
          path(f"M{x - 16} {base - 30} h32", stroke="#52648f", sw=2),
          circle(x - 10, base + 6, 1.6, "#e8f0f8", 'opacity="0.8"'), circle(x + 14, base + 5, 1.3, "#e8f0f8"))


def black():
    return svg_doc(W, H, rect(0, 0, W, H, "#000000"))


# --- town map ----------------------------------------------------------------------

def town_map(evening=False):
    d = Doc()
    g = d.uid("paper")
    d.defs.append(rad(g, [(0, "#fbf1dc"), (1, "#ecd9b4")], 0.4, 0.3, 0.9))
    d.add(rect(0, 0, W, H, f"url(#{g})"))
    # sea along the bottom right with the coast
    sg = d.uid("mapsea")
    d.defs.append(lin(sg, [(0, "#5aa0c0"), (1, "#2f6d8f")]))
    coast = "M690 120 C600 150 560 230 470 250 C380 270 300 300 250 382 L690 382 Z"
    d.add(path(coast, f"url(#{sg})"), path("M690 120 C600 150 560 230 470 250 C380 270 300 300 250 382",
                                          stroke="#fff6e3", sw=6))
    r = rng(91)
    for _ in range(24):
        x, y = r.uniform(420, 680), r.uniform(240, 370)
        if y > 382 - (x - 250) * 0.9 or True:
            d.add(path(f"M{x:.0f} {y:.0f} q6 -5 12 0 q6 -5 12 0", stroke="#bfe0ee", sw=1.6, extra='opacity="0.8"'))
    # hill with the shrine (top left), woods
    d.add(ellipse(80, 60, 120, 70, "#b8d8a0"), ellipse(70, 50, 70, 40, "#a4cc8c"))
    for k in range(14):
        x, y = r.uniform(0, 200), r.uniform(10, 120)
        d.add(circle(x, y, r.uniform(8, 14), "#7aae72", f'stroke="{LINE}" stroke-width="1" opacity="0.9"'))
    # roads
    d.add(path("M0 200 C150 190 260 160 360 180 S560 200 690 90", stroke="#f6ecd8", sw=16),
          path("M0 200 C150 190 260 160 360 180 S560 200 690 90", stroke="#d8c4a0", sw=12),
          path("M300 0 C290 80 330 140 360 180 C380 230 340 300 300 382", stroke="#f6ecd8", sw=14),
          path("M300 0 C290 80 330 140 360 180 C380 230 340 300 300 382", stroke="#d8c4a0", sw=10))
    # railway
    d.add(path("M0 130 C200 110 420 110 690 40", stroke="#7a6a5a", sw=5),
          path("M0 130 C200 110 420 110 690 40", stroke="#f6ecd8", sw=2, extra='stroke-dasharray="6 8"'))
    # blocks of houses, gathered in quarters
    quarters = [(150, 230, 90, 50), (400, 150, 110, 40), (230, 80, 80, 40), (560, 60, 80, 30), (90, 300, 60, 40),
                (420, 230, 60, 25)]
    spots = []
    for qx, qy, rx, ry in quarters:
        for _ in range(16):
            spots.append((qx + r.uniform(-rx, rx), qy + r.uniform(-ry, ry)))
    for _ in range(20):
        spots.append((r.uniform(30, 660), r.uniform(20, 360)))
    for x, y in spots:
        if y > 382 - (x - 250) * 0.55 and x > 250:
            continue
        w, h = r.uniform(12, 22), r.uniform(10, 16)
        roof = r.choice(["#c8614a", "#3f8a8c", "#3d4f7a", "#d9a0b0"])
        d.add(rect(x, y, w, h, "#fff6e3", 1, f'stroke="{LINE}" stroke-width="1"'), rect(x, y, w, h * 0.45, roof, 1))
        if evening and r.random() < 0.6:
            d.add(circle(x + w / 2, y + h * 0.7, 2, "#ffd35a"))
    # compass rose and pier
    d.add(circle(640, 40, 22, "#fff6e3", f'stroke="{LINE}" stroke-width="1.6"'),
          path(poly([(640, 20), (645, 40), (640, 60), (635, 40)]), "#c8614a", LINE, 1),
          path("M470 250 L520 300 L530 292 L482 244 Z", "#c99a6b", LINE, 1.4))
    # a dotted border like a printed map
    d.add(rect(6, 6, W - 12, H - 12, "none", f'stroke="{LINE}" stroke-width="2" stroke-dasharray="10 6" opacity="0.5"'))
    if evening:
        d.add(rect(0, 0, W, H, "#6b4a8a", extra='opacity="0.32"'), rect(0, 0, W, H, "#ff9f72", extra='opacity="0.12"'))
    return d.svg()


def registry():
    bg = []

    def add(name, fn, mode="rgb"):
        bg.append(("backgrounds", name, W, H, mode, fn))

    for t in ("morning", "afternoon", "evening"):
        add(f"bg_town_{t}", lambda t=t: town(t))
        add(f"bg_home_{t}", lambda t=t: home(t))
    add("bg_town_rain", lambda: town("rain_dusk", rain=True))
    add("bg_bookshop", lambda: bookshop(False))
    add("bg_bookshop_rain", lambda: bookshop(True))
    add("bg_bookshop_evening", lambda: bookshop(False, "evening"))
    add("bg_gym", gym)
    add("bg_gym_rain", lambda: gym(rain=True))
    add("bg_clinic", clinic)
    add("bg_harbor", lambda: harbor("afternoon"))
    add("bg_harbor_evening", lambda: harbor("sunset"))
    add("bg_harbor_night", lambda: harbor("night"))
    add("bg_harbor_festival", lambda: harbor("night", festival=True))
    add("bg_harbor_office", harbor_office)
    add("bg_beach", lambda: beach("afternoon"))
    add("bg_beach_evening", lambda: beach("evening"))
    add("bg_beach_festival", lambda: beach("night", festival=True))
    add("bg_beach_evening_rain", beach_evening_rain)
    add("bg_beach_stage", beach_stage)
    add("bg_beach_winter_evening", beach_winter_evening)
    add("bg_station", lambda: station("afternoon"))
    add("bg_shop", shop)
    add("bg_cafe_evening", lambda: cafe("evening"))
    add("bg_cafe_evening_rain", lambda: cafe("evening", rain=True))
    add("bg_cafe_closed", lambda: cafe("night", closed=True))
    add("bg_hill_shrine", lambda: shrine("afternoon"))
    add("bg_hill_shrine_winter", lambda: shrine("frost_morning", winter=True))
    add("bg_black", black)
    add("haikei_map", lambda: town_map(False))
    add("haikei_map_y", lambda: town_map(True))
    return bg


# scene functions by background name, for the map pictures and the title (the evening harbour card
# keeps its own earlier dusk, harbor("evening"), not the sunset of the bg_harbor_evening background)
SCENES = {
    "bg_town_morning": lambda: town("morning"), "bg_town_afternoon": lambda: town("afternoon"),
    "bg_town_evening": lambda: town("evening"), "bg_home_morning": lambda: home("morning"),
    "bg_home_afternoon": lambda: home("afternoon"), "bg_home_evening": lambda: home("evening"),
    "bg_bookshop": lambda: bookshop(False), "bg_bookshop_rain": lambda: bookshop(True), "bg_gym": gym, "bg_clinic": clinic,
    "bg_harbor": lambda: harbor("afternoon"), "bg_harbor_evening": lambda: harbor("evening"),
    "bg_harbor_office": harbor_office,
    "bg_beach": lambda: beach("afternoon"), "bg_beach_evening": lambda: beach("evening"),
    "bg_station": lambda: station("afternoon"), "bg_shop": shop, "bg_cafe_evening": lambda: cafe("evening"),
    "bg_hill_shrine": lambda: shrine("afternoon"),
}
