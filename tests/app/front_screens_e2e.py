#!/usr/bin/env python3
"""End to end, the real binary headless: intro, title, back, No, level selection, back to the
title; checks the log lines in order and what the screen shows at two moments."""

import json
import os
import subprocess
import sys
import tempfile

binary, here = sys.argv[1], os.path.dirname(os.path.abspath(__file__))
script = os.path.join(here, "front_screens.input")
failures = []


def run(quit_after, tmp):
    dump = os.path.join(tmp, f"tree-{quit_after}.json")
    shot = os.path.join(tmp, f"shot-{quit_after}.png")
    p = subprocess.run([binary, "--headless", "--seed", "1", "--input", script, "--quit-after",
                        str(quit_after), "--dump-tree", dump, "--screenshot", shot],
                       capture_output=True, text=True, timeout=120)
    if p.returncode != 0:
        failures.append(f"exit status {p.returncode}: {p.stderr[-2000:]}")
    logs = [l[5:] for l in p.stderr.splitlines() if l.startswith("log: ")]
    with open(dump) as f:
        objects = {o["path"]: o for o in json.load(f)["objects"]}
    return logs, objects


def expect(cond, what):
    if not cond:
        failures.append(what)


def screen_of(objects):
    names = [p.split(".")[1] for p in objects if p.startswith("container.") and p.count(".") == 1]
    for n in names:
        if n in ("playBtn", "Level_btn"):
            return "SplashScreen"
        if n in ("level1_btn", "back_btn"):
            return "LevelSelection"
    return "none"


with tempfile.TemporaryDirectory() as tmp:
    logs, objects = run(13000, tmp)
    expect(screen_of(objects) == "LevelSelection", f"at 13 s: {screen_of(objects)} shown")
    expect(not objects["Yes_btn"]["shown"], "the exit dialog is hidden")

    logs, objects = run(15000, tmp)
    expect(screen_of(objects) == "SplashScreen", f"at 15 s: {screen_of(objects)} shown")
    expect(objects["songs_btn"]["shown"], "the sound toggle is back after No")
    wanted = ["ads: initialised", "f2", "Back key is pressed."]
    at = [logs.index(w) if w in logs else -1 for w in wanted]
    expect(-1 not in at and at == sorted(at), f"log lines {wanted} in order, got {logs}")
    expect(logs.count("f2") == 1, "start-up ran once")
    expect(logs.count("Back key is pressed.") == 1, "one back press")

for f in failures:
    print("FAIL:", f)
print(f"{0 if failures else 1} passed, {1 if failures else 0} failed")
sys.exit(1 if failures else 0)
