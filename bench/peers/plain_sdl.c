// The floor of the side-by-side comparison: a plain SDL program, in C, drawing the peers'
// scene (see scene.md) with SDL's software renderer, as the game does without a GPU. Its
// pictures are made in code at the window's scale, so it loads nothing but SDL.
// Environment: PEER_W, PEER_H (window), PEER_MODE (anim or still), PEER_SECONDS.
#include <SDL.h>
#include <math.h>
#include <stdlib.h>

// Paints five textures once, then redraws the scene from them until the time runs out or a quit
// event arrives. Each picture starts on a cleared canvas(), is filled with spans or dots, and goes
// through texture(), which frees the surface. Drawing code works in an 800 x 480 scene; canvas()
// and place() turn that into pixels with the shared scale, so main sets it before building a
// texture.
static int envInt(const char* name, int fallback) {
  const char* v = getenv(name);
  return v ? atoi(v) : fallback;
}

static double scale, ox, oy;

static SDL_Surface* canvas(double w, double h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, (int)(w * scale), (int)(h * scale), 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, NULL, 0);
  return s;
}

static Uint32 argb(double a, double r, double g, double b) {
  return (Uint32)(a * 255) << 24 | (Uint32)r << 16 | (Uint32)g << 8 | (Uint32)b;
}

// Fills at least one pixel, so a row narrower than that still shows. SDL_FillRect overwrites,
// alpha included, instead of blending; bokeh() relies on this.
static void span(SDL_Surface* s, double x0, double x1, int y, Uint32 colour) {
  SDL_Rect row = {(int)x0, y, (int)(x1 - x0) > 0 ? (int)(x1 - x0) : 1, 1};
  SDL_FillRect(s, &row, colour);
}

// Takes over s and frees it, so the caller must not touch the surface afterwards.
static SDL_Texture* texture(SDL_Renderer* r, SDL_Surface* s, SDL_BlendMode mode) {
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
  SDL_FreeSurface(s);
  SDL_SetTextureBlendMode(t, mode);
  return t;
}

static SDL_Texture* backdrop(SDL_Renderer* r) {
  SDL_Surface* s = canvas(800, 480);
  for (int y = 0; y < s->h; ++y) {
    double v = (double)y / s->h;
    span(s, 0, s->w, y, argb(1, 7 + 154 * v, 7 + 41 * v, 38 + 89 * v));
  }
  return texture(r, s, SDL_BLENDMODE_NONE);
}

static SDL_Texture* stars(SDL_Renderer* r) {
  SDL_Surface* s = canvas(800, 480);
  // The fixed seed gives the same sky in each run. The shifts below drop the generator's low bits,
  // which repeat soonest, and leave 24 bits, so the cast to int can't go negative.
  unsigned seed = 7;
  for (int i = 0; i < 140; ++i) {
    seed = seed * 1103515245u + 12345u;
    int x = (int)(seed >> 8) % s->w;
    seed = seed * 1103515245u + 12345u;
    int y = (int)(seed >> 8) % s->h, d = (int)(scale * (2 + i % 3 * 2));
    SDL_Rect dot = {x, y, d, d};
    SDL_FillRect(s, &dot, argb(0.9, 255, 250, 230));
  }
  return texture(r, s, SDL_BLENDMODE_BLEND);
}

static SDL_Texture* beam(SDL_Renderer* r) {
  SDL_Surface* s = canvas(280, 560);
  for (int y = 0; y < s->h; ++y) {
    double v = (double)y / s->h, half = (0.025 + 0.475 * v) * s->w;
    span(s, s->w / 2.0 - half, s->w / 2.0 + half, y, argb(0.6 * pow(1 - v, 1.5), 255, 236, 209));
  }
  return texture(r, s, SDL_BLENDMODE_BLEND);
}

static SDL_Texture* bokeh(SDL_Renderer* r) {
  SDL_Surface* s = canvas(44, 44);
  double c = s->w / 2.0;
  for (int y = 0; y < s->h; ++y) {
    double dy = (y + 0.5 - c) / c;
    // Rings run from the rim inwards, each overwriting the middle of the last with a higher alpha:
    // 0 at ring 1, about 0.53 at 0.5. A row that misses one ring misses the smaller ones too,
    // hence the break.
    for (double ring = 1; ring > 0; ring -= 0.1) {
      if (fabs(dy) >= ring) break;
      double half = sqrt(ring * ring - dy * dy) * c;
      span(s, c - half, c + half, y, argb(0.8 * pow(1 - ring, 0.6), 255, 210, 240));
    }
  }
  return texture(r, s, SDL_BLENDMODE_BLEND);
}

