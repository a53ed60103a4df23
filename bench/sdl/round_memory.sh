#!/usr/bin/env bash
# Resident memory over whole autoplays in a window under Xvfb, on SDL's software renderer:
# prints, for the intro with the first round and for each further round, the highest resident
# set seen (sampled every 0.2 s) and the process's peak so far (VmHWM, which also catches what
# is held for less than a sample), then the peak of the run. Memory must stay flat over rounds.
# Usage: [SS_SIZE=WxH] bench/sdl/round_memory.sh [GAME_BINARY [ROUNDS [SEED]]]
# (hold the cores with taskset: `taskset -c 0-3 bench/sdl/round_memory.sh ...`)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
game=${1:-$root/build-rel/src/app/starlight-salon}
rounds=${2:-4}
seed=${3:-1}
size=${SS_SIZE:-1280x800}
source "$root/bench/sdl/xvfb.sh"
SDL_RENDER_DRIVER=software \
  "$game" --size "$size" --autoplay "$seed" --rounds "$rounds" >"$work/log" 2>&1 &
pid=$!
while kill -0 "$pid" 2>/dev/null; do
  done_rounds=$(grep -c "round [0-9]* done" "$work/log" 2>/dev/null || true)
  awk -v r="$done_rounds" '/VmRSS/{rss=$2} /VmHWM/{hwm=$2} END{if (rss) print r, rss, hwm}' \
    "/proc/$pid/status" 2>/dev/null >>"$work/samples" || true
  sleep 0.2
done
wait "$pid" || { tail -20 "$work/log"; exit 1; }
awk -v rounds="$rounds" '{ if ($2 > top[$1]) top[$1] = $2; hwm[$1] = $3 }
  END { for (r = 0; r < rounds; r++) if (r in top)
          printf "round %d: resident at most %.1f MB, peak so far %.1f MB\n", r + 1, top[r] / 1024, hwm[r] / 1024 }' \
  "$work/samples"
grep -E "frames: round" "$work/log" | sed 's/^INFO: //'
