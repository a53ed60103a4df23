"""Eyeshadow, blush and lipstick: the looks on each model's face (holder frames), the boxes and
menus they come in, and the swatches the player picks.

Each family is a table of looks (colour and style) drawn by one template, so a change of style
is one edit. Holder art is in model space (face centre 0, 0), the menus in stage units.
"""

from . import facecare as F
from . import models as M
from . import paint
from . import palette as P
from .library import STOPPED, kf, layer, plain_button
from .svg import Rng, Svg, num, rounded_rect_d

# -- the looks ----------------------------------------------------------------------------------
SHADOWS = [  # colour, second colour, style
    ("#ff7cc4", "#c2185b", "soft"),
    ("#b57bff", "#5a1fa8", "wing"),
    ("#ffd45e", "#c46a06", "glitter"),
    ("#4fd8c8", "#1a6a9a", "ombre"),
    ("#9a6a8a", "#3a1a3a", "smoky"),
    ("#ffa07a", "#e8196e", "halo"),
]
BLUSHES = [  # colour, style
    ("#ff8fa8", "round"),
    ("#ff6f8a", "swept"),
    ("#ffa36a", "sunkissed"),
    ("#ff5fa0", "hearts"),
    ("#e8a07a", "freckles"),
    ("#ff9ad5", "glitter"),
    ("#c9806a", "contour"),
    ("#ff7fb0", "stars"),
    ("#f2707a", "dots"),
    ("#ffb0c8", "glow"),
]
LIPSTICKS = [  # colour, finish
    ("#e8203a", "satin"), ("#ff5fa0", "gloss"), ("#ff7a5a", "satin"), ("#a0185a", "matte"),
    ("#6a1a5a", "matte"), ("#d8907a", "satin"), ("#ffa07a", "gloss"), ("#ff2a9a", "shimmer"),
    ("#7a0a2a", "matte"), ("#ff4a2a", "gloss"), ("#b86a8a", "satin"), ("#e8a08a", "shimmer"),
    ("#b98aff", "gloss"), ("#c8102e", "shimmer"), ("#9a5a4a", "matte"),
]

# -- where the menus stand (stage units) --------------------------------------------------------
# The menus open beside the mirror (its frame spans x 245-555), above the brush basket (from y
# 374) and below the top controls.
FARD_AT = (122, 232)  # centre of the eyeshadow palette
BLUSH_AT = (670, 252)  # centre of the blush tray
LIP_AT = (124, 226)  # centre of the lipstick case
WELL, WELL_R = 60, 26  # eyeshadow wells: spacing and radius
LIP_STEP, LIP_ROW = 44, 70  # lipsticks: spacing in a row, between rows


