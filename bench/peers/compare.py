#!/usr/bin/env python3
"""Side-by-side comparison of the game with peer engines, in one run under one Xvfb.

Installs the peers (Debian's love, python3-pygame, godot3, and what builds the plain SDL
program), builds the frame probe and the plain SDL program, makes the peers' pictures, then
measures each program in turn, interleaved so that every program meets the same load:

  first   exec -> first frame presented (the probe's first present minus the time taken
          just before exec), and peak memory of that short run
  anim    a 10 s run: CPU over seconds 2-8 (all threads), peak memory, and from the probe
          the frame intervals (p50, p99, worst) and the frames whose work (time awake since
          the previous present) passed 33 ms, over seconds 1-9.5; for the playthrough also
          those while animating (the frame before shown within 50 ms): after a still moment
          the time awake is mostly art made ahead while nothing was shown
  still   a still screen: CPU over 5 s once it is still

The game's "anim" is its intro (10 s from the window's first frame); its still screen is the
title after the intro; "play" (the game alone) is a whole playthrough by --autoplay, from the
title to the crown, every stage change included. GAME_ARGS adds options to every game run.

With --cores N every program runs under `taskset` on N of the cores this script may use: the
cores it runs on and the count it reads from its affinity are both N, as on a small machine.

With --base BINARY an earlier build of the game runs beside it as "base", interleaved the
same way: before and after a change in one run.

With --logs DIR each run's output (the game's log: late frames with their game time, pictures
made in frames) is kept in DIR, one file a run, named PROGRAM-WxH-MODE-N.log; without it the
output is thrown away.

Usage: bench/peers/compare.py [--game BINARY] [--base BINARY] [--runs N] [--sizes 1280x800,1920x1080]
                              [--cores N] [--only game,plain,love,pygame,godot] [--out FILE]
                              [--logs DIR]
Prints a Markdown table and writes it, with the raw figures as JSON beside it, to --out.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
WORK = os.path.join(ROOT, "build-bench")
PACKAGES = ["love", "python3-pygame", "godot3", "xvfb", "gcc", "libsdl2-dev"]
HZ = os.sysconf("SC_CLK_TCK")


def sh(*cmd, **kw):
    return subprocess.run(cmd, check=True, **kw)


def install():
    missing = [p for p in PACKAGES
               if subprocess.run(["dpkg-query", "-W", "-f=${Status}", p], capture_output=True,
                                 text=True).stdout != "install ok installed"]
    if not missing:
        return
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    sh(*sudo, "apt-get", "update", "-q", env=env)
    sh(*sudo, "apt-get", "install", "-y", "-q", "--no-install-recommends", *missing, env=env)


def build(game, programs):
    os.makedirs(WORK, exist_ok=True)
    sdl = subprocess.run(["sdl2-config", "--cflags", "--libs"], capture_output=True, text=True,
                         check=True).stdout.split()
    sh("gcc", "-O2", "-shared", "-fPIC", "-o", os.path.join(WORK, "frame_probe.so"),
       os.path.join(HERE, "frame_probe.c"), "-ldl")
    sh("gcc", "-O2", "-o", os.path.join(WORK, "plain_sdl"), os.path.join(HERE, "plain_sdl.c"),
       *sdl, "-lm")
    if set(programs) - {"game"}:  # the peers' pictures
        sh("/usr/bin/python3", os.path.join(HERE, "make_assets.py"), os.path.join(WORK, "assets"))
    if not os.path.exists(game):
        sh("cmake", "-S", ROOT, "-B", os.path.join(ROOT, "build-rel"),
           "-DCMAKE_BUILD_TYPE=Release", "-DSS_BUILD_TESTS=OFF")
        sh("cmake", "--build", os.path.join(ROOT, "build-rel"), "-j6", "--target",
           "starlight-salon")


CORES = []  # with --cores: the cores every run is held to
BASE = []  # with --base: the earlier build measured as "base"
LOGS = []  # with --logs: the folder each run's output is kept in
RUN_COUNT = {}  # runs so far of each program, size and mode: the log's number


def command(program, game, w, h, mode, seconds):
    """The command line and environment of one run, held to CORES when set."""
    cmd, env = program_command(program, game, w, h, mode, seconds)
    if CORES:
        cmd = ["taskset", "-c", ",".join(map(str, CORES)), *cmd]
    return cmd, env


def program_command(program, game, w, h, mode, seconds):
    env = dict(os.environ, PEER_W=str(w), PEER_H=str(h), PEER_MODE=mode,
               PEER_SECONDS=str(seconds), PEER_ASSETS=os.path.join(WORK, "assets"))
    if program in ("game", "base"):
        game = BASE[0] if program == "base" else game
        extra = os.environ.get("GAME_ARGS", "").split()
        if mode == "play":
            return [game, "--size", f"{w}x{h}", "--autoplay", "1", "--rounds", "1", *extra], env
        return [game, "--size", f"{w}x{h}", "--quit-after", str(int(seconds * 1000)), *extra], env
    if program == "plain":
        return [os.path.join(WORK, "plain_sdl")], env
    if program == "love":
        return ["love", os.path.join(HERE, "love")], env
    if program == "pygame":
        return ["/usr/bin/python3", os.path.join(HERE, "pygame_scene.py")], env
    if program == "godot":
        return ["godot3", "--path", os.path.join(HERE, "godot"), "--resolution", f"{w}x{h}"], env
    raise ValueError(program)


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime of all threads


def run(program, game, w, h, mode, seconds, cpu_window=None):
    """One run: returns first-frame ms, peak MB, CPU % over cpu_window, and the frames."""
    cmd, env = command(program, game, w, h, mode, seconds)
    # One file a comparison: two comparisons at once (on other cores) do not read each other's.
    probe_out = os.path.join(WORK, f"probe-{os.getpid()}.txt")
    if os.path.exists(probe_out):
        os.remove(probe_out)
    env.update(LD_PRELOAD=os.path.join(WORK, "frame_probe.so"), FRAME_PROBE_OUT=probe_out)
    out = subprocess.DEVNULL
    if LOGS:
        key = f"{program}-{w}x{h}-{mode}"
        RUN_COUNT[key] = RUN_COUNT.get(key, 0) + 1
        out = open(os.path.join(LOGS[0], f"{key}-{RUN_COUNT[key]}.log"), "wb")
    t0 = time.time_ns()
    try:
        p = subprocess.Popen(cmd, env=env, stdout=out, stderr=subprocess.STDOUT if LOGS else out)
    finally:
        if LOGS:
            out.close()
    cpu = None
    if cpu_window:
        a, b = cpu_window
        time.sleep(max(0.0, a - (time.time_ns() - t0) / 1e9))
        c0, s0 = cpu_ticks(p.pid), time.monotonic()
        time.sleep(b - a)
        c1, s1 = cpu_ticks(p.pid), time.monotonic()
        cpu = 100.0 * (c1 - c0) / HZ / (s1 - s0)
    _, status, usage = os.wait4(p.pid, 0)
    first, frames = None, []
    if os.path.exists(probe_out):
        with open(probe_out) as f:
            for line in f:
                parts = line.split()
                if parts[0] == "first":
                    first = (int(parts[1]) - t0) / 1e6
                elif parts[0] == "frame":
                    frames.append((int(parts[1]) / 1e9, int(parts[2]) / 1e6))
    return {"first_ms": first, "peak_mb": usage.ru_maxrss / 1024, "cpu": cpu, "frames": frames,
            "status": status}


def frame_figures(frames, start=1.0, end=9.5):
    sel = [(t, work) for t, work in frames if start <= t <= end]
    if len(sel) < 3:
        return None
    gaps = sorted((b[0] - a[0]) * 1000 for a, b in zip(sel, sel[1:]))

    def q(p):
        return gaps[min(len(gaps) - 1, int(p * len(gaps)))]

    # A frame shown within 50 ms of the one before is part of an animation; the time awake
    # before a frame that follows a still moment is mostly work done while nothing was shown
    # (art made ahead), not the frame's own.
    moving = [b[1] for a, b in zip(sel, sel[1:]) if b[0] - a[0] <= 0.05]
    return {"frames": len(sel), "p50": q(0.5), "p99": q(0.99), "worst": gaps[-1],
            "over33": sum(1 for _, work in sel if work > 33), "max_work": max(w for _, w in sel),
            "over33_moving": sum(1 for work in moving if work > 33),
            "max_work_moving": max(moving, default=0),
            "over33_whole_run": sum(1 for _, work in frames if work > 33)}


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--game", default=os.path.join(ROOT, "build-rel/src/app/starlight-salon"))
    ap.add_argument("--runs", type=int, default=7, help="runs of each first-frame measure")
    ap.add_argument("--anim-runs", type=int, default=3)
    ap.add_argument("--sizes", default="1280x800,1920x1080")
    ap.add_argument("--cores", type=int, default=0,
                    help="hold every run to this many cores (taskset): a small machine")
    ap.add_argument("--only", default="game,plain,love,pygame,godot")
    ap.add_argument("--base", help="an earlier build of the game, measured beside it as 'base' "
                    "(before and after in one run)")
    ap.add_argument("--out", default=os.path.join(WORK, "comparison.md"))
    ap.add_argument("--logs", help="a folder to keep each run's output in")
    ap.add_argument("--skip-install", action="store_true")
    ap.add_argument("--no-playthrough", dest="playthrough", action="store_false",
                    help="leave out the game's playthrough (about 2.5 minutes a size)")
    args = ap.parse_args()
    if not args.skip_install:
        install()
    programs = args.only.split(",")
    if args.base:
        BASE.append(args.base)
        programs.insert(programs.index("game") + 1 if "game" in programs else 0, "base")
    games = [p for p in programs if p in ("game", "base")]
    build(args.game, programs)
    sizes = [tuple(map(int, s.split("x"))) for s in args.sizes.split(",")]
    if args.logs:
        os.makedirs(args.logs, exist_ok=True)
        LOGS.append(args.logs)
    if args.cores:
        CORES.extend(sorted(os.sched_getaffinity(0))[:args.cores])

    # One X server for every run; it names its own free display.
    read_fd, write_fd = os.pipe()
    screen = f"{max(w for w, _ in sizes)}x{max(h for _, h in sizes)}x24"
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", screen,
                             "-nolisten", "tcp"], pass_fds=(write_fd,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as f:
        os.environ["DISPLAY"] = ":" + f.readline().strip()
    results = {}
    try:
        for w, h in sizes:
            for r in range(args.runs):
                for prog in programs:
                    res = run(prog, args.game, w, h, "anim", 1)
                    results.setdefault((prog, w, h), {}).setdefault("first", []).append(res)
                    print(f"first {prog} {w}x{h} #{r}: {res['first_ms']} ms", file=sys.stderr)
            for r in range(args.anim_runs):
                for prog in programs:
                    res = run(prog, args.game, w, h, "anim", 10, cpu_window=(2, 8))
                    res["figures"] = frame_figures(res.pop("frames"))
                    results[(prog, w, h)].setdefault("anim", []).append(res)
                    print(f"anim {prog} {w}x{h} #{r}: {res['cpu']:.0f} % {res['figures']}",
                          file=sys.stderr)
            for prog in games if args.playthrough else []:
                # The game plays itself from the title to the crown: every stage change.
                res = run(prog, args.game, w, h, "play", 0)
                res["figures"] = frame_figures(res.pop("frames"), 0, float("inf"))
                results[(prog, w, h)]["play"] = [res]
                print(f"play {prog} {w}x{h}: {res['figures']} peak {res['peak_mb']:.0f} MB",
                      file=sys.stderr)
        w, h = sizes[-1]
        for prog in programs:
            if prog in games:
                res = run(prog, args.game, w, h, "still", 18, cpu_window=(12, 17))
            else:
                res = run(prog, args.game, w, h, "still", 8, cpu_window=(2, 7))
            res.pop("frames")
            results[(prog, w, h)]["still"] = [res]
            print(f"still {prog} {w}x{h}: {res['cpu']:.2f} %", file=sys.stderr)
    finally:
        xvfb.terminate()
        xvfb.wait()

    table = report(results, programs, sizes)
    if CORES:
        table = f"Every run held to {len(CORES)} cores (taskset -c {','.join(map(str, CORES))}).\n\n" + table
    print(table)
    os.makedirs(os.path.dirname(args.out), exist_ok=True)
    with open(args.out, "w") as f:
        f.write(table)
    with open(os.path.splitext(args.out)[0] + ".json", "w") as f:
        json.dump({f"{p} {w}x{h}": v for (p, w, h), v in results.items()}, f, indent=1)


def report(results, programs, sizes):
    def fmt(v, digits=0):
        return "—" if v is None else f"{v:.{digits}f}"

    lines = ["| | " + " | ".join(programs) + " |", "|---" * (len(programs) + 1) + "|"]

    def row(label, value):
        lines.append(f"| {label} | " + " | ".join(value(p) for p in programs) + " |")

    for w, h in sizes:
        def first(p):
            return median(r["first_ms"] for r in results[(p, w, h)]["first"])

        def anim(p, key):
            runs = results[(p, w, h)].get("anim", [])
            if key in ("cpu", "peak_mb"):
                return median(r[key] for r in runs)
            return median(r["figures"][key] for r in runs if r["figures"])

        row(f"{w} × {h}: exec → first frame, ms", lambda p: fmt(first(p)))
        row(f"{w} × {h}: peak memory over 10 s, MB", lambda p: fmt(anim(p, "peak_mb")))
        row(f"{w} × {h}: CPU while animating, % of a core", lambda p: fmt(anim(p, "cpu")))
        row(f"{w} × {h}: frame interval p50 / p99 / worst, ms",
            lambda p: " / ".join(fmt(anim(p, k), 1) for k in ("p50", "p99", "worst")))
        row(f"{w} × {h}: frames whose work passed 33 ms (of about 255), worst work ms",
            lambda p: f"{fmt(anim(p, 'over33'))}, {fmt(anim(p, 'max_work'), 1)}")

        def play(p):
            runs = results[(p, w, h)].get("play")
            if not runs or not runs[0]["figures"]:
                return "—"
            f = runs[0]["figures"]
            return (f"{f['over33_moving']} while animating, worst {f['max_work_moving']:.1f} ms; "
                    f"{f['over33']} of {f['frames']} in all, worst {f['max_work']:.1f} ms; "
                    f"peak {runs[0]['peak_mb']:.0f} MB")

        if any(results[(p, w, h)].get("play") for p in programs):
            row(f"{w} × {h}: a whole playthrough: frames whose work passed 33 ms while animating "
                "(the frame before shown within 50 ms), and in all; peak memory", play)
    w, h = sizes[-1]
    row(f"{w} × {h}: still screen, % of a core",
        lambda p: fmt(median(r["cpu"] for r in results[(p, w, h)].get("still", [])), 2))
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    main()
