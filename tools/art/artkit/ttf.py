"""Reads the few TrueType/OpenType tables needed to measure a line of text.

The generator uses it to prove that every label fits its box before the game ever draws it,
and the preview uses the family names and vertical metrics to place SVG text as SDL_ttf would.
"""

import struct


class Font:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        self.tables = {}
        (count,) = struct.unpack_from(">H", self.data, 4)
        for i in range(count):
            tag, _, offset, length = struct.unpack_from(">4sIII", self.data, 12 + 16 * i)
            self.tables[tag.decode("latin-1")] = (offset, length)
        head = self.tables["head"][0]
        (self.units_per_em,) = struct.unpack_from(">H", self.data, head + 18)
        hhea = self.tables["hhea"][0]
        self.ascender, self.descender, self.line_gap = struct.unpack_from(">hhh", self.data,
                                                                          hhea + 4)
        (self.metric_count,) = struct.unpack_from(">H", self.data, hhea + 34)
        self.cmap = self._read_cmap()
        self.family, self.subfamily = self._read_names()

    def _read_cmap(self):
        base = self.tables["cmap"][0]
        _, count = struct.unpack_from(">HH", self.data, base)
        best = None
        for i in range(count):
            platform, encoding, offset = struct.unpack_from(">HHI", self.data, base + 4 + 8 * i)
            (fmt,) = struct.unpack_from(">H", self.data, base + offset)
            if fmt == 4 and (platform, encoding) in ((3, 1), (0, 3), (0, 4)):
                best = base + offset
        if best is None:
            raise ValueError("no Unicode BMP character map")
        seg2 = struct.unpack_from(">H", self.data, best + 6)[0]
        segs = seg2 // 2
        ends = struct.unpack_from(f">{segs}H", self.data, best + 14)
        starts = struct.unpack_from(f">{segs}H", self.data, best + 16 + seg2)
        deltas = struct.unpack_from(f">{segs}h", self.data, best + 16 + 2 * seg2)
        range_base = best + 16 + 3 * seg2
        ranges = struct.unpack_from(f">{segs}H", self.data, range_base)
        cmap = {}
        for s in range(segs):
            for code in range(starts[s], ends[s] + 1):
                if code == 0xFFFF:
                    continue
                if ranges[s] == 0:
                    glyph = (code + deltas[s]) & 0xFFFF
                else:
                    at = range_base + 2 * s + ranges[s] + 2 * (code - starts[s])
                    (glyph,) = struct.unpack_from(">H", self.data, at)
                    if glyph:
                        glyph = (glyph + deltas[s]) & 0xFFFF
                if glyph:
                    cmap[code] = glyph
        return cmap

    def _read_names(self):
        base = self.tables["name"][0]
        _, count, strings = struct.unpack_from(">HHH", self.data, base)
        found = {}
        for i in range(count):
            platform, _, _, name_id, length, offset = struct.unpack_from(
                ">HHHHHH", self.data, base + 6 + 12 * i)
            raw = self.data[base + strings + offset:base + strings + offset + length]
            text = raw.decode("utf-16-be" if platform in (0, 3) else "latin-1", "replace")
            found.setdefault(name_id, text)
        return found.get(16, found.get(1, "")), found.get(17, found.get(2, "Regular"))

    def advance(self, glyph):
        hmtx = self.tables["hmtx"][0]
        index = min(glyph, self.metric_count - 1)
        (width,) = struct.unpack_from(">H", self.data, hmtx + 4 * index)
        return width

    def width(self, text, size):
        """Advance width of one line in pixels at `size` pixels per em."""
        units = sum(self.advance(self.cmap.get(ord(c), 0)) for c in text)
        return units * size / self.units_per_em

    def line_height(self, size):
        return (self.ascender - self.descender) * size / self.units_per_em

    def ascent(self, size):
        return self.ascender * size / self.units_per_em
