#include "platform/sdl/lookahead.hpp"

#include <algorithm>
#include <map>
#include <set>

#include "platform/clip.hpp"
#include "platform/sdl/quad_plan.hpp"
#include "platform/sdl/raster.hpp"
#include "platform/sdl/texture_cache.hpp"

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

// The shapes and texts `object` draws as it stands now, under `m`; what is hidden is left out.
void liveArt(const rt::DisplayObject& object, const rt::Affine& m, rt::DrawList& out) {
  if (!object.visible()) return;
  object.appendContent(out, m, 1);
  for (size_t i = 0; i < object.numChildren(); ++i) {
    const rt::DisplayObject& child = *object.childAt(i);
    liveArt(child, m * child.localTransform(), out);
  }
}

// The art `clip` will show on `frame`, under `m`: what a layer keeps through to that frame
// (the same run of keyframes) as it stands now, with its own frame and what code did to it;
// what the frame places anew as artOf gives it.
void liveArtOf(const rt::Clip& clip, int frame, const rt::Affine& m, const rt::Library& library,
               rt::DrawList& out) {
  const rt::Symbol& symbol = clip.symbol();
  for (size_t i = 0; i < symbol.layers.size(); ++i) {
    const rt::Layer& layer = symbol.layers[i];
    int k = layer.keyframeAt(frame);
    if (k < 0) continue;
    const rt::Keyframe& then = layer.keyframes[static_cast<size_t>(k)];
    if (!then.place) continue;
    int kNow = layer.keyframeAt(clip.currentFrame());
    const rt::DisplayObject* kept = clip.placedBy(i);
    if (kept && kNow >= 0 && layer.keyframes[static_cast<size_t>(kNow)].run == then.run) {
      const rt::Placement& now = *layer.keyframes[static_cast<size_t>(kNow)].place;
      bool stays = now.sameTransform(*then.place) && !then.place->tween;
      liveArt(*kept, m * (stays ? kept->localTransform() : placed(*then.place)), out);
    } else if (const rt::Symbol* child = library.find(then.place->symbol)) {
      artOf(*child, 1, m * placed(*then.place), library, 1, out);
    }
  }
}

// The art the timelines place soon, each with the frames until it shows.
struct Upcoming {
  int inFrames;
  rt::DrawList art;
};

void visit(const rt::DisplayObject& object, const rt::Library& library, int frames,
           std::vector<Upcoming>& out, std::vector<const rt::DisplayObject*>* hidden) {
  if (!object.visible()) {
    if (hidden) hidden->push_back(&object);
    return;
  }
  if (const auto* clip = dynamic_cast<const rt::Clip*>(&object)) {
    const rt::Symbol& symbol = clip->symbol();
    int now = clip->currentFrame();
    bool playing = clip->isPlaying();
    int last = playing ? now + frames : now + 1;
    rt::Affine m = clip->stageTransform();
    for (const rt::Layer& layer : symbol.layers) {
      int runStart = 0;
      for (size_t k = 0; k < layer.keyframes.size(); ++k) {
        const rt::Keyframe& key = layer.keyframes[k];
        if (k == 0 || key.run != layer.keyframes[k - 1].run) runStart = key.frame;
        if (key.frame <= now || key.frame > last || key.frame > symbol.frames || !key.place)
          continue;
        const rt::Symbol* child = library.find(key.place->symbol);
        if (!child) continue;
        // Art shows from the first keyframe of its run (a fade begun already shows next
        // frame); a stopped clip's next frame comes when code sends it there, maybe never.
        int inFrames = playing ? std::max(runStart, now + 1) - now : frames + 1;
        Upcoming& u = out.emplace_back(Upcoming{inFrames, {}});
        artOf(*child, 1, m * placed(*key.place), library, 1, u.art);
      }
    }
  }
  for (size_t i = 0; i < object.numChildren(); ++i)
    visit(*object.childAt(i), library, frames, out, hidden);
}

}  // namespace

