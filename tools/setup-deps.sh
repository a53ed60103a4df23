#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test, when they are missing.
# Usage: tools/setup-deps.sh build|test|web
#   build: the native game; test: that, the test tools and everything of web;
#   web: emscripten and node, deb-src entries for Debian's archive (when there are none), and
#        SDL2 and its libraries built for the browser into a cache (tools/web/build-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-build}"

packages=(g++ cmake make pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libsdl2-mixer-dev nlohmann-json3-dev libcurl4-openssl-dev ca-certificates libpixman-1-dev)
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
[[ "$mode" == build ]] && exit 0

# The browser's libraries are built from Debian's own sources: apt needs deb-src entries for the
# archive it installs from. Each deb entry of a Debian archive gets its deb-src twin, in a file
# of our own, unless some source entry exists already.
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
if ! apt-get source --print-uris -qq libsdl2 2>/dev/null | grep -q '\.dsc'; then
  stanzas=$(debian_sources)
  lines=$(debian_list_sources)
  if [[ -z "$stanzas$lines" ]]; then
    echo "No Debian archive in apt's sources to take deb-src entries from" >&2
    exit 1
  fi
  need_root "add deb-src entries to apt's sources"
  echo "Adding deb-src entries for Debian's archive"
  [[ -z "$stanzas" ]] || printf '%s\n' "$stanzas" |
    "${as_root[@]}" tee /etc/apt/sources.list.d/starlight-salon-src.sources >/dev/null
  [[ -z "$lines" ]] || printf '%s\n' "$lines" |
    "${as_root[@]}" tee /etc/apt/sources.list.d/starlight-salon-src.list >/dev/null
  apt_get update -q
fi

tools/web/build-deps.sh >/dev/null
