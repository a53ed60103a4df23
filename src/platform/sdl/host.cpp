#include "platform/sdl/host.hpp"

#include <SDL_image.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/sdl/keys.hpp"
#include "platform/sdl/lookahead.hpp"
#include "platform/sdl/png_file.hpp"
#include "platform/tree_dump.hpp"

namespace ssdl {

namespace {

constexpr int kStageW = static_cast<int>(rt::Runtime::kStageWidth);
constexpr int kStageH = static_cast<int>(rt::Runtime::kStageHeight);
// A frame drawn from approximate textures is drawn again crisply after this long at rest.
constexpr uint64_t kSettleMs = 150;

rt::Library loadLibrary(const std::string& assetDir, rt::Log& log) {
  std::string folder = assetDir + "/art";
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec))
    throw StartupError(folder + ": no art folder there (--assets names the folder that holds art/)",
                       2);
  // The sound effects lie beside the art; a folder without them plays none.
  std::vector<std::filesystem::path> folders{folder};
  if (std::string effects = assetDir + "/sfx"; std::filesystem::is_directory(effects, ec))
    folders.emplace_back(effects);
  auto result = rt::Library::loadFolders(folders);
  for (const auto& e : result.errors) log.line("art: " + e);
  log.line("art: " + std::to_string(result.library.symbols().size()) + " symbols from " + folder);
  if (result.library.symbols().empty())
    throw StartupError(folder + ": no art could be loaded from it", 2);
  return std::move(result.library);
}

// OpenGL that Mesa runs on the CPU (llvmpipe, softpipe): the software renderer draws the
// same frames for well under half the CPU.
bool onCpuOpenGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
    return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
  return name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe"));
}

// Whether this machine may have a GPU. A Linux desktop's GPU driver shows a DRM render node;
// without one OpenGL can only be Mesa on the CPU, and trying it would load the driver and
// LLVM (tens of megabytes, a tenth of a second) only to drop them.
bool mayHaveGpu() {
#if defined(__linux__) && !defined(__ANDROID__)
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
    if (entry.path().filename().string().starts_with("renderD")) return true;
  return false;
#else
  return true;
#endif
}

double msBetween(uint64_t from, uint64_t to) {
  return static_cast<double>(to - from) * 1000.0 /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

int64_t earliest(int64_t a, int64_t b) {
  if (a < 0) return b;
  if (b < 0) return a;
  return std::min(a, b);
}

}  // namespace

SdlSession::SdlSession(bool headless) {
#ifdef __GLIBC__
  // Pictures are megabytes each and come and go with the screens. glibc would raise its
  // threshold for mapping allocations on their own each time one is freed, and then keep the
  // next ones in its heap after they are freed: memory the process holds but no longer uses.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  // Rasterising runs on several threads, and glibc would give each its own heap, holding on
  // to what the SVG parser freed there: two heaps serve them with less kept.
  mallopt(M_ARENA_MAX, 2);
#endif
  if (headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  // Android sends its back key only when asked to.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  // The game takes touch events itself; the mouse must not pose as a finger.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Without this the software renderer pushes every frame through OpenGL (llvmpipe on a
  // desktop without a GPU): several times the CPU for nothing.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw StartupError(std::string("cannot start SDL video: ") + SDL_GetError());
  // Without a display SDL falls back to drivers that show nothing: a window there would run
  // unseen for ever. A driver named in SDL_VIDEODRIVER is what the user asked for.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (!headless && driver && (!asked || !*asked) &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    SDL_Quit();
    throw StartupError(
        "no display found (DISPLAY and WAYLAND_DISPLAY lead nowhere); "
        "--headless runs without one");
  }
  // Both loaders start here, on the loop: pictures are decoded on a thread of their own, which
  // must not be the one to start a loader.
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  if (TTF_Init() != 0) {
    std::string why = TTF_GetError();
    IMG_Quit();
    SDL_Quit();
    throw StartupError("cannot start SDL_ttf: " + why);
  }
}

SdlSession::~SdlSession() {
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
}

