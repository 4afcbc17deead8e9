"""The training minigame's two sheets: Aya holds the focus mitts while the player punches
(12 frames, one per click, looping) and Aya's celebration when the goal is reached
(31 frames at 10 fps, played once). Full 690 x 382 frames over a close view of the gym.
"""

import math
import os
import subprocess
import sys

import aya
from figure import OUTLINE, SKIN, limb, path, place, shape, star, twinkle
from lib import poly, rng, svg_doc

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "pictures"))

W, H = 690, 382
TAU = 2 * math.pi
AT = (345, 124, 1.05)   # Aya's face centre and scale


def to_canvas(p):
    cx, cy, s = AT
    return (cx + (p[0] - 150) * s, cy + (p[1] - 108) * s)


_gym = {}


def gym_close(work):
    """The gym background rendered 1.3 times larger and cropped round Aya."""
    if "img" not in _gym:
        from PIL import Image
        import scenes
        os.makedirs(work, exist_ok=True)
        svg = os.path.join(work, "gym_close.svg")
        png = os.path.join(work, "gym_close.png")
        with open(svg, "w", encoding="utf-8") as f:
            f.write(scenes.gym())
        k = 1.3
        subprocess.run(["rsvg-convert", "-w", str(round(W * k)), "-h", str(round(H * k)), svg, "-o", png], check=True)
        big = Image.open(png).convert("RGBA")
        x0 = (big.width - W) // 2 - 40
        y0 = big.height - H - 20
        img = big.crop((x0, y0, x0 + W, y0 + H))
        # soften it a little so that Aya stands out
        veil = Image.new("RGBA", (W, H), (255, 246, 227, 70))
        img.alpha_composite(veil)
        _gym["img"] = img
    return _gym["img"]


def glove(x, y, s, ang, side):
    """The player's boxing glove seen from behind, knuckles forward, at (x, y)."""
    m = -1 if side < 0 else 1
    g = (shape("M-44 -20 C-48 -62 -16 -78 6 -74 C36 -70 50 -44 46 -12 C44 14 30 34 0 36 C-30 36 -42 14 -44 -20 Z",
               "#3d4f7a", 2.6)
         + shape(f"M{-40 * m} -6 C{-58 * m} -8 {-60 * m} 18 {-40 * m} 24 C{-30 * m} 26 {-26 * m} 16 {-28 * m} 6 Z",
                 "#34446c", 2.2)
         + path("M-24 -58 Q2 -70 28 -56", stroke="#6f86b8", sw=6, extra='opacity="0.8"')
         + shape("M-30 28 L30 28 L26 62 L-26 62 Z", "#fff6e3", 2.2)
         + path("M-28 40 L28 40", stroke="#d9543f", sw=4))
    return (limb(f"M{x:.1f} {y + 40 * s:.1f} L{x + side * 30:.1f} {H + 140}", SKIN, 56 * s + 14)
            + f'<g transform="translate({x:.1f} {y:.1f}) rotate({ang:.1f}) scale({s:.3f})">{g}</g>')


def burst(x, y, r, seed):
    rr = rng(seed)
    pts = []
    for k in range(14):
        a = TAU * k / 14
        rad = r * (1.0 if k % 2 == 0 else 0.5 + 0.12 * rr.random())
        pts.append((x + rad * math.cos(a), y + rad * math.sin(a)))
    return (path(poly(pts), "#ffd35a", OUTLINE, 2) + path(star(x, y, r * 0.45, r * 0.22, 8), "#fffbe6")
            + "".join(path(f"M{x + math.cos(a) * r * 1.15:.1f} {y + math.sin(a) * r * 1.15:.1f} "
                           f"L{x + math.cos(a) * r * 1.45:.1f} {y + math.sin(a) * r * 1.45:.1f}",
                           stroke="#fff6e3", sw=4) for a in (0.4, 1.6, 2.7, 3.9, 5.1)))


PUNCH = [0.0, 0.45, 0.85, 1.0, 0.55, 0.15]


def practice(i):
    k, left = i % 6, i < 6
    prog = PUNCH[k]
    hit = k == 3
    bob = 3 * math.sin(TAU * i / 6)
    p = aya.Pose(by=bob, tilt=(-3 if left else 3) if hit else 1.5 * math.sin(TAU * i / 12),
                 swing=6 * math.sin(TAU * i / 12), expr="cheer" if hit else ("blink" if i == 10 else "dance"),
                 legs=True, mitts=True, foot_l=(120, 500), foot_r=(180, 500))
    push = 8 if hit else 0
    p.hand_l = (72 + (push if left else 0), 186 + bob - (2 if left and hit else 0))
    p.hand_r = (228 - (0 if left else push), 186 + bob)
    p.bend_l, p.bend_r = 1, -1
    mitt_ang = (-8 if left and hit else 0, 8 if (not left) and hit else 0)
    fig = aya.body(p) + aya.arms(p, mitt_ang)
    out = [place(*AT, fig)]
    # the player's gloves: the punching one travels to its mitt and shrinks with distance
    for side in (-1, 1):
        rest = (150 if side < 0 else 540, 356)
        target = to_canvas(p.hand_l if side < 0 else p.hand_r)
        f = prog if (side < 0) == left else 0.05 * (1 + math.sin(TAU * i / 12 + side))
        x = rest[0] + (target[0] + side * 16 - rest[0]) * f
        y = rest[1] + (target[1] + 40 - rest[1]) * f
        s = 1.15 - 0.5 * f
        if (side < 0) == left and k == 2:   # motion lines behind the travelling glove
            for j in range(3):
                out.append(path(f"M{x - side * 30 + j * 14 * -side:.1f} {y + 60 + j * 10:.1f} l{side * -40:.1f} 50",
                                stroke="#ffffff", sw=4, extra='opacity="0.8"'))
        out.append(glove(x, y, s, side * (20 - 14 * f), side))
        if (side < 0) == left and hit:
            out.append(burst(target[0] + side * 10, target[1] - 30, 44, i))
    return svg_doc(W, H, "".join(out), aya.defs(p))


