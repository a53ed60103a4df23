#!/usr/bin/env python3
"""Compose the Starlight Salon background loop and write it as a Standard MIDI File.

The piece is a 16-bar pop loop in D major at 120 BPM (exactly 32 seconds):

  A (bars 1-8)   D  Bm  G  A  | D  Bm  G  A      vibraphone hook, light groove
  B (bars 9-16)  G  A  F#m Bm | Em7 A  G  A7     synth lead + vibes, fuller drums

Bar 16 ends on A7 with a drum fill, so the loop falls straight back into the
D chord of bar 1.  Every note ends at or before the loop point; the renderer's
release/reverb tail past that point is meant to be mixed back onto the start
(see build.sh), which makes the loop seamless.

Only the Python standard library is used and the output is fully deterministic.

Usage: compose.py OUTPUT.mid
"""

from __future__ import annotations

import struct
import sys

PPQ = 480                 # ticks per quarter note
BPM = 120
BEATS_PER_BAR = 4
BARS = 16
LOOP_TICKS = BARS * BEATS_PER_BAR * PPQ
# Extra silent time after the loop so the synth renders release/reverb tails.
TAIL_BEATS = 8            # 4 s at 120 BPM

# ---------------------------------------------------------------------------
# Pitch helpers

_NOTE_BASE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def pitch(name: str) -> int:
    """'C#5' -> MIDI note number (C4 = 60)."""
    letter = name[0]
    rest = name[1:]
    acc = 0
    while rest and rest[0] in "#b":
        acc += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    octave = int(rest)
    return 12 * (octave + 1) + _NOTE_BASE[letter] + acc


def phrase(text: str) -> list[tuple[int | None, float]]:
    """Parse 'A4:0.5 r:1 D5:1.5' into [(note or None, beats), ...]."""
    out: list[tuple[int | None, float]] = []
    for tok in text.split():
        name, dur = tok.split(":")
        out.append((None if name == "r" else pitch(name), float(dur)))
    return out


# ---------------------------------------------------------------------------
# Harmony: one chord per bar.  (root for bass, voicing for keys/pad)

CHORDS = {
    "D":   ("D2",  ["D4", "F#4", "A4"],        ["D3", "A3", "F#4"]),
    "Bm":  ("B1",  ["D4", "F#4", "B4"],        ["B2", "F#3", "D4"]),
    "G":   ("G1",  ["D4", "G4", "B4"],         ["G2", "D3", "B3"]),
    "A":   ("A1",  ["C#4", "E4", "A4"],        ["A2", "E3", "C#4"]),
    "F#m": ("F#1", ["C#4", "F#4", "A4"],       ["F#2", "C#3", "A3"]),
    "Em7": ("E2",  ["D4", "G4", "B4"],         ["E3", "B3", "G4"]),
    "A7":  ("A1",  ["C#4", "G4", "A4"],        ["A2", "E3", "G3"]),
}

PROGRESSION = (
    ["D", "Bm", "G", "A", "D", "Bm", "G", "A"]          # A section
    + ["G", "A", "F#m", "Bm", "Em7", "A", "G", "A7"]    # B section
)

# ---------------------------------------------------------------------------
# Melody (one line per bar, 4 beats each)

MELODY_A = [
    "r:0.5 A4:0.5 D5:0.5 F#5:0.5 A5:1 F#5:0.5 E5:0.5",
    "F#5:1.5 D5:0.5 B4:1 r:0.5 B4:0.5",
    "D5:0.5 E5:0.5 G5:0.5 B5:1 A5:0.5 G5:0.5 E5:0.5",
    "F#5:1 E5:1 C#5:1 r:0.5 A4:0.5",
    "r:0.5 A4:0.5 D5:0.5 F#5:0.5 A5:1 B5:0.5 A5:0.5",
    "D6:1.5 B5:0.5 F#5:1 r:0.5 F#5:0.5",
    "G5:0.5 F#5:0.5 E5:0.5 D5:0.5 B4:1 D5:0.5 E5:0.5",
    "C#5:1 E5:0.5 A5:1.5 r:0.5 A5:0.5",
]

MELODY_B = [
    "B5:1.5 A5:0.5 G5:1 A5:1",
    "C#6:1.5 B5:0.5 A5:1 E5:1",
    "F#5:0.5 A5:0.5 C#6:1.5 B5:0.5 A5:1",
    "B5:1.5 A5:0.5 F#5:1 D5:1",
    "G5:1.5 F#5:0.5 E5:1 G5:1",
    "A5:1 C#6:1 E6:1.5 D6:0.5",
    "D6:1 B5:0.5 G5:0.5 B5:1 A5:0.5 G5:0.5",
    "F#5:0.5 E5:0.5 C#5:0.5 E5:0.5 G5:1 E5:0.5 C#5:0.5",
]