Host::Host(Options options)
    : options_(std::move(options)),
      session_(options_.headless),
      log_(options_.headless),
      library_(loadLibrary(options_.assetDir, log_)),
      sound_(library_, log_, options_.headless ? MixerSound::Start::Off : MixerSound::Start::Later),
      links_(log_, options_.headless),
      camera_(library_, log_,
              [this] {
                Letterbox::PixelRect px = currentBox().stagePixels();
                return std::pair<int, int>{px.w, px.h};
              }),
      random_(options_.seed ? rt::SeededRandom(*options_.seed) : rt::SeededRandom()) {
  createOutput();
  if (!options_.headless) clock_ = &steadyClock_.emplace();
  if (!options_.recordPath.empty()) {
    recorder_.emplace(options_.recordPath);
    if (!recorder_->ok()) throw StartupError(options_.recordPath + ": cannot write the file", 2);
  }
  rt::Runtime::Services services{log_, random_, rasteriser_, sound_, links_, system_, &camera_};
  runtime_ = std::make_unique<rt::Runtime>(library_, *clock_, services);
  loop_ = std::make_unique<rt::Loop>(*runtime_, *clock_);
  pollers_.push_back([this] { return camera_.poll(); });
}

Host::~Host() {
  // The game's objects go before the services they may still call.
  loop_.reset();
  runtime_.reset();
}

void Host::createOutput() {
  if (options_.headless) {
    offscreen_.reset(
        SDL_CreateRGBSurfaceWithFormat(0, kStageW, kStageH, 32, SDL_PIXELFORMAT_RGBA32));
    if (offscreen_) renderer_.reset(SDL_CreateSoftwareRenderer(offscreen_.get()));
    if (!renderer_) throw StartupError(std::string("cannot draw in memory: ") + SDL_GetError());
  } else {
    window_.reset(SDL_CreateWindow("Starlight Salon", SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, options_.windowW, options_.windowH,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) throw StartupError(std::string("cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window_.get(), kStageW / 4, kStageH / 4);
    // A renderer named in SDL_RENDER_DRIVER is what the user asked for: keep it.
    bool named = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    if (named) {
      renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
    } else if (!mayHaveGpu()) {
      log_.line("video: no GPU here; drawing with the software renderer");
    } else {
      renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
      if (renderer_ && onCpuOpenGl(renderer_.get())) {
        log_.line("video: OpenGL runs on the CPU here; drawing with the software renderer");
        renderer_.reset();
      }
    }
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer_) throw StartupError(std::string("cannot draw in the window: ") + SDL_GetError());
    arrow_.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW));
    hand_.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND));
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_.get(), &info);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  log_.line(std::string("video: ") + SDL_GetCurrentVideoDriver() + ", renderer " + info.name +
            ", output " + std::to_string(w) + "x" + std::to_string(h));
  // Software rendering draws into the window's surface (or the one in memory): the game
  // composites its frames there itself, across threads.
  DrawListRenderer::SoftwareTarget target;
  if (info.flags & SDL_RENDERER_SOFTWARE) {
    if (offscreen_)
      target = [s = offscreen_.get()] { return s; };
    else
      target = [w = window_.get()] { return SDL_GetWindowSurface(w); };
  }
  drawer_ = std::make_unique<DrawListRenderer>(renderer_.get(), library_, log_, std::move(target));
  // A window has idle time between frames to make exact what was drawn from stand-ins; a
  // headless run has none and draws exactly at once.
  drawer_->setDeferred(!options_.headless);
}

Letterbox Host::currentBox() const {
  int w = kStageW, h = kStageH;
  SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  return Letterbox::fit(w, h);
}

int Host::run() {
  while (!quit_) {
    step();
    if (quit_) break;
    if (options_.headless)
      advanceHeadlessClock();
    else
      waitForWork();
  }
  log_.line("run: " + std::to_string(runtime_->tickCount()) + " ticks, " +
            std::to_string(framesDrawn_) + " frames drawn, game time " +
            std::to_string(clock_->nowMs()) + " ms");
  log_.line("draw: " + std::to_string(rasterised_) + " pictures rasterised, " +
            std::to_string(drawer_->cache().bytes() >> 20) + " MB of textures at the end");
  if (frameStats_.count() > 0) log_.line("frames: " + frameStats_.summary());
  int status = finish() ? 0 : 2;
  if (source_ && status == 0) status = source_->exitStatus().value_or(0);
  return status;
}

