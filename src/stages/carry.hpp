#pragma once

#include <functional>
#include <string_view>

#include "platform/geometry.hpp"
#include "stages/stage_visit.hpp"

namespace stages {

// Drag and drop beside the tap: pressing on a choice and sliding carries it under the finger
// (the runtime's pointer tells a slide from a tap). Let go over the stage's model, `drop`
// runs at once; let go elsewhere, or lost when the pointer leaves, the choice glides back to
// `home` (its place in the level's units). The handler names are `handler` with a suffix.
void carryable(StageVisit& visit, rt::Clip* choice, std::string_view handler, rt::Point home,
               std::function<void()> drop);
// Takes the carrying away again (a choice that stays on screen but answers no more).
void notCarryable(StageVisit& visit, rt::Clip* choice, std::string_view handler);
// Sends the choice back to `home`, shown and opaque.
void glideHome(StageVisit& visit, rt::Clip* choice, rt::Point home);

// Whether the stage point lies over the model the stage dresses.
bool overModel(const StageVisit& visit, rt::Point stagePoint);

}  // namespace stages
