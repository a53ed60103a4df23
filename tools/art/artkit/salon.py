"""The salon around the models: its rooms, the level's shared controls, the hint ribbon, the
Next button, the break cover and banner, the star sparkles and the decoration."""

from . import common, paint, stages
from . import palette as P
from .library import STOPPED, kf, layer, plain_button
from .svg import Rng, Svg, num, rounded_rect_d

W, H = 800, 480

# The level's controls along the top edge (the sound toggle of the root sits at 736, 10).
RESTART_AT = (10, 8)
RATE_AT = (66, 8)
MORE_AT, MORE_SCALE = (124, 14), 0.7
LOGO_AT, LOGO_SCALE = (568, 10), 0.8
HINT_AT, HINT_SIZE = (262, 6), (300, 54)
NEXT_AT, NEXT_SIZE = (640, 410), (146, 56)

HINTS = {
    2: "Tap the cream to start",
    3: "Rub it over her face",
    4: "Now take the shower",
    5: "Tap the towel",
    7: "Tap the eye cream",
    8: "Tap the cucumbers",
    10: "Tap the steam",
    12: "Tap the second cream",
    13: "Tap the eyeshadow box",
    14: "Tap the makeup box",
    16: "Tap the lipstick",
}


def build(area):
    _rooms(area)
    _controls(area)
    _hint(area)
    _next(area)
    _break(area)
    _stars(area)
    _decoration(area)


# -- rooms --------------------------------------------------------------------------------------
# Every stage stands on one wall (rasterised once for the whole level); each kind of stage adds
# its own set pieces, each in a box of its own, so a change of stage rasterises only those.
WALL_FLOOR = 392


def _wall(name):
    s = Svg(name, W, H)
    s.rect(0, 0, W, H, fill=s.vertical([(0, "#ffd2ec"), (0.55, "#f1a6da"), (1, "#b86ac8")], 0,
                                       H))
    for i in range(0, W, 64):
        s.rect(i + 22, 0, 20, WALL_FLOOR, fill="#ffffff", fill_opacity=0.07)
    s.rect(0, WALL_FLOOR, W, H - WALL_FLOOR,
           fill=s.vertical([(0, "#6a2a7a"), (1, "#2a0838")], WALL_FLOOR, H))
    s.line(0, WALL_FLOOR, W, WALL_FLOOR, stroke=P.GOLD, stroke_width=3)
    s.line(0, WALL_FLOOR + 4, W, WALL_FLOOR + 4, stroke="#ffffff", stroke_width=1,
           stroke_opacity=0.35)
    # The dressing room's arch stands behind the model; the vanity mirror hides it in the
    # care and make-up stages. Being part of the wall, it is rasterised once for the level.
    with s.group(transform=f"translate({ARCH_AT[0]} {ARCH_AT[1]})"):
        _arch(s)
    return s


def _vanity(name):
    """A dressing-room mirror framed in glowing bulbs, behind the model's head."""
    w, h = 340, 372
    x, y, mw, mh = 20, 20, 300, 330
    s = Svg(name, w, h)
    s.path(rounded_rect_d(x, y, mw, mh, 30), fill="none", stroke=s.vertical(P.GOLD_RIM, y, y + mh),
           stroke_width=10)
    s.path(rounded_rect_d(x + 8, y + 8, mw - 16, mh - 16, 24),
           fill=s.vertical([(0, "#f4f0ff"), (0.6, "#e6d8fb"), (1, "#d2bdf2")], y, y + mh))
    s.path(f"M{x + 40},{y + 200} L{x + 150},{y + 20} L{x + 190},{y + 20} L{x + 80},{y + 200} Z",
           fill="#ffffff", fill_opacity=0.18)
    n = 7
    for i in range(n):
        for bx, by in ((x + mw * (i + 0.5) / n, y), (x, y + mh * (i + 0.5) / n),
                       (x + mw, y + mh * (i + 0.5) / n)):
            s.circle(bx, by, 12, fill=s.radial([(0, "#fff6c8", 0.8), (1, "#fff6c8", 0)], bx, by,
                                               12))
            s.circle(bx, by, 5.5, fill="#fffbe8")
    return s


def _shelf(name, seed):
    w, h = 230, 180
    s = Svg(name, w, h)
    for y in (32, 166):
        s.path(rounded_rect_d(6, y, 218, 14, 7), fill=s.vertical([(0, "#fff1f8"), (1, "#d68ab8")],
                                                                y, y + 14))
        s.rect(14, y + 14, 202, 6, fill="#7a2a6a", fill_opacity=0.25)
    rng = Rng(seed)
    for _ in range(4):
        paint.sparkle(s, rng.uniform(10, 220), rng.uniform(50, 150), rng.uniform(3, 5),
                      "#ffffff", 0.8, halo=False)
    return s


