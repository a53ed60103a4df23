#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/clock.hpp"
#include "platform/loop.hpp"
#include "platform/runtime.hpp"
#include "platform/sdl/event_translator.hpp"
#include "platform/sdl/frame_stats.hpp"
#include "platform/sdl/idle_work.hpp"
#include "platform/sdl/input_feed.hpp"
#include "platform/sdl/late_frames.hpp"
#include "platform/sdl/mixer_sound.hpp"
#include "platform/sdl/output.hpp"
#include "platform/sdl/sdl_system.hpp"

namespace ssdl {

// One pass of the game at a time, for any run mode to drive: the ticks that are due, then
// the input that is due (so a replay meets the same ticks before each event as the play it
// was recorded from), live SDL events, the pollers, and a frame if the picture changed;
// between passes, idle work. Nothing here waits: the run mode decides when the next pass
// comes (a manual clock set ahead, a sleep in SDL_WaitEventTimeout, the browser's frames).
class Scheduler {
 public:
  // Work outside the runtime that needs turns on the loop (network fetches): it runs once
  // per pass and returns the milliseconds until it wants its next turn, or -1 when it has
  // nothing under way.
  using Poller = std::function<int64_t()>;

  struct Parts {
    rt::Runtime& runtime;
    rt::Loop& loop;
    const rt::Clock& clock;
    Output& output;
    InputFeed& feed;
    MixerSound& sound;
    SdlSystem& system;
    rt::Log& log;
  };
  struct Policy {
    // Draw only the pictures asked for (stagePicture): frames nobody sees.
    bool drawOnlyPictures = false;
    // A frame drawn from stand-ins is drawn again crisply once things rest, and frames that
    // take longer than a tick are logged: both for a player watching.
    bool watched = true;
    std::optional<int64_t> quitAfterMs;  // the run ends at this game time
  };
  Scheduler(const Parts& parts, const Policy& policy);

  void addPoller(Poller poller) { pollers_.push_back(std::move(poller)); }
  void setDrawOnlyPictures(bool on) { policy_.drawOnlyPictures = on; }

  // One whole pass: prepare(), then present() at once.
  void step();
  // The pass up to a drawn frame. Returns the performance counter reading at which the frame
  // should be shown for steady intervals (PresentPacer), or 0 for at once; a run mode that
  // may sleep holds the frame until then.
  uint64_t prepare();
  // Shows the frame prepare() drew, if any, and counts its work.
  void present();

  // A live event a run mode took out of SDL's queue while it waited; handled next pass.
  void queue(const SDL_Event& e) { pending_.push_back(e); }
  // Milliseconds until the next pass has work, counting the pollers and a settling frame:
  // 0 for now, -1 for none (wait for an event).
  int64_t msUntilWork() const;
  // Game time of the next work, not counting the pollers: for a run whose clock is set
  // ahead; -1 when nothing is running, due or waiting to be replayed.
  int64_t nextGameWorkAt() const;
  // Idle work until about `waitMs` from now (-1: no limit); returns whether it did some (look
  // for work again before sleeping).
  bool useIdleTime(int64_t waitMs);
  // Pictures are under way off the loop: look in soon for them.
  bool makingAhead() { return output_.drawer().makingAhead(); }

  bool done() const { return quit_; }
  void quit() { quit_ = true; }

  // The stage as it stands now, drawn crisply at the output's pixel size; null, with SDL's
  // error, when it cannot be read back.
  SurfacePtr stagePicture();
  FrameStats& frameStats() { return frameStats_; }
  uint64_t framesDrawn() const { return framesDrawn_; }
  uint64_t rasterised() const { return rasterised_; }

 private:
  void deliver(HostEvent e);
  void deliver(rt::InputEvent e, bool live);
  int64_t runPollers();
  void draw(bool exact);
  double frameBudgetMs() const;
  // A frame drawn from stand-ins waits to be drawn again exactly.
  bool settling() const;

  rt::Runtime& runtime_;
  rt::Loop& loop_;
  const rt::Clock& clock_;
  Output& output_;
  InputFeed& feed_;
  MixerSound& sound_;
  SdlSystem& system_;
  Policy policy_;
  EventTranslator translator_;
  IdleWork idle_;
  LateFrameLog lateFrames_;
  FrameStats frameStats_;
  PresentPacer pacer_;
  std::vector<Poller> pollers_;
  std::vector<SDL_Event> pending_;

  // The pass under way, between prepare() and present().
  struct Pass {
    uint64_t started = 0, ticked = 0, handled = 0, drawn = 0;
    int ticks = 0;
    bool drew = false;
    DrawListRenderer::Stats stats;
  } pass_;

  bool quit_ = false;
  bool active_ = true;
  bool needRedraw_ = true;
  bool approximate_ = false;
  uint64_t lastDrawTicks_ = 0;  // real time of the last frame drawn
  uint64_t framesDrawn_ = 0;
  uint64_t rasterised_ = 0;  // pictures made for drawing, over the run
  int64_t pollerWait_ = -1;
};

}  // namespace ssdl
