"""Headless Chromium driving the game's page: a fresh profile, a phone's or a desktop's
viewport, touches and mouse through the DevTools input, the page's log, screenshots.

Used by tests/web/browser_test.py and bench/web/browser_bench.py. Needs Debian's chromium,
chromium-driver and python3-selenium (tools/setup-deps.sh test).
"""
import base64
import io
import json
import os
import re
import shutil
import sys
import tempfile
import time

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.service import Service

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "web"))
import serve  # noqa: E402  (tools/web/serve.py)

CHROMIUM = os.environ.get("SS_CHROMIUM", "/usr/bin/chromium")
CHROMEDRIVER = os.environ.get("SS_CHROMEDRIVER", "/usr/bin/chromedriver")
STAGE_W, STAGE_H = 800, 480
# SDL's log in a browser starts each line with its priority.
LOG_PREFIX = re.compile(r"^(VERBOSE|DEBUG|INFO|WARN|ERROR|CRITICAL): ")

# WebGL without a GPU needs SwiftShader, which recent Chromium asks to be allowed by name.
FLAGS = [
    "--headless=new",
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
    "--disable-quic",
    "--no-first-run",
    "--no-default-browser-check",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-extensions",
    "--disable-dev-shm-usage",
    "--mute-audio",
    # As a phone's browser: sound starts only after a touch on the page.
    "--autoplay-policy=document-user-activation-required",
    # No name resolves but this machine's: a page the game opens goes nowhere.
    "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE localhost",
]


def missing_tools():
    """What is not installed of what a browser run needs, as a list of names."""
    missing = [p for p in (CHROMIUM, CHROMEDRIVER) if not shutil.which(p)]
    try:
        import PIL  # noqa: F401
    except ImportError:
        missing.append("python3-pil")
    return missing


