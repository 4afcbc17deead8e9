"""Shared pieces of the picture generators: palette, SVG helpers, lettering as paths.

Every picture is written as a plain SVG document by the generators in this folder and
rendered by rsvg-convert; nothing here reads anything but the fonts named below.
"""

import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

# --- palette -------------------------------------------------------------------------
# The first block is the shared palette of the icon and the window frame.
P = {
    "sky_light": "#ffcf86", "sky_warm": "#ff9f72", "sun": "#fff0c2",
    "foam": "#fff6e3", "line": "#f6ecd8", "sea": "#2f6d8f", "deep": "#1f4e72",
    "navy": "#141c3a",
    # extensions used by the scenes
    "sky_morning": "#9dd3ea", "sky_day": "#6fb9e0", "sky_day_low": "#d4eef5",
    "dusk": "#6b5b95", "dusk_deep": "#3b3463", "rain_top": "#7d8da3", "rain_low": "#c3ccd6",
    "ink": "#4a3440", "wood": "#9a6a48", "wood_dark": "#70492f", "wood_light": "#c99a6b",
    "wall_cream": "#f6ecd8", "wall_warm": "#f3dcb8", "wall_mint": "#dcefe6",
    "roof_red": "#c8614a", "roof_teal": "#3f8a8c", "roof_navy": "#3d4f7a",
    "leaf": "#6fa86a", "leaf_dark": "#4c8a5a", "sand": "#f3ddb0", "sand_dark": "#e2c28c",
    "stone": "#c9c1b6", "stone_dark": "#a59c92", "torii": "#d9543f",
    "pink": "#f4a7b9", "orange": "#f08a3c", "green": "#7c9a72",
}

OUTLINE = P["ink"]


def mix(c1, c2, t):
    """Blend two #rrggbb colours, t = 0 gives c1."""
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02x%02x%02x" % tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def svg_doc(w, h, body, defs=""):
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'<defs>{defs}</defs>\n{body}\n</svg>\n')


def lin(id_, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"' +
                (f' stop-opacity="{a}"' if a is not None else "") + "/>"
                for o, c, *rest in stops for a in [rest[0] if rest else None])
    return f'<linearGradient id="{id_}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def rad(id_, stops, cx=0.5, cy=0.5, r=0.5):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"' +
                (f' stop-opacity="{a}"' if a is not None else "") + "/>"
                for o, c, *rest in stops for a in [rest[0] if rest else None])
    return f'<radialGradient id="{id_}" cx="{cx}" cy="{cy}" r="{r}">{s}</radialGradient>'


def rect(x, y, w, h, fill, rx=0, extra=""):
    if isinstance(rx, str):  # rect(..., fill, 'attributes')
        rx, extra = 0, rx
    return f'<rect x="{x:.1f}" y="{y:.1f}" width="{w:.1f}" height="{h:.1f}" rx="{rx}" fill="{fill}" {extra}/>'


def path(d, fill="none", stroke=None, sw=None, extra=""):
    s = f'<path d="{d}" fill="{fill}"'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{sw or 1}" stroke-linecap="round" stroke-linejoin="round"'
    return s + f" {extra}/>"


def circle(cx, cy, r, fill, extra=""):
    return f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r:.1f}" fill="{fill}" {extra}/>'


def ellipse(cx, cy, rx, ry, fill, extra=""):
    return f'<ellipse cx="{cx:.1f}" cy="{cy:.1f}" rx="{rx:.1f}" ry="{ry:.1f}" fill="{fill}" {extra}/>'


