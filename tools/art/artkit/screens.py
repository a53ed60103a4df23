"""The title screen and the level selection."""

from . import common, paint
from . import palette as P
from .library import hover_button, kf, layer
from .svg import Rng, Svg, num, rounded_rect_d

W, H = 800, 480
LOGO_SCALE = 0.85


def build(lib):
    area = lib.area("screens")
    _buttons(area)
    _title(area)
    _levels(area)


# -- the stage every menu stands on -----------------------------------------------------------
def curtain(s):
    """The left curtain with its tie-back; mirror the group for the right one."""
    d = ("M0,0 L138,0 C128,90 78,168 58,246 C74,320 104,410 100,480 L0,480 Z")
    folds = [(0, "#3e0628"), (0.14, "#a8155f"), (0.3, "#5e0a3a"), (0.46, "#c8246f"),
             (0.62, "#6e0c44"), (0.8, "#b81a66"), (1, "#4a0830")]
    s.path(d, fill=s.linear(folds, 0, 0, 140, 0))
    for x0, x1, o in ((30, 18, 0.25), (70, 44, 0.2), (104, 70, 0.18)):
        s.path(f"M{x0},0 C{x0 - 6},90 {x1 + 10},170 {x1},246", fill="none", stroke="#ff8fc8",
               stroke_width=2, stroke_opacity=o)
    s.path("M0,0 L138,0 C128,90 78,168 58,246", fill="none", stroke="#2a0418", stroke_width=3,
           stroke_opacity=0.5)
    # The tie-back: a gold cord gathering the curtain, with a tassel hanging from its knot.
    s.path("M-2,238 Q30,230 62,242 L60,254 Q30,244 -2,252 Z", fill=s.vertical(P.GOLD_RIM, 230,
                                                                             254))
    s.path("M0,242 Q30,235 60,246", fill="none", stroke="#fff6c8", stroke_width=1.2,
           stroke_opacity=0.8)
    s.circle(60, 248, 7, fill=s.radial([(0, "#fff6c8"), (1, P.GOLD_DARK)], 58, 246, 8))
    s.path("M60,254 L52,292 Q60,297 68,292 Z", fill=s.vertical(P.GOLD_RIM, 254, 296))
    for dx in (-4, 0, 4):
        s.line(60 + dx * 0.4, 258, 60 + dx, 292, stroke=P.GOLD_DARK, stroke_width=0.8,
               stroke_opacity=0.7)


def valance(s, w):
    d = "M0,0 L" + num(w) + ",0 L" + num(w) + ",24"
    n = 5
    step = w / n
    for i in range(n, 0, -1):
        x1 = (i - 1) * step
        d += f" Q{num(x1 + step / 2)},{num(58)} {num(x1)},24"
    d += " Z"
    s.path(d, fill=s.vertical([(0, "#5e0a3a"), (0.6, "#b8195f"), (1, "#7a0d47")], 0, 44))
    edge = "M" + num(w) + ",24"
    for i in range(n, 0, -1):
        x1 = (i - 1) * step
        edge += f" Q{num(x1 + step / 2)},{num(58)} {num(x1)},24"
    s.path(edge, fill="none", stroke=P.GOLD, stroke_width=3)
    s.path(edge, fill="none", stroke="#fff1b0", stroke_width=1, stroke_opacity=0.8,
           transform="translate(0 -2)")
    for i in range(n + 1):
        x = i * step
        s.circle(x, 26, 6, fill=P.GOLD)
        s.path(f"M{num(x - 4)},30 L{num(x)},52 L{num(x + 4)},30 Z", fill=P.GOLD_DARK)


