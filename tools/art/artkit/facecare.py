"""Face care: the cream spots, the brush and the shower, their buttons, and the four props
(towel, eye cream, cucumbers, steam), whose frame actions send the stage its signals.

The props are drawn where they rest on the shelves; their animations move their parts over the
model's face, which the close-up view puts at FACE on the stage for both models.
"""

from . import models as M
from . import paint
from . import palette as P
from .library import STOPPED, kf, layer, plain_button
from .svg import Svg, num, rounded_rect_d

FACE = M.VIEWS["close"][:2]
SCALE = M.VIEWS["close"][2]

CREAM1 = ("#fffafc", "#ffd9ea", "#f2a8c8")  # a pink moisturiser
CREAM2 = ("#f2fff0", "#b8f0c0", "#5cc47a")  # a mint mask

# Where each treated area of the face is, in model space (face centre 0, 0).
SPOTS = [(-40, -64), (0, -72), (40, -64), (0, -34), (-68, -26), (68, -26), (-58, 30),
         (58, 30), (0, 22), (-40, 64), (40, 64), (-20, 88), (20, 88)]
SPOT = 46  # each spot's drawn box, stage units

# Rest places on the shelves (stage coordinates of each control's origin = its centre).
CREAM1_AT = (70, 196)
CREAM2_AT = (178, 196)
SHOWER_AT = (124, 326)
TOWEL_AT = (632, 206)
EYE_CREAM_AT = (736, 212)
CUCUMBER_AT = (634, 350)
STEAM_AT = (736, 328)
TOOL_REST = (-300, -300)  # the tools wait off the stage until a button hands them over


def spot_at(i):
    x, y = SPOTS[i]
    return FACE[0] + x * SCALE, FACE[1] + y * SCALE


def eye_at(side, dy=0):
    return FACE[0] + side * M.EYE_X * SCALE, FACE[1] + (M.EYE_Y + dy) * SCALE


def build(area):
    _spots(area)
    _tools(area)
    _buttons(area)
    _towel(area)
    _eye_cream(area)
    _cucumbers(area)
    _steam(area)
    _brush_stroke(area)


def _c(area, shape, w, h):
    """A clip with `shape` (w x h) centred on its origin."""
    return area.clip(f"{shape}_c", [layer("art", kf(1, shape, x=-w / 2, y=-h / 2))], size=(w, h))


# -- spots --------------------------------------------------------------------------------------
def _dab(s, cx, cy, r, c):
    d = ""
    import math
    n = 9
    for i in range(n):
        a = math.radians(i * 360 / n)
        rr = r * (0.88 if i % 2 else 1.0)
        x, y = cx + math.cos(a) * rr, cy + math.sin(a) * rr
        d += (f"M{num(x)},{num(y)} " if i == 0 else
              f"Q{num(cx + math.cos(a - 0.35) * r * 1.08)},"
              f"{num(cy + math.sin(a - 0.35) * r * 1.08)} {num(x)},{num(y)} ")
    d += f"Q{num(cx + math.cos(-0.35) * r * 1.08)},{num(cy + math.sin(-0.35) * r * 1.08)} " \
         f"{num(cx + r)},{num(cy)} Z"
    s.path(d, fill=s.radial([(0, c[0]), (0.6, c[1]), (1, c[2])], cx - r * 0.3, cy - r * 0.3,
                            r * 1.3))
    s.path(f"M{num(cx - r * 0.45)},{num(cy - r * 0.1)} Q{num(cx - r * 0.1)},{num(cy - r * 0.55)} "
           f"{num(cx + r * 0.35)},{num(cy - r * 0.25)}", fill="none", stroke="#ffffff",
           stroke_width=r * 0.16, stroke_linecap="round", stroke_opacity=0.85)


def _spots(area):
    for name, c in (("spot_cream1", CREAM1), ("spot_cream2", CREAM2)):
        s = Svg(name, SPOT, SPOT)
        _dab(s, SPOT / 2, SPOT / 2, SPOT / 2 - 1, c)
        area.shape(s)
        _c(area, name, SPOT, SPOT)


