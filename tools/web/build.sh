#!/usr/bin/env bash
# Builds the browser version into build-web/dist/: the page (tools/web/page) and
# starlight-salon.js, .wasm and .data, a folder of static files any web host can serve.
# Installs what it needs first (tools/setup-deps.sh web). Prints the folder on its last line.
# Usage: tools/web/build.sh [--tests]
#   --tests: also the tests that run under node (ctest --test-dir build-web runs them);
#            SS_NATIVE_GAME=<native binary> adds the comparison of an autoplay with it.
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/setup-deps.sh web
deps=$(tools/web/build-deps.sh)
# Debian's emscripten runs its JavaScript tools with node and looks for acorn there.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
tests=OFF
[[ "${1:-}" == --tests ]] && tests=ON
options=(-DCMAKE_BUILD_TYPE="${SS_WEB_BUILD_TYPE:-Release}" -DSS_BUILD_TESTS="$tests"
  -DSS_BUILD_BENCH=OFF -DSS_WEB_DEPS="$deps")
[[ -n "${SS_NATIVE_GAME:-}" ]] && options+=(-DSS_NATIVE_GAME="$SS_NATIVE_GAME")
emcmake cmake -S . -B build-web "${options[@]}" >/dev/null
cmake --build build-web -j"${SS_WEB_JOBS:-8}" >&2
echo "$PWD/build-web/dist"