// One pass: ticks that are due, then input that is due (so a replay meets the same ticks
// before each event as the play it was recorded from), pollers, and a frame if the picture
// changed.
void Host::step() {
  uint64_t started = SDL_GetPerformanceCounter();
  uint64_t drawnBefore = framesDrawn_;
  int ticks = loop_->runDue();
  uint64_t ticked = SDL_GetPerformanceCounter();
  deliverDueInput();
  std::vector<SDL_Event> events = std::move(pending_);
  pending_.clear();
  SDL_Event e;
  // The first frame is shown before the first input is taken: a pointer already over the
  // window would have its hit tests rasterise masks of art the player has not seen yet.
  while (framesDrawn_ > 0 && SDL_PollEvent(&e)) events.push_back(e);
  for (const SDL_Event& ev : events) handle(ev);
  pollerWait_ = runPollers();
  if (system_.exitRequested()) quit_ = true;

  bool changed = runtime_->refreshDrawList();
  uint64_t handled = SDL_GetPerformanceCounter();
  // Headless, the autoplayer's frames are seen by nobody: only the pictures it keeps (and
  // the screenshot) are drawn.
  if (options_.headless && source_) {
    needRedraw_ = false;
  } else if (changed || needRedraw_) {
    // An animation's frame is shown a steady time after its tick (PresentPacer).
    uint64_t presentAt = 0;
    if (ticks > 0 && !options_.headless && framesDrawn_ > 0)
      presentAt =
          started + static_cast<uint64_t>(pacer_.holdMs(frameBudgetMs() / 2) / 1000.0 *
                                          static_cast<double>(SDL_GetPerformanceFrequency()));
    drawFrame(false, presentAt);
  } else if (approximate_ && !options_.headless && SDL_GetTicks64() - lastDrawTicks_ >= kSettleMs) {
    drawFrame(true);
  }
  updateCursor();
  if (framesDrawn_ != drawnBefore) {
    double ms = msBetween(started, SDL_GetPerformanceCounter()) - lastDraw_.heldMs;
    frameStats_.add(ms, clock_->nowMs());
    if (ticks > 0) pacer_.add(ms);
    if (!options_.headless && ms > frameBudgetMs())
      logLateFrame(ms, ticks, msBetween(started, ticked), msBetween(ticked, handled));
  }
  if (options_.quitAfterMs && clock_->nowMs() >= *options_.quitAfterMs) quit_ = true;
  if (source_ && source_->exitStatus()) quit_ = true;
}

double Host::frameBudgetMs() const {
  return 1000.0 / std::max(1, runtime_->frameRate());
}

// A frame that took longer than a tick, and where its time went: for finding what to make
// ahead. A slow machine would write this for many frames: only the first 40 of a run are.
void Host::logLateFrame(double ms, int ticks, double tickMs, double inputMs) {
  constexpr uint64_t kLogged = 40;
  if (++lateFrames_ > kLogged) return;
  char text[320];
  std::snprintf(
      text, sizeof text,
      "frame: %.1f ms of work at game time %lld ms: %d tick(s) %.1f ms, input %.1f ms, "
      "drawing %.1f ms (%d new pictures%s%s), presenting %.1f ms%s",
      ms, static_cast<long long>(clock_->nowMs()), ticks, tickMs, inputMs, lastDraw_.drawMs,
      lastDraw_.stats.rasterised, lastDraw_.stats.largest ? ", the largest " : "",
      lastDraw_.stats.largest ? lastDraw_.stats.largest->className.c_str() : "",
      lastDraw_.presentMs, lateFrames_ == kLogged ? "; later late frames are not logged" : "");
  log_.line(text);
}

int64_t Host::runPollers() {
  int64_t wait = -1;
  for (auto& poll : pollers_) wait = earliest(wait, poll());
  return wait;
}

