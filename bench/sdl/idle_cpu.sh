#!/usr/bin/env bash
# CPU used by the game showing a still screen in a window: starts it under Xvfb, lets it
# settle (12 s by default: the intro runs for 10 s before the still title screen), then reads
# its CPU time from /proc over the next 5 s.
# Usage: [SS_IDLE_SETTLE=S] bench/sdl/idle_cpu.sh [GAME_BINARY] [game options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
game=${1:-$root/build-sdl/src/app/starlight-salon}
shift || true
export SS_IDLE_GAME=$game
export SS_IDLE_SETTLE=${SS_IDLE_SETTLE:-12}
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  "$SS_IDLE_GAME" --quit-after $(( (SS_IDLE_SETTLE + 6) * 1000 )) "$@" 2>/dev/null &
  pid=$!
  ticks() { awk "{print \$14 + \$15}" /proc/$pid/stat; }
  sleep "$SS_IDLE_SETTLE"
  t0=$(ticks)
  sleep 5
  t1=$(ticks)
  hz=$(getconf CLK_TCK)
  wait $pid
  awk -v d=$((t1 - t0)) -v hz="$hz" \
    "BEGIN { printf \"idle CPU over 5 s: %.2f %% of a core (%d ticks of 1/%d s)\n\", 100 * d / hz / 5, d, hz }"
' idle "$@"
