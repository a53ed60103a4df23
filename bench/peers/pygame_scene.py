"""The peers' scene (bench/peers/scene.md) in pygame, on SDL's software surfaces as pygame
draws. Pictures (twice the stage's size) are scaled once to the window at start.
Environment: PEER_W, PEER_H, PEER_MODE (anim or still), PEER_SECONDS, PEER_ASSETS."""
import math
import os

os.environ.setdefault("PYGAME_HIDE_SUPPORT_PROMPT", "1")
import pygame  # noqa: E402


def main():
    w, h = int(os.environ.get("PEER_W", 800)), int(os.environ.get("PEER_H", 480))
    still = os.environ.get("PEER_MODE") == "still"
    seconds = float(os.environ.get("PEER_SECONDS", 10))
    pygame.display.init()
    screen = pygame.display.set_mode((w, h))
    scale = min(w / 800, h / 480)
    ox, oy = (w - 800 * scale) / 2, (h - 480 * scale) / 2
    img = {}
    for name in ["backdrop", "stars", "beam", "bokeh", "title"]:
        raw = pygame.image.load(os.path.join(os.environ["PEER_ASSETS"], name + ".png"))
        raw = raw.convert() if name == "backdrop" else raw.convert_alpha()
        size = (round(raw.get_width() * scale / 2), round(raw.get_height() * scale / 2))
        img[name] = pygame.transform.smoothscale(raw, size)
    bokeh = [pygame.transform.smoothscale(img["bokeh"], (round(44 * k * scale),) * 2)
             for k in (0.6, 0.8, 1.0)]

    def place(surface, x, y, alpha=1.0):
        surface.set_alpha(round(max(0.0, min(1.0, alpha)) * 255))
        screen.blit(surface, (ox + x * scale, oy + y * scale))

    def scene(t):
        screen.fill((0, 0, 0))
        place(img["backdrop"], 0, 0)
        place(img["stars"], 0, 0, 0.6 + 0.4 * math.sin(2 * t))
        for i in range(2):
            a = (-1 if i else 1) * (20 + 15 * math.sin(0.9 * t))
            turned = pygame.transform.rotate(img["beam"], -a)
            # Turned about the beam's top centre, stage (250 or 550, -20).
            px, py = (550 if i else 250), -20
            off = pygame.math.Vector2(0, 280).rotate(a)
            cx, cy = px - off.x, py + off.y
            turned.set_alpha(204)
            r = turned.get_rect(center=(ox + cx * scale, oy + cy * scale))
            screen.blit(turned, r)
        for i in range(12):
            k = i % 3
            x = 400 + 330 * math.sin(0.3 * t + i * 0.52)
            y = 240 + 180 * math.cos(0.23 * t + i * 0.9)
            size = 44 * (0.6 + 0.2 * k)
            place(bokeh[k], x - size / 2, y - size / 2, 0.35 + 0.3 * math.sin(1.7 * t + i))
        place(img["title"], 150, 105, 1 if still else t - 1)
        pygame.display.flip()

    clock = pygame.time.Clock()
    start = pygame.time.get_ticks()
    frame = 0
    while True:
        now = (pygame.time.get_ticks() - start) / 1000
        if now >= seconds:
            break
        if any(e.type == pygame.QUIT for e in pygame.event.get()):
            break
        if not still or frame == 0:
            scene(3 if still else now)
            frame += 1
        if still:
            pygame.time.wait(500)  # pygame's event.wait has no timeout
        else:
            clock.tick(30)
    pygame.quit()


if __name__ == "__main__":
    main()
