"""Reusable drawings: glossy faces, panels, soft shadows, sparkles and the salon's motifs.

Each function draws into an Svg at a given box, so a screen composes a background from them and
a family of items is one function called with a table of colours.
"""

import math

from . import palette as P
from .svg import (Rng, Svg, heart_d, num, rounded_rect_d, slim_sparkle_d, sparkle_d,
                  star_points)


# -- light and shade ---------------------------------------------------------------------------
def soft_shadow(s, x, y, w, h, r, steps=5, spread=2.5, opacity=0.09, color="#0a0420"):
    """A blurred-looking shadow: rounded rects growing outward, each faint, stacked."""
    for i in range(steps, 0, -1):
        e = i * spread
        s.path(rounded_rect_d(x - e, y - e, w + 2 * e, h + 2 * e, r + e), fill=color,
               fill_opacity=opacity)


def glow(s, cx, cy, rx, ry, color, opacity=0.7):
    s.ellipse(cx, cy, rx, ry, fill=s.radial([(0, color, opacity), (0.55, color, opacity * 0.35),
                                             (1, color, 0)], cx, cy, rx, 1, ry / rx))


def sparkle(s, cx, cy, r, color="#ffffff", opacity=1.0, halo=True):
    if halo:
        s.circle(cx, cy, r * 0.9, fill=s.radial([(0, color, 0.55 * opacity), (1, color, 0)],
                                                cx, cy, r * 0.9))
    s.path(sparkle_d(cx, cy, r), fill=color, fill_opacity=opacity if opacity != 1 else None)


def twinkle_star(s, cx, cy, r, color):
    """A large twinkle: slim rays in `color` round a small white heart, in a soft halo (the
    plain sparkle's broad rays read as a blot at this size)."""
    s.circle(cx, cy, r * 0.7, fill=s.radial([(0, color, 0.6), (1, color, 0)], cx, cy, r * 0.7))
    s.path(slim_sparkle_d(cx, cy, r, 0.08), fill=color)
    s.path(slim_sparkle_d(cx, cy, r * 0.5, 0.12), fill="#ffffff")


def star(s, cx, cy, r, fill, inner=0.45, **attrs):
    s.polygon(star_points(cx, cy, r, r * inner), fill=fill, **attrs)


def starfield(s, w, h, seed, count=70, top=0, bottom=None, twinkles=8):
    rng = Rng(seed)
    bottom = h if bottom is None else bottom
    for _ in range(count):
        x, y = rng.uniform(0, w), rng.uniform(top, bottom)
        r = rng.uniform(0.5, 1.7)
        s.circle(x, y, r, fill=rng.choice(["#ffffff", "#ffe9a8", "#ffd0f0"]),
                 fill_opacity=round(rng.uniform(0.35, 0.95), 2))
    for _ in range(twinkles):
        x, y = rng.uniform(20, w - 20), rng.uniform(top + 10, bottom - 10)
        sparkle(s, x, y, rng.uniform(4, 8), rng.choice(["#ffffff", "#fff0b8"]))


def bokeh(s, w, h, seed, count=18, top=0, bottom=None):
    rng = Rng(seed)
    bottom = h if bottom is None else bottom
    for _ in range(count):
        x, y = rng.uniform(0, w), rng.uniform(top, bottom)
        r = rng.uniform(8, 26)
        c = rng.choice(["#ff6fc0", "#ffd45e", "#b57bff", "#ff9ad5"])
        a = rng.uniform(0.18, 0.4)
        s.circle(x, y, r, fill=s.radial([(0, c, a), (0.7, c, a * 0.7), (1, c, 0)], x, y, r))


def sky(s, w, h, stops=None, glow_at=None):
    stops = stops or [(0, P.SKY[0]), (0.35, P.SKY[1]), (0.62, P.SKY[2]), (0.85, P.SKY[3]),
                      (1, P.SKY[4])]
    s.rect(0, 0, w, h, fill=s.vertical(stops, 0, h))
    if glow_at:
        gx, gy, gr = glow_at
        glow(s, gx, gy, gr, gr * 0.6, "#ff4fb0", 0.45)


def spotlight(s, x, y, angle, length, spread, color="#fff3d6", opacity=0.32):
    """A cone of light from (x, y) pointing `angle` degrees clockwise from straight down."""
    a = math.radians(angle)
    dx, dy = math.sin(-a), math.cos(a)
    ex, ey = x + dx * length, y + dy * length
    px, py = -dy, dx
    half = spread / 2
    poly = [(x - px * 6, y - py * 6), (x + px * 6, y + py * 6),
            (ex + px * half, ey + py * half), (ex - px * half, ey - py * half)]
    s.polygon(poly, fill=s.linear([(0, color, opacity), (0.7, color, opacity * 0.35),
                                   (1, color, 0)], x, y, ex, ey))