def stage(name, seed, forms=True):
    s = Svg(name, W, H)
    paint.sky(s, W, H)
    paint.glow(s, 400, 330, 420, 190, "#ff3fa6", 0.4)
    paint.starfield(s, W, H, seed, count=90, bottom=330, twinkles=10)
    paint.bokeh(s, W, H, seed + 1, count=16, top=80, bottom=400)
    for x, a in ((170, -24), (630, 24), (400, 0)):
        paint.spotlight(s, x, -10, a, 470, 230 if x != 400 else 180, opacity=0.2)
    # The stage floor: a glossy edge and the pools of light the spotlights leave on it.
    s.path("M0,408 Q400,380 800,408 L800,480 L0,480 Z",
           fill=s.vertical([(0, "#4a1670"), (0.4, "#2a0c4e"), (1, "#12052a")], 392, 480))
    s.path("M0,408 Q400,380 800,408", fill="none", stroke=P.GOLD, stroke_width=3)
    s.path("M0,412 Q400,384 800,412", fill="none", stroke="#ffffff", stroke_width=1,
           stroke_opacity=0.4)
    for cx, rx in ((220, 120), (580, 120), (400, 150)):
        paint.glow(s, cx, 432, rx, 26, "#ffd0f0", 0.35)
    if forms:
        paint.glow(s, 165, 300, 110, 150, "#ff6fc0", 0.3)
        paint.glow(s, 635, 300, 110, 150, "#b57bff", 0.3)
        paint.gown(s, 165, 178, 232)
        paint.gown(s, 635, 178, 232, colors=("#c9a8ff", "#7a3ddc", "#3a137f"))
    curtain(s)
    with s.group(transform=f"translate({W} 0) scale(-1 1)"):
        curtain(s)
    valance(s, W)
    return s


# -- buttons the menus share -------------------------------------------------------------------
def _buttons(area):
    common.pill_button(area, "btn_play", "PLAY", 220, 80, P.PINK, 42, scale=1.1)
    common.pill_button(area, "btn_more", "MORE GAMES", 190, 54, P.AMBER, 19)
    common.pill_button(area, "btn_more_plain", "MORE GAMES", 190, 54, P.AMBER, 19, kind="plain")

    up = area.shape(paint.pill_face("btn_levels_up", 170, 52, P.PURPLE, 10))
    lab = common.label(area, "btn_levels_label", "LEVELS", 22, 150, 52, P.PURPLE)
    area.clip("btn_levels", [layer("face", kf(1, up, x=-10, y=-10)),
                             layer("label", kf(1, lab, x=10, y=0))], size=(170, 52))

    s = Svg("btn_privacy_face", 132, 28)
    s.path(rounded_rect_d(1, 1, 130, 26, 13), fill="#12052a", fill_opacity=0.7, stroke="#ffd45e",
           stroke_width=1, stroke_opacity=0.6)
    area.shape(s)
    area.text("btn_privacy_label", "Privacy Policy", 14, 124, 26, font="body", color="#ffe6f4")
    area.clip("btn_privacy", [layer("face", kf(1, "btn_privacy_face")),
                              layer("label", kf(1, "btn_privacy_label", x=4, y=1))],
              size=(132, 28))

    def arrow(s, cx, cy, d):
        paint.back_arrow(s, cx, cy, d)

    up = area.shape(paint.round_face("btn_back_up", 60, P.PINK, 8, icon=arrow))
    over = area.shape(paint.round_face("btn_back_over", 60, P.lit(P.PINK), 8, lit=True,
                                       icon=arrow))
    hover_button(area, "btn_back", (60, 60), ((up, over), (-8, -8)), scale=1.1)


# -- title screen ------------------------------------------------------------------------------
def _title(area):
    area.shape(stage("title_bg", 11))
    lw, lh = common.LOGO_SIZE
    lx = (W - lw * LOGO_SCALE) / 2
    area.clip("SplashScreen", [
        layer("background", kf(1, "title_bg")),
        layer("logo", kf(1, "logo", x=lx, y=26, sx=LOGO_SCALE, sy=LOGO_SCALE)),
        layer("play", kf(1, "btn_play", "playBtn", x=290, y=244)),
        layer("levels", kf(1, "btn_levels", "Level_btn", x=315, y=344)),
        layer("more", kf(1, "btn_more", "Morebtn", x=18, y=410)),
        layer("publisher", kf(1, "glowberry_logo", "yourLogoSmll", x=592, y=404)),
        layer("privacy", kf(1, "btn_privacy", "privacy_policy", x=14, y=12)),
    ], size=(W, H))