ARCH_AT = (240, 40)


def _arch(s):
    w, h = 320, 384
    cx = w / 2
    s.path(f"M10,{h - 8} L10,118 Q{cx},-2 {w - 10},118 L{w - 10},{h - 8} Z",
           fill="#fff0f8", fill_opacity=0.55)
    s.path(f"M10,{h - 8} L10,118 Q{cx},-2 {w - 10},118 L{w - 10},{h - 8}", fill="none",
           stroke=P.GOLD, stroke_width=6)
    for x0, x1 in ((10, 60), (w - 10, w - 60)):
        s.path(f"M{x0},118 Q{(x0 + x1) / 2},230 {x0},{h - 8} L{x1},{h - 8} "
               f"Q{x1 + (x0 - x1) * 0.3},230 {x0},118 Z",
               fill=s.linear([(0, "#b8195f"), (1, "#ff6fb0")], x0, 0, x1, 0))
    paint.glow(s, cx, h - 14, 140, 22, "#ffffff", 0.6)
    s.ellipse(cx, h - 4 - 10, 130, 18, fill=s.radial([(0, "#ff9ad5"), (1, "#b8195f")], cx,
                                                     h - 16, 130, 1, 0.16),
              stroke=P.GOLD, stroke_width=2.5)


def _rack(name):
    w, h = 268, 344
    s = Svg(name, w, h)
    s.path(rounded_rect_d(2, 2, w - 4, h - 4, 22), fill="none", stroke="#ffffff",
           stroke_width=3, stroke_opacity=0.8)
    s.path(rounded_rect_d(8, 8, w - 16, 60, 16), fill=s.vertical(
        [(0, "#ffffff", 0.35), (1, "#ffffff", 0)], 8, 68))
    for y in (8, 174):
        s.rect(12, y, w - 24, 6, r=3, fill=P.GOLD)
    return s


def _finale_set(area):
    from .screens import curtain, valance
    s = Svg("finale_floor", W, 100)
    s.path("M0,28 Q400,0 800,28 L800,100 L0,100 Z",
           fill=s.vertical([(0, "#4a1670"), (0.4, "#2a0c4e"), (1, "#12052a")], 12, 100))
    s.path("M0,28 Q400,0 800,28", fill="none", stroke=P.GOLD, stroke_width=3)
    for cx in (300, 500):
        paint.glow(s, cx, 40, 110, 22, "#ffd0f0", 0.5)
    area.shape(s)
    s = Svg("finale_beam", 220, 400)
    paint.spotlight(s, 110, -10, 0, 400, 210, opacity=0.3)
    area.shape(s)
    s = Svg("finale_curtain", 140, H)
    curtain(s)
    area.shape(s)
    s = Svg("finale_valance", W, 60)
    valance(s, W)
    area.shape(s)


def _rooms(area):
    area.shape(_wall("room_wall"))
    area.shape(_vanity("room_vanity"))
    area.shape(_shelf("room_shelf_left", 41))
    area.shape(_shelf("room_shelf_right", 42))
    area.shape(_rack("room_rack"))
    _finale_set(area)


# Set pieces by kind of stage: (symbol, x, y, sx).
ROOM_SETS = {
    "salon": [("room_vanity", 230, 40, 1), ("room_shelf_left", 10, 206, 1),
              ("room_shelf_right", 560, 206, 1)],
    "wardrobe": [("room_rack", 12, 64, 1), ("room_rack", 520, 64, 1)],
    "finale": [("finale_floor", 0, 380, 1), ("finale_beam", 190, 0, 1),
               ("finale_beam", 390, 0, 1), ("finale_curtain", 0, 0, 1),
               ("finale_curtain", W, 0, -1), ("finale_valance", 0, 0, 1)],
}


# -- shared controls ----------------------------------------------------------------------------
def _icon_restart(s, cx, cy, d):
    u = d / 50
    r = 11 * u
    s.path(f"M{num(cx + r)},{num(cy)} A{num(r)},{num(r)} 0 1 1 {num(cx + r * 0.2)},"
           f"{num(cy - r * 0.98)}", fill="none", stroke="#ffffff", stroke_width=4.5 * u,
           stroke_linecap="round")
    s.polygon([(cx + r * 0.2 - 1 * u, cy - r - 7 * u), (cx + r * 0.2 + 8 * u, cy - r),
               (cx + r * 0.2 - 1 * u, cy - r + 7 * u)], fill="#ffffff")


