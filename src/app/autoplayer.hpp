#pragma once

#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "makeover/stage_table.hpp"
#include "platform/input.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"

namespace app {

// Plays the whole makeover as a player would, from the title to the crown, then restarts
// and plays again. It looks at the display tree only (names, visibility, frames, bounds) and
// acts through the pointer alone: a tap is a finger pressed and lifted at the centre of an
// element's box, rubbing is a pressed finger sliding over the spots, and the second model's
// looks are carried onto her (a press on the look, a slide to her, a lift). Looks are picked
// at random from the seed. What it sees and does goes to the log as "autoplay: ..." lines; when
// what it waits for does not come it says what it waited for and ends the run with status 3.
class Autoplayer final : public rt::InputSource {
 public:
  static constexpr int kStuckStatus = 3;

  struct Hooks {
    // Called once for each stage of the first round, when its look is complete.
    std::function<void(int stage, const std::string& caption)> picture;
    // Subscriptions to the advertising layer that exist now, for the census at the title.
    std::function<size_t()> adSubscriptions;
    // Called on each arrival at the title, with the restarts so far.
    std::function<void(int restarts)> atTitle;
    // Called at the moments of the first round worth a picture, each with its own name:
    // "m1-care-3-towel" (model 1's face care, the towel on), "m1-2-eyeshadow" (model 1's
    // second stage), "break", "finale". The steps within a stage are pictured for the first
    // model only.
    std::function<void(const std::string& name)> shot;
  };

  // `rounds` is how many returns to the title end the run; 0 plays on without end.
  Autoplayer(rt::Runtime& runtime, uint64_t seed, int rounds, Hooks hooks);

  // All its times are the game's time its feed gives (`nowMs`), not the runtime's clock: on a
  // machine too slow for the animations it waits and pauses as long as they take.
  std::vector<rt::InputEvent> due(int64_t nowMs) override;
  int64_t nextTurnMs() const override;
  std::optional<int> exitStatus() const override { return exit_; }

 private:
  struct Step {
    enum class Kind { Tap, Rub, Drag, Wait, Pause, Do };
    Kind kind = Kind::Pause;
    std::string name;              // Tap, Drag: the element; Rub: the spots' prefix
    std::string shot;              // Tap, Rub: a picture taken on the way, by this name
    int64_t shotAt = 0;            // Tap: ms after the press; Rub: at this spot (from 0)
    bool onAds = false;            // Tap: the element is on the advertising layer
    std::function<bool()> until;   // Wait
    std::string what;              // Wait: what it waits for, for the log
    int64_t ms = 0;                // Wait: at most this long; Pause: this long
    int retries = 0;               // Wait: times the step before it is done again on timeout
    std::function<void()> action;  // Do
    int64_t deadline = -1;         // Wait, Pause: set when the step starts
    std::vector<Step> redo;        // Wait: the step to do again
  };

  // ---- What the player sees.
  rt::DisplayObject* screen() const;
  rt::Clip* level() const;
  int stage() const;
  rt::DisplayObject* element(const std::string& name) const;  // shown, on the screen
  rt::DisplayObject* adsElement(const std::string& name) const;
  int frameOf(const std::string& name) const;
  bool interstitialShown() const;
  rt::Point touchPoint(const rt::DisplayObject& o) const;

  // ---- Plans.
  void look(int64_t now);
  bool perform(Step& step, int64_t now);  // true when done
  void planScreen();
  void planStage(int stage);
  void planFaceCare(const makeover::StageRow& row);
  void planCosmetic(const makeover::StageRow& row, const stages::cosmetics::Stage& stage);
  void planWardrobe(const makeover::StageRow& row, const stages::wardrobe::Stage& stage);
  void planFinale(const makeover::StageRow& row, const makeover::finale::Stage& stage);
  void pickThen(const std::string& word, const std::string& holder,
                const std::string& flyingShot = "");
  void admireAndGoOn(const makeover::StageRow& row);

  Step tap(std::string name, bool onAds = false) const;
  Step tapShooting(std::string name, std::string shot, int64_t afterMs) const;
  Step rub(std::string prefix, std::string shot = "", int atSpot = 0) const;
  Step drag(std::string name) const;  // onto the model of the stage
  Step wait(std::string what, std::function<bool()> until, int64_t ms) const;
  Step waitShown(const std::string& name, int64_t ms = 5000) const;
  Step waitHint(int frame, int64_t ms) const;
  Step pause(int64_t ms) const;
  Step act(std::function<void()> action) const;

  // ---- The finger.
  void press(rt::Point at, int64_t from);
  // Returns when the finger reaches each point.
  std::vector<int64_t> slide(const std::vector<rt::Point>& through, int64_t from);
  void lift(rt::Point at, int64_t at_ms);
  void push(rt::InputEvent::Kind kind, rt::Point at, int64_t ms);

  // ---- Pictures (Hooks::shot), in the first round only.
  void shootAt(int64_t ms, std::string name);
  void shootIn(int64_t ms, std::string name) { shootAt(now_ + ms, std::move(name)); }
  // "m1-care-0-start" for `what` "care-0-start" on `row`'s model; "" for a step pictured for
  // the first model only (`detail`) on the second's, which repeats it.
  std::string shotName(const makeover::StageRow& row, const std::string& what,
                       bool detail = false) const;
  std::string stageWords(const makeover::StageRow& row) const;

  void atTitle();
  void stuck(const Step& step, int64_t now);
  void say(const std::string& text) const;
  std::string census() const;

  rt::Runtime& runtime_;
  rt::SeededRandom random_;
  int rounds_;
  Hooks hooks_;

  std::deque<rt::InputEvent> finger_;
  std::deque<std::pair<int64_t, std::string>> shots_;  // by time
  std::deque<Step> plan_;
  int64_t now_ = 0;  // the game time of the turn under way
  int64_t lookAt_ = 0;
  std::optional<int> exit_;

  int round_ = 0;      // rounds begun
  int planned_ = 0;    // the stage whose plan was made last, 0 for none this round
  int lastStage_ = 0;  // the last stage seen this round
  int breaks_ = 0;     // interstitials closed this round
  std::vector<std::pair<std::string, int>> picks_;  // holder, frame it must show
  int64_t roundStartMs_ = 0;
  std::clock_t roundStartCpu_ = 0;
};

}  // namespace app
