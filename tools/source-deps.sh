# Building libraries from Debian's own source packages with CMake, into a cache outside the
# clone. Sourced by tools/web/build-deps.sh (for the browser) and tools/native-deps.sh (for this
# machine), which set, before they call deps_begin:
#   deps_name   the name their messages start with
#   sources     the source packages, in the order they are built
#   cache       the cache folder
#   jobs        parallel jobs
#   toolchain   what else the result depends on (the compiler's version, the headers built
#               against), one line each
#   configure   the CMake command (cmake, or emcmake cmake)
# deps_begin names the result from the packages' exact versions, the toolchain and both scripts:
# when that folder is complete it prints it and the script ends there, building nothing.
# Otherwise deps_fetch and deps_build fill a staging folder, and deps_finish puts it in place
# and prints it. Needs dpkg-dev and deb-src entries for Debian's archive (tools/setup-deps.sh).

# What the game asks of SDL_image and SDL_mixer, the same on every platform: PNG, JPEG and SVG
# (its bundled nanosvg); Ogg Vorbis (its bundled stb_vorbis) and WAV. Nothing else is built in.
deps_image_formats=(-DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_SVG=ON
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF
  -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF
  -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF)
deps_mixer_formats=(-DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON -DSDL2MIXER_OPUS=OFF
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF
  -DSDL2MIXER_CMD=OFF)

deps_say() { echo "$deps_name: $*" >&2; }

deps_begin() {
  local s dsc uris
  uris=$(apt-get source --print-uris -qq "${sources[@]}" 2>/dev/null || true)
  deps_versions=()
  for s in "${sources[@]}"; do
    dsc=$(awk -v p="${s}_" '$2 ~ /\.dsc$/ && index($2, p) == 1 {print $2; exit}' <<<"$uris")
    [[ -n "$dsc" ]] || { deps_say "no source package $s: are deb-src entries set up (tools/setup-deps.sh)?"; exit 1; }
    deps_versions+=("$dsc")
  done
  local key
  key=$( (printf '%s\n' "${deps_versions[@]}" "$toolchain"; cat "$0" "${BASH_SOURCE[0]}") |
    sha256sum | cut -c1-16)
  deps_prefix="$cache/$key"
  if [[ -f "$deps_prefix/.complete" ]]; then
    echo "$deps_prefix"
    exit 0
  fi
  deps_say "building ${deps_versions[*]} into $deps_prefix"
  mkdir -p "$cache"
  deps_work=$(mktemp -d "$cache/work.XXXXXX")
  trap 'rm -rf "$deps_work"' EXIT
  stage="$deps_work/prefix"
  mkdir -p "$stage"
}

deps_fetch() {  # source package -> its unpacked folder
  (cd "$deps_work" && apt-get source -qq "$1" >/dev/null 2>"$deps_work/$1.apt.log") ||
    { cat "$deps_work/$1.apt.log" >&2; deps_say "apt-get source $1 failed"; exit 1; }
  find "$deps_work" -maxdepth 1 -type d -name "$1-[0-9]*" | head -n1
}

deps_build() {  # source folder, then CMake options
  local src="$1"; shift
  local dir="$deps_work/build-$(basename "$src")"
  "${configure[@]}" -S "$src" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage" \
    -DCMAKE_FIND_ROOT_PATH="$stage" -DCMAKE_PREFIX_PATH="$stage" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" "$@" >"$dir.log" 2>&1 &&
    cmake --build "$dir" -j"$jobs" >>"$dir.log" 2>&1 &&
    cmake --install "$dir" >>"$dir.log" 2>&1 ||
    { tail -n 40 "$dir.log" >&2; deps_say "building $(basename "$src") failed (log above)"; exit 1; }
}

deps_finish() {
  printf '%s\n' "${deps_versions[@]}" >"$stage/versions.txt"
  touch "$stage/.complete"
  rm -rf "$deps_prefix"
  mv "$stage" "$deps_prefix"
  deps_say "done"
  echo "$deps_prefix"
}
