#pragma once

namespace makeover {
class StageVisit;
}

namespace stages::facecare {

// Stages 1 and 11: nine care steps in a fixed order, each unlocked by the one before:
// cream, shower, towel, eye cream, cucumbers, a second cream, a second shower, a second
// towel, steam. One routine for both stages; kDifferences holds what differs.
void setUp(makeover::StageVisit& visit);

inline constexpr int kEndDelayMs = 1500;  // from the steam's end to the stage's end

}  // namespace stages::facecare
