#!/usr/bin/env bash
# Rebuild assets/music/bgmusic.ogg from tools/music/compose.py.
#
# Needs: python3, fluidsynth, fluid-soundfont-gm, sox, vorbis-tools (oggenc).
# All intermediate files live in a temporary directory; only the final .ogg is
# written into assets/music/.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
out="${1:-$repo/assets/music/bgmusic.ogg}"
sf2="${SF2:-/usr/share/sounds/sf2/FluidR3_GM.sf2}"
rate=44100
# Only report real sox failures (fluidsynth's float WAV header triggers a
# harmless warning).
export SOX_OPTS="-V1"
quality="${OGG_QUALITY:-4}"

for tool in python3 fluidsynth sox oggenc; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 1; }
done
[ -f "$sf2" ] || { echo "missing soundfont: $sf2" >&2; exit 1; }

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# 1. MIDI
python3 "$here/compose.py" "$tmp/loop.mid"

# Loop length in samples (the piece is an exact number of samples at 44.1 kHz).
loop_samples="$(python3 -c "import sys; print(round(float(sys.argv[1]) * $rate))" \
    "$(python3 "$here/compose.py" --loop-seconds)")"

# 2. Render (32-bit float so nothing clips before normalising).
fluidsynth -ni -q -g 0.6 -r "$rate" -O float -T wav -F "$tmp/full.wav" "$sf2" "$tmp/loop.mid" \
    >"$tmp/fluidsynth.log" 2>&1 || { cat "$tmp/fluidsynth.log" >&2; exit 1; }

# 3. Split at the loop point and fold the release/reverb tail back onto the
#    start, which is exactly what the start sounds like when it follows the end.
sox "$tmp/full.wav" "$tmp/body.wav" trim 0 "${loop_samples}s"
sox "$tmp/full.wav" "$tmp/tail.wav" trim "${loop_samples}s"
tail_samples="$(soxi -s "$tmp/tail.wav")"
if [ "$tail_samples" -ge "$loop_samples" ]; then
    echo "release tail longer than the loop" >&2; exit 1
fi
if [ "$tail_samples" -gt 0 ]; then
    sox -m -v 1 "$tmp/body.wav" -v 1 "$tmp/tail.wav" "$tmp/folded.wav"
else
    cp "$tmp/body.wav" "$tmp/folded.wav"
fi

# 4. Remove DC / sub-bass rumble without breaking the loop: filter three
#    back-to-back copies and keep the middle one, so the filter has settled and
#    the end flows into the start.
sox "$tmp/folded.wav" "$tmp/folded.wav" "$tmp/folded.wav" "$tmp/triple.wav"
sox "$tmp/triple.wav" "$tmp/filtered.wav" highpass 25 \
    trim "${loop_samples}s" "${loop_samples}s"

# 5. Normalise to -1 dBFS peak and convert to 16-bit (-R: repeatable dither,
#    so rebuilding gives a byte-identical file).
sox -R "$tmp/filtered.wav" -b 16 "$tmp/loop.wav" gain -n -1

got="$(soxi -s "$tmp/loop.wav")"
[ "$got" -eq "$loop_samples" ] || { echo "loop is $got samples, expected $loop_samples" >&2; exit 1; }

# 6. Encode.
mkdir -p "$(dirname "$out")"
oggenc -Q -q "$quality" -s 20240601 \
    -t "Starlight Salon (main loop)" -a "Starlight Salon team" \
    -o "$tmp/bgmusic.ogg" "$tmp/loop.wav"
mv "$tmp/bgmusic.ogg" "$out"

echo "wrote $out ($(soxi -d "$out"), $(stat -c %s "$out") bytes)"
