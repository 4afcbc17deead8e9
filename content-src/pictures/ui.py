"""Interface pictures: 48 x 48 buttons, the heart, status and save plates, map location pictures."""

import math
import re

import chars
import scenes
from lib import (OUTLINE, circle, glyphs, heart_path, lin, mix, path, poly, rect, star, svg_doc, text_path,
                 text_width, BOLD_FONT)

CREAM = "#f6ecd8"
NAVY = "#141c3a"
WARM = "#ff9f72"


# --- button base and icons (icons in a 48 x 48 box) --------------------------------

def base(state):
    """state: 'plain', 'on' or 'off'."""
    if state == "on":
        d = lin("b", [(0, "#ffc08e"), (1, "#f0803a")])
        b = (rect(2, 2, 44, 44, "url(#b)", 11) + rect(2, 2, 44, 44, "none", 11, 'stroke="#fff6e3" stroke-width="2.2"') +
             path("M9 8 Q24 4 39 8", stroke="#ffffff", sw=2, extra='opacity="0.5"'))
    else:
        top = "#2c3866" if state == "plain" else "#222a48"
        d = lin("b", [(0, top), (1, NAVY)])
        edge = CREAM if state == "plain" else "#9aa0b8"
        b = (rect(2, 2, 44, 44, "url(#b)", 11, 'opacity="0.95"') +
             rect(2, 2, 44, 44, "none", 11, f'stroke="{edge}" stroke-width="2"') +
             rect(5, 5, 38, 38, "none", 8, 'stroke="#8fa4d8" stroke-opacity="0.28" stroke-width="1"'))
    return d, b


def ink(state):
    return {"on": "#ffffff", "off": "#b8bcd0", "plain": CREAM}[state]


def button(icon_fn, state="plain"):
    d, b = base(state)
    c = ink(state)
    shadow = "#8a3a10" if state == "on" else "#000000"
    icon = icon_fn(c)
    return svg_doc(48, 48, b + f'<g transform="translate(0.8 1.2)" opacity="0.35">{icon_fn(shadow)}</g>' + icon, d)


def s_(c, w=3.2):
    return f'stroke="{c}" stroke-width="{w}" stroke-linecap="round" stroke-linejoin="round"'


def ic_gear(c):
    teeth = []
    for k in range(8):
        a = math.radians(k * 45)
        for da, r in ((-14, 10.5), (-9, 14.5), (9, 14.5), (14, 10.5)):
            teeth.append((24 + r * math.cos(a + math.radians(da)), 24 + r * math.sin(a + math.radians(da))))
    return path(poly(teeth), c) + circle(24, 24, 5, "#1e2648" if c != "#000000" else c)


def ic_save(c):
    return (path("M13 12 H31 L36 17 V36 H13 Z", "none", c, 3) + rect(18, 12, 11, 8, c) +
            rect(17, 26, 15, 10, "none", 0, s_(c, 2.4)))


def ic_load(c):
    return (path("M11 18 V35 H37 V21 H24 L21 18 Z", "none", c, 3) +
            path("M24 31 V11 M17.5 17 L24 10.5 L30.5 17", stroke=c, sw=3.2))


def ic_ff(c, bar=False, check=False):
    out = path(poly([(9, 14), (21, 24), (9, 34)]), c) + path(poly([(21, 14), (33, 24), (21, 34)]), c)
    if bar:
        out += rect(34.5, 14, 4, 20, c, 1)
    if check:
        out += path("M29 36 L33 40 L41 31", stroke=c, sw=2.6)
    return out


def ic_auto(c):
    return (path(poly([(18, 9), (32, 18), (18, 27)]), c) +
            path(text_path("AUTO", 11, 24, 40, BOLD_FONT, 0.5), c))


def ic_close(c):
    return path("M15 15 L33 33 M33 15 L15 33", stroke=c, sw=4)


def ic_play(c):
    return path(poly([(17, 12), (36, 24), (17, 36)]), c)


