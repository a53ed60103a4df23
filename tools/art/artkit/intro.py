"""The ten-second logo reveal that opens the game (301 frames at 30 fps).

0-40 the night sky fades in, stars follow; 20-150 two spotlights sweep the stage; 60-105 the
title bounces in; 95-128 the tiara drops on it; 100-125 the ribbon unrolls while sparkles burst;
140-192 the tagline, lipstick and mirror slide in; 190-277 glints and a burst from the
tiara; 270-301 the logo holds.
"""

import math

from . import common, paint
from . import palette as P
from .library import centred, kf, layer
from .svg import Rng, Svg

FRAMES = 301
W, H = 800, 480
LOGO_AT = (140, 85)  # the logo box's top-left on the stage


def build(lib):
    area = lib.area("intro")
    _pieces(area)
    layers = []
    layers += _backdrop()
    layers += _drift()
    layers += _beams()
    layers += _logo()
    layers += _burst("burst", 104, 30, (400, 215), 14, 170, seed=3)
    layers += _burst("crown burst", 222, 28, (400, 96), 10, 90, seed=8)
    layers += _motifs()
    layers += _glints()
    # It rests on the complete logo while the root moves on to the title screen.
    # No stop of its own: its last frame plays the root on, and the root's next frame drops it.
    area.clip("Symbol3copy3_1", layers, frames=FRAMES, size=(W, H))


def _at(x, y):
    return LOGO_AT[0] + x, LOGO_AT[1] + y


def _pieces(area):
    s = Svg("intro_base", W, H)
    s.rect(0, 0, W, H, fill="#05041a")
    area.shape(s)

    s = Svg("intro_sky", W, H)
    paint.sky(s, W, H)
    paint.glow(s, 400, 250, 430, 230, "#ff3fa6", 0.45)
    paint.moon(s, 700, 74, 30)
    s.path("M0,420 Q400,392 800,420 L800,480 L0,480 Z",
           fill=s.vertical([(0, "#4a1670"), (0.4, "#2a0c4e"), (1, "#12052a")], 400, 480))
    s.path("M0,420 Q400,392 800,420", fill="none", stroke=P.GOLD, stroke_width=3)
    paint.glow(s, 400, 440, 260, 26, "#ffd0f0", 0.4)
    area.shape(s)

    s = Svg("intro_stars", W, H)
    paint.starfield(s, W, H, 77, count=120, bottom=400, twinkles=6)
    area.shape(s)

    s = Svg("intro_beam", 280, 560)
    s.polygon([(132, 0), (148, 0), (280, 560), (0, 560)],
              fill=s.vertical([(0, "#fff3d6", 0.5), (0.6, "#fff3d6", 0.18), (1, "#fff3d6", 0)],
                              0, 560))
    paint.glow(s, 140, 8, 40, 20, "#ffffff", 0.8)
    area.shape(s)
    area.clip("intro_beam_c", [layer("art", kf(1, "intro_beam", x=-140, y=0))],
              size=(280, 560))

    s = Svg("intro_bokeh", 44, 44)
    s.circle(22, 22, 21, fill=s.radial([(0, "#ff9ad5", 0.55), (0.7, "#ff9ad5", 0.35),
                                        (1, "#ff9ad5", 0)], 22, 22, 21))
    area.shape(s)
    s = Svg("intro_bokeh_gold", 32, 32)
    s.circle(16, 16, 15, fill=s.radial([(0, "#ffe27a", 0.6), (0.7, "#ffe27a", 0.3),
                                        (1, "#ffe27a", 0)], 16, 16, 15))
    area.shape(s)

    # Wrappers so the logo's pieces scale about their own middles.
    parts = {name: (sym, x, y) for name, sym, x, y in common.LOGO_PARTS}
    tx, ty = 260, 121
    area.clip("intro_title", [
        layer("shade", kf(1, "logo_title_shade", x=parts["shade"][1] - tx,
                          y=parts["shade"][2] - ty)),
        layer("title", kf(1, "logo_title", x=parts["title"][1] - tx, y=parts["title"][2] - ty)),
    ], size=(500, 130))
    rx, ry = 260, 200
    area.clip("intro_ribbon", [
        layer("ribbon", kf(1, "logo_ribbon", x=parts["ribbon"][1] - rx,
                           y=parts["ribbon"][2] - ry)),
        layer("salon", kf(1, "logo_salon", x=parts["salon"][1] - rx, y=parts["salon"][2] - ry)),
    ], size=(330, 84))

    s = Svg("intro_lipstick", 70, 170)
    paint.glow(s, 35, 95, 34, 80, "#ff6fc0", 0.5)
    paint.lipstick(s, 15, 10, 150)
    area.shape(s)
    centred(area, "intro_lipstick_c", "intro_lipstick")
    s = Svg("intro_mirror", 110, 170)
    paint.glow(s, 55, 60, 54, 58, "#b57bff", 0.5)
    paint.hand_mirror(s, 55, 56, 40)
    area.shape(s)
    centred(area, "intro_mirror_c", "intro_mirror")

    # A pulse, upright: a four-point star turned halfway reads as a square.
    area.clip("intro_twinkle", [layer("art",
                                      kf(1, "fx_sparkle_c", sx=0.4, sy=0.4, alpha=0.15,
                                         tween="inout"),
                                      kf(30, "fx_sparkle_c", tween="inout"),
                                      kf(60, "fx_sparkle_c", sx=0.4, sy=0.4, alpha=0.15))],
              frames=60)


