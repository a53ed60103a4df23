#!/usr/bin/env bash
# Builds SDL2, SDL2_image, SDL2_ttf (with FreeType) and SDL2_mixer for the browser from Debian's
# own source packages, with emscripten, into a cache outside the clone, and prints the folder
# they are installed in (its include/ and lib/). The folder's name comes from the source
# packages' versions and this script, so a second run finds it and builds nothing.
#
# SDL_image decodes PNG and JPEG with its bundled stb_image and SVG with its bundled nanosvg;
# SDL_mixer plays Ogg Vorbis with its bundled stb_vorbis (and WAV): no other libraries.
# emscripten's own ports (-sUSE_SDL=2 and the like) download from the network and are not used.
#
# Needs: emscripten, dpkg-dev and deb-src entries for Debian's archive (tools/setup-deps.sh web);
# the fetching and the cache are tools/source-deps.sh's, shared with tools/native-deps.sh.
# SS_WEB_DEPS_CACHE overrides the cache folder; SS_WEB_JOBS the parallel jobs (default 8).
set -euo pipefail

deps_name=build-deps
sources=(libsdl2 freetype libsdl2-image libsdl2-ttf libsdl2-mixer)
cache="${SS_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/starlight-salon/web-deps}"
jobs="${SS_WEB_JOBS:-8}"
toolchain=$(emcc --version 2>/dev/null | head -n1)
configure=(emcmake cmake)
source "$(dirname "${BASH_SOURCE[0]}")/../source-deps.sh"
deps_begin

sdl=$(deps_fetch libsdl2)
deps_build "$sdl" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF

freetype=$(deps_fetch freetype)
deps_build "$freetype" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

image=$(deps_fetch libsdl2-image)
deps_build "$image" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
  "${deps_image_formats[@]}"

ttf=$(deps_fetch libsdl2-ttf)
deps_build "$ttf" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF

mixer=$(deps_fetch libsdl2-mixer)
deps_build "$mixer" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF "${deps_mixer_formats[@]}"

deps_finish
