"""The crowning finale: the crown coming down onto one model or the other, the camera control,
and the finale's `Next_btn`, which has no action and so is drawn as part of the stage's
decoration (a bouquet thrown onto the stage), not as a control."""

from . import models as M
from . import paint
from . import palette as P
from .library import STOPPED, centred, hover_button, kf, layer
from .svg import Svg, num, rounded_rect_d

NEXT_AT, NEXT_SIZE = (640, 410), (146, 56)
# The camera control: bottom left, on the curtain, clear of the models, the crown and its
# ribbon (which reaches down to y 370), Restart at the top and the bouquet at the right.
FOTO_AT, FOTO_D = (26, 398), 60
CROWN = (150, 96)
REVEAL = 36  # frames: the crown comes down, twinkles, and the ribbon slides in over 1.2 s
BADGE_Y = 300
BADGE_X = {1: 22, 2: 568}


def build(area):
    _crown(area)
    _camera(area)
    _bouquet(area)


# -- the crown ----------------------------------------------------------------------------------
def _crown(area):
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
    s = Svg("crown_glint", 64, 64)
    paint.sparkle(s, 32, 32, 31, "#fffbe0")
    area.shape(s)
    centred(area, "crown_glint_c", "crown_glint")
    s = Svg("queen_ribbon", 210, 70)
    paint.ribbon(s, 24, 12, 162, 44, P.PURPLE, tail=22)
    area.shape(s)
    area.text("queen_label", "Prom Queen", 28, 156, 44, font="logo", color="#ffd95c",
              outline=2, outline_color="#2b0c66")
    area.clip("queen_badge", [layer("ribbon", kf(1, "queen_ribbon")),
                              layer("label", kf(1, "queen_label", x=27, y=10))], size=(210, 70))
    frames = [kf(f, _reveal(area, m)) for f, m in ((1, 1), (2, 2))]
    area.clip("crown_holder", [layer("crowned", *frames)], frames=2, size=(800, 480),
              actions=STOPPED)


def _reveal(area, m):
    """Model m crowned: the crown comes down onto her head and settles, a glint twinkles on
    it, the twinkles round her come up and the ribbon slides in; then it rests on the last
    frame. Everything keeps one scale, so each piece is rasterised once."""
    w, h = CROWN
    fh = M.MODELS[m]["face"][1]
    x, y, sc = M.place(f"fin{m}", (0, -fh - 26))
    k = sc * 1.6
    cx, cy = x - w / 2 * k, y - h * 0.82 * k

    def crown(f, dy=0, alpha=1, tween=None):
        return kf(f, "finale_crown", x=cx, y=cy + dy, sx=k, sy=k, alpha=alpha, tween=tween)

    glint_y = y - h * 0.55 * k
    bx = BADGE_X[m]
    off = -230 if m == 1 else 810  # the ribbon comes in from the nearer side
    layers = [
        layer("twinkles", kf(1), kf(18, "finale_twinkles", x=x - 100, y=y - 20, alpha=0,
                                    tween="out"),
              kf(REVEAL - 4, "finale_twinkles", x=x - 100, y=y - 20)),
        layer("crown", crown(1, -150, 0, "in"), crown(16, 4, 1, "out"), crown(20, -5, 1, "inout"),
              crown(24)),
        layer("glint", kf(1), kf(18, "crown_glint_c", x=x, y=glint_y, sx=0.15, sy=0.15,
                                 tween="out"),
              kf(24, "crown_glint_c", x=x, y=glint_y, sx=1.1, sy=1.1, rot=45, tween="in"),
              kf(31, "crown_glint_c", x=x, y=glint_y, sx=0.1, sy=0.1, rot=90), kf(32)),
        layer("badge", kf(1), kf(6, "queen_badge", x=off, y=BADGE_Y, tween="out"),
              kf(REVEAL - 2, "queen_badge", x=bx, y=BADGE_Y)),
    ]
    return area.clip(f"crown_reveal_m{m}", layers, frames=REVEAL, size=(800, 480),
                     actions={str(REVEAL): "stop"})


