#!/usr/bin/env python3
"""End to end, the real binary headless: the autoplayer plays one round from the title to the
crown and back with a seed. Checks the log: every stage once and in order, the three breaks,
one crown, one restart, every holder on the frame picked; and the storyboard's picture.

With "stuck" for the seed, it plays art whose shower button has another name: the autoplayer
must say what it waited for and end the run with status 3. With "window", it plays in a window
under Xvfb, in real time, for the intro and the start of the first stage. With "rounds", it
plays four rounds: what lives at the title (objects, timers, tweens, playing clips, ad
subscriptions) must be the same after each restart."""

import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile

binary, seed = sys.argv[1], sys.argv[2]
assets = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
failures = []


def expect(cond, what):
    if not cond:
        failures.append(what)


def stuck():
    with tempfile.TemporaryDirectory() as tmp:
        broken = os.path.join(tmp, "assets")
        shutil.copytree(assets, broken, ignore=shutil.ignore_patterns("music"))
        level = os.path.join(broken, "art", "level.json")
        with open(level) as f:
            text = f.read()
        with open(level, "w") as f:
            f.write(text.replace('"dush_btn"', '"shower_button"'))
        p = subprocess.run([binary, "--headless", "--autoplay", "1", "--assets", broken],
                           capture_output=True, text=True, timeout=900)
        logs = [l[5:] for l in p.stderr.splitlines() if l.startswith("log: ")]
        expect(p.returncode == 3, f"exit status 3, got {p.returncode}")
        said = [l for l in logs if l.startswith("autoplay: stuck")]
        expect(len(said) == 1 and "stage 1 of round 1" in said[0] and "dush_btn to show" in said[0],
               f"one line naming what it waited for, got {said}")


def children_named(parent, name):
    """The processes under `parent` (any depth) whose command line names `name`."""
    kids = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/stat") as f:
                ppid = int(f.read().rsplit(")", 1)[1].split()[1])
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                cmd = f.read()
        except (OSError, ValueError, IndexError):
            continue
        kids.setdefault(ppid, []).append((int(pid), cmd))
    found, todo = [], [parent]
    while todo:
        for pid, cmd in kids.get(todo.pop(), []):
            todo.append(pid)
            if name.encode() in cmd:
                found.append(pid)
    return found


def window():
    # Real time: the run lasts until the first stage is reached (a slow build, as under the
    # sanitizers on a busy machine, takes longer to get there), then is asked to quit as a
    # window manager would, and must end cleanly. Two minutes at most.
    env = dict(os.environ, SDL_RENDER_DRIVER="software")
    p = subprocess.Popen(["xvfb-run", "-a", "-s", "-screen 0 1024x768x24", binary, "--size",
                          "1000x600", "--autoplay", "2", "--quit-after", "120000"],
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, env=env)
    lines = []
    for line in p.stderr:
        lines.append(line.rstrip("\n"))
        if line.startswith("INFO: autoplay: stage 1 "):
            for pid in children_named(p.pid, os.path.basename(binary)):
                os.kill(pid, signal.SIGTERM)
    returncode = p.wait(timeout=300)
    logs = [l.split(": ", 1)[1] for l in lines if l.startswith("INFO: ")]
    expect(returncode == 0, f"exit status {returncode}: {lines[-40:]}")
    expect("autoplay: round 1" in logs and [l for l in logs if l.startswith("autoplay: stage 1 ")],
           f"in a window it reached the first stage, got {logs}")
    expect(not [l for l in logs if "stuck" in l], "it did not get stuck")


def rounds():
    p = subprocess.run([binary, "--headless", "--autoplay", "3", "--rounds", "4"],
                       capture_output=True, text=True, timeout=900)
    logs = [l[5:] for l in p.stderr.splitlines() if l.startswith("log: ")]
    expect(p.returncode == 0, f"exit status {p.returncode}: {p.stderr[-2000:]}")
    census = [m.groups() for l in logs
              if (m := re.fullmatch(r"autoplay: at the title after (\d+) restarts: (.*)", l))]
    expect([n for n, _ in census] == ["0", "1", "2", "3", "4"], f"five titles, got {census}")
    after = {what for n, what in census if n != "0"}
    expect(len(after) == 1, f"the same at the title after each restart, got {after}")
    expect(logs.count("restart") == 4 and logs.count("Level 7 tracing...") == 4,
           "four rounds to the crown")


if seed in ("stuck", "window", "rounds"):
    {"stuck": stuck, "window": window, "rounds": rounds}[seed]()
    for f in failures:
        print("FAIL:", f)
    sys.exit(1 if failures else 0)

