// Until the game's screens exist: the splash screen if the art has one, else a grid of the
// library's symbols, so that the drawing can be looked at.
#include <algorithm>
#include <string>
#include <vector>

#include "app/game_entry.hpp"

namespace app {

namespace {

constexpr int kColumns = 5, kRows = 4;

void showGrid(rt::Runtime& runtime) {
  const double cellW = rt::Runtime::kStageWidth / kColumns;
  const double cellH = rt::Runtime::kStageHeight / kRows;
  int placed = 0;
  for (const auto& [name, symbol] : runtime.library().symbols()) {
    if (placed == kColumns * kRows) break;
    auto object = runtime.build(name);
    if (!object) continue;
    rt::Rect box = object->stageBounds();
    if (box.empty()) {
      runtime.retire(std::move(object));
      continue;
    }
    double scale = std::min((cellW - 12) / box.w, (cellH - 12) / box.h);
    double cx = (placed % kColumns + 0.5) * cellW, cy = (placed / kColumns + 0.5) * cellH;
    object->setScale(scale, scale);
    object->setPosition(cx - (box.x + box.w / 2) * scale, cy - (box.y + box.h / 2) * scale);
    object->setName("cell" + std::to_string(placed));
    runtime.stage().addChild(std::move(object));
    ++placed;
  }
  runtime.log().line("demo: " + std::to_string(placed) + " symbols in a grid");
}

}  // namespace

void startGame(AppContext& context) {
  rt::Runtime& runtime = context.runtime;
  if (runtime.library().find("SplashScreen")) {
    if (auto splash = runtime.build("SplashScreen")) {
      splash->setName("SplashScreen");
      runtime.stage().addChild(std::move(splash));
      runtime.log().line("demo: showing SplashScreen");
      return;
    }
  }
  showGrid(runtime);
}

}  // namespace app