# -- tools --------------------------------------------------------------------------------------
def _tools(area):
    # The brush: bristles at the origin, the handle reaching up and right.
    # Drawn upright with its bristles' point at (20, 124), then turned 40 degrees clockwise
    # about that point so the handle leans away from the finger.
    s = Svg("tool_brush", 130, 150)
    with s.group(transform="translate(20 140) rotate(40) translate(-20 -124)"):
        s.path(rounded_rect_d(14, 24, 12, 70, 6), fill=s.linear(
            [(0, "#5b1f7a"), (0.4, "#c98aff"), (1, "#3a0f5a")], 14, 0, 26, 0))
        s.rect(11, 86, 18, 14, r=3, fill=s.linear([(0, "#fff1b0"), (0.5, "#f2b83a"),
                                                    (1, "#a8640a")], 11, 0, 29, 0))
        s.path("M11,100 L29,100 Q32,118 20,124 Q8,118 11,100 Z", fill=s.vertical(
            [(0, "#f6e6d8"), (1, "#c9a88a")], 100, 124))
    area.shape(s)
    for f, c in ((1, CREAM1), (2, CREAM2)):
        t = Svg(f"tip_cream{f}", 26, 26)
        _dab(t, 13, 13, 12, c)
        area.shape(t)
    area.clip("brush_tip", [layer("cream", kf(1, "tip_cream1", x=-13, y=-13),
                                  kf(2, "tip_cream2", x=-13, y=-13))], frames=2, size=(26, 26),
              actions=STOPPED)
    area.clip("brush_tool", [layer("brush", kf(1, "tool_brush", x=-20, y=-140)),
                             layer("tip", kf(1, "brush_tip", "vopsea_pensula"))],
              size=(130, 130))

    s = Svg("tool_shower", 120, 110)
    s.path("M110,10 Q118,60 90,80", fill="none", stroke="#b9c9e8", stroke_width=7,
           stroke_linecap="round")
    with s.group(transform="rotate(35 60 40)"):
        s.rect(54, 30, 14, 56, r=7, fill=s.linear([(0, "#8a9ac8"), (0.5, "#ffffff"),
                                                    (1, "#7a8ab8")], 54, 0, 68, 0))
        s.ellipse(61, 24, 30, 14, fill=s.vertical([(0, "#ffffff"), (1, "#9aaad8")], 10, 38))
        s.ellipse(61, 28, 26, 8, fill="#6a7ab0")
        for dx in (-16, -8, 0, 8, 16):
            s.circle(61 + dx, 29, 1.8, fill="#e9f4ff")
    area.shape(s)
    w = Svg("tip_water", 44, 44)
    for x, y, r in ((10, 8, 3), (22, 4, 3.4), (34, 9, 3), (14, 22, 3.6), (28, 20, 3.8),
                    (8, 34, 3), (22, 36, 3.6), (36, 32, 3)):
        w.path(f"M{num(x)},{num(y - r * 2)} Q{num(x + r)},{num(y)} {num(x)},{num(y + r)} "
               f"Q{num(x - r)},{num(y)} {num(x)},{num(y - r * 2)} Z",
               fill=w.vertical([(0, "#ffffff"), (1, "#5ec8ff")], y - r * 2, y + r))
    paint.glow(w, 22, 22, 22, 22, "#bfe9ff", 0.6)
    area.shape(w)
    area.clip("shower_tip", [layer("water", kf(1, "tip_water", x=-22, y=-22))], size=(44, 44))
    area.clip("shower_tool", [layer("tip", kf(1, "shower_tip", "apa_dush")),
                              layer("head", kf(1, "tool_shower", x=-16, y=-96))],
              size=(120, 110))


