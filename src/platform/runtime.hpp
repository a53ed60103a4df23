#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/class_registry.hpp"
#include "platform/clock.hpp"
#include "platform/display_object.hpp"
#include "platform/draw_list.hpp"
#include "platform/event.hpp"
#include "platform/library.hpp"
#include "platform/log.hpp"
#include "platform/pointer.hpp"
#include "platform/random.hpp"
#include "platform/rasteriser.hpp"
#include "platform/services.hpp"
#include "platform/timers.hpp"
#include "platform/tweens.hpp"
#include "platform/weak_ref.hpp"

namespace rt {

class Clip;

// The headless runtime: the display tree under a stage of fixed logical size, the art
// library, timers, tweens, the pointer, keys and the app's activation. It knows nothing of
// any game and nothing of SDL; a backend feeds it input and time and draws its draw list.
//
// One tick, in this order: playing clips that are shown (see Clip: a hidden one is paused)
// move one frame, running the scripts of the frames they enter; due timers fire, tweens step;
// objects retired meanwhile are destroyed last.
class Runtime {
 public:
  static constexpr double kStageWidth = 800;
  static constexpr double kStageHeight = 480;

  struct Services {
    Log& log;
    Random& random;
    Rasteriser& rasteriser;
    Sound& sound;
    LinkOpener& links;
    System& system;
    Camera* camera = nullptr;  // none: photos cannot be kept
  };

  Runtime(const Library& library, const Clock& clock, Services services);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  const Library& library() const { return library_; }
  ClassRegistry& classes() { return classes_; }
  DisplayObject& stage() { return *stage_; }
  Pointer& pointer() { return pointer_; }
  Timers& timers() { return timers_; }
  Tweens& tweens() { return tweens_; }
  Log& log() { return services_.log; }
  Random& random() { return services_.random; }
  Sound& sound() { return services_.sound; }
  LinkOpener& links() { return services_.links; }
  System& system() { return services_.system; }
  Camera& camera() { return services_.camera ? *services_.camera : noCamera_; }

  int64_t now() const { return clock_.nowMs(); }
  uint64_t tickCount() const { return tickCount_; }
  // The tick after which the tree will next be drawn: the running one during a tick, the next
  // one between ticks.
  uint64_t drawnTick() const { return inTick_ ? tickCount_ : tickCount_ + 1; }
  int frameRate() const { return library_.frameRate(); }

  // Builds the class of that name (a registered game class, else the plain kind of its
  // symbol) with its first-frame script run. Null, with a log line, for an unknown name.
  std::unique_ptr<DisplayObject> build(std::string_view className);
  template <class T>
  std::unique_ptr<T> buildAs(std::string_view className) {
    auto o = build(className);
    if (auto* t = dynamic_cast<T*>(o.get())) {
      o.release();
      return std::unique_ptr<T>(t);
    }
    if (o)
      log().line(std::string("class ") + std::string(className) + " is not of the expected kind");
    if (o) retire(std::move(o));
    return nullptr;
  }
  // For timelines: construct now, finish after the object is placed in its parent.
  std::unique_ptr<DisplayObject> buildPart(std::string_view className);
  void completeBuild(DisplayObject& object);

  // Takes an object out of play for good: its scopes end now, it is destroyed once the
  // event being dispatched (or the tick) has finished.
  void retire(std::unique_ptr<DisplayObject> object);

  // A timer that no scope owns: it fires even after whatever started it is gone. Game code
  // uses Scope::after instead, which ends its timers with their owner.
  TimerId startUnscopedTimer(int64_t delayMs, std::function<void()> fn);
  TweenId startTween(DisplayObject& object, double seconds, const TweenTo& to);

  void tick();
  // Key-down from the device; true when a handler cancelled the platform's default action.
  bool keyDown(Key key);
  void activate();
  // The app went to the background (or lost the focus): a carry under way is cancelled first.
  void deactivate();

  // Whether the next tick has work: a shown clip playing or a tween running. A still screen
  // with a looping clip hidden on it sleeps.
  bool animating() const;
  // Due time of the next timer, or -1.
  int64_t nextTimerDue() const { return timers_.nextDue(); }