def moon(s, cx, cy, r):
    glow(s, cx, cy, r * 2.6, r * 2.6, "#ffe9c0", 0.35)
    d = (f"M{num(cx)},{num(cy - r)} A{num(r)},{num(r)} 0 0 0 {num(cx)},{num(cy + r)} "
         f"A{num(r * 1.25)},{num(r * 1.25)} 0 0 1 {num(cx)},{num(cy - r)} Z")
    s.path(d, fill=s.radial([(0, "#fffbe8"), (0.7, "#ffe9a8"), (1, "#f2c860")], cx - r * 0.4,
                            cy - r * 0.2, r * 1.2))


# -- faces -------------------------------------------------------------------------------------
def rim_paint(s, y0, y1):
    return s.vertical(P.GOLD_RIM, y0, y1)


def glossy_body(s, x, y, w, h, r, pal, rim=3, shine=True):
    """Gold rim, a body in the palette's three tones, a bottom glow and a top gloss."""
    s.path(rounded_rect_d(x, y, w, h, r), fill=rim_paint(s, y, y + h))
    bx, by, bw, bh, br = x + rim, y + rim, w - 2 * rim, h - 2 * rim, max(r - rim, 0)
    s.path(rounded_rect_d(bx, by, bw, bh, br),
           fill=s.vertical([(0, pal["light"]), (0.5, pal["base"]), (1, pal["dark"])], by,
                           by + bh))
    glow(s, x + w / 2, by + bh * 0.8, bw * 0.38, bh * 0.22, pal["light"], 0.55)
    gh = bh * 0.46
    s.path(rounded_rect_d(bx + bh * 0.12, by + 2, bw - bh * 0.24, gh, max(br - 2, 0)),
           fill=s.vertical([(0, "#ffffff", 0.7), (1, "#ffffff", 0.06)], by, by + gh))
    if shine:
        sparkle(s, bx + min(bw * 0.12, br * 0.9) + 4, by + bh * 0.28, min(bh * 0.17, 8),
                halo=False)


def halo(s, x, y, w, h, r, color="#ffe9a0", steps=5, spread=None, opacity=0.2):
    """A bright rim of light following a rounded box: the look of a highlighted control."""
    spread = spread or 2.0
    soft_shadow(s, x, y, w, h, r, steps=steps, spread=spread, opacity=opacity, color=color)


def pill_face(name, w, h, pal, margin=10, lit=False, radius=None):
    """A glossy button body of w x h inside a margin that holds its shadow (and glow)."""
    s = Svg(name, w + 2 * margin, h + 2 * margin)
    r = h / 2 if radius is None else radius
    x, y = margin, margin
    if lit:
        halo(s, x, y, w, h, r, steps=5, spread=margin / 5, opacity=0.22)
    else:
        soft_shadow(s, x, y + 4, w, h, r, steps=4, spread=min(2, margin / 4), opacity=0.12)
    glossy_body(s, x, y, w, h, r, pal)
    if lit:
        s.path(rounded_rect_d(x + 1.5, y + 1.5, w - 3, h - 3, max(r - 1.5, 0)), fill="none",
               stroke="#ffffff", stroke_width=2, stroke_opacity=0.9)
        sparkle(s, x + w - r * 0.7, y + 4, 8)
        sparkle(s, x + r * 0.5, y + h - 3, 6, "#fff0b8")
    return s


def round_face(name, d, pal, margin=6, lit=False, icon=None):
    """A glossy disc; `icon(s, cx, cy, d)` draws the picture on it."""
    s = Svg(name, d + 2 * margin, d + 2 * margin)
    c = margin + d / 2
    if lit:
        for i in range(5, 0, -1):
            s.circle(c, c, d / 2 + i * margin / 5, fill="#ffe9a0", fill_opacity=0.22)
    else:
        for i in range(4, 0, -1):
            s.circle(c, c + 3, d / 2 + i * min(1.5, margin / 4), fill="#0a0420",
                     fill_opacity=0.12)
    s.circle(c, c, d / 2, fill=rim_paint(s, c - d / 2, c + d / 2))
    if lit:
        s.circle(c, c, d / 2 - 1.2, fill="none", stroke="#ffffff", stroke_width=2,
                 stroke_opacity=0.9)
    ri = d / 2 - 3
    s.circle(c, c, ri, fill=s.vertical([(0, pal["light"]), (0.5, pal["base"]),
                                        (1, pal["dark"])], c - ri, c + ri))
    glow(s, c, c + ri * 0.55, ri * 0.7, ri * 0.35, pal["light"], 0.5)
    s.ellipse(c, c - ri * 0.45, ri * 0.7, ri * 0.42,
              fill=s.vertical([(0, "#ffffff", 0.7), (1, "#ffffff", 0.05)], c - ri * 0.87,
                              c - ri * 0.03))
    if icon:
        icon(s, c, c, d)
    return s


