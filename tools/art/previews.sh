#!/usr/bin/env bash
# Renders the art previews in docs/screens/ (needs rsvg-convert: apt-get install librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../.."
out=docs/screens
mkdir -p "$out"
pv() { python3 tools/art/preview.py "$@"; }
pv SplashScreen 1 "$out/title.png"
pv LevelSelection 1 "$out/level-selection.png"
pv Exit_page 1 "$out/exit-dialog.png" --over SplashScreen
for f in 30 150 301; do pv Symbol3copy3_1 "$f" "$out/intro-$(printf %03d "$f").png"; done
pv HouseBanner 1 "$out/house-banner.png" --size 320x50 --scale 2
pv HouseInterstitial 1 "$out/house-interstitial.png"
