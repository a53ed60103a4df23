"""The game's own advertising: the bottom banner and the full-screen interstitial."""

import math

from . import common, paint
from . import palette as P
from .library import STOPPED, kf, layer
from .svg import Rng, Svg, rounded_rect_d

BANNER = (320, 50)
CLOSE_AT = (744, 12)
CLOSE_SIZE = 44
PROMO_GAMES = ["nails", "bridal", "pets"]


def build(lib):
    area = lib.area("ads")
    _banner(area)
    _close(area)
    _interstitial(area)


def _banner(area):
    w, h = BANNER
    s = Svg("banner_bg", w, h)
    s.rect(0, 0, w, h, fill=s.linear([(0, "#5a148c"), (0.5, "#b0187a"), (1, "#e8337f")], 0, 0,
                                     w, 0))
    s.rect(0, 0, w, h * 0.5, fill=s.vertical([(0, "#ffffff", 0.28), (1, "#ffffff", 0)], 0,
                                             h * 0.5))
    rng = Rng(31)
    for _ in range(14):
        s.circle(rng.uniform(50, 236), rng.uniform(4, 46), rng.uniform(0.6, 1.4), fill="#ffffff",
                 fill_opacity=0.6)
    paint.sparkle(s, 222, 12, 5, halo=False)
    s.rect(1, 1, w - 2, h - 2, fill="none", stroke=P.GOLD, stroke_width=2)
    # The call to action and the "AD" mark are part of the picture: the whole banner is one tap.
    cx, cy, cw, ch = 240, 12, 66, 30
    paint.soft_shadow(s, cx, cy + 2, cw, ch, ch / 2, steps=3, spread=1, opacity=0.15)
    paint.glossy_body(s, cx, cy, cw, ch, ch / 2, P.AMBER, rim=2, shine=False)
    s.path(rounded_rect_d(w - 24, 2, 22, 12, 3), fill="#12052a", fill_opacity=0.75)
    area.shape(s)
    s = Svg("banner_emblem", 44, 48)
    paint.berry_emblem(s, 22, 26, 17)
    area.shape(s)
    area.text("banner_title", "Glowberry Games", 20, 184, 28, font="logo", color="#ffe27a",
              outline=1, outline_color="#3a0a4a", align="left")
    area.text("banner_line", "Play more free games!", 13, 184, 18, font="body", color="#ffffff",
              align="left")
    area.text("banner_cta", "PLAY", 14, 62, 30, color="#ffffff", outline=1,
              outline_color=P.AMBER["ink"])
    area.text("banner_ad", "AD", 9, 22, 12, color="#ffffff")
    area.clip("HouseBanner", [
        layer("background", kf(1, "banner_bg")),
        layer("emblem", kf(1, "banner_emblem", x=4, y=1)),
        layer("title", kf(1, "banner_title", x=52, y=1)),
        layer("line", kf(1, "banner_line", x=53, y=27)),
        layer("cta", kf(1, "banner_cta", x=242, y=12)),
        layer("ad", kf(1, "banner_ad", x=w - 24, y=2)),
    ], size=BANNER)


def _close(area):
    d, m = CLOSE_SIZE, 4
    s = Svg("close_wait", d + 2 * m, d + 2 * m)
    c = m + d / 2
    s.circle(c, c, d / 2, fill="#2a2440", fill_opacity=0.55, stroke="#8a84a0", stroke_width=2,
             stroke_opacity=0.7)
    paint.cross(s, c, c, d * 0.16, "#8a84a0", 3.5)
    area.shape(s)
    area.shape(paint.round_face("close_ready", d, P.PINK, m,
                                icon=lambda s, x, y, z: paint.cross(s, x, y, z * 0.17, "#ffffff",
                                                                    4.5)))
    area.clip("close_btn", [layer("face", kf(1, "close_wait", x=-m, y=-m),
                                  kf(2, "close_ready", x=-m, y=-m))], frames=2, size=(d, d),
              actions=STOPPED)