void Host::waitForWork() {
  int64_t now = clock_->nowMs();
  int64_t wait = loop_->msUntilWork();
  wait = earliest(wait, pollerWait_);
  if (nextInput_ < options_.input.size())
    wait = earliest(wait, std::max<int64_t>(0, options_.input[nextInput_].ms - now));
  if (int64_t turn = source_ ? source_->nextTurnMs() : -1; turn >= 0)
    wait = earliest(wait, std::max<int64_t>(0, turn - now));
  if (options_.quitAfterMs)
    wait = earliest(wait, std::max<int64_t>(0, *options_.quitAfterMs - now));
  if (approximate_) {
    uint64_t since = SDL_GetTicks64() - lastDrawTicks_;
    wait = earliest(wait, since >= kSettleMs ? 0 : static_cast<int64_t>(kSettleMs - since));
  }
  if (useIdleTime(wait)) return;
  // Pictures under way on the worker are taken in soon after they are done.
  constexpr int64_t kAheadPollMs = 4;
  if (drawer_->makingAhead()) wait = earliest(wait, kAheadPollMs);
  SDL_Event e;
  // Nothing moves and nothing is due: sleep until input comes.
  bool got =
      wait < 0 ? SDL_WaitEvent(&e) == 1
               : SDL_WaitEventTimeout(&e, static_cast<int>(std::min<int64_t>(wait, 1 << 30))) == 1;
  if (got) pending_.push_back(e);
}

// Idle time before the next tick, when there is some, goes to rasterising: first what the
// last frame drew from stand-ins, then the art the timelines will place in the next second
// and a half. Returns whether it did any (the caller then looks for work again before
// sleeping).
bool Host::useIdleTime(int64_t waitMs) {
  constexpr int64_t kMarginMs = 6;  // a picture begun is finished: leave it room
  constexpr int kLookaheadFrames = 45;
  if (waitMs >= 0 && waitMs <= kMarginMs) return false;
  uint64_t until =
      waitMs < 0 ? UINT64_MAX : SDL_GetTicks64() + static_cast<uint64_t>(waitMs - kMarginMs);
  if (drawer_->wantsPreparation()) {
    int made = drawer_->prepare(until);
    if (made > 0 && !runtime_->animating()) needRedraw_ = true;
    // Made here or taken in: draw again, or look for more, before sleeping.
    if (made > 0) return true;
  }
  // Art coming soon is made on a thread of its own, so looking for it costs the loop little:
  // first the large pictures the timelines will place within the next 45 frames (once their
  // scale held over two frames drawn), then what the game said it will show soon (the next screen,
  // a holder's frames). Looked over whenever that changes, after every frame drawn (drawing may
  // have pushed some of it out) and while pictures are under way, also on a still screen.
  bool drawn = aheadPassAt_ != framesDrawn_;
  if (!drawn && !aheadUnderWay_ && runtime_->anticipationSerial() == anticipatedSerial_ &&
      currentBox().scale == anticipatedScale_)
    return false;
  if (drawn)
    timelineArt_ = drawer_->steadyUpcoming(
        upcomingArt(runtime_->stage(), library_, kLookaheadFrames), currentBox());
  anticipatedSerial_ = runtime_->anticipationSerial();
  anticipatedScale_ = currentBox().scale;
  aheadPassAt_ = framesDrawn_;
  rt::DrawList art = timelineArt_;
  rt::DrawList named = anticipatedArt(*runtime_);
  art.insert(art.end(), named.begin(), named.end());
  aheadUnderWay_ = drawer_->makeAhead(art, currentBox()) > 0;
  // A text was made here: look for work again before sleeping. Pictures on the worker are
  // looked for after a short sleep.
  return aheadUnderWay_ && !drawer_->makingAhead();
}

void Host::advanceHeadlessClock() {
  int64_t now = clock_->nowMs();
  int64_t wait = loop_->msUntilWork();
  int64_t target = wait < 0 ? -1 : now + wait;
  if (nextInput_ < options_.input.size()) target = earliest(target, options_.input[nextInput_].ms);
  if (int64_t turn = source_ ? source_->nextTurnMs() : -1; turn >= 0)
    target = earliest(target, std::max(turn, now));
  if (options_.quitAfterMs) target = earliest(target, *options_.quitAfterMs);
  if (target < 0) {
    log_.line("headless: nothing is running, due or waiting to be replayed; ending the run");
    quit_ = true;
    return;
  }
  manualClock_.set(target);
}

void Host::deliverDueInput() {
  int64_t now = clock_->nowMs();
  while (!quit_ && nextInput_ < options_.input.size() && options_.input[nextInput_].ms <= now)
    deliver(options_.input[nextInput_++]);
  if (source_ && !quit_)
    for (const InputEvent& e : source_->due(now)) deliver(e);
}

