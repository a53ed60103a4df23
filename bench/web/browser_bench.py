#!/usr/bin/env python3
"""The web build beside the native one, in one run: download size, load to first frame, frame
work over a whole autoplay in a 1280 x 800 window, and memory.

Usage: /usr/bin/python3 bench/web/browser_bench.py [DIST [NATIVE]] [--seed N] [--loads N]

DIST defaults to build-web/dist, NATIVE to build/src/app/starlight-salon. The native game runs
in a 1280 x 800 window under Xvfb (software renderer, as the machine has no GPU); the web one
in headless Chromium with a 1280 x 800 window, served by tools/web/serve.py. Prints a Markdown
table. Takes about five minutes (two whole rounds of about 140 s).
"""
import argparse
import gzip
import os
import re
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
import browser_driver as bd  # noqa: E402

WINDOW = (1280, 800)
FRAMES_LINE = re.compile(r"frames: round 1: (.*)")
# Set before the page's scripts: the time the first frame the game drew is on screen, i.e.
# the animation frame after its first draw call (a WebGL canvas cannot be read back once
# shown, so its draw calls are watched instead).
FIRST_FRAME_PROBE = """
(() => {
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (...args) {
    const ctx = getContext.apply(this, args);
    if (ctx && !ctx.ssWatched) {
      ctx.ssWatched = true;
      for (const name of ['drawArrays', 'drawElements', 'putImageData', 'drawImage']) {
        const draw = ctx[name];
        if (typeof draw !== 'function') continue;
        ctx[name] = function (...a) {
          if (!window.ssFirstDraw && this.canvas && this.canvas.id === 'canvas') {
            window.ssFirstDraw = performance.now();
            requestAnimationFrame(() => { window.ssFirstFrame = performance.now(); });
          }
          return draw.apply(this, a);
        };
      }
    }
    return ctx;
  };
})();
"""


def sizes(dist):
    """[(file, bytes, gzip -9 bytes)] of the folder's files."""
    out = []
    for name in sorted(os.listdir(dist)):
        path = os.path.join(dist, name)
        if os.path.isfile(path):
            with open(path, "rb") as f:
                raw = f.read()
            out.append((name, len(raw), len(gzip.compress(raw, 9))))
    return out


def chromium_rss_mb(driver_pid):
    """Resident memory, in MB, of the largest renderer process under the driver (the game's
    tab; the others draw the browser's own pages) and of its GPU process (WebGL, here
    SwiftShader on the CPU)."""
    renderers, gpu = [0], [0]
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            # Chromium's child processes rewrite their command line as one string.
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                cmd = f.read()
            kind = b"--type=renderer" if b"--type=renderer" in cmd else b"--type=gpu-process" if \
                b"--type=gpu-process" in cmd else b""
            if not kind or not descends(int(pid), driver_pid):
                continue
            with open(f"/proc/{pid}/status") as f:
                rss = next(int(line.split()[1]) for line in f if line.startswith("VmRSS:")) / 1024
            (renderers if kind == b"--type=renderer" else gpu).append(rss)
        except (OSError, StopIteration):
            continue
    return max(renderers), max(gpu)


def descends(pid, ancestor):
    while pid > 1:
        if pid == ancestor:
            return True
        try:
            with open(f"/proc/{pid}/stat") as f:
                pid = int(f.read().rsplit(")", 1)[1].split()[1])
        except OSError:
            return False
    return False


class Sampler(threading.Thread):
    """The peaks of readings (tuples) taken every half second until stopped."""

    def __init__(self, read):
        super().__init__(daemon=True)
        self.read, self.peak, self.done = read, (0.0, 0.0), threading.Event()
        self.start()

    def run(self):
        while not self.done.wait(0.5):
            try:
                self.peak = tuple(max(a, b) for a, b in zip(self.peak, self.read()))
            except Exception:  # noqa: BLE001  (a process gone between readings)
                pass

    def stop(self):
        self.done.set()
        self.join()
        return self.peak


# How far the game's time may go before autoplay's round begins (the intro and the title), and
# how long the wall clock may see the game's time stand still before a run counts as hung.
ROUND_START_MS = 60000
STALL_S = 60

# A phone's network, for one more load: 9 Mbit/s down, 40 ms there and back.
PHONE_NETWORK = {"offline": False, "latency": 40, "downloadThroughput": 9e6 / 8, "uploadThroughput": 2e6 / 8}


def web_load(base, network=None):
    """Milliseconds from navigation to: files downloaded, runtime ready, first frame."""
    with bd.Browser(*WINDOW, phone=False) as b:
        b.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": FIRST_FRAME_PROBE})
        if network:
            b.cdp("Network.enable")
            b.cdp("Network.emulateNetworkConditions", network)
        b.driver.get(base)
        deadline = time.monotonic() + 30
        while not b.js("return window.ssFirstFrame || 0") and time.monotonic() < deadline:
            time.sleep(0.05)
        t = b.js("""const first = window.ssFirstFrame || null;
                    const before = performance.getEntriesByType('resource')
                      .filter(e => first && e.responseEnd <= first)
                      .map(e => new URL(e.name).pathname.split('/').pop());
                    return {files: ssPage.times.files, runtime: ssPage.times.runtime, first, before};""")
        return t