def fard_well(k):
    i = k - 1
    return FARD_AT[0] + (i % 3 - 1) * WELL, FARD_AT[1] + (i // 3) * WELL - 18


def blush_pan(k):
    i = k - 1
    return BLUSH_AT[0] + (i % 2 - 0.5) * 70, BLUSH_AT[1] + (i // 2 - 2) * 58


def lip_slot(k):
    i = k - 1
    return LIP_AT[0] + (i % 5 - 2) * LIP_STEP, LIP_AT[1] + (i // 5 - 1) * LIP_ROW + 8


def build(area):
    for m in M.MODELS:
        _holders(area, m)
    _fard_menu(area)
    _blush_menu(area)
    _lip_menu(area)


# -- on the face --------------------------------------------------------------------------------
# The brows' undersides, which no shade may cross: above the middle of the lid, and lower
# toward the outer corner, where the brow's tail comes down.
BROW_CLEAR = M.EYE_Y - 30
BROW_CLEAR_OUTER = M.EYE_Y - 22


def _lid(m, side, lift=0, reach=0, top=15):
    """The eyelid area above one eye, between the lash line and the brow: a soft dome that
    stays below the brow however high the style asks it to go."""
    ew, eh = M.MODELS[m]["eye"]
    cx, cy = side * M.EYE_X, M.EYE_Y - 2.5
    up = 3 if m == 2 else 1
    ix, iy = cx - side * ew, cy + 1
    ox, oy = cx + side * (ew + reach), cy - up - lift
    peak = max(cy - eh - top * 1.3, BROW_CLEAR)
    return (f"M{num(ix)},{num(iy)} Q{num(cx)},{num(cy - eh * 1.9)} {num(ox)},{num(oy)} "
            f"C{num(ox - side * 2)},{num(max(oy - top * 1.2, BROW_CLEAR_OUTER))} "
            f"{num(cx + side * ew * 0.5)},{num(max(cy - eh - top * 1.5, BROW_CLEAR - 2))} "
            f"{num(cx)},{num(peak)} "
            f"C{num(cx - side * ew * 0.6)},{num(max(cy - eh - top * 1.1, BROW_CLEAR - 1))} "
            f"{num(ix - side * 2)},{num(iy - top * 0.9)} {num(ix)},{num(iy)} Z")


def shadow(s, m, look, sides=(-1, 1)):
    c1, c2, style = look
    ew, eh = M.MODELS[m]["eye"]
    for side in sides:
        cx, cy = side * M.EYE_X, M.EYE_Y
        y0, y1 = cy - eh * 2.6, cy
        if style == "soft":
            s.path(_lid(m, side), fill=s.vertical([(0, c1, 0), (0.5, c1, 0.7), (1, c1, 0.95)],
                                                  y0, y1))
        elif style == "wing":
            s.path(_lid(m, side, lift=10, reach=14, top=16),
                   fill=s.linear([(0, c1, 0.8), (1, c2, 0.95)], cx - side * ew, 0,
                                 cx + side * (ew + 14), 0))
            s.path(f"M{num(cx + side * ew * 0.2)},{num(cy - eh * 0.95)} "
                   f"Q{num(cx + side * ew)},{num(cy - eh * 0.9)} {num(cx + side * (ew + 14))},"
                   f"{num(cy - 12)}", fill="none", stroke="#1a0a20", stroke_width=2.6,
                   stroke_linecap="round")
        elif style == "glitter":
            s.path(_lid(m, side), fill=s.vertical([(0, c1, 0.1), (1, c1, 0.9)], y0, y1))
            rng = Rng(11 + side)
            for _ in range(9):
                px = cx + rng.uniform(-0.7, 0.7) * ew
                py = cy - eh * rng.uniform(1.1, 1.9)
                s.circle(px, py, rng.uniform(0.9, 1.8), fill="#ffffff")
            paint.sparkle(s, cx + side * ew * 0.5, cy - eh * 1.8, 4, halo=False)
        elif style == "ombre":
            s.path(_lid(m, side, top=20),
                   fill=s.linear([(0, c1, 0.85), (0.55, c1, 0.85), (1, c2, 0.95)],
                                 cx - side * ew, 0, cx + side * ew, 0))
        elif style == "smoky":
            s.path(_lid(m, side, lift=4, reach=6, top=22),
                   fill=s.vertical([(0, c2, 0.1), (0.5, c1, 0.75), (1, c2, 0.95)], y0 - 8, y1))
            s.path(f"M{num(cx - side * ew * 0.6)},{num(cy + eh * 0.95)} Q{num(cx)},"
                   f"{num(cy + eh * 1.5)} {num(cx + side * ew)},{num(cy + eh * 0.3)}",
                   fill="none", stroke=c2, stroke_width=3, stroke_opacity=0.6,
                   stroke_linecap="round")
        else:  # halo: light in the middle of the lid, deeper at both ends
            s.path(_lid(m, side, top=18),
                   fill=s.linear([(0, c2, 0.85), (0.5, P.lighten(c1, 0.5), 0.9),
                                  (1, c2, 0.85)], cx - ew, 0, cx + ew, 0))


def blush(s, m, look):
    c, style = look
    for side in (-1, 1):
        x, y = side * M.CHEEK_X, M.CHEEK_Y
        if style == "round":
            paint.glow(s, x, y, 24, 18, c, 0.85)
        elif style == "swept":
            s.ellipse(x + side * 6, y - 8, 30, 12, fill=s.radial(
                [(0, c, 0.8), (1, c, 0)], x + side * 6, y - 8, 30, 1, 0.4),
                transform=f"rotate({side * -22} {num(x + side * 6)} {num(y - 8)})")
        elif style == "sunkissed":
            paint.glow(s, x, y, 22, 15, c, 0.75)
            if side == 1:
                paint.glow(s, 0, 26, 16, 8, c, 0.7)
        elif style == "hearts":
            paint.glow(s, x, y, 22, 15, c, 0.45)
            from .svg import heart_d
            s.path(heart_d(x, y + 2, 7), fill=c, fill_opacity=0.9)
        elif style == "freckles":
            paint.glow(s, x, y, 22, 15, c, 0.55)
            rng = Rng(5 + side)
            for _ in range(7):
                s.circle(x + rng.uniform(-16, 16), y + rng.uniform(-8, 8), 1.4, fill="#8a4a2a",
                         fill_opacity=0.7)
        elif style == "glitter":
            paint.glow(s, x, y, 24, 17, c, 0.7)
            for dx, dy in ((-8, -4), (6, 2), (0, 8), (10, -8)):
                s.circle(x + dx, y + dy, 1.3, fill="#ffffff")
            paint.sparkle(s, x + side * 10, y - 6, 5, halo=False)
        elif style == "contour":
            s.ellipse(x + side * 8, y + 6, 28, 9, fill=s.radial(
                [(0, c, 0.75), (1, c, 0)], x + side * 8, y + 6, 28, 1, 0.35),
                transform=f"rotate({side * -28} {num(x + side * 8)} {num(y + 6)})")
            paint.glow(s, x - side * 4, y - 14, 14, 6, "#ffffff", 0.55)
        elif style == "stars":
            paint.glow(s, x, y, 22, 15, c, 0.45)
            paint.star(s, x + side * 4, y + 2, 8, c, inner=0.5)
        elif style == "dots":
            for dx in (-9, 0, 9):
                s.circle(x + dx, y + abs(dx) * 0.3, 5, fill=c, fill_opacity=0.8)
        else:  # glow: a soft blush with a bright highlight above it
            paint.glow(s, x, y + 2, 26, 18, c, 0.6)
            paint.glow(s, x - side * 2, y - 14, 16, 7, "#ffffff", 0.7)


def lipstick(s, m, look):
    c, finish = look
    colors = (P.lighten(c, 0.15), P.darken(c, 0.2))
    gloss = {"gloss": 0.8, "satin": 0.45, "matte": 0, "shimmer": 0.5}[finish]
    M.lips(s, m, colors, gloss=gloss)
    if finish == "shimmer":
        w = M.MODELS[m]["lip_w"]
        for dx, dy in ((-0.5, 6), (-0.1, 9), (0.3, 7), (0.6, 3), (-0.7, 2)):
            s.circle(w * dx, M.MOUTH_Y + dy, 1, fill="#ffffff")


def _shadow_on(area, m, k, look):
    """An eyeshadow holder frame: the colour comes on with the brush (`brush_anim`), each lid
    fading in over the frames the brush strokes it, and rests on the last."""
    layers = []
    for side, start, end in F.BRUSH_STROKES:
        x0 = -100 if side < 0 else 4
        sym = M.piece(area, f"fard_m{m}_{k}_{'a' if side < 0 else 'b'}", (x0, -60, x0 + 96, 24),
                      lambda s, sd=side: shadow(s, m, look, (sd,)))
        layers.append(layer(f"lid {side}", kf(1), kf(start, sym, alpha=0.1, tween="in"),
                            kf(end, sym)))
    return area.clip(f"fard_m{m}_{k}", layers, frames=F.BRUSH_FRAMES,
                     actions={str(F.BRUSH_FRAMES): "stop"})


def _holders(area, m):
    box = (-110, -70, 110, 90)
    for kind, looks, draw in (("fard", SHADOWS, shadow), ("machiaj", BLUSHES, blush),
                              ("ruj", LIPSTICKS, lipstick)):
        keys = [kf(1)]
        for k, look in enumerate(looks, 1):
            if kind == "fard":
                sym = _shadow_on(area, m, k, look)
            else:
                sym = M.piece(area, f"{kind}_m{m}_{k}", box, lambda s, lk=look: draw(s, m, lk))
            keys.append(kf(k + 1, sym))
        area.clip(f"{kind}_holder_m{m}", [layer("look", *keys)], frames=len(looks) + 1,
                  actions=STOPPED)


# -- swatches -----------------------------------------------------------------------------------
def _pan(s, cx, cy, r, c, rim="#e9e0f2"):
    s.circle(cx, cy + 2, r, fill="#1a0a2a", fill_opacity=0.35)
    s.circle(cx, cy, r, fill=s.vertical([(0, "#ffffff"), (1, rim)], cy - r, cy + r))
    ri = r - 3
    s.circle(cx, cy, ri, fill=s.radial([(0, P.lighten(c, 0.45)), (0.6, c),
                                        (1, P.darken(c, 0.25))], cx - ri * 0.3, cy - ri * 0.3,
                                       ri * 1.3))
    s.ellipse(cx - ri * 0.3, cy - ri * 0.4, ri * 0.4, ri * 0.22, fill="#ffffff",
              fill_opacity=0.5)


def _swatch(area, name, r, c, extra=None):
    d = 2 * r + 4
    s = Svg(name, d, d)
    _pan(s, d / 2, d / 2, r, c)
    if extra:
        extra(s, d / 2, d / 2, r)
    area.shape(s)
    return area.clip(f"{name}_c", [layer("art", kf(1, name, x=-d / 2, y=-d / 2))], size=(d, d))


def _glints(s, cx, cy, r):
    for dx, dy in ((-0.3, 0.2), (0.25, -0.1), (0.1, 0.4)):
        s.circle(cx + dx * r, cy + dy * r, 1.6, fill="#ffffff")
    paint.sparkle(s, cx + r * 0.35, cy - r * 0.35, r * 0.3, halo=False)


# -- eyeshadow: a box and a palette that opens --------------------------------------------------
def _compact(s, x, y, w, h, lid, closed):
    paint.soft_shadow(s, x, y + 6, w, h, 18, steps=4, spread=2, opacity=0.12)
    s.path(rounded_rect_d(x, y, w, h, 18), fill=s.vertical(P.GOLD_RIM, y, y + h))
    s.path(rounded_rect_d(x + 4, y + 4, w - 8, h - 8, 14), fill=s.vertical(
        [(0, P.lighten(lid, 0.35)), (0.5, lid), (1, P.darken(lid, 0.3))], y, y + h))
    if closed:
        paint.star(s, x + w / 2, y + h / 2, h * 0.22, s.vertical(P.GOLD_RIM, y, y + h),
                   inner=0.48)
        s.path(rounded_rect_d(x + 10, y + 8, w - 20, h * 0.3, 10), fill=s.vertical(
            [(0, "#ffffff", 0.5), (1, "#ffffff", 0)], y + 8, y + 8 + h * 0.3))


def _fard_menu(area):
    pw, ph = 200, 140
    # The closed box: the button of the eyeshadow stage.
    faces = []
    for state in ("up", "over", "down"):
        s = Svg(f"fard_box_{state}", 170, 120)
        if state == "over":
            paint.halo(s, 10, 12, 150, 96, 18, steps=5, spread=2, opacity=0.22)
        _compact(s, 10, 12, 150, 96, "#ff6fb0" if state != "down" else "#d0508e", True)
        area.shape(s)
        faces.append(s.name)
    plain_button(area, "fard_box", (170, 120), (tuple(faces), (-85, -60)))
    # The palette: a mirror lid above and six wells.
    s = Svg("fard_palette", pw + 20, ph + 20)
    _compact(s, 10, 10, pw, ph, "#ff6fb0", False)
    s.path(rounded_rect_d(20, 20, pw - 20, ph - 20, 10), fill="#3a0a3a", fill_opacity=0.35)
    for k, look in enumerate(SHADOWS, 1):
        x, y = fard_well(k)
        _pan(s, x - FARD_AT[0] + pw / 2 + 10, y - FARD_AT[1] + ph / 2 + 10, WELL_R, look[0])
    area.shape(s)
    s = Svg("fard_lid", pw, 110)
    s.path(rounded_rect_d(0, 0, pw, 110, 18), fill=s.vertical(P.GOLD_RIM, 0, 110))
    s.path(rounded_rect_d(8, 8, pw - 16, 94, 12), fill=s.vertical(
        [(0, "#e9f4ff"), (0.6, "#b9c9ff"), (1, "#8a78d8")], 8, 102))
    s.path("M30,90 L90,14 L120,14 L60,90 Z", fill="#ffffff", fill_opacity=0.45)
    area.shape(s)
    ox, oy = -pw / 2 - 10, -ph / 2 - 10 + 20  # the palette's top-left about the box centre
    area.clip("fard_menu_clip", [
        layer("palette", kf(1), kf(2, "fard_palette", x=ox * 0.6, y=oy * 0.6 + 20, sx=0.6,
                                   sy=0.6, alpha=0.4, tween="out"),
              kf(9, "fard_palette", x=ox, y=oy)),
        layer("lid", kf(1), kf(2, "fard_lid", x=-pw / 2 * 0.6, y=oy * 0.6 + 20, sx=0.6,
                               sy=0.6, tween="out"),
              kf(9, "fard_lid", x=-pw / 2, y=oy + 10, tween="inout"),
              kf(19, "fard_lid", x=-pw / 2, y=oy - 116)),
        layer("sparkle", kf(1), kf(16, "fx_sparkle_c", x=pw / 2 - 10, y=oy - 100, sx=1.6,
                                   sy=1.6)),
    ], frames=19, size=(pw, ph), actions={"1": "stop", "19": ["stop", "signal gata_menu_fard"]})
    for k, look in enumerate(SHADOWS, 1):
        clip = _swatch(area, f"fard_swatch_{k}", WELL_R, look[0],
                       _glints if look[2] == "glitter" else None)
        area.clip(f"fard_choice_{k}", [layer("art", kf(1, clip))], size=(60, 60))


# -- blush: a round compact and a tray whose pans fan out ---------------------------------------
def _blush_menu(area):
    faces = []
    for state in ("up", "over", "down"):
        s = Svg(f"blush_box_{state}", 130, 130)
        if state == "over":
            paint.glow(s, 65, 65, 65, 65, "#fff6c8", 0.6)
        s.circle(65, 70, 52, fill="#1a0a2a", fill_opacity=0.25)
        s.circle(65, 65, 52, fill=s.vertical(P.GOLD_RIM, 13, 117))
        lid = "#b57bff" if state != "down" else "#8a5adc"
        s.circle(65, 65, 46, fill=s.radial([(0, P.lighten(lid, 0.4)), (1, P.darken(lid, 0.2))],
                                           50, 50, 60))
        from .svg import heart_d
        s.path(heart_d(65, 66, 18), fill=s.vertical(P.GOLD_RIM, 48, 84))
        s.ellipse(50, 40, 20, 10, fill="#ffffff", fill_opacity=0.4)
        area.shape(s)
        faces.append(s.name)
    plain_button(area, "blush_box", (130, 130), (tuple(faces), (-65, -65)))
    tw, th = 170, 300
    s = Svg("blush_tray", tw, th)
    paint.soft_shadow(s, 4, 10, tw - 8, th - 14, 26, steps=4, spread=2, opacity=0.12)
    s.path(rounded_rect_d(4, 4, tw - 8, th - 8, 26), fill=s.vertical(P.GOLD_RIM, 4, th - 4))
    s.path(rounded_rect_d(9, 9, tw - 18, th - 18, 22), fill=s.vertical(
        [(0, "#d9b8ff"), (1, "#7a3ddc")], 9, th - 9))
    area.shape(s)
    layers = [layer("tray", kf(1), kf(2, "blush_tray", x=-tw / 2 * 0.3, y=-th / 2 * 0.3,
                                      sx=0.3, sy=0.3, alpha=0.3, tween="out"),
                    kf(7, "blush_tray", x=-tw / 2, y=-th / 2))]
    for k, look in enumerate(BLUSHES, 1):
        pan = _swatch(area, f"blush_swatch_{k}", 24, look[0], _blush_mark(look[1]))
        x, y = blush_pan(k)
        x, y = x - BLUSH_AT[0], y - BLUSH_AT[1]
        layers.append(layer(f"pan {k}", kf(1), kf(2, pan, f"machiaj{k}", sx=0.3, sy=0.3,
                                                  tween="out"),
                            kf(11, pan, f"machiaj{k}", x=x, y=y)))
        area.clip(f"machiaj_choice_{k}", [layer("art", kf(1, pan))], size=(52, 52))
    area.clip("machiaj_menu_clip", layers, frames=11, size=(tw, th),
              actions={"1": "stop", "11": ["stop", "signal gata_menu_machiaj"]})


def _blush_mark(style):
    def mark(s, cx, cy, r):
        if style in ("hearts",):
            from .svg import heart_d
            s.path(heart_d(cx, cy + 2, r * 0.35), fill="#ffffff", fill_opacity=0.7)
        elif style in ("stars",):
            paint.star(s, cx, cy, r * 0.4, "#ffffff", inner=0.5, fill_opacity=0.7)
        elif style in ("glitter",):
            _glints(s, cx, cy, r)
        elif style == "freckles":
            for dx, dy in ((-0.3, 0), (0.1, 0.2), (0.3, -0.2), (-0.05, -0.3)):
                s.circle(cx + dx * r, cy + dy * r, 1.6, fill="#8a4a2a")
        elif style == "dots":
            for dx in (-0.35, 0, 0.35):
                s.circle(cx + dx * r, cy + 2, 3, fill="#ffffff", fill_opacity=0.6)
    return mark


# -- lipstick: the case is the button, and it opens into a tray of fifteen ----------------------
def _lip_icon(s, cx, top, h, c):
    paint.lipstick(s, cx - h * 0.17, top, h, c)


def _lip_menu(area):
    tw, th = 228, 230
    s = Svg("lip_case", 170, 110)
    paint.soft_shadow(s, 10, 14, 150, 86, 20, steps=4, spread=2, opacity=0.12)
    s.path(rounded_rect_d(10, 10, 150, 86, 20), fill=s.vertical(P.GOLD_RIM, 10, 96))
    s.path(rounded_rect_d(14, 14, 142, 78, 17), fill=s.vertical(
        [(0, "#ff95cb"), (0.5, "#e8196e"), (1, "#8e0c52")], 14, 92))
    _lip_icon(s, 85, 22, 62, "#ff2a6a")
    s.path(rounded_rect_d(20, 16, 130, 24, 12), fill="#ffffff", fill_opacity=0.3)
    area.shape(s)
    s = Svg("lip_tray", tw, th)
    paint.soft_shadow(s, 4, 10, tw - 8, th - 14, 24, steps=4, spread=2, opacity=0.12)
    s.path(rounded_rect_d(4, 4, tw - 8, th - 8, 24), fill=s.vertical(P.GOLD_RIM, 4, th - 4))
    s.path(rounded_rect_d(9, 9, tw - 18, th - 18, 20), fill=s.vertical(
        [(0, "#ffc0dc"), (1, "#c2185b")], 9, th - 9))
    for r in range(3):
        y = th / 2 + (r - 1) * LIP_ROW + 8 + 28
        s.rect(16, y, tw - 32, 8, r=4, fill="#6a0a3c", fill_opacity=0.35)
    area.shape(s)
    layers = [layer("case", kf(1, "lip_case", x=-85, y=-53), kf(2)),
              layer("tray", kf(1), kf(2, "lip_tray", x=-tw / 2 * 0.5, y=-th / 2 * 0.5,
                                      sx=0.5, sy=0.5, alpha=0.5, tween="out"),
                    kf(8, "lip_tray", x=-tw / 2, y=-th / 2))]
    for k, look in enumerate(LIPSTICKS, 1):
        sym = f"lip_swatch_{k}"
        s = Svg(sym, 42, 66)
        s.path(rounded_rect_d(1, 1, 40, 64, 11), fill="#ffffff", fill_opacity=0.28)
        _lip_icon(s, 21, 5, 56, look[0])
        if look[1] == "shimmer":
            paint.sparkle(s, 29, 11, 5, halo=False)
        area.shape(s)
        clip = area.clip(f"{sym}_c", [layer("art", kf(1, sym, x=-21, y=-33))], size=(42, 66))
        x, y = lip_slot(k)
        x, y = x - LIP_AT[0], y - LIP_AT[1]
        start = 4 + (k - 1) % 5 + ((k - 1) // 5) * 2
        layers.append(layer(f"lipstick {k}", kf(1), kf(start, clip, f"ruj{k}", x=x, y=y + 30,
                                                       alpha=0, tween="out"),
                            kf(start + 6, clip, f"ruj{k}", x=x, y=y)))
        area.clip(f"ruj_choice_{k}", [layer("art", kf(1, clip))], size=(42, 66))
    area.clip("ruj_menu_clip", layers, frames=19, size=(170, 110),
              actions={"1": "stop", "19": ["stop", "signal gata_menu_ruj"]})