void Host::deliver(InputEvent e) {
  using K = InputEvent::Kind;
  // Activation changes only when it changes: no deactivate twice in a row.
  if (e.kind == K::Deactivate && !active_) return;
  if (e.kind == K::Activate && active_) return;
  e.ms = clock_->nowMs();
  if (recorder_) recorder_->write(e);
  rt::Pointer& pointer = runtime_->pointer();
  switch (e.kind) {
    case K::Down:
      pointer.down(e.point);
      break;
    case K::Move:
      pointer.move(e.point);
      break;
    case K::Up:
      pointer.up(e.point);
      break;
    case K::Leave:
      pointer.leave();
      break;
    case K::Key:
      // Back that no handler claimed does what back does on a phone: leaves the app.
      if (!runtime_->keyDown(e.key) && e.key == rt::Key::Back) {
        log_.line("back key: quitting");
        quit_ = true;
      }
      break;
    case K::Deactivate:
      active_ = false;
      runtime_->deactivate();
      break;
    case K::Activate:
      active_ = true;
      runtime_->activate();
      needRedraw_ = true;
      break;
    case K::Resize:
      // A replayed resize; a headless stage has no window to resize.
      if (window_ && !resizing_)
        SDL_SetWindowSize(window_.get(), static_cast<int>(e.point.x), static_cast<int>(e.point.y));
      needRedraw_ = true;
      break;
  }
}

// A pointer event at a stage point, or nullopt for a point in the bars or off the window:
// that is a miss, and the pointer has left the stage.
void Host::pointerAt(InputEvent::Kind kind, std::optional<rt::Point> stagePoint) {
  // The autoplayer's finger is the only pointer while it plays.
  if (source_) return;
  InputEvent e;
  if (!stagePoint) {
    if (!runtime_->pointer().inside()) return;
    e.kind = InputEvent::Kind::Leave;
  } else {
    e.kind = kind;
    e.point = *stagePoint;
  }
  deliver(e);
}

void Host::handle(const SDL_Event& e) {
  auto windowPoint = [this](double x, double y) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    return currentBox().windowToStage(x, y, ww, wh);
  };
  using K = InputEvent::Kind;
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      handleWindowEvent(e.window);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      deliver({0, K::Deactivate, {}, rt::Key::Other});
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      deliver({0, K::Activate, {}, rt::Key::Other});
      needRedraw_ = true;
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      drawer_->dropTextures();
      needRedraw_ = true;
      break;
    // Touch drives the pointer through the finger events; SDL's mouse events made up from
    // touches are ignored, so each touch arrives once.
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        pointerAt(K::Move, windowPoint(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        pointerAt(e.type == SDL_MOUSEBUTTONDOWN ? K::Down : K::Up,
                  windowPoint(e.button.x, e.button.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // One finger is the pointer; others are ignored until it lifts.
      if (e.type == SDL_FINGERDOWN && !finger_) finger_ = e.tfinger.fingerId;
      if (!finger_ || *finger_ != e.tfinger.fingerId) break;
      int ww = 0, wh = 0;
      SDL_GetWindowSize(window_.get(), &ww, &wh);
      auto p = windowPoint(e.tfinger.x * ww, e.tfinger.y * wh);
      if (e.type == SDL_FINGERDOWN) {
        pointerAt(K::Down, p);
      } else if (e.type == SDL_FINGERMOTION) {
        pointerAt(K::Move, p);
      } else {
        finger_.reset();
        pointerAt(K::Up, p);
        // A lifted finger is nowhere: nothing stays hovered.
        if (!source_ && runtime_->pointer().inside()) deliver({0, K::Leave, {}, rt::Key::Other});
      }
      break;
    }
    case SDL_KEYDOWN:
      if (!e.key.repeat) {
        auto key = mapKey(e.key.keysym.sym, e.key.keysym.scancode);
        // The exit dialog could not be answered without the pointer: back ends the show.
        if (source_ && key == rt::Key::Back) {
          log_.line("back key: the autoplay ends");
          quit_ = true;
        } else if (key) {
          deliver({0, K::Key, {}, *key});
        }
      }
      break;
    default:
      break;
  }
}

void Host::handleWindowEvent(const SDL_WindowEvent& w) {
  using K = InputEvent::Kind;
  switch (w.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
      needRedraw_ = true;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // Recorded, so that a replay resizes where the play did.
      resizing_ = true;
      deliver({0,
               K::Resize,
               {static_cast<double>(w.data1), static_cast<double>(w.data2)},
               rt::Key::Other});
      resizing_ = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      deliver({0, K::Deactivate, {}, rt::Key::Other});
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      deliver({0, K::Activate, {}, rt::Key::Other});
      break;
    case SDL_WINDOWEVENT_LEAVE:
      if (!finger_ && !source_ && runtime_->pointer().inside())
        deliver({0, K::Leave, {}, rt::Key::Other});
      break;
    case SDL_WINDOWEVENT_CLOSE:
      quit_ = true;
      break;
    default:
      break;
  }
}

void Host::drawFrame(bool exact, uint64_t presentAt) {
  uint64_t started = SDL_GetPerformanceCounter();
  auto stats = drawer_->render(runtime_->drawList(), currentBox(), exact);
  approximate_ = stats.approximate;
  rasterised_ += static_cast<uint64_t>(stats.rasterised);
  needRedraw_ = false;
  uint64_t drawn = SDL_GetPerformanceCounter();
  double held = 0;
  if (presentAt > drawn) {
    held = msBetween(drawn, presentAt);
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(held));
    held = msBetween(drawn, SDL_GetPerformanceCounter());
  }
  uint64_t shown = SDL_GetPerformanceCounter();
  if (!options_.headless) SDL_RenderPresent(renderer_.get());
  lastDraw_ = {stats, msBetween(started, drawn), msBetween(shown, SDL_GetPerformanceCounter()),
               held};
  lastDrawTicks_ = SDL_GetTicks64();
  // The player sees the first frame without waiting for the audio device.
  if (++framesDrawn_ == 1) sound_.openDevice();
}

