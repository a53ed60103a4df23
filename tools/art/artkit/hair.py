"""Hairstyles: fifteen for each model, built from a few parts (the hairline in front, the
outline of the hair, and extras such as buns, ponytails, braids and bows) over a palette.

Hair is one shape with the face cut out of it (fill-rule evenodd): the outline runs round the
whole head and the window follows the hairline and the face down to where the hair ends, so
the hair can lie in front of the face in the holder without ever covering it.
"""

import math

from . import models as M
from . import paint
from . import palette as P
from .library import STOPPED, kf, layer
from .svg import Svg, cubic, flatten, num, pts, rounded_rect_d

# Hair colours: light, base, dark.
BLONDE = ("#fff0b0", "#f0c050", "#a8701a")
HONEY = ("#ffd79a", "#d9903a", "#8a4a10")
ROSE = ("#ffd0ea", "#ff7cc4", "#b0306a")
LILAC = ("#e6d2ff", "#a87ce8", "#5a2aa8")
COPPER = ("#ffb080", "#d0602a", "#7a2a0a")
PLATINUM = ("#fff4dc", "#ecd3a0", "#a8824a")  # champagne
DARK = ("#7a5a4a", "#3a2419", "#150a05")
ESPRESSO = ("#9a6a4a", "#5a3420", "#24120a")
BURGUNDY = ("#c25a7a", "#7a1a3a", "#3a0818")
TEAL = ("#9ff3ec", "#22a8b8", "#0b5c76")
CARAMEL = ("#e8b070", "#b0702a", "#5a3010")

# (hairline, outline, length, extras, colour)
STYLES = {
    1: [
        ("centre", "long", 330, (), BLONDE),
        ("side", "wavy", 360, (), HONEY),
        ("bangs", "bob", 96, (), ROSE),
        ("slick", "round", 6, ("bun_top",), BLONDE),
        ("side", "round", 6, ("pony_high",), COPPER),
        ("bangs", "long", 300, ("pigtails",), LILAC),
        ("centre", "wavy", 320, ("bow",), BLONDE),
        ("swoop", "pixie", 40, (), PLATINUM),
        ("side", "round", 10, ("braid_side",), HONEY),
        ("slick", "round", 6, ("space_buns",), ROSE),
        ("bangs", "long", 340, ("flowers",), COPPER),
        ("centre", "bob", 110, ("headband",), LILAC),
        ("swoop", "wavy", 350, ("tiara_pins",), PLATINUM),
        ("slick", "round", 6, ("bun_low", "flowers"), BLONDE),
        ("side", "curls", 250, (), HONEY),
    ],
    2: [
        ("slick", "afro", 150, (), DARK),
        ("centre", "braids", 360, (), ESPRESSO),
        ("slick", "round", 6, ("bun_top",), DARK),
        ("curly", "curls", 200, (), CARAMEL),
        ("slick", "round", 6, ("puffs",), DARK),
        ("side", "wavy", 340, (), BURGUNDY),
        ("slick", "round", 6, ("pony_high",), ESPRESSO),
        ("slick", "round", 6, ("knots",), DARK),
        ("curly", "afro", 150, ("headband",), ESPRESSO),
        ("side", "bob", 100, (), TEAL),
        ("curly", "afro", 120, ("bow",), CARAMEL),
        ("centre", "long", 330, ("flowers",), DARK),
        ("slick", "braids", 300, ("bun_top",), BURGUNDY),
        ("swoop", "pixie", 40, (), ESPRESSO),
        ("curly", "curls", 230, ("tiara_pins",), DARK),
    ],
}
TIED = ("slick", "round", 6, ("bun_top", "spa_band"), None)  # before a style is picked

CARD = (64, 86)  # a hairstyle choice, stage units: a portrait with room for long hair
THUMB = 0.155
FACE_DY = -12  # the portrait's face sits high, so long hair falls inside the card


