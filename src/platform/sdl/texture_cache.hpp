#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/image.hpp"
#include "platform/library.hpp"
#include "platform/sdl/raster.hpp"
#include "platform/sdl/worker_pool.hpp"

namespace ssdl {

// The pixels of a picture: an SDL texture, or, for frames the game composites itself, pixels
// the cache owns in memory (in the output's channel order, premultiplied where they have
// alpha), which the compositor reads.
struct CachedPixels {
  TexturePtr texture;
  SurfacePtr pixels;
  SurfacePtr store;  // the buffer `pixels` lies in, when they were turned into their order in place
  // Tells these pixels from any held before or after them at the same address (the
  // compositor leaves what it drew from the same pixels as it is).
  uint64_t serial = nextSerial();
  explicit operator bool() const { return texture || pixels; }
  static uint64_t nextSerial() {
    static std::atomic<uint64_t> last{0};
    return ++last;
  }
};

// A picture made from art at one scale, with what is needed to place it.
struct CachedTexture {
  // Art that is mostly transparent (a layer of scattered stars over the whole stage) keeps
  // only its tiles that have pixels: less memory, and much less blending on every frame.
  struct Tile {
    CachedPixels image;
    int x = 0, y = 0, w = 0, h = 0;  // texels of the whole picture
    bool opaque = false;
  };
  CachedPixels image;  // empty when the picture is in tiles
  std::vector<Tile> tiles;
  bool drawable() const { return image || !tiles.empty(); }
  int w = 0, h = 0;
  double scale = 1;                 // pixels per art unit
  double originX = 0, originY = 0;  // art units of the top-left pixel
  size_t bytes = 0;
  uint64_t lastUsed = 0;     // frame number
  uint64_t ahead = 0;        // the pass of made-ahead art that last claimed it
  size_t aheadRank = 0;      // its place in that pass's list, 0 the most wanted
  uint64_t fingerprint = 0;  // bitmaps: what the pixels were when uploaded
  bool opaque = false;       // every pixel fully opaque: may be copied without blending
  bool reduced = false;      // see Raster::reduced
  // Rotated art is rasterised turned (`angle` degrees clockwise), so it is drawn as a plain
  // copy: the art's centre lands on texel (centreX, centreY).
  double angle = 0;
  double centreX = 0, centreY = 0;
  double artCentreX = 0, artCentreY = 0;
};

// A picture as the cache hands it out: whoever holds it (a frame being drawn) keeps it alive,
// whatever the cache drops meanwhile.
using SharedTexture = std::shared_ptr<const CachedTexture>;

// Textures of shapes and texts by (symbol, scale) and of bitmaps by image, for one renderer.
// Least recently used entries go once the total passes the budget; bitmaps also go when
// they have not been drawn for a while, since their images may be gone. The budget counts
// what the cache holds; a picture it has dropped lives on only while someone holds it, and
// the cache never drops what was drawn in the frame it is told of.
class TextureCache {
 public:
  static constexpr size_t kDefaultBudget = 256u << 20;
  static constexpr uint64_t kBitmapFrames = 120;

  explicit TextureCache(SDL_Renderer* renderer, size_t budgetBytes = kDefaultBudget);
  // For a software renderer whose frames the game composites itself: pictures are pixels the
  // cache owns, no SDL textures, those with alpha premultiplied. Set before any art is added;
  // false (and nothing changed) for other renderers.
  bool setForCompositing() { return compositing_ = software_; }
  // How pictures are to be prepared for this cache where they are made (prepareRaster), so
  // that taking them in only wraps their pixels.
  PixelFormats pixelFormats() const {
    return compositing_ ? PixelFormats{alphaFormat_, opaqueFormat_} : PixelFormats{};
  }
  // Large pictures' pixels that the cache and whoever held them let go are freed on the
  // pool's workers, not on the loop, which their unmapping would keep busy. Set before any
  // art is added; the pool must outlive the cache and its pictures.
  void freeOn(WorkerPool* pool) { freeOn_ = pool; }
  // A picture made and not taken in, let go as the cache's own are.
  void letGo(Raster raster);

