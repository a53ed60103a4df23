#pragma once

#include "platform/display_object.hpp"
#include "stages/stage_visit.hpp"

namespace stages {

// Small visible answers to a touch that does nothing yet. They move only what they are given
// and bring it back exactly to where it rests, so the stage's own steps never see them.

// The object dips in alpha and comes back to `restAlpha` (the hint, saying "look here").
void pulse(StageVisit& visit, rt::DisplayObject* object, double restAlpha);
// The object shakes from side to side about `homeX` and stops there (the control to touch).
void wiggle(StageVisit& visit, rt::DisplayObject* object, double homeX);

}  // namespace stages