# -- the care buttons ---------------------------------------------------------------------------
def _jar(s, cx, cy, c, lid):
    s.ellipse(cx, cy + 28, 34, 7, fill="#2a0838", fill_opacity=0.25)
    s.path(rounded_rect_d(cx - 30, cy - 4, 60, 34, 10), fill=s.linear(
        [(0, P.darken(lid, 0.25)), (0.35, P.lighten(lid, 0.35)), (1, P.darken(lid, 0.3))],
        cx - 30, 0, cx + 30, 0))
    s.ellipse(cx, cy - 4, 30, 9, fill=s.radial([(0, c[0]), (0.7, c[1]), (1, c[2])], cx - 6,
                                               cy - 6, 30, 1, 0.3))
    s.path(f"M{num(cx - 14)},{num(cy - 6)} Q{num(cx)},{num(cy - 14)} {num(cx + 12)},"
           f"{num(cy - 4)}", fill="none", stroke="#ffffff", stroke_width=3,
           stroke_linecap="round")
    s.rect(cx - 24, cy + 6, 48, 14, r=7, fill="#ffffff", fill_opacity=0.85)
    paint.star(s, cx, cy + 13, 5, lid, inner=0.5)


def _jar_button(area, name, c, lid):
    faces = []
    for state, glow in (("up", 0), ("over", 1), ("down", 0)):
        s = Svg(f"{name}_{state}", 92, 120)
        if glow:
            paint.glow(s, 46, 70, 46, 50, "#fff6c8", 0.7)
        # The brush stands in the jar, ready to be picked up.
        with s.group(transform="rotate(14 46 70)"):
            s.rect(40, 6, 12, 62, r=6, fill=s.linear([(0, "#5b1f7a"), (0.4, "#c98aff"),
                                                      (1, "#3a0f5a")], 40, 0, 52, 0))
            s.rect(38, 56, 16, 12, r=3, fill=P.GOLD)
        _jar(s, 46, 80, c, P.darken(lid, 0.12) if state == "down" else lid)
        area.shape(s)
        faces.append(s.name)
    return plain_button(area, name, (92, 120), (tuple(faces), (-46, -64)))


def _shower_button(area):
    faces = []
    for state, glow in (("up", 0), ("over", 1), ("down", 0)):
        s = Svg(f"btn_shower_{state}", 110, 110)
        if glow:
            paint.glow(s, 55, 55, 55, 55, "#bfe9ff", 0.8)
        s.path("M84,100 Q100,60 76,36", fill="none", stroke="#b9c9e8", stroke_width=7,
               stroke_linecap="round")
        s.rect(70, 88, 30, 14, r=5, fill="#9aaad8")
        with s.group(transform="rotate(-30 50 48)"):
            s.rect(44, 40, 14, 50, r=7, fill=s.linear([(0, "#8a9ac8"), (0.5, "#ffffff"),
                                                        (1, "#7a8ab8")], 44, 0, 58, 0))
            s.ellipse(51, 32, 32, 16, fill=s.vertical([(0, "#ffffff"), (1, "#9aaad8")], 16, 48))
            s.ellipse(51, 37, 27, 8, fill="#6a7ab0")
        for x, y in ((22, 64), (32, 78), (14, 82)):
            s.path(f"M{x},{y - 8} Q{x + 4},{y} {x},{y + 4} Q{x - 4},{y} {x},{y - 8} Z",
                   fill="#7fd6ff")
        area.shape(s)
        faces.append(s.name)
    return plain_button(area, "btn_shower", (110, 110), (tuple(faces), (-55, -55)))


def _buttons(area):
    _jar_button(area, "btn_cream1", CREAM1, "#ff6fb0")
    _jar_button(area, "btn_cream2", CREAM2, "#3cbf7a")
    _shower_button(area)