# Small deterministic velocity "humanisation" cycle (no randomness).
_HUMAN = [0, -4, 3, -2, 5, -5, 2, -1, 4, -3, 1, -6]


def human(i: int) -> int:
    return _HUMAN[i % len(_HUMAN)]


# ---------------------------------------------------------------------------
# Event collection

class Track:
    def __init__(self, name: str, channel: int):
        self.name = name
        self.channel = channel
        # (tick, order, bytes); order puts note-offs before note-ons at one tick
        self.events: list[tuple[int, int, bytes]] = []
        self._count = 0

    def setup(self, program: int | None, volume: int, pan: int,
              reverb: int, chorus: int) -> None:
        ch = self.channel
        if program is not None:
            self.events.append((0, 0, bytes([0xC0 | ch, program])))
        for cc, val in ((7, volume), (10, pan), (91, reverb), (93, chorus),
                        (11, 127)):
            self.events.append((0, 0, bytes([0xB0 | ch, cc, val])))

    def note(self, start_beats: float, dur_beats: float, note: int, vel: int) -> None:
        start = round(start_beats * PPQ)
        end = round((start_beats + dur_beats) * PPQ)
        assert 0 <= start < end <= LOOP_TICKS, (self.name, start, end)
        assert 0 <= note <= 127
        vel = max(1, min(127, vel + human(self._count)))
        self._count += 1
        ch = self.channel
        self.events.append((start, 2, bytes([0x90 | ch, note, vel])))
        self.events.append((end, 1, bytes([0x80 | ch, note, 0])))


def bar_start(bar: int) -> float:
    return bar * BEATS_PER_BAR


