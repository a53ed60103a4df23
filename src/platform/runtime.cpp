/*
 * Runs the display tree: builds objects from library symbols, advances clips, timers and tweens
 * once per tick, passes keys and activation to the stage, and flattens the tree into a draw list.
 * Entry points that run handlers or scripts hold a dispatch guard. While one is held, retired
 * objects wait in a queue, and the outermost guard destroys them as it closes, so code still
 * running on an object does not lose it. Drawing is a separate step: refreshDrawList walks the
 * tree as it stands and reports whether the picture changed.
 */
#include "platform/runtime.hpp"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "platform/button.hpp"
#include "platform/clip.hpp"
#include "platform/leaves.hpp"

namespace rt {
namespace {

class Stage final : public DisplayObject {
 public:
  using DisplayObject::DisplayObject;
  std::string_view className() const override { return "Stage"; }
};

// A raised object met on the way, drawn once the rest is.
struct Raised {
  const DisplayObject* object;
  Affine m;
  // The parents' alpha only; the object's own is multiplied in when collect is called on it again.
  float alpha;
};

// Walks depth first: an object's content goes in before its children, and children follow in index
// order. Transforms and alpha accumulate on the way down, so a child at alpha 0.5 in a parent at
// 0.5 is drawn at 0.25. With `raised` given, raised objects are set aside with all they hold; with
// it null they are drawn in place.
void collect(const DisplayObject& o, const Affine& m, float alpha, DrawList& out,
             const std::vector<const DisplayObject*>* leaveOut = nullptr,
             std::vector<Raised>* raised = nullptr) {
  if (!o.visible()) return;
  if (leaveOut && std::find(leaveOut->begin(), leaveOut->end(), &o) != leaveOut->end()) return;
  if (raised && o.raised()) {
    raised->push_back({&o, m, alpha});
    return;
  }
  float a = alpha * static_cast<float>(o.alpha());
  if (a <= 0) return;  // invisible to the eye, still there for the pointer
  o.appendContent(out, m, a);
  for (size_t i = 0; i < o.numChildren(); ++i) {
    const DisplayObject& c = *o.childAt(i);
    collect(c, m * c.localTransform(), a, out, leaveOut, raised);
  }
}

}  // namespace

// Members are initialised in the order the header declares them, so services, timers and tweens
// exist before the stage is built from this runtime, and the pointer comes after the stage.
Runtime::Runtime(const Library& library, const Clock& clock, Services services)
    : library_(library),
      clock_(clock),
      services_(services),
      stage_(std::make_unique<Stage>(*this)),
      pointer_(*this) {}

Runtime::~Runtime() {
  // Children may reach the runtime from their destructors; tear the tree down while it lives.
  while (stage_->numChildren()) stage_->removeChildAt(stage_->numChildren() - 1).reset();
  retired_.clear();
}

// Returns null for an unknown name or when construction throws; both are logged, and callers must
// check. A clip built here is not finished until completeBuild has run.
std::unique_ptr<DisplayObject> Runtime::buildPart(std::string_view className) {
  const Symbol* symbol = library_.find(className);
  if (!symbol) {
    log().line("art: no symbol of class " + std::string(className));
    return nullptr;
  }
  try {
    // A registered factory wins over the symbol's kind, so a game class can stand in for a plain
    // clip, button or leaf.
    if (const auto* factory = classes_.find(className)) return (*factory)(*this, *symbol);
    switch (symbol->kind) {
      case Symbol::Kind::Shape:
        return std::make_unique<ShapeLeaf>(*this, *symbol);
      case Symbol::Kind::Text:
        return std::make_unique<TextLeaf>(*this, *symbol);
      case Symbol::Kind::Clip:
        if (symbol->button) return std::make_unique<Button>(*this, *symbol);
        return std::make_unique<Clip>(*this, *symbol);
    }
  } catch (const std::exception& e) {
    log().line("building " + std::string(className) + " failed: " + e.what());
  }
  return nullptr;
}

void Runtime::completeBuild(DisplayObject& object) {
  if (auto* clip = dynamic_cast<Clip*>(&object)) clip->completeConstruction();
}

std::unique_ptr<DisplayObject> Runtime::build(std::string_view className) {
  // Held across both steps, so whatever the first-frame script retires outlives the script.
  auto guard = dispatchGuard();
  auto object = buildPart(className);
  if (object) completeBuild(*object);
  return object;
}

void Runtime::retire(std::unique_ptr<DisplayObject> object) {
  if (!object) return;
  // Marked before the depth is looked at, so the object counts as retired on both paths, including
  // while it waits in the queue.
  object->markRetired();
  if (dispatchDepth_ == 0) return;  // nothing is running on it: destroy now
  retired_.push_back(std::move(object));
}

void Runtime::flushRetired() {
  while (!retired_.empty()) {
    // The batch is moved out first, so a destructor that retires something never changes the
    // vector being cleared.
    auto batch = std::move(retired_);
    retired_.clear();
    batch.clear();  // destructors may retire more; loop until none are left
  }
}

TimerId Runtime::startUnscopedTimer(int64_t delayMs, std::function<void()> fn) {
  return timers_.start(now(), delayMs, [this, fn = std::move(fn)] {
    // Gives the callback the same protection as an event handler; when fired from tick this guard
    // is nested, and destruction waits for the end of the tick.
    auto guard = dispatchGuard();
    fn();
  });
}

TweenId Runtime::startTween(DisplayObject& object, double seconds, const TweenTo& to) {
  return tweens_.start(object, now(), seconds, to);
}

void Runtime::noteClipPlaying(Clip& clip) {
  // A clip is listed once however often it is noted, so tick meets it once per pass.
  if (std::find(playing_.begin(), playing_.end(), &clip) == playing_.end())
    playing_.push_back(&clip);
}

void Runtime::forgetClip(Clip& clip) {
  playing_.erase(std::remove(playing_.begin(), playing_.end(), &clip), playing_.end());
}

void Runtime::tick() {
  // Declared before inTick, so it is destroyed after it: the queue is flushed when the tick flag
  // is already down.
  auto guard = dispatchGuard();
  ++tickCount_;
  struct InTick {
    bool& flag;
    explicit InTick(bool& f) : flag(f) { flag = true; }
    ~InTick() { flag = false; }
    InTick(const InTick&) = delete;
    InTick& operator=(const InTick&) = delete;
  } inTick(inTick_);
  // Clips that start playing during this pass wait for the next tick (Clip::advance checks).
  std::vector<Clip*> snapshot = playing_;
  for (Clip* clip : snapshot) {
    // A script run earlier in this pass may have taken the clip off the list, so the copied
    // pointer is looked up before it is dereferenced.
    if (std::find(playing_.begin(), playing_.end(), clip) == playing_.end()) continue;
    if (!clip->isPlaying()) {
      forgetClip(*clip);
      continue;
    }
    // A hidden clip stays listed and simply does not advance; it carries on once shown, without
    // being noted again.
    if (!clip->retired() && clip->shownOnStage()) clip->advance(tickCount_);
  }
  timers_.fireDue(now());
  tweens_.step(now());
}

bool Runtime::keyDown(Key key) {
  auto guard = dispatchGuard();
  Event e;
  e.type = events::keyDown;
  e.key = key;
  e.target = stage_.get();
  // Handlers work on this same event, which is how a cancelled default gets back to the caller.
  stage_->deliver(e);
  return e.defaultPrevented;
}

void Runtime::activate() {
  auto guard = dispatchGuard();
  stage_->emit(events::activate);
}

void Runtime::deactivate() {
  auto guard = dispatchGuard();
  // The app sent away loses the touch under way: what it carried goes home, as it does when
  // something opens over the game, and the rest of that press carries nothing.
  pointer_.cancelCarry();
  stage_->emit(events::deactivate);
}

// Uses the conditions under which tick advances a clip, and also skips single-frame clips, which
// have nothing to move to. Pending timers do not count; nextTimerDue reports those.
bool Runtime::animating() const {
  if (tweens_.size() > 0) return true;
  return std::any_of(playing_.begin(), playing_.end(), [](const Clip* c) {
    return c->isPlaying() && c->totalFrames() > 1 && !c->retired() && c->shownOnStage();
  });
}

void Runtime::anticipate(const void* owner, std::string_view className, int frame,
                         const Affine& transform, const Clip* clip) {
  const Symbol* symbol = library_.find(className);
  if (!symbol) return;
  auto same = [&](const Anticipation& a) {
    return a.symbol == symbol && a.frame == frame && a.transform == transform && a.owner == owner;
  };
  // Nothing moves and the serial stays put, so naming the same art repeatedly does not look like a
  // change.
  if (!anticipated_.empty() && same(anticipated_.back())) return;  // the newest already
  if (auto it = std::find_if(anticipated_.begin(), anticipated_.end(), same);
      it != anticipated_.end())
    anticipated_.erase(it);
  anticipated_.push_back({symbol, frame, transform, owner, WeakRef<const Clip>(clip)});
  if (anticipated_.size() > kMaxAnticipated) anticipated_.pop_front();
  ++anticipationSerial_;
}

void Runtime::anticipate(const void* owner, const Clip& clip, int firstFrame, int lastFrame) {
  Affine at = clip.stageTransform();
  // The range is clamped to real frames: 0 to 12 on a clip of 10 names 1 to 10. The last frame
  // named ends up the newest.
  for (int f = std::max(firstFrame, 1); f <= std::min(lastFrame, clip.totalFrames()); ++f)
    anticipate(owner, clip.symbol().className, f, at, &clip);
}

void Runtime::forgetAnticipated(const void* owner) {
  auto gone = std::remove_if(anticipated_.begin(), anticipated_.end(),
                             [owner](const Anticipation& a) { return a.owner == owner; });
  if (gone == anticipated_.end()) return;
  anticipated_.erase(gone, anticipated_.end());
  ++anticipationSerial_;
}

bool Runtime::refreshDrawList() {
  scratch_.clear();
  std::vector<Raised> raised;
  collect(*stage_, stage_->localTransform(), 1.0f, scratch_, nullptr, &raised);
  // Second pass, without a raised list: each raised object now draws itself and its children, over
  // everything collected before.
  for (const Raised& r : raised) collect(*r.object, r.m, r.alpha, scratch_);
  if (scratch_ == drawList_) return false;
  // Swapping keeps both lists' storage for the next refresh.
  std::swap(scratch_, drawList_);
  return true;
}

DrawList Runtime::drawListOf(const DisplayObject& subject,
                             const std::vector<const DisplayObject*>& leaveOut) const {
  DrawList out;
  // Alpha starts at 1, so the fading of the subject's parents is not applied, and raised objects
  // stay in their place in the order.
  collect(subject, subject.stageTransform(), 1.0f, out, &leaveOut);
  return out;
}

const Symbol& Runtime::textSymbol(const TextArt& text) {
  char key[160];
  std::snprintf(key, sizeof key, "%s|%g|%08x|%d|%g|%g|%g|%08x|", text.font.c_str(), text.size,
                text.color, static_cast<int>(text.align), text.width, text.height, text.outline,
                text.outlineColor);
  // The text is added outside the fixed buffer, so its length is not limited by it.
  std::string id = key + text.text;
  auto& slot = texts_[id];
  if (!slot) {
    slot = std::make_unique<Symbol>();
    slot->className = "text:" + text.text;
    slot->kind = Symbol::Kind::Text;
    slot->text = text;
  }
  return *slot;
}

const CoverageMask* Runtime::coverage(const Symbol& shape) {
  auto it = masks_.find(&shape);
  // A null mask is stored too, so a shape that cannot be rasterised is tried only once.
  if (it == masks_.end()) it = masks_.emplace(&shape, services_.rasteriser.coverage(shape)).first;
  return it->second.get();
}

}  // namespace rt