# -- towel: 92 frames ---------------------------------------------------------------------------
def _towel(area):
    s = Svg("towel_folded", 100, 70)
    s.ellipse(50, 62, 46, 7, fill="#2a0838", fill_opacity=0.25)
    for i, (y, c) in enumerate(((34, "#ffb8d8"), (16, "#ffd0e6"))):
        s.path(rounded_rect_d(6, y, 88, 28, 12), fill=s.vertical(
            [(0, P.lighten(c, 0.4)), (1, P.darken(c, 0.1))], y, y + 28))
        for x in range(16, 90, 12):
            s.line(x, y + 4, x, y + 24, stroke="#ffffff", stroke_width=1.2, stroke_opacity=0.5)
    s.path(rounded_rect_d(6, 22, 88, 6, 3), fill="#ff6fb0")
    paint.sparkle(s, 84, 12, 7, halo=False)
    area.shape(s)
    _c(area, "towel_folded", 100, 70)
    s = Svg("towel_open", 190, 130)
    s.path("M10,20 Q95,4 180,20 L172,118 Q95,128 18,118 Z", fill=s.vertical(
        [(0, "#fff0f7"), (0.5, "#ffd0e6"), (1, "#f7a8cc")], 6, 126))
    for x in range(24, 176, 10):
        s.path(f"M{x},{16 + abs(95 - x) * 0.02} L{x - 2},{116}", fill="none", stroke="#ffffff",
               stroke_width=1.4, stroke_opacity=0.55)
    s.path("M18,104 Q95,114 172,104", fill="none", stroke="#ff6fb0", stroke_width=6)
    area.shape(s)
    _c(area, "towel_open", 190, 130)
    fx, fy = FACE[0] - TOWEL_AT[0], FACE[1] - TOWEL_AT[1]
    path = [(6, 0, 0, 0.4, 0), (16, fx - 40, fy - 30, 1, -8), (26, fx + 40, fy - 10, 1, 8),
            (36, fx - 40, fy + 10, 1, -8), (46, fx + 40, fy + 30, 1, 8),
            (56, fx - 30, fy - 20, 1, -6), (66, fx + 30, fy + 10, 1, 6),
            (76, 0, 0, 0.4, 0)]
    keys = [kf(1)]
    for i, (f, x, y, sc, rot) in enumerate(path):
        keys.append(kf(f, "towel_open_c", x=x, y=y, sx=sc, sy=sc, rot=rot,
                       tween="inout" if i + 1 < len(path) else None))
    keys.append(kf(77))
    area.clip("Symbol5_116", [
        layer("folded", kf(1, "towel_folded_c"), kf(6), kf(77, "towel_folded_c")),
        layer("towel", *keys),
    ], frames=92, size=(100, 70), actions={"1": "stop", "92": ["stop", "signal gata_prosop"]})


