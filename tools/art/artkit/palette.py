"""The prom-night colours, in one table so every screen shares one identity."""


def _rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    ra, rb = _rgb(a), _rgb(b)
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(ra, rb))


def lighten(c, t):
    return mix(c, "#ffffff", t)


def darken(c, t):
    return mix(c, "#000000", t)


# Night sky, top to horizon.
SKY = ["#070726", "#150c47", "#33126b", "#6a1b7e", "#a1307f"]
NIGHT = "#0b0a2e"
INK = "#2a0838"  # darkest outline for text on light faces

GOLD_RIM = [(0, "#fff6c8"), (0.45, "#f6c54e"), (1, "#b06a0c")]
GOLD = "#ffd45e"
GOLD_LIGHT = "#fff1b0"
GOLD_DARK = "#b8730e"

# Button faces: light, base, dark and the label outline that reads on them.
PINK = {"light": "#ff95cb", "base": "#ee3290", "dark": "#a0115c", "ink": "#6a0a3c",
        "glow": "#ff6fc0"}
PURPLE = {"light": "#bf98ff", "base": "#7a3ddc", "dark": "#3f168f", "ink": "#2b0c66",
          "glow": "#b57bff"}
AMBER = {"light": "#ffe79a", "base": "#ffb526", "dark": "#c46a06", "ink": "#7a3200",
         "glow": "#ffd45e"}
TEAL = {"light": "#9ff3ec", "base": "#22b8c8", "dark": "#0b6c86", "ink": "#063f52",
        "glow": "#7ff0ff"}
MUTED = {"light": "#9a8fb8", "base": "#5f5585", "dark": "#342c55", "ink": "#1d1836",
         "glow": "#9a8fb8"}


def lit(pal, t=0.12):
    """The highlighted look of a face: lighter body, same outline."""
    return {"light": lighten(pal["light"], t), "base": lighten(pal["base"], t),
            "dark": lighten(pal["dark"], t * 0.8), "ink": pal["ink"], "glow": pal["glow"]}


def pressed(pal, t=0.18):
    return {"light": darken(pal["light"], t), "base": darken(pal["base"], t),
            "dark": darken(pal["dark"], t), "ink": pal["ink"], "glow": pal["glow"]}
