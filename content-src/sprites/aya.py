"""Aya posed for the dance scenes and the training sheets."""

import math

import poses
from figure import (OUTLINE, SKIN, SKIN_SHADE, arm, aya_back, circle, ellipse, head_defs, head_front,
                    leg, path, shape)

ORANGE, ORANGE_D = "#f08a3c", "#cf6a22"
SHORTS = "#2f3f6b"


class Pose:
    def __init__(self, **kw):
        self.bx = 0.0          # body shift
        self.by = 0.0
        self.tilt = 0.0        # head tilt, degrees
        self.swing = 0.0       # ponytail swing, degrees
        self.expr = "dance"
        self.hand_l = (70, 250)   # screen-left hand (her right)
        self.hand_r = (230, 250)  # screen-right hand
        self.bend_l = -1
        self.bend_r = 1
        self.foot_l = (124, 500)
        self.foot_r = (176, 500)
        self.legs = True
        self.mitts = False
        self.__dict__.update(kw)

    def shoulders(self):
        return (104 + self.bx, 196 + self.by), (196 + self.bx, 196 + self.by)


def defs(p):
    return head_defs("aya", p.expr)


def body(p):
    bx, by = p.bx, p.by
    out = [f'<g transform="translate({bx:.2f} {by:.2f})">'
           f'<g transform="translate(50 8) rotate({p.tilt:.2f} 100 140)">{aya_back(p.expr, p.swing)}</g></g>']
    if p.legs:
        for hip, foot, bend in (((128 + bx, 318 + by), p.foot_l, 1), ((172 + bx, 318 + by), p.foot_r, -1)):
            svg, _ = leg(hip, foot, bend=bend)
            out.append(svg)
    t = [shape("M140 136 L160 136 L161 176 L139 176 Z", SKIN, 2),
         path("M140 150 Q150 158 160 150 L160 142 L140 142 Z", SKIN_SHADE),
         shape("M96 292 L204 292 L210 346 L160 346 L150 326 L140 346 L90 346 Z", SHORTS, 2),
         path("M96 338 L138 338 M162 338 L206 338", stroke="#f6ecd8", sw=2),
         shape("M94 194 C98 178 116 170 136 168 L164 168 C184 170 202 178 206 194 "
               "L208 298 C190 304 110 304 92 298 Z", ORANGE, 2),
         shape("M136 168 L150 204 L164 168 Z", "#ffffff", 1.8),
         path("M150 204 L150 300", stroke=ORANGE_D, sw=2.2),
         path("M93 290 C110 296 190 296 207 290", stroke=ORANGE_D, sw=5)]
    for s in (-1, 1):
        t.append(shape(f"M{150 + s * 14} 166 L{150 + s * 24} 170 L{150 + s * 14} 194 L{150 + s * 7} 176 Z",
                       ORANGE_D, 1.6))
    t.append(path("M140 172 Q150 214 160 172", stroke="#3d4f7a", sw=1.6))
    t.append(circle(150, 212, 4, "#c9ced8", f'stroke="{OUTLINE}" stroke-width="1.4"'))
    out.append(f'<g transform="translate({bx:.2f} {by:.2f})">{"".join(t)}</g>')
    out.append(head_front("aya", p.expr, 150 + bx, 108 + by, p.tilt))
    return "".join(out)


def mitt(x, y, ang, s=1.0):
    return (f'<g transform="translate({x:.1f} {y:.1f}) rotate({ang:.1f}) scale({s:.3f})">'
            + shape("M-24 -30 Q-28 0 -22 26 Q0 36 22 26 Q28 0 24 -30 Q0 -40 -24 -30 Z", "#d9543f", 2.2)
            + ellipse(0, -2, 15, 19, "#fff6e3", f'stroke="{OUTLINE}" stroke-width="1.6"')
            + ellipse(0, -2, 7, 9, "#f08a3c")
            + path("M-22 20 Q0 30 22 20", stroke="#2f3f6b", sw=5)
            + "</g>")


def arms(p, mitt_angles=(0, 0), mitt_scale=1.0):
    """Both arms in the track-jacket sleeves (white stripe, cuff, drawn fists)."""
    sl, sr = p.shoulders()
    out = []
    for sh, hand, bend, ang, thumb in ((sl, p.hand_l, p.bend_l, mitt_angles[0], -1),
                                       (sr, p.hand_r, p.bend_r, mitt_angles[1], 1)):
        svg, _, _ = poses.pose_arm("aya", sh, hand, bend, thumb=thumb, draw_hand=not p.mitts)
        out.append(svg)
        if p.mitts:
            out.append(mitt(hand[0], hand[1] - 6, ang, mitt_scale))
    return "".join(out)


def hand_angle(p, right=True):
    """Direction of the forearm of one hand (degrees), as the arms layer draws it."""
    sl, sr = p.shoulders()
    sh, hand, bend = (sr, p.hand_r, p.bend_r) if right else (sl, p.hand_l, p.bend_l)
    return poses.pose_arm("aya", sh, hand, bend)[2]


def dance_pose(i, n=12):
    """Bounce step: the screen-right foot lands on frame 0, the screen-left foot on frame n/2."""
    a = 2 * math.pi * i / n
    lift_r = 34 * max(0.0, -math.sin(a)) ** 1.2   # frames 7..11 in the air, lands on 0
    lift_l = 34 * max(0.0, math.sin(a)) ** 1.2    # frames 1..5 in the air, lands on 6
    bx = 9 * math.sin(a)                           # weight over the standing foot
    by = 6 * math.cos(2 * a)
    p = Pose(bx=bx, by=by, tilt=5 * math.sin(a), swing=-12 * math.sin(a - 0.9),
             foot_l=(126 + bx * 0.5, 500 - lift_l), foot_r=(174 + bx * 0.5, 500 - lift_r))
    # screen-left arm pumps up and down; screen-right arm (ribbon) circles
    sl, sr = p.shoulders()
    up = 0.5 + 0.5 * math.cos(a)
    p.hand_l = (sl[0] - 58 - 10 * math.sin(a), sl[1] + 44 - 120 * up)
    p.bend_l = 1 if up > 0.45 else -1
    c = (sr[0] + 58, sr[1] - 34)
    p.hand_r = (c[0] + 40 * math.cos(a + 0.6), c[1] + 34 * math.sin(a + 0.6))
    p.bend_r = -1
    p.expr = "blink" if i == n - 2 else "dance"
    return p


def ribbon_tip(i, n=12):
    """Tip of the ribbon stick at (fractional) frame i."""
    p = dance_pose(i, n)
    sr = p.shoulders()[1]
    hx, hy = p.hand_r
    vx, vy = hx - (sr[0] + 20), hy - (sr[1] + 10)
    d = math.hypot(vx, vy) or 1
    return (hx, hy), (hx + vx / d * 40, hy + vy / d * 40)