bool ComingSoon::refresh(rt::Runtime& runtime, const Letterbox& box, uint64_t framesDrawn) {
  bool drawn = !refreshed_ || framesDrawn != framesDrawn_;
  bool named = runtime.anticipationSerial() != anticipationSerial_;
  bool rescaled = box.scale != scale_;
  if (!drawn && !named && !rescaled) return false;
  refreshed_ = true;
  framesDrawn_ = framesDrawn;
  anticipationSerial_ = runtime.anticipationSerial();
  if (drawn) {
    // A scale only holds from one frame drawn to the next at the same output size.
    std::set<std::pair<const rt::Symbol*, int>> before;
    if (!rescaled) before = std::move(timelineBefore_);
    timelineBefore_.clear();
    rt::Affine toOutput = box.stageToOutput();
    small_.clear();
    // Small art is made ahead at the largest scale the timelines show it at, which stands
    // in for the others (within twice it) until they are made exact: made ahead at each, a
    // twinkle's or a growing sparkle's scales were made again on every turn of its loop, and
    // left out, a label popping in (a ribbon's, stretched from a sliver to its width) was
    // made in the frame that showed it first.
    std::map<const rt::Symbol*, std::pair<size_t, double>> largestSmall;  // where, at what
    auto steady = [&](const rt::DrawList& art, Coming::Source source, std::vector<Coming>& into) {
      into.clear();
      for (const rt::DrawItem& item : art) {
        double scale = rasterScaleOf(toOutput * item.transform);
        if (!(scale > 0)) continue;
        std::pair key{item.symbol, TextureCache::scaleKey(scale)};
        timelineBefore_.insert(key);
        // Before the first frame nothing has been asked for yet: what the timelines place
        // is what the first frames will ask for.
        if (framesDrawn != 0 && !before.count(key)) continue;
        if (picturePixels(*item.symbol, scale) >= kTimelineMinPixels) {
          into.push_back({item, source});
          continue;
        }
        auto [at, added] = largestSmall.try_emplace(item.symbol, small_.size(), scale);
        if (added) {
          small_.push_back({item, Coming::Source::Small});
        } else if (scale > at->second.second) {
          at->second.second = scale;
          small_[at->second.first] = {item, Coming::Source::Small};
        }
      }
    };
    rt::DrawList stopped;
    std::vector<const rt::DisplayObject*> hidden;
    rt::DrawList playing =
        upcomingArt(runtime.stage(), runtime.library(), kTimelineFrames, &stopped, &hidden);
    steady(playing, Coming::Source::Timeline, timeline_);
    steady(stopped, Coming::Source::Stopped, stopped_);
    hidden_.clear();
    for (const rt::DrawItem& item : hiddenArt(hidden))
      hidden_.push_back({item, Coming::Source::Hidden});
  }
  scale_ = box.scale;
  list_ = timeline_;
  for (const rt::DrawItem& item : anticipatedArt(runtime))
    list_.push_back({item, Coming::Source::Named});
  for (const auto* part : {&stopped_, &small_, &hidden_})
    list_.insert(list_.end(), part->begin(), part->end());
  return true;
}

rt::DrawList upcomingArt(const rt::DisplayObject& stage, const rt::Library& library, int frames,
                         rt::DrawList* stopped, std::vector<const rt::DisplayObject*>* hidden) {
  std::vector<Upcoming> found;
  visit(stage, library, frames, found, hidden);
  std::stable_sort(found.begin(), found.end(),
                   [](const Upcoming& a, const Upcoming& b) { return a.inFrames < b.inFrames; });
  rt::DrawList out;
  for (Upcoming& u : found) {
    rt::DrawList& into = stopped && u.inFrames > frames ? *stopped : out;
    into.insert(into.end(), u.art.begin(), u.art.end());
  }
  return out;
}

rt::DrawList anticipatedArt(const rt::Runtime& runtime) {
  rt::DrawList out;
  const auto& named = runtime.anticipated();
  for (auto a = named.rbegin(); a != named.rend(); ++a) {
    if (const rt::Clip* clip = a->clip.get(); clip && &clip->symbol() == a->symbol)
      liveArtOf(*clip, a->frame, a->transform, runtime.library(), out);
    else
      artOf(*a->symbol, a->frame, a->transform, runtime.library(), 0, out);
  }
  return out;
}

rt::DrawList hiddenArt(const std::vector<const rt::DisplayObject*>& hidden) {
  rt::DrawList out;
  for (const rt::DisplayObject* object : hidden) {
    rt::Affine m = object->stageTransform();
    object->appendContent(out, m, 1);
    for (size_t i = 0; i < object->numChildren(); ++i) {
      const rt::DisplayObject& child = *object->childAt(i);
      liveArt(child, m * child.localTransform(), out);
    }
  }
  return out;
}

}  // namespace ssdl