  // Scales are keyed at 1/4096 of a pixel per unit, angles at 1/100 of a degree (0 unturned).
  static int scaleKey(double scale);
  static int angleKey(double degrees);

  SharedTexture findArt(const rt::Symbol* symbol, int scaleKey, uint64_t frame, int angleKey = 0);
  // The texture of the art, turned by the same angle, at the scale nearest to the key's.
  SharedTexture nearestArt(const rt::Symbol* symbol, int scaleKey, uint64_t frame,
                           int angleKey = 0);
  // Adds the raster's picture, prepared here first if it was not (prepareRaster). An entry of that
  // key without a picture (a frame's new picture not made yet, which the frame holds) is filled in
  // place; one with a picture is replaced, and lives on for whoever holds it. A raster without a
  // surface is kept as art that cannot be drawn at that scale.
  SharedTexture addArt(const rt::Symbol* symbol, int scaleKey, Raster raster, uint64_t frame,
                       int angleKey = 0);
  // The texture of the image's current pixels, uploading them when new or changed.
  SharedTexture bitmap(const rt::Image& image, uint64_t frame);

  // Art made before it is shown (what the game anticipates), in passes from the most
  // wanted down. Art a pass claims (claimAhead, addAhead) is kept until a later pass leaves
  // it out: made-ahead art makes room only from art that is neither on screen (drawn in
  // `frame`) nor claimed, and drawing pushes out claimed art only past the claim limit, the
  // least wanted first (the last of the pass's list, which the next pass, counting what the
  // frame drew, finds no room for either, and does not make again).
  void beginAheadPass() { ++aheadPass_; }
  // The art at that scale, claimed for this pass at `rank`, its place in the pass's list;
  // null if it is not cached. Not a use: it does not count as drawn.
  SharedTexture claimAhead(const rt::Symbol* symbol, int scaleKey, size_t rank);
  // The upright art at that scale, if cached: neither a use nor a claim.
  const CachedTexture* peekArt(const rt::Symbol* symbol, int scaleKey) const;
  // The scale key of the upright art nearest to the key's, as nearestArt finds it, if any is
  // cached: not a use.
  std::optional<int> nearestArtKey(const rt::Symbol* symbol, int scaleKey) const;
  // The one count of art made ahead, by which makeAhead claims and by which the cache keeps
  // what is claimed: art on screen, pictures under way and claimed art together take at most
  // `claimLimit(frame)`, the budget (or what the cache keeps for `frame` when that is more)
  // and the headroom past it, so that the next screen is made while a full screen is on.
  // `keptFor(frame)` is what no claim can push out: the art drawn in `frame`, and bitmaps.
  static bool drawnIn(const CachedTexture& e, uint64_t frame) {
    return frame != 0 && e.lastUsed >= frame;
  }
  size_t keptFor(uint64_t frame) const;
  size_t claimLimit(uint64_t frame) const { return std::max(budget_, keptFor(frame)) + headroom_; }
  // Adds made-ahead art, claimed, if it fits within the claim limit beside what is on screen,
  // under way and claimed; null (and nothing kept) otherwise. A raster without a surface is
  // kept as art that cannot be drawn at that scale.
  SharedTexture addAhead(const rt::Symbol* symbol, int scaleKey, Raster raster, uint64_t frame,
                         size_t rank);