def _icon_star(s, cx, cy, d):
    paint.star(s, cx, cy + d * 0.02, d * 0.27, "#ffffff", inner=0.5)
    paint.star(s, cx, cy + d * 0.02, d * 0.15, P.GOLD, inner=0.5)


def _round_plain(area, name, pal, icon, d=50):
    up = area.shape(paint.round_face(f"{name}_up", d, pal, 6, icon=icon))
    over = area.shape(paint.round_face(f"{name}_over", d, P.lit(pal), 6, lit=True, icon=icon))
    down = area.shape(paint.round_face(f"{name}_down", d, P.pressed(pal), 6, icon=icon))
    return plain_button(area, name, (d, d), ((up, over, down), (-6, -6)))


def _controls(area):
    _round_plain(area, "btn_restart", P.PINK, _icon_restart)
    _round_plain(area, "btn_rate", P.AMBER, _icon_star)


# -- hint ---------------------------------------------------------------------------------------
def _hint(area):
    w, h = HINT_SIZE
    s = Svg("hint_ribbon", w, h)
    paint.soft_shadow(s, 6, 8, w - 12, h - 14, (h - 14) / 2, steps=3, spread=2, opacity=0.12)
    s.path(rounded_rect_d(4, 4, w - 8, h - 12, (h - 12) / 2), fill=s.vertical(P.GOLD_RIM, 4,
                                                                              h - 8))
    s.path(rounded_rect_d(7, 7, w - 14, h - 18, (h - 18) / 2),
           fill=s.vertical([(0, "#ffffff"), (1, "#ffe3f2")], 7, h - 11))
    paint.sparkle(s, 18, 14, 7, P.GOLD, halo=False)
    area.shape(s)
    layers = []
    for f, text in HINTS.items():
        area.text(f"hint_text_{f}", text, 20, w - 28, h - 18, color="#8e0c52")
    layers.append(layer("ribbon", kf(1), kf(2, "hint_ribbon")))
    keys = [kf(1)]
    for f in range(2, 17):
        keys.append(kf(f, f"hint_text_{f}", x=16, y=7) if f in HINTS else kf(f))
    layers.append(layer("text", *keys))
    # The ribbon shows only on frames that carry a hint.
    rk = [kf(1)]
    for f in range(2, 17):
        rk.append(kf(f, "hint_ribbon") if f in HINTS else kf(f))
    layers[0] = layer("ribbon", *_merge(rk))
    area.clip("hint_clip", layers, frames=16, size=HINT_SIZE, actions=STOPPED)


def _merge(keys):
    """Drops keyframes that repeat the one before (same symbol, no gap between)."""
    out = []
    for k in keys:
        if out and out[-1].get("symbol") == k.get("symbol") and out[-1] == {**k, "frame":
                                                                             out[-1]["frame"]}:
            continue
        out.append(k)
    return out


# -- next ---------------------------------------------------------------------------------------
def _next(area):
    w, h = NEXT_SIZE
    common.pill_button(area, "btn_next", "NEXT", w, h, P.PINK, 24, kind="plain")


# -- the break's cover and banner ---------------------------------------------------------------
# The banner waits on the black cover for a few seconds, so it keeps gently alive: the glow and
# the ribbon breathe and sparkles twinkle on the crown and around it. Only small pieces move
# (scale and alpha over pictures drawn once); the code shows and hides the banner as a whole,
# and the loop inside it rests while it is hidden.
BANNER = (460, 170)
BREATH = 72             # frames of one breath: the banner's loop
BREATH_SCALE = 0.96     # the ribbon at the bottom of a breath (never above its drawn size)
BANNER_DROP = 10        # everything sits this far down the box, so the crown's top fits
RIBBON = (70, 60 + BANNER_DROP, 320, 74)       # x, y, width, height of the ribbon's face
CROWN = (230, 4 + BANNER_DROP, 110, 48)        # centre x, top, width, height
GLINT_R, STAR_R = 13, 12
# Where the crown twinkles (its top, its two side jewels) and the frame each twinkle starts.
GLINTS = ((230, 12, 6), (192.6, 30.8, 30), (267.4, 30.8, 50))
# The four sparkles around the ribbon and the frame each one flares.
STARS = ((40, 50, 1), (420, 60, 19), (440, 152, 37), (20, 142, 55))


