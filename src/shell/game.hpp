#pragma once

#include <string_view>

namespace shell {

// The class the app builds and puts on the stage to start the game.
inline constexpr std::string_view kRootClass = "Main";

}  // namespace shell
