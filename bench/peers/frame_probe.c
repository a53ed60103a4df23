// Frame probe for the side-by-side comparison, loaded with LD_PRELOAD into the game and into
// every peer. It records, for each frame presented on the main thread, when the present
// returned and how much of the time since the previous one was spent awake (not in the
// program's own sleep or event wait). The figures go to $FRAME_PROBE_OUT at exit:
//   first <ns since the epoch, CLOCK_REALTIME>   the first present
//   frame <ns since the start> <work ns>         every present
// The launcher writes its own clock reading just before exec, so "first" minus that is
// exec -> first frame presented, shared libraries and start-up included.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Window SDL_Window;
typedef struct SDL_Renderer SDL_Renderer;
typedef union SDL_Event SDL_Event;

enum { kMaxFrames = 1 << 16 };
static int64_t frameAt[kMaxFrames], frameWork[kMaxFrames];
static int frames;
static int64_t firstRealtime, lastPresent, sleptSince;
static int depth;  // nested hooks (a present inside a present) count once

static int64_t now(clockid_t clock) {
  struct timespec ts;
  clock_gettime(clock, &ts);
  return (int64_t)ts.tv_sec * 1000000000 + ts.tv_nsec;
}

static int onMainThread(void) { return gettid() == getpid(); }

static void presented(void) {
  if (!onMainThread()) return;
  int64_t t = now(CLOCK_MONOTONIC);
  if (frames == 0) firstRealtime = now(CLOCK_REALTIME);
  if (frames < kMaxFrames) {
    frameAt[frames] = t;
    frameWork[frames] = frames == 0 ? 0 : (t - lastPresent) - sleptSince;
    ++frames;
  }
  lastPresent = t;
  sleptSince = 0;
}

static void slept(int64_t ns) {
  if (onMainThread()) sleptSince += ns;
}

// The real function: next in the global scope or, for a library opened locally (Python
// modules load SDL that way), from that library.
static void *next(const char *name) {
  void *f = dlsym(RTLD_NEXT, name);
  static const char *const libraries[] = {"libSDL2-2.0.so.0", "libGLX.so.0", "libGL.so.1"};
  for (unsigned i = 0; !f && i < sizeof libraries / sizeof *libraries; ++i) {
    void *lib = dlopen(libraries[i], RTLD_LAZY | RTLD_NOLOAD);
    if (lib) f = dlsym(lib, name);
  }
  return f;
}

#define HOOK_PRESENT(ret, name, params, args)   \
  ret name params {                             \
    static ret(*real) params;                   \
    if (!real) real = (ret(*) params)next(#name); \
    ++depth;                                    \
    real args;                                  \
    if (--depth == 0) presented();              \
  }

HOOK_PRESENT(void, SDL_RenderPresent, (SDL_Renderer * r), (r))
HOOK_PRESENT(void, SDL_GL_SwapWindow, (SDL_Window * w), (w))
HOOK_PRESENT(void, glXSwapBuffers, (void *display, unsigned long drawable), (display, drawable))

int SDL_UpdateWindowSurface(SDL_Window *w) {
  static int (*real)(SDL_Window *);
  if (!real) real = (int (*)(SDL_Window *))next("SDL_UpdateWindowSurface");
  ++depth;
  int r = real(w);
  if (--depth == 0) presented();
  return r;
}

// Frames that show only what changed (a nested call from SDL_UpdateWindowSurface counts once).
typedef struct SDL_Rect SDL_Rect;
int SDL_UpdateWindowSurfaceRects(SDL_Window *w, const SDL_Rect *rects, int n) {
  static int (*real)(SDL_Window *, const SDL_Rect *, int);
  if (!real) real = (int (*)(SDL_Window *, const SDL_Rect *, int))next("SDL_UpdateWindowSurfaceRects");
  ++depth;
  int r = real(w, rects, n);
  if (--depth == 0) presented();
  return r;
}

// A sleep inside another (SDL_Delay calls nanosleep) counts once; so does one inside a
// present (a driver waiting for the server is work).
static __thread int asleep;

#define HOOK_SLEEP(ret, name, params, args)              \
  ret name params {                                      \
    static ret(*real) params;                            \
    if (!real) real = (ret(*) params)next(#name);        \
    int64_t t0 = now(CLOCK_MONOTONIC);                   \
    ++asleep;                                            \
    ret r = real args;                                   \
    if (--asleep == 0 && depth == 0) slept(now(CLOCK_MONOTONIC) - t0); \
    return r;                                            \
  }

void SDL_Delay(uint32_t ms) {
  static void (*real)(uint32_t);
  if (!real) real = (void (*)(uint32_t))next("SDL_Delay");
  int64_t t0 = now(CLOCK_MONOTONIC);
  ++asleep;
  real(ms);
  if (--asleep == 0 && depth == 0) slept(now(CLOCK_MONOTONIC) - t0);
}
HOOK_SLEEP(int, SDL_WaitEventTimeout, (SDL_Event * e, int ms), (e, ms))
HOOK_SLEEP(int, SDL_WaitEvent, (SDL_Event * e), (e))
HOOK_SLEEP(int, usleep, (useconds_t us), (us))
HOOK_SLEEP(int, nanosleep, (const struct timespec *a, struct timespec *b), (a, b))
HOOK_SLEEP(int, clock_nanosleep, (clockid_t c, int f, const struct timespec *a, struct timespec *b),
           (c, f, a, b))

__attribute__((destructor)) static void report(void) {
  const char *path = getenv("FRAME_PROBE_OUT");
  if (!path || frames == 0) return;
  FILE *f = fopen(path, "w");
  if (!f) return;
  fprintf(f, "first %lld\n", (long long)firstRealtime);
  for (int i = 0; i < frames; ++i)
    fprintf(f, "frame %lld %lld\n", (long long)(frameAt[i] - frameAt[0]), (long long)frameWork[i]);
  fclose(f);
}
