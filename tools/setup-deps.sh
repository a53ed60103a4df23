#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test, when they are missing, and
# builds the libraries it takes from Debian's source packages (deb-src entries for Debian's
# archive are added when there are none).
# Usage: tools/setup-deps.sh build|test|web
#   build: the native game, with SDL2_image and SDL2_mixer built with only the game's formats
#          into a cache (tools/native-deps.sh; without deb-src entries Debian's own are used);
#   test:  that, the test tools and everything of web;
#   web:   emscripten and node, and SDL2 and its libraries built for the browser into a cache
#          (tools/web/build-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-build}"

# Debian's libsdl2-image-dev and libsdl2-mixer-dev are what the build falls back on.
packages=(g++ cmake make pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libsdl2-mixer-dev nlohmann-json3-dev libcurl4-openssl-dev ca-certificates libpixman-1-dev
  dpkg-dev libpng-dev libjpeg-dev)
web_packages=(cmake make emscripten nodejs node-acorn dpkg-dev nlohmann-json3-dev googletest
  python3 ca-certificates)
case "$mode" in
  build) ;;
  # The sound effects' check encodes them again (oggenc); the web page's tests drive headless
  # Chromium through its DevTools and read its screenshots.
  test) packages+=(libgtest-dev libgmock-dev googletest libbenchmark-dev xvfb xauth python3
          vorbis-tools chromium chromium-driver python3-selenium python3-pil
          "${web_packages[@]}") ;;
  web) packages=("${web_packages[@]}") ;;
  *) echo "usage: $0 build|test|web" >&2; exit 2 ;;
esac

as_root=()
if [[ $(id -u) -ne 0 ]]; then
  as_root=(sudo)
fi
need_root() {
  if [[ ${#as_root[@]} -gt 0 ]] && ! command -v sudo >/dev/null; then
    echo "Need root or sudo to $*" >&2
    exit 1
  fi
}
apt_get() {
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"
}

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Installing: ${missing[*]}"
  need_root "install: ${missing[*]}"
  apt_get update -q
  apt_get install -y -q --no-install-recommends "${missing[@]}"
fi

# Some libraries are built from Debian's own sources: apt needs deb-src entries for the archive it
# installs from. Each deb entry of a Debian archive gets its deb-src twin, in a file of our own,
# unless some source entry exists already.
debian_sources() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -e "$f" && "$(basename "$f")" != starlight-salon-src.sources ]] || continue
    awk 'BEGIN { RS = ""; ORS = "\n" }
      {
        types = ""; uris = ""; rest = ""
        n = split($0, lines, "\n")
        for (i = 1; i <= n; i++) {
          l = lines[i]
          if (l ~ /^#/) continue
          if (tolower(l) ~ /^types:/) { types = l; continue }
          if (tolower(l) ~ /^uris:/) uris = l
          rest = rest l "\n"
        }
        if (types ~ /[ \t]deb([ \t]|$)/ && uris ~ /debian/) printf "Types: deb-src\n%s\n", rest
      }' "$f"
  done
}
debian_list_sources() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -e "$f" && "$(basename "$f")" != starlight-salon-src.list ]] || continue
    sed -n -E 's/^[[:space:]]*deb[[:space:]]+(.*debian.*)$/deb-src \1/p' "$f"
  done
}
add_deb_src() {
  apt-get source --print-uris -qq libsdl2 2>/dev/null | grep -q '\.dsc' && return 0
  local stanzas lines
  stanzas=$(debian_sources)
  lines=$(debian_list_sources)
  if [[ -z "$stanzas$lines" ]]; then
    echo "No Debian archive in apt's sources to take deb-src entries from" >&2
    return 1
  fi
  need_root "add deb-src entries to apt's sources"
  echo "Adding deb-src entries for Debian's archive"
  [[ -z "$stanzas" ]] || printf '%s\n' "$stanzas" |
    "${as_root[@]}" tee /etc/apt/sources.list.d/starlight-salon-src.sources >/dev/null || return 1
  [[ -z "$lines" ]] || printf '%s\n' "$lines" |
    "${as_root[@]}" tee /etc/apt/sources.list.d/starlight-salon-src.list >/dev/null || return 1
  apt_get update -q
}

if [[ "$mode" == build ]]; then
  # The game builds without its own SDL2_image and SDL2_mixer, only larger (cmake says so).
  if ! (add_deb_src) || ! tools/native-deps.sh >/dev/null; then
    echo "SDL2_image and SDL2_mixer could not be built from Debian's sources: Debian's own are used" >&2
  fi
  exit 0
fi
add_deb_src
[[ "$mode" == test ]] && tools/native-deps.sh >/dev/null
tools/web/build-deps.sh >/dev/null