# -- eye cream: 110 frames ----------------------------------------------------------------------
def _eye_cream(area):
    c = ("#ffffff", "#f3ecff", "#c9b8f0")
    s = Svg("eyecream_closed", 70, 76)
    s.ellipse(35, 70, 30, 6, fill="#2a0838", fill_opacity=0.25)
    s.path(rounded_rect_d(10, 34, 50, 36, 10), fill=s.linear(
        [(0, "#8a5adc"), (0.4, "#e0ccff"), (1, "#5a2aa8")], 10, 0, 60, 0))
    s.path(rounded_rect_d(6, 16, 58, 20, 8), fill=s.vertical(P.GOLD_RIM, 16, 36))
    s.rect(18, 44, 34, 14, r=7, fill="#ffffff", fill_opacity=0.85)
    s.circle(35, 51, 4, fill="#8a5adc")
    paint.sparkle(s, 56, 14, 7, halo=False)
    area.shape(s)
    _c(area, "eyecream_closed", 70, 76)
    s = Svg("eyecream_open", 96, 76)
    s.ellipse(35, 70, 30, 6, fill="#2a0838", fill_opacity=0.25)
    s.path(rounded_rect_d(10, 34, 50, 36, 10), fill=s.linear(
        [(0, "#8a5adc"), (0.4, "#e0ccff"), (1, "#5a2aa8")], 10, 0, 60, 0))
    s.ellipse(35, 35, 24, 7, fill=s.radial([(0, c[0]), (1, c[2])], 30, 33, 24, 1, 0.3))
    s.rect(18, 44, 34, 14, r=7, fill="#ffffff", fill_opacity=0.85)
    with s.group(transform="rotate(30 80 50)"):
        s.path(rounded_rect_d(58, 40, 50, 18, 7), fill=s.vertical(P.GOLD_RIM, 40, 58))
    area.shape(s)
    _c(area, "eyecream_open", 96, 76)
    s = Svg("eyecream_wand", 60, 60)
    with s.group(transform="rotate(-35 10 50)"):
        s.rect(6, 0, 8, 46, r=4, fill="#c98aff")
        s.ellipse(10, 50, 8, 10, fill="#ffffff")
    area.shape(s)
    s = Svg("eyecream_patch", 60, 24)
    s.path("M4,6 Q30,30 56,6 Q30,18 4,6 Z", fill=s.vertical([(0, "#ffffff"), (1, c[2])], 6, 20))
    s.path("M12,10 Q30,20 46,10", fill="none", stroke="#ffffff", stroke_width=2,
           stroke_opacity=0.9)
    area.shape(s)
    ox, oy = EYE_CREAM_AT
    keys = [kf(1)]
    lx, ly = eye_at(-1, 20)
    rx, ry = eye_at(1, 20)
    hops = [(12, 0, -30), (26, lx - ox - 20, ly - oy), (32, lx - ox + 14, ly - oy - 4),
            (38, lx - ox - 10, ly - oy + 2), (44, lx - ox + 16, ly - oy),
            (54, rx - ox - 18, ry - oy), (60, rx - ox + 14, ry - oy - 4),
            (66, rx - ox - 10, ry - oy + 2), (72, rx - ox + 16, ry - oy), (88, 0, -30)]
    for i, (f, x, y) in enumerate(hops):
        keys.append(kf(f, "eyecream_wand", x=x - 4, y=y - 58,
                       tween="inout" if i + 1 < len(hops) else None))
    keys.append(kf(92))
    area.clip("Symbol34_111", [
        layer("jar", kf(1, "eyecream_closed_c"), kf(10, "eyecream_open_c", x=12),
              kf(94, "eyecream_closed_c")),
        layer("cream left", kf(1), kf(30, "eyecream_patch", x=lx - ox - 30, y=ly - oy - 12,
                                      alpha=0.1, tween="out"),
              kf(46, "eyecream_patch", x=lx - ox - 30, y=ly - oy - 12)),
        layer("cream right", kf(1), kf(58, "eyecream_patch", x=rx - ox - 30, y=ry - oy - 12,
                                       alpha=0.1, tween="out"),
              kf(74, "eyecream_patch", x=rx - ox - 30, y=ry - oy - 12)),
        layer("wand", *keys),
    ], frames=110, size=(70, 76),
        actions={"1": "stop", "110": ["stop", "signal gata_crema_cearcane"]})


# -- cucumbers: 195 frames ----------------------------------------------------------------------
def _slice_draw(s, cx, cy, r):
    import math
    s.circle(cx, cy, r, fill="#2e8a3a")
    s.circle(cx, cy, r * 0.87, fill=s.radial([(0, "#f2ffd8"), (0.7, "#c8f08a"), (1, "#8ad06a")],
                                             cx - r * 0.1, cy - r * 0.1, r * 0.94))
    for i in range(8):
        a = math.radians(i * 45)
        px, py = cx + math.cos(a) * r * 0.44, cy + math.sin(a) * r * 0.44
        s.ellipse(px, py, r * 0.09, r * 0.16, fill="#f8ffe8",
                  transform=f"rotate({i * 45 + 90} {num(px)} {num(py)})")
    s.circle(cx, cy, r * 0.16, fill="#e8f8c8")


def _slice(area):
    s = Svg("cucumber_slice", 66, 66)
    _slice_draw(s, 33, 33, 32)
    area.shape(s)
    _c(area, "cucumber_slice", 66, 66)


