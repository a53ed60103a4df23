#!/usr/bin/env bash
# Runs the game in a real window under Xvfb for a second (or QUIT_AFTER ms, replaying INPUT)
# and checks its screenshot.
# Usage: window_run.sh GAME PNG_CHECK OUT_DIR [WINDOW_SIZE [RENDERER [INPUT QUIT_AFTER]]]
# RENDERER, if given, is the SDL renderer the game must have drawn with.
set -euo pipefail
game=$1 check=$2 out=$3 size=${4:-1000x600} renderer=${5:-} input=${6:-} quit_after=${7:-1000}
mkdir -p "$out"
rm -f "$out/window.png"
replay=()
[[ -n "$input" ]] && replay=(--input "$input")
# SS_PRELOAD_GL_DRIVER (sanitizer builds): Mesa's driver, kept loaded in the game alone, so
# that the leak checker can name what it leaks. The sanitizer runtime must then let a
# library come before it.
launch=()
if [[ -n "${SS_PRELOAD_GL_DRIVER:-}" ]]; then
  launch=(env "LD_PRELOAD=$SS_PRELOAD_GL_DRIVER"
          "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")
fi
xvfb-run -a -s "-screen 0 1024x768x24" \
  "${launch[@]}" "$game" --size "$size" --quit-after "$quit_after" "${replay[@]}" \
  --screenshot "$out/window.png" 2>"$out/stderr.txt" ||
  { cat "$out/stderr.txt"; exit 1; }
grep -E "video:|run:" "$out/stderr.txt" || true
if [[ -n "$renderer" ]] && ! grep -q "video: .*, renderer $renderer," "$out/stderr.txt"; then
  echo "expected the $renderer renderer" >&2
  exit 1
fi
"$check" "$out/window.png" 200
