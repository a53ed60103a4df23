"""Pieces every screen shares: the fonts, the salon's logo, the publisher's logo, the game icons,
and the one way labelled buttons are made."""

from . import paint
from . import palette as P
from .library import FONT_FILES, centred, hover_button, kf, layer, plain_button
from .svg import Svg

LOGO_SIZE = (520, 250)
PUBLISHER_SIZE = (190, 62)


def build(lib):
    area = lib.area("common")
    area.frame_rate = 30
    area.fonts = {key: f"../fonts/{name}" for key, name in FONT_FILES.items()}
    _logo(area)
    _publisher(area)
    for key in paint.GAME_ICONS:
        area.shape(paint.game_icon(f"icon_{key}", key, 84))
        area.shape(paint.game_icon(f"icon_{key}_big", key, 132, margin=8))
    area.shape(_twinkle("fx_sparkle", 24, "#ffffff"))
    area.shape(_twinkle("fx_sparkle_gold", 24, "#ffe27a"))
    centred(area, "fx_sparkle_c", "fx_sparkle")
    centred(area, "fx_sparkle_gold_c", "fx_sparkle_gold")


def _twinkle(name, z, color):
    s = Svg(name, z, z)
    paint.sparkle(s, z / 2, z / 2, z / 2 - 0.5, color)
    return s


# -- labelled buttons --------------------------------------------------------------------------
def label(area, name, text, size, w, h, pal=None, font="display", color="#ffffff", outline=2,
          outline_color=None, align="center"):
    return area.text(name, text, size, w, h, font=font, color=color, align=align,
                     outline=outline, outline_color=outline_color or (pal or P.PINK)["ink"])


def pill_button(area, name, text, w, h, pal, size, kind="hover", margin=10, scale=1.07,
                icon=None):
    """A glossy labelled button as a 2-frame hover clip or a 3-frame plain button.

    `icon` is (symbol, x, y, width) drawn at the label's left; the label then takes the rest.
    """
    up = area.shape(paint.pill_face(f"{name}_up", w, h, pal, margin))
    over = area.shape(paint.pill_face(f"{name}_over", w, h, P.lit(pal), margin, lit=True))
    lx = 10
    parts = []
    if icon:
        sym, ix, iy, iw = icon
        parts.append((sym, ix, iy))
        lx = ix + iw
    lab = label(area, f"{name}_label", text, size, w - lx - 10, h, pal)
    parts.append((lab, lx, 0))
    if kind == "hover":
        return hover_button(area, name, (w, h), ((up, over), (-margin, -margin)), parts, scale)
    down = area.shape(paint.pill_face(f"{name}_down", w, h, P.pressed(pal), margin))
    return plain_button(area, name, (w, h), ((up, over, down), (-margin, -margin)), parts)


# -- the salon's logo --------------------------------------------------------------------------
def _logo(area):
    w, h = LOGO_SIZE
    s = Svg("logo_glow", w, h)
    paint.glow(s, w / 2, h * 0.55, w / 2, h / 2, "#ff3fa6", 0.55)
    paint.glow(s, w / 2, h * 0.45, w * 0.3, h * 0.3, "#ffd45e", 0.25)
    area.shape(s)

    s = Svg("logo_tiara", 170, 94)
    paint.tiara(s, 85, 30, 156, 62)
    area.shape(s)

    s = Svg("logo_ribbon", 330, 84)
    paint.ribbon(s, 40, 14, 250, 56, P.PINK, tail=34)
    area.shape(s)

    s = Svg("logo_sparkles", w, h)
    for x, y, r, c in ((40, 92, 11, "#ffffff"), (488, 78, 13, "#fff0b8"), (470, 170, 8, "#ffffff"),
                       (62, 178, 7, "#fff0b8"), (110, 50, 6, "#ffffff"), (420, 36, 7, "#ffffff"),
                       (28, 140, 5, "#ffd0f0"), (500, 124, 5, "#ffd0f0")):
        paint.sparkle(s, x, y, r, c)
    area.shape(s)

    area.text("logo_title_shade", "Starlight", 96, 500, 130, font="logo", color="#2a0638")
    area.text("logo_title", "Starlight", 96, 500, 130, font="logo", color="#ffd95c",
              outline=4, outline_color="#5a0f6a")
    area.text("logo_salon", "Salon", 44, 240, 64, font="logo", color="#ffffff", outline=3,
              outline_color="#8e0c52")
    area.text("logo_tagline", "Prom Night Makeover", 30, 460, 44, color="#ffe6f4", outline=3,
              outline_color="#6a0f5a")
    area.clip("logo", [layer(n, kf(1, sym, x=x, y=y)) for n, sym, x, y in LOGO_PARTS],
              size=LOGO_SIZE)


# Where the logo's pieces sit in its 520 x 250 box; the intro animates them from here.
LOGO_PARTS = [
    ("glow", "logo_glow", 0, 0),
    ("ribbon", "logo_ribbon", 95, 158),
    ("salon", "logo_salon", 140, 166),
    ("shade", "logo_title_shade", 10, 62),
    ("title", "logo_title", 10, 56),
    ("tiara", "logo_tiara", 175, -20),
    ("sparkles", "logo_sparkles", 0, 0),
]


# -- the publisher's logo ----------------------------------------------------------------------
GLASS = {"light": "#6b3fb0", "base": "#3a1a78", "dark": "#1e0b48", "ink": "#1e0b48",
         "glow": "#ff7fd0"}


def _publisher(area):
    s = Svg("glowberry_emblem", 52, 56)
    paint.berry_emblem(s, 26, 30, 22)
    area.shape(s)
    w, h = PUBLISHER_SIZE
    up = area.shape(paint.pill_face("glowberry_up", w, h, GLASS, 8, radius=20))
    over = area.shape(paint.pill_face("glowberry_over", w, h, P.lit(GLASS, 0.18), 8, lit=True,
                                      radius=20))
    area.text("glowberry_name", "Glowberry", 26, 124, 36, font="logo", color="#ffd95c",
              outline=2, outline_color="#3a0a4a", align="left")
    area.text("glowberry_games", "GAMES", 12, 124, 16, color="#ffc6ea", align="left")
    hover_button(area, "glowberry_logo", (w, h), ((up, over), (-8, -8)),
                 [("glowberry_emblem", 8, 3), ("glowberry_name", 60, 4),
                  ("glowberry_games", 62, 38)], scale=1.08)