def _plate(area):
    s = Svg("cucumber_plate", 116, 60)
    s.ellipse(58, 40, 56, 18, fill="#2a0838", fill_opacity=0.2)
    s.ellipse(58, 36, 54, 18, fill=s.vertical([(0, "#ffffff"), (1, "#c9d8f0")], 18, 54))
    s.ellipse(58, 34, 38, 11, fill="#eaf2ff")
    area.shape(s)
    _c(area, "cucumber_plate", 116, 60)


PLATE_SLICES = ((-20, -6, -10), (20, -8, 12))


def _cucumbers(area):
    _slice(area)
    _plate(area)
    # The plain button of the first face care: the plate as it rests.
    faces = []
    for state in ("up", "over", "down"):
        s = Svg(f"btn_cucumber_{state}", 120, 90)
        if state == "over":
            paint.glow(s, 60, 50, 60, 44, "#fff6c8", 0.7)
        s.ellipse(60, 66, 56, 18, fill="#2a0838", fill_opacity=0.2)
        s.ellipse(60, 62, 54, 18, fill=s.vertical([(0, "#ffffff"), (1, "#c9d8f0")], 44, 80))
        s.ellipse(60, 60, 38, 11, fill="#eaf2ff")
        for dx, dy, _ in PLATE_SLICES:
            _slice_draw(s, 60 + dx, 56 + dy, 32 * 0.62)
        area.shape(s)
        faces.append(s.name)
    plain_button(area, "btn_cucumber", (120, 90), (tuple(faces), (-60, -56)))
    ox, oy = CUCUMBER_AT
    lx, ly = eye_at(-1)
    rx, ry = eye_at(1)
    layers = [layer("plate", kf(1, "cucumber_plate_c"))]
    for i, ((dx, dy, rot), (ex, ey)) in enumerate(zip(PLATE_SLICES, ((lx, ly), (rx, ry)))):
        tx, ty = ex - ox, ey - oy
        start = 2 + i * 4
        layers.append(layer(f"slice {i + 1}",
                            kf(1, "cucumber_slice_c", x=dx, y=dy, sx=0.62, sy=0.62, rot=rot),
                            kf(start, "cucumber_slice_c", x=dx, y=dy, sx=0.62, sy=0.62, rot=rot,
                               tween="inout"),
                            kf(start + 20, "cucumber_slice_c", x=tx, y=ty, rot=rot + 90),
                            kf(168 + i * 4, "cucumber_slice_c", x=tx, y=ty, rot=rot + 90,
                               tween="inout"),
                            kf(190 + i * 2, "cucumber_slice_c", x=dx, y=dy, sx=0.62, sy=0.62,
                               rot=rot)))
    # Calm little sparkles while she rests with the slices on her eyes.
    layers.append(layer("rest", kf(1), kf(40, "twinkle_rest", x=FACE[0] - ox,
                                          y=FACE[1] - oy - 70), kf(160)))
    area.clip("twinkle_rest", [layer("s", kf(1, "fx_sparkle_c", x=-60, y=0),
                                     kf(30, "fx_sparkle_c", x=-60, y=-10, sx=1.4, sy=1.4)),
                               layer("t", kf(1, "fx_sparkle_gold_c", x=60, y=-6, sx=1.3,
                                             sy=1.3),
                                     kf(30, "fx_sparkle_gold_c", x=60, y=4))],
              frames=60, size=(120, 40))
    area.clip("Symbol207_228", layers, frames=195, size=(116, 60),
              actions={"1": "stop", "30": "signal gata_crema_cearcane",
                       "195": ["stop", "signal gata_castraveti"]})


