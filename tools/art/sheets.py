#!/usr/bin/env python3
"""Contact sheets of the models' looks, drawn from the generated library, to judge them side by
side: every hairstyle on its model, every wardrobe item on both models, the finished looks.

    python3 tools/art/sheets.py [--out docs/screens] [--only hair|wardrobe|looks]

Each cell is the model's body with her holders at the frames a player's picks would set,
stacked as the level stacks them, composed like preview.py does and rasterised with
rsvg-convert (librsvg2-bin).
"""

import argparse
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artkit import models, wardrobe  # noqa: E402
from preview import ART_DIR, Preview  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
# What the level stacks on a model's body, in its order: her holders, and her arms again over
# her clothes.
STACK = ["fard", "machiaj", "ruj", "rochie", "pantofi", "arms", "lanturi", "par", "corsaj", "genti"]
BG = "#f6d8ee"
INK = "#6a0a3c"


def figure(pv, m, picks, full):
    """Model m's body and her holders at `picks` (kind -> frame), in model space."""
    body = pv.draw(f"model{m}_{'full' if full else 'close'}", 1)
    out = [body]
    for kind in STACK:
        if kind == "arms":
            if full:
                out.append(pv.draw(f"model{m}_arms", 1))
            continue
        frame = picks.get(kind, 1)
        if frame == 1 and kind != "par":
            continue
        if not full and kind in wardrobe.KINDS and kind != "lanturi":
            continue
        ax, ay = models.anchor(m, kind)
        out.append(f'<g transform="translate({ax} {ay})">{pv.draw(f"{kind}_holder_m{m}", frame)}'
                   "</g>")
    return "".join(out)


def cell(pv, m, picks, full, x, y, scale, label=None):
    """A figure whose face centre is at (x, y), scaled."""
    g = f'<g transform="translate({x:.1f} {y:.1f}) scale({scale})">{figure(pv, m, picks, full)}</g>'
    if label:
        g += (f'<text x="{x:.1f}" y="{label[1]:.1f}" font-family="Comfortaa" font-weight="bold" '
              f'font-size="12" text-anchor="middle" fill="{INK}">{label[0]}</text>')
    return g


def render(body, w, h, out):
    doc = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
           f'viewBox="0 0 {w} {h}"><rect width="{w}" height="{h}" fill="{BG}"/>{body}</svg>')
    subprocess.run(["rsvg-convert", "-o", out], input=doc.encode(), check=True)
    print(out)


def hair_sheet(pv, out):
    """Both models, fifteen styles each and the tied-back hair, as the close-up shows them
    (the stage's top edge drawn as a line at the height where the close-up cuts it)."""
    cw, ch, s = 150, 190, 0.42
    cols = 8
    body = []
    view_x, view_y, view_s = models.VIEWS["close"]
    top = -view_y / view_s  # model-space height of the stage's top in the close-up
    for m in (1, 2):
        for k in range(16):
            i = (m - 1) * 16 + k
            x0, y0 = (i % cols) * cw, (i // cols) * ch
            fx, fy = x0 + cw / 2, y0 + 92
            body.append(f'<rect x="{x0 + 2}" y="{y0 + 2}" width="{cw - 4}" height="{ch - 4}" '
                        f'rx="10" fill="#ffffff" fill-opacity="0.5"/>')
            body.append(f'<svg x="{x0 + 2}" y="{y0 + 2}" width="{cw - 4}" height="{ch - 4}" '
                        f'viewBox="{x0 + 2} {y0 + 2} {cw - 4} {ch - 4}" overflow="hidden">')
            body.append(cell(pv, m, {"par": k + 1, "fard": 1}, False, fx, fy, s))
            body.append(f'<line x1="{x0}" x2="{x0 + cw}" y1="{fy + top * s:.1f}" '
                        f'y2="{fy + top * s:.1f}" stroke="#e8196e" stroke-dasharray="4 3"/>')
            body.append("</svg>")
            name = "tied back" if k == 0 else f"{'par' if m == 1 else 'pardoi'}{k}"
            body.append(f'<text x="{fx}" y="{y0 + ch - 8}" font-family="Comfortaa" '
                        f'font-weight="bold" font-size="12" text-anchor="middle" '
                        f'fill="{INK}">{name}</text>')
    render("".join(body), cols * cw, 4 * ch, out)


def wardrobe_sheet(pv, out):
    """Each kind's eleven items on both models, a row per kind (the first model on the left);
    every cell wears dress k with item k, so the shoes, the bag and the corsage are seen with
    every cut of gown."""
    cw, ch, s = 92, 380, 0.29
    body = []
    for r, kind in enumerate(wardrobe.KINDS):
        for m in (1, 2):
            for k in range(1, 12):
                x0, y0 = ((m - 1) * 11 + k - 1) * cw, r * ch
                picks = {"rochie": k + 1, kind: k + 1, "par": 5 if m == 1 else 4}
                body.append(f'<rect x="{x0 + 2}" y="{y0 + 2}" width="{cw - 4}" '
                            f'height="{ch - 4}" rx="8" fill="#ffffff" fill-opacity="0.45"/>')
                body.append(cell(pv, m, picks, True, x0 + cw / 2, y0 + 46, s,
                                 (f"{wardrobe.word(kind, m)}{k}", y0 + ch - 8)))
    render("".join(body), 22 * cw, len(wardrobe.KINDS) * ch, out)


LOOKS = {  # finished looks: hair, eyeshadow, blush, lipstick, dress, shoes, bag, corsage, necklace
    1: [(2, 3, 1, 1, 1, 1, 3, 1, 2), (13, 2, 6, 8, 10, 3, 6, 7, 5), (7, 6, 10, 2, 6, 9, 2, 4, 1)],
    2: [(6, 5, 4, 8, 5, 9, 1, 7, 6), (1, 4, 2, 14, 2, 5, 9, 3, 4), (12, 1, 8, 13, 11, 2, 5, 11, 8)],
}


def looks_sheet(pv, out):
    """Each model in three finished looks: the close-up above the whole figure."""
    cw = 250
    body = []
    kinds = ["par", "fard", "machiaj", "ruj", "rochie", "pantofi", "genti", "corsaj", "lanturi"]
    for m in (1, 2):
        for j, look in enumerate(LOOKS[m]):
            x0 = ((m - 1) * 3 + j) * cw
            picks = {kind: k + 1 for kind, k in zip(kinds, look)}
            body.append(f'<rect x="{x0 + 3}" y="3" width="{cw - 6}" height="794" rx="12" '
                        f'fill="#ffffff" fill-opacity="0.45"/>')
            body.append(f'<svg x="{x0 + 3}" y="3" width="{cw - 6}" height="250" '
                        f'viewBox="{x0 + 3} 3 {cw - 6} 250" overflow="hidden">')
            body.append(cell(pv, m, picks, False, x0 + cw / 2, 120, 0.8))
            body.append("</svg>")
            body.append(cell(pv, m, picks, True, x0 + cw / 2, 290, 0.44))
    render("".join(body), 6 * cw, 800, out)


SHEETS = {"hair": ("hairstyles.png", hair_sheet), "wardrobe": ("wardrobe.png", wardrobe_sheet),
          "looks": ("looks.png", looks_sheet)}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "screens"))
    ap.add_argument("--only", action="append", choices=sorted(SHEETS), default=[])
    args = ap.parse_args()
    pv = Preview(ART_DIR, {}, settled=True)
    for key, (name, draw) in SHEETS.items():
        if not args.only or key in args.only:
            draw(pv, os.path.join(args.out, name))
    return 0


if __name__ == "__main__":
    sys.exit(main())
