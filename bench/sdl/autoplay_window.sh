#!/usr/bin/env bash
# Frame work and peak memory over whole autoplays in a window under Xvfb, on SDL's software
# renderer: the game plays ROUNDS rounds from the title to the crown and back (about 140 s for
# the first, with the intro, and 130 s for each further one). Prints the game's frame lines
# (the intro, then each round: median, 99th percentile and worst work per frame) and the
# process's peak resident memory and CPU time.
# Usage: [SS_SIZE=WxH] bench/sdl/autoplay_window.sh [GAME_BINARY [ROUNDS [SEED]]]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
game=${1:-$root/build-rel/src/app/starlight-salon}
rounds=${2:-1}
seed=${3:-1}
size=${SS_SIZE:-1280x800}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
SDL_RENDER_DRIVER=software xvfb-run -a -s "-screen 0 1400x900x24" \
  /usr/bin/time -f "peak memory %M KB, CPU %U s user + %S s system, %e s" \
  "$game" --size "$size" --autoplay "$seed" --rounds "$rounds" >"$log" 2>&1 ||
  { tail -20 "$log"; exit 1; }
grep -E "video:|frames:|round [0-9]+ done|peak memory" "$log" | sed 's/^INFO: //'
