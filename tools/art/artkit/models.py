"""The two models: their looks, their bodies, and where the level shows them.

Everything worn on a model (make-up, hair, clothes, jewellery) is drawn in *model space*: the
centre of her face is (0, 0), the chin is near y 100, the shoulders at y 180 and the soles at
y 1110. A holder clip's origin is the anchor of its kind (the face centre for make-up and hair,
the middle of the dress, between the feet for shoes...), and the level places holders and the
body with one view transform per stage, so what a holder shows sits on the body at every scale.
"""

from . import paint
from . import palette as P
from .library import kf, layer
from .svg import Svg, cubic, num, pts

# -- the models ---------------------------------------------------------------------------------
MODELS = {
    1: {
        "name": "Lila",
        "skin": ("#ffe6d5", "#f7c9ad", "#d99a7c"),  # light, base, shade
        "blush": "#ff9aa8",
        "lips": ("#f49aa6", "#d8627a"),
        "iris": ("#8fd0ff", "#3f6fd8", "#1d2f7a"),
        "brow": "#a8743e",
        "hair": ("#ffe7a0", "#f0bf55", "#b07a22"),  # the tied-back hair before a style
        "band": ("#ff9ad0", "#ee3290"),
        "face": (84, 102),  # half width, half height
        "jaw": 0.62,  # how narrow the chin is (less is pointier)
        "eye": (22, 13),  # half width, half height
        "lip_w": 23,
        "build": {"neck": 21, "shoulder": 74, "bust": 58, "waist": 42, "hip": 64, "thigh": 30,
                  "arm": 15},
    },
    2: {
        "name": "Nia",
        "skin": ("#c98a63", "#a8684a", "#7a4630"),
        "blush": "#e0607a",
        "lips": ("#c86a6a", "#8e3a44"),
        "iris": ("#e6b46a", "#9a5a1a", "#4a2608"),
        "brow": "#2a160c",
        "hair": ("#6a4a3a", "#3a2419", "#1a0e08"),
        "band": ("#9ff3ec", "#22b8c8"),
        "face": (88, 98),
        "jaw": 0.72,
        "eye": (24, 14),
        "lip_w": 26,
        "build": {"neck": 23, "shoulder": 80, "bust": 64, "waist": 47, "hip": 74, "thigh": 35,
                  "arm": 17},
    },
}

EYE_X, EYE_Y = 40, -4  # both models' eyes sit here, so the shared props find them
CHEEK_X, CHEEK_Y = 56, 36
MOUTH_Y = 60
Y_SHOULDER, Y_BUST, Y_WAIST, Y_HIP, Y_CROTCH, Y_KNEE, Y_ANKLE, Y_SOLE = (
    182, 262, 360, 450, 520, 790, 1050, 1110)

# Where the level shows the models: stage position of the face centre, and the scale.
VIEWS = {
    "close": (400, 244, 1.08),
    "full": (400, 78, 0.31),  # dress and shoes: the whole figure
    "half": (400, 96, 0.46),  # bag and corsage: down to below her hands
    "bust": (400, 136, 0.66),  # necklace: head and shoulders, the bodice
    "fin1": (300, 86, 0.31),  # the finale shows them at the wardrobe's scale: its art is
    "fin2": (500, 86, 0.31),  # already rasterised there
    "off": (-4000, 0, 0.31),
}


def hand(model, side):
    """Where a hand's palm is (side -1 the model's right, drawn on the stage's left)."""
    b = MODELS[model]["build"]
    return (side * (b["shoulder"] + 44), 592)


def wrist(model, side):
    b = MODELS[model]["build"]
    return (side * (b["shoulder"] + 40), 540)


def anchor(model, kind):
    """The point of model space where a holder of `kind` has its origin."""
    if kind in ("fard", "machiaj", "ruj", "par"):
        return (0, 0)
    return {
        "rochie": (0, 580),
        "pantofi": (0, 1088),
        "genti": hand(model, 1),
        "corsaj": wrist(model, -1),
        "lanturi": (0, 168),
    }[kind]


def place(view, point=(0, 0)):
    """Stage position and scale of a model-space point in a view."""
    x, y, s = VIEWS[view]
    return x + point[0] * s, y + point[1] * s, s