def compose() -> list[Track]:
    lead_vibes = Track("Vibraphone", 0)
    lead_vibes.setup(program=11, volume=127, pan=52, reverb=70, chorus=20)
    lead_synth = Track("Soft Lead", 1)
    lead_synth.setup(program=80, volume=50, pan=76, reverb=80, chorus=60)
    epiano = Track("E.Piano", 2)
    epiano.setup(program=4, volume=56, pan=44, reverb=60, chorus=70)
    pad = Track("Pad", 3)
    pad.setup(program=89, volume=62, pan=64, reverb=90, chorus=50)
    bass = Track("Bass", 4)
    bass.setup(program=33, volume=94, pan=64, reverb=10, chorus=0)
    drums = Track("Drums", 9)
    drums.setup(program=0, volume=114, pan=64, reverb=30, chorus=0)

    # --- melody --------------------------------------------------------
    for section, lines in ((0, MELODY_A), (1, MELODY_B)):
        for i, line in enumerate(lines):
            bar = section * 8 + i
            t = bar_start(bar)
            for n, d in phrase(line):
                if n is not None:
                    accent = 8 if (t % 1.0) == 0 else 0
                    gate = d * (0.92 if d <= 0.5 else 0.96)
                    lead_vibes.note(t, gate, n, 104 + accent)
                    if section == 1:
                        # soft square lead doubles the B melody an octave down
                        lead_synth.note(t, gate, n - 12, 70 + accent)
                    elif i >= 4:
                        # second half of A: lead joins quietly, same octave
                        lead_synth.note(t, gate, n, 52 + accent)
                t += d
            assert abs(t - bar_start(bar + 1)) < 1e-9, f"bar {bar + 1} length"

    # --- chords ----------------------------------------------------------
    comp_a = [(0.0, 1.0, 78), (1.5, 0.5, 66), (2.5, 1.0, 72), (3.5, 0.5, 62)]
    comp_b = [(0.0, 0.5, 80), (0.5, 0.5, 60), (1.5, 0.5, 70), (2.0, 0.5, 64),
              (2.5, 1.0, 74), (3.5, 0.5, 64)]
    for bar, name in enumerate(PROGRESSION):
        root_name, keys, pad_voicing = CHORDS[name]
        t0 = bar_start(bar)
        in_b = bar >= 8
        for off, dur, vel in (comp_b if in_b else comp_a):
            for k in keys:
                epiano.note(t0 + off, dur * 0.95, pitch(k), vel)
        for p in pad_voicing:
            pad.note(t0, BEATS_PER_BAR, pitch(p), 70 if in_b else 58)

        # --- bass --------------------------------------------------------
        root = pitch(root_name)
        fifth = root + 7
        if not in_b:
            pattern = [(0.0, 0.9, root, 100), (1.0, 0.45, root, 80),
                       (1.5, 0.45, root + 12, 86), (2.0, 0.9, root, 96),
                       (3.0, 0.45, fifth, 84), (3.5, 0.45, root + 12, 82)]
        else:
            # driving eighths with an approach note into the next chord
            nxt = pitch(CHORDS[PROGRESSION[(bar + 1) % BARS]][0])
            approach = nxt - 1 if nxt > root else nxt + 2
            pattern = [(0.5 * i, 0.45, root, 92 if i % 2 == 0 else 76)
                       for i in range(6)]
            pattern[3] = (1.5, 0.45, root + 12, 84)
            pattern += [(3.0, 0.45, fifth, 86), (3.5, 0.45, approach, 80)]
        for off, dur, n, vel in pattern:
            bass.note(t0 + off, dur, n, vel)

        # --- drums -------------------------------------------------------
        KICK, SNARE, CLAP, CHH, OHH, CRASH, TAMB, SHAKER = 36, 38, 39, 42, 46, 49, 54, 70
        last_of_section = bar in (7, 15)
        if bar in (0, 8):
            drums.note(t0, 2.0, CRASH, 82 if bar == 0 else 92)
        if not in_b:
            kicks = [0.0, 1.75, 2.0] if bar % 2 else [0.0, 2.0, 2.5]
        else:
            kicks = [0.0, 1.0, 2.0, 3.0]
        if last_of_section:
            kicks = [0.0, 1.0, 2.0, 2.5]
        for k in kicks:
            drums.note(t0 + k, 0.25, KICK, 104 if k in (0.0, 2.0) else 88)
        drums.note(t0 + 1.0, 0.25, CLAP, 88)
        if not last_of_section:
            drums.note(t0 + 3.0, 0.25, CLAP, 92)
        for i in range(8):
            off = 0.5 * i
            if last_of_section and off >= 3.0:
                break
            if in_b and i % 2 == 1:
                drums.note(t0 + off, 0.4, OHH, 58)
            else:
                drums.note(t0 + off, 0.2, CHH, 70 if i % 2 == 1 else 52)
        if in_b:
            for i in range(16):
                drums.note(t0 + 0.25 * i, 0.2, TAMB if i % 4 == 2 else SHAKER,
                           46 if i % 2 == 0 else 34)
        if last_of_section:
            # snare fill on beat 4 leading into the next section / loop start
            for i, v in enumerate((70, 76, 84, 96)):
                drums.note(t0 + 3.0 + 0.25 * i, 0.2, SNARE, v)
            drums.note(t0 + 3.0, 0.2, CLAP, 80)

    return [lead_vibes, lead_synth, epiano, pad, bass, drums]


# ---------------------------------------------------------------------------
# SMF writer

def vlq(value: int) -> bytes:
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def track_chunk(events: list[tuple[int, int, bytes]], name: str,
                end_tick: int) -> bytes:
    data = bytearray()
    name_b = name.encode("ascii")
    data += vlq(0) + b"\xff\x03" + vlq(len(name_b)) + name_b
    now = 0
    for tick, _, msg in sorted(events, key=lambda e: (e[0], e[1])):
        data += vlq(tick - now) + msg
        now = tick
    data += vlq(end_tick - now) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def build_midi() -> bytes:
    tracks = compose()
    end_tick = LOOP_TICKS + TAIL_BEATS * PPQ
    tempo_us = 60_000_000 // BPM
    conductor = [
        (0, 0, b"\xff\x51\x03" + tempo_us.to_bytes(3, "big")),
        (0, 0, b"\xff\x58\x04\x04\x02\x18\x08"),     # 4/4
        (0, 0, b"\xff\x59\x02\x02\x00"),             # D major
        # loop markers for anyone importing the MIDI
        (0, 0, b"\xff\x06\x09loopStart"),
        (LOOP_TICKS, 0, b"\xff\x06\x07loopEnd"),
    ]
    chunks = [track_chunk(conductor, "Starlight Salon", end_tick)]
    chunks += [track_chunk(t.events, t.name, end_tick) for t in tracks]
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), PPQ)
    return header + b"".join(chunks)


def loop_seconds() -> float:
    return BARS * BEATS_PER_BAR * 60.0 / BPM


def main(argv: list[str]) -> int:
    if len(argv) == 2 and argv[1] == "--loop-seconds":
        print(f"{loop_seconds():.6f}")
        return 0
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    with open(argv[1], "wb") as f:
        f.write(build_midi())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