def ic_clear(c):
    return (path("M13 16 H35 M20 16 V12 H28 V16", stroke=c, sw=3) +
            path("M15.5 19 L17.5 37 H30.5 L32.5 19", "none", c, 3) + path("M21 23 V33 M27 23 V33", stroke=c, sw=2.4))


def ic_next(c):
    return path("M10 24 H31 M24 15 L33 24 L24 33", stroke=c, sw=4) + path("M37 13 V35", stroke=c, sw=3.2)


def ic_panel(c):
    return (path("M10 18 H36 M30 12 L36 18 L30 24", stroke=c, sw=3.2) +
            path("M38 30 H12 M18 24 L12 30 L18 36", stroke=c, sw=3.2))


def ic_zoom(c, plus=True):
    out = circle(21, 21, 10, "none", s_(c, 3.2)) + path("M28.5 28.5 L37 37", stroke=c, sw=4.5)
    if plus:
        out += path("M16 21 H26 M21 16 V26", stroke=c, sw=2.8)
    return out


def ic_number(text, size=20):
    def f(c):
        return path(text_path(text, size, 24, 24 + size * 0.36, BOLD_FONT), c)
    return f


def ic_switch(n):
    def f(c):
        # a small layer emblem above the number
        lay = path("M24 7 L31 10.5 L24 14 L17 10.5 Z", c) + path("M17 13.5 L24 17 L31 13.5", stroke=c, sw=1.6)
        num = path(text_path(str(n), 19 if n < 10 else 17, 24, 38, BOLD_FONT), c)
        return lay + num
    return f


def ic_speed(label, chevrons):
    def f(c):
        out = ""
        w = 7
        x0 = 24 - chevrons * w / 2
        for k in range(chevrons):
            x = x0 + k * w
            out += path(f"M{x} 8 L{x + 6} 14 L{x} 20", stroke=c, sw=2.6)
        return out + path(text_path(label, 15, 24, 38, BOLD_FONT), c)
    return f


def ic_level(k):
    def f(c):
        out = ""
        for i in range(3):
            h = 8 + i * 7
            x = 11 + i * 10
            filled = i < k
            out += rect(x, 35 - h, 7, h, c if filled else "none", 1.5,
                        "" if filled else s_(c, 1.8))
        return out + path(text_path(str(k), 12, 38.5, 17, BOLD_FONT), c)
    return f


def ic_animset(n):
    def f(c):
        arc = (path("M12 22 A12 12 0 0 1 33 14", stroke=c, sw=3) + path(poly([(36, 10), (36.5, 19), (28, 17)]), c) +
               path("M36 26 A12 12 0 0 1 15 34", stroke=c, sw=3) + path(poly([(12, 38), (11.5, 29), (20, 31)]), c))
        return arc + path(text_path(str(n), 13, 24, 29, BOLD_FONT), c)
    return f


# --- heart and plates --------------------------------------------------------------

def heart():
    d = lin("h", [(0, "#ff8fa6"), (1, "#e0405e")])
    b = (path(heart_path(9, 7.6, 8.2), "url(#h)", "#7a2040", 1.1) +
         path("M4.6 4.6 Q5.8 2.8 7.6 3.4", stroke="#ffffff", sw=1.4, extra='opacity="0.85"'))
    return svg_doc(18, 15, b, d)


EMBLEM = {
    "shizuka": lambda c: (path("M-12 -7 Q-6 -10 0 -7 Q6 -10 12 -7 V9 Q6 6 0 9 Q-6 6 -12 9 Z", "#fff6e3", c, 2) +
                          path("M0 -7 V9", stroke=c, sw=1.6)),
    "aya": lambda c: (rect(-9, -2, 18, 4, c, 1) + rect(-15, -8, 6, 16, "#fff6e3", 2, f'stroke="{c}" stroke-width="2"') +
                      rect(9, -8, 6, 16, "#fff6e3", 2, f'stroke="{c}" stroke-width="2"')),
    "yuiko": lambda c: (rect(-10, -10, 20, 20, "#fff6e3", 2, f'stroke="{c}" stroke-width="2"') +
                        path("M-7 -10 V-13 M-2 -10 V-13 M3 -10 V-13 M8 -10 V-13", stroke=c, sw=1.6) +
                        path("M-6 4 L4 -6 L7 -3 L-3 7 Z", "#f28aa6", c, 1.2)),
}