def piece(area, name, box, draw, origin=(0, 0), pad=0):
    """A shape drawn in model space (`draw(s)`), wrapped in a clip whose origin is `origin`.

    `box` is the model-space (x0, y0, x1, y1) the drawing covers.
    """
    x0, y0, x1, y1 = box
    x0, y0, x1, y1 = x0 - pad, y0 - pad, x1 + pad, y1 + pad
    s = Svg(f"{name}_art", x1 - x0, y1 - y0)
    with s.group(transform=f"translate({num(-x0)} {num(-y0)})"):
        draw(s)
    area.shape(s)
    return area.clip(name, [layer("art", kf(1, f"{name}_art", x=x0 - origin[0],
                                            y=y0 - origin[1]))],
                     size=(x1 - x0, y1 - y0))


# -- drawing the body ---------------------------------------------------------------------------
def _skin_h(s, m, x0, x1):
    sk = MODELS[m]["skin"]
    return s.linear([(0, sk[2]), (0.3, sk[1]), (0.55, sk[0]), (0.8, sk[1]), (1, sk[2])], x0, 0,
                    x1, 0)


def _quad(p0, c, p1, steps=8):
    return [((1 - u) ** 2 * p0[0] + 2 * (1 - u) * u * c[0] + u * u * p1[0],
             (1 - u) ** 2 * p0[1] + 2 * (1 - u) * u * c[1] + u * u * p1[1])
            for u in (i / steps for i in range(1, steps + 1))]


def limb_outline(points, widths):
    """The outline of a smooth tapered limb along `points` (centreline), `widths` wide at each
    point, as a closed polygon sampled finely (so a part of it can be cut off exactly)."""
    import math
    left, right = [], []
    for i, (x, y) in enumerate(points):
        px, py = points[max(i - 1, 0)]
        nx, ny = points[min(i + 1, len(points) - 1)]
        dx, dy = nx - px, ny - py
        n = math.hypot(dx, dy) or 1
        ox, oy = -dy / n * widths[i] / 2, dx / n * widths[i] / 2
        left.append((x + ox, y + oy))
        right.append((x - ox, y - oy))

    def through(pts):
        out, at = [], pts[0]
        for i in range(1, len(pts) - 1):
            mid = ((pts[i][0] + pts[i + 1][0]) / 2, (pts[i][1] + pts[i + 1][1]) / 2)
            out += _quad(at, pts[i], mid)
            at = mid
        return out + [pts[-1]]

    tip = (points[-1][0] + (points[-1][0] - points[-2][0]) * 0.15,
           points[-1][1] + (points[-1][1] - points[-2][1]) * 0.15)
    back = list(reversed(right))
    return [left[0]] + through(left) + _quad(left[-1], tip, right[-1]) + through(back)[:-1]


def below(poly, y0):
    """The part of a polygon at or below y0 (a straight cut across)."""
    out = []
    for i, p in enumerate(poly):
        q = poly[(i + 1) % len(poly)]
        if p[1] >= y0:
            out.append(p)
        if (p[1] >= y0) != (q[1] >= y0):
            t = (y0 - p[1]) / (q[1] - p[1])
            out.append((p[0] + (q[0] - p[0]) * t, y0))
    return out


def poly_d(poly):
    return "M" + " L".join(f"{num(x)},{num(y)}" for x, y in poly) + " Z"


def limb(s, points, widths, fill, stroke=None):
    """A smooth tapered limb along `points` (centreline), `widths` wide at each point."""
    s.path(poly_d(limb_outline(points, widths)), fill=fill, stroke=stroke,
           stroke_width=1 if stroke else None)


def legs(s, m):
    b = MODELS[m]["build"]
    sk = MODELS[m]["skin"]
    for side in (-1, 1):
        hx = side * b["hip"] * 0.5
        t = b["thigh"]
        pts = [(hx, Y_HIP - 10), (side * (b["hip"] * 0.42), Y_CROTCH + 60),
               (side * 21, Y_KNEE), (side * 21, Y_KNEE + 120), (side * 20, Y_ANKLE)]
        widths = [2 * t + 8, 2 * t - 4, 30, 32, 17]
        limb(s, pts, widths, _skin_h(s, m, hx - t - 6, hx + t + 6))
        s.path(f"M{num(side * 14)},{num(Y_KNEE - 8)} q{num(side * 6)},8 0,16", fill="none",
               stroke=sk[2], stroke_width=1.5, stroke_opacity=0.5)
        foot(s, m, side)


