/* What SDL_ttf's fonts cost: FONT opened at 24 sizes, then a line rendered with each (heap in
 * use by mallinfo2, per font); and a line rendered 200 times alternately at two sizes, with a
 * font kept for each, with one font set to each size in turn, and with a font opened for each
 * (ms per line). Build: cc -O2 bench/sdl/font_probe.c $(pkg-config --cflags --libs sdl2 SDL2_ttf)
 * Usage: font_probe FONT SIZE_A SIZE_B   (hold a core with taskset) */
#include <SDL.h>
#include <SDL_ttf.h>
#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double nowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static size_t heapInUse(void) {
  struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

int main(int argc, char **argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: %s FONT SIZE_A SIZE_B\n", argv[0]);
    return 2;
  }
  const char *file = argv[1];
  int a = atoi(argv[2]), b = atoi(argv[3]), n = 200, sizes = 24;
  const char *line = "Do you really want to leave the salon? YES NO";
  SDL_Color white = {255, 255, 255, 255};
  SDL_Init(0);
  TTF_Init();

  TTF_Font *fonts[24];
  size_t before = heapInUse();
  for (int i = 0; i < sizes; ++i) fonts[i] = TTF_OpenFont(file, 20 + 3 * i);
  size_t opened = heapInUse();
  for (int i = 0; i < sizes; ++i) SDL_FreeSurface(TTF_RenderUTF8_Blended(fonts[i], line, white));
  size_t rendered = heapInUse();
  for (int i = 0; i < sizes; ++i) TTF_CloseFont(fonts[i]);
  printf("a font: %.0f KB opened, %.0f KB more for a line's glyphs\n",
         (opened - before) / 1024.0 / sizes, (rendered - opened) / 1024.0 / sizes);

  const char *shorter = "Do you really want to leave?";
  TTF_Font *fa = TTF_OpenFont(file, a), *fb = TTF_OpenFont(file, b), *one = TTF_OpenFont(file, a);
  double t0 = nowMs();
  for (int i = 0; i < n; ++i) SDL_FreeSurface(TTF_RenderUTF8_Blended(i & 1 ? fb : fa, shorter, white));
  double t1 = nowMs();
  for (int i = 0; i < n; ++i) {
    TTF_SetFontSize(one, i & 1 ? b : a);
    SDL_FreeSurface(TTF_RenderUTF8_Blended(one, shorter, white));
  }
  double t2 = nowMs();
  for (int i = 0; i < n; ++i) {
    TTF_Font *f = TTF_OpenFont(file, i & 1 ? b : a);
    SDL_FreeSurface(TTF_RenderUTF8_Blended(f, shorter, white));
    TTF_CloseFont(f);
  }
  double t3 = nowMs();
  printf("%d / %d px, ms a line: a font kept for each %.3f, one set to each %.3f, one opened for each %.3f\n",
         a, b, (t1 - t0) / n, (t2 - t1) / n, (t3 - t2) / n);
  return 0;
}