def panel(s, x, y, w, h, r=26, body=("#4a1d8f", "#2a0f63", "#1a0a45"), rim=4):
    soft_shadow(s, x, y + 8, w, h, r, steps=6, spread=3, opacity=0.1)
    s.path(rounded_rect_d(x, y, w, h, r), fill=rim_paint(s, y, y + h))
    bx, by, bw, bh = x + rim, y + rim, w - 2 * rim, h - 2 * rim
    s.path(rounded_rect_d(bx, by, bw, bh, r - rim),
           fill=s.vertical([(0, body[0]), (0.5, body[1]), (1, body[2])], by, by + bh))
    glow(s, x + w / 2, by + 10, bw * 0.45, 60, "#ff5fb8", 0.35)
    s.path(rounded_rect_d(bx + 6, by + 6, bw - 12, bh - 12, r - rim - 4), fill="none",
           stroke="#ffd45e", stroke_width=1.5, stroke_opacity=0.45)


def ribbon(s, x, y, w, h, pal=P.PINK, tail=26):
    """A banner with folded tails; its face spans x..x+w."""
    fold = h * 0.3
    for side in (-1, 1):
        if side < 0:
            bx = x - tail + 6
            pts_ = [(x + 6, y + fold), (bx, y + fold), (bx + 12, y + fold + h / 2),
                    (bx, y + fold + h), (x + 6, y + fold + h)]
        else:
            bx = x + w + tail - 6
            pts_ = [(x + w - 6, y + fold), (bx, y + fold), (bx - 12, y + fold + h / 2),
                    (bx, y + fold + h), (x + w - 6, y + fold + h)]
        s.polygon(pts_, fill=pal["dark"])
        fx = x + 6 if side < 0 else x + w - 6
        s.polygon([(fx, y + h), (fx, y + h + fold), (fx - side * 10, y + h)],
                  fill=P.darken(pal["dark"], 0.35))
    s.path(f"M{num(x)},{num(y)} Q{num(x + w / 2)},{num(y - h * 0.18)} {num(x + w)},{num(y)} "
           f"L{num(x + w)},{num(y + h)} Q{num(x + w / 2)},{num(y + h - h * 0.18)} {num(x)},"
           f"{num(y + h)} Z",
           fill=s.vertical([(0, pal["light"]), (0.45, pal["base"]), (1, pal["dark"])], y, y + h))
    s.path(f"M{num(x + 4)},{num(y + 4)} Q{num(x + w / 2)},{num(y - h * 0.18 + 4)} "
           f"{num(x + w - 4)},{num(y + 4)}", fill="none", stroke="#ffffff", stroke_width=2,
           stroke_opacity=0.55)


# -- salon motifs ------------------------------------------------------------------------------
def tiara(s, cx, y, w, h, gem="#ff4fa8"):
    """A gold tiara whose band's bottom centre is at (cx, y + h)."""
    x0 = cx - w / 2
    peaks = [(0.0, 0.55), (0.16, 0.35), (0.32, 0.15), (0.5, 0.0), (0.68, 0.15), (0.84, 0.35),
             (1.0, 0.55)]
    d = f"M{num(x0)},{num(y + h)}"
    d += f" Q{num(cx)},{num(y + h * 0.78)} {num(x0 + w)},{num(y + h)}"
    d += f" L{num(x0 + w)},{num(y + h * peaks[-1][1])}"
    for i in range(len(peaks) - 2, -1, -1):
        px, py = peaks[i]
        nx = peaks[i + 1][0]
        mx = x0 + w * (px + nx) / 2
        d += f" Q{num(mx)},{num(y + h * 0.62)} {num(x0 + w * px)},{num(y + h * py)}"
    d += " Z"
    s.path(d, fill=s.vertical([(0, P.GOLD_LIGHT), (0.5, P.GOLD), (1, P.GOLD_DARK)], y, y + h),
           stroke=P.GOLD_DARK, stroke_width=1.5, stroke_linejoin="round")
    s.path(f"M{num(x0 + 4)},{num(y + h - 5)} Q{num(cx)},{num(y + h * 0.78 - 5)} "
           f"{num(x0 + w - 4)},{num(y + h - 5)}", fill="none", stroke="#fff6c8",
           stroke_width=2, stroke_opacity=0.8)
    for px, py in peaks[1:-1]:
        gx, gy = x0 + w * px, y + h * py
        r = h * (0.11 if px == 0.5 else 0.075)
        s.circle(gx, gy, r, fill=s.radial([(0, "#ffffff"), (0.35, P.lighten(gem, 0.3)),
                                           (1, gem)], gx - r * 0.3, gy - r * 0.3, r * 1.3),
                 stroke="#fff1b0", stroke_width=1)
    r = h * 0.16
    s.path(heart_d(cx, y + h * 0.62, r), fill=s.radial([(0, "#ffd0ea"), (1, gem)], cx,
                                                       y + h * 0.55, r * 1.4),
           stroke="#fff1b0", stroke_width=1)
    sparkle(s, cx, y - h * 0.05, h * 0.28, halo=True)


