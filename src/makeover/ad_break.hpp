#pragma once

#include <cstdint>
#include <string>

#include "platform/scope.hpp"
#include "platform/timers.hpp"
#include "services/ad_service.hpp"

namespace makeover {

class Level_1;

// The interstitial advertisement between two groups of stages: cover the level, wait, ask
// for the advertisement, and when it is closed or cannot be shown, uncover the level and send
// it to the target stage. One piece, used after stages 1, 10 and 20. The cover comes with the
// root's MuteSound, which hides the sound toggle and the banner and does not mute: the music
// plays on under the cover and the advertisement; ResumeSound brings the toggle and the banner
// back.
//
// Each break answers only while it runs; duplicate and late events change nothing. What it
// starts (its subscriptions, timers and listeners on the exit dialog) belongs to a scope of
// its own, which ends when the break does and goes with it; the level lets go of a break that
// has ended, and it is destroyed as the call that ended it returns. A service
// that never answers the show request does not leave the player under the cover: after
// kSilenceMs without shown or show failed the break ends as a failure would. Once shown has
// come, the break waits for closed as long as the advertisement stays up.
//
// The exit dialog lies over everything: while it is open the cover's count stands still, so
// the advertisement is never asked for over it (a tap meant for the dialog would count as a
// click on the advertisement), and the level-complete banner, which moves, is put away under
// it; the count and the banner go on when the dialog closes. A level left (the
// player's restart) in the middle of a break gives back the sound toggle and the banner
// that the break's start took away.
class AdBreak {
 public:
  enum class State { Idle, Armed, Covered, Requested, Ended };
  static constexpr int64_t kCoverMs = 3000;
  // A real advertising layer presents a loaded interstitial within a second or two; eight
  // seconds is long past that on a slow phone, and short enough that a player stuck on a
  // black screen does not give up on the game.
  static constexpr int64_t kSilenceMs = 8000;

  AdBreak(Level_1& level, int target, bool promoAfterClose);
  ~AdBreak();
  AdBreak(const AdBreak&) = delete;
  AdBreak& operator=(const AdBreak&) = delete;

  void arm();    // attaches the four handlers
  void start();  // cover, banner, mute, and the show request kCoverMs later
  // Ends a break that the level has moved past some other way (sent to another stage):
  // one that never ran detaches, so it cannot hold the handlers' names from the next one;
  // one under way takes its cover away and gives back the toggle and the banner.
  void cutShort();
  State state() const { return state_; }
  int target() const { return target_; }

 private:
  void runCover();
  void holdCover();
  void left();
  void haida();
  void shown();
  void closed();
  void showFailed();
  void end();
  std::string dialogHandler() const { return "adBreak" + std::to_string(target_); }

  Level_1& level_;
  int target_;
  bool promoAfterClose_;
  State state_ = State::Idle;
  bool shownSeen_ = false;
  int64_t coverLeftMs_ = kCoverMs;  // of the count, while it stands still
  int64_t coverFrom_ = 0;           // when the count last went on
  rt::TimerId coverTimer_ = 0;      // the count running, or 0
  // Last: it ends, with all the break started, before the members its clean-up reads.
  rt::Scope scope_;
};

}  // namespace makeover