class Browser:
    """One Chromium with a fresh profile. `phone` emulates a touch screen at that viewport."""

    def __init__(self, width, height, phone=True, scale=2):
        self.profile = tempfile.mkdtemp(prefix="ss-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for flag in FLAGS + [f"--user-data-dir={self.profile}", f"--window-size={width},{height}"]:
            options.add_argument(flag)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        self.phone, self.size, self.scale = phone, (width, height), scale
        self.emulate()
        self.console = []

    def open_tab(self, url):
        """A new tab that opens on `url`, with no page before it in its history; it becomes
        the one the driver talks to, with the same viewport."""
        target = self.cdp("Target.createTarget", {"url": url})["targetId"]
        self.driver.switch_to.window(target)
        self.emulate()
        return target

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def emulate(self):
        # The viewport itself is width x height (a desktop window's frame would take some).
        width, height = self.size
        self.cdp("Emulation.setDeviceMetricsOverride",
                 {"width": width, "height": height, "deviceScaleFactor": self.scale if self.phone else 1,
                  "mobile": self.phone})
        if self.phone:
            self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def cdp(self, command, params=None):
        return self.driver.execute_cdp_cmd(command, params or {})

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    # ---- The page's log: every line the game printed, in order.
    def lines(self):
        """The game's lines so far; once the page is gone (a run that ended leaves it), those
        the console kept."""
        try:
            got = self.js("return window.ssPage ? window.ssPage.lines.slice() : null")
        except WebDriverException:
            got = None
        if got is None:
            return self.console_lines()
        return [LOG_PREFIX.sub("", line) for line in got]

    def console_lines(self):
        """The game's lines as the browser's console kept them: these outlast the page (a run
        that ends leaves it)."""
        for entry in self.driver.get_log("browser"):
            m = re.match(r'\S+ \d+:\d+ (".*")$', entry.get("message", ""))
            if m:
                try:
                    self.console.append(LOG_PREFIX.sub("", json.loads(m.group(1))))
                except ValueError:
                    pass
        return self.console

    def wait_for(self, pattern, timeout, after=0):
        """The first log line from index `after` on that matches; fails after `timeout` s."""
        rx = re.compile(pattern)
        deadline = time.monotonic() + timeout
        while True:
            lines = self.lines()
            for line in lines[after:]:
                if rx.search(line):
                    return line
            if time.monotonic() > deadline:
                tail = "\n  ".join(lines[-15:])
                raise AssertionError(f"no log line /{pattern}/ within {timeout} s of the wall clock; "
                                     f"the last lines:\n  {tail}")
            time.sleep(0.2)

    # ---- The game's own time (ssPage.gameMs: the clock less what the game lost while the
    # browser could not keep up with its animations). A loaded machine gives the browser fewer
    # frames and the game's animations fall behind the wall clock; waiting on this clock paces
    # a test as the game goes, however fast that is. Each wait has a wall-clock cap too, only
    # for how long a case may hang; a failure says which limit it met.
    def game_ms(self):
        return self.js("return window.ssPage && window.ssPage.gameMs ? window.ssPage.gameMs() : -1")

    def wait_game(self, ms, timeout=60, poll=0.01):
        """Waits until the game's time reaches `ms`; fails after `timeout` s of the wall."""
        deadline = time.monotonic() + timeout
        while (now := self.game_ms()) < ms:
            if time.monotonic() > deadline:
                raise AssertionError(f"the game's time is {now:.0f} ms, not {ms:.0f} ms, "
                                     f"at the wall clock's cap of {timeout} s")
            time.sleep(poll)
        return now

    def wait_in_game(self, check, what, game_ms, wall=600, stall=60):
        """Polls `check()` until it gives something true, and returns that; waits for as long as
        the game's time takes to go `game_ms` further, however slowly the machine runs it.
        Fails saying `what` it awaited once that much of the game's time went by, when the
        game's time stands still for `stall` s of the wall (a hung page), when the run has
        ended, or at the wall clock's cap of `wall` s."""
        start = last = self.game_ms()
        began = moved = time.monotonic()
        while True:
            if got := check():
                return got
            now = self.game_ms()
            if now > last:
                last, moved = now, time.monotonic()
            why = None
            if now < 0 <= last:
                why = "the run ended"
            elif now - max(start, 0) > game_ms:
                why = f"{game_ms / 1000:g} s of the game's time went by"
            elif time.monotonic() - moved > stall:
                why = f"the game's time stood at {now:.0f} ms for {stall} s of the wall clock"
            elif time.monotonic() - began > wall:
                why = (f"the wall clock's cap of {wall} s came with {max(now - max(start, 0), 0) / 1000:.1f} s "
                       f"of the {game_ms / 1000:g} s of the game's time gone by")
            if why:
                raise AssertionError(f"{what}: {why}")
            time.sleep(0.2)

    def wait_for_in_game(self, pattern, game_ms, wall=600, stall=60, after=0):
        """The first log line from index `after` on that matches, waited for in the game's time
        (wait_in_game); a failure shows the last lines."""
        rx = re.compile(pattern)
        seen = []

        def matching():
            seen[:] = self.lines()
            return next((line for line in seen[after:] if rx.search(line)), None)
        try:
            return self.wait_in_game(matching, f"no log line /{pattern}/", game_ms, wall, stall)
        except AssertionError as e:
            tail = "\n  ".join(seen[-15:])
            raise AssertionError(f"{e}; the last lines:\n  {tail}") from None

    def game_pause(self, ms, timeout=60):
        """Lets `ms` of the game's time go by (at least as much of the wall's)."""
        return self.wait_game(self.game_ms() + ms, timeout)

    def wait_until(self, check, what, timeout=30, poll=0.1):
        """Polls `check()` until it is true; fails after `timeout` s saying `what` it awaited."""
        deadline = time.monotonic() + timeout
        while not check():
            if time.monotonic() > deadline:
                raise AssertionError(f"{what}: not so after {timeout} s")
            time.sleep(poll)

    # ---- Where the stage is: stage units to the viewport's CSS pixels.
    def stage_box(self):
        return self.js(
            "const r = document.getElementById('canvas').getBoundingClientRect();"
            "return {x: r.left, y: r.top, w: r.width, h: r.height};")

    def to_view(self, x, y, box=None):
        box = box or self.stage_box()
        return box["x"] + x * box["w"] / STAGE_W, box["y"] + y * box["h"] / STAGE_H

    # ---- A finger, through the browser's own input (as a touch screen sends it).
    def touch(self, kind, points, box=None):
        """kind: touchStart, touchMove or touchEnd; points: [(id, stage x, stage y)] of the
        fingers down after the event."""
        box = box or self.stage_box()
        pts = []
        for ident, x, y in points:
            vx, vy = self.to_view(x, y, box)
            pts.append({"x": vx, "y": vy, "id": ident, "radiusX": 4, "radiusY": 4, "force": 1})
        self.cdp("Input.dispatchTouchEvent", {"type": kind, "touchPoints": pts})

    def tap(self, x, y, hold=0.08):
        box = self.stage_box()
        self.touch("touchStart", [(1, x, y)], box)
        time.sleep(hold)
        self.touch("touchEnd", [], box)

    def click(self, x, y):
        """A mouse's click at a stage point."""
        vx, vy = self.to_view(x, y)
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.cdp("Input.dispatchMouseEvent",
                     {"type": kind, "x": vx, "y": vy, "button": "left" if kind != "mouseMoved" else "none",
                      "buttons": 1 if kind == "mousePressed" else 0, "clickCount": 1})
            time.sleep(0.03)

    # ---- Pictures.
    def screenshot(self, path=None):
        from PIL import Image
        png = base64.b64decode(self.cdp("Page.captureScreenshot", {"format": "png"})["data"])
        if path:
            with open(path, "wb") as f:
                f.write(png)
        return Image.open(io.BytesIO(png)).convert("RGB")

    def stage_picture(self, path=None):
        """The screenshot cut to the stage, scaled to 800 x 480."""
        from PIL import Image
        shot = self.screenshot()
        box = self.stage_box()
        k = shot.width / self.js("return window.innerWidth")
        crop = shot.crop((round(box["x"] * k), round(box["y"] * k),
                          round((box["x"] + box["w"]) * k), round((box["y"] + box["h"]) * k)))
        crop = crop.resize((STAGE_W, STAGE_H), Image.BILINEAR)
        if path:
            crop.save(path)
        return crop


def picture_stats(image):
    """How much a picture shows: the number of distinct colours (in 4-bit steps), the spread
    of its brightness, and the share of its most common colour."""
    small = image.resize((200, 120))
    pixels = list(small.getdata())
    coarse = {(r >> 4, g >> 4, b >> 4) for r, g, b in pixels}
    lum = [0.299 * r + 0.587 * g + 0.114 * b for r, g, b in pixels]
    mean = sum(lum) / len(lum)
    spread = (sum((v - mean) ** 2 for v in lum) / len(lum)) ** 0.5
    counts = {}
    for p in pixels:
        counts[p] = counts.get(p, 0) + 1
    return {"colours": len(coarse), "spread": spread, "top_share": max(counts.values()) / len(pixels)}


def served(folder):
    """A plain static server for the folder: (server, address)."""
    return serve.serve(folder)
