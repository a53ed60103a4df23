#!/usr/bin/env python3
"""Plays the whole makeover in the real game, headless, and takes a picture of every stage.

    python3 tools/art/storyboard.py [--game build/src/app/starlight-salon] [--out docs/screens]
                                    [--only NAME ...] [--jobs 6] [--input FILE]

The play is one input script (written to --input if given): every face-care step, a pick on
each choice stage, Next, and the house interstitial closed at each break. Each picture is a
run of that script that ends at its moment, so the pictures are what a player sees then. The
places to tap come from the art's own tables (artkit), so they follow the art when it moves.
"""

import argparse
import concurrent.futures
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artkit import cosmetics, facecare, hair, salon, wardrobe  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
PLAY = (400, 284)  # the title screen's PLAY
CLOSE_AD = (766, 34)  # the house interstitial's close button
# The second model's visit repeats the first: fewer of its moments are pictured.
SKIP = {"m2-care-1-done", "m2-care-3-towel", "m2-care-4-eye-cream", "m2-care-9-steam",
        "m2-2-eyeshadow-box", "m2-2-eyeshadow-opening", "m2-4-lipstick-opening",
        "m2-6-wardrobe", "m2-6-dress-flying"}
NEXT = (salon.NEXT_AT[0] + salon.NEXT_SIZE[0] / 2, salon.NEXT_AT[1] + salon.NEXT_SIZE[1] / 2)


class Script:
    def __init__(self):
        self.lines = []
        self.t = 0
        self.shots = []  # (name, ms)

    def at(self, t):
        self.t = t
        return self

    def wait(self, ms):
        self.t += ms
        return self

    def tap(self, p, note=""):
        if note:
            self.lines.append(f"# {note}")
        self.lines.append(f"{int(self.t)} down {p[0]:.0f} {p[1]:.0f}")
        self.lines.append(f"{int(self.t) + 40} up {p[0]:.0f} {p[1]:.0f}")
        self.t += 40
        return self

    def move(self, p, step=70):
        self.t += step
        self.lines.append(f"{int(self.t)} move {p[0]:.0f} {p[1]:.0f}")
        return self

    def shot(self, name, after=0):
        if name not in SKIP:
            self.shots.append((name, int(self.t + after)))
        return self

    def text(self):
        return "\n".join(self.lines) + "\n"


def coverage_pass(sc, button, name=None):
    sc.tap(button, "pick up the tool").wait(200)
    for i in range(13):
        sc.move(facecare.spot_at(i))
        if name and i == 8:
            sc.shot(name)
    sc.move((400, 470)).wait(400)


def face_care(sc, model):
    tag = f"m{model}"
    sc.wait(900).shot(f"{tag}-care-0-start")
    coverage_pass(sc, facecare.CREAM1_AT, f"{tag}-care-1-cream")
    sc.shot(f"{tag}-care-1-done")  # the hint asks for the shower
    coverage_pass(sc, facecare.SHOWER_AT, f"{tag}-care-2-shower" if model == 1 else None)
    sc.tap(facecare.TOWEL_AT, "towel").shot(f"{tag}-care-3-towel", 1600).wait(3500)
    sc.tap(facecare.EYE_CREAM_AT, "eye cream").shot(f"{tag}-care-4-eye-cream", 2300).wait(4200)
    sc.tap(facecare.CUCUMBER_AT, "cucumbers").shot(f"{tag}-care-5-cucumbers", 3000).wait(7000)
    coverage_pass(sc, facecare.CREAM2_AT, f"{tag}-care-6-mask")
    coverage_pass(sc, facecare.SHOWER_AT)
    sc.tap(facecare.TOWEL_AT, "towel again").wait(3500)
    sc.tap(facecare.STEAM_AT, "steam").shot(f"{tag}-care-9-steam", 1300).wait(2900)