FOOT_X = 20  # each foot's ankle, either side of the middle


def foot(s, m, side):
    """A foot on tiptoe seen from the side, its toes pointing outward (side -1 or 1), heel
    raised as in a heeled shoe: the body's own, and drawn again under every shoe, so a shoe
    seen below a long hem still has its foot and a sandal's straps lie on it."""
    sk = MODELS[m]["skin"]
    fx = side * FOOT_X

    def X(dx):
        return num(fx + side * dx)

    y0, y1 = Y_ANKLE, Y_SOLE
    heel = y1 - 34
    s.path(f"M{X(-8.5)},{num(y0 - 16)} L{X(-9.5)},{num(y0 + 8)} Q{X(-16)},{num(heel - 2)} "
           f"{X(-12)},{num(heel + 4)} Q{X(4)},{num(heel + 10)} {X(22)},{num(y1 - 3)} "
           f"Q{X(30)},{num(y1 + 1)} {X(37)},{num(y1 - 1)} Q{X(40)},{num(y1 - 9)} {X(30)},"
           f"{num(y1 - 12)} Q{X(14)},{num(y0 + 28)} {X(8.5)},{num(y0 + 6)} L{X(8.5)},"
           f"{num(y0 - 16)} Z", fill=sk[1], stroke=sk[2], stroke_width=1.5)


# The arms are drawn again over the clothes from here down (`model{m}_arms`), so a wide skirt
# never hides them, while sleeves and straps above stay over the shoulders.
ARMS_FROM = Y_SHOULDER + 110


def arms(s, m, cut=None):
    """Arms hang beside the body, a little away from it, elbows softly bent; the hands. With
    `cut`, only what lies below that height (the very same outline, cut straight across)."""
    md = MODELS[m]
    b, sk = md["build"], md["skin"]
    sh, a = b["shoulder"], b["arm"]
    for side in (-1, 1):
        wx, wy = wrist(m, side)
        hx, hy = hand(m, side)
        pts = [(side * (sh - 8), Y_SHOULDER + 6), (side * (sh + 8), Y_SHOULDER + 90),
               (side * (sh + 18), Y_WAIST - 10), (side * (sh + 30), Y_WAIST + 90), (wx, wy + 6)]
        outline = limb_outline(pts, [2 * a + 12, 2 * a + 4, 2 * a - 4, 2 * a - 8, 2 * a - 12])
        if cut is not None:
            outline = below(outline, cut)
        s.path(poly_d(outline), fill=_skin_h(s, m, side * sh - 30, side * sh + 50) if side > 0
               else _skin_h(s, m, -sh - 50, -sh + 30))
        s.path(f"M{num(wx - 10)},{num(wy)} Q{num(wx - 13)},{num(hy + 10)} {num(hx)},{num(hy + 26)} "
               f"Q{num(wx + 13)},{num(hy + 10)} {num(wx + 10)},{num(wy)} Z", fill=sk[1],
               stroke=sk[2], stroke_width=1.2)