def _rays(s, cx, cy, n, length, color, opacity):
    for i in range(n):
        a0 = math.radians(i * 360 / n)
        a1 = math.radians((i + 0.5) * 360 / n)
        s.polygon([(cx, cy), (cx + length * math.cos(a0), cy + length * math.sin(a0)),
                   (cx + length * math.cos(a1), cy + length * math.sin(a1))],
                  fill=s.radial([(0, color, opacity), (1, color, 0)], cx, cy, length))


def _interstitial(area):
    s = Svg("promo_bg", 800, 480)
    paint.sky(s, 800, 480, stops=[(0, "#1a0a4e"), (0.5, "#4a1680"), (1, "#b0257e")])
    _rays(s, 400, 250, 18, 560, "#ff7fd0", 0.35)
    paint.glow(s, 400, 240, 380, 220, "#ff4fb0", 0.45)
    paint.starfield(s, 800, 480, 41, count=80, twinkles=12)
    paint.bokeh(s, 800, 480, 43, count=14)
    for i, _ in enumerate(PROMO_GAMES):
        cx = 200 + 200 * i
        paint.glow(s, cx, 212, 110, 100, "#ffe9a0", 0.45)
        for j in range(5):
            paint.star(s, cx - 44 + 22 * j, 328, 9, P.GOLD, stroke=P.GOLD_DARK, stroke_width=1)
    area.shape(s)
    area.text("promo_heading", "Glowberry Games", 58, 520, 80, font="logo", color="#ffd95c",
              outline=4, outline_color="#4a0a5a")
    area.text("promo_sub", "Free games for fashion stars!", 22, 520, 32, color="#ffffff",
              outline=2, outline_color="#4a0a5a")
    for key in PROMO_GAMES:
        title = paint.GAME_ICONS[key][0].replace("\n", " ")
        area.text(f"promo_{key}_name", title, 18, 190, 28, color="#ffffff", outline=2,
                  outline_color="#3a0a4a")
    cw, ch = 300, 66
    s = Svg("promo_cta_face", cw + 24, ch + 24)
    paint.halo(s, 12, 12, cw, ch, ch / 2, steps=6, spread=2, opacity=0.16)
    paint.glossy_body(s, 12, 12, cw, ch, ch / 2, P.AMBER)
    area.shape(s)
    common.label(area, "promo_cta_label", "INSTALL NOW", 30, 270, ch, P.AMBER)
    area.clip("promo_cta", [layer("face", kf(1, "promo_cta_face", x=-12 - cw / 2,
                                             y=-12 - ch / 2)),
                            layer("label", kf(1, "promo_cta_label", x=-135, y=-ch / 2))],
              size=(cw, ch))
    # A slow heartbeat draws the eye to the call to action.
    area.clip("promo_cta_pulse", [layer("cta", kf(1, "promo_cta", tween="inout"),
                                        kf(20, "promo_cta", sx=1.07, sy=1.07, tween="inout"),
                                        kf(40, "promo_cta"))], frames=40, size=(cw, ch))
    layers = [layer("background", kf(1, "promo_bg")),
              layer("heading", kf(1, "promo_heading", x=140, y=6)),
              layer("sub", kf(1, "promo_sub", x=140, y=86))]
    for i, key in enumerate(PROMO_GAMES):
        cx = 200 + 200 * i
        layers.append(layer(f"icon {i + 1}", kf(1, f"icon_{key}_big", x=cx - 74, y=136)))
        layers.append(layer(f"name {i + 1}", kf(1, f"promo_{key}_name", x=cx - 95, y=286)))
    layers.append(layer("cta", kf(1, "promo_cta_pulse", x=400, y=384)))
    area.clip("HousePromo", layers, size=(800, 480))
    area.clip("HouseInterstitial", [
        layer("promo", kf(1, "HousePromo", "promo")),
        layer("close", kf(1, "close_btn", "close_btn", x=CLOSE_AT[0], y=CLOSE_AT[1])),
    ], size=(800, 480))