def _break(area):
    s = Svg("cover_black", W, H)
    s.rect(0, 0, W, H, fill="#000000")
    area.shape(s)
    area.clip("cover_clip", [layer("black", kf(1, "cover_black"))], size=(W, H))
    bw, bh = BANNER
    s = Svg("done_glow", bw, bh)
    paint.glow(s, bw / 2, 90 + BANNER_DROP, bw / 2, 72, "#ff3fa6", 0.5)
    area.shape(s)
    s = Svg("done_ribbon", bw, bh)
    paint.ribbon(s, *RIBBON, P.PINK, tail=40)
    area.shape(s)
    cx, top, cw, ch = CROWN
    s = Svg("done_crown", cw + 20, ch + 20)  # room for the sparkle on its top
    paint.tiara(s, cw / 2 + 10, 16, cw, ch)
    area.shape(s)
    for name, r in (("done_glint", GLINT_R), ("done_star", STAR_R)):
        s = Svg(name, 2 * r, 2 * r)
        paint.sparkle(s, r, r, r - 0.5, "#fff6d0")
        area.shape(s)
    area.text("done_label", "Well done!", 40, 300, 64, font="logo", color="#ffffff",
              outline=3, outline_color="#8e0c52")
    # The ribbon, its label and the crown on it breathe as one.
    area.clip("done_face", [layer("ribbon", kf(1, "done_ribbon")),
                            layer("crown", kf(1, "done_crown", x=cx - cw / 2 - 10, y=top - 16)),
                            layer("label", kf(1, "done_label", x=80, y=58 + BANNER_DROP))],
              size=BANNER)
    mid = BREATH // 2 + 1
    fx, fy = bw / 2, RIBBON[1] + RIBBON[3] / 2  # the ribbon breathes about its middle

    def about(symbol, x, y, r, sc, **kw):
        """A keyframe of `symbol` (2r square) scaled `sc` about the point (x, y)."""
        return kf(kw.pop("frame"), symbol, x=x - r * sc, y=y - r * sc, sx=sc, sy=sc, **kw)

    layers = [
        layer("glow", kf(1, "done_glow", tween="inout"),
              kf(mid, "done_glow", alpha=0.6, tween="inout"), kf(BREATH, "done_glow")),
        layer("face", *(kf(f, "done_face", x=fx - fx * sc, y=fy - fy * sc, sx=sc, sy=sc,
                           tween=tw)
                        for f, sc, tw in ((1, 1, "inout"), (mid, BREATH_SCALE, "inout"),
                                          (BREATH, 1, None)))),
    ]
    for i, (x, y, start) in enumerate(GLINTS, 1):
        # Unseen but for a quick twinkle: it grows from a point and shrinks away.
        layers.append(layer(f"glint{i}", kf(1),
                            about("done_glint", x, y, GLINT_R, 0.1, frame=start, tween="out"),
                            about("done_glint", x, y, GLINT_R, 1.1, frame=start + 6, tween="in"),
                            about("done_glint", x, y, GLINT_R, 0.1, frame=start + 12),
                            kf(start + 13)))
    for i, (x, y, start) in enumerate(STARS, 1):
        # Always there, dim; each flares in its turn.
        rest = dict(alpha=0.45)
        keys = [about("done_star", x, y, STAR_R, 0.6, frame=1, **rest)] if start > 1 else []
        keys += [about("done_star", x, y, STAR_R, 0.6, frame=start, tween="out", **rest),
                 about("done_star", x, y, STAR_R, 1.15, frame=start + 7, tween="in"),
                 about("done_star", x, y, STAR_R, 0.6, frame=start + 16, **rest)]
        layers.append(layer(f"star{i}", *keys))
    area.clip("done_banner_loop", layers, frames=BREATH, size=BANNER)
    # The code finds the banner by name and only shows or hides it: it is a still clip of one
    # frame, and the loop plays inside it.
    area.clip("done_banner", [layer("loop", kf(1, "done_banner_loop"))], size=BANNER)


