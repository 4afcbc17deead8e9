"""Aya's other animation sets: the warm-up, sitting alone on the mat, the eight counts for
two, the kids' class, the step dance on the sand and the evening rehearsal.

Same conventions as sets.py: 690 x 382 canvas, 12 frames at 10 fps, one drawing origin.
"""

import math

import aya
import poses
from figure import OUTLINE, SKIN, circle, ellipse, limb, music_note, path, place, shape, twinkle
from lib import lin, mix, rect, svg_doc
from poses import ORANGE, ORANGE_D, SHORTS

W, H = 690, 382
N = 12
TAU = 2 * math.pi
AT = (345, 108, 0.66)


def doc(body, defs=""):
    return svg_doc(W, H, body, defs)


def _defs(expr):
    return aya.head_defs("aya", expr)


# --- aya_warmup: marching knee lifts to the radio ---------------------------------------

WARM_AT = (300, 112, 0.64)


def warm_pose(i):
    a = TAU * i / N
    lift_l = max(0.0, math.sin(a))          # screen-left knee up on frames 1..5
    lift_r = max(0.0, -math.sin(a))         # screen-right knee up on frames 7..11
    by = -4 * (lift_l + lift_r)
    tilt = 4 * math.sin(a)
    return dict(a=a, lift_l=lift_l, lift_r=lift_r, by=by, tilt=tilt, swing=-10 * math.sin(a - 0.6),
                expr="blink" if i == 9 else ("cheer" if i in (3, 4) else "dance"))


def _lifted_leg(hip, lift, side):
    """A leg standing (lift 0) or with the knee raised towards the viewer (lift 1): the thigh
    is foreshortened behind the knee, the shin hangs below it."""
    if lift < 0.05:
        foot = (hip[0] + side * 2, 500)
        return poses.bare_leg(hip, foot, bend=-side)[0]
    knee = (hip[0] + side * 3, hip[1] + 96 - 62 * lift)
    foot = (hip[0] + side * 6, knee[1] + 92 - 12 * lift)
    out = poses.bare_leg(hip, foot, knee=knee)[0]
    if lift > 0.35:
        out += ellipse(knee[0], knee[1], 15.5, 13, SKIN, f'stroke="{OUTLINE}" stroke-width="2.2"')
        out += path(f"M{knee[0] - 7:.1f} {knee[1] + 5:.1f} q7 4 14 0", stroke="#f4c7b0", sw=1.6)
    return out


def warm_body(i):
    p = warm_pose(i)
    by = p["by"]
    out = [poses.back_hair("aya", p["expr"], 0, by, p["tilt"], p["swing"])]
    legs = [((128, 318 + by), p["lift_l"], -1), ((172, 318 + by), p["lift_r"], 1)]
    # the standing leg behind the jacket and shorts, the raised knee in front of them
    for hip, lift, side in legs:
        if lift < 0.35:
            out.append(_lifted_leg(hip, lift, side))
    out.append(poses.moved(poses.aya_torso(), 0, by))
    for hip, lift, side in legs:
        if lift >= 0.35:
            out.append(_lifted_leg(hip, lift, side))
    out.append(poses.face("aya", p["expr"], 0, by, p["tilt"]))
    return doc(place(*WARM_AT, "".join(out)), _defs(p["expr"]))


def warm_arms(i):
    p = warm_pose(i)
    by = p["by"]
    out = []
    # the arm opposite the lifted knee swings forward and up, the other swings back
    for side, sh, fwd in ((-1, (104, 196 + by), p["lift_r"]), (1, (196, 196 + by), p["lift_l"])):
        back = p["lift_l"] if side < 0 else p["lift_r"]
        hx = sh[0] + side * (18 + 20 * back) - side * 10 * fwd
        hy = sh[1] + 100 - 90 * fwd - 16 * back
        svg, _, _ = poses.pose_arm("aya", sh, (hx, hy), -side if fwd > 0.3 else side, thumb=side)
        out.append(svg)
    return doc(place(*WARM_AT, "".join(out)))


