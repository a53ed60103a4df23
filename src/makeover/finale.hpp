#pragma once

namespace makeover {
class StageVisit;
}

namespace makeover::finale {

// Stage 21: one of the two models is crowned at random, to a fanfare. Next has no action;
// Restart's own level-wide handler runs first, then this stage's, which logs "restart". The
// camera control keeps a photo of the finished looks (without the controls and the
// advertising) and says where it went.
void setUp(StageVisit& visit);

}  // namespace makeover::finale