# -- the camera control -------------------------------------------------------------------------
def _camera_icon(s, cx, cy, d):
    u = d / 60
    bw, bh = 34 * u, 23 * u
    x0, y0 = cx - bw / 2, cy - bh / 2 + 2 * u
    s.path(rounded_rect_d(x0 + 5 * u, y0 - 5 * u, 11 * u, 7 * u, 2 * u), fill="#ffffff")
    s.path(rounded_rect_d(x0, y0 + 1.5 * u, bw, bh, 5 * u), fill=P.TEAL["ink"],
           fill_opacity=0.35)
    s.path(rounded_rect_d(x0, y0, bw, bh, 5 * u), fill="#ffffff")
    lx, ly = cx + 1 * u, y0 + bh / 2
    s.circle(lx, ly, 9 * u, fill=P.TEAL["dark"])
    s.circle(lx, ly, 6.5 * u, fill=s.radial([(0, "#b8f7ff"), (0.6, "#2a8fb0"), (1, "#0b3c52")],
                                            lx - 2 * u, ly - 2 * u, 8 * u))
    s.circle(lx - 2.2 * u, ly - 2.4 * u, 1.8 * u, fill="#ffffff")
    s.circle(x0 + bw - 5 * u, y0 + 4.5 * u, 2 * u, fill=P.GOLD)


def _camera(area):
    d, m = FOTO_D, 6
    up = area.shape(paint.round_face("btn_foto_up", d, P.TEAL, m, icon=_camera_icon))
    over = area.shape(paint.round_face("btn_foto_over", d, P.lit(P.TEAL), m, lit=True,
                                       icon=_camera_icon))
    hover_button(area, "btn_foto", (d, d), ((up, over), (-m, -m)), scale=1.08)


# -- the finale's Next: a bouquet lying at the foot of the stage ---------------------------------
def _rose(s, x, y, r, c):
    s.circle(x, y, r, fill=s.radial([(0, P.lighten(c, 0.35)), (0.7, c), (1, P.darken(c, 0.3))],
                                    x - r * 0.3, y - r * 0.3, r * 1.2))
    s.path(f"M{num(x - r * 0.55)},{num(y)} A{num(r * 0.55)},{num(r * 0.55)} 0 1 1 "
           f"{num(x + r * 0.2)},{num(y + r * 0.5)}", fill="none", stroke=P.darken(c, 0.35),
           stroke_width=1.4, stroke_linecap="round")
    s.path(f"M{num(x - r * 0.2)},{num(y - r * 0.1)} A{num(r * 0.25)},{num(r * 0.25)} 0 1 0 "
           f"{num(x + r * 0.15)},{num(y + r * 0.15)}", fill="none", stroke=P.darken(c, 0.35),
           stroke_width=1.2, stroke_linecap="round")


def _bouquet(area):
    w, h = NEXT_SIZE
    s = Svg("finale_bouquet_art", w, h)
    paint.glow(s, w / 2, h - 8, w / 2 - 4, 9, "#12052a", 0.6)
    # Stems and leaves, tied with a ribbon, the flowers to the right.
    for dy in (-4, 0, 4):
        s.path(f"M8,{num(h - 14 + dy * 0.5)} Q50,{num(h - 20 + dy)} 92,{num(30 + dy * 2)}",
               fill="none", stroke="#2e7a3a", stroke_width=2.4, stroke_linecap="round")
    for x, y, a in ((60, 26, -30), (82, 44, 20), (100, 20, -60)):
        s.ellipse(x, y, 11, 4.5, fill="#3c9a4a", transform=f"rotate({a} {x} {y})")
    s.path(f"M30,{h - 30} L64,{h - 36} L72,{h - 16} L36,{h - 8} Z",
           fill=s.vertical([(0, "#fff4fb"), (1, "#f0c8e0")], h - 36, h - 8))
    for sd in (-1, 1):
        s.path(f"M50,{h - 22} l{sd * 12},-9 q{sd * 4},9 0,16 Z", fill=P.PINK["base"])
    s.circle(50, h - 22, 3.5, fill=P.PINK["dark"])
    s.path(f"M50,{h - 20} q-6,12 -14,16 M50,{h - 20} q2,12 8,17", fill="none",
           stroke=P.PINK["base"], stroke_width=2.2, stroke_linecap="round")
    for x, y, r, c in ((104, 34, 13, "#e8196e"), (124, 24, 12, "#ff5fa8"), (120, 44, 11, "#c2185b"),
                       (96, 16, 10, "#ff7cc4"), (136, 38, 9, "#ff95cb")):
        _rose(s, x, y, r, c)
    for x, y in ((112, 10), (140, 22)):
        paint.sparkle(s, x, y, 5, "#fff6c8", halo=False)
    area.shape(s)
    area.clip("finale_bouquet", [layer("art", kf(1, "finale_bouquet_art"))], size=(w, h))
