#pragma once

#include <memory>
#include <optional>

#include "platform/clock.hpp"
#include "platform/input.hpp"
#include "platform/library.hpp"
#include "platform/loop.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "platform/sdl/exit_files.hpp"
#include "platform/sdl/host_options.hpp"
#include "platform/sdl/input_feed.hpp"
#include "platform/sdl/links.hpp"
#include "platform/sdl/mixer_sound.hpp"
#include "platform/sdl/output.hpp"
#include "platform/sdl/photo_camera.hpp"
#include "platform/sdl/scheduler.hpp"
#include "platform/sdl/sdl_log.hpp"
#include "platform/sdl/sdl_session.hpp"
#include "platform/sdl/sdl_system.hpp"
#include "platform/sdl/svg_raster.hpp"

namespace ssdl {

// The runtime on SDL, put together: SDL itself, the art library, the platform services, the
// output, the input feed, the runtime with its loop, and the scheduler that runs its passes.
// run() drives the scheduler in the run mode the options ask for; a run mode of its own (the
// browser's frames) drives scheduler() itself and ends with finish().
class Host {
 public:
  explicit Host(HostOptions options);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  rt::Runtime& runtime() { return *runtime_; }
  const rt::Library& library() const { return library_; }
  rt::Log& log() { return log_; }
  Scheduler& scheduler() { return *scheduler_; }
  MixerSound& sound() { return sound_; }
  // The game's own time (Loop::gameMs): what the log's game times and the page's clock say.
  int64_t gameMs() const { return loop_->gameMs(); }

  // Turns on the loop for work outside the runtime (network fetches); see Scheduler::Poller.
  void addPoller(Scheduler::Poller poller) { scheduler_->addPoller(std::move(poller)); }
  // Input made as the game runs; it must outlive run(). It is then the only pointer, and
  // back ends the run.
  void setInputSource(rt::InputSource* source);

  // The stage as it stands now, drawn crisply at the output's pixel size (800 x 480 when
  // headless); null, with SDL's error, when it cannot be read back.
  SurfacePtr stagePicture() { return scheduler_->stagePicture(); }
  // The work of the frames drawn so far; the run's last log line sums up what is left in it.
  FrameStats& frameStats() { return scheduler_->frameStats(); }

  // Runs until the game exits, the back key goes unhandled, the window closes or
  // --quit-after's time comes; then finish(). Returns the exit status.
  int run();
  // Sums up the run in the log and writes the exit files. Returns the exit status: 2 when a
  // file could not be written, else the input source's, else 0.
  int finish();

 private:
  HostOptions options_;
  SdlSession session_;
  SdlLog log_;
  rt::Library library_;
  SvgRasteriser rasteriser_;
  MixerSound sound_;
  SdlLinkOpener links_;
  SdlSystem system_;
  rt::SeededRandom random_;
  // Game time starts once the window is up, so --quit-after counts time the game ran.
  std::optional<rt::SteadyClock> steadyClock_;
  rt::ManualClock manualClock_;
  const rt::Clock* clock_ = &manualClock_;
  Output output_;
  InputFeed feed_;
  PhotoCamera camera_;
  std::unique_ptr<rt::Runtime> runtime_;
  std::unique_ptr<rt::Loop> loop_;
  std::unique_ptr<Scheduler> scheduler_;
};

}  // namespace ssdl