def warm_radio(i):
    """A portable radio on the floor by the wall, its notes rising in time."""
    x, y = 96, 342
    out = [shape(f"M{x - 44} {y - 30} L{x + 44} {y - 30} Q{x + 50} {y - 30} {x + 50} {y - 24} L{x + 50} {y + 18} "
                 f"Q{x + 50} {y + 24} {x + 44} {y + 24} L{x - 44} {y + 24} Q{x - 50} {y + 24} {x - 50} {y + 18} "
                 f"L{x - 50} {y - 24} Q{x - 50} {y - 30} {x - 44} {y - 30} Z", "#d9543f", 2),
           path(f"M{x - 30} {y - 30} L{x - 24} {y - 52} L{x + 24} {y - 52} L{x + 30} {y - 30}", stroke=OUTLINE,
                sw=4.4),
           path(f"M{x - 30} {y - 30} L{x - 24} {y - 52} L{x + 24} {y - 52} L{x + 30} {y - 30}", stroke="#2f2c42",
                sw=2.2)]
    pulse = 1 + 0.08 * max(0.0, math.cos(TAU * i / 6))
    for cx in (x - 24, x + 24):
        out.append(circle(cx, y - 2, 15 * pulse, "#2f2c42", f'stroke="{OUTLINE}" stroke-width="1.8"'))
        out.append(circle(cx, y - 2, 6 * pulse, "#6b6b80"))
    out.append(rect(x - 8, y - 22, 16, 8, "#fff0c2", 1.5, f'stroke="{OUTLINE}" stroke-width="1.2"'))
    for k in range(2):
        f = (i / N + k / 2) % 1.0
        nx, ny = x - 10 + 40 * f + 8 * math.sin(TAU * f), y - 60 - 80 * f
        op = min(1.0, f * 5, (1 - f) * 4)
        out.append(f'<g opacity="{op:.2f}">' + music_note(nx, ny, 0.9, ["#ffc94a", "#6fb9e0"][k], double=k == 1) +
                   "</g>")
    return doc("".join(out))


# --- aya_mat: sitting alone on the mat, hugging her knees ------------------------------

MAT_AT = (318, 160, 0.62)
SIT = 112   # how far the upper body sinks


def mat_pose(i):
    a = TAU * i / N
    breath = math.sin(a)
    return dict(by=SIT + 1.5 * breath, tilt=-6 + 1.5 * math.sin(a / 2), swing=4 + 2 * breath,
                expr="down", breath=breath)


def mat_body(i):
    p = mat_pose(i)
    by = p["by"]
    out = [poses.back_hair("aya", p["expr"], 0, by, p["tilt"], p["swing"])]
    # jacket and shorts, the hips on the mat behind her knees
    t = poses.aya_torso(shorts=False)
    out.append(f'<g transform="translate(0 {by:.2f})">{t}</g>')
    out.append(shape(f"M88 {392 + SIT * 0.1:.1f} L212 {392 + SIT * 0.1:.1f} L216 440 L84 440 Z", SHORTS, 2))
    # shins standing up in front of her, knees just under the chin
    for s in (-1, 1):
        knee = (150 + s * 20, 292)
        foot = (150 + s * 22, 436)
        out.append(limb(f"M{knee[0]:.1f} {knee[1]:.1f} L{foot[0]:.1f} {foot[1] - 10:.1f}", SKIN, 30))
        out.append(ellipse(knee[0], knee[1] + 2, 17, 14, SKIN, f'stroke="{OUTLINE}" stroke-width="2.2"'))
        out.append(path(f"M{knee[0] - 7:.1f} {knee[1] + 6:.1f} q7 4 14 0", stroke="#f4c7b0", sw=1.6))
        out.append(limb(f"M{foot[0]:.1f} {foot[1] - 24:.1f} L{foot[0]:.1f} {foot[1] - 12:.1f}", "#ffffff", 31))
        out.append(poses.sneaker(foot, s, w=1.05))
    # the head resting above the knees
    out.append(poses.face("aya", p["expr"], 0, by, p["tilt"]))
    return doc(place(*MAT_AT, "".join(out)), _defs(p["expr"]))