def _backdrop():
    layers = [layer("base", kf(1, "intro_base")),
              layer("sky", kf(1, "intro_sky", alpha=0, tween="linear"), kf(40, "intro_sky")),
              layer("stars", kf(1), kf(10, "intro_stars", alpha=0, tween="inout"),
                    kf(60, "intro_stars"))]
    rng = Rng(5)
    for i in range(12):
        x, y = rng.uniform(30, 770), rng.uniform(20, 380)
        start = 12 + int(rng.uniform(0, 50))
        size = 0.8 + rng.uniform(0, 0.6)
        rng.uniform(0, 0.6)  # keeps the following draws, and so the twinkles' places, as they were
        layers.append(layer(f"twinkle {i + 1}", kf(1), kf(start, "intro_twinkle", x=x, y=y,
                                                          sx=size, sy=size)))
    return layers


def _beams():
    out = []
    for side, x in ((-1, 170), (1, 630)):
        out.append(layer(f"beam {'left' if side < 0 else 'right'}", kf(1),
                         kf(20, "intro_beam_c", x=x, y=-30, rot=side * -40, alpha=0,
                            tween="inout"),
                         kf(50, "intro_beam_c", x=x, y=-30, rot=side * -5, tween="inout"),
                         kf(95, "intro_beam_c", x=x, y=-30, rot=side * 30, tween="inout"),
                         kf(150, "intro_beam_c", x=x, y=-30, rot=side * 18, alpha=0.75)))
    return out


def _logo():
    gx, gy = _at(0, 0)
    tx, ty = _at(260, 121)
    rx, ry = _at(260, 200)
    kx, ky = _at(175, -20)
    return [
        layer("logo glow", kf(1), kf(60, "logo_glow", x=gx, y=gy, alpha=0, tween="inout"),
              kf(100, "logo_glow", x=gx, y=gy)),
        layer("ribbon", kf(1),
              kf(100, "intro_ribbon", x=rx, y=ry, sx=0.05, alpha=0, tween="out"),
              kf(118, "intro_ribbon", x=rx, y=ry, sx=1.08, tween="inout"),
              kf(125, "intro_ribbon", x=rx, y=ry)),
        layer("title", kf(1),
              kf(62, "intro_title", x=tx, y=ty, sx=0.2, sy=0.2, alpha=0, tween="out"),
              kf(82, "intro_title", x=tx, y=ty, sx=1.15, sy=1.15, tween="inout"),
              kf(90, "intro_title", x=tx, y=ty, sx=0.94, sy=0.94, tween="inout"),
              kf(97, "intro_title", x=tx, y=ty, sx=1.03, sy=1.03, tween="inout"),
              kf(103, "intro_title", x=tx, y=ty)),
        layer("tiara", kf(1),
              kf(95, "logo_tiara", x=kx, y=ky - 160, alpha=0, tween="in"),
              kf(115, "logo_tiara", x=kx, y=ky + 10, tween="out"),
              kf(122, "logo_tiara", x=kx, y=ky - 6, tween="inout"),
              kf(128, "logo_tiara", x=kx, y=ky)),
        layer("logo sparkles", kf(1), kf(130, "logo_sparkles", x=gx, y=gy, alpha=0,
                                         tween="inout"),
              kf(160, "logo_sparkles", x=gx, y=gy)),
        layer("tagline", kf(1),
              kf(140, "logo_tagline", x=-470, y=gy + 258, alpha=0, tween="out"),
              kf(165, "logo_tagline", x=170, y=gy + 258)),
    ]