# -- sparkles -----------------------------------------------------------------------------------
def twinkle(area, name, frames, color, r):
    """A clip invisible on frame 1 (where it rests) whose frames 2..N twinkle once; from frame N
    it wraps to 1 and stops there again."""
    sym = f"{name}_spark"
    s = Svg(sym, 2 * r, 2 * r)
    paint.twinkle_star(s, r, r, r - 0.5, color)
    area.shape(s)
    mid = frames // 2
    keys = [kf(1), kf(2, sym, x=0, y=0, sx=0.1, sy=0.1, tween="out"),
            kf(mid, sym, x=-r * 0.4, y=-r * 0.4, sx=1.4, sy=1.4, rot=45, tween="in"),
            kf(frames, sym, x=r * 0.9, y=r * 0.9, sx=0.1, sy=0.1, rot=90)]
    # The star grows about its centre: a child at (-r, -r) scaled s sits at -r*s.
    fixed = []
    for k in keys:
        if "symbol" in k:
            sc = k.get("sx", 1)
            k = dict(k, x=round(-r * sc, 2), y=round(-r * sc, 2))
        fixed.append(k)
    return area.clip(name, [layer("star", *fixed)], frames=frames, size=(2 * r, 2 * r),
                     actions={"1": "stop"})


def face_glow(area, name, frames):
    """The face sparkle: a ring of twinkles that blooms around the face and fades."""
    sym = f"{name}_ring"
    s = Svg(sym, 300, 300)
    paint.glow(s, 150, 150, 150, 150, "#fff6c8", 0.35)
    for x, y, r in ((150, 12, 16), (270, 90, 12), (252, 230, 14), (40, 220, 12), (30, 80, 14),
                    (150, 292, 10), (200, 60, 8), (96, 250, 8)):
        paint.sparkle(s, x, y, r, "#ffffff")
    area.shape(s)
    keys = [kf(1)]
    for f, sc, a in ((2, 0.5, 0.2), (10, 1.0, 1.0), (frames - 6, 1.1, 1.0), (frames, 1.2, 0)):
        keys.append(kf(f, sym, x=-150 * sc, y=-150 * sc, sx=sc, sy=sc, alpha=a,
                       tween="out" if f < frames else None))
    return area.clip(name, [layer("ring", *keys)], frames=frames, size=(300, 300),
                     actions={"1": "stop"})


def _stars(area):
    twinkle(area, "star_twinkle", 24, "#fff6c8", 22)
    face_glow(area, "face_sparkle", 30)


# -- decoration (no code touches these) ---------------------------------------------------------
def _towel_roll(s, cx, cy, r, c):
    s.circle(cx, cy, r, fill=s.radial([(0, "#ffffff"), (0.7, c), (1, P.darken(c, 0.2))], cx,
                                      cy, r))
    s.path(f"M{num(cx)},{num(cy)} m-{num(r * 0.5)},0 a{num(r * 0.5)},{num(r * 0.5)} 0 1 1 "
           f"{num(r)},0", fill="none", stroke=P.darken(c, 0.25), stroke_width=2)


def _basket(s, x, y, w, h):
    s.path(f"M{num(x)},{num(y)} L{num(x + w)},{num(y)} L{num(x + w - 10)},{num(y + h)} "
           f"L{num(x + 10)},{num(y + h)} Z",
           fill=s.vertical([(0, "#e8b878"), (1, "#a86a2a")], y, y + h), stroke="#7a4a1a",
           stroke_width=2)
    for i in range(1, 4):
        yy = y + h * i / 4
        s.line(x + 4, yy, x + w - 4, yy, stroke="#7a4a1a", stroke_width=1.5,
               stroke_opacity=0.6)


