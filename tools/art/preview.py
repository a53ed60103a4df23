#!/usr/bin/env python3
"""Draws one frame of a library symbol to PNG, to look at the art without the game.

    python3 tools/art/preview.py SYMBOL FRAME out.png [--over SYMBOL[:FRAME]]
                                 [--set NAME=FRAME ...] [--hide NAME ...] [--size 800x480]
                                 [--scale 1]

The frame is composed into one SVG (children as transformed groups, texts as SVG text in the
library's fonts) and rasterised with rsvg-convert (Debian package librsvg2-bin). --set picks
the frame of a named child, as the game's code would; other clips play from the frame they
appeared on until their art says stop.
"""

import argparse
import glob
import json
import math
import os
import re
import subprocess
import sys
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artkit.ttf import Font  # noqa: E402

ART_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                        "assets", "art"))
EASE = {
    "linear": lambda t: t,
    "in": lambda t: t * t,
    "out": lambda t: t * (2 - t),
    "inout": lambda t: 2 * t * t if t < 0.5 else -1 + (4 - 2 * t) * t,
}
FIELDS = (("x", 0), ("y", 0), ("sx", 1), ("sy", 1), ("rot", 0), ("alpha", 1))


class Preview:
    def __init__(self, art_dir, states, hidden=(), settled=False):
        self.dir = art_dir
        self.symbols, self.fonts = {}, {}
        for path in sorted(glob.glob(os.path.join(art_dir, "*.json"))):
            with open(path, encoding="utf-8") as f:
                doc = json.load(f)
            for key, rel in doc.get("fonts", {}).items():
                self.fonts[key] = Font(os.path.normpath(os.path.join(art_dir, rel)))
            self.symbols.update(doc.get("symbols", {}))
        self.states = states
        self.hidden = set(hidden)
        self.settled = settled  # clips shown where they come to rest, not as they appear
        self.shapes = {}

    def shape(self, name, sym):
        if name not in self.shapes:
            with open(os.path.join(self.dir, sym["svg"]), encoding="utf-8") as f:
                text = f.read()
            head = re.match(r"\s*<svg\b([^>]*)>", text)
            w = re.search(r'\bwidth="([\d.]+)', head.group(1)).group(1)
            h = re.search(r'\bheight="([\d.]+)', head.group(1)).group(1)
            inner = text[head.end():text.rindex("</svg>")]
            self.shapes[name] = (f'<svg x="0" y="0" width="{w}" height="{h}" '
                                 f'viewBox="0 0 {w} {h}" overflow="hidden">{inner}</svg>')
        return self.shapes[name]

    def text(self, sym):
        font = self.fonts[sym["font"]]
        size, w, h = sym["size"], sym["width"], sym["height"]
        lines = sym["text"].split("\n")
        lh = font.line_height(size)
        top = (h - lh * len(lines)) / 2 + font.ascent(size)
        anchor, x = {"left": ("start", 0), "center": ("middle", w / 2),
                     "right": ("end", w)}[sym.get("align", "center")]
        weight = "bold" if "Bold" in font.subfamily else "normal"
        style = "italic" if "Italic" in font.subfamily else "normal"
        color, opacity = _color(sym.get("color", "#ffffff"))
        base = (f'font-family="{font.family}" font-weight="{weight}" font-style="{style}" '
                f'font-size="{size}" text-anchor="{anchor}"')
        out = []
        for i, line in enumerate(lines):
            y = top + i * lh
            if sym.get("outline"):
                oc, oa = _color(sym.get("outlineColor", "#000000"))
                out.append(f'<text x="{x}" y="{y:.2f}" {base} fill="{oc}" fill-opacity="{oa}" '
                           f'stroke="{oc}" stroke-opacity="{oa}" '
                           f'stroke-width="{2 * sym["outline"]}" stroke-linejoin="round">'
                           f'{escape(line)}</text>')
            out.append(f'<text x="{x}" y="{y:.2f}" {base} fill="{color}" '
                       f'fill-opacity="{opacity}">{escape(line)}</text>')
        return "".join(out)

    def draw(self, name, frame):
        sym = self.symbols[name]
        if "svg" in sym:
            return self.shape(name, sym)
        if "text" in sym:
            return self.text(sym)
        out = []
        for lay in sym.get("layers", []):
            keys = lay["keyframes"]
            index = max((i for i, k in enumerate(keys) if k["frame"] <= frame), default=None)
            if index is None or "symbol" not in keys[index]:
                continue
            k = keys[index]
            start = index
            while start > 0 and _same(keys[start - 1], k):
                start -= 1
            values = {f: k.get(f, d) for f, d in FIELDS}
            nxt = keys[index + 1] if index + 1 < len(keys) else None
            if k.get("tween") and nxt and _same(nxt, k):
                t = EASE[k["tween"]]((frame - k["frame"]) / (nxt["frame"] - k["frame"]))
                values = {f: values[f] + (nxt.get(f, d) - values[f]) * t for f, d in FIELDS}
            out.append(self.place(k, values, frame - keys[start]["frame"]))
        return "".join(out)

    @staticmethod
    def played(clip, frames, elapsed):
        """The frame a clip built `elapsed` ticks ago shows: it plays until a stop action."""
        actions = clip.get("actions", {})

        def stops(f):
            todo = []
            for key in (str(f), "all"):
                value = actions.get(key, [])
                todo += value if isinstance(value, list) else [value]
            return "stop" in todo

        f = 1
        for _ in range(elapsed):
            if stops(f):
                break
            f = f % frames + 1
        return f

    def place(self, k, v, elapsed):
        if k.get("name") in self.hidden:
            return ""
        child = self.symbols[k["symbol"]]
        frames = child.get("frames", 1) if "svg" not in child and "text" not in child else 1
        if k.get("name") in self.states:
            f = self.states[k["name"]]
        elif child.get("button"):
            f = 1
        else:
            f = self.played(child, frames, 2 * frames if self.settled else elapsed)
        body = self.draw(k["symbol"], min(f, frames))
        transform = f'translate({v["x"]:.3f} {v["y"]:.3f})'
        if v["rot"]:
            transform += f' rotate({v["rot"]:.3f})'
        if v["sx"] != 1 or v["sy"] != 1:
            transform += f' scale({v["sx"]:.4f} {v["sy"]:.4f})'
        alpha = f' opacity="{v["alpha"]:.3f}"' if v["alpha"] < 1 else ""
        return f'<g transform="{transform}"{alpha}>{body}</g>'


