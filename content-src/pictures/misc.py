"""Logo, title, lettering overlays and the massage pictures."""

import chars
import scenes
from lib import (LOGO_FONT, OUTLINE, circle, ellipse, glyphs, lin, path, poly, rad, rect, rng, star, svg_doc,
                 text_width)

# --- logo --------------------------------------------------------------------------


def wave_motif(x, y, w, s=1.0):
    """A curling wave with foam, spanning w pixels from x; its crest curls at the left."""
    k = w / 400
    d = (f"M{x} {y + 40 * s} C{x + 10 * k} {y + 6 * s} {x + 40 * k} {y - 16 * s} {x + 74 * k} {y - 14 * s} "
         f"C{x + 100 * k} {y - 12 * s} {x + 112 * k} {y + 4 * s} {x + 104 * k} {y + 14 * s} "
         f"C{x + 98 * k} {y + 22 * s} {x + 84 * k} {y + 20 * s} {x + 84 * k} {y + 10 * s} "
         f"C{x + 100 * k} {y + 26 * s} {x + 150 * k} {y + 30 * s} {x + 220 * k} {y + 22 * s} "
         f"C{x + 300 * k} {y + 14 * s} {x + 360 * k} {y + 18 * s} {x + w} {y + 26 * s} "
         f"L{x + w} {y + 40 * s} Z")
    foam = (f"M{x + 8 * k} {y + 26 * s} C{x + 24 * k} {y - 2 * s} {x + 50 * k} {y - 10 * s} {x + 74 * k} {y - 9 * s} "
            f"C{x + 92 * k} {y - 8 * s} {x + 100 * k} {y + 2 * s} {x + 98 * k} {y + 10 * s}")
    return d, foam


def logo():
    return svg_doc(500, 250, *reversed(logo_parts()))


def logo_parts():
    """(defs, body) of the game's name over its wave, in a 500 x 250 box."""
    defs = (lin("lg", [(0, "#fff6e3"), (0.55, "#ffcf86"), (1, "#ff9f72")]) +
            lin("ls", [(0, "#2f6d8f"), (1, "#1f4e72")]))
    text = "Velmora"
    size = 112
    w = text_width(text, size, LOGO_FONT, -2)
    x0 = 250 - w / 2
    g = glyphs(text, size, x0, 150, LOGO_FONT, -2)
    d_all = " ".join(d for _, d, _, _ in g)
    wave, foam = wave_motif(40, 160, 420, 1.0)
    body = (
        # the wave under the name
        path(wave, "url(#ls)", "#0f2a44", 4) + path(foam, stroke="#fff6e3", sw=5) +
        path("M190 190 C250 196 330 194 440 186", stroke="#fff6e3", sw=3, extra='opacity="0.8"') +
        # the name: dark outline, light rim, warm fill
        path(d_all, "none", "#141c3a", 14) + path(d_all, "none", "#fff6e3", 6) + path(d_all, "url(#lg)", "#c8614a", 1.2) +
        # a star above the last letter and a small one by the first
        path(star(x0 + w + 6, 52, 16, 6.5), "#fff0c2", "#141c3a", 2) +
        path(star(x0 - 4, 62, 8, 3.2), "#fff0c2", "#141c3a", 1.4) +
        circle(x0 + w - 30, 30, 3, "#fff6e3")
    )
    return defs, body


# --- title -------------------------------------------------------------------------


