#include "platform/sdl/texture_cache.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <tuple>
#include <vector>

#include "platform/sdl/compositor.hpp"
#include "platform/sdl/heap_tuning.hpp"

namespace ssdl {

namespace {

// Images are only known by address, and a new image may take a freed one's address. What
// the pixels are (size, buffer and a sample of them) tells a reused address from the same
// image, at a cost that does not grow with the image.
uint64_t fingerprintOf(const rt::Image& image) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
  };
  mix(static_cast<uint64_t>(image.width));
  mix(static_cast<uint64_t>(image.height));
  mix(reinterpret_cast<uintptr_t>(image.rgba.data()));
  size_t pixels = image.rgba.size() / 4;
  if (pixels == 0) return h;
  constexpr size_t kSamples = 64;
  for (size_t i = 0; i < kSamples; ++i) {
    size_t p = (pixels - 1) * i / (kSamples - 1) * 4;
    uint32_t v = static_cast<uint32_t>(image.rgba[p]) |
                 static_cast<uint32_t>(image.rgba[p + 1]) << 8 |
                 static_cast<uint32_t>(image.rgba[p + 2]) << 16 |
                 static_cast<uint32_t>(image.rgba[p + 3]) << 24;
    mix(v);
  }
  return h;
}

}  // namespace

int TextureCache::scaleKey(double scale) {
  return static_cast<int>(std::lround(std::min(scale, 1e5) * 4096));
}

TextureCache::TextureCache(SDL_Renderer* renderer, size_t budgetBytes)
    : renderer_(renderer), budget_(budgetBytes) {
  // The output's channel order: software rendering blends from it with its fast paths, and
  // opaque art without an alpha channel fades as one alpha for the whole picture, several
  // times faster than per pixel. Headless output is RGBA32.
  Uint32 output = SDL_PIXELFORMAT_RGBA32;
  if (SDL_Window* window = SDL_RenderGetWindow(renderer)) output = SDL_GetWindowPixelFormat(window);
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  int bpp = 0;
  Uint32 r = 0, g = 0, b = 0, a = 0;
  if (SDL_PixelFormatEnumToMasks(output, &bpp, &r, &g, &b, &a) && bpp == 32 && r && g && b) {
    Uint32 alpha = ~(r | g | b);
    Uint32 withAlpha = SDL_MasksToPixelFormatEnum(32, r, g, b, alpha);
    Uint32 without = SDL_MasksToPixelFormatEnum(32, r, g, b, 0);
    if (withAlpha != SDL_PIXELFORMAT_UNKNOWN && without != SDL_PIXELFORMAT_UNKNOWN) {
      alphaFormat_ = withAlpha;
      opaqueFormat_ = without;
    }
  }
}

// In software rendering a texture is pixels in memory that a streaming texture lends out:
// converting straight into them saves a copy of the picture, and its memory.
TexturePtr TextureCache::convertedInto(SDL_Surface& surface, Uint32 format) {
  if (!software_ || SDL_MUSTLOCK(&surface)) return nullptr;
  TexturePtr t(
      SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, surface.w, surface.h));
  void* pixels = nullptr;
  int pitch = 0;
  if (!t || SDL_LockTexture(t.get(), nullptr, &pixels, &pitch) != 0) return nullptr;
  int ok = SDL_ConvertPixels(surface.w, surface.h, surface.format->format, surface.pixels,
                             surface.pitch, format, pixels, pitch);
  SDL_UnlockTexture(t.get());
  return ok == 0 ? std::move(t) : nullptr;
}

// For the compositor: the pixels in `format`, premultiplied if they have alpha.
SurfacePtr TextureCache::pixelsFor(SDL_Surface& surface, Uint32 format) {
  SurfacePtr s(SDL_ConvertSurfaceFormat(&surface, format, 0));
  if (!s || SDL_MUSTLOCK(s.get()) || s->pitch % 4 != 0) return nullptr;
  if (format == alphaFormat_)
    Compositor::premultiply(static_cast<uint32_t*>(s->pixels), s->pitch / 4, s->w, s->h);
  return s;
}

CachedPixels TextureCache::imageOf(SDL_Surface& surface, bool opaque) {
  Uint32 format = opaque ? opaqueFormat_ : alphaFormat_;
  if (compositing_) return {nullptr, pixelsFor(surface, format), nullptr};
  TexturePtr texture = convertedInto(surface, format);
  if (!texture) {
    SurfacePtr converted;
    SDL_Surface* source = &surface;
    if (surface.format->format != format) {
      converted.reset(SDL_ConvertSurfaceFormat(&surface, format, 0));
      if (converted) source = converted.get();
    }
    texture.reset(SDL_CreateTextureFromSurface(renderer_, source));
  }
  if (!texture) return {};
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  return {std::move(texture), nullptr, nullptr};
}