def _same(a, b):
    return "symbol" in a and a.get("symbol") == b.get("symbol") and a.get("name") == b.get("name")


def _color(c):
    if len(c) == 9:
        return c[:7], round(int(c[7:], 16) / 255, 3)
    return c, 1


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("symbol")
    ap.add_argument("frame", type=int)
    ap.add_argument("out")
    ap.add_argument("--over", help="draw SYMBOL[:FRAME] first, full size, under the symbol")
    ap.add_argument("--set", action="append", default=[], help="NAME=FRAME for a named child")
    ap.add_argument("--hide", action="append", default=[], help="NAME of a child to leave out")
    ap.add_argument("--size", default="800x480")
    ap.add_argument("--scale", type=float, default=1)
    ap.add_argument("--art", default=ART_DIR)
    ap.add_argument("--svg", help="also keep the composed SVG here")
    ap.add_argument("--settled", action="store_true",
                    help="show clips where they come to rest (a holder's look once it is on)")
    args = ap.parse_args()
    states = {}
    for item in args.set:
        name, _, value = item.partition("=")
        states[name] = int(value)
    pv = Preview(args.art, states, args.hide, args.settled)
    w, h = (int(v) for v in args.size.split("x"))
    body = ""
    if args.over:
        sym, _, f = args.over.partition(":")
        body += pv.draw(sym, int(f or 1))
    body += pv.draw(args.symbol, args.frame)
    doc = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
           f'viewBox="0 0 {w} {h}"><rect width="{w}" height="{h}" fill="#000000"/>{body}</svg>')
    if args.svg:
        with open(args.svg, "w", encoding="utf-8") as f:
            f.write(doc)
    subprocess.run(["rsvg-convert", "-w", str(math.ceil(w * args.scale)), "-h",
                    str(math.ceil(h * args.scale)), "-o", args.out], input=doc.encode(),
                   check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
