#pragma once

#include "platform/class_registry.hpp"
#include "shell/game_services.hpp"

namespace app {

// Links every game class to its art by class name: the root and its dialog, the screens and
// the makeover level. `services` must outlive the runtime.
void registerGame(rt::ClassRegistry& classes, shell::GameServices& services);

}  // namespace app