def web_round(base, seed):
    with bd.Browser(*WINDOW, phone=False) as b:
        pid = b.driver.service.process.pid
        memory = Sampler(lambda: chromium_rss_mb(pid))
        b.cdp("Performance.enable")
        b.driver.get(base + f"?autoplay={seed}&rounds=1")
        # Waited for in the game's time: a loaded machine runs the round slower, not wrong.
        b.wait_for_in_game(r"^autoplay: round 1$", ROUND_START_MS)
        heap = js_heap = 0.0
        stood, moved = -1.0, time.monotonic()
        # The run leaves the page when it ends: its last lines are read from the console. A
        # game whose time stands still for STALL_S of the wall clock has hung.
        while not any(FRAMES_LINE.search(x) for x in b.console_lines()):
            try:
                heap = max(heap, b.js("return Module.HEAPU8 ? Module.HEAPU8.length : 0") / 2**20)
                metrics = {m["name"]: m["value"] for m in b.cdp("Performance.getMetrics")["metrics"]}
                js_heap = max(js_heap, metrics.get("JSHeapUsedSize", 0) / 2**20)
                if (now := b.game_ms()) > stood:
                    stood, moved = now, time.monotonic()
            except Exception:  # noqa: BLE001  (the page is gone once the run ends)
                pass
            if time.monotonic() - moved > STALL_S:
                raise AssertionError(f"the round's game time stood at {stood:.0f} ms for {STALL_S} s")
            time.sleep(1)
        line = next(x for x in b.console_lines() if FRAMES_LINE.search(x))
        return FRAMES_LINE.search(line).group(1), memory.stop(), heap, js_heap


def native_round(binary, seed):
    log = tempfile.NamedTemporaryFile(suffix=".log", delete=False).name
    cmd = ["xvfb-run", "-a", "-s", "-screen 0 1400x900x24", "/usr/bin/time", "-f", "peak memory %M KB",
           binary, "--size", f"{WINDOW[0]}x{WINDOW[1]}", "--autoplay", str(seed), "--rounds", "1"]
    env = dict(os.environ, SDL_RENDER_DRIVER="software")
    with open(log, "w") as out:
        subprocess.run(cmd, stdout=out, stderr=subprocess.STDOUT, env=env, timeout=400, check=True)
    text = open(log).read()
    os.unlink(log)
    frames = FRAMES_LINE.search(text).group(1)
    peak = int(re.search(r"peak memory (\d+) KB", text).group(1)) / 1024
    return frames, peak


def native_first_frame(binary):
    """Milliseconds from start to the first frame shown, over a few runs (the window's log)."""
    runs = []
    for _ in range(3):
        start = time.monotonic()
        p = subprocess.Popen(["xvfb-run", "-a", "-s", "-screen 0 1400x900x24", binary, "--size",
                              f"{WINDOW[0]}x{WINDOW[1]}", "--quit-after", "1500"],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                             env=dict(os.environ, SDL_RENDER_DRIVER="software"))
        for line in p.stdout:
            if "video:" in line:
                runs.append((time.monotonic() - start) * 1000)
        p.wait()
    return statistics.median(runs) if runs else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("dist", nargs="?", default=os.path.join(ROOT, "build-web", "dist"))
    parser.add_argument("native", nargs="?", default=os.path.join(ROOT, "build", "src", "app", "starlight-salon"))
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--loads", type=int, default=3)
    args = parser.parse_args()

    files = sizes(args.dist)
    total_raw = sum(f[1] for f in files)
    total_gz = sum(f[2] for f in files)
    print("| file | bytes | gzip -9 |\n|---|---|---|")
    for name, raw, gz in files:
        print(f"| {name} | {raw / 1e6:.2f} MB | {gz / 1e6:.2f} MB |")
    print(f"| all | {total_raw / 1e6:.2f} MB | {total_gz / 1e6:.2f} MB |")

    server, base = bd.served(args.dist)
    loads = [web_load(base) for _ in range(args.loads)]
    # What the page had fetched when the first frame was shown (the page itself included).
    before = set(loads[0]["before"]) | {"index.html"}
    first_raw = sum(f[1] for f in files if f[0] in before)
    first_gz = sum(f[2] for f in files if f[0] in before)
    print(f"| fetched before the first frame: {', '.join(sorted(before))} | {first_raw / 1e6:.2f} MB | "
          f"{first_gz / 1e6:.2f} MB |\n")
    med = {k: statistics.median(x[k] for x in loads if x[k]) for k in ("files", "runtime", "first")}
    slow = web_load(base, PHONE_NETWORK)
    native_start = native_first_frame(args.native)
    print("| load, from navigation (web) or start (native) | files in and compiled | runtime ready | first frame |\n|---|---|---|---|")
    print(f"| web, local server, median of {args.loads} | {med['files']:.0f} ms | {med['runtime']:.0f} ms | {med['first']:.0f} ms |")
    print(f"| web, a phone's network (9 Mbit/s, 40 ms), files uncompressed | {slow['files']:.0f} ms | "
          f"{slow['runtime']:.0f} ms | {slow['first'] or 0:.0f} ms |")
    print(f"| native window under Xvfb, median of 3 | — | — | window made (the `video:` line) {native_start:.0f} ms |\n")

    web_frames, web_rss, heap, js_heap = web_round(base, args.seed)
    native_frames, native_rss = native_round(args.native, args.seed)
    server.shutdown()
    print("| autoplay round, 1280 x 800 | work per frame | peak memory |\n|---|---|---|")
    print(f"| web (headless Chromium) | {web_frames} | the tab's renderer {web_rss[0]:.0f} MB "
          f"(wasm memory {heap:.0f} MB, JS heap {js_heap:.0f} MB), its GPU process {web_rss[1]:.0f} MB |")
    print(f"| native (Xvfb, software) | {native_frames} | {native_rss:.0f} MB |")


if __name__ == "__main__":
    main()