def lipstick(s, x, y, h, color="#e8196e"):
    """An open lipstick standing with its base's left edge at x and top at y; width h*0.34."""
    w = h * 0.34
    tube_y = y + h * 0.36
    s.path(f"M{num(x + w * 0.2)},{num(tube_y)} L{num(x + w * 0.2)},{num(y + h * 0.16)} "
           f"Q{num(x + w * 0.2)},{num(y + h * 0.06)} {num(x + w * 0.8)},{num(y)} "
           f"L{num(x + w * 0.8)},{num(tube_y)} Z",
           fill=s.linear([(0, P.lighten(color, 0.35)), (0.5, color),
                          (1, P.darken(color, 0.3))], x + w * 0.2, 0, x + w * 0.8, 0))
    s.rect(x + w * 0.1, tube_y, w * 0.8, h * 0.12,
           fill=s.linear([(0, "#fff1b0"), (0.5, "#f2b83a"), (1, "#a8640a")], x, 0, x + w, 0))
    s.path(rounded_rect_d(x, tube_y + h * 0.12, w, h - (tube_y - y) - h * 0.12, w * 0.12),
           fill=s.linear([(0, "#5b1f7a"), (0.35, "#b06ad8"), (0.6, "#6a2590"),
                          (1, "#2c0a45")], x, 0, x + w, 0))
    s.rect(x + w * 0.18, tube_y + h * 0.16, w * 0.12, h * 0.36, r=w * 0.06, fill="#ffffff",
           fill_opacity=0.4)


def hand_mirror(s, cx, cy, r, rot=0):
    with s.group(transform=f"rotate({num(rot)} {num(cx)} {num(cy)})"):
        s.rect(cx - r * 0.16, cy + r * 0.9, r * 0.32, r * 1.25, r=r * 0.14,
               fill=s.linear([(0, "#fff1b0"), (0.5, "#f2b83a"), (1, "#a8640a")], cx - r * 0.16,
                             0, cx + r * 0.16, 0))
        s.circle(cx, cy, r, fill=rim_paint(s, cy - r, cy + r))
        s.circle(cx, cy, r * 0.84, fill=s.vertical([(0, "#e9f4ff"), (0.5, "#b9c9ff"),
                                                    (1, "#8a78d8")], cy - r, cy + r))
        s.path(f"M{num(cx - r * 0.55)},{num(cy - r * 0.1)} L{num(cx - r * 0.1)},"
               f"{num(cy - r * 0.6)} L{num(cx + r * 0.1)},{num(cy - r * 0.5)} "
               f"L{num(cx - r * 0.45)},{num(cy + r * 0.08)} Z", fill="#ffffff",
               fill_opacity=0.75)
        for a in range(0, 360, 45):
            t = math.radians(a)
            s.circle(cx + math.cos(t) * r * 0.92, cy + math.sin(t) * r * 0.92, r * 0.07,
                     fill="#ff6fb8")


