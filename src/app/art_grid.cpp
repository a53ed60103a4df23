/*
 * Builds library symbols one after another and adds those that draw something to the stage, each
 * scaled and centred in a five by four grid, then logs how many were placed.
 */
#include "app/art_grid.hpp"

#include <algorithm>
#include <string>

namespace app {
namespace {
constexpr int kColumns = 5, kRows = 4;
}

void showArtGrid(rt::Runtime& runtime) {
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
    // The bounds need not start at the object's origin, so the box's scaled middle is taken off
    // the cell's centre.
    object->setPosition(cx - (box.x + box.w / 2) * scale, cy - (box.y + box.h / 2) * scale);
    object->setName("cell" + std::to_string(placed));
    runtime.stage().addChild(std::move(object));
    ++placed;
  }
  runtime.log().line("demo: " + std::to_string(placed) + " symbols in a grid");
}

}  // namespace app
