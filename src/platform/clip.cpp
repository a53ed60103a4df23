/*
 * Runs a clip's timeline: a frame change, whether from a tick or from code, goes through enter(),
 * which places the children of the layers and then runs the art's actions and the game's script. A
 * layer's child is kept as long as the keyframes belong to the same run, and is retired and
 * rebuilt when the run changes. slots_ and layerOf_ record the same children from two sides and
 * have to change together.
 */
#include "platform/clip.hpp"

#include <algorithm>

#include "platform/runtime.hpp"
#include "platform/weak_ref.hpp"

namespace rt {

Clip::Clip(Runtime& runtime, const Symbol& symbol)
    : DisplayObject(runtime), symbol_(&symbol), slots_(symbol.layers.size()) {
  // frame_ starts at 0, so entering frame 1 counts as a change and places its children. enter()
  // clears firstScriptPending_, so the flag can only be set after it.
  enter(1, false);
  firstScriptPending_ = true;
  // As in the art tools: a clip with a timeline plays unless its art or its code stops it.
  if (symbol.frames > 1) play();
}

Clip::~Clip() {
  runtime().forgetClip(*this);
}

void Clip::addFrameScript(int frame, std::function<void()> script) {
  scripts_[frame] = std::move(script);
}

void Clip::completeConstruction() {
  // Not pending when a constructor has already moved the clip to another frame: enter() has then
  // dealt with that frame's actions and script.
  if (!firstScriptPending_) return;
  firstScriptPending_ = false;
  runActions(frame_);
  auto it = scripts_.find(frame_);
  if (it != scripts_.end()) {
    auto script = it->second;
    script();
  }
}

void Clip::gotoAndStop(int frame) {
  // Stopped before entering, so a play() made by the frame's own script stays in force.
  stop();
  enter(frame, true);
}

void Clip::gotoAndPlay(int frame) {
  play();
  // Frame N must be drawn before the clip moves on: hold it through the tick that runs now
  // (when called from a tick) or the next one (when called between ticks, from input).
  playingSince_ = runtime().drawnTick();
  enter(frame, true);
}

void Clip::play() {
  if (!playing_) {
    playing_ = true;
    // advance() needs a later tick than this one: with 7 stored here, advance(7) does nothing and
    // advance(8) takes the first step. Calling play() on a playing clip leaves the value alone.
    playingSince_ = runtime().tickCount();
    runtime().noteClipPlaying(*this);
  }
}

void Clip::stop() {
  playing_ = false;
}

void Clip::advance(uint64_t tick) {
  if (!playing_ || tick <= playingSince_ || symbol_->frames <= 1) return;
  enter(frame_ >= symbol_->frames ? 1 : frame_ + 1, true);
}

void Clip::enter(int frame, bool runScript) {
  // Out-of-range frames go to the nearest end: frame 9 of a 5-frame clip enters 5.
  frame = std::clamp(frame, 1, symbol_->frames);
  if (frame == frame_) return;
  // Nothing retired while the frame is entered is destroyed before the entry is complete.
  auto guard = runtime().dispatchGuard();
  WeakRef<DisplayObject> self(this);
  frame_ = frame;
  firstScriptPending_ = false;
  for (size_t i = 0; i < symbol_->layers.size(); ++i) placeLayer(i, frame);
  if (!runScript) return;
  runActions(frame);
  if (!self || frame_ != frame) return;  // an action's listener moved the clip on
  auto it = scripts_.find(frame);
  if (it != scripts_.end()) {
    auto script = it->second;  // a script may replace itself
    script();
  }
}

void Clip::runActions(int frame) {
  auto it = symbol_->actions.find(frame);
  if (it == symbol_->actions.end()) return;
  WeakRef<DisplayObject> self(this);
  for (const FrameAction& a : it->second) {
    // A listener of the previous signal may have destroyed the clip.
    if (!self) return;
    if (a.kind == FrameAction::Kind::Stop)
      stop();
    else
      emit(a.signal);
  }
}

void Clip::placeLayer(size_t layerIndex, int frame) {
  const Layer& layer = symbol_->layers[layerIndex];
  int k = layer.keyframeAt(frame);
  const Keyframe* kf = k >= 0 ? &layer.keyframes[static_cast<size_t>(k)] : nullptr;
  // -1 means that the layer places nothing on this frame, which is also the run of an empty slot.
  int wantRun = kf && kf->place ? kf->run : -1;
  Slot& slot = slots_[layerIndex];
  if (slot.object && slot.run != wantRun) {
    DisplayObject* old = slot.object;
    // Both records are cleared before removeChild(), so childRemoved() finds no entry and has
    // nothing left to undo.
    slot = {};
    layerOf_.erase(old);
    runtime().retire(removeChild(*old));
  }
  if (wantRun < 0) return;
  if (!slot.object) {
    std::unique_ptr<DisplayObject> child = runtime().buildPart(kf->place->symbol);
    if (!child) return;
    child->setName(kf->place->name);
    DisplayObject* raw = child.get();
    applyPlacement(*raw, layer, k, frame);
    insertChild(insertIndexFor(layerIndex), std::move(child));
    // Recorded before completeBuild(), so code that runs there can already find the child through
    // placedOn().
    slots_[layerIndex] = {raw, wantRun, k};
    layerOf_[raw] = layerIndex;
    runtime().completeBuild(*raw);
    return;
  }
  bool newKeyframe = slot.keyframe != k;
  // Within a run, a new keyframe with the same transform is not applied again, so a position set
  // by code survives it. A tweened placement is applied on every frame entered and overwrites such
  // changes.
  bool moved =
      newKeyframe &&
      !layer.keyframes[static_cast<size_t>(slot.keyframe)].place->sameTransform(*kf->place);
  slot.keyframe = k;
  if (moved || kf->place->tween) applyPlacement(*slot.object, layer, k, frame);
}

void Clip::applyPlacement(DisplayObject& object, const Layer& layer, int keyframe, int frame) {
  const Keyframe& kf = layer.keyframes[static_cast<size_t>(keyframe)];
  const Placement& p = *kf.place;
  double x = p.x, y = p.y, sx = p.scaleX, sy = p.scaleY, rot = p.rotation, alpha = p.alpha;
  size_t nextIndex = static_cast<size_t>(keyframe) + 1;
  if (p.tween && nextIndex < layer.keyframes.size()) {
    const Keyframe& next = layer.keyframes[nextIndex];
    // A tween needs a following keyframe of the same run; otherwise the child keeps this
    // keyframe's own values. With keyframes at 10 and 20, frame 15 gives 5/10 = 0.5 before easing;
    // if easing leaves that as it is, x from 100 to 200 becomes 150.
    if (next.place && next.run == kf.run) {
      double t = applyEase(*p.tween, static_cast<double>(frame - kf.frame) /
                                         static_cast<double>(next.frame - kf.frame));
      auto mix = [t](double a, double b) { return a + (b - a) * t; };
      x = mix(p.x, next.place->x);
      y = mix(p.y, next.place->y);
      sx = mix(p.scaleX, next.place->scaleX);
      sy = mix(p.scaleY, next.place->scaleY);
      rot = mix(p.rotation, next.place->rotation);
      alpha = mix(p.alpha, next.place->alpha);
    }
  }
  object.setPosition(x, y);
  object.setScale(sx, sy);
  object.setRotation(rot);
  object.setAlpha(alpha);
}

// Timeline children keep their layers' order; children added by code stay above them all.
size_t Clip::insertIndexFor(size_t layerIndex) const {
  // With children from layers 0 and 2 followed by one added by code, layer 1 goes to index 1 and
  // layer 3 to index 2.
  for (size_t i = 0; i < numChildren(); ++i) {
    auto it = layerOf_.find(childAt(i));
    if (it == layerOf_.end() || it->second > layerIndex) return i;
  }
  return numChildren();
}

DisplayObject* Clip::placedOn(std::string_view layerName) const {
  for (size_t i = 0; i < symbol_->layers.size(); ++i)
    if (symbol_->layers[i].name == layerName && slots_[i].object) return slots_[i].object;
  return nullptr;
}

void Clip::childRemoved(DisplayObject& child) {
  auto it = layerOf_.find(&child);
  if (it == layerOf_.end()) return;
  Slot& slot = slots_[it->second];
  // A child taken away by code leaves its slot empty, so the layer builds a new one on the next
  // frame entered where it places something.
  if (slot.object == &child) slot = {};
  layerOf_.erase(it);
}

}  // namespace rt
