#pragma once

#include "platform/runtime.hpp"

namespace app {

// What the game gets from the app around it. Services (ads, remote content) join here.
struct AppContext {
  rt::Runtime& runtime;
};

// Builds the first screen; from then on the game runs on the runtime's events and timers.
void startGame(AppContext& context);

}  // namespace app