  // Makes room for `incoming` bytes about to be made, from art not drawn in `frame`, so
  // that old and new pictures are not held at once.
  void reserve(size_t incoming, uint64_t frame) { makeRoom(incoming, frame); }
  // The same for made-ahead art under way (claimed art stays): what it will push out goes
  // when it is begun, not when it arrives.
  void reserveAhead(uint64_t frame) { makeRoom(0, frame, true); }
  // Pictures being made for the cache off the loop (made exact, or made ahead): they count
  // against the budget from when they are asked for until they arrive, so that the cache
  // and what is under way together keep to it. Those made ahead (`ahead`) are claims of
  // their own, at their place in the pass's list: no claimed art is pushed out for them
  // (one that no longer fits when it arrives is let go, and the next pass, counting what
  // was drawn meanwhile, does not begin it again).
  void holdUnderWay(size_t bytes, bool ahead = false) {
    (ahead ? aheadUnderWay_ : underWay_) += bytes;
  }
  void releaseUnderWay(size_t bytes, bool ahead = false) {
    size_t& held = ahead ? aheadUnderWay_ : underWay_;
    held -= std::min(bytes, held);
  }
  size_t underWay() const { return underWay_ + aheadUnderWay_; }
  // Of them, the pictures being made exact (not ahead).
  size_t underWayExact() const { return underWay_; }
  // After a frame: keeps the cache within its budget.
  void trim(uint64_t frame);
  // Art nobody claims is kept within `bytes`; claimed art may take `headroom` more, so that
  // the most wanted picture of a screen to come can be made while a full screen is on.
  void setBudget(size_t bytes, size_t headroom = 0) {
    budget_ = bytes;
    headroom_ = headroom;
  }
  size_t budget() const { return budget_; }
  size_t headroom() const { return headroom_; }
  void clear();
  // Drops art textures not drawn in `frame`.
  void dropArtUnusedIn(uint64_t frame);
  size_t bytes() const { return bytes_; }
  // The pixel formats of textures with and without alpha.
  Uint32 alphaFormat() const { return alphaFormat_; }
  Uint32 opaqueFormat() const { return opaqueFormat_; }
  size_t size() const { return art_.size() + bitmaps_.size(); }

 private:
  // A raster's picture (or tiles) into the entry: its own pixels become the cache's.
  bool upload(CachedTexture& entry, Raster& raster);
  // A bitmap's pixels, copied.
  bool upload(CachedTexture& entry, SDL_Surface& surface);
  // A new entry, shared, whose large pixels go on the pool when the last holder lets go.
  std::shared_ptr<CachedTexture> shared(CachedTexture entry) const;
  // Drops the least recently used art not drawn in `frame` until `incoming` more bytes (and
  // what is under way) fit: art no pass claims first, until the budget is kept, then (unless
  // `keepClaimed`) claimed art, the least wanted first, until the claim limit is. Returns
  // whether the total with `incoming` is within the claim limit.
  bool makeRoom(size_t incoming, uint64_t frame, bool keepClaimed = false);
  bool claimed(const CachedTexture& e) const { return e.ahead == aheadPass_ && aheadPass_ != 0; }
  // A texture of the pixels, or for the compositor a converted copy of them.
  CachedPixels imageOf(SDL_Surface& surface, bool opaque);
  // Pixels of the cache's own: for the compositor, `ready` (prepared in the output's order
  // and premultiplied), they are kept as they are (`store` the buffer they lie in);
  // otherwise as imageOf.
  CachedPixels keep(SurfacePtr& pixels, SurfacePtr& store, bool opaque, bool ready);
  TexturePtr convertedInto(SDL_Surface& surface, Uint32 format);
  SurfacePtr pixelsFor(SDL_Surface& surface, Uint32 format);

  SDL_Renderer* renderer_;
  size_t budget_;
  size_t headroom_ = 0;
  size_t bytes_ = 0;
  size_t underWay_ = 0;       // made exact
  size_t aheadUnderWay_ = 0;  // made ahead
  uint64_t aheadPass_ = 0;
  Uint32 alphaFormat_ = SDL_PIXELFORMAT_ARGB8888;
  Uint32 opaqueFormat_ = SDL_PIXELFORMAT_RGB888;
  bool software_ = false;
  bool compositing_ = false;
  WorkerPool* freeOn_ = nullptr;
  struct ArtKey {
    const rt::Symbol* symbol;
    int angle;
    int scale;
    auto operator<=>(const ArtKey&) const = default;
  };
  // Entries are shared with the frames that draw them (see SharedTexture).
  using ArtMap = std::map<ArtKey, std::shared_ptr<CachedTexture>>;
  ArtMap art_;
  // The drawable art of the symbol and turn at the scale nearest to the key's, or end.
  ArtMap::const_iterator nearestEntry(const rt::Symbol* symbol, int scaleKey, int angleKey) const;
  std::map<const rt::Image*, std::shared_ptr<CachedTexture>> bitmaps_;
};

}  // namespace ssdl