# -- steam: 77 frames ---------------------------------------------------------------------------
def _steam(area):
    s = Svg("steamer", 96, 110)
    s.ellipse(48, 104, 40, 6, fill="#2a0838", fill_opacity=0.25)
    s.path(rounded_rect_d(22, 50, 52, 54, 18), fill=s.linear(
        [(0, "#c9b8f0"), (0.4, "#ffffff"), (1, "#9a88d0")], 22, 0, 74, 0))
    s.circle(48, 76, 10, fill="#7fd6ff", stroke="#ffffff", stroke_width=2)
    s.path("M40,52 Q36,20 14,16", fill="none", stroke="#c9b8f0", stroke_width=10,
           stroke_linecap="round")
    s.ellipse(12, 18, 12, 9, fill=s.vertical([(0, "#ffffff"), (1, "#c9b8f0")], 9, 27),
              transform="rotate(-25 12 18)")
    area.shape(s)
    _c(area, "steamer", 96, 110)
    s = Svg("steam_puff", 110, 84)
    for x, y, r, o in ((34, 48, 28, 0.9), (60, 34, 32, 0.85), (80, 52, 24, 0.85),
                       (52, 60, 24, 0.8)):
        s.circle(x, y, r, fill=s.radial([(0, "#ffffff", o), (0.6, "#f2f8ff", o * 0.7),
                                         (1, "#e6f2ff", 0)], x, y, r))
    area.shape(s)
    _c(area, "steam_puff", 110, 84)
    ox, oy = STEAM_AT
    nx, ny = -36, -36
    fx, fy = FACE[0] - ox, FACE[1] - oy
    layers = [layer("steamer", kf(1, "steamer_c"))]
    for i in range(6):
        start = 2 + i * 6
        end = start + 38
        drift = (i - 2.5) * 34
        layers.append(layer(f"puff {i + 1}", kf(1),
                            kf(start, "steam_puff_c", x=nx, y=ny, sx=0.3, sy=0.3, alpha=0.5,
                               tween="out"),
                            kf(start + 16, "steam_puff_c", x=fx + drift, y=fy + 40, sx=1.3,
                               sy=1.3, tween="linear"),
                            kf(end, "steam_puff_c", x=fx + drift * 1.3, y=fy - 70, sx=1.7,
                               sy=1.7, alpha=0), kf(end + 1)))
    area.clip("Symbol6_86", layers, frames=77, size=(96, 110),
              actions={"1": "stop", "77": ["stop", "signal gata_aburi"]})


# -- the eyeshadow brush stroke -----------------------------------------------------------------
# The eyeshadow brush: its frames, and which lid (side -1: the stage's left) it strokes over
# which of them; the eyeshadow holder fades each lid in over the same frames.
BRUSH_FRAMES = 26
BRUSH_STROKES = ((-1, 2, 12), (1, 14, 24))


def _brush_stroke(area):
    s = Svg("shadow_brush", 40, 100)
    s.rect(16, 30, 8, 66, r=4, fill=s.linear([(0, "#3a0f5a"), (0.5, "#c98aff"), (1, "#3a0f5a")],
                                             16, 0, 24, 0))
    s.rect(14, 22, 12, 12, r=2, fill=P.GOLD)
    s.path("M14,22 Q12,4 20,0 Q28,4 26,22 Z", fill=s.vertical([(0, "#ff9ad5"), (1, "#7a3a5a")],
                                                              0, 22))
    area.shape(s)
    keys = [kf(1)]
    path = [(2, -70, -30, -20), (8, -14, -26, 10), (12, -60, -24, -20), (16, 14, -26, 20),
            (20, 66, -28, -10), (24, 20, -24, 20)]
    for i, (f, x, y, rot) in enumerate(path):
        keys.append(kf(f, "shadow_brush", x=x - 20, y=y, rot=rot,
                       tween="inout" if i + 1 < len(path) else None))
    keys.append(kf(BRUSH_FRAMES))
    area.clip("brush_stroke", [layer("brush", *keys),
                               layer("sparkle", kf(1), kf(12, "fx_sparkle_c", x=-40, y=-20),
                                     kf(16), kf(22, "fx_sparkle_gold_c", x=40, y=-20),
                                     kf(BRUSH_FRAMES))],
              frames=BRUSH_FRAMES, size=(160, 60),
              actions={"1": "stop", str(BRUSH_FRAMES): "stop"})
