#!/usr/bin/env python3
"""The web build's page in headless Chromium, served by a plain static server.

Usage: tests/web/browser_test.py DIST NATIVE [--shots DIR] [--only NAME,...]

DIST is the folder of static files the web build makes; NATIVE is the game built for this
machine: the same game run headless tells where its controls are, how the title and the exit
dialog look, and what a seed picks, and its autoplay's finger is replayed on the page as real
touches. Every case runs in a Chromium of its own, as many side by side as a quarter of the
cores it may use; the pictures each takes are written to --shots (default: a temporary folder)
for a person to look at.
"""
import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_driver as bd  # noqa: E402

PHONE = (844, 390)
UPRIGHT = (390, 844)
DESKTOP = (1280, 800)
SEED = 1
PAGE_COLOUR = (0x1B, 0x0A, 0x26)  # page.css --page
# Mean difference (0-255, over a shrunken picture) under which two pictures of the stage show
# the same screen: twinkles and the browser's scaling stay well below it, another screen not.
SAME_SCREEN = 18
LOAD_S = 60  # the page's files, their compiling, the game's first log line: the wall clock's
# Waits within the game are in the game's own time (Browser.wait_in_game and the like), which
# falls behind the wall's on a loaded machine; what a wall-clock cap allows for them is only
# how long a case may hang before it fails.
INTRO_MS = 30_000  # from the first log line to the title (the intro takes about 12 s)
NEXT_SCREEN_MS = 10_000  # a click or a closed break to the screen it leads to
RESPONSE_MS = 5_000  # a key reaching the game and its first line
TITLE_SETTLE_MS = 1500  # the title's entrance
SCREEN_SETTLE_MS = 800  # a dialog opened or closed
WAIT_GAP_MS = 250  # a replayed finger's pause this long or longer waits for the game


# ---- What the native game says, once per run.
class Native:
    def __init__(self, binary, work):
        self.binary, self.work = binary, work
        self.record = os.path.join(work, "autoplay.txt")
        self.log = self._run("--autoplay", str(SEED), "--rounds", "1", "--record", self.record)
        self.title = self._picture("title", [], 12000)
        self.dialog = self._picture("dialog", ["12000 key back"], 13000)
        self.title_tree = self._tree("title", ["12000 key back"], 13000)
        events = self.events()
        first_slide = next(i for i, e in enumerate(events) if e[1] == "move")
        self.stage1_tree = self._tree("stage1", [], events[first_slide][0] + 50, upto=events[first_slide][0])

    def _run(self, *args):
        done = subprocess.run([self.binary, "--headless", *args], capture_output=True, text=True, timeout=120)
        if done.returncode != 0:
            raise RuntimeError(f"native run {args} failed ({done.returncode}): {done.stderr[-2000:]}")
        return [line.removeprefix("log: ") for line in done.stderr.splitlines()]

    def _input(self, name, lines, upto=None):
        path = os.path.join(self.work, name + ".input")
        with open(path, "w") as f:
            if upto is not None:
                f.writelines(f"{line}\n" for line in self.record_lines() if int(line.split()[0]) <= upto)
            f.writelines(f"{line}\n" for line in lines)
        return path

    def _picture(self, name, lines, at):
        from PIL import Image
        png = os.path.join(self.work, f"native-{name}.png")
        self._run("--input", self._input(name, lines), "--quit-after", str(at), "--screenshot", png)
        return Image.open(png).convert("RGB")

    def _tree(self, name, lines, at, upto=None):
        path = os.path.join(self.work, f"native-{name}.json")
        self._run("--input", self._input(name, lines, upto), "--quit-after", str(at), "--dump-tree", path)
        with open(path) as f:
            return json.load(f)["objects"]

    def record_lines(self):
        with open(self.record) as f:
            return [line.strip() for line in f if line.strip() and not line.startswith("#")]

    def events(self):
        """[(ms, kind, x, y)] of the autoplay's finger."""
        out = []
        for line in self.record_lines():
            parts = line.split()
            if parts[1] in ("down", "move", "up"):
                out.append((int(parts[0]), parts[1], float(parts[2]), float(parts[3])))
        return out

    @property
    def game_ms(self):
        """The game time the native autoplay took, from its start to its end at the title."""
        return next(int(m.group(1)) for line in self.log
                    if (m := re.match(r"run: .*game time (\d+) ms", line)))

    def stage_at(self, stage):
        return next(int(m.group(1)) for line in self.log
                    if (m := re.match(rf"autoplay: stage {stage} at (\d+) ms", line)))


