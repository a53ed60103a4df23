#pragma once

#include "platform/runtime.hpp"

namespace app {

// For an art folder without the game's root (a fixture, a sheet of new art): lays the
// library's first symbols out in a grid so the drawing can be looked at.
void showArtGrid(rt::Runtime& runtime);

}  // namespace app