def plate(name, w, h, portrait_size, px, py):
    H_ = chars.HEROINES[name]
    d = lin("pl", [(0, "#fffaf0"), (0.5, H_["tint"]), (1, H_["tint2"])], 0, 0, 1, 0)
    pd, pb = chars.portrait(name, "smile", portrait_size)
    r = min(12, h / 3)
    b = (rect(1.5, 1.5, w - 3, h - 3, "url(#pl)", r) +
         path(f"M{w * 0.45} {h - 1.5} Q{w * 0.7} {h * 0.45} {w - 1.5} {h * 0.5} V{h - 10} Q{w - 1.5} {h - 1.5} {w - 10} {h - 1.5} Z",
              "#ffffff", extra='opacity="0.25"') +
         rect(1.5, 1.5, w - 3, h - 3, "none", r, 'stroke="#f6ecd8" stroke-width="2.4"') +
         rect(0.5, 0.5, w - 1, h - 1, "none", r + 1, f'stroke="{OUTLINE}" stroke-width="1" opacity="0.7"') +
         f'<g transform="translate({px} {py})">{pb}</g>')
    return d + pd, b


NAME_KANJI = {"aya": "彩", "yuiko": "結衣子", "shizuka": "静香"}


def name_lettering(name, x, baseline, size, kanji_size=None, kanji_gap=None, kanji_baseline=None):
    """The heroine's name as paths: the romanised name in the bold face, ink with a white rim,
    and, if kanji_size is given, the name in kanji beside it (kanji_gap) or under it (kanji_baseline)."""
    H_ = chars.HEROINES[name]
    latin = name.capitalize()
    d = " ".join(g for _, g, _, _ in glyphs(latin, size, x, baseline, BOLD_FONT, 0.4))
    rim = max(2.0, size * 0.16)
    out = (f'<path d="{d}" fill="none" stroke="#ffffff" stroke-width="{rim:.1f}" stroke-linejoin="round" '
           f'opacity="0.9"/>' + path(d, OUTLINE))
    if kanji_size:
        k = NAME_KANJI[name]
        if kanji_baseline is None:
            kx, kb = x + text_width(latin, size, BOLD_FONT, 0.4) + kanji_gap, baseline
        else:
            kx, kb = x + 1, kanji_baseline
        kd = " ".join(g for _, g, _, _ in glyphs(k, kanji_size, kx, kb, BOLD_FONT, 1.0))
        kc = mix(H_["tint2"], OUTLINE, 0.55)
        out += (f'<path d="{kd}" fill="none" stroke="#ffffff" stroke-width="{max(1.6, kanji_size * 0.16):.1f}" '
                f'stroke-linejoin="round" opacity="0.85"/>' + path(kd, kc))
    return out


def status_plate(name):
    d, b = plate(name, 224, 72, 60, 6, 6)
    H_ = chars.HEROINES[name]
    badge = circle(0, 0, 20, "#ffffff", 'opacity="0.7"')
    # the name keeps to the top two thirds: the strip along the bottom edge stays plain
    deco = (f'<g transform="translate(192 36)">{badge}{EMBLEM[name](OUTLINE)}</g>' +
            name_lettering(name, 76, 32, 22, kanji_size=13, kanji_baseline=50) +
            path(star(166, 50, 5, 2.2), "#ffffff") +
            path(f"M{79 + text_width(NAME_KANJI[name], 13, BOLD_FONT, 1.0) + 6:.1f} 45.5 H150",
                 stroke=H_["tint2"], sw=2, extra='opacity="0.9"'))
    return svg_doc(224, 72, b + deco, d)


