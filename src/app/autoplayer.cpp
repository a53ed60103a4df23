/*
 * Plays the game by turning what the display tree shows into a queue of steps, and the steps into
 * timed pointer events. due() hands out the events that have come due and, once the finger's queue
 * is empty, calls look(), which plans from the current screen when no steps are left and performs
 * them from the front. Touches queue events and end the turn, while waits and pauses set the time
 * of the next look. Steps find their elements when they run, not when they are planned. An exit
 * status, set after the last round or when stuck, stops all further planning.
 */
#include "app/autoplayer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <type_traits>
#include <variant>

#include "makeover/stage_table.hpp"
#include "platform/clip.hpp"
#include "platform/display_object.hpp"
#include "stages/facecare/coverage_pass.hpp"

namespace app {

namespace {

using Kind = rt::InputEvent::Kind;

// A player's pace: a moment to look before each touch, a short press, a finger that slides
// about 1200 units a second.
constexpr int64_t kThinkMs = 400;
constexpr int64_t kPressMs = 90;
constexpr int64_t kAfterTouchMs = 150;
constexpr int64_t kLookMs = 50;
constexpr int64_t kMoveMs = 16;
// One step of 20 units every 16 ms comes to 1250 units a second.
constexpr double kStepUnits = 20;
constexpr int64_t kAdmireMs = 800;
constexpr int64_t kPropMs = 15000;  // the longest prop (the cucumbers) takes 6.5 s

using makeover::Family;
using makeover::StageRow;
using stages::facecare::kSpots;

// Searches breadth first from the root itself, so among objects of the same name the one nearest
// the root wins.
rt::DisplayObject* findNamed(rt::DisplayObject& root, std::string_view name) {
  std::deque<rt::DisplayObject*> queue{&root};
  while (!queue.empty()) {
    rt::DisplayObject* o = queue.front();
    queue.pop_front();
    if (o->name() == name) return o;
    for (size_t i = 0; i < o->numChildren(); ++i) queue.push_back(o->childAt(i));
  }
  return nullptr;
}

// A hidden parent hides its children, so the whole chain up to the top must be visible. Null
// counts as not shown, which lets callers pass a failed lookup straight in.
bool shown(const rt::DisplayObject* o) {
  if (!o || o->retired() || !o->onStage()) return false;
  for (; o; o = o->parent())
    if (!o->visible()) return false;
  return true;
}

rt::Point centreOf(const rt::DisplayObject& o) {
  rt::Rect b = o.stageBounds();
  return {b.x + b.w / 2, b.y + b.h / 2};
}

// True for the ancestor itself too, so a hit on any part of an element counts as a hit on the
// element. Null, a hit on nothing, gives false.
bool within(const rt::DisplayObject* o, const rt::DisplayObject& ancestor) {
  for (; o; o = o->parent())
    if (o == &ancestor) return true;
  return false;
}

// Takes the first match, so a model's stages must stand in the table in ascending order. A model
// without rows gives 0.
int firstStageOf(int model) {
  for (const StageRow& r : makeover::stageTable())
    if (r.model == model) return r.stage;
  return 0;
}

// The place of a stage among its model's stages, from 1.
std::string place(const StageRow& row) {
  return std::to_string(row.stage - firstStageOf(row.model) + 1);
}

// The first model's row at the same place as `row` (itself, for the first model's).
const StageRow& firstModelsRow(const StageRow& row) {
  // Keeps the distance from the model's first stage: if model 1 began at stage 1 and model 2 at 9,
  // stage 11 would map to 1 + 11 - 9 = 3.
  const StageRow* same = makeover::findStage(firstStageOf(1) + row.stage - firstStageOf(row.model));
  return same ? *same : row;
}

// The kind of the first cosmetic stage of a model that opens a menu.
const stages::cosmetics::Kind* firstMenuOf(int model) {
  for (const StageRow& r : makeover::stageTable())
    if (const auto* c = std::get_if<stages::cosmetics::Stage>(&r.family);
        c && r.model == model && !c->kind->menuButton.empty())
      return c->kind;
  return nullptr;
}

// planWardrobe() compares the result with its own row by address, so rows must be handed on by
// reference and not copied.
const StageRow* firstWardrobeOf(int model) {
  for (const StageRow& r : makeover::stageTable())
    if (r.model == model && makeover::familyOf(r) == Family::Wardrobe) return &r;
  return nullptr;
}

std::string caption(const StageRow& row) {
  std::string look(row.look);
  return row.model == 0 ? look : look + ", model " + std::to_string(row.model);
}

}  // namespace

// The runtime is held by reference and must outlive the player.
Autoplayer::Autoplayer(rt::Runtime& runtime, uint64_t seed, int rounds, Hooks hooks)
    // The player's picks have a stream of their own, apart from the game's.
    : runtime_(runtime),
      random_(seed ^ 0x5a17ab1e5a17ab1eULL),
      rounds_(rounds),
      hooks_(std::move(hooks)) {}

// ---- What the player sees.

rt::DisplayObject* Autoplayer::screen() const {
  rt::DisplayObject* container = findNamed(runtime_.stage(), "container");
  if (!container || container->numChildren() == 0) return nullptr;
  // Only the container's last child counts as the current screen. When that one is retired the
  // answer is null, even if another screen lies beneath it.
  rt::DisplayObject* s = container->childAt(container->numChildren() - 1);
  return s->retired() ? nullptr : s;
}

rt::Clip* Autoplayer::level() const {
  rt::DisplayObject* s = screen();
  return s && s->className() == "Level_1" ? dynamic_cast<rt::Clip*>(s) : nullptr;
}

// The level's current frame is the stage number; 0 means that no level is on the screen.
int Autoplayer::stage() const {
  rt::Clip* l = level();
  return l ? l->currentFrame() : 0;
}

// Looks among the screen's direct children only, while adsElement() searches its whole layer. Both
// give null for something that exists but is not shown.
rt::DisplayObject* Autoplayer::element(const std::string& name) const {
  rt::DisplayObject* s = screen();
  rt::DisplayObject* o = s ? s->childByName(name) : nullptr;
  return shown(o) ? o : nullptr;
}

rt::DisplayObject* Autoplayer::adsElement(const std::string& name) const {
  rt::DisplayObject* ads = runtime_.stage().childByName("houseAds");
  rt::DisplayObject* o = ads ? findNamed(*ads, name) : nullptr;
  return shown(o) ? o : nullptr;
}

// Reads hidden clips too, unlike element(). A missing clip gives 0, so a wait for some later frame
// just goes on waiting.
int Autoplayer::frameOf(const std::string& name) const {
  rt::DisplayObject* s = screen();
  auto* clip = s ? dynamic_cast<rt::Clip*>(s->childByName(name)) : nullptr;
  return clip ? clip->currentFrame() : 0;
}

// The close button stands for the whole interstitial, which counts as open as soon as the button
// is visible, even before it can be used.
bool Autoplayer::interstitialShown() const {
  return adsElement("close_btn") != nullptr;
}

// ---- Turns.

std::vector<rt::InputEvent> Autoplayer::due(int64_t nowMs) {
  // Planning and shootIn() read now_, so it has to be set before look() runs.
  now_ = nowMs;
  std::vector<rt::InputEvent> out;
  auto take = [&] {
    // Stops at the first event still to come, which is right only because finger_ is kept in time
    // order.
    while (!finger_.empty() && finger_.front().ms <= nowMs) {
      out.push_back(finger_.front());
      finger_.pop_front();
    }
  };
  // What is shown now: the ticks up to now have run, the touches before now have landed.
  while (!shots_.empty() && shots_.front().first <= nowMs) {
    std::string name = std::move(shots_.front().second);
    shots_.pop_front();
    hooks_.shot(name);
  }
  take();
  // No new look is taken while events are queued: a gesture plays out to its lift before the tree
  // is read again.
  if (finger_.empty() && !exit_ && nowMs >= lookAt_) {
    look(nowMs);
    take();
  }
  return out;
}

int64_t Autoplayer::nextTurnMs() const {
  if (exit_) return -1;
  // While a gesture is queued its next event sets the turn, since due() would not look before then
  // anyway. A picture due earlier brings the turn forward.
  int64_t next = finger_.empty() ? lookAt_ : finger_.front().ms;
  return shots_.empty() ? next : std::min(next, shots_.front().first);
}

void Autoplayer::look(int64_t now) {
  // Each pass either finishes a step at once or gives the finger or the clock something to
  // do; the bound only guards against a plan of nothing but instant steps.
  for (int guard = 0; guard < 256 && !exit_; ++guard) {
    if (plan_.empty()) planScreen();
    if (plan_.empty()) break;
    Step& s = plan_.front();
    if (s.kind == Step::Kind::Do) {
      // The step leaves the plan before its action runs, because pickThen() pushes new steps to
      // the front and a later pop would remove one of those instead.
      auto action = std::move(s.action);
      plan_.pop_front();
      action();
      continue;
    }
    // False means that the step has set lookAt_ or ended the run. An unfinished step stays in the
    // plan for the next look.
    if (!perform(s, now)) return;
    // Has to be read before the pop, which destroys the step that s refers to.
    bool touched =
        s.kind == Step::Kind::Tap || s.kind == Step::Kind::Rub || s.kind == Step::Kind::Drag;
    plan_.pop_front();
    // perform() has already put lookAt_ after the lift, so the turn ends here and the gesture gets
    // its time.
    if (touched) return;
  }
  lookAt_ = now + kLookMs;
}

bool Autoplayer::perform(Step& s, int64_t now) {
  switch (s.kind) {
    case Step::Kind::Pause:
      // The deadline is set when the step is first reached, so the pause counts from the end of
      // the step before it and not from when the plan was made.
      if (s.deadline < 0) s.deadline = now + s.ms;
      if (now >= s.deadline) return true;
      lookAt_ = s.deadline;
      return false;
    case Step::Kind::Wait:
      // Tested before the clock, so a condition that comes true just as the time runs out still
      // passes, and a limit of 0 means a single test.
      if (s.until()) return true;
      if (s.deadline < 0) s.deadline = now + s.ms;
      if (now < s.deadline) {
        // Wakes at the deadline when that comes before the next poll: with 20 ms left, at now + 20
        // rather than now + 50.
        lookAt_ = std::min(now + kLookMs, s.deadline);
        return false;
      }
      if (s.retries > 0 && !s.redo.empty()) {
        --s.retries;
        s.deadline = -1;
        say("autoplay: stage " + std::to_string(stage()) + ": no sign of " + s.what +
            "; trying again");
        Step again = s.redo.front();
        // The wait stays in the plan right behind the repeated step and, with its deadline
        // cleared, gets its full time again. Adding to the front of a deque leaves the reference s
        // valid.
        plan_.push_front(std::move(again));
        lookAt_ = now;
        return false;
      }
      stuck(s, now);
      return false;
    case Step::Kind::Tap: {
      rt::DisplayObject* o = s.onAds ? adsElement(s.name) : element(s.name);
      rt::Rect box = o ? o->stageBounds() : rt::Rect{};
      // A tap does not wait for its element: if it is not there now, the run ends. Plans therefore
      // put a wait for the element ahead of the tap, or check it just before.
      if (!o || box.empty()) {
        Step missing = s;
        missing.what = s.name + " to touch";
        stuck(missing, now);
        return false;
      }
      rt::Point at = touchPoint(*o);
      // With now at 1000 the press falls at 1400, the lift at 1490 and the next look at 1640. A
      // picture asked for 450 ms after the press comes at 1850, so it may be taken while later
      // steps are already under way.
      int64_t t = now + kThinkMs;
      press(at, t);
      lift(at, t + kPressMs);
      if (!s.shot.empty()) shootAt(t + s.shotAt, s.shot);
      lookAt_ = t + kPressMs + kAfterTouchMs;
      return true;
    }
    case Step::Kind::Rub: {
      std::vector<rt::Point> path;
      // Spots not shown are left out, so a repeated rub passes only over those still showing.
      for (int i = 1; i <= kSpots; ++i)
        if (rt::DisplayObject* spot = element(s.name + std::to_string(i)))
          path.push_back(centreOf(*spot));
      if (path.empty()) {
        Step missing = s;
        missing.what = "the spots " + s.name + "1.." + std::to_string(kSpots);
        stuck(missing, now);
        return false;
      }
      int64_t t = now + kThinkMs;
      press(path.front(), t);
      std::vector<int64_t> reached = slide(path, t + kMoveMs);
      // shotAt counts the spots on this path, capped at the last one. The extra millisecond
      // matters because due() takes pictures before it hands out events: at the same time as the
      // move, the picture would show the spot still untouched.
      if (!s.shot.empty() && !reached.empty())
        shootAt(reached[std::min(static_cast<size_t>(s.shotAt), reached.size() - 1)] + 1, s.shot);
      // The press and the slide have queued events, so finger_ has a last one to count from.
      int64_t end = finger_.back().ms + kMoveMs;
      lift(path.back(), end);
      lookAt_ = end + kAfterTouchMs;
      return true;
    }
    case Step::Kind::Drag: {
      rt::DisplayObject* o = element(s.name);
      rt::Clip* lvl = level();
      const makeover::StageRow* row = makeover::findStage(stage());
      // The drop point comes from the figure on the level, found by the model number in the
      // stage's row. Without a level, a row or that figure there is nowhere to carry the look, and
      // the run ends as stuck.
      rt::DisplayObject* model =
          lvl && row ? lvl->placedOn("model " + std::to_string(row->model)) : nullptr;
      if (!o || o->stageBounds().empty() || !model) {
        Step missing = s;
        missing.what = s.name + " to carry onto her";
        stuck(missing, now);
        return false;
      }
      rt::Point from = touchPoint(*o), to = centreOf(*model);
      int64_t t = now + kThinkMs;
      press(from, t);
      slide({from, to}, t + kMoveMs);
      int64_t end = finger_.back().ms + kMoveMs;
      lift(to, end);
      lookAt_ = end + kAfterTouchMs;
      return true;
    }
    // look() runs these steps itself and does not pass them on to here.
    case Step::Kind::Do:
      break;
  }
  return true;
}

// The centre of the element's box; when that is not on the element (a pair of shoes, a
// ring) or something covers it there, the point of the element nearest the centre that
// shows on top, as a finger would aim at what it sees.
rt::Point Autoplayer::touchPoint(const rt::DisplayObject& o) const {
  rt::Point centre = centreOf(o);
  const rt::Pointer& pointer = runtime_.pointer();
  if (within(pointer.targetAt(centre), o)) return centre;
  rt::Rect b = o.stageBounds();
  constexpr int kGrid = 24;
  std::optional<rt::Point> best;
  double bestD = 0;
  for (int i = 0; i < kGrid; ++i)
    for (int j = 0; j < kGrid; ++j) {
      // Samples the middle of each grid cell, which keeps the points off the box's edges: in a box
      // 240 wide they lie at 5, 15 and so on up to 235.
      rt::Point p{b.x + b.w * (i + 0.5) / kGrid, b.y + b.h * (j + 0.5) / kGrid};
      double d = std::hypot(p.x - centre.x, p.y - centre.y);
      // The distance is compared first, so only points that would be an improvement are looked up
      // under the pointer.
      if ((!best || d < bestD) && within(pointer.targetAt(p), o)) best = p, bestD = d;
    }
  rt::DisplayObject* top = pointer.targetAt(centre);
  std::string there = top ? (top->name().empty() ? std::string(top->className()) : top->name())
                          : std::string("nothing");
  char where[64];
  if (best) std::snprintf(where, sizeof where, "touching it at %.0f,%.0f", best->x, best->y);
  say("autoplay: stage " + std::to_string(stage()) + ": the centre of " + o.name() +
      " is not on it (" + there + " there); " + (best ? where : "nothing of it shows on top"));
  // With no point found the centre is touched all the same, and the wait that follows shows
  // whether it had an effect.
  return best.value_or(centre);
}

// ---- Plans.

void Autoplayer::planScreen() {
  // Tested before the screen, as the interstitial has to be closed before play goes on. planned_
  // is left alone, so a stage that began meanwhile is still planned afterwards.
  if (interstitialShown()) {
    ++breaks_;
    say("autoplay: break after stage " + std::to_string(lastStage_) + ": the interstitial");
    plan_.push_back(wait(
        "the interstitial's close button to turn active",
        [this] {
          rt::DisplayObject* close = adsElement("close_btn");
          auto* clip = dynamic_cast<rt::Clip*>(close);
          // The button shows before it can be used; its second frame is the sign that it is
          // active.
          return clip && clip->currentFrame() == 2;
        },
        6000));
    plan_.push_back(tap("close_btn", true));
    plan_.push_back(wait(
        "the interstitial to close", [this] { return !interstitialShown(); }, 3000));
    return;
  }
  rt::DisplayObject* s = screen();
  if (s && s->className() == "SplashScreen") {
    atTitle();
    // After the last round atTitle() has set the exit status, and the play button must not be
    // pressed again.
    if (exit_) return;
    plan_.push_back(waitShown("playBtn"));
    plan_.push_back(pause(kThinkMs));
    plan_.push_back(tap("playBtn"));
    plan_.push_back(wait(
        "the level", [this] { return level() != nullptr; }, 5000));
    return;
  }
  if (level()) {
    int now = stage();
    // Keeps a stage from being planned twice. When its steps are done but the level is still on
    // the same frame, only a wait for the change is added.
    if (now != planned_) {
      planned_ = now;
      planStage(now);
      return;
    }
    plan_.push_back(wait(
        "stage " + std::to_string(now) + " to end",
        [this, now] { return stage() != now || interstitialShown() || !level(); }, 30000));
    return;
  }
  // The intro, or a screen the player has no business on.
  plan_.push_back(wait(
      "the title or the level",
      [this] {
        rt::DisplayObject* s = screen();
        return interstitialShown() || level() || (s && s->className() == "SplashScreen");
      },
      30000));
}

void Autoplayer::planStage(int stage) {
  say("autoplay: stage " + std::to_string(stage) + " at " + std::to_string(now_) + " ms");
  // A jump in the order is only logged, and play goes on from the stage found. lastStage_ is 0 at
  // the start of a round, so stage 1 raises no remark.
  if (stage != lastStage_ + 1)
    say("autoplay: stage " + std::to_string(stage) + " came after stage " +
        std::to_string(lastStage_));
  lastStage_ = stage;
  const StageRow* row = makeover::findStage(stage);
  if (!row) {
    // This step never enters the plan; it only carries the text that stuck() logs.
    Step unknown = wait(
        "stage " + std::to_string(stage) + " in the stage table", [] { return false; }, 0);
    stuck(unknown, now_);
    return;
  }
  // The payload's type picks the planner at compile time. The last branch takes whatever is left,
  // so another type added to the variant would not compile there unless it converts to the
  // finale's stage.
  std::visit(
      [this, row](const auto& payload) {
        using T = std::decay_t<decltype(payload)>;
        if constexpr (std::is_same_v<T, stages::facecare::Stage>)
          planFaceCare(*row);
        else if constexpr (std::is_same_v<T, stages::cosmetics::Stage>)
          planCosmetic(*row, payload);
        else if constexpr (std::is_same_v<T, stages::wardrobe::Stage>)
          planWardrobe(*row, payload);
        else
          planFinale(*row, payload);
      },
      row->family);
}

void Autoplayer::planFaceCare(const StageRow& row) {
  // Rubs, then waits for the hint that marks the rub as done. Two retries make three rubs at most,
  // each followed by up to 1.5 s of waiting, before the run is stuck. The picture belongs to the
  // first rub alone, at index 8, the ninth spot on the path.
  auto rubUntil = [this](const std::string& spots, int hint, const std::string& shot) {
    plan_.push_back(rub(spots, shot, 8));
    Step done = waitHint(hint, 1500);
    done.retries = 2;
    done.redo.push_back(rub(spots));
    plan_.push_back(std::move(done));
  };
  // Queues the wait for the button, the tap and the wait for the hint that follows it; nothing is
  // touched yet.
  auto tapThen = [this](const std::string& name, int hint, int64_t ms, std::string shot = "",
                        int64_t shotAfter = 0) {
    plan_.push_back(waitShown(name));
    plan_.push_back(tapShooting(name, std::move(shot), shotAfter));
    plan_.push_back(waitHint(hint, ms));
  };
  // Hint frames repeat: 3 follows crema1_btn, crema2_btn and both uses of dush_btn. A frame
  // therefore confirms a step only in this order, and steps cannot be moved about freely.
  plan_.push_back(waitHint(2, 3000));
  // Done in an action so that the delay counts from when this step is reached. The action keeps a
  // reference to the row, which must stay valid until then.
  plan_.push_back(act([this, &row] { shootIn(900, shotName(row, "care-0-start")); }));
  tapThen("crema1_btn", 3, 2000);
  rubUntil("crema_pct", 4, shotName(row, "care-1-cream"));
  // A delay of 0 means the next turn, as due() has already taken this turn's pictures. The
  // following press comes at least 400 ms later, so it cannot get into the picture.
  plan_.push_back(act([this, &row] { shootIn(0, shotName(row, "care-1-done", true)); }));
  tapThen("dush_btn", 3, 2000);
  rubUntil("crema_pct", 5, shotName(row, "care-2-shower", true));
  tapThen("prosop_btn", 7, kPropMs, shotName(row, "care-3-towel", true), 1600);
  tapThen("crema_cearcane", 8, kPropMs, shotName(row, "care-4-eye-cream", true), 2300);
  tapThen("castraveti_btn", 12, kPropMs, shotName(row, "care-5-cucumbers"), 3000);
  tapThen("crema2_btn", 3, 2000);
  rubUntil("crema2_pct", 4, shotName(row, "care-6-mask"));
  tapThen("dush_btn", 3, 2000);
  rubUntil("crema2_pct", 5, "");
  tapThen("prosop_btn", 10, kPropMs);
  plan_.push_back(waitShown("aburi_btn"));
  plan_.push_back(tapShooting("aburi_btn", shotName(row, "care-9-steam", true), 1300));
  plan_.push_back(wait(
      "the steam to end",
      [this] {
        rt::DisplayObject* s = screen();
        auto* steam = s ? dynamic_cast<rt::Clip*>(s->childByName("aburi_btn")) : nullptr;
        // No hint is waited for here: the steam has ended when its own clip stands on the last
        // frame.
        return steam && steam->currentFrame() == steam->totalFrames();
      },
      kPropMs));
  plan_.push_back(act([this, &row] {
    if (round_ == 1 && hooks_.picture) hooks_.picture(row.stage, caption(row));
    // The first break's cover, a moment after it has come on.
    if (row.breakTarget != 0 && breaks_ == 0) shootIn(stages::facecare::kEndDelayMs + 800, "break");
  }));
}

void Autoplayer::planCosmetic(const StageRow& row, const stages::cosmetics::Stage& stage) {
  std::string word(stage.word);
  // Without a menu button the choices must be on show by the time the pick runs, since pickThen()
  // does not wait for them.
  if (!stage.kind->menuButton.empty()) {
    std::string button(stage.kind->menuButton);
    plan_.push_back(waitShown(button));
    // The first menu of a model, still closed.
    if (stage.kind == firstMenuOf(row.model))
      plan_.push_back(
          act([this, &row] { shootIn(800, shotName(row, stageWords(row) + "-box", true)); }));
    plan_.push_back(tapShooting(button, shotName(row, stageWords(row) + "-opening", true), 450));
    plan_.push_back(waitShown(word + "1"));
  }
  // The choice is put off until this step is reached, because the items on show are known only
  // then. The words are captured by copy, as the locals are gone by that time.
  plan_.push_back(
      act([this, word, holder = std::string(stage.holder)] { pickThen(word, holder); }));
  admireAndGoOn(row);
}

void Autoplayer::planWardrobe(const StageRow& row, const stages::wardrobe::Stage& stage) {
  std::string word(stage.word);
  plan_.push_back(waitShown(word + "1"));
  // The first wardrobe stage of a model, before the pick, and an item on its way.
  bool first = &row == firstWardrobeOf(row.model);
  if (first)
    plan_.push_back(
        act([this, &row] { shootIn(800, shotName(row, place(row) + "-wardrobe", true)); }));
  // An empty name asks for no picture. On the second model shotName() gives an empty one here too,
  // so pickThen() carries that item like her others.
  std::string flying =
      first ? shotName(row, place(row) + "-" + std::string(row.look) + "-flying", true) : "";
  plan_.push_back(act([this, word, holder = std::string(stage.holder), flying] {
    pickThen(word, holder, flying);
  }));
  admireAndGoOn(row);
}

void Autoplayer::planFinale(const StageRow& row, const makeover::finale::Stage& stage) {
  std::string crown(stage.crown);
  plan_.push_back(waitShown(crown));
  plan_.push_back(act([this, crown] {
    say("autoplay: the crown is on model " + std::to_string(frameOf(crown)));
    // The picks are set beside the frames shown in the log only; a difference does not stop the
    // run.
    for (const auto& [holder, frame] : picks_)
      say("autoplay: " + holder + " shows frame " + std::to_string(frameOf(holder)) +
          ", picked frame " + std::to_string(frame));
  }));
  plan_.push_back(pause(1500));
  plan_.push_back(act([this, &row] {
    if (round_ == 1 && hooks_.picture) hooks_.picture(row.stage, caption(row));
    shootIn(0, "finale");
  }));
  plan_.push_back(waitShown("Restart_btn"));
  plan_.push_back(tap("Restart_btn"));
  // The plan ends back at the title, where planScreen() calls atTitle() to close the round and
  // begin the next.
  plan_.push_back(wait(
      "the title after the restart",
      [this] {
        rt::DisplayObject* s = screen();
        return s && s->className() == "SplashScreen";
      },
      5000));
}

// Picks one of the choices shown (word1, word2, ...) at random, touches it and waits for the
// model to wear it.
void Autoplayer::pickThen(const std::string& word, const std::string& holder,
                          const std::string& flyingShot) {
  std::vector<int> choices;
  rt::DisplayObject* s = screen();
  // Counts up until a number has no child at all, but keeps only the shown ones, so the choices
  // can be 1 and 3 without 2.
  for (int k = 1; s && s->childByName(word + std::to_string(k)); ++k)
    if (element(word + std::to_string(k))) choices.push_back(k);
  if (choices.empty()) {
    // With a limit of 0 this wait is tested once, fails and ends the run with a message naming the
    // first choice.
    plan_.push_front(waitShown(word + "1", 0));
    return;
  }
  int k = choices[static_cast<size_t>(random_.uniformInt(0, static_cast<int>(choices.size()) - 1))];
  say("autoplay: stage " + std::to_string(lastStage_) + ": picked " + word + std::to_string(k));
  // The holder's frame is one above the choice's number: with choices 1, 3 and 4, a draw of index
  // 1 picks number 3 and the holder must come to show frame 4.
  picks_.emplace_back(holder, k + 1);
  // Steps go to the front in reverse: first this wait, then the touch ahead of it. Both run before
  // the steps already planned for after the pick.
  plan_.push_front(wait(
      holder + " to show frame " + std::to_string(k + 1),
      [this, holder, k] { return frameOf(holder) == k + 1; }, 4000));
  // The first model's looks are tapped, the second's carried onto her (but for a look whose
  // flight is pictured).
  const makeover::StageRow* row = makeover::findStage(lastStage_);
  if (row && row->model == 2 && flyingShot.empty())
    plan_.push_front(drag(word + std::to_string(k)));
  else
    plan_.push_front(tapShooting(word + std::to_string(k), flyingShot, 400));
}

void Autoplayer::admireAndGoOn(const StageRow& row) {
  // The next button showing is taken as the sign that the look is complete. The pictures come
  // before it is tapped, while this stage is still on the screen.
  plan_.push_back(waitShown("next1"));
  plan_.push_back(pause(kAdmireMs));
  plan_.push_back(act([this, &row] {
    if (round_ == 1 && hooks_.picture) hooks_.picture(row.stage, caption(row));
    shootIn(0, shotName(row, stageWords(row)));
  }));
  plan_.push_back(tap("next1"));
}

// The makers from here to act() only fill in a step; it takes effect once it is in plan_ and
// reached.
Autoplayer::Step Autoplayer::tap(std::string name, bool onAds) const {
  Step s;
  s.kind = Step::Kind::Tap;
  s.name = std::move(name);
  s.onAds = onAds;
  return s;
}

Autoplayer::Step Autoplayer::tapShooting(std::string name, std::string shot,
                                         int64_t afterMs) const {
  Step s = tap(std::move(name));
  s.shot = std::move(shot);
  s.shotAt = afterMs;
  return s;
}

Autoplayer::Step Autoplayer::rub(std::string prefix, std::string shot, int atSpot) const {
  Step s;
  s.kind = Step::Kind::Rub;
  s.name = std::move(prefix);
  s.shot = std::move(shot);
  s.shotAt = atSpot;
  return s;
}

Autoplayer::Step Autoplayer::drag(std::string name) const {
  Step s;
  s.kind = Step::Kind::Drag;
  s.name = std::move(name);
  return s;
}

// The condition is called again on every look, so it should find its objects afresh each time and
// not hold pointers to them.
Autoplayer::Step Autoplayer::wait(std::string what, std::function<bool()> until, int64_t ms) const {
  Step s;
  s.kind = Step::Kind::Wait;
  s.what = std::move(what);
  s.until = std::move(until);
  s.ms = ms;
  return s;
}

Autoplayer::Step Autoplayer::waitShown(const std::string& name, int64_t ms) const {
  return wait(
      name + " to show", [this, name] { return element(name) != nullptr; }, ms);
}

Autoplayer::Step Autoplayer::waitHint(int frame, int64_t ms) const {
  return wait(
      "the hint on frame " + std::to_string(frame),
      [this, frame] { return frameOf("hint_mc") == frame; }, ms);
}

Autoplayer::Step Autoplayer::pause(int64_t ms) const {
  Step s;
  s.kind = Step::Kind::Pause;
  s.ms = ms;
  return s;
}

Autoplayer::Step Autoplayer::act(std::function<void()> action) const {
  Step s;
  s.kind = Step::Kind::Do;
  s.action = std::move(action);
  return s;
}

// ---- The finger.

void Autoplayer::push(Kind kind, rt::Point at, int64_t ms) {
  // Events are appended as they come, so callers must give times that do not go backwards.
  rt::InputEvent e;
  e.kind = kind;
  e.point = at;
  e.ms = ms;
  finger_.push_back(e);
}

void Autoplayer::press(rt::Point at, int64_t from) {
  push(Kind::Down, at, from);
}

// Moves through the points in steps of at most kStepUnits, one every kMoveMs.
std::vector<int64_t> Autoplayer::slide(const std::vector<rt::Point>& through, int64_t from) {
  int64_t t = from;
  std::vector<int64_t> reached{from};
  for (size_t i = 1; i < through.size(); ++i) {
    rt::Point a = through[i - 1], b = through[i];
    double length = std::hypot(b.x - a.x, b.y - a.y);
    // Points 50 units apart take 3 steps of about 16.7 units, at from, from + 16 and from + 32,
    // and the last is the time reported. Two points in the same place still give one move, which
    // also avoids dividing by zero.
    int steps = std::max(1, static_cast<int>(std::ceil(length / kStepUnits)));
    for (int j = 1; j <= steps; ++j) {
      double f = static_cast<double>(j) / steps;
      push(Kind::Move, {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f}, t);
      t += kMoveMs;
    }
    reached.push_back(t - kMoveMs);
  }
  // A lone point gets one move on the spot, so rubbing a single remaining spot is still more than
  // a press and a lift.
  if (through.size() == 1) push(Kind::Move, through.front(), t);
  return reached;
}

void Autoplayer::lift(rt::Point at, int64_t ms) {
  push(Kind::Up, at, ms);
  // A lifted finger is nowhere: nothing stays hovered.
  push(Kind::Leave, {}, ms);
}

// ---- Rounds and the log.

void Autoplayer::shootAt(int64_t ms, std::string name) {
  if (round_ != 1 || !hooks_.shot || name.empty()) return;
  // Inserted before the first later entry, which keeps the list in time order for due() and leaves
  // pictures of the same time in the order they were asked for.
  auto later =
      std::find_if(shots_.begin(), shots_.end(), [ms](const auto& s) { return s.first > ms; });
  shots_.insert(later, {ms, std::move(name)});
}

std::string Autoplayer::shotName(const StageRow& row, const std::string& what, bool detail) const {
  if (detail && row.model != 1) return "";
  return "m" + std::to_string(row.model) + "-" + what;
}

// "2-eyeshadow", "6-rochie": a stage's place, and its look (a cosmetic stage) or the first
// model's item word (a wardrobe stage, the same picture name for both models).
std::string Autoplayer::stageWords(const StageRow& row) const {
  std::string word = makeover::familyOf(row) == Family::Wardrobe
                         ? std::string(makeover::wordOf(firstModelsRow(row)))
                         : std::string(row.look);
  return place(row) + "-" + word;
}

void Autoplayer::atTitle() {
  int64_t now = now_;
  if (round_ > 0) {
    // std::clock() counts the CPU time of the whole process, so the figure covers the game's work
    // as well as the player's.
    double cpuMs = static_cast<double>(std::clock() - roundStartCpu_) * 1000.0 / CLOCKS_PER_SEC;
    say("autoplay: round " + std::to_string(round_) + " done: last stage " +
        std::to_string(lastStage_) + ", " + std::to_string(breaks_) + " breaks, game time " +
        std::to_string(now - roundStartMs_) + " ms, CPU " +
        std::to_string(static_cast<int64_t>(cpuMs)) + " ms");
  }
  say("autoplay: at the title after " + std::to_string(round_) + " restarts: " + census());
  if (hooks_.atTitle) hooks_.atTitle(round_);
  // With two rounds the title is reached with round_ at 0, 1 and 2, and the third arrival ends the
  // run with status 0.
  if (rounds_ > 0 && round_ >= rounds_) {
    exit_ = 0;
    return;
  }
  ++round_;
  // Back to 0 so that the first stage is planned anew and not logged as out of order.
  planned_ = lastStage_ = breaks_ = 0;
  picks_.clear();
  roundStartMs_ = now;
  roundStartCpu_ = std::clock();
  say("autoplay: round " + std::to_string(round_));
}

// Taken at the same point of each round, so a count that climbs from title to title shows that
// something is not being released.
std::string Autoplayer::census() const {
  std::string text = std::to_string(runtime_.liveObjects()) + " objects, " +
                     std::to_string(runtime_.timers().size()) + " timers, " +
                     std::to_string(runtime_.tweens().size()) + " tweens, " +
                     std::to_string(runtime_.playingClips()) + " clips playing";
  if (hooks_.adSubscriptions)
    text += ", " + std::to_string(hooks_.adSubscriptions()) + " ad subscriptions";
  return text;
}

void Autoplayer::stuck(const Step& step, int64_t now) {
  say("autoplay: stuck on stage " + std::to_string(stage()) + " of round " +
      std::to_string(round_) + " at " + std::to_string(now) + " ms: waited for " + step.what);
  // From here look() makes no more plans and nextTurnMs() returns -1; the caller learns of the end
  // through exitStatus().
  exit_ = kStuckStatus;
}

void Autoplayer::say(const std::string& text) const {
  runtime_.log().line(text);
}

}  // namespace app