def title():
    d = scenes.Doc(960, 540)
    scenes.sky(d, "dusk_title", 0, 0, 960, 540, horizon=330)
    r = rng(5)
    for _ in range(40):  # first stars
        x, y = r.uniform(0, 960), r.uniform(0, 160)
        d.add(circle(x, y, r.uniform(0.6, 1.6), "#fff6e3", f'opacity="{r.uniform(0.4, 0.9):.2f}"'))
    for x, y, s in ((140, 90, 1.4), (800, 120, 1.1)):
        d.add(scenes.cloud(x, y, s, "#d98a96", 0.55))
    scenes.sea(d, "dusk_title", 318, 540, 0, 960, seed=8)
    # lighthouse far right on a breakwater
    d.add(path("M700 324 L960 324", stroke="#4a3a5a", sw=7),
          path(poly([(876, 324), (882, 240), (898, 240), (904, 324)]), "#3a2f50"),
          path(poly([(874, 240), (890, 224), (906, 240)]), "#3a2f50"),
          circle(890, 248, 5, "#ffe6a0"),
          path("M890 248 L700 210 L700 236 Z", "#ffe6a0", extra='opacity="0.18"'))
    # the town climbing the hill on the left, lit windows
    d.add(path("M0 170 C90 160 170 190 250 240 C300 272 350 304 420 330 L0 330 Z", "#3b3463"))
    houses = []
    for k in range(10):
        x = r.uniform(0, 260)
        d.add(circle(x, 172 + (x / 420) ** 1.6 * 150 + r.uniform(-6, 2), r.uniform(8, 14), "#332c58"))
    for row in range(3):
        x = -10 + row * 14
        while x < 380 - row * 30:
            w = r.uniform(24, 40)
            base = 182 + ((x + w / 2) / 420) ** 1.6 * 150 + row * 28
            houses.append((base, x, w, r.uniform(22, 40), row))
            x += w + r.uniform(4, 16)
    for base, x, w, h, row in sorted(houses):
        if base > 336:
            continue
        c = ["#4a3f72", "#52467e", "#443a6a"][int(x) % 3]
        d.add(rect(x, base - h, w, h, c, extra='stroke="#2e2850" stroke-width="1.2"'),
              path(poly([(x - 3, base - h), (x + w / 2, base - h - 12), (x + w + 3, base - h)]), "#3a3060"))
        for k in range(int(w // 12)):
            if r.random() < 0.65:
                d.add(rect(x + 5 + k * 12, base - h + 8, 6, 7, "#ffd98a", extra='opacity="0.95"'))
    # promenade railing in the foreground
    d.add(rect(0, 470, 960, 70, "#2a2348"), path("M0 470 H960", stroke="#6b5b95", sw=3))
    for x in range(0, 960, 40):
        d.add(path(f"M{x} 470 V438", stroke="#2a2348", sw=5))
    d.add(path("M0 440 H960", stroke="#2a2348", sw=6))
    # three silhouettes on the promenade, at the right so the menu stays clear
    d.defs.append('<filter id="sil" x="0" y="0" width="1" height="1"><feFlood flood-color="#221c3e"/>'
                  '<feComposite in2="SourceAlpha" operator="in"/></filter>')
    d.defs.append('<filter id="rim" x="0" y="0" width="1" height="1"><feFlood flood-color="#ffb07a"/>'
                  '<feComposite in2="SourceAlpha" operator="in"/></filter>')
    for name, cx, s in (("aya", 668, 0.8), ("shizuka", 780, 0.84), ("yuiko", 890, 0.76)):
        x, y = cx - 150 * s, 548 - 380 * s
        cd, cg = chars.standing(name, "smile")
        d.defs.append(cd)
        d.add(f'<g transform="translate({x - 2.5} {y - 1}) scale({s})"><g filter="url(#rim)">{cg}</g></g>',
              f'<g transform="translate({x} {y}) scale({s})"><g filter="url(#sil)">{cg}</g></g>')
    # a soft band behind the menu texts
    d.defs.append(lin("menuband", [(0, "#141c3a", 0), (0.5, "#141c3a", 0.35), (1, "#141c3a", 0)], 0, 0, 1, 0))
    d.add(rect(280, 352, 400, 104, "url(#menuband)"))
    # the game's name over the sea, clear of the menu
    ld, lb = logo_parts()
    d.defs.append(ld)
    d.add(f'<g transform="translate({480 - 250 * 0.84:.1f} 14) scale(0.84)">{lb}</g>')
    return d.svg()


# --- lettering overlays (kakimoji) -------------------------------------------------

KAKIMOJI = {
    "step": [("tatt", "タッ"), ("ton", "トン"), ("kyu", "キュッ")],
    "sketch": [("sara", "サラサラ"), ("kari", "カリカリ")],
    "rain": [("zaa", "ザー"), ("potsu", "ポツポツ")],
    "sparkle": [("kira", "キラッ"), ("note", "♪")],
}
SET_COLOURS = {"step": ("#f08a3c", "#ffd0a8"), "sketch": ("#f28aa6", "#ffd6e2"),
               "rain": ("#4a93c8", "#cfe8f6"), "sparkle": ("#ffc23a", "#fff3c4")}


def kakimoji(set_, name, text):
    w, h = 120, 80
    fill, light = SET_COLOURS[set_]
    n = len(text)
    size = min(54 if n > 1 else 60, 104 / n)
    tw = text_width(text, size)
    r = rng(sum(map(ord, name)))
    x0 = (w - tw) / 2
    gl = glyphs(text, size, x0, h / 2 + size * 0.36)
    defs = lin("kf", [(0, light), (0.5, fill), (1, fill)])
    layers = [[], [], []]
    for i, (ch, d, gx, adv) in enumerate(gl):
        rot = r.uniform(-14, 14)
        dy = (-5 if i % 2 == 0 else 4) * (1 if n > 1 else 0) + r.uniform(-2, 2)
        sc = 1.0 + (0.12 if i == 0 else 0) - (0.18 if ch in "ッュー" else 0)
        cx, cy = gx + adv / 2, h / 2
        tr = f'transform="translate(0 {dy:.1f}) rotate({rot:.1f} {cx:.1f} {cy:.1f}) translate({cx:.1f} {cy:.1f}) scale({sc:.2f}) translate({-cx:.1f} {-cy:.1f})"'
        layers[0].append(path(d, "none", "#3a2632", 9, tr))
        layers[1].append(path(d, "none", "#ffffff", 5.5, tr))
        layers[2].append(path(d, "url(#kf)", "#3a2632", 1.1, tr))
    accents = ""
    if set_ == "sparkle":
        accents = (path(star(12, 16, 8, 2.5, 4), "#fff3c4", "#3a2632", 1) + path(star(108, 64, 6, 2, 4), "#fff3c4", "#3a2632", 1))
    elif set_ == "step":
        accents = path("M6 60 h12 M10 68 h10 M104 14 l8 -6 M108 22 l8 -3", stroke="#3a2632", sw=2.2)
    elif set_ == "rain":
        accents = path("M10 10 l-3 8 M112 56 l-3 8 M104 8 l-3 8", stroke="#4a93c8", sw=2.4)
    elif set_ == "sketch":
        accents = path("M8 66 q6 -6 12 0 t12 0 M92 12 q5 -5 10 0 t10 0", stroke="#f28aa6", sw=2.2)
    return svg_doc(w, h, accents + "".join(layers[0] + layers[1] + layers[2]), defs)


# --- massage pictures --------------------------------------------------------------

def _cell_centre(i, x0, y0, cw, ch):
    return x0 + (i % 3 + 0.5) * cw, y0 + (i // 3 + 0.5) * ch


def massage_main(cell):
    """The patient (a fisherman from the harbour) seen from behind; cell -1 for no highlight."""
    d = scenes.Doc(704, 396)
    d.add(rect(0, 0, 704, 396, "#dcefe6"), rect(0, 250, 704, 146, "#cbe6da"), path("M0 250 H704", stroke="#f6ecd8", sw=6))
    scenes.window(d, 40, 40, 150, 120, "afternoon", frame="#ffffff")
    d.add(path("M540 20 H704", stroke="#8a9a98", sw=4), path("M550 22 q12 140 -4 300 h150 q10 -150 0 -300 z", "#bfe0d0", OUTLINE, 2))
    # patient: shoulders and back in a light shirt, towel over the shoulders
    skin, shirt = "#f2c9a8", "#9cc7e0"
    d.add(path("M180 396 C184 300 200 236 270 210 C300 200 320 194 334 190 L370 190 C384 194 404 200 434 210 "
               "C504 236 520 300 524 396 Z", shirt, OUTLINE, 2.4))
    d.add(path("M352 216 V396", stroke="#7fb0cc", sw=2.4), path("M300 300 Q352 318 404 300", stroke="#7fb0cc", sw=2))
    d.add(path("M326 150 L378 150 L382 200 Q352 212 322 200 Z", skin, OUTLINE, 2.2))
    d.add(path("M236 226 C270 196 316 192 352 200 C388 192 434 196 468 226 L454 250 C420 226 384 222 352 230 "
               "C320 222 284 226 250 250 Z", "#ffffff", OUTLINE, 2.2),
          path("M260 232 C290 216 320 214 352 220 M444 232 C414 216 384 214 352 220", stroke="#d8e4ea", sw=2))
    # head from behind: short grey hair, ears
    d.add(ellipse(304, 118, 8, 12, skin, f'stroke="{OUTLINE}" stroke-width="2"'),
          ellipse(400, 118, 8, 12, skin, f'stroke="{OUTLINE}" stroke-width="2"'),
          path("M306 120 C300 70 322 52 352 52 C382 52 404 70 398 120 C396 140 384 156 352 158 C320 156 308 140 306 120 Z",
               "#b8b4bc", OUTLINE, 2.2),
          path("M320 80 q10 -10 24 -8 M360 72 q16 0 24 12 M330 130 q22 10 44 0", stroke="#d8d4dc", sw=3))
    if cell >= 0:
        x, y = _cell_centre(cell, 232, 150, 80, 82)
        g = d.uid("warm")
        d.defs.append(rad(g, [(0, "#ffcf86", 0.85), (0.5, "#ff9f72", 0.35), (1, "#ff9f72", 0)]))
        d.add(circle(x, y, 70, f"url(#{g})"))
        for k, rr in enumerate((18, 30, 42)):
            d.add(circle(x, y, rr, "none", f'stroke="#fff6e3" stroke-width="{3 - k * 0.7:.1f}" opacity="{0.9 - k * 0.25:.2f}"'))
        r = rng(cell + 1)
        for _ in range(4):
            sx, sy = x + r.uniform(-55, 55), y + r.uniform(-45, 45)
            d.add(path(star(sx, sy, 6, 2, 4), "#fff6e3", extra='opacity="0.9"'))
    return d.svg()


def massage_box(cell):
    d = scenes.Doc(236, 236)
    d.defs.append(lin("mb", [(0, "#eaf5f0"), (1, "#cfe6da")]))
    d.add(rect(0, 0, 236, 236, "url(#mb)"))
    # a soft outline of shoulders and back
    d.add(circle(118, 36, 24, "#ffffff", 'stroke="#9dc8b4" stroke-width="2.5" opacity="0.85"'),
          path("M20 236 C22 150 40 110 84 96 L104 90 L106 58 L130 58 L132 90 L152 96 "
               "C196 110 214 150 216 236 Z", "#ffffff", "#9dc8b4", 2.5, 'opacity="0.85"'),
          path("M118 92 V236", stroke="#bfe0d0", sw=2))
    for k in (1, 2):
        d.add(path(f"M{236 * k / 3:.1f} 0 V236 M0 {236 * k / 3:.1f} H236", stroke="#9dc8b4", sw=1.2,
                   extra='stroke-dasharray="4 5" opacity="0.8"'))
    if cell >= 0:
        x, y = (cell % 3) * 236 / 3, (cell // 3) * 236 / 3
        g = d.uid("cellglow")
        d.defs.append(rad(g, [(0, "#ffcf86", 0.9), (1, "#ff9f72", 0.25)]))
        d.add(rect(x + 3, y + 3, 236 / 3 - 6, 236 / 3 - 6, f"url(#{g})", 10),
              rect(x + 3, y + 3, 236 / 3 - 6, 236 / 3 - 6, "none", 10, 'stroke="#fff6e3" stroke-width="2"'))
    return d.svg()


def registry():
    items = [("misc", "logo", 500, 250, "rgba", logo), ("misc", "title", 960, 540, "rgb_full", title)]
    for set_, entries in KAKIMOJI.items():
        for name, text in entries:
            items.append((f"kakimoji/{set_}", name, 120, 80, "rgba", lambda s=set_, n=name, t=text: kakimoji(s, n, t)))
    for cell in ["default"] + list(range(9)):
        c = -1 if cell == "default" else cell
        items.append(("characters_scene", f"hitofude_mainbg1_{cell}", 704, 396, "rgb", lambda c=c: massage_main(c)))
        items.append(("characters_scene", f"hitofude_bg1_{cell}", 236, 236, "rgb", lambda c=c: massage_box(c)))
    return items