def gown(s, cx, top, h, colors=("#ff7cc4", "#e8238a", "#8e0c52"), form=True):
    """A ball gown on a dress form, standing on its base at top + h."""
    w = h * 0.62
    neck_y = top + h * 0.02
    waist_y = top + h * 0.33
    hem_y = top + h * 0.8
    if form:
        s.rect(cx - 3, hem_y - 4, 6, h * 0.17, fill="#c9a04a")
        s.ellipse(cx, top + h * 0.985, w * 0.2, h * 0.02, fill="#8a6420")
        s.rect(cx - h * 0.014, neck_y, h * 0.028, h * 0.06, fill="#b8903e")
        s.ellipse(cx, neck_y, h * 0.035, h * 0.03, fill=s.radial([(0, "#f0d080"), (1, "#a87a2a")],
                                                                 cx - 2, neck_y - 2, h * 0.04))
    torso = (f"M{num(cx - h * 0.1)},{num(neck_y + h * 0.04)} "
             f"Q{num(cx)},{num(neck_y + h * 0.075)} {num(cx + h * 0.1)},{num(neck_y + h * 0.04)} "
             f"Q{num(cx + h * 0.115)},{num(neck_y + h * 0.16)} {num(cx + h * 0.06)},{num(waist_y)} "
             f"L{num(cx - h * 0.06)},{num(waist_y)} "
             f"Q{num(cx - h * 0.115)},{num(neck_y + h * 0.16)} {num(cx - h * 0.1)},"
             f"{num(neck_y + h * 0.04)} Z")
    s.path(torso, fill=s.linear([(0, colors[2]), (0.45, colors[0]), (1, colors[2])],
                                cx - h * 0.11, 0, cx + h * 0.11, 0))
    skirt = (f"M{num(cx - h * 0.06)},{num(waist_y)} L{num(cx + h * 0.06)},{num(waist_y)} "
             f"C{num(cx + w * 0.2)},{num(waist_y + h * 0.2)} {num(cx + w * 0.55)},"
             f"{num(hem_y - h * 0.1)} {num(cx + w * 0.5)},{num(hem_y)} "
             f"Q{num(cx + w * 0.25)},{num(hem_y + h * 0.05)} {num(cx)},{num(hem_y + h * 0.02)} "
             f"Q{num(cx - w * 0.25)},{num(hem_y + h * 0.05)} {num(cx - w * 0.5)},{num(hem_y)} "
             f"C{num(cx - w * 0.55)},{num(hem_y - h * 0.1)} {num(cx - w * 0.2)},"
             f"{num(waist_y + h * 0.2)} {num(cx - h * 0.06)},{num(waist_y)} Z")
    s.path(skirt, fill=s.linear([(0, colors[2]), (0.3, colors[1]), (0.5, colors[0]),
                                 (0.7, colors[1]), (1, colors[2])], cx - w / 2, 0, cx + w / 2, 0))
    for f in (-0.28, -0.1, 0.1, 0.28):
        s.path(f"M{num(cx + f * h * 0.15)},{num(waist_y + 4)} Q{num(cx + f * w * 0.6)},"
               f"{num(waist_y + h * 0.25)} {num(cx + f * w * 1.1)},{num(hem_y)}", fill="none",
               stroke="#ffffff", stroke_width=1.2, stroke_opacity=0.28)
    s.path(f"M{num(cx - h * 0.07)},{num(waist_y - 2)} L{num(cx + h * 0.07)},{num(waist_y - 2)} "
           f"L{num(cx + h * 0.065)},{num(waist_y + h * 0.025)} L{num(cx - h * 0.065)},"
           f"{num(waist_y + h * 0.025)} Z", fill=P.GOLD)
    rng = Rng(int(cx * 7 + top))
    for _ in range(9):
        t = rng.uniform(0.15, 0.95)
        px = cx + rng.uniform(-0.45, 0.45) * w * t
        py = waist_y + (hem_y - waist_y) * t
        sparkle(s, px, py, rng.uniform(2.5, 4.5), "#fff6d0", halo=False)


def crown(s, cx, y, w, h, gem="#ff4fa8"):
    x0 = cx - w / 2
    pts_ = [(x0, y + h), (x0 - w * 0.04, y + h * 0.25), (x0 + w * 0.25, y + h * 0.55),
            (cx, y), (x0 + w * 0.75, y + h * 0.55), (x0 + w * 1.04, y + h * 0.25),
            (x0 + w, y + h)]
    s.polygon(pts_, fill=s.vertical([(0, P.GOLD_LIGHT), (0.55, P.GOLD), (1, P.GOLD_DARK)], y,
                                    y + h), stroke=P.GOLD_DARK, stroke_width=1.5,
              stroke_linejoin="round")
    s.rect(x0 - 2, y + h * 0.82, w + 4, h * 0.22, r=h * 0.05,
           fill=s.vertical([(0, "#fff1b0"), (1, P.GOLD_DARK)], y + h * 0.82, y + h * 1.04))
    for px, py in ((x0 - w * 0.04, y + h * 0.25), (cx, y), (x0 + w * 1.04, y + h * 0.25)):
        s.circle(px, py, h * 0.09, fill="#fff1b0", stroke=P.GOLD_DARK, stroke_width=1)
    for i, gx in enumerate((x0 + w * 0.2, cx, x0 + w * 0.8)):
        r = h * (0.11 if i == 1 else 0.08)
        s.circle(gx, y + h * 0.93, r, fill=gem if i != 1 else "#8a3dff")


