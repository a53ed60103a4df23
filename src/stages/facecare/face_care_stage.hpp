#pragma once

#include <string_view>

#include "stages/stage_visit.hpp"

namespace stages::facecare {

// What stage 1 and stage 11 do differently, as their rows of the level's stage table hold
// it (the end of the stage, a break or playing on, is the level's).
struct Stage {
  std::string_view cucumbers;  // the clip that plays the cucumbers
  bool hideCucumberButton;     // the button gives way to a separate clip
};

// Stages 1 and 11: nine care steps in a fixed order, each unlocked by the one before:
// cream, shower, towel, eye cream, cucumbers, a second cream, a second shower, a second
// towel, steam. One routine for both stages; `stage` holds what differs.
void setUp(StageVisit& visit, const Stage& stage);

inline constexpr int kEndDelayMs = 1500;  // from the steam's end to the stage's end

}  // namespace stages::facecare