def centre(tree, name):
    for o in tree:
        if o.get("name") == name:
            b = o["bounds"]
            return b["x"] + b["w"] / 2, b["y"] + b["h"] / 2
    raise AssertionError(f"no {name} in the native game's tree")


def difference(a, b):
    """Mean absolute difference of two pictures of the stage, 0 to 255."""
    from PIL import ImageChops, ImageStat
    size = (200, 120)
    diff = ImageChops.difference(a.resize(size), b.resize(size))
    return sum(ImageStat.Stat(diff).mean) / 3


def expect(condition, what):
    if not condition:
        raise AssertionError(what)


def shows_game(picture, name):
    s = bd.picture_stats(picture)
    expect(s["colours"] >= 40 and s["spread"] >= 12 and s["top_share"] < 0.5,
           f"{name}: the stage looks blank ({s})")


def same_screen(picture, native, name):
    d = difference(picture, native)
    expect(d < SAME_SCREEN, f"{name}: the page's stage differs from the native game's by {d:.1f}")


class Case:
    def __init__(self, ctx, name):
        self.ctx, self.name = ctx, name

    def shot(self, b, what):
        return b.stage_picture(os.path.join(self.ctx.shots, f"{self.name}-{what}.png"))

    def open(self, b, query="", new_tab=False):
        if new_tab:
            b.open_tab(self.ctx.base + query)
        else:
            b.driver.get(self.ctx.base + query)
        b.wait_for(r".", LOAD_S)

    def to_title(self, b):
        b.wait_for_in_game(r"^f2$", INTRO_MS)
        b.game_pause(TITLE_SETTLE_MS)


