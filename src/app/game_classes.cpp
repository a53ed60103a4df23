/*
 * Fills the registry with a factory for each class name; classes that need the shared services get
 * a lambda that passes them on, the rest use the typed add.
 */
#include "app/game_classes.hpp"

#include "makeover/level.hpp"
#include "platform/runtime.hpp"
#include "screens/level_selection.hpp"
#include "screens/splash_screen.hpp"
#include "shell/exit_page.hpp"
#include "shell/intro.hpp"
#include "shell/main.hpp"

namespace app {

void registerGame(rt::ClassRegistry& classes, shell::GameServices& services) {
  using shell::Exit_page;
  using shell::Main;
  using shell::Symbol3copy3_1;
  // Captured by reference: the factory runs after this function has returned, and the objects
  // built must share the same services.
  classes.add("Main", [&services](rt::Runtime& rt, const rt::Symbol& s) {
    return std::make_unique<Main>(rt, s, services);
  });
  classes.add("Exit_page", [&services](rt::Runtime& rt, const rt::Symbol& s) {
    return std::make_unique<Exit_page>(rt, s, services.remote);
  });
  classes.add<Symbol3copy3_1>("Symbol3copy3_1");
  classes.add<screens::SplashScreen>("SplashScreen");
  classes.add<screens::LevelSelection>("LevelSelection");
  classes.add("Level_1", [&services](rt::Runtime& rt, const rt::Symbol& s) {
    return std::make_unique<makeover::Level_1>(rt, s, services);
  });
}

}  // namespace app
