"""A small SVG writer that only emits what the game's rasteriser (nanosvg) draws faithfully.

Gradients always use userSpaceOnUse with absolute coordinates: nanosvg reads bare numbers in
objectBoundingBox gradients as pixels and draws bounding-box radial gradients as circles, so
absolute coordinates are the only form that looks the same in the game and in the previews.
Opacity is never nested: nanosvg lets a child's opacity replace its group's instead of
multiplying it.
"""

import math
import re


def num(v):
    """Formats a number compactly and deterministically."""
    if isinstance(v, int):
        return str(v)
    r = round(float(v), 2)
    if r == int(r):
        return str(int(r))
    return f"{r:.2f}".rstrip("0").rstrip(".")


def pts(points):
    return " ".join(f"{num(x)},{num(y)}" for x, y in points)


_DRAWN = ("<path", "<rect", "<circle", "<ellipse", "<line", "<polyline", "<polygon")


class Svg:
    """One shape file: `defs` for gradients, a body of drawn elements, groups by nesting."""

    def __init__(self, name, width, height):
        self.name = name
        self.width = width
        self.height = height
        self._defs = []
        self._stack = [[]]
        self._count = 0

    # -- paints -----------------------------------------------------------------------------
    def _stops(self, stops):
        out = []
        for stop in stops:
            offset, color = stop[0], stop[1]
            opacity = stop[2] if len(stop) > 2 else 1
            attrs = f'offset="{num(offset)}" stop-color="{color}"'
            if opacity != 1:
                attrs += f' stop-opacity="{num(opacity)}"'
            out.append(f"<stop {attrs}/>")
        if len(out) < 2:
            raise ValueError(f"{self.name}: a gradient needs two stops")
        return out

    def _new_id(self):
        self._count += 1
        return f"{self.name}-{self._count}"

    def linear(self, stops, x1, y1, x2, y2):
        gid = self._new_id()
        head = (f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="{num(x1)}" '
                f'y1="{num(y1)}" x2="{num(x2)}" y2="{num(y2)}">')
        self._defs.append((head, self._stops(stops), "</linearGradient>"))
        return f"url(#{gid})"

    def vertical(self, stops, y1, y2, x=0):
        return self.linear(stops, x, y1, x, y2)

    def radial(self, stops, cx, cy, r, sx=1.0, sy=1.0):
        """A radial paint of radius r around (cx, cy), stretched by sx, sy about its centre."""
        gid = self._new_id()
        head = (f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="{num(cx)}" '
                f'cy="{num(cy)}" r="{num(r)}"')
        if sx != 1 or sy != 1:
            head += (f' gradientTransform="translate({num(cx)} {num(cy)}) scale({num(sx)} '
                     f'{num(sy)}) translate({num(-cx)} {num(-cy)})"')
        head += ">"
        self._defs.append((head, self._stops(stops), "</radialGradient>"))
        return f"url(#{gid})"

    # -- elements ---------------------------------------------------------------------------
    @staticmethod
    def _attrs(attrs):
        out = []
        for key, value in attrs.items():
            if value is None:
                continue
            key = key.rstrip("_").replace("_", "-")
            if isinstance(value, (int, float)):
                value = num(value)
            out.append(f'{key}="{value}"')
        return " ".join(out)

    def el(self, tag, **attrs):
        self._stack[-1].append(f"<{tag} {self._attrs(attrs)}/>")

    def rect(self, x, y, w, h, r=0, **attrs):
        if r:
            attrs = {"rx": r, "ry": r, **attrs}
        self.el("rect", x=x, y=y, width=w, height=h, **attrs)

    def circle(self, cx, cy, r, **attrs):
        self.el("circle", cx=cx, cy=cy, r=r, **attrs)

    def ellipse(self, cx, cy, rx, ry, **attrs):
        self.el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, **attrs)

    def path(self, d, **attrs):
        self.el("path", d=d, **attrs)

    def polygon(self, points, **attrs):
        self.el("polygon", points=pts(points), **attrs)

    def line(self, x1, y1, x2, y2, **attrs):
        self.el("line", x1=x1, y1=y1, x2=x2, y2=y2, **attrs)

    def polyline(self, points, **attrs):
        self.el("polyline", points=pts(points), **attrs)

    def group(self, transform=None, opacity=None):
        return _Group(self, transform, opacity)

    # -- output -----------------------------------------------------------------------------
    def render(self):
        body = self._stack[0]
        if len(self._stack) != 1:
            raise ValueError(f"{self.name}: a group was left open")
        if not any(line.lstrip().startswith(_DRAWN) for line in body):
            raise ValueError(f"{self.name}: nothing is drawn")
        w, h = num(self.width), num(self.height)
        lines = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
                 f'viewBox="0 0 {w} {h}">']
        if self._defs:
            lines.append("<defs>")
            for head, stops, tail in self._defs:
                lines.append(head)
                lines.extend(stops)
                lines.append(tail)
            lines.append("</defs>")
        lines.extend(body)
        lines.append("</svg>")
        return "\n".join(lines) + "\n"

