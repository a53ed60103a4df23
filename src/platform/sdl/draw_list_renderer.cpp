#include "platform/sdl/draw_list_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/sdl/quad_plan.hpp"
#include "platform/sdl/svg_raster.hpp"

namespace ssdl {

namespace {

// Art whose scale changes from frame to frame is drawn from textures at these steps
// (powers of 1.25, rounded up so it is never magnified by more than a step).
double quantisedScale(double scale) {
  constexpr double kStep = 1.25;
  return std::pow(kStep, std::ceil(std::log(scale) / std::log(kStep) - 1e-9));
}

}  // namespace

DrawListRenderer::DrawListRenderer(SDL_Renderer* renderer, const rt::Library& library, rt::Log& log)
    : renderer_(renderer), library_(library), log_(log), text_(log), cache_(renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0 &&
      info.max_texture_height > 0)
    maxTexture_ = std::min(info.max_texture_width, info.max_texture_height);
  else
    maxTexture_ = 8192;  // the software renderer has no limit of its own
}

Raster DrawListRenderer::rasterise(const rt::Symbol& symbol, double scale) {
  if (symbol.kind == rt::Symbol::Kind::Shape) {
    std::string error;
    Raster r = rasteriseShape(symbol.shape, scale, error);
    if (!r.surface && reported_.insert(symbol.className).second)
      log_.line("draw: " + symbol.className + ": " + error);
    return r;
  }
  auto font = library_.fonts().find(symbol.text.font);
  if (font == library_.fonts().end()) {
    if (reported_.insert(symbol.className).second)
      log_.line("draw: " + symbol.className + ": unknown font " + symbol.text.font);
    return {};
  }
  return text_.render(symbol.text, font->second, scale);
}

CachedTexture* DrawListRenderer::artTexture(const rt::DrawItem& item, double wanted, bool exact,
                                            Stats& stats) {
  const rt::Symbol& symbol = *item.symbol;
  double w = symbol.kind == rt::Symbol::Kind::Shape ? symbol.shape.width : symbol.text.width;
  double h = symbol.kind == rt::Symbol::Kind::Shape ? symbol.shape.height : symbol.text.height;
  // Past the largest texture the renderer takes, the art is drawn magnified.
  double limit = maxTexture_ / std::max({w, h, 1.0}) * 0.95;
  wanted = std::min(wanted, limit);
  int key = TextureCache::scaleKey(wanted);
  if (CachedTexture* hit = cache_.findArt(&symbol, key, frame_)) return hit;

  // While a window is being resized, rasterising everything anew on every step would stall
  // it: the textures made for the old size stand in until the size settles.
  if (resizing_ && !exact) {
    if (CachedTexture* near = cache_.nearestArt(&symbol, key, frame_)) {
      stats.approximate = true;
      return near;
    }
  }
  ScaleHistory& hist = history_[&symbol];
  if (hist.frame != frame_) {
    hist.streak = hist.frame + 1 == frame_ ? hist.streak + 1 : 1;
    hist.frame = frame_;
  }
  if (!exact && hist.streak >= 2) {
    double q = std::min(quantisedScale(wanted), limit);
    key = TextureCache::scaleKey(q);
    wanted = q;
    stats.approximate = true;
    if (CachedTexture* hit = cache_.findArt(&symbol, key, frame_)) return hit;
  }
  ++stats.rasterised;
  return cache_.addArt(&symbol, key, rasterise(symbol, wanted), frame_);
}

void DrawListRenderer::draw(const CachedTexture& tex, const rt::Affine& artToOutput, float alpha,
                            Stats& stats) {
  if (!tex.texture) return;
  int a = static_cast<int>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255));
  if (a == 0) return;
  rt::Affine toOutput =
      artToOutput * rt::Affine{1 / tex.scale, 0, 0, 1 / tex.scale, tex.originX, tex.originY};
  QuadPlan plan = planQuad(toOutput, tex.w, tex.h);
  SDL_Texture* t = tex.texture.get();
  // Modulation is a slow path in software rendering: only for what is partly transparent.
  SDL_SetTextureAlphaMod(t, static_cast<Uint8>(a));
  switch (plan.method) {
    case QuadPlan::Method::Skip:
      return;
    case QuadPlan::Method::Copy:
      if (plan.scaled) {
        ++stats.scaled;
        SDL_RenderCopyF(renderer_, t, nullptr, &plan.frect);
      } else {
        ++stats.copies;
        SDL_RenderCopy(renderer_, t, nullptr, &plan.rect);
      }
      return;
    case QuadPlan::Method::CopyEx:
      ++stats.rotated;
      if (plan.scaled) ++stats.scaled;
      SDL_RenderCopyExF(renderer_, t, nullptr, &plan.frect, plan.angle, nullptr, plan.flip);
      return;
    case QuadPlan::Method::Geometry: {
      ++stats.geometry;
      SDL_Color c{255, 255, 255, static_cast<Uint8>(a)};
      SDL_Vertex v[4] = {{plan.corners[0], c, {0, 0}},
                         {plan.corners[1], c, {1, 0}},
                         {plan.corners[2], c, {1, 1}},
                         {plan.corners[3], c, {0, 1}}};
      static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
      SDL_RenderGeometry(renderer_, t, v, 4, kIndices, 6);
      return;
    }
  }
}

DrawListRenderer::Stats DrawListRenderer::render(const rt::DrawList& list, const Letterbox& box,
                                                 bool exact) {
  Stats stats;
  ++frame_;
  if (box.scale != stageScale_) {
    resizing_ = stageScale_ != 0;
    history_.clear();
    stageScale_ = box.scale;
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  Letterbox::PixelRect px = box.stagePixels();
  SDL_Rect stage{px.x, px.y, px.w, px.h};
  SDL_SetRenderDrawColor(renderer_, kStageColour[0], kStageColour[1], kStageColour[2], 255);
  SDL_RenderFillRect(renderer_, &stage);
  SDL_RenderSetClipRect(renderer_, &stage);

  rt::Affine toOutput = box.stageToOutput();
  for (const rt::DrawItem& item : list) {
    if (item.alpha <= 0) continue;
    rt::Affine m = toOutput * item.transform;
    if (item.kind == rt::DrawItem::Kind::Bitmap) {
      if (!item.image) continue;
      CachedTexture* tex = cache_.bitmap(*item.image, frame_);
      draw(*tex, m, item.alpha, stats);
      continue;
    }
    if (!item.symbol) continue;
    double wanted = rasterScaleOf(m);
    if (!(wanted > 1e-4)) continue;
    CachedTexture* tex = artTexture(item, wanted, exact, stats);
    if (tex) draw(*tex, m, item.alpha, stats);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (resizing_ && exact) {
    // Art is at the new size now; textures for the old one will not be drawn again.
    cache_.dropArtUnusedIn(frame_);
    resizing_ = false;
  }
  cache_.trim(frame_);
  return stats;
}

}  // namespace ssdl