def padlock(s, cx, cy, size, color=P.GOLD):
    w, h = size, size * 0.78
    s.path(f"M{num(cx - w * 0.3)},{num(cy)} L{num(cx - w * 0.3)},{num(cy - h * 0.35)} "
           f"A{num(w * 0.3)},{num(w * 0.3)} 0 0 1 {num(cx + w * 0.3)},{num(cy - h * 0.35)} "
           f"L{num(cx + w * 0.3)},{num(cy)}", fill="none", stroke="#d9d2ee",
           stroke_width=size * 0.12, stroke_linecap="round")
    s.rect(cx - w / 2, cy - h * 0.05, w, h * 0.8, r=size * 0.12,
           fill=s.vertical([(0, P.GOLD_LIGHT), (0.5, color), (1, P.GOLD_DARK)], cy, cy + h))
    s.circle(cx, cy + h * 0.3, size * 0.09, fill="#5a3300")
    s.rect(cx - size * 0.035, cy + h * 0.3, size * 0.07, h * 0.22, fill="#5a3300")


# -- icons -------------------------------------------------------------------------------------
def speaker(s, cx, cy, d, muted):
    u = d / 54
    cx -= 5 * u
    body = [(cx - 11 * u, cy - 6 * u), (cx - 4 * u, cy - 6 * u), (cx + 5 * u, cy - 14 * u),
            (cx + 5 * u, cy + 14 * u), (cx - 4 * u, cy + 6 * u), (cx - 11 * u, cy + 6 * u)]
    s.polygon([(x, y + 1.5 * u) for x, y in body], fill="#1a0636", fill_opacity=0.35)
    s.polygon(body, fill="#ffffff", stroke="#ffffff", stroke_width=2 * u,
              stroke_linejoin="round")
    if muted:
        cross(s, cx + 15 * u, cy, 5.5 * u, "#ff2d55", 4.5 * u)
        return
    for r, o in ((7, 1), (13, 0.8)):
        k = r * u * 0.72
        s.path(f"M{num(cx + 5 * u + k)},{num(cy - k)} A{num(r * u)},{num(r * u)} 0 0 1 "
               f"{num(cx + 5 * u + k)},{num(cy + k)}", fill="none", stroke=P.GOLD_LIGHT,
               stroke_width=3.2 * u, stroke_linecap="round", stroke_opacity=o if o != 1 else None)


def back_arrow(s, cx, cy, d):
    u = d / 60
    d_ = (f"M{num(cx - 14 * u)},{num(cy)} L{num(cx + 1 * u)},{num(cy - 14 * u)} "
          f"L{num(cx + 1 * u)},{num(cy - 6 * u)} L{num(cx + 14 * u)},{num(cy - 6 * u)} "
          f"L{num(cx + 14 * u)},{num(cy + 6 * u)} L{num(cx + 1 * u)},{num(cy + 6 * u)} "
          f"L{num(cx + 1 * u)},{num(cy + 14 * u)} Z")
    with s.group(transform=f"translate(0 {num(2 * u)})"):
        s.path(d_, fill="#4a0830", fill_opacity=0.35)
    s.path(d_, fill="#ffffff", stroke="#ffffff", stroke_width=2 * u, stroke_linejoin="round")


def cross(s, cx, cy, r, color, width):
    for a, b in (((-1, -1), (1, 1)), ((1, -1), (-1, 1))):
        s.line(cx + a[0] * r, cy + a[1] * r, cx + b[0] * r, cy + b[1] * r, stroke=color,
               stroke_width=width, stroke_linecap="round")


def berry_emblem(s, cx, cy, r):
    """Glowberry Games' mark: a glossy berry with a star-shaped leaf crown and a twinkle."""
    s.circle(cx, cy + r * 0.12, r * 1.15, fill=s.radial([(0, "#ff7fd0", 0.55), (1, "#ff7fd0", 0)],
                                                         cx, cy, r * 1.15))
    s.circle(cx, cy + r * 0.12, r * 0.82, fill=s.radial([(0, "#ff8fd0"), (0.55, "#d4157a"),
                                                         (1, "#6a0a5a")], cx - r * 0.3,
                                                        cy - r * 0.2, r * 1.1))
    for i, (dx, dy) in enumerate(((-0.35, -0.05), (0.3, -0.02), (-0.05, 0.35), (0.35, 0.38),
                                  (-0.4, 0.38), (0, -0.1), (0.05, 0.7))):
        px, py = cx + dx * r, cy + r * 0.12 + dy * r
        s.circle(px, py, r * 0.09, fill="#ffffff", fill_opacity=0.45 if i % 2 else 0.3)
    star(s, cx, cy - r * 0.72, r * 0.5, s.vertical([(0, "#b6ff9a"), (1, "#2e9e4a")],
                                                    cy - r * 1.2, cy - r * 0.4), inner=0.5)
    s.ellipse(cx - r * 0.3, cy - r * 0.15, r * 0.22, r * 0.13, fill="#ffffff", fill_opacity=0.7)
    sparkle(s, cx + r * 0.62, cy - r * 0.45, r * 0.38, halo=False)