def torso(s, m, slip=True):
    md = MODELS[m]
    b, sk = md["build"], md["skin"]
    n, sh, bu, w, hp, a = b["neck"], b["shoulder"], b["bust"], b["waist"], b["hip"], b["arm"]
    arms(s, m)
    # Neck, shoulders, torso and hips as one silhouette.
    d = (f"M{num(-n)},{num(60)} L{num(-n)},{num(Y_SHOULDER - 22)} "
         f"Q{num(-n - 6)},{num(Y_SHOULDER - 6)} {num(-sh)},{num(Y_SHOULDER)} "
         f"Q{num(-sh - 14)},{num(Y_SHOULDER + 20)} {num(-sh + 4)},{num(Y_BUST - 30)} "
         f"Q{num(-bu)},{num(Y_BUST + 20)} {num(-w)},{num(Y_WAIST)} "
         f"Q{num(-hp - 8)},{num(Y_HIP - 40)} {num(-hp)},{num(Y_HIP + 10)} "
         f"Q{num(-hp * 0.7)},{num(Y_CROTCH + 30)} 0,{num(Y_CROTCH + 20)} "
         f"Q{num(hp * 0.7)},{num(Y_CROTCH + 30)} {num(hp)},{num(Y_HIP + 10)} "
         f"Q{num(hp + 8)},{num(Y_HIP - 40)} {num(w)},{num(Y_WAIST)} "
         f"Q{num(bu)},{num(Y_BUST + 20)} {num(sh - 4)},{num(Y_BUST - 30)} "
         f"Q{num(sh + 14)},{num(Y_SHOULDER + 20)} {num(sh)},{num(Y_SHOULDER)} "
         f"Q{num(n + 6)},{num(Y_SHOULDER - 6)} {num(n)},{num(Y_SHOULDER - 22)} "
         f"L{num(n)},{num(60)} Z")
    s.path(d, fill=_skin_h(s, m, -sh - 10, sh + 10))
    s.path(f"M{num(-n)},{num(118)} Q0,{num(150)} {num(n)},{num(118)} L{num(n)},{num(96)} "
           f"Q0,{num(128)} {num(-n)},{num(96)} Z", fill=sk[2], fill_opacity=0.45)
    s.path(f"M{num(-sh * 0.55)},{num(Y_SHOULDER + 14)} Q0,{num(Y_SHOULDER + 30)} "
           f"{num(sh * 0.55)},{num(Y_SHOULDER + 14)}", fill="none", stroke=sk[2],
           stroke_width=2, stroke_opacity=0.5)
    if slip:
        _slip(s, m)


def _slip(s, m):
    b = MODELS[m]["build"]
    bu, w, hp = b["bust"], b["waist"], b["hip"]
    c = ("#fff4fb", "#f3dff0", "#cdb2d6")
    top = Y_BUST - 34
    for side in (-1, 1):
        s.line(side * bu * 0.5, top + 4, side * b["shoulder"] * 0.7, Y_SHOULDER + 4,
               stroke=c[2], stroke_width=3)
    d = (f"M{num(-bu + 4)},{num(top)} Q0,{num(top + 22)} {num(bu - 4)},{num(top)} "
         f"Q{num(bu + 2)},{num(Y_BUST + 20)} {num(w + 2)},{num(Y_WAIST)} "
         f"Q{num(hp + 12)},{num(Y_HIP - 30)} {num(hp + 10)},{num(Y_HIP + 110)} "
         f"Q0,{num(Y_HIP + 130)} {num(-hp - 10)},{num(Y_HIP + 110)} "
         f"Q{num(-hp - 12)},{num(Y_HIP - 30)} {num(-w - 2)},{num(Y_WAIST)} "
         f"Q{num(-bu - 2)},{num(Y_BUST + 20)} {num(-bu + 4)},{num(top)} Z")
    s.path(d, fill=s.linear([(0, c[2]), (0.3, c[1]), (0.55, c[0]), (0.8, c[1]), (1, c[2])],
                            -hp, 0, hp, 0))
    s.path(f"M{num(-bu + 8)},{num(top + 4)} Q0,{num(top + 26)} {num(bu - 8)},{num(top + 4)}",
           fill="none", stroke="#ffffff", stroke_width=3, stroke_opacity=0.8)
    s.path(f"M{num(-w)},{num(Y_WAIST + 2)} Q0,{num(Y_WAIST + 12)} {num(w)},{num(Y_WAIST + 2)}",
           fill="none", stroke=c[2], stroke_width=2, stroke_opacity=0.7)


def face_outline(m):
    """The right half of the face's edge, top to chin, as two cubic Béziers (four points each):
    from the crown to the temple's widest point, then down the cheek to the chin. The left half
    mirrors it."""
    fw, fh = MODELS[m]["face"]
    j = MODELS[m]["jaw"]
    return ([(0, -fh), (fw * 0.6, -fh), (fw, -fh * 0.6), (fw, -fh * 0.05)],
            [(fw, -fh * 0.05), (fw, fh * 0.45), (fw * j, fh * 0.9), (0, fh)])