def mat_arms(i):
    p = mat_pose(i)
    by = p["by"]
    out = []
    for s in (-1, 1):
        sh = (150 + s * 46, 196 + by + 2)
        hand_at = (150 - s * 12, 352 + p["breath"] * 0.8)
        svg, _, _ = poses.pose_arm("aya", sh, hand_at, s, thumb=-s, hand_ang=(180 if s > 0 else 0) - s * 18)
        out.append(svg)
    return doc(place(*MAT_AT, "".join(out)))


def mat_mats(i):
    """The rolled mats she was putting away, stood up beside her, and a towel."""
    out = []
    for k, (x, c) in enumerate(((486, "#2f6d8f"), (522, "#4a93b3"), (558, "#2f6d8f"))):
        top = 250 + (k % 2) * 8
        out.append(rect(x - 17, top, 34, 368 - top, c, 8, f'stroke="{OUTLINE}" stroke-width="2"'))
        out.append(ellipse(x, top + 4, 15, 5, mix(c, "#ffffff", 0.3), f'stroke="{OUTLINE}" stroke-width="1.6"'))
        out.append(ellipse(x, top + 4, 5, 2, mix(c, "#000000", 0.3)))
        out.append(path(f"M{x - 17} {top + 40} h34 M{x - 17} {top + 80} h34", stroke="#f6ecd8", sw=3))
    # her towel dropped on the mat, the edge lifting a little with her breath
    lift = 1.5 * math.sin(TAU * i / N)
    out.append(shape(f"M186 356 Q210 {346 - lift:.1f} 240 352 L246 368 Q214 372 182 368 Z", "#ffffff", 1.8))
    out.append(path("M190 362 L242 360", stroke="#f4a7b9", sw=3))
    return doc("".join(out))


# --- aya_pair: eight counts, holding the player's hand ----------------------------------

PAIR_AT = (388, 112, 0.64)


def pair_pose(i):
    a = TAU * i / N
    lift_l = 26 * max(0.0, math.sin(a)) ** 1.2
    lift_r = 26 * max(0.0, -math.sin(a)) ** 1.2
    bx = 6 * math.sin(a)
    by = 5 * math.cos(2 * a)
    p = aya.Pose(bx=bx, by=by, tilt=-4 + 3 * math.sin(a), swing=-10 * math.sin(a - 0.9),
                 foot_l=(124 + bx * 0.5, 500 - lift_l), foot_r=(176 + bx * 0.5, 500 - lift_r))
    sl, sr = p.shoulders()
    # screen-left hand held out low towards the player; screen-right hand up in a flourish
    p.hand_l = (sl[0] - 92, sl[1] + 40 + 4 * math.sin(a))
    p.bend_l = 1
    p.hand_r = (sr[0] + 44 + 12 * math.cos(a), sr[1] - 56 + 10 * math.sin(a))
    p.bend_r = -1
    p.expr = "blink" if i == 7 else ("cheer" if i in (0, 6) else "dance")
    return p


def pair_body(i):
    p = pair_pose(i)
    return doc(place(*PAIR_AT, aya.body(p)), aya.defs(p))


def pair_arms(i):
    p = pair_pose(i)
    sl, sr = p.shoulders()
    a1, _, ang = poses.pose_arm("aya", sl, p.hand_l, p.bend_l, kind="open", thumb=-1)
    a2, _, _ = poses.pose_arm("aya", sr, p.hand_r, p.bend_r, kind="open", thumb=1)
    return doc(place(*PAIR_AT, a1 + a2))


def pair_hand(i):
    """The player's hand, in the navy sleeve, holding hers from the left edge."""
    p = pair_pose(i)
    cx, cy, s = PAIR_AT
    hx = cx + (p.hand_l[0] - 150) * s
    hy = cy + (p.hand_l[1] - 108) * s
    body = poses.navy_sleeve((hx - 3, hy + 5), -30, length=420, width=24, kind="fist", thumb=-1, hand_r=8.5)
    return doc(body)


