#pragma once

#include <string_view>

#include "stages/stage_visit.hpp"

namespace makeover::finale {

// The finale, as its row of the level's stage table holds it.
struct Stage {
  std::string_view crown;  // the holder that crowns model 1 (frame 1) or model 2 (frame 2)
};

// Stage 21: one of the two models is crowned at random. Next has no action; Restart's own
// level-wide handler runs first, then this stage's, which logs "restart".
void setUp(stages::StageVisit& visit, const Stage& stage);

}  // namespace makeover::finale