class _Group:
    def __init__(self, svg, transform, opacity):
        self.svg = svg
        self.transform = transform
        self.opacity = opacity

    def __enter__(self):
        self.svg._stack.append([])
        return self.svg

    def __exit__(self, *exc):
        children = self.svg._stack.pop()
        if exc[0] is not None:
            return False
        attrs = Svg._attrs({"transform": self.transform, "opacity": self.opacity})
        if self.opacity is not None and any(re.search(r'(^|\s)opacity="', c) for c in children):
            raise ValueError(f"{self.svg.name}: opacity nested inside an opacity group")
        parent = self.svg._stack[-1]
        parent.append(f"<g {attrs}>" if attrs else "<g>")
        parent.extend("  " + c for c in children)
        parent.append("</g>")
        return False


# -- path builders ---------------------------------------------------------------------------
def rounded_rect_d(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return (f"M{num(x + r)},{num(y)} H{num(x + w - r)} A{num(r)},{num(r)} 0 0 1 {num(x + w)},"
            f"{num(y + r)} V{num(y + h - r)} A{num(r)},{num(r)} 0 0 1 {num(x + w - r)},"
            f"{num(y + h)} H{num(x + r)} A{num(r)},{num(r)} 0 0 1 {num(x)},{num(y + h - r)} "
            f"V{num(y + r)} A{num(r)},{num(r)} 0 0 1 {num(x + r)},{num(y)} Z")


def star_points(cx, cy, outer, inner, points=5, rotation=-90):
    out = []
    for i in range(points * 2):
        a = math.radians(rotation + i * 180 / points)
        r = outer if i % 2 == 0 else inner
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def sparkle_d(cx, cy, r, thin=0.18):
    """A four-pointed twinkle with concave sides."""
    t = r * thin
    return (f"M{num(cx)},{num(cy - r)} Q{num(cx + t)},{num(cy - t)} {num(cx + r)},{num(cy)} "
            f"Q{num(cx + t)},{num(cy + t)} {num(cx)},{num(cy + r)} Q{num(cx - t)},{num(cy + t)} "
            f"{num(cx - r)},{num(cy)} Q{num(cx - t)},{num(cy - t)} {num(cx)},{num(cy - r)} Z")


def slim_sparkle_d(cx, cy, r, waist=0.05):
    """A four-pointed twinkle with slim rays: each side a cubic that hugs the two axes it joins
    (a quadratic's sides cannot come closer to the centre than a third of the way)."""
    t = r * waist
    tips = [(cx, cy - r), (cx + r, cy), (cx, cy + r), (cx - r, cy)]
    d = f"M{num(tips[0][0])},{num(tips[0][1])}"
    for (ax, ay), (bx, by) in zip(tips, tips[1:] + tips[:1]):
        c1 = (cx + (ax - cx) * 0.1 + (bx - cx) * waist, cy + (ay - cy) * 0.1 + (by - cy) * waist)
        c2 = (cx + (bx - cx) * 0.1 + (ax - cx) * waist, cy + (by - cy) * 0.1 + (ay - cy) * waist)
        d += f" C{num(c1[0])},{num(c1[1])} {num(c2[0])},{num(c2[1])} {num(bx)},{num(by)}"
    return d + " Z"


def heart_d(cx, cy, s):
    """A heart of width about 2s whose dip is at (cx, cy - 0.35s)."""
    return (f"M{num(cx)},{num(cy + s)} C{num(cx - 1.3 * s)},{num(cy + 0.1 * s)} "
            f"{num(cx - 1.1 * s)},{num(cy - 1.1 * s)} {num(cx)},{num(cy - 0.45 * s)} "
            f"C{num(cx + 1.1 * s)},{num(cy - 1.1 * s)} {num(cx + 1.3 * s)},{num(cy + 0.1 * s)} "
            f"{num(cx)},{num(cy + s)} Z")


class Rng:
    """A fixed linear congruential generator, so scattered stars never move between runs."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def random(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 4294967296.0

    def uniform(self, a, b):
        return a + (b - a) * self.random()

    def choice(self, seq):
        return seq[int(self.random() * len(seq)) % len(seq)]


def cubic(p, u):
    """The point at u (0 to 1) of the cubic Bézier through the four points p."""
    return tuple((1 - u) ** 3 * p[0][i] + 3 * (1 - u) ** 2 * u * p[1][i] +
                 3 * (1 - u) * u * u * p[2][i] + u ** 3 * p[3][i] for i in range(2))


def _arc_points(start, rx, ry, large, sweep, end, steps):
    """An unrotated elliptical arc from `start` to `end`, as SVG draws it (the centre found from
    the end points and flags; radii too small for the chord grown to fit)."""
    (x1, y1), (x2, y2) = start, end
    dx, dy = (x1 - x2) / 2, (y1 - y2) / 2
    grow = dx * dx / (rx * rx) + dy * dy / (ry * ry)
    if grow > 1:
        rx, ry = rx * math.sqrt(grow), ry * math.sqrt(grow)
    den = rx * rx * dy * dy + ry * ry * dx * dx
    k = math.sqrt(max(0.0, (rx * rx * ry * ry - den) / den)) if den else 0.0
    if large == sweep:
        k = -k
    cx, cy = k * rx * dy / ry + (x1 + x2) / 2, -k * ry * dx / rx + (y1 + y2) / 2
    a1 = math.atan2((y1 - cy) / ry, (x1 - cx) / rx)
    turn = math.atan2((y2 - cy) / ry, (x2 - cx) / rx) - a1
    if sweep and turn < 0:
        turn += 2 * math.pi
    elif not sweep and turn > 0:
        turn -= 2 * math.pi
    return [(cx + rx * math.cos(a1 + turn * i / steps), cy + ry * math.sin(a1 + turn * i / steps))
            for i in range(1, steps + 1)]


def flatten(d, steps=12):
    """The points along an open path of absolute M, L, Q, C and unrotated A commands (what the
    path builders here write), each curve as `steps` straight pieces."""
    tokens = re.findall(r"[MLQCAZ]|-?\d*\.?\d+(?:e-?\d+)?", d)
    out, at, cmd, i = [], (0.0, 0.0), None, 0

    def take(n):
        nonlocal i
        values = [float(t) for t in tokens[i:i + n]]
        i += n
        return values

    while i < len(tokens):
        if tokens[i].isalpha():
            cmd = tokens[i]
            i += 1
            continue
        if cmd in ("M", "L"):
            at = tuple(take(2))
            out.append(at)
        elif cmd == "Q":
            cx, cy, x, y = take(4)
            p0 = at
            for k in range(1, steps + 1):
                u = k / steps
                out.append(tuple((1 - u) ** 2 * p0[j] + 2 * (1 - u) * u * (cx, cy)[j] +
                                 u * u * (x, y)[j] for j in range(2)))
            at = (x, y)
        elif cmd == "C":
            c1x, c1y, c2x, c2y, x, y = take(6)
            p = [at, (c1x, c1y), (c2x, c2y), (x, y)]
            out += [cubic(p, k / steps) for k in range(1, steps + 1)]
            at = (x, y)
        elif cmd == "A":
            rx, ry, rotation, large, sweep, x, y = take(7)
            if rotation:
                raise ValueError("flatten: a rotated arc")
            out += _arc_points(at, rx, ry, large, sweep, (x, y), steps)
            at = (x, y)
        else:
            raise ValueError(f"flatten: {cmd} is not supported")
    return out
