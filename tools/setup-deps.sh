#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test, when they are missing.
# Usage: tools/setup-deps.sh build|test
set -euo pipefail

packages=(g++ cmake make pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libsdl2-mixer-dev nlohmann-json3-dev libcurl4-openssl-dev ca-certificates libpixman-1-dev)
if [[ "${1:-build}" == test ]]; then
  packages+=(libgtest-dev libgmock-dev googletest libbenchmark-dev xvfb xauth python3)
  # The sound effects' check encodes them again (oggenc).
  packages+=(vorbis-tools)
  # The web page's tests: headless Chromium driven through its DevTools, screenshots read.
  packages+=(chromium chromium-driver python3-selenium python3-pil)
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