def ad_break(sc, name=None):
    """From the moment the cover goes on: 3 s, the interstitial, its close button after 2 s."""
    if name:
        sc.shot(name, 800)
    sc.wait(3000 + 500 + 2000 + 700).tap(CLOSE_AD, "close the interstitial").wait(400)


PICKS = {1: {"fard": 3, "machiaj": 1, "ruj": 1, "par": 2, "rochie": 1, "pantofi": 1,
             "genti": 3, "corsaj": 1, "lanturi": 2},
         2: {"fard": 5, "machiaj": 4, "ruj": 8, "par": 6, "rochie": 5, "pantofi": 9,
             "genti": 1, "corsaj": 7, "lanturi": 6}}


def cosmetics_stages(sc, model):
    tag = f"m{model}"
    p = PICKS[model]
    sc.wait(800).shot(f"{tag}-2-eyeshadow-box")
    sc.tap(cosmetics.FARD_AT, "eyeshadow box").shot(f"{tag}-2-eyeshadow-opening", 250).wait(900)
    sc.tap(cosmetics.fard_well(p["fard"]), "eyeshadow").shot(f"{tag}-2-eyeshadow", 450)
    sc.wait(1200).tap(NEXT, "next")
    sc.wait(800).tap(cosmetics.BLUSH_AT, "makeup box").wait(700)
    sc.tap(cosmetics.blush_pan(p["machiaj"]), "blush").shot(f"{tag}-3-makeup", 700)
    sc.wait(1200).tap(NEXT, "next")
    sc.wait(800).tap(cosmetics.LIP_AT, "lipstick case").shot(f"{tag}-4-lipstick-opening", 330)
    sc.wait(900)
    sc.tap(cosmetics.lip_slot(p["ruj"]), "lipstick").shot(f"{tag}-4-lipstick", 800)
    sc.wait(1200).tap(NEXT, "next")
    sc.wait(800).tap(hair.choice_at(p["par"]), "hairstyle").shot(f"{tag}-5-hair", 800)
    sc.wait(1200).tap(NEXT, "next")


def wardrobe_stages(sc, model):
    tag = f"m{model}"
    p = PICKS[model]
    for i, kind in enumerate(wardrobe.KINDS):
        sc.wait(800)
        if i == 0:
            sc.shot(f"{tag}-6-wardrobe")
        k = p[kind]
        sc.tap(wardrobe.item_at(k), kind)
        if i == 0:
            sc.shot(f"{tag}-6-dress-flying", 230)
        sc.shot(f"{tag}-{6 + i}-{kind}", 900)
        sc.wait(1200).tap(NEXT, "next")


def play():
    sc = Script()
    sc.at(11000).tap(PLAY, "play")
    face_care(sc, 1)
    sc.wait(1500)
    ad_break(sc, "break")
    cosmetics_stages(sc, 1)
    wardrobe_stages(sc, 1)
    ad_break(sc)
    face_care(sc, 2)
    sc.wait(1600)  # stage 11 plays on by itself
    cosmetics_stages(sc, 2)
    wardrobe_stages(sc, 2)
    ad_break(sc)
    sc.wait(600).shot("finale", 400)
    return sc


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "src", "app",
                                                   "starlight-salon"))
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "screens", "level"))
    ap.add_argument("--only", action="append", default=[])
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--input", help="also keep the play's input script here")
    args = ap.parse_args()
    sc = play()
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        script = args.input or os.path.join(tmp, "play.input")
        with open(script, "w", encoding="utf-8") as f:
            f.write(sc.text())
        shots = [(n, t) for n, t in sc.shots if not args.only or n in args.only]

        def run(shot):
            name, ms = shot
            path = os.path.join(args.out, f"{name}.png")
            subprocess.run([args.game, "--headless", "--seed", "7", "--quit-after", str(ms),
                            "--input", script,
                            "--screenshot", path], check=True, capture_output=True)
            return path

        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            for path in pool.map(run, shots):
                print(path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
