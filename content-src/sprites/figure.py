"""Posable figures of the three heroines for the sprite sheets.

The heads come from the standing pictures (pictures/chars.py), so the animated scenes show
the same faces. Bodies are drawn in the coordinates of the 300 x 380 standing picture,
extended downwards to full length (feet near y 500): face centre (150, 108), shoulders
near y 196, hips near y 300. A figure is placed on the 690 x 382 canvas with `place`.
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "pictures"))

import chars  # noqa: E402
from lib import (OUTLINE, circle, ellipse, limb, mix, path, rect, shape, star)  # noqa: E402,F401

SKIN = chars.SKIN
SKIN_SHADE = chars.SKIN_SHADE

# extra expressions for the animations: (eyes, mouth, brows, blush)
chars.EXPRESSIONS.update({
    "blink": ("closed", "soft", "normal", 0.3),
    "dance": ("open", "open_smile", "happy", 0.4),
    "cheer": ("closed", "open_smile", "happy", 0.45),
    "focus": ("shy", "soft", "normal", 0.32),
    "happy": ("open", "small_open", "happy", 0.36),
    "gentle": ("gentle", "soft_wide", "normal", 0.3),
    "wow": ("wide", "open_smile", "raised", 0.35),
    "down": ("shy", "wavy", "worried", 0.15),
    "peek": ("shy", "soft", "worried", 0.75),
    "read": ("shy", "soft", "normal", 0.28),
})


def place(cx, cy, s, body, fx=150, fy=108):
    """Group that maps figure point (fx, fy) to canvas (cx, cy) at scale s."""
    return (f'<g transform="translate({cx:.2f} {cy:.2f}) scale({s:.4f}) '
            f'translate({-fx:.2f} {-fy:.2f})">{body}</g>')


def arm(shoulder, hand, sleeve, width=21, bend=1, stripe=None, l1=56, l2=54, cuff=None, hand_r=8.5, fist=True):
    e = ik(shoulder, hand, l1, l2, bend)
    d = bone_path(shoulder, e, hand)
    out = limb(d, sleeve, width)
    if stripe:
        out += path(d, stroke=stripe, sw=3)
    out += hand_svg(hand, hand_r)
    if cuff:
        # a cuff just before the hand
        vx, vy = hand[0] - e[0], hand[1] - e[1]
        n = math.hypot(vx, vy) or 1
        cx, cy = hand[0] - vx / n * (hand_r + 2), hand[1] - vy / n * (hand_r + 2)
        out += circle(cx, cy, width / 2 + 0.5, cuff, f'stroke="{OUTLINE}" stroke-width="2"')
        out += hand_svg(hand, hand_r)
    return out, e


def hand_svg(p, r=8.5):
    return circle(p[0], p[1], r, SKIN, f'stroke="{OUTLINE}" stroke-width="2"')


def leg(hip, foot, l1=92, l2=92, bend=1, width=26, shoe="#ffffff", shoe_line="#f08a3c", sock="#ffffff"):
    k = ik(hip, foot, l1, l2, bend)
    d = bone_path(hip, k, foot)
    out = limb(d, SKIN, width)
    # sock band and sneaker
    side = -1 if bend > 0 else 1
    out += limb(f"M{foot[0]:.1f} {foot[1] - 16:.1f} L{foot[0]:.1f} {foot[1] - 4:.1f}", sock, width + 1)
    out += shape(f"M{foot[0] - 14 + side * 3:.1f} {foot[1] + 2:.1f} C{foot[0] - 14 + side * 3:.1f} {foot[1] - 12:.1f} "
                 f"{foot[0] + 14 + side * 3:.1f} {foot[1] - 12:.1f} {foot[0] + 15 + side * 6:.1f} {foot[1] + 4:.1f} "
                 f"L{foot[0] + 15 + side * 6:.1f} {foot[1] + 9:.1f} L{foot[0] - 15 + side * 3:.1f} {foot[1] + 9:.1f} Z",
                 shoe, 2)
    out += path(f"M{foot[0] - 13 + side * 3:.1f} {foot[1] + 5:.1f} L{foot[0] + 14 + side * 6:.1f} {foot[1] + 5:.1f}",
                stroke=shoe_line, sw=2.5)
    return out, k


# --- heads ---------------------------------------------------------------------------

def head_group(inner, cx, cy, tilt):
    """Places head-box content (face centre (100, 100)) with its face centre at (cx, cy)."""
    return (f'<g transform="translate({cx - 100:.2f} {cy - 100:.2f}) rotate({tilt:.2f} 100 140)">'
            f'{inner}</g>')


def head_defs(name, expr):
    return chars.defs(name, expr)


def head_front(name, expr, cx, cy, tilt):
    """The face without glasses: Yuiko's glasses are a layer of their own (figure.glasses) so that
    a layer switch can take them off."""
    try:
        inner = chars.head(name, expr, glasses=False)
    except TypeError:   # a chars.py whose heads have no glasses
        inner = chars.head(name, expr)
    return head_group(inner, cx, cy, tilt)


def aya_back(expr, swing):
    """Aya's back hair with the ponytail swung by `swing` degrees around its tie."""
    u = f"aya_{expr}"
    hair = f"url(#hair_{u})"
    tail = shape("M124 46 C154 30 184 52 178 92 C175 116 182 134 192 150 C168 150 152 132 150 108 "
                 "C149 86 144 68 126 62 Z", hair, 2.2)
    tie = ellipse(134, 52, 7, 9, "#f08a3c", f'stroke="{OUTLINE}" stroke-width="1.8" transform="rotate(-35 134 52)"')
    back = shape("M56 98 C48 50 72 26 100 26 C128 26 152 50 144 98 C144 116 138 128 130 132 "
                 "L70 132 C62 128 56 116 58 98 Z", hair, 2.2)
    return f'<g transform="rotate({swing:.2f} 132 54)">{tail}</g>' + back + tie


