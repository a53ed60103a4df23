#!/usr/bin/env bash
# Builds SDL2_image and SDL2_mixer for this machine from Debian's own source packages (the
# versions Debian ships), as static libraries against Debian's libsdl2-dev, into a cache outside
# the clone, and prints the folder they are installed in (its include/ and lib/). The folder's
# name comes from the source packages' versions, the compiler, the SDL2 headers and the scripts,
# so a second run finds it and builds nothing.
#
# Debian's own builds of the two link every codec they know (libtiff, libwebp; FluidSynth,
# FLAC, mpg123, Opus, modplug, JACK...), all loaded at start. These hold only what the game
# uses: PNG through libpng and JPEG through libjpeg, linked, and SVG through the bundled
# nanosvg; Ogg Vorbis through the bundled stb_vorbis, and WAV.
#
# Needs: g++, cmake, libsdl2-dev, libpng-dev, libjpeg-dev, dpkg-dev and deb-src entries for
# Debian's archive (tools/setup-deps.sh build); the fetching and the cache are
# tools/source-deps.sh's, shared with tools/web/build-deps.sh.
# SS_NATIVE_DEPS_CACHE overrides the cache folder; SS_NATIVE_JOBS the parallel jobs (default 4).
set -euo pipefail

deps_name=native-deps
sources=(libsdl2-image libsdl2-mixer)
cache="${SS_NATIVE_DEPS_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/starlight-salon/native-deps}"
jobs="${SS_NATIVE_JOBS:-4}"
toolchain=$( (cc --version | head -n1; dpkg-query -W -f='${Package} ${Version}\n' libsdl2-dev) 2>/dev/null)
configure=(cmake)
source "$(dirname "${BASH_SOURCE[0]}")/source-deps.sh"
deps_begin

image=$(deps_fetch libsdl2-image)
deps_build "$image" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF "${deps_image_formats[@]}"

mixer=$(deps_fetch libsdl2-mixer)
deps_build "$mixer" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  "${deps_mixer_formats[@]}"

deps_finish
