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
# Set before the page's scripts: the time the canvas first shows anything but one colour,
# looked at on every animation frame through a tiny copy of it.
FIRST_FRAME_PROBE = """
(() => {
  const probe = document.createElement('canvas');
  probe.width = 16; probe.height = 10;
  const g = probe.getContext('2d', {willReadFrequently: true});
  function look() {
    const c = document.getElementById('canvas');
    if (c && c.width > 0) {
      try {
        g.drawImage(c, 0, 0, 16, 10);
        const d = g.getImageData(0, 0, 16, 10).data;
        for (let i = 4; i < d.length; i += 4) {
          if (d[i] !== d[0] || d[i + 1] !== d[1] || d[i + 2] !== d[2]) {
            window.ssFirstFrame = performance.now();
            return;
          }
        }
      } catch (e) {}
    }
    requestAnimationFrame(look);
  }
  requestAnimationFrame(look);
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


def renderer_rss_mb(driver_pid):
    """Resident memory of the Chromium renderer processes under the driver, in MB."""
    total = 0
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                cmd = f.read().split(b"\0")
            if not any(b"--type=renderer" in a for a in cmd) or b"--extension-process" in cmd:
                continue
            if not descends(int(pid), driver_pid):
                continue
            with open(f"/proc/{pid}/status") as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        total += int(line.split()[1])
        except OSError:
            continue
    return total / 1024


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
    """The peak of a reading taken every half second until stopped."""

    def __init__(self, read):
        super().__init__(daemon=True)
        self.read, self.peak, self.done = read, 0.0, threading.Event()
        self.start()

    def run(self):
        while not self.done.wait(0.5):
            try:
                self.peak = max(self.peak, self.read())
            except Exception:  # noqa: BLE001  (a process gone between readings)
                pass

    def stop(self):
        self.done.set()
        self.join()
        return self.peak


def web_load(base):
    """Milliseconds from navigation to: files downloaded, runtime ready, first frame."""
    with bd.Browser(*WINDOW, phone=False) as b:
        b.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": FIRST_FRAME_PROBE})
        b.driver.get(base)
        deadline = time.monotonic() + 60
        while not b.js("return window.ssFirstFrame || 0") and time.monotonic() < deadline:
            time.sleep(0.05)
        t = b.js("""return {files: ssPage.times.files, runtime: ssPage.times.runtime,
                            first: window.ssFirstFrame || null};""")
        return t


def web_round(base, seed):
    with bd.Browser(*WINDOW, phone=False) as b:
        pid = b.driver.service.process.pid
        memory = Sampler(lambda: renderer_rss_mb(pid))
        b.cdp("Performance.enable")
        b.driver.get(base + f"?autoplay={seed}&rounds=1")
        b.wait_for(r"^autoplay: round 1$", 120)
        heap = js_heap = 0.0
        deadline = time.monotonic() + 400
        # The run leaves the page when it ends: its last lines are read from the console.
        while not any(FRAMES_LINE.search(x) for x in b.console_lines()) and time.monotonic() < deadline:
            try:
                heap = max(heap, b.js("return Module.HEAPU8 ? Module.HEAPU8.length : 0") / 2**20)
                metrics = {m["name"]: m["value"] for m in b.cdp("Performance.getMetrics")["metrics"]}
                js_heap = max(js_heap, metrics.get("JSHeapUsedSize", 0) / 2**20)
            except Exception:  # noqa: BLE001  (the page is gone once the run ends)
                pass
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
    parser.add_argument("--loads", type=int, default=5)
    args = parser.parse_args()

    files = sizes(args.dist)
    total_raw = sum(f[1] for f in files)
    total_gz = sum(f[2] for f in files)
    print("| file | bytes | gzip -9 |\n|---|---|---|")
    for name, raw, gz in files:
        print(f"| {name} | {raw / 1e6:.2f} MB | {gz / 1e6:.2f} MB |")
    print(f"| all (the first frame needs them all) | {total_raw / 1e6:.2f} MB | {total_gz / 1e6:.2f} MB |\n")

    server, base = bd.served(args.dist)
    loads = [web_load(base) for _ in range(args.loads)]
    med = {k: statistics.median(x[k] for x in loads if x[k]) for k in ("files", "runtime", "first")}
    native_start = native_first_frame(args.native)
    print(f"load, median of {args.loads} (from a local server, no throttling): files {med['files']:.0f} ms, "
          f"runtime ready {med['runtime']:.0f} ms, first frame {med['first']:.0f} ms; "
          f"native window's first frame (the `video:` line) {native_start:.0f} ms\n")

    web_frames, web_rss, heap, js_heap = web_round(base, args.seed)
    native_frames, native_rss = native_round(args.native, args.seed)
    server.shutdown()
    print("| autoplay round, 1280 x 800 | work per frame | peak memory |\n|---|---|---|")
    print(f"| web (headless Chromium) | {web_frames} | tab's renderer {web_rss:.0f} MB "
          f"(wasm memory {heap:.0f} MB, JS heap {js_heap:.0f} MB) |")
    print(f"| native (Xvfb, software) | {native_frames} | {native_rss:.0f} MB |")


if __name__ == "__main__":
    main()