def head_back(name, expr):
    return chars.head_back(name, f"{name}_{expr}")


def glasses(cx, cy, tilt):
    """Yuiko's round glasses (the standing picture's own, chars.glasses) on a head placed like
    head_front."""
    return head_group(chars.glasses(), cx, cy, tilt)


def music_note(x, y, s, color, double=False):
    """A small music note (eighth note) with its head at (x, y)."""
    out = ellipse(x, y, 7 * s, 5.2 * s, color,
                  f'stroke="{OUTLINE}" stroke-width="1.6" transform="rotate(-22 {x:.1f} {y:.1f})"')
    sx = x + 6.2 * s
    out += path(f"M{sx:.1f} {y - 1 * s:.1f} L{sx:.1f} {y - 28 * s:.1f}", stroke=OUTLINE, sw=2.2 * s)
    if double:
        out += ellipse(x + 18 * s, y - 4 * s, 7 * s, 5.2 * s, color,
                       f'stroke="{OUTLINE}" stroke-width="1.6" transform="rotate(-22 {x + 18 * s:.1f} {y - 4 * s:.1f})"')
        out += path(f"M{sx + 18 * s:.1f} {y - 5 * s:.1f} L{sx + 18 * s:.1f} {y - 32 * s:.1f}", stroke=OUTLINE, sw=2.2 * s)
        out += path(f"M{sx:.1f} {y - 28 * s:.1f} L{sx + 18 * s:.1f} {y - 32 * s:.1f} L{sx + 18 * s:.1f} {y - 26 * s:.1f} "
                    f"L{sx:.1f} {y - 22 * s:.1f} Z", OUTLINE)
    else:
        out += path(f"M{sx:.1f} {y - 28 * s:.1f} C{sx + 4 * s:.1f} {y - 20 * s:.1f} {sx + 14 * s:.1f} {y - 20 * s:.1f} "
                    f"{sx + 10 * s:.1f} {y - 8 * s:.1f}", stroke=OUTLINE, sw=2.4 * s)
    return out


def twinkle(x, y, r, fill="#fffbe6", edge="#ffc94a", opacity=1.0):
    """Four-pointed sparkle."""
    if r <= 0.3:
        return ""
    k = r * 0.28
    d = (f"M{x:.1f} {y - r:.1f} Q{x + k:.1f} {y - k:.1f} {x + r:.1f} {y:.1f} Q{x + k:.1f} {y + k:.1f} {x:.1f} {y + r:.1f} "
         f"Q{x - k:.1f} {y + k:.1f} {x - r:.1f} {y:.1f} Q{x - k:.1f} {y - k:.1f} {x:.1f} {y - r:.1f} Z")
    return (f'<path d="{d}" fill="{fill}" stroke="{edge}" stroke-width="{max(1.2, r * 0.12):.2f}" '
            f'stroke-linejoin="round" opacity="{opacity:.2f}"/>')
from lib import bone_path, ik  # noqa: E402,F401
