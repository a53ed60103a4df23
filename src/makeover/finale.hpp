#pragma once

#include <string_view>

#include "stages/stage_visit.hpp"

namespace makeover::finale {

// The finale, as its row of the level's stage table holds it.
struct Stage {
  std::string_view crown;  // the holder that crowns model 1 (frame 1) or model 2 (frame 2)
};

// Stage 21: one of the two models is crowned at random, to a fanfare. Next has no action;
// Restart's own level-wide handler runs first, then this stage's, which logs "restart". The
// camera control keeps a photo of the finished looks (without the controls and the
// advertising) and says where it went.
void setUp(stages::StageVisit& visit, const Stage& stage);

}  // namespace makeover::finale