CachedPixels TextureCache::keep(SurfacePtr& pixels, SurfacePtr& store, bool opaque, bool ready) {
  SDL_Surface& s = *pixels;
  if (compositing_ && ready && s.format->format == (opaque ? opaqueFormat_ : alphaFormat_) &&
      !SDL_MUSTLOCK(&s) && s.pitch % 4 == 0) {
    CachedPixels out{nullptr, std::move(pixels), std::move(store)};
    return out;
  }
  return imageOf(s, opaque);
}

bool TextureCache::upload(CachedTexture& entry, Raster& raster) {
  if (!raster.prepared) prepareRaster(raster, pixelFormats());
  if (!raster.made()) return false;
  size_t bytes = raster.bytes();
  int w = raster.prepared ? raster.w : raster.surface->w;
  int h = raster.prepared ? raster.h : raster.surface->h;
  if (raster.tiled) {
    for (Raster::Tile& t : raster.tiles) {
      SurfacePtr none;
      CachedPixels image = keep(t.pixels, none, t.opaque, true);
      if (!image) {
        entry.tiles.clear();
        return false;
      }
      entry.tiles.push_back({std::move(image), t.x, t.y, t.w, t.h, t.opaque});
    }
    entry.opaque = false;
  } else {
    // Not prepared (not RGBA32): looked at here.
    entry.opaque = raster.prepared ? raster.opaque : opaqueThroughout(*raster.surface);
    entry.image = keep(raster.surface, raster.store, entry.opaque, raster.prepared);
    if (!entry.image) return false;
  }
  entry.w = w;
  entry.h = h;
  entry.bytes = bytes;
  bytes_ += entry.bytes;
  return true;
}

bool TextureCache::upload(CachedTexture& entry, SDL_Surface& surface) {
  entry.opaque = opaqueThroughout(surface);
  entry.image = imageOf(surface, entry.opaque);
  if (!entry.image) return false;
  entry.w = surface.w;
  entry.h = surface.h;
  entry.bytes = static_cast<size_t>(surface.w) * static_cast<size_t>(surface.h) * 4;
  bytes_ += entry.bytes;
  return true;
}

std::shared_ptr<CachedTexture> TextureCache::shared(CachedTexture entry) const {
  WorkerPool* pool = freeOn_;
  return {new CachedTexture(std::move(entry)), [pool](CachedTexture* t) {
            std::unique_ptr<CachedTexture> owned(t);
            // Pixels in memory only: SDL's textures belong to the loop's renderer.
            if (pool && t->image.pixels && t->bytes >= kMappedBytes) pool->letGo(std::move(owned));
          }};
}

void TextureCache::letGo(Raster raster) {
  if (freeOn_ && raster.bytes() >= kMappedBytes) freeOn_->letGo(std::move(raster));
}

int TextureCache::angleKey(double degrees) {
  double d = std::remainder(degrees, 360.0);
  return static_cast<int>(std::lround(d * 100));
}

SharedTexture TextureCache::findArt(const rt::Symbol* symbol, int key, uint64_t frame, int angle) {
  auto it = art_.find({symbol, angle, key});
  if (it == art_.end()) return nullptr;
  it->second->lastUsed = frame;
  return it->second;
}

SharedTexture TextureCache::nearestArt(const rt::Symbol* symbol, int key, uint64_t frame,
                                       int angle) {
  auto best = nearestEntry(symbol, key, angle);
  if (best == art_.end()) return nullptr;
  best->second->lastUsed = frame;
  return best->second;
}

std::optional<int> TextureCache::nearestArtKey(const rt::Symbol* symbol, int key) const {
  auto best = nearestEntry(symbol, key, 0);
  if (best == art_.end()) return std::nullopt;
  return best->first.scale;
}

TextureCache::ArtMap::const_iterator TextureCache::nearestEntry(const rt::Symbol* symbol, int key,
                                                                int angle) const {
  auto same = [&](const ArtKey& k) { return k.symbol == symbol && k.angle == angle; };
  auto above = art_.lower_bound({symbol, angle, key});
  auto best = art_.end();
  if (above != art_.end() && same(above->first) && above->second->drawable()) best = above;
  if (above != art_.begin()) {
    auto below = std::prev(above);
    if (same(below->first) && below->second->drawable() &&
        (best == art_.end() || key - below->first.scale < above->first.scale - key))
      best = below;
  }
  return best;
}

SharedTexture TextureCache::addArt(const rt::Symbol* symbol, int key, Raster raster, uint64_t frame,
                                   int angle) {
  if (!raster.prepared) prepareRaster(raster, pixelFormats());
  CachedTexture entry;
  entry.scale = raster.scale;
  entry.originX = raster.originX;
  entry.originY = raster.originY;
  entry.angle = raster.angle;
  entry.centreX = raster.centreX;
  entry.centreY = raster.centreY;
  entry.artCentreX = raster.artCentreX;
  entry.artCentreY = raster.artCentreY;
  entry.reduced = raster.reduced;
  entry.lastUsed = frame;
  // An entry without a texture remembers that the art cannot be drawn at this scale.
  if (raster.made()) {
    // Room first, so that old and new pictures are not all held at once.
    makeRoom(raster.bytes(), frame);
    // The raster is the cache's to keep: its buffers become the picture's pixels.
    upload(entry, raster);
  }
  auto it = art_.find({symbol, angle, key});
  if (it != art_.end() && !it->second->drawable()) {
    bytes_ -= it->second->bytes;
    *it->second = std::move(entry);  // the frame that holds it draws what it now is
    return it->second;
  }
  auto made = shared(std::move(entry));
  if (it != art_.end()) {
    bytes_ -= it->second->bytes;
    it->second = made;
  } else {
    art_.emplace(ArtKey{symbol, angle, key}, made);
  }
  return made;
}

