#pragma once

namespace makeover {
class StageVisit;
}

namespace stages::cosmetics {

// Stages 2 to 5 and 12 to 15: pick an eyeshadow, a makeup, a lipstick or a hairstyle. One
// routine for the eight stages, driven by the table of kinds and the table of stages.
void setUp(makeover::StageVisit& visit);

}  // namespace stages::cosmetics
