#!/usr/bin/env python3
"""The browser build plays the same game as the native one: an autoplay round with a seed,
headless, under node and natively, gives the same stages, picks and crown.

Usage: autoplay_compare.py NODE GAME_JS NATIVE_BINARY SEED
(GAME_JS beside its .wasm and .data)
Compares every log line but those that tell of the machine: where the art was read from,
remote content (the network differs) and CPU time."""
import os
import re
import subprocess
import sys

node, game_js, native, seed = sys.argv[1:5]
args = ["--headless", "--autoplay", seed, "--rounds", "1"]


def play(command, cwd=None):
    p = subprocess.run(command + args, capture_output=True, text=True, timeout=900, cwd=cwd)
    lines = [l[5:] for l in p.stderr.splitlines() if l.startswith("log: ")]
    kept = [re.sub(r", CPU \d+ ms", "", l) for l in lines
            if not l.startswith(("art: ", "remote content: "))]
    return p.returncode, kept, p.stderr


failures = []
# The loader reads starlight-salon.data from the folder it runs in.
game_js = os.path.abspath(game_js)
web_status, web, web_err = play([node, "--no-experimental-fetch", game_js], os.path.dirname(game_js))
native_status, ours, _ = play([native])
if web_status != 0:
    failures.append(f"the web build's run ended with status {web_status}:\n{web_err[-3000:]}")
if native_status != 0:
    failures.append(f"the native run ended with status {native_status}")
crowns = [l for l in web if l.startswith("autoplay: the crown is on model")]
if len(crowns) != 1:
    failures.append(f"the web build's round reached one crown, got {crowns}")
if web != ours:
    for i, (a, b) in enumerate(zip(web, ours)):
        if a != b:
            failures.append(f"line {i + 1} differs: web {a!r}, native {b!r}")
            break
    else:
        failures.append(f"the web build logged {len(web)} lines, the native one {len(ours)}")

for f in failures:
    print("FAIL:", f)
print(f"seed {seed}: {len(web)} lines, {crowns[0] if crowns else 'no crown'}")
sys.exit(1 if failures else 0)