# -- level selection ---------------------------------------------------------------------------
CARD = (230, 282)
LOCKED = (170, 232)


def _level_card(name, lit):
    w, h = CARD
    m = 14
    s = Svg(name, w + 2 * m, h + 2 * m)
    x, y = m, m
    pal = P.lit(P.PINK, 0.15) if lit else P.PINK
    if lit:
        paint.halo(s, x, y, w, h, 24, steps=6, spread=m / 6, opacity=0.2)
    else:
        paint.soft_shadow(s, x, y + 6, w, h, 24, steps=5, spread=2.4, opacity=0.12)
    s.path(rounded_rect_d(x, y, w, h, 24), fill=paint.rim_paint(s, y, y + h))
    s.path(rounded_rect_d(x + 4, y + 4, w - 8, h - 8, 21),
           fill=s.vertical([(0, pal["light"]), (0.45, pal["base"]), (1, "#5a1a9a")], y, y + h))
    px, py, pw, ph = x + 16, y + 44, w - 32, 170
    s.path(rounded_rect_d(px, py, pw, ph, 16),
           fill=s.vertical([(0, "#150c47"), (0.6, "#3a1470"), (1, "#7a1e82")], py, py + ph),
           stroke="#fff1b0", stroke_width=2)
    rng = Rng(7)
    for _ in range(16):
        s.circle(rng.uniform(px + 8, px + pw - 8), rng.uniform(py + 6, py + 80),
                 rng.uniform(0.6, 1.5), fill="#ffffff", fill_opacity=0.8)
    paint.spotlight(s, px + pw / 2, py, 0, ph, 150, opacity=0.28)
    paint.glow(s, px + pw / 2, py + ph - 14, 70, 14, "#ffd0f0", 0.5)
    paint.gown(s, px + pw / 2, py + 48, 118, form=False)
    paint.crown(s, px + pw / 2, py + 10, 52, 32)
    paint.sparkle(s, px + 26, py + 40, 8)
    paint.sparkle(s, px + pw - 24, py + 70, 6, P.GOLD_LIGHT)
    s.path(rounded_rect_d(x + 10, y + 8, w - 20, 26, 13), fill="#ffffff", fill_opacity=0.2)
    s.path(rounded_rect_d(x + 8, y + 6, w - 16, h * 0.3, 18),
           fill=s.vertical([(0, "#ffffff", 0.3), (1, "#ffffff", 0)], y + 6, y + 6 + h * 0.3))
    if lit:
        s.path(rounded_rect_d(x + 1.5, y + 1.5, w - 3, h - 3, 22.5), fill="none",
               stroke="#ffffff", stroke_width=2.5, stroke_opacity=0.9)
        paint.sparkle(s, x + w - 12, y + 12, 12)
        paint.sparkle(s, x + 10, y + h - 30, 9, P.GOLD_LIGHT)
    return s


