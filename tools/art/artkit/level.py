"""The makeover level. Until its stages are drawn, a page that says the salon is on its way."""

from . import common
from . import palette as P
from .library import kf, layer
from .screens import stage

W, H = 800, 480


def build(lib):
    area = lib.area("level")
    area.shape(stage("level_soon_bg", 31))
    area.text("level_soon_title", "The Salon Is Getting Ready", 40, 600, 60, font="logo",
              color="#ffd95c", outline=3, outline_color="#4a0a5a")
    area.text("level_soon_body", "The makeover is being built.\nCome back soon!", 24, 520, 80,
              color="#ffffff", outline=2, outline_color="#4a0a5a")
    common.pill_button(area, "btn_menu", "MENU", 180, 60, P.PINK, 26)
    area.clip("Level_1", [
        layer("background", kf(1, "level_soon_bg")),
        layer("title", kf(1, "level_soon_title", x=(W - 600) / 2, y=90)),
        layer("body", kf(1, "level_soon_body", x=(W - 520) / 2, y=170)),
        layer("restart", kf(1, "btn_menu", "Restart_btn", x=(W - 180) / 2, y=290)),
    ], size=(W, H))
