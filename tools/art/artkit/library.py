"""Builds the art library: symbols grouped into one JSON file per area, plus their SVG files.

Everything the generator makes passes through here, so this is where the format's rules are
enforced early (unique class names, ascending keyframes, text that fits its box) instead of
being found later by the game's loader.
"""

import json
import os

from .svg import Svg
from .ttf import Font

FONTS_DIR = os.path.join(os.path.dirname(__file__), "..", "..", "..", "assets", "fonts")

# Font key -> file in assets/fonts. Labels use "display"; the logo "logo"; small print "body".
FONT_FILES = {
    "display": "Comfortaa-Bold.ttf",
    "logo": "LobsterTwo-BoldItalic.otf",
    "body": "Quicksand-Bold.ttf",
}

TWEENS = ("linear", "in", "out", "inout")
STOPPED = {"all": "stop"}  # a clip that shows a state: the code picks the frame


def _clean(v):
    if isinstance(v, float):
        r = round(v, 3)
        return int(r) if r == int(r) else r
    return v


def kf(frame, symbol=None, name=None, x=0, y=0, sx=1, sy=1, rot=0, alpha=1, tween=None):
    """One keyframe; without a symbol it is a gap. Defaults are left out of the file."""
    k = {"frame": frame}
    if symbol is None:
        return k
    k["symbol"] = symbol
    if name:
        k["name"] = name
    for key, value, default in (("x", x, 0), ("y", y, 0), ("sx", sx, 1), ("sy", sy, 1),
                                ("rot", rot, 0), ("alpha", alpha, 1)):
        if value != default:
            k[key] = _clean(value)
    if tween:
        if tween not in TWEENS:
            raise ValueError(f"unknown tween {tween}")
        k["tween"] = tween
    return k


def layer(name, *keyframes):
    return {"name": name, "keyframes": list(keyframes)}


class Area:
    """The symbols of one JSON file (shell, screens, ...)."""

    def __init__(self, library, name):
        self.library = library
        self.name = name
        self.symbols = {}
        self.fonts = {}
        self.sounds = {}
        self.frame_rate = None

    def _claim(self, name):
        self.library.claim(name, self)

    def shape(self, svg: Svg):
        self._claim(svg.name)
        path = f"svg/{svg.name}.svg"
        self.library.files[path] = svg.render()
        self.symbols[svg.name] = {"svg": path}
        self.library.sizes[svg.name] = (svg.width, svg.height)
        return svg.name

    def text(self, name, text, size, width, height, font="display", color="#ffffff",
             align="center", outline=0, outline_color=None):
        self._claim(name)
        self.library.check_fit(name, text, font, size, width, height, outline)
        sym = {"text": text, "font": font, "size": _clean(size), "width": _clean(width),
               "height": _clean(height), "color": color, "align": align}
        if outline:
            sym["outline"] = _clean(outline)
            sym["outlineColor"] = outline_color or "#000000"
        self.symbols[name] = sym
        self.library.sizes[name] = (width, height)
        return name

    def clip(self, name, layers, frames=1, button=False, size=None, actions=None):
        """A timeline; `size` records its nominal box for the centring helpers.

        `actions` maps a frame number (or "all") to "stop", "signal NAME" or a list of them.
        """
        self._claim(name)
        for lay in layers:
            previous = 0
            for k in lay["keyframes"]:
                if not previous < k["frame"] <= frames:
                    raise ValueError(f"{name}: layer {lay['name']}: bad keyframe {k['frame']}")
                previous = k["frame"]
        if button and frames != 3:
            raise ValueError(f"{name}: a plain button has exactly three frames")
        sym = {"frames": frames, "layers": layers}
        if button:
            sym["button"] = True
        if actions:
            for key in actions:
                if key != "all" and not 1 <= int(key) <= frames:
                    raise ValueError(f"{name}: action on frame {key} out of range")
            sym["actions"] = {str(k): v for k, v in actions.items()}
        self.symbols[name] = sym
        if size:
            self.library.sizes[name] = size
        return name

    def document(self):
        doc = {"symbols": self.symbols}
        if self.fonts:
            doc["fonts"] = self.fonts
        if self.sounds:
            doc["sounds"] = self.sounds
        if self.frame_rate:
            doc["frameRate"] = self.frame_rate
        return json.dumps(doc, indent=1, sort_keys=True, ensure_ascii=False) + "\n"