static SDL_Texture* title(SDL_Renderer* r) {
  SDL_Surface* s = canvas(500, 130);
  double rad = 40 * scale;
  for (int y = 0; y < s->h; ++y) {
    // dy is how far the row reaches into a rounded corner, 0 between the corners. At scale 1, rad
    // is 40: row 0 has dy 40 and inset 40, row 20 has dy 20 and inset about 5.4.
    double dy = fmax(fmax(rad - y, y + 1 - (s->h - rad)), 0);
    double inset = rad - sqrt(fmax(rad * rad - dy * dy, 0));
    span(s, inset, s->w - inset, y, argb(0.9, 120, 30, 90));
  }
  return texture(r, s, SDL_BLENDMODE_BLEND);
}

static void place(SDL_Renderer* r, SDL_Texture* t, double x, double y, double w, double h,
                  double alpha, double angle, double pivotX, double pivotY) {
  SDL_FRect dst = {(float)(ox + x * scale), (float)(oy + y * scale), (float)(w * scale),
                   (float)(h * scale)};
  SDL_FPoint pivot = {(float)(pivotX * scale), (float)(pivotY * scale)};
  // The title needs the clamp: its alpha, t - 1, is below 0 in the first second and above 1 after
  // two.
  SDL_SetTextureAlphaMod(t, (Uint8)(fmin(fmax(alpha, 0), 1) * 255));
  SDL_RenderCopyExF(r, t, NULL, &dst, angle, &pivot, SDL_FLIP_NONE);
}

int main(int argc, char** argv) {
  (void)argc, (void)argv;
  int w = envInt("PEER_W", 800), h = envInt("PEER_H", 480);
  int still = getenv("PEER_MODE") && SDL_strcmp(getenv("PEER_MODE"), "still") == 0;
  Uint64 endMs = (Uint64)envInt("PEER_SECONDS", 10) * 1000;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* win = SDL_CreateWindow("plain SDL", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     w, h, 0);
  SDL_Renderer* r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
  if (!win || !r) return 1;
  // The tighter side decides: 1280 x 800 gives min(1.6, 1.67) = 1.6, a scene of 1280 x 768, ox 0
  // and oy 16.
  scale = fmin(w / 800.0, h / 480.0);
  ox = (w - 800 * scale) / 2, oy = (h - 480 * scale) / 2;
  SDL_Texture *tBack = backdrop(r), *tStars = stars(r), *tBeam = beam(r), *tBokeh = bokeh(r),
              *tTitle = title(r);
  Uint64 start = SDL_GetTicks64(), next = 0;
  for (int frame = 0;; ++frame) {
    Uint64 now = SDL_GetTicks64() - start;
    if (now >= endMs) break;
    if (now >= next || frame == 0) {
      double t = still ? 3 : now / 1000.0;
      SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
      SDL_RenderClear(r);
      place(r, tBack, 0, 0, 800, 480, 1, 0, 0, 0);
      place(r, tStars, 0, 0, 800, 480, 0.6 + 0.4 * sin(2 * t), 0, 0, 0);
      for (int i = 0; i < 2; ++i) {
        double a = (i ? -1 : 1) * (20 + 15 * sin(0.9 * t));
        place(r, tBeam, (i ? 550 : 250) - 140, -20, 280, 560, 0.8, a, 140, 0);
      }
      for (int i = 0; i < 12; ++i) {
        double k = 0.6 + 0.2 * (i % 3);
        double x = 400 + 330 * sin(0.3 * t + i * 0.52), y = 240 + 180 * cos(0.23 * t + i * 0.9);
        place(r, tBokeh, x - 22 * k, y - 22 * k, 44 * k, 44 * k, 0.35 + 0.3 * sin(1.7 * t + i), 0,
              0, 0);
      }
      place(r, tTitle, 150, 105, 500, 130, still ? 1 : t - 1, 0, 0, 0);
      SDL_RenderPresent(r);
      next = (now * 30 / 1000 + 1) * 1000 / 30;  // the next tick of 30 a second
      // A still scene is drawn once: the loop ends at endMs before the draw test can pass again.
      if (still) next = endMs;
    }
    Uint64 after = SDL_GetTicks64() - start;
    // Compared before subtracting, since the times are unsigned and a late frame would wrap to a
    // huge wait.
    Uint64 wait = (next < endMs ? next : endMs) > after ? (next < endMs ? next : endMs) - after : 0;
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, (int)wait) && e.type == SDL_QUIT) break;
  }
  SDL_Quit();
  return 0;
}
