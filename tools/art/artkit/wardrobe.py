"""The wardrobe: eleven dresses, pairs of shoes, bags, corsages and necklaces per model.

Each kind is one template over a table of cuts: a dress is a neckline, a skirt and a trim; the
template reads the model's build, so the same cut fits each model. Items are drawn in model
space around their kind's anchor (the holder's origin), so an item picked in the wardrobe flies
to the holder and the holder then shows the same drawing on the body.
"""

import math

from . import models as M
from . import paint
from . import palette as P
from .library import STOPPED, kf, layer
from .svg import Rng, Svg, heart_d, num, rounded_rect_d, star_points

KINDS = ("rochie", "pantofi", "genti", "corsaj", "lanturi")
THUMB = {"rochie": 0.15, "pantofi": 0.68, "genti": 0.55, "corsaj": 0.75, "lanturi": 0.8}


def word(kind, model):
    return kind if model == 1 else f"{kind}doi"


def item_at(k):
    """Six places on the left rack, five on the right."""
    i = k - 1
    if i < 6:
        return 58 + (i % 3) * 88, 156 + (i // 3) * 170
    i -= 6
    return 566 + (i % 3) * 88, 156 + (i // 3) * 170


# -- palettes -----------------------------------------------------------------------------------
def tones(c):
    return (P.lighten(c, 0.45), c, P.darken(c, 0.35))


DRESS_COLOURS = {
    1: ["#ff5fa8", "#8a5cff", "#4fc3f7", "#ff7a5a", "#ffd45e", "#e8196e", "#66d9a8",
        "#c98aff", "#ff9ad5", "#3a6ad8", "#f2f2ff"],
    2: ["#ffb526", "#e8196e", "#22b8c8", "#b57bff", "#ff5a3a", "#ffc0e0", "#2ec27e",
        "#ff6fc0", "#7a3ddc", "#ffd45e", "#c2185b"],
}
ACCENT_COLOURS = {
    1: ["#ff4fa8", "#ffd45e", "#b57bff", "#4fc3f7", "#ffffff", "#e8196e", "#66d9a8",
        "#ff9a3a", "#c98aff", "#3a3a5a", "#ff7cc4"],
    2: ["#ffd45e", "#ff4fa8", "#22b8c8", "#ffffff", "#b57bff", "#e8196e", "#ff9a3a",
        "#2ec27e", "#ff6fc0", "#7a3ddc", "#c8102e"],
}

# -- dresses ------------------------------------------------------------------------------------
DRESS_CUTS = [
    ("sweetheart", "ball", "sparkles"),
    ("strapless", "mermaid", "sash"),
    ("straps", "aline", "belt"),
    ("halter", "mini", "sparkles"),
    ("oneshoulder", "column", "slit"),
    ("offshoulder", "highlow", "bow"),
    ("straps", "tiered", "none"),
    ("strapless", "bubble", "bow"),
    ("cap", "empire", "sash"),
    ("sweetheart", "tulle", "stars"),
    ("vneck", "trumpet", "belt"),
]


def _bodice(s, m, neck, c):
    b = M.MODELS[m]["build"]
    sh, bu, w = b["shoulder"], b["bust"], b["waist"]
    top = M.Y_BUST - 36
    wy = M.Y_WAIST
    fill = s.linear([(0, c[2]), (0.35, c[1]), (0.55, c[0]), (0.75, c[1]), (1, c[2])], -bu - 4, 0,
                    bu + 4, 0)
    side = (f"Q{num(bu + 6)},{num(M.Y_BUST + 24)} {num(w + 3)},{num(wy)} L{num(-w - 3)},"
            f"{num(wy)} Q{num(-bu - 6)},{num(M.Y_BUST + 24)} ")
    if neck in ("strapless", "sweetheart", "halter", "straps"):
        dip = 16 if neck == "sweetheart" else 2
        d = (f"M{num(-bu + 2)},{num(top)} Q{num(-bu * 0.5)},{num(top - 12)} 0,{num(top + dip)} "
             f"Q{num(bu * 0.5)},{num(top - 12)} {num(bu - 2)},{num(top)} " + side +
             f"{num(-bu + 2)},{num(top)} Z")
        s.path(d, fill=fill)
        if neck == "straps":
            for sd in (-1, 1):
                s.line(sd * bu * 0.6, top, sd * sh * 0.72, M.Y_SHOULDER + 2, stroke=c[1],
                       stroke_width=6, stroke_linecap="round")
        if neck == "halter":
            for sd in (-1, 1):
                s.path(f"M{num(sd * bu * 0.55)},{num(top)} L{num(sd * 14)},{num(128)} "
                       f"L{num(sd * 28)},{num(128)} L{num(sd * bu * 0.9)},{num(top + 4)} Z",
                       fill=c[1])
            s.path("M-26,124 Q0,136 26,124", fill="none", stroke=c[1], stroke_width=7)
    elif neck == "oneshoulder":
        d = (f"M{num(-sh * 0.8)},{num(M.Y_SHOULDER)} Q{num(-sh * 0.6)},{num(M.Y_SHOULDER - 8)} "
             f"{num(-sh * 0.35)},{num(M.Y_SHOULDER + 6)} L{num(bu - 2)},{num(top + 8)} " + side +
             f"{num(-sh + 6)},{num(M.Y_BUST - 20)} Z")
        s.path(d, fill=fill)
    elif neck == "offshoulder":
        y = M.Y_SHOULDER + 26
        d = (f"M{num(-sh - 18)},{num(y)} Q0,{num(y + 22)} {num(sh + 18)},{num(y)} "
             f"L{num(sh + 14)},{num(y + 30)} Q{num(bu)},{num(y + 30)} {num(bu - 2)},{num(top + 10)} "
             + side + f"{num(-bu + 2)},{num(top + 10)} Q{num(-bu)},{num(y + 30)} "
             f"{num(-sh - 14)},{num(y + 30)} Z")
        s.path(d, fill=fill)
        s.path(f"M{num(-sh - 18)},{num(y)} Q0,{num(y + 22)} {num(sh + 18)},{num(y)}", fill="none",
               stroke=c[0], stroke_width=4)
    else:  # cap sleeves or a V neck: the dress covers the shoulders
        v = 70 if neck == "vneck" else 30
        d = (f"M{num(-22)},{num(M.Y_SHOULDER - 10)} L0,{num(M.Y_SHOULDER + v)} "
             f"L{num(22)},{num(M.Y_SHOULDER - 10)} Q{num(sh)},{num(M.Y_SHOULDER - 6)} "
             f"{num(sh + 10)},{num(M.Y_SHOULDER + 30)} L{num(bu)},{num(M.Y_BUST - 10)} " + side +
             f"{num(-bu)},{num(M.Y_BUST - 10)} L{num(-sh - 10)},{num(M.Y_SHOULDER + 30)} "
             f"Q{num(-sh)},{num(M.Y_SHOULDER - 6)} {num(-22)},{num(M.Y_SHOULDER - 10)} Z")
        s.path(d, fill=fill)
    s.path(f"M{num(-bu * 0.5)},{num(top + 14)} Q0,{num(top + 26)} {num(bu * 0.5)},{num(top + 14)}",
           fill="none", stroke="#ffffff", stroke_width=3, stroke_opacity=0.35)


def _skirt(s, m, cut, c):
    b = M.MODELS[m]["build"]
    w, hp = b["waist"], b["hip"]
    wy = M.Y_WAIST
    paint_ = s.linear([(0, c[2]), (0.25, c[1]), (0.5, c[0]), (0.75, c[1]), (1, c[2])], -260, 0,
                      260, 0)

    def bell(hem, half, hip_fit=1.0, flare_at=None):
        fy = flare_at or wy + 40
        return (f"M{num(-w - 3)},{num(wy)} L{num(w + 3)},{num(wy)} "
                f"C{num(hp * hip_fit + 10)},{num(fy)} {num(half)},{num(hem - 120)} "
                f"{num(half)},{num(hem)} Q0,{num(hem + 26)} {num(-half)},{num(hem)} "
                f"C{num(-half)},{num(hem - 120)} {num(-hp * hip_fit - 10)},{num(fy)} "
                f"{num(-w - 3)},{num(wy)} Z")

    if cut == "ball":
        s.path(bell(1090, 250), fill=paint_)
    elif cut == "tulle":
        for i, (half, o) in enumerate(((260, 0.55), (235, 0.8), (205, 1))):
            s.path(bell(1094 - i * 8, half), fill=c[1 if i < 2 else 0], fill_opacity=o)
        s.path(bell(1080, 190), fill=paint_, fill_opacity=0.6)
    elif cut == "mermaid":
        k = M.Y_KNEE + 20
        s.path(f"M{num(-w - 3)},{num(wy)} L{num(w + 3)},{num(wy)} Q{num(hp + 14)},{num(M.Y_HIP)} "
               f"{num(hp * 0.7)},{num(k)} Q{num(hp * 0.9)},{num(1000)} {num(160)},{num(1096)} "
               f"Q0,{num(1110)} {num(-160)},{num(1096)} Q{num(-hp * 0.9)},{num(1000)} "
               f"{num(-hp * 0.7)},{num(k)} Q{num(-hp - 14)},{num(M.Y_HIP)} {num(-w - 3)},{num(wy)} Z",
               fill=paint_)
        for i in range(5):
            x = -120 + i * 60
            s.path(f"M{num(x * 0.3)},{num(k)} Q{num(x * 0.8)},{num(1000)} {num(x * 1.3)},{num(1096)}",
                   fill="none", stroke=c[0], stroke_width=2, stroke_opacity=0.5)
    elif cut == "aline":
        s.path(f"M{num(-w - 3)},{num(wy)} L{num(w + 3)},{num(wy)} L{num(150)},{num(840)} "
               f"Q0,{num(858)} {num(-150)},{num(840)} Z", fill=paint_)
    elif cut == "mini":
        s.path(f"M{num(-w - 3)},{num(wy)} L{num(w + 3)},{num(wy)} Q{num(hp + 30)},{num(560)} "
               f"{num(140)},{num(640)} Q0,{num(664)} {num(-140)},{num(640)} "
               f"Q{num(-hp - 30)},{num(560)} {num(-w - 3)},{num(wy)} Z", fill=paint_)
        for x in (-90, -30, 30, 90):
            s.path(f"M{num(x * 0.3)},{num(wy + 20)} Q{num(x * 0.8)},{num(580)} {num(x * 1.4)},{num(646)}",
                   fill="none", stroke=c[2], stroke_width=2, stroke_opacity=0.4)
    elif cut == "column":
        s.path(f"M{num(-w - 3)},{num(wy)} L{num(w + 3)},{num(wy)} Q{num(hp + 10)},{num(M.Y_HIP)} "
               f"{num(hp + 2)},{num(700)} L{num(86)},{num(1094)} L{num(-86)},{num(1094)} "
               f"L{num(-hp - 2)},{num(700)} Q{num(-hp - 10)},{num(M.Y_HIP)} {num(-w - 3)},{num(wy)} Z",
               fill=paint_, fill_rule="evenodd")
    elif cut == "highlow":
        # The long back sweeps out behind the legs: a tall arch is left open between them.
        s.path(f"M{num(-w - 3)},{num(wy)} L{num(w + 3)},{num(wy)} C{num(hp + 90)},{num(560)} "
               f"{num(260)},{num(900)} {num(250)},{num(1092)} Q{num(170)},{num(1106)} "
               f"{num(80)},{num(1088)} C{num(50)},{num(880)} {num(24)},{num(650)} 0,{num(650)} "
               f"C{num(-24)},{num(650)} {num(-50)},{num(880)} {num(-80)},{num(1088)} "
               f"Q{num(-170)},{num(1106)} {num(-250)},{num(1092)} C{num(-260)},{num(900)} "
               f"{num(-hp - 90)},{num(560)} {num(-w - 3)},{num(wy)} Z",
               fill=s.linear([(0, c[1]), (0.3, c[2]), (0.5, P.darken(c[2], 0.2)), (0.7, c[2]),
                              (1, c[1])], -250, 0, 250, 0))
        s.path(f"M{num(-w - 3)},{num(wy)} L{num(w + 3)},{num(wy)} Q{num(hp + 40)},{num(560)} "
               f"{num(hp + 36)},{num(650)} Q0,{num(700)} {num(-hp - 36)},{num(650)} "
               f"Q{num(-hp - 40)},{num(560)} {num(-w - 3)},{num(wy)} Z", fill=paint_)
        s.path(f"M{num(-hp - 30)},{num(646)} Q0,{num(694)} {num(hp + 30)},{num(646)}",
               fill="none", stroke=c[0], stroke_width=3, stroke_opacity=0.7)
    elif cut == "tiered":
        for i, (y0, y1, half) in enumerate(((wy, 620, 100), (600, 780, 140), (760, 940, 180))):
            top = w + 3 if i == 0 else half - 40
            s.path(f"M{num(-top)},{num(y0)} L{num(top)},{num(y0)} L{num(half)},{num(y1)} "
                   f"Q{num(half * 0.5)},{num(y1 + 14)} 0,{num(y1)} Q{num(-half * 0.5)},"
                   f"{num(y1 + 14)} {num(-half)},{num(y1)} Z",
                   fill=s.vertical([(0, c[1]), (1, c[0] if i % 2 else c[2])], y0, y1))
    elif cut == "bubble":
        s.path(f"M{num(-w - 3)},{num(wy)} L{num(w + 3)},{num(wy)} C{num(hp + 70)},{num(480)} "
               f"{num(hp + 60)},{num(600)} {num(hp - 10)},{num(610)} Q0,{num(630)} "
               f"{num(-hp + 10)},{num(610)} C{num(-hp - 60)},{num(600)} {num(-hp - 70)},{num(480)} "
               f"{num(-w - 3)},{num(wy)} Z", fill=paint_)
        s.path(f"M{num(-hp + 10)},{num(604)} Q0,{num(626)} {num(hp - 10)},{num(604)}", fill="none",
               stroke=c[2], stroke_width=4)
    elif cut == "empire":
        y0 = M.Y_BUST + 26
        s.path(f"M{num(-w - 10)},{num(y0)} L{num(w + 10)},{num(y0)} C{num(hp + 30)},{num(560)} "
               f"{num(170)},{num(900)} {num(170)},{num(1090)} Q0,{num(1112)} {num(-170)},{num(1090)} "
               f"C{num(-170)},{num(900)} {num(-hp - 30)},{num(560)} {num(-w - 10)},{num(y0)} Z",
               fill=paint_)
        for x in (-60, 0, 60):
            s.path(f"M{num(x * 0.3)},{num(y0 + 10)} Q{num(x)},{num(700)} {num(x * 2)},{num(1094)}",
                   fill="none", stroke=c[0], stroke_width=2.5, stroke_opacity=0.5)
    elif cut == "trumpet":
        s.path(f"M{num(-w - 3)},{num(wy)} L{num(w + 3)},{num(wy)} Q{num(hp + 12)},{num(M.Y_HIP)} "
               f"{num(hp * 0.8)},{num(700)} Q{num(hp)},{num(880)} {num(170)},{num(960)} "
               f"Q0,{num(980)} {num(-170)},{num(960)} Q{num(-hp)},{num(880)} {num(-hp * 0.8)},"
               f"{num(700)} Q{num(-hp - 12)},{num(M.Y_HIP)} {num(-w - 3)},{num(wy)} Z", fill=paint_)


def _trim(s, m, trim, c, accent, seed):
    b = M.MODELS[m]["build"]
    w = b["waist"]
    wy = M.Y_WAIST
    if trim == "sash":
        s.path(rounded_rect_d(-w - 6, wy - 12, 2 * w + 12, 20, 8), fill=accent)
        s.path(heart_d(w * 0.5, wy, 12), fill=accent, stroke=P.darken(accent, 0.3),
               stroke_width=1)
    elif trim == "belt":
        s.rect(-w - 4, wy - 8, 2 * w + 8, 14, r=6, fill=s.vertical(P.GOLD_RIM, wy - 8, wy + 6))
        s.circle(0, wy - 1, 8, fill=accent, stroke="#fff1b0", stroke_width=2)
    elif trim == "bow":
        for sd in (-1, 1):
            s.path(f"M0,{num(wy)} L{num(sd * 34)},{num(wy - 20)} Q{num(sd * 42)},{num(wy)} "
                   f"{num(sd * 34)},{num(wy + 20)} Z", fill=accent)
        s.circle(0, wy, 8, fill=P.darken(accent, 0.2))
    elif trim in ("sparkles", "stars"):
        rng = Rng(seed)
        for _ in range(10):
            t = rng.uniform(0.1, 0.9)
            y = wy + 60 + t * 560
            x = rng.uniform(-1, 1) * (60 + t * 150)
            if trim == "stars":
                paint.star(s, x, y, 9, "#fff6c8", inner=0.45)
            else:
                paint.sparkle(s, x, y, rng.uniform(5, 9), "#fff6d0", halo=False)
    elif trim == "slit":
        s.path(f"M{num(30)},{num(1094)} L{num(40)},{num(760)} L{num(60)},{num(1094)} Z",
               fill="#1a0a2a", fill_opacity=0.25)


def dress(s, m, k):
    neck, cut, trim = DRESS_CUTS[k - 1]
    c = tones(DRESS_COLOURS[m][k - 1])
    accent = ACCENT_COLOURS[m][k - 1]
    _skirt(s, m, cut, c)
    _bodice(s, m, neck, c)
    _trim(s, m, trim, c, accent, 100 * m + k)


# -- shoes --------------------------------------------------------------------------------------
SHOE_CUTS = ["pump", "sandal", "ankle", "platform", "ballet", "wedge", "maryjane", "peeptoe",
             "glitter", "laceup", "slingback"]


def _shoe(s, fx, side, cut, c, skin):
    """One shoe in profile on a foot at x = fx, its toe pointing outward (side -1 or 1)."""
    def X(dx):
        return fx + side * dx

    y0, y1 = M.Y_ANKLE, M.Y_SOLE
    flat = cut in ("ballet",)
    heel_y = y1 - 4 if flat else y1 - 34
    upper = s.linear([(0, c[0]), (0.5, c[1]), (1, c[2])], X(-14), y0, X(34), y1)
    # The sole and heel.
    if cut == "wedge":
        s.path(f"M{num(X(-14))},{num(heel_y)} L{num(X(10))},{num(y1 - 8)} L{num(X(12))},"
               f"{num(y1 + 4)} L{num(X(-12))},{num(y1 + 4)} Z", fill="#e8c890",
               stroke="#b08a50", stroke_width=1)
    elif cut == "platform":
        s.path(f"M{num(X(-14))},{num(heel_y)} L{num(X(-8))},{num(y1 + 4)} L{num(X(-2))},"
               f"{num(y1 + 4)} L{num(X(0))},{num(y1 - 14)} Z", fill=c[2])
        s.path(f"M{num(X(4))},{num(y1 - 12)} L{num(X(38))},{num(y1 - 6)} L{num(X(36))},"
               f"{num(y1 + 4)} L{num(X(4))},{num(y1 + 4)} Z", fill=c[2])
    elif not flat:
        s.path(f"M{num(X(-14))},{num(heel_y)} L{num(X(-6))},{num(heel_y)} L{num(X(-9))},"
               f"{num(y1 + 4)} L{num(X(-12))},{num(y1 + 4)} Z", fill=c[2])
    s.path(f"M{num(X(-15))},{num(heel_y)} Q{num(X(8))},{num(heel_y + 6)} {num(X(36))},"
           f"{num(y1 + 2)} L{num(X(36))},{num(y1 + 5)} Q{num(X(8))},{num(heel_y + 10)} "
           f"{num(X(-15))},{num(heel_y + 4)} Z", fill=P.darken(c[2], 0.3))
    # Everything stays at the foot and the ankle, so a shoe reads the same under any hem.
    top = {"ankle": y0 - 34, "laceup": y0 - 10}.get(cut, y0 + 6)
    if cut in ("sandal", "laceup"):
        # Straps lying on the foot: over the toes, across the instep and round the ankle;
        # lace-ups tie their ribbons a little way up the ankle.
        strap = dict(fill="none", stroke=c[1], stroke_width=5, stroke_linecap="round")
        s.path(f"M{num(X(22))},{num(y1 - 3)} Q{num(X(27))},{num(y1 - 15)} {num(X(35))},"
               f"{num(y1 - 8)}", **strap)
        s.path(f"M{num(X(6))},{num(y0 + 30)} Q{num(X(12))},{num(y0 + 24)} {num(X(17))},"
               f"{num(y0 + 42)}", **strap)
        s.path(f"M{num(X(-9.5))},{num(y0 + 4)} Q{num(X(0))},{num(y0 + 10)} {num(X(8.5))},"
               f"{num(y0 + 4)}", **strap)
        s.line(X(0), y0 + 8, X(8), y0 + 28, stroke=c[1], stroke_width=3.5, stroke_linecap="round")
        for i in range(3 if cut == "laceup" else 0):
            y = y0 - 4 - i * 14
            s.line(X(-9), y + 6, X(9), y - 4, stroke=c[1], stroke_width=3.5,
                   stroke_linecap="round")
            s.line(X(-9), y - 4, X(9), y + 6, stroke=c[1], stroke_width=3.5,
                   stroke_linecap="round")
        return
    d = (f"M{num(X(-14))},{num(top)} L{num(X(-15))},{num(heel_y + 2)} "
         f"Q{num(X(8))},{num(heel_y + 8)} {num(X(36))},{num(y1 + 2)} "
         f"Q{num(X(38))},{num(y1 - 12)} {num(X(22))},{num(y1 - 20)} ")
    if cut in ("ankle",):
        d += f"Q{num(X(14))},{num(y0 - 4)} {num(X(14))},{num(top)} Z"
    else:
        d += f"Q{num(X(6))},{num(y0 + 20)} {num(X(-2))},{num(top + 4)} Z"
    s.path(d, fill=upper, stroke=c[2], stroke_width=1.2)
    s.path(f"M{num(X(-10))},{num(heel_y - 4)} Q{num(X(10))},{num(heel_y)} {num(X(26))},"
           f"{num(y1 - 8)}", fill="none", stroke="#ffffff", stroke_width=2.5,
           stroke_opacity=0.5)
    if cut == "peeptoe":
        s.ellipse(X(33), y1 - 3, 4, 3, fill=skin)
        s.path(heart_d(X(16), y1 - 18, 6), fill=P.GOLD)
    elif cut == "maryjane":
        s.line(X(-12), y0 + 22, X(12), y0 + 14, stroke=c[2], stroke_width=5)
        s.circle(X(12), y0 + 14, 3.5, fill=P.GOLD)
    elif cut == "slingback":
        s.path(f"M{num(X(-14))},{num(y0 + 12)} Q{num(X(-4))},{num(y0 - 6)} {num(X(6))},"
               f"{num(y0 + 18)}", fill="none", stroke=c[1], stroke_width=4)
        s.circle(X(22), y1 - 18, 5, fill="#ffffff", stroke=c[2], stroke_width=1)
    elif cut == "glitter":
        for dx, dy in ((-6, 24), (6, 38), (18, 48), (0, 44), (10, 30)):
            s.circle(X(dx), y0 + dy, 1.8, fill="#ffffff")
        paint.sparkle(s, X(8), y0 + 30, 7, halo=False)
    elif cut == "ballet":
        for i in range(2):
            y = y0 - 2 - i * 14
            s.line(X(-14), y + 8, X(14), y - 6, stroke=c[1], stroke_width=3.5)
            s.line(X(14), y + 8, X(-14), y - 6, stroke=c[1], stroke_width=3.5)
    elif cut == "ankle":
        s.rect(min(X(-15), X(15)), top, 30, 10, r=4, fill=c[0])
    elif cut == "pump":
        s.path(heart_d(X(22), y1 - 18, 4), fill="#ffffff", fill_opacity=0.8)


def shoes(s, m, k, feet=True):
    cut = SHOE_CUTS[k - 1]
    c = tones(ACCENT_COLOURS[m][(k + 2) % 11] if m == 2 else DRESS_COLOURS[1][k - 1])
    if c[1] == "#ffffff":
        c = ("#ffffff", "#f0e8ff", "#b8a8d8")
    for side in (-1, 1):
        if feet:
            M.foot(s, m, side)
        _shoe(s, side * M.FOOT_X, side, cut, c, M.MODELS[m]["skin"][1])


# -- bags ---------------------------------------------------------------------------------------
BAG_CUTS = ["clutch", "tote", "heart", "round", "bucket", "shell", "chain", "star", "envelope",
            "box", "pouch"]


def bag(s, m, k):
    cut = BAG_CUTS[k - 1]
    c = tones(DRESS_COLOURS[m][(k + 4) % 11])
    gold = s.vertical(P.GOLD_RIM, -40, 40)
    body = s.vertical([(0, c[0]), (0.5, c[1]), (1, c[2])], -30, 80)
    if cut == "clutch":
        s.path(rounded_rect_d(-50, -14, 100, 44, 12), fill=body)
        s.path("M-50,-2 Q0,24 50,-2", fill="none", stroke=c[2], stroke_width=2)
        s.circle(0, 12, 6, fill=gold)
    elif cut == "tote":
        s.path("M-24,-10 Q-24,-46 0,-46 Q24,-46 24,-10", fill="none", stroke=c[2], stroke_width=6)
        s.path("M-44,-10 L44,-10 L36,70 L-36,70 Z", fill=body)
    elif cut == "heart":
        s.path("M-14,-8 Q0,-40 14,-8", fill="none", stroke=gold, stroke_width=4)
        s.path(heart_d(0, 26, 40), fill=body)
        s.ellipse(-14, 10, 8, 5, fill="#ffffff", fill_opacity=0.5)
    elif cut == "round":
        s.path("M-30,0 Q0,-60 30,0", fill="none", stroke=c[2], stroke_width=5)
        s.circle(0, 34, 40, fill=body)
        s.circle(0, 34, 28, fill="none", stroke=c[0], stroke_width=2)
    elif cut == "bucket":
        s.path("M-30,-4 L-30,-40 Q0,-60 30,-40 L30,-4", fill="none", stroke=c[2], stroke_width=4)
        s.path("M-36,-4 L36,-4 L30,74 Q0,84 -30,74 Z", fill=body)
        s.path("M-36,8 Q0,18 36,8", fill="none", stroke=gold, stroke_width=4)
    elif cut == "shell":
        s.path("M-46,40 Q-50,-20 0,-26 Q50,-20 46,40 Z", fill=body)
        for x in (-30, -15, 0, 15, 30):
            s.line(0, 40, x, -18, stroke=c[0], stroke_width=2, stroke_opacity=0.8)
        s.rect(-46, 36, 92, 10, r=4, fill=gold)
    elif cut == "chain":
        s.path("M-30,-6 L-8,-90 M30,-6 L8,-90", fill="none", stroke=gold, stroke_width=3,
               stroke_dasharray="5 3")
        s.path(rounded_rect_d(-40, -6, 80, 60, 10), fill=body)
        s.path("M-40,14 L0,34 L40,14", fill="none", stroke=c[2], stroke_width=2)
    elif cut == "star":
        s.path("M-12,-20 Q0,-50 12,-20", fill="none", stroke=gold, stroke_width=4)
        s.polygon(star_points(0, 22, 48, 22), fill=body, stroke=c[2], stroke_width=2)
    elif cut == "envelope":
        s.path(rounded_rect_d(-54, -10, 108, 52, 6), fill=body)
        s.path("M-54,-10 L0,26 L54,-10", fill=c[2], fill_opacity=0.6)
        s.circle(0, 24, 6, fill=gold)
    elif cut == "box":
        s.path("M-22,-6 Q0,-40 22,-6", fill="none", stroke=gold, stroke_width=5)
        s.path(rounded_rect_d(-40, -6, 80, 64, 4), fill=body)
        s.rect(-40, 4, 80, 8, fill=gold)
    else:  # pouch with a bow
        s.path("M-40,0 Q-50,70 0,72 Q50,70 40,0 Q0,14 -40,0 Z", fill=body)
        for sd in (-1, 1):
            s.path(f"M0,4 L{sd * 22},-12 Q{sd * 28},4 {sd * 22},18 Z",
                   fill=ACCENT_COLOURS[m][k - 1])
    paint.sparkle(s, 22, 6, 7, halo=False)


# -- corsages -----------------------------------------------------------------------------------
CORSAGE_CUTS = [("rose", 5), ("orchid", 3), ("daisy", 12), ("lily", 6), ("bow", 0),
                ("pearl", 0), ("peony", 8), ("sunflower", 14), ("carnation", 10), ("star", 0),
                ("tulip", 3)]


def _flower(s, x, y, r, kind, petals, c):
    if kind == "daisy" or kind == "sunflower":
        for i in range(petals):
            a = math.radians(i * 360 / petals)
            px, py = x + math.cos(a) * r * 0.7, y + math.sin(a) * r * 0.7
            s.ellipse(px, py, r * 0.45, r * 0.18, fill=c[0] if kind == "daisy" else "#ffd45e",
                      transform=f"rotate({num(i * 360 / petals)} {num(px)} {num(py)})")
        s.circle(x, y, r * 0.35, fill="#ffb526" if kind == "daisy" else "#6a3a0a")
    elif kind == "tulip":
        s.path(f"M{num(x - r * 0.7)},{num(y - r * 0.6)} L{num(x - r * 0.3)},{num(y - r * 0.2)} "
               f"L{num(x)},{num(y - r * 0.8)} L{num(x + r * 0.3)},{num(y - r * 0.2)} "
               f"L{num(x + r * 0.7)},{num(y - r * 0.6)} Q{num(x + r * 0.8)},{num(y + r * 0.6)} "
               f"{num(x)},{num(y + r * 0.6)} Q{num(x - r * 0.8)},{num(y + r * 0.6)} "
               f"{num(x - r * 0.7)},{num(y - r * 0.6)} Z",
               fill=s.vertical([(0, c[0]), (1, c[2])], y - r, y + r))
    else:
        for i in range(max(petals, 3)):
            a = math.radians(i * 360 / max(petals, 3) + 18)
            px, py = x + math.cos(a) * r * 0.45, y + math.sin(a) * r * 0.45
            s.circle(px, py, r * (0.55 if kind != "lily" else 0.4),
                     fill=s.radial([(0, c[0]), (1, c[1])], px, py, r * 0.6),
                     stroke=c[2], stroke_width=0.8)
        s.circle(x, y, r * 0.3, fill=c[2] if kind != "orchid" else "#ffd45e")
        if kind == "carnation":
            s.circle(x, y, r * 0.6, fill="none", stroke=c[0], stroke_width=2,
                     stroke_dasharray="3 2")


def corsage(s, m, k):
    kind, petals = CORSAGE_CUTS[k - 1]
    c = tones(ACCENT_COLOURS[m][k - 1] if ACCENT_COLOURS[m][k - 1] != "#ffffff" else "#ffe6f6")
    s.rect(-20, -8, 40, 16, r=7, fill=s.vertical([(0, "#ffffff"), (1, "#e0d0f0")], -8, 8))
    if kind == "pearl":
        for i in range(7):
            s.circle(-21 + i * 7, 0, 5, fill=s.radial([(0, "#ffffff"), (1, "#d8cfe8")],
                                                      -23 + i * 7, -2, 6))
        _flower(s, 0, -6, 16, "rose", 5, c)
        return
    if kind == "bow":
        for sd in (-1, 1):
            s.path(f"M0,0 L{sd * 30},-18 Q{sd * 36},0 {sd * 30},18 Z", fill=c[1])
        s.circle(0, 0, 7, fill=c[2])
        return
    if kind == "star":
        paint.star(s, 0, -2, 22, s.vertical(P.GOLD_RIM, -24, 20), inner=0.45)
        paint.sparkle(s, 16, -18, 7, halo=False)
        return
    for dx, dy, r in ((-18, 4, 16), (18, 4, 16), (0, -12, 21)):
        s.ellipse(dx * 1.3, dy + 12, 10, 5, fill="#3c9a4a")
        _flower(s, dx, dy, r, kind, petals, c)


# -- necklaces ----------------------------------------------------------------------------------
NECK_CUTS = ["pearls", "heart", "choker", "bib", "layers", "locket", "collar", "star", "drop",
             "beads", "lariat"]


def necklace(s, m, k):
    cut = NECK_CUTS[k - 1]
    n = M.MODELS[m]["build"]["neck"]
    accent = ACCENT_COLOURS[m][k - 1]
    gold = s.vertical(P.GOLD_RIM, -20, 60)

    def chain(y_mid, width, col=gold, sw=2.5, dash=None):
        s.path(f"M{num(-width)},{num(-18)} Q0,{num(y_mid * 2 + 18)} {num(width)},{num(-18)}",
               fill="none", stroke=col, stroke_width=sw, stroke_dasharray=dash)

    def point(t, y_mid, width):
        # Point at parameter t of that quadratic chain.
        x0, y0, cx, cy, x1, y1 = -width, -18, 0, y_mid * 2 + 18, width, -18
        x = (1 - t) ** 2 * x0 + 2 * (1 - t) * t * cx + t * t * x1
        y = (1 - t) ** 2 * y0 + 2 * (1 - t) * t * cy + t * t * y1
        return x, y

    if cut == "pearls":
        for i in range(15):
            x, y = point((i + 0.5) / 15, 30, n + 22)
            s.circle(x, y, 5, fill=s.radial([(0, "#ffffff"), (1, "#d8cfe8")], x - 1, y - 1, 6))
    elif cut == "heart":
        chain(24, n + 16)
        s.path(heart_d(0, 44, 14), fill=accent, stroke="#fff1b0", stroke_width=1.5)
    elif cut == "choker":
        s.path(f"M{num(-n - 4)},{num(-34)} Q0,{num(-18)} {num(n + 4)},{num(-34)} "
               f"L{num(n + 4)},{num(-22)} Q0,{num(-6)} {num(-n - 4)},{num(-22)} Z", fill=accent)
        s.circle(0, -10, 6, fill="#ffffff", stroke=P.GOLD, stroke_width=2)
    elif cut == "bib":
        for i in range(9):
            x, y = point((i + 0.5) / 9, 22, n + 24)
            s.polygon([(x - 6, y), (x + 6, y), (x, y + 16)], fill=accent, stroke="#fff1b0",
                      stroke_width=1)
        chain(22, n + 24)
    elif cut == "layers":
        for i, (ym, wd) in enumerate(((12, n + 10), (28, n + 20), (44, n + 30))):
            chain(ym, wd, sw=2)
        s.circle(0, 62, 5, fill=accent)
    elif cut == "locket":
        chain(30, n + 16)
        s.ellipse(0, 56, 12, 15, fill=gold, stroke=P.GOLD_DARK, stroke_width=1.5)
        s.path(heart_d(0, 56, 5), fill=accent)
    elif cut == "collar":
        s.path(f"M{num(-n - 20)},{num(-20)} Q0,{num(40)} {num(n + 20)},{num(-20)} "
               f"L{num(n + 10)},{num(-30)} Q0,{num(24)} {num(-n - 10)},{num(-30)} Z", fill=gold)
        for i in range(5):
            x, y = point((i + 1) / 6, 6, n + 16)
            s.circle(x, y + 2, 4.5, fill=accent)
    elif cut == "star":
        chain(26, n + 16, sw=2)
        paint.star(s, 0, 52, 14, gold, inner=0.45)
        s.circle(0, 52, 3.5, fill=accent)
    elif cut == "drop":
        chain(26, n + 14, col="#e6e0f0", sw=2)
        s.path("M0,30 Q12,52 0,62 Q-12,52 0,30 Z", fill=s.vertical(
            [(0, "#ffffff"), (1, accent)], 30, 62), stroke="#ffffff", stroke_width=1)
    elif cut == "beads":
        for i in range(12):
            x, y = point((i + 0.5) / 12, 28, n + 20)
            s.circle(x, y, 5.5, fill=(accent, "#ffffff", "#ffd45e")[i % 3])
    else:  # lariat: a chain with a long drop
        chain(20, n + 14)
        s.line(0, 30, 0, 84, stroke=gold, stroke_width=2.5)
        s.circle(0, 88, 6, fill=accent, stroke="#fff1b0", stroke_width=1.5)


# -- symbols ------------------------------------------------------------------------------------
DRAW = {"rochie": dress, "pantofi": shoes, "genti": bag, "corsaj": corsage,
        "lanturi": necklace}


def _box(kind, m):
    ax, ay = M.anchor(m, kind)
    local = {"rochie": (-270, M.Y_SHOULDER - 20, 270, 1120),
             "pantofi": (-70, M.Y_ANKLE - 86, 70, M.Y_SOLE + 14),
             "genti": (-70, -100, 70, 90),
             "corsaj": (-50, -42, 50, 34),
             "lanturi": (-60, -40, 60, 100)}[kind]
    if kind in ("rochie", "pantofi"):
        return local, (ax, ay)
    return local, (0, 0)


# A picked item lands on the model: the holder's frame brings it down a little onto its place,
# fading up from where the flying item faded out, with a twinkle; then it rests. Only moves and
# fades, so the item is rasterised once. (x, y, size) of the twinkle about the holder's origin,
# model units.
SETTLE_FRAMES = 14
SETTLE_DROP = 36
SETTLE_SPARK = {"rochie": (90, -260, 90), "pantofi": (46, -40, 60), "genti": (36, 6, 54),
                "corsaj": (26, -14, 44), "lanturi": (34, 30, 40)}


def _settle_twinkle(area, kind):
    x, y, size = SETTLE_SPARK[kind]
    sc = size / 24  # fx_sparkle_c is 24 units across
    return area.clip(f"{kind}_landing_twinkle", [
        layer("twinkle", kf(1), kf(3, "fx_sparkle_c", x=x, y=y, sx=sc * 0.2, sy=sc * 0.2,
                                   tween="out"),
              kf(8, "fx_sparkle_c", x=x, y=y, sx=sc, sy=sc, rot=45, tween="in"),
              kf(13, "fx_sparkle_c", x=x, y=y, sx=sc * 0.1, sy=sc * 0.1, rot=90),
              kf(SETTLE_FRAMES))], frames=SETTLE_FRAMES, actions={str(SETTLE_FRAMES): "stop"})


def _landing(area, kind, m, k, sym):
    return area.clip(f"{kind}_m{m}_{k}_on", [
        layer("item", kf(1, sym, y=-SETTLE_DROP, alpha=0.35, tween="out"),
              kf(7, sym, y=3, tween="inout"), kf(10, sym)),
        layer("twinkle", kf(1, f"{kind}_landing_twinkle"))],
        frames=SETTLE_FRAMES, actions={str(SETTLE_FRAMES): "stop"})


def build(area):
    for kind in KINDS:
        _settle_twinkle(area, kind)
    for m in M.MODELS:
        for kind in KINDS:
            box, origin = _box(kind, m)
            t = THUMB[kind]
            keys = [kf(1)]
            for k in range(1, 12):
                def draw(s, kind=kind, k=k):
                    DRAW[kind](s, m, k)
                # Bags, corsages and necklaces are drawn about their anchor, dresses and
                # shoes in the body's own coordinates.
                sym = M.piece(area, f"{kind}_m{m}_{k}", box, draw, origin=origin)
                keys.append(kf(k + 1, _landing(area, kind, m, k, sym)))
                if kind == "pantofi":  # on the rack, a pair of shoes without her feet
                    sym = M.piece(area, f"{kind}_m{m}_{k}_rack", box,
                                  lambda s, k=k: shoes(s, m, k, feet=False), origin=origin)
                _item(area, kind, m, k, sym, t)
            area.clip(f"{kind}_holder_m{m}", [layer("item", *keys)], frames=12,
                      actions=STOPPED)


def _item(area, kind, m, k, sym, t):
    """The piece on a little lit stand: a soft pad under it makes the whole cell a target."""
    pad = f"item_pad_{kind}"
    if pad not in area.symbols and f"{pad}_art" not in area.library.owner:
        w, h = (84, 166) if kind == "rochie" else (80, 80)
        s = Svg(f"{pad}_art", w, h)
        s.ellipse(w / 2, h / 2, w / 2, h / 2, fill=s.radial([(0, "#ffffff", 0.55),
                                                            (0.7, "#ffffff", 0.25),
                                                            (1, "#ffffff", 0)], w / 2, h / 2,
                                                           w / 2, 1, h / w))
        area.shape(s)
        area.clip(pad, [layer("art", kf(1, f"{pad}_art", x=-w / 2 / t, y=-h / 2 / t,
                                        sx=1 / t, sy=1 / t))], size=(w, h))
    area.clip(f"{kind}_m{m}_{k}_item", [layer("pad", kf(1, pad)), layer("art", kf(1, sym))],
              size=(1, 1))
