"""The application root, the sound toggle, the exit dialog and the music."""

from . import common, paint
from . import palette as P
from .library import STOPPED, kf, layer, plain_button
from .svg import Svg, rounded_rect_d

SOUND_AT = (736, 10)
SOUND_SIZE = 54

# The exit dialog's panel; the top-left 300 x 100 of the dialog stays plain for promotions.
PANEL = (150, 106, 500, 322)
PROMO_CORNER = (300, 100)
MORE_GAMES = ["bakery", "nails", "pets", "bridal"]
CARD = (100, 128)
DIVIDER = 172  # the divider's height in the panel, under YES and NO
DIM_ALPHA = 0.6  # how far the dialog darkens the game behind it


def build(lib):
    area = lib.area("shell")
    area.sounds = {"BgMusic": "../music/bgmusic.ogg"}
    _sound_toggle(area)
    _exit_page(area)
    area.clip("ScreenHolder", [])
    area.clip("Main", [
        # Between the intro and the title screen the root shows one frame of its own: the
        # title's backdrop, so that nothing flashes.
        layer("backdrop", kf(1), kf(2, "title_bg"), kf(3)),
        layer("container", kf(1, "ScreenHolder", "container")),
        layer("sound", kf(2, "mc_sond", "songs_btn", x=SOUND_AT[0], y=SOUND_AT[1])),
        layer("intro", kf(1, "Symbol3copy3_1", "intro"), kf(2)),
    ], frames=3)


def _sound_toggle(area):
    d, m = SOUND_SIZE, 6
    on = area.shape(paint.round_face("sound_on", d, P.PURPLE, m,
                                     icon=lambda s, x, y, z: paint.speaker(s, x, y, z, False)))
    off = area.shape(paint.round_face("sound_off", d, P.MUTED, m,
                                      icon=lambda s, x, y, z: paint.speaker(s, x, y, z, True)))
    area.clip("mc_sond", [layer("face", kf(1, on, x=-m, y=-m), kf(2, off, x=-m, y=-m))],
              frames=2, size=(d, d), actions=STOPPED)


def _exit_page(area):
    # One solid rectangle, faded by its layer: filled as it is drawn, never a picture (a
    # stage-sized one, made for every size the window takes, is as costly as a backdrop).
    s = Svg("exit_dim", 800, 480)
    s.rect(0, 0, 800, 480, fill="#0a0420")
    area.shape(s)

    # The panel's file starts at y 100 so nothing of it, not even its box, reaches into the
    # promotion corner; the crown above it is a shape of its own, clear of that corner.
    x, y, w, h = PANEL
    ox, oy = 20, y - PROMO_CORNER[1]
    s = Svg("exit_panel", w + 2 * ox, h + oy + 30)
    paint.panel(s, ox, oy, w, h)
    # A divider with sparkles between the question and the other games.
    ly = oy + DIVIDER
    for side in (-1, 1):
        x0 = ox + w / 2 + side * 80
        x1 = ox + w / 2 + side * 200
        s.line(x0, ly, x1, ly, stroke=P.GOLD, stroke_width=2, stroke_opacity=0.7,
               stroke_linecap="round")
        paint.sparkle(s, x1 + side * 8, ly, 5, P.GOLD_LIGHT, halo=False)
    area.shape(s)
    s = Svg("exit_crown", 72, 46)
    paint.crown(s, 36, 3, 64, 40)
    area.shape(s)

    common.label(area, "exit_question", "Do you really want\nto leave the salon?", 24, 440, 62,
                 outline=2, outline_color="#1a0a45")
    common.label(area, "exit_more_title", "More games", 24, 150, 34, font="logo",
                 color="#ffd95c", outline=2, outline_color="#1a0a45")
    common.pill_button(area, "exit_yes", "YES", 150, 54, P.PURPLE, 26, kind="plain")
    common.pill_button(area, "exit_no", "NO", 150, 54, P.PINK, 26, kind="plain")

    cw, ch = CARD
    for i, key in enumerate(MORE_GAMES):
        faces = []
        for state, fill, opacity in (("up", "#ffffff", 0.1), ("over", "#ff7fd0", 0.35),
                                     ("down", "#ffffff", 0.06)):
            s = Svg(f"more_{key}_{state}", cw, ch)
            s.path(rounded_rect_d(1, 1, cw - 2, ch - 2, 16), fill=fill, fill_opacity=opacity,
                   stroke=P.GOLD, stroke_width=1.5, stroke_opacity=0.8 if state == "over" else
                   0.45)
            if state == "over":
                paint.glow(s, cw / 2, 48, 48, 48, "#ffd45e", 0.45)
            faces.append(area.shape(s))
        title = paint.GAME_ICONS[key][0]
        lab = common.label(area, f"more_{key}_label", title, 12, cw - 4, 32, font="body",
                           outline=1, outline_color="#1a0a45")
        plain_button(area, f"more_{key}", CARD, (tuple(faces), (0, 0)),
                     [(f"icon_{key}", 2, 0), (lab, 2, 94)])

    cx = x + w / 2
    gap = 12
    row = 4 * cw + 3 * gap
    layers = [
        layer("dim", kf(1, "exit_dim", alpha=DIM_ALPHA)),
        layer("panel", kf(1, "exit_panel", x=x - ox, y=PROMO_CORNER[1])),
        layer("crown", kf(1, "exit_crown", x=cx - 36, y=y - 29)),
        layer("question", kf(1, "exit_question", x=cx - 220, y=y + 16)),
        layer("yes", kf(1, "exit_yes", "Yes_btn", x=cx - 175, y=y + 90)),
        layer("no", kf(1, "exit_no", "No_btn", x=cx + 25, y=y + 90)),
        # The heading sits on the divider, clear of YES and NO above it.
        layer("more title", kf(1, "exit_more_title", x=cx - 75, y=y + DIVIDER - 17)),
    ]
    for i, key in enumerate(MORE_GAMES):
        layers.append(layer(f"more {i + 1}", kf(1, f"more_{key}", f"moreGame{i + 1}",
                                                x=cx - row / 2 + i * (cw + gap),
                                                y=y + DIVIDER + 19)))
    area.clip("Exit_page", layers, size=(800, 480))