class Library:
    def __init__(self):
        self.areas = {}
        self.files = {}  # path under assets/art -> text
        self.owner = {}
        self.sizes = {}
        self._fonts = {}

    def area(self, name):
        if name not in self.areas:
            self.areas[name] = Area(self, name)
        return self.areas[name]

    def claim(self, name, area):
        if name in self.owner:
            raise ValueError(f"class {name} made twice ({self.owner[name]}, {area.name})")
        self.owner[name] = area.name

    def size(self, name):
        return self.sizes[name]

    def font(self, key):
        if key not in self._fonts:
            self._fonts[key] = Font(os.path.join(FONTS_DIR, FONT_FILES[key]))
        return self._fonts[key]

    def check_fit(self, name, text, font, size, width, height, outline):
        f = self.font(font)
        lines = text.split("\n")
        # Kerning and the outline are not measured exactly: keep a margin on each side.
        widest = max(f.width(line, size) for line in lines) * 1.04 + 2 * outline + 4
        tall = f.line_height(size) * len(lines) + 2 * outline
        if widest > width or tall > height + 0.5:
            raise ValueError(f"text {name} ({text!r}) needs {widest:.0f}x{tall:.0f}, "
                             f"has {width}x{height}")

    def render(self):
        known = {n for a in self.areas.values() for n in a.symbols}
        for area in self.areas.values():
            for name, sym in area.symbols.items():
                for lay in sym.get("layers", []):
                    for k in lay["keyframes"]:
                        if "symbol" in k and k["symbol"] not in known:
                            raise ValueError(f"{name}: frame {k['frame']} places unknown "
                                             f"symbol {k['symbol']}")
        out = dict(self.files)
        for name, area in self.areas.items():
            out[f"{name}.json"] = area.document()
        return out


# -- widgets ------------------------------------------------------------------------------------
def _about(centre, point, scale):
    """Where a part at `point` goes when its button grows by `scale` about `centre`."""
    return (centre[0] + scale * (point[0] - centre[0]), centre[1] + scale * (point[1] - centre[1]))


def hover_button(area, name, size, faces, parts=(), scale=1.06):
    """A two-frame clip: frame 1 normal, frame 2 highlighted and grown by `scale`.

    `size` is the button body's box, whose top-left is the clip's origin; `faces` is
    ((normal_shape, lit_shape), (dx, dy)) with the shapes' offset from that origin (negative for
    a margin that holds shadow and glow); `parts` are (symbol, x, y) drawn on top (labels,
    icons), grown with the face so the highlight reads as one piece.
    """
    (normal, lighted), (dx, dy) = faces
    c = (size[0] / 2, size[1] / 2)
    gx, gy = _about(c, (dx, dy), scale)
    layers = [layer("face", kf(1, normal, x=dx, y=dy), kf(2, lighted, x=gx, y=gy, sx=scale,
                                                          sy=scale))]
    for i, (sym, x, y) in enumerate(parts):
        px, py = _about(c, (x, y), scale)
        layers.append(layer(f"part{i + 1}", kf(1, sym, x=x, y=y),
                            kf(2, sym, x=px, y=py, sx=scale, sy=scale)))
    return area.clip(name, layers, frames=2, size=size, actions=STOPPED)


def plain_button(area, name, size, faces, parts=(), press=2):
    """A three-frame plain button: up, over (lit face), down (pressed face, nudged down)."""
    (up, over, down), (dx, dy) = faces
    layers = [layer("face", kf(1, up, x=dx, y=dy), kf(2, over, x=dx, y=dy),
                    kf(3, down, x=dx, y=dy + press))]
    for i, (sym, x, y) in enumerate(parts):
        layers.append(layer(f"part{i + 1}", kf(1, sym, x=x, y=y), kf(3, sym, x=x, y=y + press)))
    return area.clip(name, layers, frames=3, button=True, size=size)


def centred(area, name, child, size=None):
    """A clip holding `child` with its centre on the clip's origin, to scale or spin in place."""
    w, h = size or area.library.size(child)
    return area.clip(name, [layer("art", kf(1, child, x=-w / 2, y=-h / 2))], size=(w, h))