# The publisher's other games, drawn as square app icons. Each entry: background, picture.
def _cupcake(s, x, y, z):
    cx = x + z / 2
    s.path(f"M{num(x + z * 0.26)},{num(y + z * 0.52)} L{num(x + z * 0.74)},{num(y + z * 0.52)} "
           f"L{num(x + z * 0.66)},{num(y + z * 0.86)} L{num(x + z * 0.34)},{num(y + z * 0.86)} Z",
           fill=s.linear([(0, "#ff8fb8"), (0.5, "#ffc2d8"), (1, "#e25a8c")], x + z * 0.26, 0,
                         x + z * 0.74, 0))
    for i in range(1, 5):
        fx = x + z * (0.26 + 0.096 * i)
        s.line(fx, y + z * 0.53, fx - z * 0.016 * (i - 2.5), y + z * 0.85, stroke="#d1437a",
               stroke_width=z * 0.018)
    for cy_, rx, ry, col in ((0.5, 0.27, 0.09, "#fff4fb"), (0.4, 0.22, 0.085, "#ffe3f2"),
                             (0.31, 0.15, 0.075, "#fff4fb")):
        s.ellipse(cx, y + z * cy_, z * rx, z * ry,
                  fill=s.vertical([(0, "#ffffff"), (1, col if col != "#fff4fb" else "#ffc9e6")],
                                  y + z * (cy_ - ry), y + z * (cy_ + ry)))
    s.circle(cx + z * 0.02, y + z * 0.2, z * 0.07, fill=s.radial([(0, "#ff7a8a"), (1, "#c4102e")],
                                                                 cx, y + z * 0.18, z * 0.08))
    s.path(f"M{num(cx + z * 0.04)},{num(y + z * 0.14)} Q{num(cx + z * 0.08)},{num(y + z * 0.06)} "
           f"{num(cx + z * 0.14)},{num(y + z * 0.07)}", fill="none", stroke="#3c7a2a",
           stroke_width=z * 0.02, stroke_linecap="round")
    for dx, dy, c in ((-0.1, 0.4, "#4fc3f7"), (0.08, 0.46, "#ffd45e"), (0.12, 0.36, "#9c5cff"),
                      (-0.05, 0.3, "#66e08a")):
        s.rect(cx + dx * z, y + dy * z, z * 0.035, z * 0.014, fill=c)


def _nails(s, x, y, z):
    cx = x + z * 0.42
    s.path(rounded_rect_d(cx - z * 0.17, y + z * 0.42, z * 0.34, z * 0.42, z * 0.08),
           fill=s.linear([(0, "#ff5a7a"), (0.35, "#ff9aae"), (0.6, "#e8194a"), (1, "#9a0a2c")],
                         cx - z * 0.17, 0, cx + z * 0.17, 0))
    s.rect(cx - z * 0.12, y + z * 0.48, z * 0.05, z * 0.28, r=z * 0.02, fill="#ffffff",
           fill_opacity=0.45)
    s.rect(cx - z * 0.06, y + z * 0.36, z * 0.12, z * 0.07, fill="#f2b83a")
    s.path(rounded_rect_d(cx - z * 0.075, y + z * 0.1, z * 0.15, z * 0.28, z * 0.05),
           fill=s.linear([(0, "#3a2a4a"), (0.4, "#6a5a7a"), (1, "#1a1020")], cx - z * 0.075, 0,
                         cx + z * 0.075, 0))
    nx, ny = x + z * 0.76, y + z * 0.5
    s.path(f"M{num(nx - z * 0.09)},{num(ny + z * 0.22)} L{num(nx - z * 0.09)},{num(ny)} "
           f"A{num(z * 0.09)},{num(z * 0.11)} 0 0 1 {num(nx + z * 0.09)},{num(ny)} "
           f"L{num(nx + z * 0.09)},{num(ny + z * 0.22)} Z",
           fill=s.vertical([(0, "#ffb0c8"), (1, "#e8194a")], ny - z * 0.11, ny + z * 0.22),
           stroke="#ffffff", stroke_width=z * 0.02)
    sparkle(s, nx + z * 0.02, ny - z * 0.02, z * 0.05, halo=False)
    sparkle(s, x + z * 0.72, y + z * 0.2, z * 0.08)


