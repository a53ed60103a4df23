#include "platform/sdl/lookahead.hpp"

#include "platform/clip.hpp"

namespace ssdl {

namespace {

constexpr int kMaxDepth = 6;

rt::Affine placed(const rt::Placement& p) {
  return rt::Affine::fromParts(p.x, p.y, p.scaleX, p.scaleY, p.rotation);
}

// The art of `symbol` as its frame `frame` shows it, under `m`.
void artOf(const rt::Symbol& symbol, int frame, const rt::Affine& m, const rt::Library& library,
           int depth, rt::DrawList& out) {
  if (symbol.kind != rt::Symbol::Kind::Clip) {
    out.push_back({symbol.kind == rt::Symbol::Kind::Shape ? rt::DrawItem::Kind::Shape
                                                          : rt::DrawItem::Kind::Text,
                   &symbol, nullptr, m, 1});
    return;
  }
  if (depth >= kMaxDepth) return;
  for (const rt::Layer& layer : symbol.layers) {
    int k = layer.keyframeAt(frame);
    if (k < 0) continue;
    const auto& place = layer.keyframes[static_cast<size_t>(k)].place;
    if (!place) continue;
    if (const rt::Symbol* child = library.find(place->symbol))
      artOf(*child, 1, m * placed(*place), library, depth + 1, out);
  }
}

void visit(const rt::DisplayObject& object, const rt::Library& library, int frames,
           rt::DrawList& out) {
  if (!object.visible()) return;
  if (const auto* clip = dynamic_cast<const rt::Clip*>(&object)) {
    const rt::Symbol& symbol = clip->symbol();
    int now = clip->currentFrame();
    int last = clip->isPlaying() ? now + frames : now + 1;
    rt::Affine m = clip->stageTransform();
    for (const rt::Layer& layer : symbol.layers) {
      for (const rt::Keyframe& key : layer.keyframes) {
        if (key.frame <= now || key.frame > last || key.frame > symbol.frames || !key.place)
          continue;
        if (const rt::Symbol* child = library.find(key.place->symbol))
          artOf(*child, 1, m * placed(*key.place), library, 1, out);
      }
    }
  }
  for (size_t i = 0; i < object.numChildren(); ++i) visit(*object.childAt(i), library, frames, out);
}

}  // namespace

rt::DrawList upcomingArt(const rt::DisplayObject& stage, const rt::Library& library, int frames) {
  rt::DrawList out;
  visit(stage, library, frames, out);
  return out;
}

rt::DrawList anticipatedArt(const rt::Runtime& runtime) {
  rt::DrawList out;
  const auto& named = runtime.anticipated();
  for (auto a = named.rbegin(); a != named.rend(); ++a)
    artOf(*a->symbol, a->frame, a->transform, runtime.library(), 0, out);
  return out;
}

}  // namespace ssdl