with tempfile.TemporaryDirectory() as tmp:
    board = os.path.join(tmp, "storyboard.png")
    pictures = os.path.join(tmp, "pictures")
    p = subprocess.run([binary, "--headless", "--autoplay", seed, "--rounds", "1",
                        "--storyboard", board, "--pictures", pictures],
                       capture_output=True, text=True, timeout=900)
    logs = [l[5:] for l in p.stderr.splitlines() if l.startswith("log: ")]
    expect(p.returncode == 0, f"exit status {p.returncode}: {p.stderr[-3000:]}")
    expect(not [l for l in logs if "stuck" in l], "the autoplayer went on to the end")
    # Every control is touched at the centre of its box and every rub treats all the spots the
    # first time: otherwise the art has a control whose middle misses it, or a tool whose tip
    # misses a spot it passes over.
    expect(not [l for l in logs if "is not on it" in l or "trying again" in l],
           f"every touch landed at the first try: {[l for l in logs if 'not on it' in l or 'again' in l]}")

    # The autoplayer's stage lines and the level's own, once each and in order.
    stages = [int(m.group(1)) for l in logs if (m := re.fullmatch(r"autoplay: stage (\d+) at \d+ ms", l))]
    expect(stages == list(range(1, 22)), f"stages 1 to 21 once each in order, got {stages}")
    expect(logs.count("Level 1 tracing...") == 20 and logs.count("Level 7 tracing...") == 1,
           "the level entered stages 1 to 20 and the finale once each")
    expect(not [l for l in logs if "entered again" in l], "no stage entered twice")
    expect(not [l for l in logs if l.startswith("listener")], "no listener key taken twice")

    breaks = [int(m.group(1)) for l in logs
              if (m := re.fullmatch(r"autoplay: break after stage (\d+): the interstitial", l))]
    expect(breaks == [1, 10, 20], f"breaks after stages 1, 10 and 20, got {breaks}")

    crowns = [l for l in logs if l in ("1", "2")]
    seen = [l[len("autoplay: the crown is on model "):] for l in logs
            if l.startswith("autoplay: the crown is on model ")]
    expect(len(crowns) == 1, f"one crown line of 1 or 2, got {crowns}")
    expect(seen == crowns, f"the crown shown ({seen}) is the one drawn ({crowns})")
    expect(logs.count("restart") == 1, "restart once")
    expect(any(l.startswith("run:") for l in logs) and "autoplay: at the title after 1 restarts: " in
           "\n".join(logs), "back at the title after the restart")

    holders = [m.groups() for l in logs
               if (m := re.fullmatch(r"autoplay: (\w+) shows frame (\d+), picked frame (\d+)", l))]
    expect(len({h for h, _, _ in holders}) == 18 and len(holders) == 18,
           f"eighteen holders checked once each, got {len(holders)}")
    for holder, shows, picked in holders:
        expect(shows == picked, f"{holder} shows frame {shows}, picked {picked}")
    picks = [l for l in logs if re.fullmatch(r"autoplay: stage \d+: picked \w+", l)]
    expect(len(picks) == 18, f"one pick on each cosmetics and wardrobe stage, got {len(picks)}")

    # Seven columns of three rows of numbered thumbnails.
    with open(board, "rb") as f:
        head = f.read(24)
    expect(head[:8] == b"\x89PNG\r\n\x1a\n", "the storyboard is a PNG")
    w, h = struct.unpack(">II", head[16:24])
    expect((w, h) == (1744, 536), f"the storyboard holds 21 pictures in 7 x 3, got {w} x {h}")

    # The README shows the level's pictures as the autoplayer takes them: each one it links to
    # is taken, at the stage's size.
    readme = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "README.md")
    with open(readme, encoding="utf-8") as f:
        linked = sorted(set(re.findall(r"docs/screens/level/([\w-]+)\.png", f.read())))
    expect(len(linked) > 20, f"the README links the level's pictures, found {len(linked)}")
    for name in linked:
        path = os.path.join(pictures, name + ".png")
        if not os.path.exists(path):
            expect(False, f"{name}.png was not taken")
            continue
        with open(path, "rb") as f:
            head = f.read(24)
        expect(struct.unpack(">II", head[16:24]) == (800, 480), f"{name}.png is 800 x 480")

for f in failures:
    print("FAIL:", f)
print(f"seed {seed}: {0 if failures else 1} passed, {1 if failures else 0} failed")
sys.exit(1 if failures else 0)