def case_title_links_sound(ctx):
    """The title on a phone: the stage fills the screen, sound waits for the first touch, a
    link opens one new tab, and a hidden tab stops the sound."""
    c = Case(ctx, "title")
    with bd.Browser(*PHONE) as b:
        c.open(b)
        c.to_title(b)
        layout = b.js("""
          const r = document.getElementById('canvas').getBoundingClientRect();
          const e = document.scrollingElement;
          return {w: r.width, h: r.height, x: r.left, y: r.top, iw: innerWidth, ih: innerHeight,
                  sw: e.scrollWidth, sh: e.scrollHeight, fill: document.getElementById('loading-fill').style.width,
                  loading: document.getElementById('loading').hidden};""")
        expect(layout["sw"] <= layout["iw"] and layout["sh"] <= layout["ih"], f"the page scrolls: {layout}")
        expect(abs(layout["h"] - PHONE[1]) <= 1 and abs(layout["w"] - PHONE[1] * 800 / 480) <= 2,
               f"the stage does not fill the screen's height: {layout}")
        expect(layout["loading"] and re.fullmatch(r"100(\.0)?%", layout["fill"]), f"the loading card: {layout}")
        shot = b.screenshot(os.path.join(ctx.shots, "title-page.png"))
        bar = shot.getpixel((int(layout["x"] / 2 * shot.width / layout["iw"]), shot.height // 2))
        expect(max(abs(p - q) for p, q in zip(bar, PAGE_COLOUR)) <= 3, f"the letterbox is {bar}, not the page's colour")
        title = c.shot(b, "stage")
        shows_game(title, "title")
        same_screen(title, ctx.native.title, "title")

        state = "return Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'"
        b.wait_until(lambda: b.js(state) != "none", "the game's sound device", 10)
        expect(b.js(state) == "suspended", f"before any touch the sound is {b.js(state)}")

        # A double tap, on the stage and on the bar beside it, zooms and selects nothing.
        for i, (x, y) in enumerate(((400, 60), (-40, 240))):
            b.tap(x, y)
            time.sleep(0.12)
            b.tap(x, y)
            time.sleep(0.5)
            view = b.js("return [visualViewport.scale, String(getSelection()), scrollX, scrollY]")
            expect(view == [1, "", 0, 0], f"a double tap at {x},{y} left zoom, selection, scroll: {view}")
            if i == 0:
                expect(b.js("return !!document.fullscreenElement"), "the first touch asked for no full screen")

        game = b.driver.current_window_handle
        b.tap(*centre(ctx.native.title_tree, "privacy_policy"))
        b.wait_until(lambda: len(b.driver.window_handles) > 1, "a tap on the privacy link opens a tab")
        time.sleep(1)  # time for a second tab, if the tap opened two (the game's stands still hidden)
        tabs = b.driver.window_handles
        expect(len(tabs) == 2, f"one tap on the privacy link opened {len(tabs) - 1} tabs")
        pages = [t["url"] for t in b.cdp("Target.getTargets")["targetInfos"] if t["type"] == "page"]
        expect(any(u.startswith("https://") for u in pages), f"no https page among the tabs: {pages}")
        # The new tab hides the game's: its sound stops; back on the game, it plays on.
        expect(b.js("return document.visibilityState") == "hidden", "the game's tab is still visible")
        b.wait_until(lambda: b.js(state) == "suspended", f"in a hidden tab the sound stops (it is {b.js(state)})", 5)
        b.driver.switch_to.window(game)
        b.driver.switch_to.new_window("tab")
        b.driver.switch_to.window(game)
        b.wait_until(lambda: b.js(state) == "running", "back on the game's tab the sound plays", 5)


LEAVING = [
    # (name, page opened before the game, what leaving shows)
    ("leave-back", "data:text/html,<title>before</title>", "the page before"),
    ("leave-card", None, "the closing card"),
]


def case_back_and_leave(ctx, name, before, _):
    """The back gesture opens the exit dialog (also a second time), No closes it, Yes leaves."""
    c = Case(ctx, name)
    with bd.Browser(*PHONE) as b:
        if before:
            b.driver.get(before)
        c.open(b, new_tab=not before)
        c.to_title(b)
        tree = ctx.native.title_tree
        b.tap(560, 110)  # the sky: no control, but the page's first touch
        for opening in (1, 2):
            seen = len(b.lines())
            b.driver.back()
            b.wait_for_in_game(r"^Back key is pressed\.$", RESPONSE_MS, after=seen)
            expect(b.driver.current_url.startswith(ctx.base), f"back left the game for {b.driver.current_url}")
            b.game_pause(SCREEN_SETTLE_MS)
            dialog = c.shot(b, f"dialog-{opening}")
            same_screen(dialog, ctx.native.dialog, f"exit dialog, opening {opening}")
            if opening == 1:
                b.tap(*centre(tree, "No_btn"))
                b.game_pause(SCREEN_SETTLE_MS)
                same_screen(c.shot(b, "after-no"), ctx.native.title, "after No")
        b.tap(*centre(tree, "Yes_btn"))
        if before:
            b.wait_until(lambda: b.driver.current_url.startswith("data:"), "Yes goes back to the page before", 20)
        else:
            b.wait_until(lambda: b.js("return !document.getElementById('thanks').hidden"), "Yes leaves a closing card", 20)
            b.screenshot(os.path.join(ctx.shots, f"{name}-thanks.png"))


def case_stage1_by_touch(ctx):
    """Stage 1 played with a finger: the native autoplay's taps and slides, replayed as touches;
    a second finger on Restart in the middle of a slide is ignored."""
    c = Case(ctx, "touch")
    native = ctx.native
    end = native.stage_at(2)
    events = [e for e in native.events() if e[0] < end]
    restart = centre(native.stage1_tree, "Restart_btn")
    first_slide = next(i for i, e in enumerate(events) if e[1] == "move")
    second_at, second_off = first_slide + 3, first_slide + 6
    with bd.Browser(*PHONE) as b:
        c.open(b)
        c.to_title(b)
        box = b.stage_box()
        # Each touch goes when the game's time has come as far past the one before as in the
        # native run: a slower game (a loaded machine) gets its touches later, never before it
        # is ready for them. A wait for the game counts from when the touch before it went out
        # (sending is slow on a loaded machine too); a slide keeps its own pace where it can.
        target = b.game_ms()
        sent = target
        finger = None
        for i, (ms, kind, x, y) in enumerate(events):
            gap = ms - events[i - 1][0] if i else 0
            target = (sent if gap >= WAIT_GAP_MS else target) + gap
            b.wait_game(target)
            finger = (1, x, y)
            others = [(2, *restart)] if second_at <= i < second_off else []
            if i == second_at:
                b.touch("touchStart", [finger] + others, box)
            elif i == second_off:
                b.touch("touchEnd", [finger], box)
            b.touch({"down": "touchStart", "move": "touchMove", "up": "touchEnd"}[kind],
                    [finger] + others if kind != "up" else [], box)
            if i + 1 == len(events) or events[i + 1][0] - ms >= WAIT_GAP_MS:
                sent = b.game_ms()
        # Stage 2 comes once the break after stage 1 is closed: by the native run's time.
        b.wait_game(sent + end - events[-1][0])
        try:
            b.wait_in_game(lambda: b.lines().count("Level 1 tracing...") >= 2, "stage 2", NEXT_SCREEN_MS)
        except AssertionError:
            pass  # told below, with the last lines
        lines = b.lines()
        c.shot(b, "end")
        expect("restart" not in lines, "the second finger pressed Restart")
        expect(sum(line == "Level 1 tracing..." for line in lines) >= 2,
               "stage 1 played by touch did not lead to stage 2; the last lines:\n  " + "\n  ".join(lines[-12:]))
        b.game_pause(1000)
        shows_game(c.shot(b, "stage2"), "stage 2")


def case_mouse(ctx):
    """A desktop browser: the mouse plays, once a click."""
    c = Case(ctx, "mouse")
    with bd.Browser(*DESKTOP, phone=False) as b:
        c.open(b)
        c.to_title(b)
        b.click(*centre(ctx.native.title_tree, "playBtn"))
        b.wait_for_in_game(r"^Level 1 tracing\.\.\.$", NEXT_SCREEN_MS)
        b.game_pause(TITLE_SETTLE_MS)
        expect(b.lines().count("Level 1 tracing...") == 1, "one click entered the level more than once")
        shows_game(c.shot(b, "level"), "level by mouse")


def case_autoplay(ctx):
    """A whole autoplay through the page's address, to the crown: the same picks and the same
    crown as the native game with the same seed."""
    c = Case(ctx, "autoplay")
    want = [line for line in ctx.native.log if re.match(r"autoplay: (stage \d+: picked|the crown)", line)]
    expect(any("crown" in line for line in want), "the native autoplay crowned nobody")
    with bd.Browser(*PHONE) as b:
        # Two rounds, so that the run (and the page) goes on past the first crown.
        c.open(b, f"?autoplay={SEED}&rounds=2")
        # Waited for in the game's time: a loaded machine plays the same game, only slower.
        b.wait_for_in_game(r"^autoplay: the crown is on model", 2 * ctx.native.game_ms)
        b.game_pause(TITLE_SETTLE_MS)
        shows_game(c.shot(b, "crown"), "the crown")
        got = [line for line in b.lines() if re.match(r"autoplay: (stage \d+: picked|the crown)", line)]
        expect(got == want, "the web play differs from the native one:\n  web:    "
               + "\n          ".join(got) + "\n  native: " + "\n          ".join(want))
        expect(not [line for line in b.lines() if line.startswith("autoplay: stage") and "no sign" in line],
               "the autoplay waited in vain")


def case_upright(ctx):
    """Held upright: the turn-your-phone picture; turned, the game's stage fills the screen."""
    c = Case(ctx, "upright")
    with bd.Browser(*UPRIGHT) as b:
        # Only whole numbers for the flags the page knows reach the game from the address.
        c.open(b, "?seed=2&quit-after=1&autoplay=1;x&rounds=-1&args=--input")
        args = b.js("return ssPage.args")
        expect(args == ["--seed", "2"], f"the address gave the game {args}")
        turn = "return getComputedStyle(document.getElementById('turn')).display"
        expect(b.js(turn) != "none", "no turn-your-phone picture upright")
        shot = b.screenshot(os.path.join(ctx.shots, "upright.png"))
        gold = sum(1 for p in shot.resize((130, 280)).getdata()
                   if abs(p[0] - 0xF6) < 30 and abs(p[1] - 0xC9) < 30 and abs(p[2] - 0x4C) < 40)
        expect(gold > 100, f"the turn-your-phone picture shows {gold} gold pixels")
        c.to_title(b)
        b.cdp("Emulation.setDeviceMetricsOverride",
              {"width": PHONE[0], "height": PHONE[1], "deviceScaleFactor": 2, "mobile": True,
               "screenOrientation": {"type": "landscapePrimary", "angle": 90}})
        b.wait_until(lambda: b.js(turn) == "none", "turned, the turn-your-phone picture goes", 10)
        b.wait_until(lambda: abs(b.stage_box()["h"] - PHONE[1]) <= 1, f"turned, the stage fills the height", 10)
        b.game_pause(SCREEN_SETTLE_MS)  # the game draws at the new size
        same_screen(c.shot(b, "turned"), ctx.native.title, "the title once turned")


def cases():
    table = [("title", case_title_links_sound), ("touch", case_stage1_by_touch),
             ("mouse", case_mouse), ("autoplay", case_autoplay), ("upright", case_upright)]
    table += [(name, lambda ctx, n=name, bf=before, w=what: case_back_and_leave(ctx, n, bf, w))
              for name, before, what in LEAVING]
    return table


class Context:
    pass


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("dist")
    parser.add_argument("native")
    parser.add_argument("--shots")
    parser.add_argument("--only", help="comma-separated case names")
    args = parser.parse_args()
    missing = bd.missing_tools()
    if missing:
        sys.exit(f"browser test: missing {', '.join(missing)} (tools/setup-deps.sh test installs them)")
    for f in ("index.html", "starlight-salon.js", "starlight-salon.wasm", "starlight-salon.data"):
        if not os.path.isfile(os.path.join(args.dist, f)):
            sys.exit(f"browser test: no {f} in {args.dist}")

    ctx = Context()
    work = tempfile.mkdtemp(prefix="ss-browser-test-")
    ctx.shots = args.shots or work
    os.makedirs(ctx.shots, exist_ok=True)
    ctx.native = Native(os.path.abspath(args.native), work)
    server, ctx.base = bd.served(args.dist)
    chosen = [(n, f) for n, f in cases() if not args.only or n in args.only.split(",")]
    failed = 0
    # A game drawing through SwiftShader keeps about four cores busy: under more load than the
    # machine has, its animations fall behind the touches replayed at their pace. The cores
    # are those this process may run on (a container or taskset allows fewer than it has).
    workers = max(1, min(len(chosen), len(os.sched_getaffinity(0)) // 4))
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        runs = {pool.submit(f, ctx): n for n, f in chosen}
        for run in concurrent.futures.as_completed(runs):
            name = runs[run]
            try:
                run.result()
                print(f"PASS {name}", flush=True)
            except Exception as e:  # noqa: BLE001  (a case's failure of any kind is reported)
                failed += 1
                detail = str(e) if isinstance(e, AssertionError) else traceback.format_exc()
                print(f"FAIL {name}: {detail}", flush=True)
    server.shutdown()
    print(f"pictures in {ctx.shots}")
    print(f"{len(chosen) - failed} passed, {failed} failed")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
