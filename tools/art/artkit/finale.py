"""The crowning finale: the crown on one model or the other, and the finale's own Next."""

from . import models as M
from . import paint
from . import palette as P
from .library import STOPPED, kf, layer
from .svg import Svg

NEXT_AT = (640, 410)
CROWN = (150, 96)


def build(area):
    w, h = CROWN
    s = Svg("finale_crown", w, h)
    paint.glow(s, w / 2, h * 0.6, w / 2, h * 0.45, "#fff6c8", 0.6)
    paint.tiara(s, w / 2, 22, w * 0.8, h * 0.66)
    area.shape(s)
    # Twinkles around the queen, a little way from her crown.
    s = Svg("finale_twinkles", 200, 260)
    for x, y, r, c in ((16, 40, 10, "#ffffff"), (186, 60, 12, "#fff0b8"), (10, 170, 8, "#fff0b8"),
                       (190, 200, 9, "#ffffff"), (40, 248, 6, "#ffffff"), (160, 250, 7, "#fff0b8")):
        paint.sparkle(s, x, y, r, c)
    area.shape(s)
    s = Svg("queen_ribbon", 210, 70)
    paint.ribbon(s, 24, 12, 162, 44, P.PURPLE, tail=22)
    area.shape(s)
    area.text("queen_label", "Prom Queen", 28, 156, 44, font="logo", color="#ffd95c",
              outline=2, outline_color="#2b0c66")
    area.clip("queen_badge", [layer("ribbon", kf(1, "queen_ribbon")),
                              layer("label", kf(1, "queen_label", x=27, y=10))], size=(210, 70))
    keys, tw = [], []
    for f, m in ((1, 1), (2, 2)):
        fh = M.MODELS[m]["face"][1]
        x, y, sc = M.place(f"fin{m}", (0, -fh - 26))
        k = sc * 1.6
        keys.append(kf(f, "finale_crown", x=x - w / 2 * k, y=y - h * 0.82 * k, sx=k, sy=k))
        tw.append(kf(f, "finale_twinkles", x=x - 100, y=y - 20))
    badge = [kf(1, "queen_badge", x=22, y=300), kf(2, "queen_badge", x=568, y=300)]
    area.clip("crown_holder", [layer("crown", *keys), layer("twinkles", *tw),
                               layer("badge", *badge)], frames=2,
              size=(800, 480),
              actions=STOPPED)
