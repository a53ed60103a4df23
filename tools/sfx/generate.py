#!/usr/bin/env python3
"""Writes assets/sfx/ (the game's sound effects) from the recipes below.

    python3 tools/sfx/generate.py          rewrite assets/sfx/
    python3 tools/sfx/generate.py --check  exit 1 naming every file that differs

Each effect is synthesised here (Python's standard library, a seeded random stream), written
as 16-bit mono WAV at 22050 Hz and encoded with oggenc under a fixed serial number, so the
same recipe always gives the same bytes. Every effect is checked as it is made: it starts and
ends in silence (faded, no click), stays under its peak, and its loudness sits in a band
around the music's. assets/sfx/sounds.json is the library's table of effects.

Needs: python3, oggenc (vorbis-tools).
"""

import argparse
import json
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from generated_files import check_or_write  # noqa: E402

RATE = 22050
SERIAL = 20261225  # oggenc's stream serial: fixed, so a rebuild is byte-identical
QUALITY = "3"
SFX_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                        "assets", "sfx"))
TABLE = "sounds.json"
# The music's RMS is about -17.6 dBFS and its peaks reach -1.3 dBFS: effects sit a few dB
# under it, so they answer a touch without covering the tune, and the mix seldom reaches
# full scale. RMS is taken over the loud part of each effect (the samples
# within 20 dB of its peak), so a short tap and a long hiss are judged alike.
PEAK_MAX_DB = -3.0
RMS_BAND_DB = (-26.0, -14.0)
EDGE_MAX = 0.002  # the first and last samples: silence, give or take


# ---- building blocks ---------------------------------------------------------------------

