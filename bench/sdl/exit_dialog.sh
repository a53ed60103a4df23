#!/usr/bin/env bash
# What opening the exit dialog costs: the back key opens it three times on the title and three
# times in the level (search closes it), in a window under Xvfb on SDL's software renderer, by
# timed input. Prints each opening's first frame: its work, and how many pictures it made
# (SS_LOG_PICTURES=every logs every frame drawn; a build without it logs those that made some).
# Usage: [SS_SIZE=WxH] bench/sdl/exit_dialog.sh [GAME_BINARY]
# (hold the cores with taskset: `taskset -c 0,1 bench/sdl/exit_dialog.sh ...`)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
game=${1:-$root/build-rel/src/app/starlight-salon}
size=${SS_SIZE:-1920x1080}
source "$root/bench/sdl/xvfb.sh"
# Game times: the title is up by 11 s; PLAY (the middle of the stage) opens the level.
opens=(14000 20000 26000 38000 44000 50000)
{
  for t in "${opens[@]:0:3}"; do echo "$t key back"; echo "$((t + 1500)) key search"; done
  echo "30000 down 400 284"
  echo "30080 up 400 284"
  for t in "${opens[@]:3}"; do echo "$t key back"; echo "$((t + 1500)) key search"; done
} >"$work/input"
SDL_RENDER_DRIVER=software SS_LOG_PICTURES=every \
  "$game" --size "$size" --input "$work/input" --quit-after 54000 >"$work/log" 2>&1 ||
  { tail -20 "$work/log"; exit 1; }
# The first frame drawn after each back key.
awk -v list="${opens[*]}" '
  BEGIN { n = split(list, at, " ") }
  /pictures: .* made in the frame at game time/ { match($0, /game time [0-9]+/); t = substr($0, RSTART + 10, RLENGTH - 10) + 0
    for (i = 1; i <= n; i++) if (!(i in seen) && t >= at[i] && t < at[i] + 500) { seen[i] = 1; where = i <= 3 ? "title" : "level"
      sub(/^INFO: pictures: /, ""); printf "%s, opening %d: %s\n", where, (i - 1) % 3 + 1, $0 } }
  ' "$work/log"
grep -E "^INFO: frames: [0-9]" "$work/log" | sed 's/^INFO: //'
grep -q "Back key" "$work/log" || { echo "the back key never came: the input did not play" >&2; exit 1; }