def _puppy(s, x, y, z):
    cx, cy = x + z / 2, y + z * 0.55
    for side in (-1, 1):
        s.ellipse(cx + side * z * 0.26, cy - z * 0.02, z * 0.1, z * 0.2, fill="#8a5a34",
                  transform=f"rotate({side * -18} {num(cx + side * z * 0.26)} {num(cy)})")
    s.circle(cx, cy, z * 0.25, fill=s.radial([(0, "#ffe2bc"), (1, "#d99b5e")], cx - z * 0.05,
                                             cy - z * 0.08, z * 0.3))
    s.ellipse(cx, cy + z * 0.1, z * 0.13, z * 0.09, fill="#fff2e0")
    for side in (-1, 1):
        s.circle(cx + side * z * 0.09, cy - z * 0.03, z * 0.035, fill="#2a1a10")
        s.circle(cx + side * z * 0.09 + z * 0.012, cy - z * 0.042, z * 0.012, fill="#ffffff")
    s.ellipse(cx, cy + z * 0.06, z * 0.045, z * 0.032, fill="#2a1a10")
    s.path(f"M{num(cx - z * 0.04)},{num(cy + z * 0.12)} Q{num(cx)},{num(cy + z * 0.17)} "
           f"{num(cx + z * 0.04)},{num(cy + z * 0.12)}", fill="none", stroke="#2a1a10",
           stroke_width=z * 0.015, stroke_linecap="round")
    bx, by = cx + z * 0.12, cy - z * 0.24
    for side in (-1, 1):
        s.polygon([(bx, by), (bx + side * z * 0.12, by - z * 0.07),
                   (bx + side * z * 0.12, by + z * 0.07)], fill="#ff4fa8", stroke="#c4107a",
                  stroke_width=z * 0.01)
    s.circle(bx, by, z * 0.035, fill="#ff8fd0")


def _bride(s, x, y, z):
    glow(s, x + z / 2, y + z * 0.55, z * 0.42, z * 0.4, "#ffffff", 0.5)
    gown(s, x + z / 2, y + z * 0.12, z * 0.84, colors=("#ffffff", "#f3ecff", "#b9a8d8"),
         form=False)
    for dx in (0, 0.09):
        s.circle(x + z * (0.2 + dx), y + z * 0.8, z * 0.065, fill="none", stroke=P.GOLD,
                 stroke_width=z * 0.025)
    s.circle(x + z * 0.2, y + z * 0.73, z * 0.025, fill="#e6f4ff")
    s.path(heart_d(x + z * 0.8, y + z * 0.24, z * 0.08), fill="#ff4f8a")
    s.path(heart_d(x + z * 0.18, y + z * 0.3, z * 0.05), fill="#ff8fb8")


GAME_ICONS = {
    # key: (title for the label, background stops, picture)
    "bakery": ("Cupcake\nBakery", ("#8ff0d8", "#2bb8a8", "#11706e"), _cupcake),
    "nails": ("Nail\nStudio", ("#e0b8ff", "#a05cf0", "#5a1fa8"), _nails),
    "pets": ("Pet\nSalon", ("#ffe08a", "#ffa53a", "#d4560c"), _puppy),
    "bridal": ("Bridal\nBoutique", ("#ffc0d8", "#ff6fa8", "#c21e6a"), _bride),
}


def game_icon(name, key, z, margin=6):
    _, bg, picture = GAME_ICONS[key]
    s = Svg(name, z + 2 * margin, z + 2 * margin)
    x = y = margin
    soft_shadow(s, x, y + 3, z, z, z * 0.22, steps=4, spread=margin / 4, opacity=0.12)
    s.path(rounded_rect_d(x, y, z, z, z * 0.22), fill=rim_paint(s, y, y + z))
    s.path(rounded_rect_d(x + 3, y + 3, z - 6, z - 6, z * 0.2),
           fill=s.vertical([(0, bg[0]), (0.55, bg[1]), (1, bg[2])], y, y + z))
    glow(s, x + z / 2, y + z * 0.5, z * 0.4, z * 0.4, "#ffffff", 0.35)
    picture(s, x, y, z)
    s.path(rounded_rect_d(x + 6, y + 5, z - 12, z * 0.32, z * 0.16),
           fill=s.vertical([(0, "#ffffff", 0.45), (1, "#ffffff", 0)], y + 5, y + 5 + z * 0.32))
    return s
