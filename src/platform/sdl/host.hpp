#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/clock.hpp"
#include "platform/library.hpp"
#include "platform/loop.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "platform/sdl/draw_list_renderer.hpp"
#include "platform/sdl/frame_stats.hpp"
#include "platform/sdl/input_script.hpp"
#include "platform/sdl/letterbox.hpp"
#include "platform/sdl/links.hpp"
#include "platform/sdl/mixer_sound.hpp"
#include "platform/sdl/options.hpp"
#include "platform/sdl/photo_camera.hpp"
#include "platform/sdl/sdl_handles.hpp"
#include "platform/sdl/sdl_log.hpp"
#include "platform/sdl/sdl_system.hpp"
#include "platform/sdl/svg_raster.hpp"

namespace ssdl {

// The game could not start: no display or renderer (exit status 1), or a file named on the
// command line cannot be written (exit status 2).
class StartupError : public std::runtime_error {
 public:
  explicit StartupError(const std::string& what, int exitCode = 1)
      : std::runtime_error(what), exitCode_(exitCode) {}
  int exitCode() const { return exitCode_; }

 private:
  int exitCode_;
};

// SDL and its libraries, from start to end of the process.
class SdlSession {
 public:
  explicit SdlSession(bool headless);
  ~SdlSession();
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
};

// Runs the runtime on SDL: a window (or, headless, a surface in memory and a manual clock),
// the art library, the services, input, and a loop that sleeps while nothing moves.
class Host {
 public:
  explicit Host(Options options);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  rt::Runtime& runtime() { return *runtime_; }
  const rt::Library& library() const { return library_; }
  rt::Log& log() { return log_; }

  // ---- Hook for work outside the runtime that needs turns on the loop (network fetches).
  // Each poller runs once per loop step and returns the milliseconds until it wants its
  // next turn, or -1 when it has nothing under way; a window's loop sleeps no longer than
  // that. A headless run gives pollers their turns but never waits for them: its game time
  // does not depend on the network's speed.
  using Poller = std::function<int64_t()>;
  void addPoller(Poller poller) { pollers_.push_back(std::move(poller)); }

  // Input made as the game runs; it must outlive run().
  void setInputSource(InputSource* source) { source_ = source; }

  // The stage as it stands now, drawn crisply at the output's pixel size (800 x 480 when
  // headless); null, with SDL's error, when it cannot be read back.
  SurfacePtr stagePicture();

  // The work of the frames drawn so far; the run's last log line sums up what is left in it.
  FrameStats& frameStats() { return frameStats_; }

  // Runs until the game exits, the back key goes unhandled, the window closes or
  // --quit-after's time comes; then writes the screenshot and tree dump. Returns the exit
  // status.
  int run();

 private:
  void createOutput();
  void step();
  void waitForWork();
  bool useIdleTime(int64_t waitMs);
  void advanceHeadlessClock();
  void handle(const SDL_Event& e);
  void handleWindowEvent(const SDL_WindowEvent& e);
  void pointerAt(InputEvent::Kind kind, std::optional<rt::Point> stagePoint);
  void deliver(InputEvent e);
  void deliverDueInput();
  int64_t runPollers();
  // `presentAt` (a performance counter reading, 0 for at once): not shown before then.
  void drawFrame(bool exact, uint64_t presentAt = 0);
  double frameBudgetMs() const;
  void logLateFrame(double ms, int ticks, double tickMs, double inputMs);
  SurfacePtr readStage();
  void updateCursor();
  bool finish();
  Letterbox currentBox() const;

  Options options_;
  SdlSession session_;
  SdlLog log_;
  rt::Library library_;
  SvgRasteriser rasteriser_;
  MixerSound sound_;
  SdlLinkOpener links_;
  SdlSystem system_;
  PhotoCamera camera_;
  rt::SeededRandom random_;
  // Game time starts once the window is up, so --quit-after counts time the game ran.
  std::optional<rt::SteadyClock> steadyClock_;
  rt::ManualClock manualClock_;
  const rt::Clock* clock_ = &manualClock_;

  WindowPtr window_;
  SurfacePtr offscreen_;
  RendererPtr renderer_;
  CursorPtr arrow_, hand_;
  std::unique_ptr<DrawListRenderer> drawer_;
  std::optional<InputRecorder> recorder_;
  std::unique_ptr<rt::Runtime> runtime_;
  std::unique_ptr<rt::Loop> loop_;
  std::vector<Poller> pollers_;
  InputSource* source_ = nullptr;
  FrameStats frameStats_;
  PresentPacer pacer_;
  // The last frame drawn: what the renderer did, and how long drawing and presenting took,
  // and how long it was held before it was shown.
  struct DrawnFrame {
    DrawListRenderer::Stats stats;
    double drawMs = 0, presentMs = 0, heldMs = 0;
  } lastDraw_;
  uint64_t lateFrames_ = 0;

  bool quit_ = false;
  bool active_ = true;
  bool needRedraw_ = true;
  bool approximate_ = false;
  bool handShown_ = false;
  bool resizing_ = false;  // delivering a resize the window has already had
  bool cursorHidden_ = false;
  uint64_t lastDrawTicks_ = 0;  // real time of the last frame drawn
  uint64_t framesDrawn_ = 0;
  uint64_t rasterised_ = 0;         // pictures made for drawing, over the run
  bool aheadUnderWay_ = false;      // the last makeAhead had more to do
  rt::DrawList timelineArt_;        // what the timelines place soon, as of the last frame drawn
  uint64_t anticipatedSerial_ = 0;  // Runtime::anticipationSerial() when last looked at
  double anticipatedScale_ = 0;
  uint64_t aheadPassAt_ = UINT64_MAX;  // frames drawn when the anticipated art was looked over
  int64_t pollerWait_ = -1;
  size_t nextInput_ = 0;
  std::optional<SDL_FingerID> finger_;
  std::vector<SDL_Event> pending_;
};

}  // namespace ssdl