def _decoration(area):
    s = Svg("deco_towels", 120, 80)
    for i, (cx, c) in enumerate(((32, "#ffd0e8"), (60, "#c9f0ff"), (88, "#fff1b0"))):
        _towel_roll(s, cx, 30, 16, c)
    _basket(s, 6, 38, 108, 38)
    area.shape(s)
    s = Svg("deco_tools", 110, 96)
    for i, (x, c) in enumerate(((26, "#ff6fb0"), (48, "#b57bff"), (70, "#22b8c8"))):
        s.rect(x, 8 + i * 4, 8, 50, r=3, fill=c)
        s.ellipse(x + 4, 8 + i * 4, 7, 10, fill="#3a1a3a")
    _basket(s, 8, 48, 94, 44)
    area.shape(s)
    s = Svg("deco_compacts", 150, 60)
    for i, (x, c) in enumerate(((30, "#ff6fb0"), (75, "#b57bff"), (120, "#ffb526"))):
        s.ellipse(x, 40, 24, 12, fill="#3a1a4a")
        s.ellipse(x, 36, 22, 10, fill=s.radial([(0, P.lighten(c, 0.4)), (1, c)], x, 34, 22, 1,
                                               0.5))
        s.ellipse(x - 6, 33, 7, 3, fill="#ffffff", fill_opacity=0.5)
    area.shape(s)
    s = Svg("deco_polish", 90, 80)
    for i, (x, c) in enumerate(((20, "#e8196e"), (45, "#8a3dff"), (70, "#ff9a3a"))):
        s.rect(x - 5, 10 + i * 3, 10, 22, r=2, fill="#2a1020")
        s.path(rounded_rect_d(x - 12, 30 + i * 3, 24, 40 - i * 3, 8),
               fill=s.linear([(0, P.darken(c, 0.3)), (0.4, P.lighten(c, 0.3)), (1, c)], x - 12,
                             0, x + 12, 0))
        s.rect(x - 8, 36 + i * 3, 4, 18, r=2, fill="#ffffff", fill_opacity=0.45)
    area.shape(s)
    s = Svg("deco_vase", 70, 110)
    for a, c in ((-30, "#ff6fb0"), (0, "#ffd45e"), (30, "#ff9ad5"), (-12, "#b57bff")):
        import math
        t = math.radians(a)
        x, y = 35 + math.sin(t) * 26, 40 - math.cos(t) * 26
        s.line(35, 70, x, y, stroke="#3c7a2a", stroke_width=2.5)
        for k in range(5):
            u = math.radians(k * 72)
            s.circle(x + math.cos(u) * 6, y + math.sin(u) * 6, 5.5, fill=c)
        s.circle(x, y, 4, fill="#fff1b0")
    s.path("M18,66 L52,66 L48,106 L22,106 Z", fill=s.vertical([(0, "#e9f4ff"), (1, "#9ab4e8")],
                                                             66, 106))
    area.shape(s)
    s = Svg("deco_perfume", 60, 80)
    s.rect(24, 6, 12, 14, r=3, fill=s.vertical(P.GOLD_RIM, 6, 20))
    s.path(rounded_rect_d(8, 20, 44, 56, 18), fill=s.linear(
        [(0, "#ffd0ea"), (0.5, "#ff6fb0"), (1, "#b8195f")], 8, 0, 52, 0))
    s.ellipse(22, 36, 7, 12, fill="#ffffff", fill_opacity=0.5)
    area.shape(s)
    s = Svg("deco_lamp", 80, 110)
    s.line(40, 0, 40, 40, stroke=P.GOLD, stroke_width=2)
    paint.glow(s, 40, 70, 40, 40, "#fff6c8", 0.5)
    paint.star(s, 40, 66, 26, s.vertical(P.GOLD_RIM, 40, 92), inner=0.48)
    area.shape(s)
    s = Svg("deco_balloon", 60, 110)
    s.path("M30,70 Q26,90 32,108", fill="none", stroke="#ffffff", stroke_width=1.5)
    from .svg import heart_d
    s.path(heart_d(30, 44, 26), fill=s.radial([(0, "#ffb0d8"), (1, "#e8196e")], 22, 30, 36))
    s.ellipse(20, 28, 6, 9, fill="#ffffff", fill_opacity=0.5)
    area.shape(s)
    s = Svg("deco_garland", 260, 50)
    s.path("M0,6 Q130,46 260,6", fill="none", stroke=P.GOLD, stroke_width=2)
    for i in range(9):
        t = (i + 0.5) / 9
        x = 260 * t
        y = 6 + 40 * 4 * t * (1 - t) * 0.9
        c = ("#ff6fb0", "#ffd45e", "#b57bff")[i % 3]
        s.polygon([(x - 9, y - 2), (x + 9, y - 2), (x, y + 16)], fill=c)
    area.shape(s)


_CARE, _MAKEUP, _DRESS, _FINALE = (stages.frames(f) for f in stages.FAMILIES)
DECORATION = {
    # instance: (symbol, frames, x, y)
    "cosuri_cursor": ("deco_towels", _CARE, 40, 384),
    "cosuri_unealta": ("deco_tools", _MAKEUP, 30, 374),
    "farduri_masa": ("deco_compacts", sorted(stages.frames(word="fard") +
                                             stages.frames(word="ruj")), 600, 196),
    "lac": ("deco_polish", _CARE, 680, 382),
    "p15": ("deco_vase", _DRESS, 160, 372),
    "p44": ("deco_perfume", _DRESS, 574, 398),
    "p58": ("deco_lamp", _FINALE, 360, 38),
    "p62": ("deco_balloon", _FINALE, 40, 200),
    "p66": ("deco_garland", _DRESS, 270, 20),
}