def face_half_width(m, y):
    """How far the face's edge lies from its middle at height y (above the widest point, where
    the face narrows toward the crown; its full half width below that)."""
    upper = face_outline(m)[0]
    if y >= upper[3][1]:
        return upper[3][0]
    if y <= upper[0][1]:
        return 0.0
    lo, hi = 0.0, 1.0  # y rises monotonically along the curve
    for _ in range(30):
        mid = (lo + hi) / 2
        lo, hi = (mid, hi) if cubic(upper, mid)[1] < y else (lo, mid)
    return cubic(upper, lo)[0]


def head(s, m):
    """Ears, face, eyes, brows, nose and mouth: the bare face, make-up-free."""
    md = MODELS[m]
    sk = md["skin"]
    fw, fh = md["face"]
    for side in (-1, 1):
        s.ellipse(side * (fw - 2), 4, 13, 22, fill=sk[1], stroke=sk[2], stroke_width=1.5)
        s.ellipse(side * (fw - 1), 5, 6, 12, fill=sk[2], fill_opacity=0.45)
    upper, lower = face_outline(m)
    d = f"M{pts(upper[:1])}"
    for curve in (upper, lower):  # the right side, top to chin
        d += f" C{pts(curve[1:])}"
    for curve in (lower, upper):  # the left side, mirrored, chin to top
        d += f" C{pts((-x, y) for x, y in reversed(curve[:3]))}"
    d += " Z"
    s.path(d, fill=s.radial([(0, sk[0]), (0.65, sk[1]), (1, sk[2])], 0, -fh * 0.25, fw * 1.25,
                            1, 1.1))
    paint.glow(s, 0, -fh * 0.45, fw * 0.5, fh * 0.3, "#ffffff", 0.25)
    for side in (-1, 1):
        paint.glow(s, side * CHEEK_X, CHEEK_Y, 24, 14, md["blush"], 0.35)
        eye(s, m, side)
        bx = side * EYE_X
        s.path(f"M{num(bx - side * 24)},{num(EYE_Y - 28)} Q{num(bx - side * 2)},"
               f"{num(EYE_Y - 42)} {num(bx + side * 26)},{num(EYE_Y - 30)}", fill="none",
               stroke=md["brow"], stroke_width=5, stroke_linecap="round")
    # Nose: a soft shade down one side, the curve under the tip, its highlight.
    s.path("M-5,6 Q-8,22 -6,30", fill="none", stroke=sk[2], stroke_width=2,
           stroke_linecap="round", stroke_opacity=0.35)
    s.ellipse(0, 35, 10, 4, fill=sk[2], fill_opacity=0.3)
    s.path("M-8,33 Q-5,38 0,37 Q5,38 8,33", fill="none", stroke=sk[2], stroke_width=2,
           stroke_linecap="round", stroke_opacity=0.85)
    s.ellipse(1, 29, 3.5, 2.5, fill="#ffffff", fill_opacity=0.45)
    lips(s, m, md["lips"])