def save_plate(name):
    d, b = plate(name, 180, 32, 28, 4, 2)
    deco = (f'<g transform="translate(160 16) scale(0.62)">{EMBLEM[name](OUTLINE)}</g>' +
            name_lettering(name, 39, 22.5, 19, kanji_size=12, kanji_gap=6))
    return svg_doc(180, 32, b + deco, d)


# --- map location pictures ---------------------------------------------------------

def _icon(kind, c):
    if kind == "home":
        return path("M-10 0 L0 -9 L10 0 V10 H-10 Z", c) + rect(-3, 3, 6, 7, "#3d4f7a")
    if kind == "shop":
        return path("M-10 -4 H10 L8 10 H-8 Z", c) + path("M-5 -4 Q-5 -11 0 -11 Q5 -11 5 -4", stroke=c, sw=2.4)
    if kind == "bookshop":
        return EMBLEM["shizuka"]("#3d4f7a")
    if kind == "gym":
        return EMBLEM["aya"]("#3d4f7a")
    if kind == "clinic":
        return path("M-4 -10 H4 V-4 H10 V4 H4 V10 H-4 V4 H-10 V-4 H-4 Z", "#e0405e")
    if kind in ("harbor", "harbor_office"):
        if kind == "harbor_office":
            return (rect(-10, -8, 20, 18, "#d8a55e", 1, 'stroke="#3d4f7a" stroke-width="2"') +
                    path("M-10 -8 L10 10 M10 -8 L-10 10", stroke="#3d4f7a", sw=1.6))
        return (circle(0, -7, 3, "none", 'stroke="#3d4f7a" stroke-width="2.2"') +
                path("M0 -4 V10 M-6 -1 H6 M-10 3 Q-8 10 0 10 Q8 10 10 3", stroke="#3d4f7a", sw=2.4))
    if kind == "beach":
        return (path("M-11 0 Q0 -14 11 0 Z", "#f08a3c", "#3d4f7a", 1.6) + path("M0 -6 L3 10", stroke="#3d4f7a", sw=2))
    if kind == "station":
        return (rect(-9, -10, 18, 16, "#2f6d8f", 3, 'stroke="#3d4f7a" stroke-width="1.6"') + rect(-6, -7, 12, 6, "#dff1f7", 1) +
                circle(-5, 3, 1.8, "#fff0c2") + circle(5, 3, 1.8, "#fff0c2") + path("M-7 10 L-4 6 M7 10 L4 6", stroke="#3d4f7a", sw=2))
    if kind == "cafe":
        return (path("M-9 -4 H7 V3 A8 7 0 0 1 -9 3 Z", "#fff6e3", "#3d4f7a", 2) +
                path("M7 -2 Q12 -2 11 3 Q10 6 6 5", stroke="#3d4f7a", sw=2) +
                path("M-4 -7 q2 -3 0 -6 M1 -7 q2 -3 0 -6", stroke="#3d4f7a", sw=1.6))
    if kind == "shrine":
        return (path("M-12 -9 Q0 -12 12 -9 L11 -6 Q0 -9 -11 -6 Z", "#d9543f") + rect(-9, -3, 18, 3, "#d9543f") +
                path("M-7 -6 V11 M7 -6 V11", stroke="#d9543f", sw=3))
    if kind == "town":
        return (path("M-11 -8 Q0 0 11 -8", stroke="#3d4f7a", sw=1.4) +
                path(poly([(-8, -6), (-3, -4.5), (-6, 3)]), "#f08a3c") + path(poly([(-1, -3), (4, -3), (1.5, 5)]), "#f4a7b9") +
                path(poly([(5, -5), (10, -6.5), (8.5, 2)]), "#7c9a72"))
    return ""