def choice_at(k):
    """Eight portraits in three columns left of the close-up, seven right of it."""
    i = k - 1
    if i < 8:
        return 42 + (i % 3) * 72, 124 + (i // 3) * 98
    i -= 8
    return 614 + (i % 3) * 72, 124 + (i // 3) * 98


def build(area):
    for m in M.MODELS:
        keys = [kf(1, _piece(area, m, 0, TIED))]
        for k, style in enumerate(STYLES[m], 1):
            sym = _piece(area, m, k, style)
            keys.append(kf(k + 1, sym))
            _choice(area, m, k, sym)
        area.clip(f"par_holder_m{m}", [layer("hair", *keys)], frames=16, actions=STOPPED)


def _piece(area, m, k, style):
    # The box follows the hair, so a short style is not rasterised as a long one.
    length, extras = style[2], style[3]
    low = max(length + 40, 80)
    if "pony_high" in extras or "braid_side" in extras:
        low = max(low, 290)
    wide = {"afro": 200, "curls": 190, "wavy": 170, "long": 160, "braids": 160}.get(style[1], 135)
    if "pony_high" in extras or "braid_side" in extras:
        wide = 200
    box = (-wide, -225, wide, low)
    return M.piece(area, f"hair_m{m}_{k}", box, lambda s: draw(s, m, style))


# -- the outline and the window -----------------------------------------------------------------
def _outline(m, kind, length):
    fw, fh = M.MODELS[m]["face"]
    top = -fh - 26
    w = fw + 14
    if kind == "round":  # close to the head, ending above the ears
        return (f"M{num(-w)},{num(length)} C{num(-w - 6)},{num(-fh * 0.6)} {num(-fw * 0.7)},"
                f"{num(top)} 0,{num(top)} C{num(fw * 0.7)},{num(top)} {num(w + 6)},"
                f"{num(-fh * 0.6)} {num(w)},{num(length)} Z")
    if kind == "pixie":
        return (f"M{num(-w)},{num(length)} C{num(-w - 10)},{num(-fh * 0.4)} {num(-fw * 0.8)},"
                f"{num(top - 10)} {num(fw * 0.1)},{num(top - 8)} C{num(fw * 0.9)},{num(top - 4)} "
                f"{num(w + 10)},{num(-fh * 0.5)} {num(w)},{num(length)} "
                f"L{num(-w)},{num(length)} Z")
    if kind == "bob":
        b = length
        return (f"M{num(-w - 10)},{num(b)} C{num(-w - 22)},{num(b - 80)} {num(-w - 24)},"
                f"{num(-fh * 0.5)} {num(-fw * 0.6)},{num(top)} Q0,{num(top - 12)} "
                f"{num(fw * 0.6)},{num(top)} C{num(w + 24)},{num(-fh * 0.5)} {num(w + 22)},"
                f"{num(b - 80)} {num(w + 10)},{num(b)} Q{num(w - 10)},{num(b + 14)} "
                f"{num(w - 30)},{num(b + 4)} L{num(-w + 30)},{num(b + 4)} "
                f"Q{num(-w + 10)},{num(b + 14)} {num(-w - 10)},{num(b)} Z")
    if kind in ("long", "braids"):
        b = length
        return (f"M{num(-w - 30)},{num(b)} C{num(-w - 30)},{num(120)} {num(-w - 20)},"
                f"{num(-fh * 0.5)} {num(-fw * 0.6)},{num(top)} Q0,{num(top - 14)} "
                f"{num(fw * 0.6)},{num(top)} C{num(w + 20)},{num(-fh * 0.5)} {num(w + 30)},"
                f"{num(120)} {num(w + 30)},{num(b)} Q{num(w)},{num(b + 20)} {num(44)},{num(b + 4)} "
                f"L{num(-44)},{num(b + 4)} Q{num(-w)},{num(b + 20)} {num(-w - 30)},{num(b)} Z")
    if kind == "wavy":
        b = length
        d = f"M{num(-44)},{num(b + 4)} "
        # Down the left side in waves, from the bottom up to the crown and down the right.
        pts_l = [(-w - 40, b - 20), (-w - 20, b - 90), (-w - 44, b - 160), (-w - 18, 120),
                 (-w - 34, 40), (-w - 12, -fh * 0.4)]
        for i, (x, y) in enumerate(pts_l):
            cx = x + (18 if i % 2 else -18)
            d += f"Q{num(cx)},{num(y + 30)} {num(x)},{num(y)} "
        d += (f"C{num(-w)},{num(top - 10)} {num(-fw * 0.4)},{num(top - 8)} 0,{num(top - 6)} "
              f"C{num(fw * 0.4)},{num(top - 8)} {num(w)},{num(top - 10)} {num(w + 12)},"
              f"{num(-fh * 0.4)} ")
        for i, (x, y) in enumerate(reversed(pts_l[:-1])):
            cx = -x + (18 if i % 2 else -18)
            d += f"Q{num(cx)},{num(y - 30)} {num(-x)},{num(y)} "
        d += f"Q{num(w)},{num(b + 16)} {num(44)},{num(b + 4)} Z"
        return d
    if kind == "curls":  # a cloud of curls down to the shoulders
        b = length
        rx, ry, cy = fw + 50, fh + 36, -16
        contour = [(-w - 34, b - 6), (-w - 44, b - 60), (-w - 48, (b + cy) / 2 + 20),
                   (-rx, cy + 10)]
        contour += [(math.cos(math.radians(a)) * rx, cy + math.sin(math.radians(a)) * ry)
                    for a in range(195, 346, 15)]
        contour += [(-x, y) for x, y in reversed(contour[:4])]
        return (f"M{num(-44)},{num(b + 4)} L{num(contour[0][0])},{num(contour[0][1])} "
                + _bumps(contour) + f"L{num(44)},{num(b + 4)} Z")
    if kind == "afro":  # a round cloud about the head, bumpy all round, ending at the neck
        n = M.MODELS[m]["build"]["neck"]
        r = fw + 62
        cy = -fh * 0.35
        a0 = math.degrees(math.acos(-n / r))  # where the cloud meets the neck, bottom left
        steps = 15
        contour = [(math.cos(math.radians(a)) * r, cy + math.sin(math.radians(a)) * r * 0.95)
                   for a in (a0 + i * (360 - 2 * (a0 - 90)) / steps for i in range(steps + 1))]
        # Round the neck: the cloud's ends lie on its sides, so no hair points into it.
        contour[0] = (-n, contour[0][1])
        contour[-1] = (n, contour[-1][1])
        return (f"M{num(-n)},{num(length + 4)} L{num(-n)},{num(contour[0][1])} "
                + _bumps(contour) + f"L{num(n)},{num(length + 4)} Z")
    raise ValueError(kind)


def _bumps(points, depth=0.58):
    """Arcs bulging outward (to the left of the way round) from the current point through each
    of `points`: shallow bumps, not half circles, whatever their spacing."""
    d = ""
    prev = None
    for x, y in points:
        if prev is not None:
            r = max(math.hypot(x - prev[0], y - prev[1]) * depth, 1)
            d += f"A{num(r)},{num(r)} 0 0 1 {num(x)},{num(y)} "
        prev = (x, y)
    return d


def _face_side(m, bottom):
    """The right edge of the face and the neck below the hairline, from the temple down to
    `bottom`, as points (the face's own curve, sampled finely, so the hair meets the skin
    with no gap and no overlap)."""
    n = M.MODELS[m]["build"]["neck"]
    p = M.face_outline(m)[1]
    out = [(p[0][0] + 0.5, p[0][1])]
    for i in range(1, 25):
        x, y = cubic(p, i / 24)
        if y >= bottom:
            px, py = out[-1]
            out.append((px + (x - px) * (bottom - py) / (y - py), bottom))
            return out
        if x <= n:
            break
        out.append((x + 0.5, y))
    neck_top = out[-1][1]
    if bottom <= 220:
        out += [(n, neck_top), (n, bottom)]
    else:  # long hair falls in front of the shoulders, leaving the neck and the chest
        out += [(n, neck_top), (n, 150), (n + 6, 176), (n + 14, 196), (40, bottom)]
    return out


def _on_face(m, front):
    """The hairline kept on the face: where it would pass outside the face's edge (at the
    temples, where the face narrows toward the crown), it follows that edge instead, so that
    the window shows no background between the hair and the skin."""
    out = []
    for x, y in flatten(front):
        limit = M.face_half_width(m, y) - 0.5
        out.append((max(-limit, min(limit, x)), y))
    return "M" + " L".join(pts([p]) for p in out) + " "


def _window(m, hairline, kind, length):
    """The face below the hairline and the neck, down to where the hair ends: the hair is one
    shape with this cut out of it (even-odd), and the window follows the face's own edge, so
    no gap opens beside the jaw and nothing of the hair reaches into the neck."""
    fw, fh = M.MODELS[m]["face"]
    top = -fh
    side = fw - 2
    if hairline == "centre":
        front = (f"M{num(-side)},{num(-20)} C{num(-side)},{num(-fh * 0.7)} {num(-fw * 0.3)},"
                 f"{num(-fh * 0.8)} 0,{num(-fh * 0.64)} C{num(fw * 0.3)},{num(-fh * 0.8)} "
                 f"{num(side)},{num(-fh * 0.7)} {num(side)},{num(-20)} ")
    elif hairline == "side":
        front = (f"M{num(-side)},{num(-24)} C{num(-side)},{num(-fh * 0.6)} {num(-fw * 0.5)},"
                 f"{num(-fh * 0.7)} {num(-fw * 0.3)},{num(-fh * 0.7)} C{num(fw * 0.1)},"
                 f"{num(-fh * 0.66)} {num(side)},{num(-fh * 0.5)} {num(side)},{num(-10)} ")
    elif hairline == "bangs":
        y = -fh * 0.42
        front = f"M{num(-side)},{num(-18)} L{num(-side)},{num(y)} "
        for i in range(6):
            x1 = -side + (i + 1) * 2 * side / 6
            front += f"Q{num(x1 - side / 6)},{num(y + 8)} {num(x1)},{num(y)} "
        front += f"L{num(side)},{num(-18)} "
    elif hairline == "swoop":
        front = (f"M{num(-side)},{num(-28)} C{num(-side)},{num(-fh * 0.5)} {num(-fw * 0.6)},"
                 f"{num(-fh * 0.66)} {num(-fw * 0.2)},{num(-fh * 0.62)} C{num(fw * 0.3)},"
                 f"{num(-fh * 0.58)} {num(fw * 0.6)},{num(-fh * 0.42)} {num(side)},{num(-36)} ")
    elif hairline == "curly":
        front = f"M{num(-side)},{num(-20)} L{num(-side)},{num(-fh * 0.55)} "
        for i in range(7):
            x1 = -side + (i + 1) * 2 * side / 7
            front += f"A{num(side / 7)},{num(side / 7)} 0 0 0 {num(x1)},{num(-fh * 0.62)} "
        front += f"L{num(side)},{num(-20)} "
    else:  # slick: pulled back, a high smooth hairline
        front = (f"M{num(-side)},{num(-10)} C{num(-side)},{num(-fh * 0.8)} {num(-fw * 0.5)},"
                 f"{num(-fh * 0.84)} 0,{num(-fh * 0.84)} C{num(fw * 0.5)},{num(-fh * 0.84)} "
                 f"{num(side)},{num(-fh * 0.8)} {num(side)},{num(-10)} ")
    front = _on_face(m, front)
    side_pts = _face_side(m, length if kind in ("round", "pixie") else length + 4)
    d = front
    for x, y in side_pts:
        d += f"L{num(x)},{num(y)} "
    for x, y in reversed(side_pts):
        d += f"L{num(-x)},{num(y)} "
    return front, d + "Z"


# -- drawing ------------------------------------------------------------------------------------
def draw(s, m, style):
    hairline, kind, length, extras, colors = style
    if colors is None:
        colors = M.MODELS[m]["hair"]
    fw, fh = M.MODELS[m]["face"]
    for extra in extras:
        if extra in BEHIND:
            BEHIND[extra](s, m, colors)
    paint_ = s.radial([(0, colors[0]), (0.5, colors[1]), (1, colors[2])], -fw * 0.3, -fh - 10,
                      fh * 2.6, 1, 1.3)
    front, window = _window(m, hairline, kind, length)
    s.path(_outline(m, kind, length) + " " + window, fill=paint_, fill_rule="evenodd")
    s.path(front, fill="none", stroke=colors[2], stroke_width=1.5, stroke_opacity=0.7)
    # Strands and a band of shine.
    s.path(f"M{num(-fw * 0.6)},{num(-fh * 0.8)} Q0,{num(-fh - 30)} {num(fw * 0.6)},"
           f"{num(-fh * 0.8)}", fill="none", stroke=colors[0], stroke_width=7,
           stroke_opacity=0.55, stroke_linecap="round")
    if kind in ("long", "wavy", "braids") and length > 100:
        for side in (-1, 1):
            x = side * (fw + 8)
            s.path(f"M{num(x)},{num(-20)} Q{num(x + side * 14)},{num(length * 0.5)} "
                   f"{num(x - side * 4)},{num(length - 20)}", fill="none", stroke=colors[2],
                   stroke_width=2, stroke_opacity=0.5)
    if kind == "braids":
        for side in (-1, 1):
            for i in range(10):
                y = 20 + i * (length - 40) / 10
                x = side * (fw + 10 + 8 * math.sin(i))
                s.path(f"M{num(x - 10)},{num(y)} q10,10 20,0", fill="none", stroke=colors[0],
                       stroke_width=2, stroke_opacity=0.7)
    if kind in ("curls", "afro"):
        for i in range(12):
            a = math.radians(200 + i * 12)
            x, y = math.cos(a) * (fw + 40), -20 + math.sin(a) * (fh + 30)
            s.path(f"M{num(x - 6)},{num(y)} a6,6 0 1 1 10,4", fill="none", stroke=colors[0],
                   stroke_width=2, stroke_opacity=0.6)
    for extra in extras:
        if extra in FRONT:
            FRONT[extra](s, m, colors)


def _bun(s, x, y, r, colors):
    s.circle(x, y, r, fill=s.radial([(0, colors[0]), (0.6, colors[1]), (1, colors[2])],
                                    x - r * 0.3, y - r * 0.4, r * 1.3),
             stroke=colors[2], stroke_width=1.5)
    s.path(f"M{num(x - r * 0.6)},{num(y)} Q{num(x)},{num(y - r * 0.8)} {num(x + r * 0.6)},"
           f"{num(y - r * 0.1)}", fill="none", stroke=colors[0], stroke_width=3,
           stroke_opacity=0.6)


def _bun_top(s, m, c):
    fw, fh = M.MODELS[m]["face"]
    _bun(s, 0, -fh - 36, 34, c)


def _bun_low(s, m, c):
    fw, fh = M.MODELS[m]["face"]
    _bun(s, fw + 20, 20, 34, c)


def _space_buns(s, m, c):
    fw, fh = M.MODELS[m]["face"]
    for side in (-1, 1):
        _bun(s, side * fw * 0.75, -fh - 24, 32, c)


def _puffs(s, m, c):
    fw, fh = M.MODELS[m]["face"]
    for side in (-1, 1):
        x, y = side * fw * 0.8, -fh - 20
        for i in range(7):
            a = math.radians(i * 360 / 7)
            s.circle(x + math.cos(a) * 26, y + math.sin(a) * 26, 20, fill=c[1], stroke=c[2],
                     stroke_width=1.2)
        s.circle(x, y, 30, fill=s.radial([(0, c[0]), (1, c[1])], x - 8, y - 8, 34))


def _knots(s, m, c):
    fw, fh = M.MODELS[m]["face"]
    for x, y in ((-fw * 0.8, -fh * 0.7), (0, -fh - 18), (fw * 0.8, -fh * 0.7),
                 (-fw * 0.4, -fh - 4), (fw * 0.4, -fh - 4)):
        _bun(s, x, y, 20, c)


def _pony_high(s, m, c):
    fw, fh = M.MODELS[m]["face"]
    x, y = fw * 0.4, -fh - 20
    s.path(f"M{num(x)},{num(y)} C{num(x + 120)},{num(y - 40)} {num(x + 140)},{num(y + 120)} "
           f"{num(x + 90)},{num(y + 260)} C{num(x + 110)},{num(y + 120)} {num(x + 70)},"
           f"{num(y + 20)} {num(x)},{num(y + 24)} Z",
           fill=s.linear([(0, c[2]), (0.4, c[1]), (1, c[0])], x, 0, x + 140, 0),
           stroke=c[2], stroke_width=1.5)
    s.ellipse(x + 6, y + 8, 12, 16, fill="#ff4fa8")


def _pigtails(s, m, c):
    fw, fh = M.MODELS[m]["face"]
    for side in (-1, 1):
        x = side * (fw + 10)
        s.ellipse(x, -fh * 0.5, 12, 14, fill="#ff4fa8")


def _braid_side(s, m, c):
    fw, fh = M.MODELS[m]["face"]
    for i in range(9):
        y = -10 + i * 30
        x = fw + 18 + i * 3
        s.ellipse(x, y, 22 - i, 18, fill=s.radial([(0, c[0]), (1, c[1])], x - 5, y - 5, 24),
                  stroke=c[2], stroke_width=1.4)
    s.ellipse(fw + 44, 262, 10, 8, fill="#b57bff")


def _bow(s, m, c):
    fw, fh = M.MODELS[m]["face"]
    x, y = fw * 0.5, -fh - 10
    for side in (-1, 1):
        s.path(f"M{num(x)},{num(y)} L{num(x + side * 44)},{num(y - 26)} "
               f"Q{num(x + side * 54)},{num(y)} {num(x + side * 44)},{num(y + 26)} Z",
               fill=s.vertical([(0, "#ff95cb"), (1, "#c2185b")], y - 26, y + 26))
    s.circle(x, y, 11, fill="#ee3290")


def _flowers(s, m, c):
    fw, fh = M.MODELS[m]["face"]
    for i, (x, y, col) in enumerate(((-fw * 0.7, -fh * 0.82, "#ff7cc4"),
                                     (-fw * 0.35, -fh * 0.98, "#ffd45e"),
                                     (-fw * 0.95, -fh * 0.5, "#ffffff"))):
        for k in range(5):
            a = math.radians(k * 72 + i * 20)
            s.circle(x + math.cos(a) * 9, y + math.sin(a) * 9, 8, fill=col, stroke="#c2185b",
                     stroke_width=0.8)
        s.circle(x, y, 5, fill="#ffb526")


def _headband(s, m, c):
    fw, fh = M.MODELS[m]["face"]
    s.path(f"M{num(-fw - 6)},{num(-fh * 0.3)} Q0,{num(-fh - 44)} {num(fw + 6)},{num(-fh * 0.3)}",
           fill="none", stroke="#ff4fa8", stroke_width=11, stroke_linecap="round")
    s.path(f"M{num(-fw)},{num(-fh * 0.34)} Q0,{num(-fh - 38)} {num(fw)},{num(-fh * 0.34)}",
           fill="none", stroke="#ffb0d8", stroke_width=3, stroke_linecap="round")


def _spa_band(s, m, c):
    md = M.MODELS[m]
    fw, fh = md["face"]
    band = md["band"]
    y = -fh * 0.82
    s.path(f"M{num(-fw - 8)},{num(y + 26)} Q0,{num(y - 42)} {num(fw + 8)},{num(y + 26)} "
           f"L{num(fw + 8)},{num(y + 4)} Q0,{num(y - 66)} {num(-fw - 8)},{num(y + 4)} Z",
           fill=s.vertical([(0, P.lighten(band[0], 0.3)), (1, band[1])], y - 40, y + 26),
           stroke=band[1], stroke_width=1.2)
    x, yy = fw * 0.4, y - 24
    for side in (-1, 1):
        s.path(f"M{num(x)},{num(yy)} L{num(x + side * 30)},{num(yy - 20)} "
               f"Q{num(x + side * 38)},{num(yy)} {num(x + side * 30)},{num(yy + 20)} Z",
               fill=s.vertical([(0, P.lighten(band[0], 0.3)), (1, band[1])], yy - 20, yy + 20))
    s.circle(x, yy, 8, fill=band[1])


def _tiara_pins(s, m, c):
    fw, fh = M.MODELS[m]["face"]
    for x, y in ((-fw * 0.6, -fh * 0.86), (0, -fh * 0.98), (fw * 0.6, -fh * 0.86)):
        paint.sparkle(s, x, y, 9, "#fff6c8", halo=False)
        s.circle(x, y, 3, fill="#ffffff")


BEHIND = {"bun_top": _bun_top, "bun_low": _bun_low, "space_buns": _space_buns,
          "puffs": _puffs, "knots": _knots, "pony_high": _pony_high}
FRONT = {"pigtails": _pigtails, "braid_side": _braid_side, "bow": _bow, "flowers": _flowers,
         "headband": _headband, "spa_band": _spa_band, "tiara_pins": _tiara_pins}


# -- the choices --------------------------------------------------------------------------------
def _choice(area, m, k, hair_sym):
    name = f"par_card_m{m}"
    if k == 1:
        cw, ch = CARD
        s = Svg(name, cw, ch)
        s.path(rounded_rect_d(2, 2, cw - 4, ch - 4, 16), fill=s.vertical(
            [(0, "#ffffff"), (1, "#ffd0ea")], 2, ch - 2), stroke=P.GOLD, stroke_width=2.5)
        sk = M.MODELS[m]["skin"]
        fw, fh = M.MODELS[m]["face"]
        k_ = THUMB
        cx, cy = cw / 2, ch / 2 + FACE_DY
        s.ellipse(cx, cy, fw * k_, fh * k_, fill=sk[1])
        for side in (-1, 1):
            s.circle(cx + side * M.EYE_X * k_, cy + M.EYE_Y * k_, 2, fill="#2a1020")
        s.path(f"M{num(cx - 4)},{num(cy + 11)} Q{num(cx)},{num(cy + 14)} {num(cx + 4)},"
               f"{num(cy + 11)}", fill="none", stroke="#c2185b", stroke_width=1.5)
        area.shape(s)
    area.clip(f"par_choice_m{m}_{k}", [
        layer("card", kf(1, name, x=-CARD[0] / 2, y=-CARD[1] / 2)),
        layer("hair", kf(1, hair_sym, x=0, y=FACE_DY, sx=THUMB, sy=THUMB)),
    ], size=CARD)
