"""Pictures for the peer programs of the side-by-side comparison, at twice the 800 x 480
stage: the backdrop, a star layer that is almost all transparent, a light beam, a soft bokeh
dot and a title plate. Usage: make_assets.py OUT_DIR (needs python3-pygame)."""
import math
import os
import random
import sys

os.environ.setdefault("PYGAME_HIDE_SUPPORT_PROMPT", "1")
import pygame  # noqa: E402

K = 2  # pixels per stage unit


def backdrop():
    s = pygame.Surface((800 * K, 480 * K))
    top, bottom = (7, 7, 38), (161, 48, 127)
    for y in range(s.get_height()):
        f = y / (s.get_height() - 1)
        s.fill([round(a + (b - a) * f) for a, b in zip(top, bottom)], (0, y, s.get_width(), 1))
    return s


def stars():
    s = pygame.Surface((800 * K, 480 * K), pygame.SRCALPHA)
    rng = random.Random(7)
    for _ in range(140):
        x, y, r = rng.randrange(s.get_width()), rng.randrange(s.get_height()), rng.choice([1, 2, 3])
        pygame.draw.circle(s, (255, 250, 230, rng.randrange(120, 255)), (x, y), r * K)
    return s


def beam():
    w, h = 280 * K, 560 * K
    s = pygame.Surface((w, h), pygame.SRCALPHA)
    for y in range(h):
        half = (0.05 + 0.95 * y / h) * w / 2
        a = round(150 * (1 - y / h) ** 1.5)
        s.fill((255, 236, 209, a), (round(w / 2 - half), y, max(1, round(2 * half)), 1))
    return s


def bokeh():
    d = 44 * K
    s = pygame.Surface((d, d), pygame.SRCALPHA)
    for r in range(d // 2, 0, -1):
        a = round(200 * (1 - r / (d / 2)) ** 0.6)
        pygame.draw.circle(s, (255, 210, 240, a), (d // 2, d // 2), r)
    return s


def title():
    w, h = 500 * K, 130 * K
    s = pygame.Surface((w, h), pygame.SRCALPHA)
    pygame.draw.rect(s, (120, 30, 90, 230), (0, 0, w, h), border_radius=40 * K)
    pygame.draw.rect(s, (255, 200, 120, 255), (0, 0, w, h), width=6 * K, border_radius=40 * K)
    for i in range(5):
        cx = w * (i + 1) / 6
        pts = [(cx + math.cos(a * math.pi / 5) * (30 if a % 2 else 12) * K,
                h / 2 + math.sin(a * math.pi / 5) * (30 if a % 2 else 12) * K) for a in range(10)]
        pygame.draw.polygon(s, (255, 240, 200, 255), pts)
    return s


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, make in [("backdrop", backdrop), ("stars", stars), ("beam", beam),
                       ("bokeh", bokeh), ("title", title)]:
        pygame.image.save(make(), os.path.join(out, name + ".png"))


if __name__ == "__main__":
    main()