MAP_PLACES = [
    ("map_home", "bg_home_afternoon", "home"), ("map_home_evening", "bg_home_evening", "home"),
    ("map_shop", "bg_shop", "shop"), ("map_bookshop", "bg_bookshop", "bookshop"),
    ("map_bookshop_rain", "bg_bookshop_rain", "bookshop"),
    ("map_gym", "bg_gym", "gym"), ("map_clinic", "bg_clinic", "clinic"),
    ("map_harbor", "bg_harbor", "harbor"), ("map_harbor_evening", "bg_harbor_evening", "harbor"),
    ("map_beach", "bg_beach", "beach"), ("map_beach_evening", "bg_beach_evening", "beach"),
    ("map_cafe", "bg_cafe_evening", "cafe"), ("map_shrine", "bg_hill_shrine", "shrine"),
]


def split_svg(text):
    m = re.search(r"<defs>(.*?)</defs>\n(.*)\n</svg>", text, re.S)
    return m.group(1), m.group(2)


def map_card(scene, icon):
    sdefs, sbody = split_svg(scenes.SCENES[scene]())
    w, h = 208, 115
    s = 208 / 690
    d = sdefs + f'<clipPath id="cardclip"><rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="12"/></clipPath>'
    b = (rect(0, 0, w, h, "#141c3a", 14) +
         f'<g clip-path="url(#cardclip)"><g transform="translate(0 -0.5) scale({s:.5f} {116 / 382:.5f})">{sbody}</g></g>' +
         rect(3, 3, w - 6, h - 6, "none", 12, 'stroke="#f6ecd8" stroke-width="3"') +
         rect(0.75, 0.75, w - 1.5, h - 1.5, "none", 14, f'stroke="{OUTLINE}" stroke-width="1.5"') +
         '<g transform="translate(24 91)">' + circle(0, 0, 17, "#fff6e3", f'stroke="{OUTLINE}" stroke-width="1.6"') +
         circle(0, 0, 14, "none", 'stroke="#ff9f72" stroke-width="1.4"') + _icon(icon, "#3d4f7a") + "</g>")
    return svg_doc(w, h, b, d)


# --- registry ----------------------------------------------------------------------

def registry():
    items = []

    def btn(name, fn, state="plain"):
        items.append(("ui", name, 48, 48, "rgba", lambda: button(fn, state)))

    def onoff(stem, fn_on, fn_off=None):
        btn(f"{stem}_on", fn_on, "on")
        btn(f"{stem}_off", fn_off or fn_on, "off")

    for n in range(1, 14):
        onoff(f"parts{n}_switch", ic_switch(n))
    for stem, label, chev in (("fps10", "×1", 1), ("fps15", "×1.5", 2), ("fps20", "×2", 3)):
        onoff(stem, ic_speed(label, chev))
    for k in (1, 2, 3):
        onoff(f"anime_level{k}", ic_level(k))
    onoff("zoom", lambda c: ic_zoom(c, True), lambda c: ic_zoom(c, False))
    btn("anime_next", ic_next)
    btn("panel_switch", ic_panel)
    for n in range(1, 6):
        btn(f"anime_switch{n}", ic_animset(n))
    btn("save", ic_save)
    btn("load", ic_load)
    onoff("kiskip", lambda c: ic_ff(c, check=True))
    onoff("miskip", lambda c: ic_ff(c, bar=True))
    onoff("auto", ic_auto)
    btn("config", ic_gear)
    btn("close", ic_close)
    btn("play", ic_play)
    btn("clear", ic_clear)
    items.append(("ui", "heart", 18, 15, "rgba", heart))
    for name in ("aya", "yuiko", "shizuka"):
        items.append(("ui", f"{name}_status", 224, 72, "rgba", lambda n=name: status_plate(n)))
        items.append(("ui", f"{name}_save", 180, 32, "rgba", lambda n=name: save_plate(n)))
    for name, scene, icon in MAP_PLACES:
        items.append(("ui", name, 208, 115, "rgba", lambda s=scene, i=icon: map_card(s, i)))
    return items
