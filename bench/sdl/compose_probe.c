/* The resident set of SDL's video start and a window, in KB: at exec, after SDL_Init, after
 * the window and a few turns of events. Run under Xvfb with and without XCOMPOSEFILE=/dev/null
 * to see what X11's input method holds for the locale's compose table.
 * Build: cc -O2 bench/sdl/compose_probe.c $(pkg-config --cflags --libs sdl2) */
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static long residentKb(void) {
  FILE *f = fopen("/proc/self/status", "r");
  char line[256];
  long kb = -1;
  while (f && fgets(line, sizeof line, f))
    if (strncmp(line, "VmRSS:", 6) == 0) kb = strtol(line + 6, NULL, 10);
  if (f) fclose(f);
  return kb;
}

int main(void) {
  long atExec = residentKb();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  long started = residentKb();
  SDL_Window *window = SDL_CreateWindow("probe", 0, 0, 640, 480, 0);
  SDL_Event event;
  for (int i = 0; i < 20; ++i) {
    while (SDL_PollEvent(&event)) {
    }
    SDL_Delay(10);
  }
  printf("exec %ld, SDL_Init %ld, window and events %ld\n", atExec, started, residentKb());
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
