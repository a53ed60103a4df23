#!/usr/bin/env python3
"""Where the resident memory of a window autoplay goes, by mapping.

Runs the game under its own Xvfb on SDL's software renderer (one autoplay: the intro, then
ROUNDS rounds), reads /proc/PID/smaps every SECONDS, and for the intro with the title and for
each round keeps the sample with the most resident memory. Prints, for each of those samples, the resident set
split by what is mapped: the program, each shared library, files (fonts, locale), glibc's main
heap and its per-thread arenas (64 MB reservations), thread stacks, the X shared-memory image
(the window's surface), and the other anonymous maps by size (blocks of 256 KB and more are
mapped by malloc one by one: pictures and surfaces).

Usage: taskset -c CORES bench/sdl/memory_map.py GAME [--size WxH] [--rounds N] [--seed N]
       [--every SECONDS] [--env NAME=VALUE ...]
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

ARENA = 64 * 1024  # kB: glibc reserves each thread arena as 64 MB, aligned to its size


def read_maps(pid):
    maps = []
    cur = None
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            m = re.match(r"^([0-9a-f]+)-([0-9a-f]+) (\S+) \S+ \S+ \d+\s*(.*)$", line)
            if m:
                cur = {"start": int(m[1], 16), "end": int(m[2], 16), "perms": m[3],
                       "path": m[4].strip(), "rss": 0}
                maps.append(cur)
            elif line.startswith("Rss:") and cur is not None:
                cur["rss"] = int(line.split()[1])
    return maps


def classify(maps, game):
    groups = {}

    def add(name, kb):
        groups[name] = groups.get(name, 0) + kb

    for i, m in enumerate(maps):
        path, size = m["path"], (m["end"] - m["start"]) // 1024
        if path == game or (path and os.path.basename(path) == os.path.basename(game)):
            add("the program (code and data)", m["rss"])
        elif path.startswith("/SYSV"):
            add("X shared-memory image (window surface)", m["rss"])
        elif path == "[heap]":
            add("heap: glibc's main arena", m["rss"])
        elif path == "[stack]":
            add("main thread's stack", m["rss"])
        elif path.startswith("["):
            add(f"kernel {path}", m["rss"])
        elif path:
            base = os.path.basename(path.replace(" (deleted)", ""))
            if ".so" in base:
                add("lib " + re.sub(r"\.so.*", "", base), m["rss"])
            elif base.endswith((".ttf", ".otf")):
                add("font files", m["rss"])
            else:
                add("file " + base, m["rss"])
        else:
            prev = maps[i - 1] if i else None
            nxt = maps[i + 1] if i + 1 < len(maps) else None
            if (m["start"] // 1024) % ARENA == 0 and (
                    size == ARENA or (nxt and not nxt["path"] and nxt["perms"].startswith("---")
                                      and nxt["start"] == m["end"]
                                      and size + (nxt["end"] - nxt["start"]) // 1024 == ARENA)):
                add("heap: glibc's thread arenas", m["rss"])
            elif (prev and not prev["path"] and prev["perms"].startswith("---")
                  and prev["end"] == m["start"] and size in (8188, 8192)):
                add("thread stacks", m["rss"])
            elif size >= 256:
                add("anonymous maps of 256 KB and more (pictures, surfaces, buffers)", m["rss"])
            else:
                add("anonymous maps under 256 KB", m["rss"])
    return groups


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("game")
    ap.add_argument("--size", default="1280x800")
    ap.add_argument("--rounds", type=int, default=1)
    ap.add_argument("--seed", default="1")
    ap.add_argument("--every", type=float, default=0.25)
    ap.add_argument("--env", action="append", default=[])
    a = ap.parse_args()
    game = os.path.realpath(a.game)
    work = tempfile.mkdtemp()
    rfd, wfd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(wfd), "-screen", "0", "2600x1500x24",
                             "-nolisten", "tcp"], pass_fds=(wfd,), stderr=subprocess.DEVNULL)
    os.close(wfd)
    display = os.read(rfd, 32).decode().strip()
    env = dict(os.environ, DISPLAY=":" + display, SDL_RENDER_DRIVER="software")
    for kv in a.env:
        k, v = kv.split("=", 1)
        env[k] = v
    log_path = os.path.join(work, "log")
    with open(log_path, "w") as log:
        proc = subprocess.Popen([game, "--size", a.size, "--autoplay", a.seed, "--rounds",
                                 str(a.rounds)], stdout=log, stderr=subprocess.STDOUT, env=env)
    best = {}
    try:
        while proc.poll() is None:
            with open(log_path) as f:
                text = f.read()
            rounds_done = len(re.findall(r"round \d+ done", text))
            phase = ("intro and title" if "autoplay: round 1" not in text
                     else f"round {rounds_done + 1}")
            try:
                maps = read_maps(proc.pid)
            except (FileNotFoundError, ProcessLookupError):
                break
            total = sum(m["rss"] for m in maps)
            if total > best.get(phase, (0, None))[0]:
                best[phase] = (total, classify(maps, game))
            time.sleep(a.every)
    finally:
        proc.wait()
        xvfb.terminate()
    phases = [p for p in best if p != f"round {a.rounds + 1}"]
    for p in phases:  # every library together too
        g = best[p][1]
        g["shared libraries, all"] = sum(v for k, v in g.items() if k.startswith("lib "))

    def order(n):  # the libraries one by one last, each under their total
        return (n.startswith("lib "), -max(best[p][1].get(n, 0) for p in phases))

    names = sorted({n for p in phases for n in best[p][1]}, key=order)
    print(f"{a.size}, the sample with the most resident memory in each phase, MB")
    print("| mapping | " + " | ".join(phases) + " |")
    print("|---|" + "---|" * len(phases))
    print("| all | " + " | ".join(f"{best[p][0] / 1024:.1f}" for p in phases) + " |")
    other = {p: 0 for p in phases}
    small_libs = {p: 0 for p in phases}
    for n in names:
        if max(best[p][1].get(n, 0) for p in phases) < 200:
            for p in phases:
                (small_libs if n.startswith("lib ") else other)[p] += best[p][1].get(n, 0)
            continue
        label = "&nbsp;&nbsp;" + n[4:] if n.startswith("lib ") else n
        print(f"| {label} | " + " | ".join(f"{best[p][1].get(n, 0) / 1024:.1f}" for p in phases) + " |")
    print("| &nbsp;&nbsp;the other libraries (each under 0.2 MB) | "
          + " | ".join(f"{small_libs[p] / 1024:.1f}" for p in phases) + " |")
    print("| the rest (each under 0.2 MB) | " + " | ".join(f"{other[p] / 1024:.1f}" for p in phases) + " |")
    return proc.returncode


if __name__ == "__main__":
    sys.exit(main())
