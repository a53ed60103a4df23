#include "platform/sdl/scheduler.hpp"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace ssdl {

namespace {

#if SS_PLATFORM_WEB
// The browser's run mode opens the audio device once the music has arrived.
constexpr bool kSoundAtFirstFrame = false;
#else
constexpr bool kSoundAtFirstFrame = true;
#endif

// A frame drawn from approximate textures is drawn again crisply after this long at rest.
constexpr uint64_t kSettleMs = 150;

double msBetween(uint64_t from, uint64_t to) {
  return static_cast<double>(to - from) * 1000.0 /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

// SS_LOG_FRAMES_OVER_MS: which frames the log tells of, when not those over a tick.
std::optional<double> logFramesOverMs() {
  const char* over = SDL_getenv("SS_LOG_FRAMES_OVER_MS");
  if (!over) return std::nullopt;
  char* end = nullptr;
  double ms = std::strtod(over, &end);
  if (end == over || !(ms >= 0)) return std::nullopt;
  return ms;
}

int64_t earliest(int64_t a, int64_t b) {
  if (a < 0) return b;
  if (b < 0) return a;
  return std::min(a, b);
}

}  // namespace

Scheduler::Scheduler(const Parts& parts, const Policy& policy)
    : runtime_(parts.runtime),
      loop_(parts.loop),
      clock_(parts.clock),
      output_(parts.output),
      feed_(parts.feed),
      sound_(parts.sound),
      system_(parts.system),
      policy_(policy),
      translator_([&output = parts.output] { return output.placement(); }),
      idle_(parts.runtime, parts.output.drawer()),
      lateFrames_(parts.log, LateFrameLog::picturesFrom(SDL_getenv("SS_LOG_PICTURES")),
                  logFramesOverMs()) {}

void Scheduler::step() {
  prepare();
  present();
}

uint64_t Scheduler::prepare() {
  pass_ = {};
  pass_.started = SDL_GetPerformanceCounter();
  pass_.ticks = loop_.runDue();
  pass_.ticked = SDL_GetPerformanceCounter();
  for (const rt::InputEvent& e : feed_.due(loop_.gameMs())) {
    if (quit_) break;
    deliver(e, false);
  }
  std::vector<SDL_Event> events = std::move(pending_);
  pending_.clear();
  SDL_Event e;
  // The first frame is shown before the first input is taken: a pointer already over the
  // window would have its hit tests rasterise masks of art the player has not seen yet.
  while (framesDrawn_ > 0 && SDL_PollEvent(&e)) events.push_back(e);
  for (const SDL_Event& ev : events)
    for (HostEvent& h : translator_.translate(ev, runtime_.pointer().inside(), feed_.sourcePlays()))
      deliver(std::move(h));
  pollerWait_ = runPollers();
  if (system_.exitRequested()) quit_ = true;

  bool changed = runtime_.refreshDrawList();
  pass_.handled = SDL_GetPerformanceCounter();
  uint64_t presentAt = 0;
  if (policy_.drawOnlyPictures) {
    needRedraw_ = false;
  } else if (changed || needRedraw_) {
    // An animation's frame is shown a steady time after its tick (PresentPacer).
    if (pass_.ticks > 0 && !output_.headless() && framesDrawn_ > 0)
      presentAt =
          pass_.started + static_cast<uint64_t>(pacer_.holdMs(frameBudgetMs() / 2) / 1000.0 *
                                                static_cast<double>(SDL_GetPerformanceFrequency()));
    // What the first frames show next is begun on the pool before the first is drawn: by
    // the time they ask for it, it is made.
    if (framesDrawn_ == 0 && policy_.watched) idle_.use(-1, framesDrawn_, output_.box());
    draw(false);
  } else if (settling() && SDL_GetTicks64() - lastDrawTicks_ >= kSettleMs) {
    draw(true);
  }
  return presentAt;
}

void Scheduler::draw(bool exact) {
  pass_.stats = output_.drawer().render(runtime_.drawList(), output_.box(), exact);
  approximate_ = pass_.stats.approximate;
  rasterised_ += static_cast<uint64_t>(pass_.stats.rasterised);
  needRedraw_ = false;
  pass_.drew = true;
  pass_.drawn = SDL_GetPerformanceCounter();
}

void Scheduler::present() {
  if (pass_.drew) {
    uint64_t shown = SDL_GetPerformanceCounter();
    output_.present();
    uint64_t end = SDL_GetPerformanceCounter();
    lastDrawTicks_ = SDL_GetTicks64();
    // The player sees the first frame without waiting for the audio device, and the frames
    // after it do not wait for it either.
    if (++framesDrawn_ == 1 && kSoundAtFirstFrame) sound_.beginOpening();
    const rt::Pointer& pointer = runtime_.pointer();
    output_.showCursor(pointer.cursorHidden(), pointer.handCursor());
    // The hold before presenting is the run mode's, not the frame's work.
    double ms =
        msBetween(pass_.started, SDL_GetPerformanceCounter()) - msBetween(pass_.drawn, shown);
    int64_t game = loop_.gameMs();
    frameStats_.add(ms, game);
    if (pass_.ticks > 0) pacer_.add(ms);
    if (policy_.watched)
      lateFrames_.frame({ms, game, pass_.ticks, msBetween(pass_.started, pass_.ticked),
                         msBetween(pass_.ticked, pass_.handled),
                         msBetween(pass_.handled, pass_.drawn), msBetween(shown, end), pass_.stats},
                        frameBudgetMs());
  } else {
    const rt::Pointer& pointer = runtime_.pointer();
    output_.showCursor(pointer.cursorHidden(), pointer.handCursor());
  }
  pass_.drew = false;
  if (policy_.quitAfterMs && clock_.nowMs() >= *policy_.quitAfterMs) quit_ = true;
  if (feed_.sourceExit()) quit_ = true;
}

bool Scheduler::settling() const {
  // While the stand-ins' exact pictures are being made, the exact frame waits for them
  // (drawn before, it would make them itself); idle work draws again as they come.
  return approximate_ && policy_.watched && !output_.drawer().wantsPreparation();
}

double Scheduler::frameBudgetMs() const {
  return 1000.0 / std::max(1, runtime_.frameRate());
}

int64_t Scheduler::runPollers() {
  int64_t wait = -1;
  for (auto& poll : pollers_) wait = earliest(wait, poll());
  return wait;
}

int64_t Scheduler::msUntilWork() const {
  int64_t now = clock_.nowMs();
  int64_t wait = earliest(loop_.msUntilWork(), pollerWait_);
  int64_t game = loop_.gameMs();
  if (int64_t at = feed_.nextAt(game); at >= 0)
    wait = earliest(wait, std::max<int64_t>(0, at - game));
  if (policy_.quitAfterMs) wait = earliest(wait, std::max<int64_t>(0, *policy_.quitAfterMs - now));
  if (settling()) {
    uint64_t since = SDL_GetTicks64() - lastDrawTicks_;
    wait = earliest(wait, since >= kSettleMs ? 0 : static_cast<int64_t>(kSettleMs - since));
  }
  return wait;
}

int64_t Scheduler::nextGameWorkAt() const {
  int64_t now = clock_.nowMs();
  int64_t wait = loop_.msUntilWork();
  // The feed is timed by the game's time; its next event is this far from now on the clock.
  int64_t game = loop_.gameMs();
  int64_t fed = feed_.nextAt(game);
  int64_t at = earliest(wait < 0 ? -1 : now + wait, fed < 0 ? -1 : now + (fed - game));
  if (policy_.quitAfterMs) at = earliest(at, *policy_.quitAfterMs);
  return at;
}

bool Scheduler::useIdleTime(int64_t waitMs) {
  IdleWork::Result r = idle_.use(waitMs, framesDrawn_, output_.box());
  if (r.redraw) needRedraw_ = true;
  return r.again;
}

void Scheduler::deliver(HostEvent h) {
  switch (h.kind) {
    case HostEvent::Kind::Input:
      deliver(h.input, true);
      break;
    case HostEvent::Kind::Quit:
      quit_ = true;
      break;
    case HostEvent::Kind::Redraw:
      output_.repaintWhole();
      needRedraw_ = true;
      break;
    case HostEvent::Kind::DropTextures:
      output_.drawer().dropTextures();
      output_.repaintWhole();
      needRedraw_ = true;
      break;
    case HostEvent::Kind::EndAutoplay:
      runtime_.log().line("back key: the autoplay ends");
      quit_ = true;
      break;
  }
}

// `live`: from the window (a resize there has already happened); else replayed or made.
void Scheduler::deliver(rt::InputEvent e, bool live) {
  using K = rt::InputEvent::Kind;
  // Activation changes only when it changes: no deactivate twice in a row.
  if (e.kind == K::Deactivate && !active_) return;
  if (e.kind == K::Activate && active_) return;
  e.ms = loop_.gameMs();
  feed_.record(e);
  rt::Pointer& pointer = runtime_.pointer();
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
      if (!runtime_.keyDown(e.key) && e.key == rt::Key::Back) {
        runtime_.log().line("back key: quitting");
        quit_ = true;
      }
      break;
    case K::Deactivate:
      active_ = false;
      runtime_.deactivate();
      break;
    case K::Activate:
      active_ = true;
      runtime_.activate();
      needRedraw_ = true;
      break;
    case K::Resize:
      if (!live) output_.resizeWindow(static_cast<int>(e.point.x), static_cast<int>(e.point.y));
      output_.repaintWhole();
      needRedraw_ = true;
      break;
  }
}

SurfacePtr Scheduler::stagePicture() {
  runtime_.refreshDrawList();
  int made = 0;
  SurfacePtr shot = output_.readStage(runtime_.drawList(), made);
  rasterised_ += static_cast<uint64_t>(made);
  // The picture was drawn over the frame in the making: draw the next one in full.
  needRedraw_ = true;
  return shot;
}

}  // namespace ssdl
