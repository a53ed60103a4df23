/*
 * Walks the display tree depth first, parents before children, and writes each named object as an
 * entry of one flat JSON array.
 */
#include "platform/tree_dump.hpp"

#include <nlohmann/json.hpp>

#include "platform/clip.hpp"

namespace rt {
namespace {

void walk(const DisplayObject& o, const std::string& path, bool shown, nlohmann::json& out) {
  // An object is shown only if it and all its ancestors up to the root are visible, while
  // "visible" in the entry is its own flag alone.
  bool visibleHere = shown && o.visible();
  // An unnamed object adds no entry and no path part: "play" inside an unnamed child of "menu" is
  // still "menu.play".
  std::string here = path;
  if (!o.name().empty()) {
    here = path.empty() ? o.name() : path + "." + o.name();
    Rect b = o.stageBounds();
    nlohmann::json e = {{"name", o.name()},
                        {"path", here},
                        {"class", std::string(o.className())},
                        {"visible", o.visible()},
                        {"shown", visibleHere},
                        {"alpha", o.alpha()},
                        {"bounds", {{"x", b.x}, {"y", b.y}, {"w", b.w}, {"h", b.h}}}};
    if (const auto* clip = dynamic_cast<const Clip*>(&o)) {
      e["frame"] = clip->currentFrame();
      e["frames"] = clip->totalFrames();
      e["playing"] = clip->isPlaying();
    }
    out.push_back(std::move(e));
  }
  for (size_t i = 0; i < o.numChildren(); ++i) walk(*o.childAt(i), here, visibleHere, out);
}

}  // namespace

std::string dumpTree(const DisplayObject& root) {
  nlohmann::json objects = nlohmann::json::array();
  walk(root, "", true, objects);
  return nlohmann::json{{"stage", {{"width", 800}, {"height", 480}}}, {"objects", objects}}.dump(1);
}

}  // namespace rt