def _locked_card(name, seed, motif):
    w, h = LOCKED
    m = 10
    s = Svg(name, w + 2 * m, h + 2 * m)
    x, y = m, m
    paint.soft_shadow(s, x, y + 5, w, h, 20, steps=4, spread=2.2, opacity=0.12)
    s.path(rounded_rect_d(x, y, w, h, 20), fill=s.vertical([(0, "#c9b8e8"), (1, "#6a5a90")], y,
                                                          y + h))
    s.path(rounded_rect_d(x + 4, y + 4, w - 8, h - 8, 17),
           fill=s.vertical([(0, "#7a6aa8"), (0.5, "#4a3d78"), (1, "#2a2050")], y, y + h))
    px, py, pw, ph = x + 14, y + 14, w - 28, 150
    s.path(rounded_rect_d(px, py, pw, ph, 14),
           fill=s.vertical([(0, "#1e1840"), (1, "#3a3068")], py, py + ph))
    rng = Rng(seed)
    for _ in range(12):
        s.circle(rng.uniform(px + 6, px + pw - 6), rng.uniform(py + 6, py + ph - 6),
                 rng.uniform(0.6, 1.4), fill="#ffffff", fill_opacity=0.5)
    if motif == "gown":
        paint.gown(s, px + pw / 2, py + 22, 118, colors=("#6a5a98", "#4a3d78", "#30275a"),
                   form=False)
    else:
        paint.crown(s, px + pw / 2, py + 40, 80, 52, gem="#6a5a98")
    paint.padlock(s, px + pw / 2, py + ph / 2 + 4, 54)
    s.path(rounded_rect_d(x + 8, y + 6, w - 16, h * 0.25, 14),
           fill=s.vertical([(0, "#ffffff", 0.22), (1, "#ffffff", 0)], y + 6, y + 6 + h * 0.25))
    return s


def _levels(area):
    area.shape(stage("levels_bg", 23, forms=False))
    normal = area.shape(_level_card("level_card_up", False))
    lit = area.shape(_level_card("level_card_over", True))
    area.text("level_card_title", "Prom Night", 34, 200, 48, font="logo", color="#ffffff",
              outline=3, outline_color="#6a0a3c")
    area.text("level_card_tag", "LEVEL 1", 15, 150, 22, color="#ffffff", outline=1,
              outline_color="#6a0a3c")
    w, h = CARD
    hover_button(area, "level_card", CARD, ((normal, lit), (-14, -14)),
                 [("level_card_tag", (w - 150) / 2, 10), ("level_card_title", 15, 220)],
                 scale=1.05)
    area.shape(_locked_card("level_locked_gown", 5, "gown"))
    area.shape(_locked_card("level_locked_crown", 9, "crown"))
    area.text("level_locked_label", "Coming soon", 17, 150, 26, color="#e8e0ff", outline=2,
              outline_color="#1d1836")
    # A locked level is a clip of its own, so that a press on it can be answered.
    for key in ("gown", "crown"):
        area.clip(f"level_locked_{key}_card", [
            layer("card", kf(1, f"level_locked_{key}", x=-10, y=-10)),
            layer("label", kf(1, "level_locked_label", x=10, y=176)),
        ], size=LOCKED)
    area.text("levels_title", "Choose Your Look", 40, 440, 56, font="logo", color="#ffd95c",
              outline=3, outline_color="#4a0a5a")

    cw, ch = CARD
    lw, lh = LOCKED
    cx = (W - cw) / 2
    cy = 104
    ly = cy + (ch - lh) / 2 + 8
    left, right = cx - 40 - lw, cx + cw + 40
    area.clip("LevelSelection", [
        layer("background", kf(1, "levels_bg")),
        # Below the valance and its tassels, above the cards.
        layer("title", kf(1, "levels_title", x=(W - 440) / 2, y=50)),
        layer("locked 1", kf(1, "level_locked_gown_card", "locked1", x=left, y=ly)),
        layer("locked 2", kf(1, "level_locked_crown_card", "locked2", x=right, y=ly)),
        layer("level 1", kf(1, "level_card", "level1_btn", x=cx, y=cy)),
        layer("more", kf(1, "btn_more_plain", "Morebtn", x=18, y=410)),
        layer("publisher", kf(1, "glowberry_logo", "yourLogoSmll", x=592, y=404)),
        layer("back", kf(1, "btn_back", "back_btn", x=18, y=14)),
    ], size=(W, H))