SharedTexture TextureCache::bitmap(const rt::Image& image, uint64_t frame) {
  uint64_t fp = fingerprintOf(image);
  auto it = bitmaps_.find(&image);
  if (it != bitmaps_.end() && it->second->fingerprint == fp) {
    it->second->lastUsed = frame;
    return it->second;
  }
  if (it != bitmaps_.end()) {
    bytes_ -= it->second->bytes;
    bitmaps_.erase(it);
  }
  auto entry = shared({});
  entry->fingerprint = fp;
  entry->lastUsed = frame;
  if (image.width > 0 && image.height > 0 &&
      image.rgba.size() >=
          static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()),
                                                    image.width, image.height, 32, image.width * 4,
                                                    SDL_PIXELFORMAT_RGBA32));
    if (s) upload(*entry, *s);
  }
  bitmaps_.emplace(&image, entry);
  return entry;
}

void TextureCache::trim(uint64_t frame) {
  for (auto it = bitmaps_.begin(); it != bitmaps_.end();) {
    if (it->second->lastUsed + kBitmapFrames < frame) {
      bytes_ -= it->second->bytes;
      it = bitmaps_.erase(it);
    } else {
      ++it;
    }
  }
  makeRoom(0, frame);
}

bool TextureCache::makeRoom(size_t incoming, uint64_t frame, bool keepClaimed) {
  // Claimed art gives way to what is asked for and made exact, not to art under way ahead,
  // which the passes have counted among the claims already.
  incoming += underWay_;
  size_t all = incoming + aheadUnderWay_;
  size_t limit = claimLimit(frame);
  if (bytes_ + all <= budget_) return true;
  // Unclaimed art first, oldest first, then claimed art, the least wanted first; what this
  // frame drew stays.
  std::vector<std::tuple<bool, uint64_t, ArtKey>> order;
  for (const auto& [key, e] : art_) {
    if (drawnIn(*e, frame) || (keepClaimed && claimed(*e))) continue;
    bool wanted = claimed(*e);
    order.push_back({wanted, wanted ? UINT64_MAX - e->aheadRank : e->lastUsed, key});
  }
  std::sort(order.begin(), order.end());
  for (const auto& [wanted, used, key] : order) {
    if (wanted ? bytes_ + incoming <= limit : bytes_ + all <= budget_) continue;
    auto it = art_.find(key);
    bytes_ -= it->second->bytes;
    art_.erase(it);
  }
  return bytes_ + all <= limit;
}

size_t TextureCache::keptFor(uint64_t frame) const {
  size_t kept = 0;
  for (const auto& [key, e] : art_)
    if (drawnIn(*e, frame)) kept += e->bytes;
  for (const auto& [image, e] : bitmaps_) kept += e->bytes;
  return kept;
}

SharedTexture TextureCache::claimAhead(const rt::Symbol* symbol, int key, size_t rank) {
  auto it = art_.find({symbol, 0, key});
  if (it == art_.end()) return nullptr;
  it->second->ahead = aheadPass_;
  it->second->aheadRank = rank;
  return it->second;
}

const CachedTexture* TextureCache::peekArt(const rt::Symbol* symbol, int key) const {
  auto it = art_.find({symbol, 0, key});
  return it == art_.end() ? nullptr : it->second.get();
}

SharedTexture TextureCache::addAhead(const rt::Symbol* symbol, int key, Raster raster,
                                     uint64_t frame, size_t rank) {
  if (!raster.prepared) prepareRaster(raster, pixelFormats());
  // Art that cannot be made is kept as an empty entry too, so that it is not tried again.
  if (!makeRoom(raster.bytes(), frame, true)) {
    letGo(std::move(raster));
    return nullptr;
  }
  SharedTexture e = addArt(symbol, key, std::move(raster), frame);
  CachedTexture& entry = *art_.at({symbol, 0, key});
  entry.ahead = aheadPass_;
  entry.aheadRank = rank;
  // Not drawn yet: it is neither the last frame's to keep nor counted with what that frame
  // holds (on a still screen, art made ahead would otherwise pass for art on screen, and the
  // budget would fill with it unseen).
  entry.lastUsed = 0;
  return e;
}

void TextureCache::dropArtUnusedIn(uint64_t frame) {
  for (auto it = art_.begin(); it != art_.end();) {
    if (it->second->lastUsed < frame) {
      bytes_ -= it->second->bytes;
      it = art_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::clear() {
  art_.clear();
  bitmaps_.clear();
  bytes_ = 0;
}

}  // namespace ssdl