def _burst(name, start, length, centre, count, reach, seed):
    rng = Rng(seed)
    out = []
    for i in range(count):
        a = i / count * 6.2832 + rng.uniform(-0.2, 0.2)
        d = reach * rng.uniform(0.7, 1.3)
        ex = centre[0] + math.cos(a) * d * 1.6
        ey = centre[1] + math.sin(a) * d * 0.9
        sym = "fx_sparkle_c" if i % 2 else "fx_sparkle_gold_c"
        s0 = rng.uniform(0.8, 1.6)
        out.append(layer(f"{name} {i + 1}", kf(1),
                         kf(start, sym, x=centre[0], y=centre[1], sx=0.3, sy=0.3, tween="out"),
                         kf(start + length, sym, x=ex, y=ey, sx=s0, sy=s0, rot=180, alpha=0),
                         kf(start + length + 1)))
    return out


def _motifs():
    return [
        layer("lipstick", kf(1),
              kf(150, "intro_lipstick_c", x=105, y=560, rot=-40, alpha=0, tween="out"),
              kf(180, "intro_lipstick_c", x=105, y=250, rot=-14, tween="inout"),
              kf(186, "intro_lipstick_c", x=105, y=256, rot=-12)),
        layer("mirror", kf(1),
              kf(156, "intro_mirror_c", x=695, y=560, rot=40, alpha=0, tween="out"),
              kf(186, "intro_mirror_c", x=695, y=248, rot=14, tween="inout"),
              kf(192, "intro_mirror_c", x=695, y=254, rot=12)),
    ]


def _glints():
    out = []
    for i, (f, x, y, s) in enumerate(((190, 400, 84, 2.2), (215, 238, 160, 1.6),
                                      (238, 560, 150, 1.8), (258, 400, 84, 1.6))):
        out.append(layer(f"glint {i + 1}", kf(1),
                         kf(f, "fx_sparkle_c", x=x, y=y, sx=0.1, sy=0.1, tween="out"),
                         kf(f + 8, "fx_sparkle_c", x=x, y=y, sx=s, sy=s, rot=45, tween="in"),
                         kf(f + 18, "fx_sparkle_c", x=x, y=y, sx=0.1, sy=0.1, rot=90, alpha=0),
                         kf(f + 19)))
    return out


def _drift():
    """Soft lights rising slowly through the whole reveal."""
    rng = Rng(9)
    out = []
    for i in range(10):
        sym = "intro_bokeh" if i % 3 else "intro_bokeh_gold"
        x = rng.uniform(40, 760)
        start = 1 + int(rng.uniform(0, 120))
        end = min(FRAMES, start + 150 + int(rng.uniform(0, 60)))
        sc = rng.uniform(0.6, 1.3)
        out.append(layer(f"drift {i + 1}", kf(start, sym, x=x, y=rng.uniform(380, 470), sx=sc,
                                              sy=sc, alpha=0.9, tween="linear"),
                         kf(end, sym, x=x + rng.uniform(-60, 60), y=rng.uniform(-40, 120),
                            sx=sc, sy=sc, alpha=0)))
    return out
