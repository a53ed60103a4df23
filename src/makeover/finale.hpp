#pragma once

namespace makeover {
class StageVisit;
}

namespace makeover::finale {

// Stage 21: one of the two models is crowned at random. Next has no action; Restart's own
// level-wide handler runs first, then this stage's, which logs "restart".
void setUp(StageVisit& visit);

}  // namespace makeover::finale