def eye(s, m, side):
    md = MODELS[m]
    ew, eh = md["eye"]
    cx, cy = side * EYE_X, EYE_Y
    lift = 3 if m == 2 else 1  # the second model's eyes tilt up at the outer corner
    inner, outer = (cx - side * ew, cy + 1), (cx + side * ew, cy - lift)
    d = (f"M{num(inner[0])},{num(inner[1])} Q{num(cx)},{num(cy - eh * 1.9)} "
         f"{num(outer[0])},{num(outer[1])} Q{num(cx)},{num(cy + eh * 1.5)} "
         f"{num(inner[0])},{num(inner[1])} Z")
    s.path(d, fill="#ffffff")
    ir, c = eh * 0.95, md["iris"]
    s.circle(cx + side * 2, cy - 1, ir, fill=s.radial([(0, c[0]), (0.55, c[1]), (1, c[2])],
                                                       cx + side * 2, cy + 2, ir))
    s.circle(cx + side * 2, cy - 1, ir * 0.45, fill="#140a1e")
    s.circle(cx + side * 2 - ir * 0.35, cy - 1 - ir * 0.4, ir * 0.3, fill="#ffffff")
    s.circle(cx + side * 2 + ir * 0.4, cy - 1 + ir * 0.35, ir * 0.14, fill="#ffffff")
    # Upper lid line with lashes flicking out at the outer corner.
    s.path(f"M{num(inner[0] - side * 2)},{num(inner[1] + 1)} Q{num(cx)},{num(cy - eh * 2.0)} "
           f"{num(outer[0] + side * 3)},{num(outer[1] - 1)}", fill="none", stroke="#2a1020",
           stroke_width=3.4, stroke_linecap="round")
    for t, dx, dy in ((0.55, 5, -9), (0.75, 8, -8), (0.95, 10, -5)):
        px = inner[0] + (outer[0] - inner[0]) * t
        py = cy - eh * 1.2 * (1 - abs(t - 0.5) * 1.6) - 2
        s.path(f"M{num(px)},{num(py)} q{num(side * dx * 0.5)},{num(dy * 0.6)} "
               f"{num(side * dx)},{num(dy)}", fill="none", stroke="#2a1020", stroke_width=2,
               stroke_linecap="round")
    s.path(f"M{num(inner[0] + side * 4)},{num(cy + eh * 0.75)} Q{num(cx)},{num(cy + eh * 1.3)} "
           f"{num(outer[0] - side * 3)},{num(outer[1] + eh * 0.55)}", fill="none",
           stroke="#7a4a5a", stroke_width=1.2, stroke_opacity=0.5)


def lips_d(m):
    w = MODELS[m]["lip_w"]
    y = MOUTH_Y
    full = 1.15 if m == 2 else 1.0
    upper = (f"M{num(-w)},{num(y)} Q{num(-w * 0.5)},{num(y - 9 * full)} {num(-w * 0.15)},"
             f"{num(y - 7 * full)} Q0,{num(y - 4 * full)} {num(w * 0.15)},{num(y - 7 * full)} "
             f"Q{num(w * 0.5)},{num(y - 9 * full)} {num(w)},{num(y)} "
             f"Q0,{num(y + 3)} {num(-w)},{num(y)} Z")
    lower = (f"M{num(-w)},{num(y)} Q0,{num(y + 4)} {num(w)},{num(y)} "
             f"Q{num(w * 0.6)},{num(y + 15 * full)} 0,{num(y + 15 * full)} "
             f"Q{num(-w * 0.6)},{num(y + 15 * full)} {num(-w)},{num(y)} Z")
    return upper, lower


def lips(s, m, colors, gloss=0.5, shape=None):
    upper, lower = lips_d(m)
    y = MOUTH_Y
    w = MODELS[m]["lip_w"]
    s.path(upper, fill=s.vertical([(0, colors[0]), (1, colors[1])], y - 10, y + 2))
    s.path(lower, fill=s.vertical([(0, colors[1]), (0.6, colors[0]), (1, colors[1])], y, y + 16))
    s.path(f"M{num(-w + 2)},{num(y + 0.5)} Q0,{num(y + 4)} {num(w - 2)},{num(y + 0.5)}",
           fill="none", stroke=P.darken(colors[1], 0.35), stroke_width=1.6,
           stroke_linecap="round")
    if gloss:
        s.ellipse(-w * 0.2, y + 8, w * 0.3, 2.6, fill="#ffffff", fill_opacity=gloss)


# -- the level's model symbols ------------------------------------------------------------------
CLOSE_BOX = (-160, -125, 160, 240)
FULL_BOX = (-160, -125, 160, Y_SOLE + 12)


def build(area):
    """Body symbols: `model{m}_close` (head and shoulders) and `model{m}_full` (whole figure),
    both clips whose origin is the face centre."""
    for m in MODELS:
        def close(s, m=m):
            torso(s, m)
            head(s, m)

        def full(s, m=m):
            legs(s, m)
            torso(s, m)
            head(s, m)

        piece(area, f"model{m}_close", CLOSE_BOX, close)
        piece(area, f"model{m}_full", FULL_BOX, full)
        sh = MODELS[m]["build"]["shoulder"]
        piece(area, f"model{m}_arms", (-sh - 64, ARMS_FROM, sh + 64, 650),
              lambda s, m=m: arms(s, m, ARMS_FROM))
