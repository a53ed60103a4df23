#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/display_object.hpp"
#include "platform/library.hpp"

namespace rt {

// A running instance of a clip symbol: a timeline of frames numbered from 1.
//
// - Going to a frame enters it at once: its children are placed and its script has run
//   before the call returns. Going to the frame the clip is on changes nothing.
// - A clip of more than one frame plays from the moment it is built, unless its art (a
//   "stop" action) or its code stops it. A playing clip moves one frame per tick, from the
//   tick after play() on, and wraps from the last frame to the first. gotoAndPlay(N) shows
//   frame N on the next drawn frame: the clip moves on from the tick after that one.
// - A hidden clip, or one under a hidden parent, is paused: ticks do not move it (so its
//   frames' actions and scripts do not run) and it does not keep the loop awake. It still
//   plays: shown again, it moves on from the frame it was on at the next tick. Going to a
//   frame from code enters it at once, hidden or not. Only visibility pauses: a clip at
//   alpha 0 moves on (it may be fading in).
// - Entering a frame runs the art's actions for it (stop, send a signal), then the game's
//   script for it.
// - A new clip's first-frame script runs once its construction is complete (see
//   Runtime::build), not from this constructor: a subclass registers its scripts first.
class Clip : public DisplayObject {
 public:
  Clip(Runtime& runtime, const Symbol& symbol);
  ~Clip() override;

  std::string_view className() const override { return symbol_->className; }
  const Symbol& symbol() const { return *symbol_; }

  int currentFrame() const { return frame_; }
  int totalFrames() const { return symbol_->frames; }
  bool isPlaying() const { return playing_; }

  void gotoAndStop(int frame);
  void gotoAndPlay(int frame);
  void play();
  void stop();

  // What the layer of that name places on the current frame, named or not (of several
  // layers of that name, the first that places something); null when none does.
  DisplayObject* placedOn(std::string_view layerName) const;
  // What the symbol's layer `layerIndex` places now; null when it places nothing.
  const DisplayObject* placedBy(size_t layerIndex) const {
    return layerIndex < slots_.size() ? slots_[layerIndex].object : nullptr;
  }

  // The script runs on every entry into the frame.
  void addFrameScript(int frame, std::function<void()> script);

  // Runs the pending first-frame script; Runtime::build and make() call it once.
  void completeConstruction();

  // Called by the runtime's tick: one frame further when the clip plays.
  void advance(uint64_t tick);

 protected:
  void childRemoved(DisplayObject& child) override;

 private:
  struct Slot {
    DisplayObject* object = nullptr;
    int run = -1;
    int keyframe = -1;
  };
  void enter(int frame, bool runScript);
  void runActions(int frame);
  void placeLayer(size_t layerIndex, int frame);
  size_t insertIndexFor(size_t layerIndex) const;
  void applyPlacement(DisplayObject& object, const Layer& layer, int keyframe, int frame);

  const Symbol* symbol_;
  int frame_ = 0;
  bool playing_ = false;
  uint64_t playingSince_ = 0;
  bool firstScriptPending_ = false;
  std::vector<Slot> slots_;
  std::map<DisplayObject*, size_t> layerOf_;
  std::map<int, std::function<void()>> scripts_;
};

}  // namespace rt
