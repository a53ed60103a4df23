#!/usr/bin/env bash
# The resident set that SDL_image and SDL_mixer cost: bench/sdl/library_probe.c linked with
# Debian's shared SDL2_image and SDL2_mixer, with either one from tools/native-deps.sh, and with
# both from it; each run RUNS times (default 3), MB at exec and after the libraries are set up.
# Usage: bench/sdl/library_memory.sh [RUNS]   (hold a core with taskset)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
runs=${1:-3}
native=$("$root/tools/native-deps.sh")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
base="$(pkg-config --cflags --libs sdl2 SDL2_ttf)"
image="$native/lib/libSDL2_image.a $(pkg-config --libs libpng libjpeg)"
mixer="$native/lib/libSDL2_mixer.a -lm"
probe() {  # name, then what it links
  local name=$1; shift
  # shellcheck disable=SC2086
  cc -O2 "$root/bench/sdl/library_probe.c" -o "$work/$name" -I"$native/include/SDL2" $* $base
}
probe debian "$(pkg-config --libs SDL2_image SDL2_mixer)"
probe native-mixer "$mixer $(pkg-config --libs SDL2_image)"
probe native-image "$image $(pkg-config --libs SDL2_mixer)"
probe native-both "$image $mixer"
picture="$root/docs/screens/title.png"
music=$(ls "$root"/assets/music/*.ogg | head -n1)
for name in debian native-mixer native-image native-both; do
  printf '%-13s %3d libraries:' "$name" "$(ldd "$work/$name" | wc -l)"
  for _ in $(seq "$runs"); do
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$work/$name" "$picture" "$music" |
      awk '{ printf "  %.1f -> %.1f MB", $1 / 1024, $2 / 1024 }'
  done
  echo
done