def n(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * n(seconds)


def noise(rng, seconds):
    return [rng.uniform(-1.0, 1.0) for _ in range(n(seconds))]


def tone(seconds, freq, phase=0.0, vibrato=0.0, vib_rate=5.5):
    """A sine whose frequency is a number or a function of time (Hz)."""
    out, ph = [], phase
    f = freq if callable(freq) else (lambda t: freq)
    for i in range(n(seconds)):
        t = i / RATE
        hz = f(t) * (1 + vibrato * math.sin(2 * math.pi * vib_rate * t))
        ph += 2 * math.pi * hz / RATE
        out.append(math.sin(ph))
    return out


def brass(seconds, freq, partials=7, vibrato=0.004):
    """A bright tone: harmonics falling off as 1/k, with a little vibrato."""
    out = [0.0] * n(seconds)
    for k in range(1, partials + 1):
        part = tone(seconds, freq * k, phase=0.3 * k, vibrato=vibrato)
        for i, v in enumerate(part):
            out[i] += v / k
    return scale(out, 0.55)


def envelope(samples, attack, release, shape=1.0):
    """Raised-cosine attack and release in seconds; `shape` > 1 makes the release steeper."""
    out = list(samples)
    a, r = max(1, n(attack)), max(1, n(release))
    for i in range(min(a, len(out))):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
    for j in range(min(r, len(out))):
        out[len(out) - 1 - j] *= (0.5 - 0.5 * math.cos(math.pi * j / r)) ** shape
    out[0] = 0.0
    out[-1] = 0.0
    return out


def decay(samples, seconds):
    """Exponential decay with the given time constant."""
    return [v * math.exp(-i / (seconds * RATE)) for i, v in enumerate(samples)]


def swell(samples, peak_at):
    """Rises to full at `peak_at` (0..1 of the length) and falls away, smoothly."""
    m = len(samples)
    out = []
    for i, v in enumerate(samples):
        x = i / max(1, m - 1)
        g = math.sin(math.pi / 2 * x / peak_at) if x < peak_at else \
            math.cos(math.pi / 2 * (x - peak_at) / (1 - peak_at))
        out.append(v * g * g)
    return out


def lowpass(samples, cutoff):
    if callable(cutoff):
        out, y = [], 0.0
        for i, v in enumerate(samples):
            k = 1 - math.exp(-2 * math.pi * cutoff(i / RATE) / RATE)
            y += k * (v - y)
            out.append(y)
        return out
    k = 1 - math.exp(-2 * math.pi * cutoff / RATE)
    out, y = [], 0.0
    for v in samples:
        y += k * (v - y)
        out.append(y)
    return out


def highpass(samples, cutoff):
    low = lowpass(samples, cutoff)
    return [a - b for a, b in zip(samples, low)]


def bandpass(samples, centre, q=2.0):
    """A resonant band-pass (RBJ biquad); `centre` may be a function of time."""
    out = []
    x1 = x2 = y1 = y2 = 0.0
    for i, x in enumerate(samples):
        f = centre(i / RATE) if callable(centre) else centre
        w = 2 * math.pi * min(f, RATE * 0.45) / RATE
        alpha = math.sin(w) / (2 * q)
        b0, b2 = alpha, -alpha
        a0, a1, a2 = 1 + alpha, -2 * math.cos(w), 1 - alpha
        y = (b0 * x + b2 * x2 - a1 * y1 - a2 * y2) / a0
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def mix(*tracks, at=None):
    """Sums tracks; `at` gives each one's start in seconds."""
    at = at or [0.0] * len(tracks)
    length = max(n(s) + len(t) for t, s in zip(tracks, at))
    out = [0.0] * length
    for t, s in zip(tracks, at):
        o = n(s)
        for i, v in enumerate(t):
            out[o + i] += v
    return out


def scale(samples, gain):
    return [v * gain for v in samples]


def normalise(samples, peak_db):
    peak = max(abs(v) for v in samples) or 1.0
    return scale(samples, 10 ** (peak_db / 20) / peak)


# ---- the effects -------------------------------------------------------------------------

def tap(rng):
    """A soft tap on a control: a short wooden tick."""
    body = decay(tone(0.06, 1250), 0.012)
    knock = decay(lowpass(noise(rng, 0.06), 3000), 0.006)
    return envelope(mix(scale(body, 0.8), scale(knock, 0.5)), 0.002, 0.02)


def squish(rng):
    """Cream squeezed from its tube: a wet, falling blob."""
    blob = tone(0.26, lambda t: 330 - 700 * t, vibrato=0.08, vib_rate=31)
    wet = bandpass(noise(rng, 0.26), lambda t: 1400 - 2600 * t, q=3)
    return envelope(swell(mix(scale(blob, 0.7), scale(wet, 2.5)), 0.25), 0.006, 0.08)


def brush(rng):
    """A brush stroke over the skin: a soft, airy sweep."""
    air = bandpass(noise(rng, 0.2), lambda t: 2600 + 6000 * t, q=1.2)
    return envelope(swell(air, 0.4), 0.01, 0.06)


def water(rng):
    """The shower's spray: a hiss with droplets in it."""
    spray = highpass(lowpass(noise(rng, 0.5), 7000), 900)
    drops = [0.0] * n(0.5)
    for _ in range(26):
        start = rng.uniform(0.0, 0.42)
        drop = decay(tone(0.05, rng.uniform(900, 2200) * 1.0), 0.008)
        o = n(start)
        for i, v in enumerate(drop):
            if o + i < len(drops):
                drops[o + i] += v * 0.35
    return envelope(swell(mix(scale(spray, 0.6), drops), 0.3), 0.02, 0.15)


def towel(rng):
    """A towel patted and rubbed: two soft, muffled strokes."""
    def stroke(seconds):
        return swell(bandpass(noise(rng, seconds), 700, q=0.8), 0.35)
    return envelope(mix(stroke(0.2), scale(stroke(0.24), 0.85), at=[0.0, 0.2]), 0.01, 0.05)


def cucumbers(rng):
    """Two cucumber slices laid on: crisp, juicy ticks."""
    def slice_(pitch):
        crack = decay(bandpass(noise(rng, 0.09), 3200, q=2), 0.012)
        body = decay(tone(0.09, pitch), 0.02)
        return mix(scale(crack, 3.0), scale(body, 0.5))
    return envelope(mix(slice_(760), slice_(880), at=[0.0, 0.15]), 0.002, 0.04)


def steam(rng):
    """Steam rising: a slow, breathy hiss."""
    hiss = bandpass(noise(rng, 0.95), lambda t: 3000 + 1500 * math.sin(2.2 * t), q=0.7)
    return envelope(swell(hiss, 0.3), 0.08, 0.35)


def chime(rng):
    """The sparkle of a finished step: two bell notes, A6 then D7 (the music is in D major)."""
    def bell(freq, seconds):
        parts = [(1.0, 1.0, 0.35), (2.76, 0.35, 0.18), (5.4, 0.18, 0.09)]
        out = [0.0] * n(seconds)
        for ratio, amp, tau in parts:
            for i, v in enumerate(decay(tone(seconds, freq * ratio), tau)):
                out[i] += v * amp
        return out
    return envelope(mix(bell(1760.0, 0.55), scale(bell(2349.3, 0.6), 0.8), at=[0.0, 0.09]),
                    0.002, 0.12)


def whoosh(rng):
    """An item flying to the model: air rushing past, rising then falling in pitch."""
    air = bandpass(noise(rng, 0.38), lambda t: 500 + 2400 * math.sin(math.pi * t / 0.38), q=1.5)
    return envelope(swell(air, 0.55), 0.02, 0.08)


def land(rng):
    """The item settling on the model: a soft, cloth-muffled thump."""
    thump = decay(tone(0.16, lambda t: 150 - 250 * t), 0.04)
    cloth = decay(lowpass(noise(rng, 0.16), 1200), 0.03)
    return envelope(mix(thump, scale(cloth, 0.6)), 0.003, 0.05)


def pop(rng):
    """A cosmetic picked: a round, bubbly pop."""
    bubble = decay(tone(0.1, lambda t: 420 + 5200 * t), 0.025)
    return envelope(bubble, 0.002, 0.03)


def lid(rng):
    """A make-up case opening: the catch clicks, the lid swings up and taps."""
    catch = decay(bandpass(noise(rng, 0.04), 4200, q=3), 0.005)
    swing = swell(bandpass(noise(rng, 0.12), lambda t: 900 + 4000 * t, q=2), 0.6)
    knock = decay(tone(0.07, 520), 0.015)
    return envelope(mix(scale(catch, 4.0), scale(swing, 0.7), knock, at=[0.0, 0.03, 0.15]),
                    0.002, 0.04)


def fanfare(rng):
    """The crown: a short brass call in D major, D5 F#5 A5 and a held D6 over its chord."""
    d5, fs5, a5, d6 = 587.33, 739.99, 880.0, 1174.66
    def note(freq, seconds, hold=0.5):
        return envelope(brass(seconds, freq), 0.015, seconds * hold)
    call = mix(note(d5, 0.16), note(fs5, 0.16), note(a5, 0.16), note(d6, 0.95, 0.7),
               at=[0.0, 0.15, 0.30, 0.45])
    chord = mix(scale(note(d5, 0.95, 0.7), 0.45), scale(note(a5, 0.95, 0.7), 0.35),
                at=[0.45, 0.45])
    shimmer = decay(bandpass(noise(rng, 0.9), 7000, q=2), 0.25)
    return envelope(mix(call, chord, scale(shimmer, 0.4), at=[0.0, 0.0, 0.45]), 0.004, 0.2)


# name -> (recipe, peak dBFS). The names are the ones the game plays (assets/sfx/NAME.ogg).
EFFECTS = {
    "tap": (tap, -12.0),
    "squish": (squish, -10.0),
    "brush": (brush, -11.0),
    "water": (water, -11.0),
    "towel": (towel, -10.0),
    "cucumbers": (cucumbers, -10.0),
    "steam": (steam, -11.0),
    "chime": (chime, -11.0),
    "whoosh": (whoosh, -10.0),
    "land": (land, -12.0),
    "pop": (pop, -12.0),
    "lid": (lid, -11.0),
    "fanfare": (fanfare, -8.5),
}


# ---- checks and files --------------------------------------------------------------------

def levels(samples):
    peak = max(abs(v) for v in samples)
    loud = [v for v in samples if abs(v) >= peak * 0.1]
    rms = math.sqrt(sum(v * v for v in loud) / len(loud))
    return 20 * math.log10(peak), 20 * math.log10(rms)


def render(name):
    recipe, peak_db = EFFECTS[name]
    # One stream per effect, seeded by its name: changing one recipe leaves the others alone.
    rng = random.Random(name)
    samples = normalise(recipe(rng), peak_db)
    pcm = [max(-32767, min(32767, int(round(v * 32767)))) for v in samples]
    faults = []
    peak, rms = levels(samples)
    if peak > PEAK_MAX_DB + 0.01:
        faults.append(f"peak {peak:.1f} dBFS over {PEAK_MAX_DB}")
    if not RMS_BAND_DB[0] <= rms <= RMS_BAND_DB[1]:
        faults.append(f"RMS {rms:.1f} dBFS outside {RMS_BAND_DB}")
    edge = EDGE_MAX * 32767
    if abs(pcm[0]) > edge or abs(pcm[-1]) > edge:
        faults.append("does not start and end in silence")
    if len(pcm) > n(2.0):
        faults.append(f"{len(pcm) / RATE:.2f} s long: effects stay under 2 s")
    return pcm, faults, (peak, rms)


def wav_bytes(pcm):
    data = struct.pack(f"<{len(pcm)}h", *pcm)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    fmt = b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
    return header + fmt + b"data" + struct.pack("<I", len(data)) + data


def encode(pcm, tmp, name):
    wav = os.path.join(tmp, name + ".wav")
    ogg = os.path.join(tmp, name + ".ogg")
    with open(wav, "wb") as f:
        f.write(wav_bytes(pcm))
    subprocess.run(["oggenc", "-Q", "-q", QUALITY, "-s", str(SERIAL), "--discard-comments",
                    "-o", ogg, wav], check=True)
    with open(ogg, "rb") as f:
        return f.read()


def build(verbose=False):
    if not shutil.which("oggenc"):
        sys.exit("oggenc is missing: install vorbis-tools (tools/setup-deps.sh test does)")
    made, faults = {}, []
    with tempfile.TemporaryDirectory() as tmp:
        for name in EFFECTS:
            pcm, bad, (peak, rms) = render(name)
            faults += [f"{name}: {b}" for b in bad]
            made[name + ".ogg"] = encode(pcm, tmp, name)
            if verbose:
                print(f"{name:10s} {len(pcm) / RATE:5.2f} s  peak {peak:6.1f} dBFS  "
                      f"RMS {rms:6.1f} dBFS  {len(made[name + '.ogg'])} bytes")
    table = {"effects": {name: name + ".ogg" for name in EFFECTS}}
    made[TABLE] = (json.dumps(table, indent=1, sort_keys=True) + "\n").encode()
    return made, faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="compare with the committed files instead of writing")
    parser.add_argument("--out", default=SFX_DIR, help="the effects folder (assets/sfx)")
    args = parser.parse_args()
    made, faults = build(verbose=not args.check)
    for f in faults:
        print(f"fault: {f}")
    if faults:
        return 1
    have = {}
    if os.path.isdir(args.out):
        for p in os.listdir(args.out):
            with open(os.path.join(args.out, p), "rb") as f:
                have[p] = f.read()
    status = check_or_write(made, have, args.out, "assets/sfx/", "assets/sfx is",
                            "python3 tools/sfx/generate.py", args.check)
    if args.check or status:
        return status
    total = sum(len(d) for d in made.values())
    print(f"wrote {len(made)} files to {args.out} ({total} bytes)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