def pair_letter(i):
    """The acceptance letter pinned on the wall, a red stamp and a flower sticker on it."""
    x, y = 436, 222
    sway = 1.2 * math.sin(TAU * i / N)
    g = (poses.paper([(-24, 0), (24, 0), (24 + sway * 0.3, 62), (-24 + sway * 0.3, 62)], "#fffdf5", 5, "#b9ad9c") +
         circle(12, 48, 8, "none", 'stroke="#d9543f" stroke-width="2.4"') + circle(12, 48, 3.4, "#d9543f") +
         path("M-14 10 h28", stroke="#2f3f6b", sw=3) +
         circle(0, 0, 4.6, "#f08a3c", f'stroke="{OUTLINE}" stroke-width="1.4"'))
    glint = ""
    if i in (2, 3, 8, 9):
        glint = twinkle(x + 30, y + 4, 9 if i in (3, 9) else 6)
    return doc(f'<g transform="translate({x} {y}) rotate({2 + sway:.2f})">{g}</g>' + glint)


# --- aya_class: clapping the count for the kids -----------------------------------------

CLASS_AT = (345, 100, 0.62)


def class_pose(i):
    k = i % 3          # a clap every 3 frames: 0 together, 1 opening, 2 wide
    a = TAU * i / N
    bounce = [6, -4, -6][k]
    p = aya.Pose(bx=4 * math.sin(a), by=bounce, tilt=5 * math.sin(a / 1), swing=-8 * math.sin(a),
                 foot_l=(124, 500 - (18 if (i // 3) % 2 == 0 and k else 0)),
                 foot_r=(176, 500 - (18 if (i // 3) % 2 == 1 and k else 0)))
    sl, sr = p.shoulders()
    gap = [0, 30, 46][k]
    hy = sl[1] + 26 - [0, 6, 10][k]
    p.hand_l = (150 + p.bx - 9 - gap, hy)
    p.hand_r = (150 + p.bx + 9 + gap, hy)
    p.bend_l, p.bend_r = 1, -1
    p.expr = "cheer" if k == 0 else "dance"
    return p, k


def class_body(i):
    p, _ = class_pose(i)
    return doc(place(*CLASS_AT, aya.body(p)), aya.defs(p))


def class_arms(i):
    p, k = class_pose(i)
    sl, sr = p.shoulders()
    a1, _, _ = poses.pose_arm("aya", sl, p.hand_l, 1, kind="open", thumb=-1, hand_ang=-70)
    a2, _, _ = poses.pose_arm("aya", sr, p.hand_r, -1, kind="open", thumb=1, hand_ang=-110)
    out = a1 + a2
    if k == 0:   # the clap
        cx, cy = 150 + p.bx, p.hand_l[1] - 18
        out += "".join(path(f"M{cx + math.cos(t) * 18:.1f} {cy + math.sin(t) * 18:.1f} "
                            f"L{cx + math.cos(t) * 30:.1f} {cy + math.sin(t) * 30:.1f}", stroke="#ffc94a", sw=4)
                       for t in (-2.6, -1.9, -1.25, -0.55))
    return doc(place(*CLASS_AT, out))


SHOE_COLOURS = ["#f4a7b9", "#6fb9e0", "#ffd35a", "#7c9a72", "#f08a3c", "#b59ad8", "#d9543f"]


def class_shoes(i):
    """The row of small shoes lined up in front of the mats; one pair hops when it is its turn."""
    out = []
    for k in range(7):
        x = 150 + k * 64
        c = SHOE_COLOURS[k]
        hop = 5 if (i // 2) % 7 == k else 0
        for s in (-1, 1):
            sx, sy = x + s * 11, 368 - hop
            out.append(shape(f"M{sx - 9} {sy} C{sx - 9} {sy - 10} {sx + 9} {sy - 10} {sx + 10} {sy + 1} "
                             f"L{sx + 10} {sy + 6} L{sx - 9} {sy + 6} Z", c, 1.8))
            out.append(path(f"M{sx - 8} {sy + 3} L{sx + 9} {sy + 3}", stroke="#ffffff", sw=2))
    return doc("".join(out))


# --- the dance on the sand and the rehearsal -----------------------------------------------

def dance_footprints(i):
    """Footprints in a circle on the sand, the newest ones appearing as she steps."""
    out = []
    cx, cy, rx, ry = 345, 352, 150, 18
    n = 16
    newest = (i * n) // N
    for k in range(n):
        age = (newest - k) % n
        op = max(0.0, 0.75 - age * 0.045)
        if op <= 0:
            continue
        t = TAU * k / n
        x, y = cx + rx * math.cos(t), cy + ry * math.sin(t)
        rot = math.degrees(math.atan2(ry * math.cos(t), -rx * math.sin(t)))
        off = 4 if k % 2 else -4
        out.append(f'<g transform="translate({x:.1f} {y:.1f}) rotate({rot:.1f}) translate(0 {off})" '
                   f'opacity="{op:.2f}">' + ellipse(0, 0, 7, 3.6, "#d7b27a") + ellipse(8, 0, 3, 2.8, "#d7b27a") +
                   "</g>")
    return doc("".join(out))


REH_AT = (248, 150, 0.5)


def reh_body(i):
    p = aya.dance_pose(i)
    return doc(place(*REH_AT, aya.body(p)), aya.defs(p))


def reh_arms(i):
    p = aya.dance_pose(i)
    return doc(place(*REH_AT, aya.arms(p)))


def reh_ribbon(i):
    import sets
    return doc(place(*REH_AT, sets.ribbon_svg(i)))


def reh_lanterns(i):
    """A string of paper lanterns over the sand, swaying, and the first star coming out."""
    out = []
    x0, y0, x1, y1, sag = -10, 40, 700, 62, 34
    pts = []
    for k in range(41):
        t = k / 40
        pts.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * t + sag * 4 * t * (1 - t)))
    out.append(path("M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in pts), stroke="#3b3463", sw=1.6))
    for k in range(2, 40, 5):
        x, y = pts[k]
        sw_ = 4 * math.sin(TAU * i / N + k * 0.5)
        red = (k // 5) % 2 == 0
        g = (ellipse(0, 15, 24, 24, "#ffd98a", 'opacity="0.25"') +
             path("M0 0 L0 4", stroke=OUTLINE, sw=1.6) +
             shape("M-9 6 Q-13 15 -9 24 L9 24 Q13 15 9 6 Z", "#e8604a" if red else "#fff0c2", 1.6) +
             rect(-6, 4, 12, 3, "#2f2c42") + rect(-6, 23, 12, 3, "#2f2c42") +
             path("M-10 15 h20", stroke="#ffb070" if red else "#e8c27a", sw=1.2))
        out.append(f'<g transform="translate({x:.1f} {y:.1f}) rotate({sw_:.1f})">{g}</g>')
    v = 0.6 + 0.4 * math.sin(TAU * i / N)
    out.append(twinkle(560, 118, 9 + 4 * v, fill="#fffbe6", edge="#ffe08a"))
    return doc("".join(out))


def layers():
    out = []

    def add(set_, layer, fn, bg):
        out.append(dict(set=set_, layer=layer, frames=N, fps=10, loop=True, draw=fn, contact_bg=bg))

    add("aya_warmup", "body", warm_body, "bg_gym")
    add("aya_warmup", "arms", warm_arms, "bg_gym")
    add("aya_warmup", "radio", warm_radio, "bg_gym")
    add("aya_mat", "body", mat_body, "bg_gym")
    add("aya_mat", "arms", mat_arms, "bg_gym")
    add("aya_mat", "mats", mat_mats, "bg_gym")
    add("aya_pair", "body", pair_body, "bg_gym")
    add("aya_pair", "arms", pair_arms, "bg_gym")
    add("aya_pair", "hand", pair_hand, "bg_gym")
    add("aya_pair", "letter", pair_letter, "bg_gym")
    add("aya_class", "body", class_body, "bg_gym")
    add("aya_class", "arms", class_arms, "bg_gym")
    add("aya_class", "shoes", class_shoes, "bg_gym")
    add("aya_dance", "footprints", dance_footprints, "bg_beach")
    add("aya_rehearsal", "body", reh_body, "bg_beach_evening")
    add("aya_rehearsal", "arms", reh_arms, "bg_beach_evening")
    add("aya_rehearsal", "ribbon", reh_ribbon, "bg_beach_evening")
    add("aya_rehearsal", "lanterns", reh_lanterns, "bg_beach_evening")
    return out