def limb(d, fill, width, outline=OUTLINE, ow=2.2):
    """A limb or strap: a stroked path with an outline stroke under it."""
    return (f'<path d="{d}" fill="none" stroke="{outline}" stroke-width="{width + ow * 2}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="{d}" fill="none" stroke="{fill}" stroke-width="{width}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


def shape(d, fill, sw=2, outline=OUTLINE, extra=""):
    return f'<path d="{d}" fill="{fill}" stroke="{outline}" stroke-width="{sw}" stroke-linejoin="round" {extra}/>'


def rng(seed):
    return random.Random(seed)


# --- lettering ---------------------------------------------------------------------
GAME_FONT = os.path.join(ROOT, "content", "fonts", "PixelMplus12-Regular.ttf")
NOTO_DIR = os.environ.get("NOTO_CJK_DIR", "/usr/share/fonts/opentype/noto")
LOGO_FONT = os.path.join(NOTO_DIR, "NotoSerifCJK-Bold.ttc")
BOLD_FONT = os.path.join(NOTO_DIR, "NotoSansCJK-Bold.ttc")

_fonts = {}


def _font(path_):
    if path_ not in _fonts:
        from fontTools.ttLib import TTFont
        _fonts[path_] = TTFont(path_, fontNumber=0, lazy=True)
    return _fonts[path_]


def glyphs(text, size, x=0.0, y=0.0, font=GAME_FONT, tracking=0.0):
    """Outlines of a text as SVG path data, one entry per character.

    Returns a list of (char, d, x_start, advance) in pixels; y is the baseline.
    """
    from fontTools.pens.svgPathPen import SVGPathPen
    from fontTools.pens.transformPen import TransformPen
    f = _font(font)
    cmap = f.getBestCmap()
    gs = f.getGlyphSet()
    hmtx = f["hmtx"]
    s = size / f["head"].unitsPerEm
    out = []
    pen_x = x
    for ch in text:
        name = cmap.get(ord(ch))
        if name is None:
            raise SystemExit(f"no glyph for {ch!r} in {font}")
        sp = SVGPathPen(gs)
        gs[name].draw(TransformPen(sp, (s, 0, 0, -s, pen_x, y)))
        adv = hmtx[name][0] * s
        out.append((ch, sp.getCommands(), pen_x, adv))
        pen_x += adv + tracking
    return out


def text_width(text, size, font=GAME_FONT, tracking=0.0):
    g = glyphs(text, size, font=font, tracking=tracking)
    return sum(a for *_, a in g) + tracking * (len(g) - 1)


def text_path(text, size, cx, baseline, font=GAME_FONT, tracking=0.0):
    """Path data of a text centred on cx."""
    w = text_width(text, size, font, tracking)
    return " ".join(d for _, d, _, _ in glyphs(text, size, cx - w / 2, baseline, font, tracking))


def ik(s, h, l1, l2, bend):
    """The elbow or knee of a two-bone limb from s to h (bone lengths l1, l2); bend +1 or -1 picks
    the side it bends to. Out of reach, the limb is straight."""
    dx, dy = h[0] - s[0], h[1] - s[1]
    d = math.hypot(dx, dy) or 1e-6
    ux, uy = dx / d, dy / d
    if d >= l1 + l2:
        return (s[0] + ux * l1 * d / (l1 + l2), s[1] + uy * l1 * d / (l1 + l2))
    a = (l1 * l1 - l2 * l2 + d * d) / (2 * d)
    hh = math.sqrt(max(0.0, l1 * l1 - a * a))
    px, py = s[0] + ux * a, s[1] + uy * a
    return (px - bend * hh * uy, py + bend * hh * ux)


def bone_path(a, b, c):
    """A smooth path through three joints (shoulder, elbow, hand)."""
    return (f"M{a[0]:.1f} {a[1]:.1f} Q{b[0]:.1f} {b[1]:.1f} "
            f"{(b[0] + c[0]) / 2:.1f} {(b[1] + c[1]) / 2:.1f} T{c[0]:.1f} {c[1]:.1f}")


def poly(points):
    return "M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in points) + " Z"


def star(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(pts)


def heart_path(cx, cy, s):
    """Heart centred on (cx, cy), about 2s wide."""
    return (f"M{cx} {cy + s * 0.95} C{cx - s * 0.35} {cy + s * 0.62} {cx - s} {cy + s * 0.2} {cx - s} {cy - s * 0.3} "
            f"C{cx - s} {cy - s * 0.78} {cx - s * 0.52} {cy - s * 0.98} {cx - s * 0.22} {cy - s * 0.86} "
            f"C{cx - s * 0.08} {cy - s * 0.8} {cx} {cy - s * 0.64} {cx} {cy - s * 0.5} "
            f"C{cx} {cy - s * 0.64} {cx + s * 0.08} {cy - s * 0.8} {cx + s * 0.22} {cy - s * 0.86} "
            f"C{cx + s * 0.52} {cy - s * 0.98} {cx + s} {cy - s * 0.78} {cx + s} {cy - s * 0.3} "
            f"C{cx + s} {cy + s * 0.2} {cx + s * 0.35} {cy + s * 0.62} {cx} {cy + s * 0.95} Z")
