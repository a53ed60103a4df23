/* What SDL's satellite libraries cost in resident memory: initialises SDL, SDL_ttf, SDL_image
 * and SDL_mixer as the game does (dummy drivers), loads a picture and a piece of music, and
 * prints the resident set at exec and after that. library_memory.sh links it with Debian's
 * shared libraries and with the ones tools/native-deps.sh builds. */
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static long residentKb(void) {
  FILE *f = fopen("/proc/self/status", "r");
  char line[256];
  long kb = -1;
  while (f && fgets(line, sizeof line, f)) {
    if (strncmp(line, "VmRSS:", 6) == 0) kb = strtol(line + 6, NULL, 10);
  }
  if (f) fclose(f);
  return kb;
}

int main(int argc, char **argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s PICTURE MUSIC\n", argv[0]);
    return 2;
  }
  long atExec = residentKb();
  SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO);
  TTF_Init();
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  Mix_Init(MIX_INIT_OGG);
  Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024);
  SDL_Surface *picture = IMG_Load(argv[1]);
  Mix_Music *music = Mix_LoadMUS(argv[2]);
  if (!picture || !music) {
    fprintf(stderr, "could not load: %s\n", SDL_GetError());
    return 1;
  }
  printf("%ld %ld\n", atExec, residentKb());
  return 0;
}
