"""The crowning finale: the crown on one model or the other, and the finale's own Next."""

from . import models as M
from . import paint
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
    keys, tw = [], []
    for f, m in ((1, 1), (2, 2)):
        fh = M.MODELS[m]["face"][1]
        x, y, sc = M.place(f"fin{m}", (0, -fh - 26))
        k = sc * 1.6
        keys.append(kf(f, "finale_crown", x=x - w / 2 * k, y=y - h * 0.82 * k, sx=k, sy=k))
        tw.append(kf(f, "finale_twinkles", x=x - 100, y=y - 20))
    area.clip("crown_holder", [layer("crown", *keys), layer("twinkles", *tw)], frames=2,
              size=(800, 480),
              actions=STOPPED)