  // Display objects that exist now (in the tree, retired and waiting, or held by code): a
  // figure that must stay flat over many plays.
  size_t liveObjects() const { return liveObjects_; }
  size_t playingClips() const { return playing_.size(); }

  // What the game expects to show soon, and where: a screen it may load next, the frames a
  // holder may be sent to. A backend may prepare that art ahead (in idle time, on a thread of
  // its own) so that the frame which shows it does not wait for it; nothing else reads it.
  // Each anticipation belongs to an owner (the screen or service that named it), which
  // forgets its own when they no longer apply. Naming art again makes it the newest: the
  // newest comes first when there is not room for all. The latest kMaxAnticipated are kept.
  struct Anticipation {
    const Symbol* symbol;
    int frame;
    Affine transform;  // the symbol's units to stage units
    const void* owner;
    // Named by a clip's frames: that clip, while it lives. What its layers keep through to
    // that frame will look as it does now (a holder at the pick it shows, a look put on).
    WeakRef<const Clip> clip;
  };
  static constexpr size_t kMaxAnticipated = 64;
  void anticipate(const void* owner, std::string_view className, int frame = 1,
                  const Affine& transform = {}, const Clip* clip = nullptr);
  void anticipate(const void* owner, const Clip& clip, int firstFrame, int lastFrame);
  void forgetAnticipated(const void* owner);
  // Oldest first.
  const std::deque<Anticipation>& anticipated() const { return anticipated_; }
  // Changes whenever what is anticipated changes.
  uint64_t anticipationSerial() const { return anticipationSerial_; }

  // Rebuilds the draw list; true when it differs from the one before.
  bool refreshDrawList();
  // What `subject` draws as it stands now, in stage units, without `leaveOut` and what they
  // hold (a picture of part of the stage, for a photo).
  DrawList drawListOf(const DisplayObject& subject,
                      const std::vector<const DisplayObject*>& leaveOut) const;
  // A text symbol made at run time (a message the art cannot know). The same art gives the
  // same symbol; it lives as long as the runtime, so renderers may key their caches on it.
  const Symbol& textSymbol(const TextArt& text);
  const DrawList& drawList() const { return drawList_; }

  // For the runtime's own parts.
  class DispatchGuard {
   public:
    explicit DispatchGuard(Runtime& rt) : rt_(&rt) { ++rt.dispatchDepth_; }
    DispatchGuard(DispatchGuard&& o) noexcept : rt_(o.rt_) { o.rt_ = nullptr; }
    DispatchGuard(const DispatchGuard&) = delete;
    DispatchGuard& operator=(const DispatchGuard&) = delete;
    DispatchGuard& operator=(DispatchGuard&&) = delete;
    ~DispatchGuard() {
      if (rt_ && --rt_->dispatchDepth_ == 0) rt_->flushRetired();
    }

   private:
    Runtime* rt_;
  };
  DispatchGuard dispatchGuard() { return DispatchGuard(*this); }
  void noteObject(int delta) { liveObjects_ += static_cast<size_t>(delta); }
  void noteClipPlaying(Clip& clip);
  void forgetClip(Clip& clip);
  const CoverageMask* coverage(const Symbol& shape);

 private:
  void flushRetired();

  const Library& library_;
  const Clock& clock_;
  Services services_;
  size_t liveObjects_ = 0;  // before the stage: the stage counts itself
  ClassRegistry classes_;
  Timers timers_;
  Tweens tweens_;
  std::unique_ptr<DisplayObject> stage_;
  Pointer pointer_;
  uint64_t tickCount_ = 0;
  bool inTick_ = false;
  int dispatchDepth_ = 0;
  std::vector<std::unique_ptr<DisplayObject>> retired_;
  std::vector<Clip*> playing_;
  std::map<const Symbol*, std::shared_ptr<const CoverageMask>> masks_;
  DrawList drawList_;
  DrawList scratch_;
  std::deque<Anticipation> anticipated_;
  uint64_t anticipationSerial_ = 0;
  NoCamera noCamera_;
  std::map<std::string, std::unique_ptr<Symbol>> texts_;
};

}  // namespace rt