CONFETTI_COLOURS = ["#f08a3c", "#f4a7b9", "#6fb9e0", "#ffd35a", "#7c9a72", "#fff6e3"]
_r = rng(31)
CONFETTI = [(_r.uniform(20, 670), _r.uniform(-160, -10), _r.uniform(24, 40), _r.uniform(0, TAU),
             _r.choice(CONFETTI_COLOURS), _r.uniform(5, 9)) for _ in range(54)]


def clear_pose(i):
    p = aya.Pose(legs=True, mitts=True, foot_l=(120, 500), foot_r=(180, 500))
    up_l, up_r = (40, 40), (260, 40)        # both mitts high
    low_l, low_r = (96, 236), (204, 236)    # mitts together in front
    if i < 4:          # crouch
        f = i / 3
        p.by = 20 * f
        p.hand_l, p.hand_r = low_l, low_r
        p.expr = "dance"
    elif i < 10:       # jump with both mitts up
        f = (i - 4) / 5
        p.by = 20 - 90 * math.sin(math.pi * min(1.0, f * 1.1))
        p.hand_l, p.hand_r = up_l, up_r
        p.expr = "cheer"
        p.swing = -18 * math.sin(math.pi * f)
    elif i < 13:       # land
        p.by = [24, 12, 4][i - 10]
        p.hand_l, p.hand_r = (60, 120), (240, 120)
        p.expr = "wow"
    else:              # happy hops, one mitt pumping, then the final pose
        f = (i - 13) / 17
        p.by = -10 * abs(math.sin(math.pi * (i - 13) / 3)) if i < 28 else 0
        pump = 0.5 + 0.5 * math.cos(math.pi * (i - 13) / 1.5)
        p.hand_l = (84, 250)
        p.hand_r = (248, 150 - 100 * pump) if i < 28 else (246, 50)
        p.tilt = 6 if i >= 28 else 3 * math.sin(math.pi * (i - 13) / 3)
        p.swing = 10 * math.sin(math.pi * (i - 13) / 3)
        p.expr = "cheer" if i >= 28 or i % 6 == 0 else "dance"
    p.bend_l, p.bend_r = 1, -1
    return p


def celebrate(i):
    p = clear_pose(i)
    out = []
    # light rays turning behind Aya
    rays = []
    ang0 = i * 3
    for k in range(12):
        a = math.radians(ang0 + k * 30)
        a2 = a + math.radians(12)
        rays.append(path(poly([(345, 170), (345 + 700 * math.cos(a), 170 + 700 * math.sin(a)),
                               (345 + 700 * math.cos(a2), 170 + 700 * math.sin(a2))]), "#fff0c2"))
    fade = min(1.0, i / 6)
    out.append(f'<g opacity="{0.55 * fade:.2f}">{"".join(rays)}</g>')
    out.append(f'<circle cx="345" cy="170" r="{120 + 10 * math.sin(i * 0.7):.1f}" fill="#fffbe6" '
               f'opacity="{0.45 * fade:.2f}"/>')
    out.append(place(*AT, aya.body(p) + aya.arms(p, (-10, 10))))
    # sparkles popping round her
    for k, (x, y, ph) in enumerate(((150, 90, 0), (560, 80, 2), (110, 250, 4), (590, 240, 1), (240, 40, 3),
                                    (470, 30, 5))):
        if i >= 8:
            v = math.sin(TAU * ((i - 8) / 6 + ph / 6))
            if v > 0:
                out.append(twinkle(x, y, 10 + 14 * v))
    # confetti bursting from the top from frame 4 on
    if i >= 4:
        t = (i - 4) / 10
        for x0, y0, v, ph, c, sz in CONFETTI:
            y = y0 + v * (i - 4) * 1.6
            x = x0 + 14 * math.sin(ph + t * 4)
            if -20 < y < H + 20:
                rot = math.degrees(ph) + i * 25
                sq = abs(math.cos(ph + i * 0.6))
                out.append(f'<rect x="{-sz / 2:.1f}" y="{-sz * 0.35:.1f}" width="{sz:.1f}" height="{sz * 0.7 * (0.3 + 0.7 * sq):.1f}" '
                           f'fill="{c}" stroke="{OUTLINE}" stroke-width="0.8" '
                           f'transform="translate({x:.1f} {y:.1f}) rotate({rot:.1f})"/>')
    # the badge: a gold star that pops in near the end
    if i >= 24:
        s = [0.3, 1.25, 0.95, 1.05, 1.0, 1.0, 1.0][min(i - 24, 6)]
        out.append(f'<g transform="translate(590 300) scale({s:.2f}) rotate({-8 + 4 * math.sin(i)})">'
                   + path(star(0, 0, 58, 26), "#ffd35a", OUTLINE, 3)
                   + path(star(0, 0, 34, 15), "#fff0c2")
                   + path(star(0, 0, 58, 26), "none", "#fffbe6", 1.5) + "</g>")
    return svg_doc(W, H, "".join(out), aya.defs(p))


def layers():
    common = dict(set="minigame", opaque=True, fps=10, contact_bg=None, cols=6)
    return [dict(layer="kintora_anime", frames=12, loop=True, draw=practice, under=gym_close, **common),
            dict(layer="kintora_clear_anime", frames=31, loop=False, draw=celebrate, under=gym_close, **common)]
