#pragma once

#include "platform/class_registry.hpp"
#include "shell/game_services.hpp"

namespace shell {

// Links every game class to its art by class name. `services` must outlive the runtime.
void registerGame(rt::ClassRegistry& classes, GameServices& services);

// The class the app builds and puts on the stage to start the game.
inline constexpr std::string_view kRootClass = "Main";

}  // namespace shell