void Host::updateCursor() {
  if (options_.headless) return;
  // A carried tool stands in for the cursor.
  bool hidden = runtime_->pointer().cursorHidden();
  if (hidden != cursorHidden_) {
    cursorHidden_ = hidden;
    SDL_ShowCursor(hidden ? SDL_DISABLE : SDL_ENABLE);
  }
  if (!hand_) return;
  bool hand = runtime_->pointer().handCursor();
  if (hand == handShown_) return;
  handShown_ = hand;
  SDL_SetCursor(hand ? hand_.get() : arrow_.get());
}

// Drawn again from the last list, crisp, and read back before anything is presented.
SurfacePtr Host::readStage() {
  Letterbox box = currentBox();
  rasterised_ += static_cast<uint64_t>(drawer_->render(runtime_->drawList(), box, true).rasterised);
  SurfacePtr shot;
  if (options_.headless) {
    shot.reset(SDL_DuplicateSurface(offscreen_.get()));
  } else {
    Letterbox::PixelRect px = box.stagePixels();
    shot.reset(SDL_CreateRGBSurfaceWithFormat(0, px.w, px.h, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_Rect r{px.x, px.y, px.w, px.h};
    if (shot && SDL_RenderReadPixels(renderer_.get(), &r, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                     shot->pitch) != 0)
      shot.reset();
  }
  return shot;
}

SurfacePtr Host::stagePicture() {
  runtime_->refreshDrawList();
  SurfacePtr shot = readStage();
  // The picture was drawn over the frame in the making: draw the next one in full.
  needRedraw_ = true;
  return shot;
}

bool Host::finish() {
  bool ok = true;
  // Photos under way are written, and the game hears of them, before the run ends.
  camera_.finish();
  if (!options_.screenshotPath.empty()) {
    SurfacePtr shot = readStage();
    std::string why = shot ? "" : SDL_GetError();
    if (!shot || !savePng(*shot, options_.screenshotPath, why)) {
      std::fprintf(stderr, "starlight-salon: %s: cannot write the screenshot: %s\n",
                   options_.screenshotPath.c_str(), why.c_str());
      ok = false;
    }
  }
  if (!options_.dumpTreePath.empty()) {
    std::ofstream out(options_.dumpTreePath, std::ios::trunc);
    out << rt::dumpTree(runtime_->stage()) << '\n';
    out.close();  // a write that fails shows only once the buffer goes out
    if (!out) {
      std::fprintf(stderr, "starlight-salon: %s: cannot write the tree dump\n",
                   options_.dumpTreePath.c_str());
      ok = false;
    }
  }
  return ok;
}

}  // namespace ssdl
