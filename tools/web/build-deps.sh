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
# Needs: emscripten, dpkg-dev and deb-src entries for Debian's archive (tools/setup-deps.sh web).
# SS_WEB_DEPS_CACHE overrides the cache folder; SS_WEB_JOBS the parallel jobs (default 8).
set -euo pipefail

sources=(libsdl2 freetype libsdl2-image libsdl2-ttf libsdl2-mixer)
cache="${SS_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/starlight-salon/web-deps}"
jobs="${SS_WEB_JOBS:-8}"
say() { echo "build-deps: $*" >&2; }

# The exact source versions apt would fetch, one .dsc name each.
versions=()
for s in "${sources[@]}"; do
  dsc=$(apt-get source --print-uris -qq "$s" 2>/dev/null | awk '$2 ~ /\.dsc$/ {print $2; exit}')
  [[ -n "$dsc" ]] || { say "no source package $s: are deb-src entries set up (tools/setup-deps.sh web)?"; exit 1; }
  versions+=("$dsc")
done
emcc_version=$(emcc --version 2>/dev/null | head -n1)
key=$( (printf '%s\n' "${versions[@]}" "$emcc_version"; cat "${BASH_SOURCE[0]}") | sha256sum | cut -c1-16)
prefix="$cache/$key"
if [[ -f "$prefix/.complete" ]]; then
  echo "$prefix"
  exit 0
fi

say "building ${versions[*]} into $prefix"
mkdir -p "$cache"
work=$(mktemp -d "$cache/work.XXXXXX")
trap 'rm -rf "$work"' EXIT
stage="$work/prefix"
mkdir -p "$stage"

fetch() {  # source package -> its unpacked folder
  (cd "$work" && apt-get source -qq "$1" >/dev/null 2>"$work/$1.apt.log") ||
    { cat "$work/$1.apt.log" >&2; say "apt-get source $1 failed"; exit 1; }
  find "$work" -maxdepth 1 -type d -name "$1-[0-9]*" | head -n1
}

build() {  # source folder, then CMake options
  local src="$1"; shift
  local dir="$work/build-$(basename "$src")"
  emcmake cmake -S "$src" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage" \
    -DCMAKE_FIND_ROOT_PATH="$stage" -DCMAKE_PREFIX_PATH="$stage" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" "$@" >"$dir.log" 2>&1 &&
    cmake --build "$dir" -j"$jobs" >>"$dir.log" 2>&1 &&
    cmake --install "$dir" >>"$dir.log" 2>&1 ||
    { tail -n 40 "$dir.log" >&2; say "building $(basename "$src") failed (log above)"; exit 1; }
}

sdl=$(fetch libsdl2)
build "$sdl" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF

freetype=$(fetch freetype)
build "$freetype" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

image=$(fetch libsdl2-image)
build "$image" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_SVG=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
  -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF \
  -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF

ttf=$(fetch libsdl2-ttf)
build "$ttf" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF

mixer=$(fetch libsdl2-mixer)
build "$mixer" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_VORBIS=STB \
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_CMD=OFF

printf '%s\n' "${versions[@]}" >"$stage/versions.txt"
touch "$stage/.complete"
rm -rf "$prefix"
mv "$stage" "$prefix"
say "done"
echo "$prefix"
