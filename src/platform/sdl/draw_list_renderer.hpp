#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/draw_list.hpp"
#include "platform/library.hpp"
#include "platform/log.hpp"
#include "platform/sdl/ahead_rasteriser.hpp"
#include "platform/sdl/compositor.hpp"
#include "platform/sdl/letterbox.hpp"
#include "platform/sdl/lookahead.hpp"
#include "platform/sdl/text_raster.hpp"
#include "platform/sdl/texture_cache.hpp"
#include "platform/sdl/worker_pool.hpp"

namespace ssdl {

// What the texture cache holds: this many stage-sized pictures at the output's scale, at
// least `minBytes`; past that, the art drawn least recently goes. Art made ahead may take
// one screen more (TextureCache::setBudget). Three and a half screens hold a stage and what
// the next one shows: four held 2-4 MB more at 1280 x 800 and 1920 x 1080 with no fewer late
// frames; at three the intro's richest frame (about 3.4 screens) was made again and again at
// 1920 x 1080 (BENCHMARKS.md). The floor is for small windows.
struct TextureBudget {
  double screens = 3.5;
  size_t minBytes = 12u << 20;
};

// Draws the runtime's draw list with one SDL renderer: the stage letterboxed into the
// output, each shape and text rasterised at the scale it is shown at (once, then cached),
// and every item placed by its exact transform with the cheapest SDL call that fits.
class DrawListRenderer {
 public:
  struct Stats {
    int copies = 0;      // plain SDL_RenderCopy at the texture's own size
    int scaled = 0;      // draws that resample pixels
    int rotated = 0;     // SDL_RenderCopyEx
    int turned = 0;      // rotated art drawn from a texture rasterised turned
    int geometry = 0;    // SDL_RenderGeometry
    int fills = 0;       // solid rectangles filled
    int rasterised = 0;  // new textures made
    // The largest of them, by pixels (for the log of late frames).
    const rt::Symbol* largest = nullptr;
    double largestPixels = 0;
    // Some art was drawn from a nearby cached scale, because its scale kept changing or the
    // output was resized; draw the frame again with `exact` once things are still, for
    // crisp art.
    bool approximate = false;
    bool composited = false;  // by the game's own compositor, not by SDL's calls
    double changedShare = 0;  // composited: the share of the output that changed and was drawn
  };

  // `softwareTarget`, for a software renderer, gives the surface it draws into (the window's,
  // or the one it was made on): frames are then composited straight into it across threads,
  // and SDL only presents them. Without it, or when the surface's pixels do not suit, frames
  // are drawn with SDL's own calls.
  using SoftwareTarget = std::function<SDL_Surface*()>;
  DrawListRenderer(SDL_Renderer* renderer, const rt::Library& library, rt::Log& log,
                   SoftwareTarget softwareTarget = {}, TextureBudget budget = {});

  // Clears the output to black, fills the stage and draws the list over it. What lies under
  // an opaque picture that covers the whole stage is not drawn.
  Stats render(const rt::DrawList& list, const Letterbox& box, bool exact = false);
  // With deferral on, art that has a stand-in (the upright texture of art come to rest at a
  // turn, a nearby step of art whose scale keeps changing) is drawn from it, and made exact
  // later by prepare(): a frame then costs no more for art that changes in this way.
  void setDeferred(bool on) { deferred_ = on; }
  // Makes what the last frame drew from stand-ins, shapes and texts on the pool, each where
  // it fits beside that frame within the texture budget (else made smaller, or, if a
  // smaller one is there, not again). Takes in what the pool has finished. Without
  // workers, the pool's jobs run here until SDL_GetTicks64() reaches `untilTicks` (each
  // once begun is finished). Returns how many pictures were taken in.
  int prepare(uint64_t untilTicks);
  bool wantsPreparation() const { return !wanted_.empty() || exact_.busy(); }
  // With deferral, a new picture of more pixels than this with nothing to stand in for it is
  // first made at a sixteenth of this, drawn scaled, and made exact in idle time.
  static constexpr double kQuickMinPixels = 1024.0 * 1024;
  // With deferral, a frame makes at most this many pixels of new pictures exact itself; the
  // shapes past it are drawn from quick stand-ins as large art is, and made exact in idle
  // time (texts are made whole: a small one costs as much, two fonts opened). What
  // the look-ahead could not keep made (a dialog opened at any moment, on a screen whose room
  // went to what comes next) then costs its first frame no more than one small picture does.
  static constexpr double kFrameMakesPixels = 256.0 * 1024;
  // The scale of the quick stand-in for art at `scale`: a sixteenth of its pixels, and no
  // more than a sixteenth of kQuickMinPixels. Art that the look-ahead finds no room for at
  // its scale is made ahead at this one, and a frame draws from any picture at least as
  // large as it (made exact after) rather than make the art itself.
  static double quickScale(const rt::Symbol& symbol, double scale);
  // Makes what comes soon (`coming`, the most wanted first; see ComingSoon) at the scale it
  // will first be shown at, down the list as far as the texture budget and its headroom go:
  // shapes and texts on the pool. Takes in what the pool has finished. Returns 1 while there
  // is work under way, 0 once all that fits is made, -1 after a resize until a frame is
  // drawn at the new size (before the first frame, `box` is the size to begin at). Called
  // again after frames are drawn, it makes again what drawing pushed out. `naming` changes
  // whenever the game names other art (ComingSoon::naming).
  int makeAhead(const std::vector<Coming>& coming, const Letterbox& box, uint64_t naming = 0);
  // Art is being made ahead: call makeAhead again soon to take it in.
  bool makingAhead() const { return worker_.busy() || exact_.busy(); }
  // Pictures asked of the pool ahead so far, and those of them taken into the cache: many
  // more asked than there is art to come means art is made, pushed out and made again.
  struct AheadCounts {
    uint64_t begun = 0, takenIn = 0;
  };
  AheadCounts aheadCounts() const { return aheadCounts_; }
  // Textures are gone (device reset) or will never be used again.
  void dropTextures() { cache_.clear(); }
  // For frames composited here: the parts of the output that the frames drawn since the last
  // call changed, to be shown (none when nothing did); nullopt when SDL draws the frames and
  // shows them whole.
  std::optional<std::vector<SDL_Rect>> takeChanged();
  // The output no longer shows the last frame (it was exposed, resized, lost): the next
  // frame is drawn and shown whole.
  void repaintWhole() {
    if (compositor_) compositor_->forget();
  }
  const TextureCache& cache() const { return cache_; }

  static constexpr uint8_t kStageColour[3] = {255, 255, 255};

 private:
  // One pool for all the threads of drawing: a frame's bands, its new pictures, art made
  // ahead and stand-ins made exact, large pictures let go. First, so that it outlives their
  // jobs and every picture (the frame's included) that lets go on it.
  WorkerPool pool_{WorkerPool::workersForThisProcess()};

  // How art coming soon would first be shown: its raster scale, cache key and pixels.
  struct Ahead {
    double scale;
    int key;
    double pixels;
  };
  std::optional<Ahead> aheadOf(const rt::DrawItem& item, const rt::Affine& toOutput);
  // Takes the output's scale: the texture budget follows it, and a change is a resize.
  void useScale(const Letterbox& box);

  // A picture of a piece of art: its scale (and cache key), and its turn's angle key.
  struct Wanted {
    const rt::Symbol* symbol;
    int key;
    double scale;
    int angle;
  };
  struct ScaleHistory {
    uint64_t frame = 0;  // last frame that needed a new scale of this art
    int streak = 0;      // frames in a row that did, each at another scale
    int key = 0;         // the scale it last needed
  };
  // The picture that draws the art in this frame: the exact one when it is made; otherwise,
  // in a window's frames (deferred, not exact), a stand-in while the pool makes it, the
  // first of: the upright picture of art at rest at a turn; while resizing, the nearest
  // scale made; a picture within twice the scale (any for a large picture). Art whose scale
  // changes from frame to frame is drawn from steps of 1.25x. What is left is made with the
  // frame's other new pictures, in a window a large one first at a sixteenth of its pixels.
  SharedTexture artTexture(const rt::DrawItem& item, const rt::Affine& m, bool exact, Stats& stats);
  // Whether the art's scale has changed on consecutive frames (counted once per frame).
  bool scaleKeepsChanging(const rt::Symbol& symbol, int key);
  // Asks for the picture to be made exact by prepare() (once per frame that asks).
  void want(const Wanted& picture);
  // Texts of a frame's batch and made exact are made on the loop, those made ahead on a
  // worker (one call at a time: see TextRasteriser); shapes in rasteriseShapes, in a frame's
  // batch or on a worker.
  Raster rasteriseText(const rt::Symbol& symbol, double scale);
  // The text's picture; why it has none goes to `error` when given, else to the log.
  static Raster textOf(const rt::Library& library, TextRasteriser& text, const rt::Symbol& symbol,
                       double scale, std::string* error);
  // Logs why a symbol cannot be drawn, once per symbol.
  void reportOnce(const rt::Symbol& symbol, const std::string& why);
  // Logs why a frame was not drawn, the first time only.
  void reportFrame(const std::string& why);
  bool frameReported_ = false;
  // `rough`: a turn in motion, sampled nearest.
  void draw(const CachedTexture& tex, const rt::Affine& artToOutput, float alpha, bool rough,
            Stats& stats);
  // One texture of w x h texels placed by `texels`, at alpha byte `a`.
  void drawPart(SDL_Texture* t, int w, int h, bool opaque, const rt::Affine& texels, int a,
                bool rough, Stats& stats);
  SharedTexture texture(const rt::DrawItem& item, const rt::Affine& m, bool exact, Stats& stats);
  // Whether the texture, drawn opaque with `m`, covers every pixel of `area`.
  static bool covers(const CachedTexture& tex, const rt::Affine& m, float alpha,
                     const SDL_Rect& area);
  // Texture pixels to output pixels for art drawn with `artToOutput`.
  static rt::Affine texelsToOutput(const CachedTexture& tex, const rt::Affine& artToOutput);
  // Calls part(image, w, h, opaque, texels) for the picture, or for each of its tiles,
  // placed for art drawn with `artToOutput`, and counts a turned picture; stops at the first
  // part that returns false, and returns whether none did.
  template <typename Part>
  static bool forEachPart(const CachedTexture& tex, const rt::Affine& artToOutput, Stats& stats,
                          Part part);

  // The frame's items: each holds its picture, so nothing the cache drops while the frame is
  // made and drawn (room for its new pictures, art made ahead) can free what it draws.
  struct Prepared {
    SharedTexture tex;  // null for a fill
    rt::Affine m;
    float alpha;
    bool shape;
    SDL_Color fill{};  // a solid rectangle's colour, drawn over `rect`
    SDL_FRect rect{};
  };
  std::vector<Prepared> prepared_;
  // A solid rectangle drawn upright is a fill: no picture to make, hold or blend.
  std::optional<Prepared> asFill(const rt::DrawItem& item, const rt::Affine& m);
  std::map<const rt::Symbol*, std::optional<SDL_Color>> fills_;
  static bool covers(const Prepared& p, const SDL_Rect& area);
  // A picture turned in motion (not yet rasterised at its turn, not drawn exactly): sampled
  // nearest, as its edges are only seen moving.
  static bool turning(const Prepared& p, bool exact);
  // The frame's prepared items, bottom up, over the stage (`covered`: no stage colour needed).
  void drawWithSdl(const SDL_Rect& stage, bool covered, bool exact, Stats& stats);
  bool suitsCompositing(const SDL_Surface& target) const;
  // The same into the software target; false, with nothing drawn, if it cannot be done.
  // Turns in motion are sampled nearest here too: the intro's two turning beams took a full
  // frame's compositing at 1920 x 1080 on two cores past 33 ms sampled bilinear.
  bool composite(const SDL_Rect& stage, bool covered, bool exact, Stats& stats);
  // Adds one texture of w x h texels placed by `texels` to the frame being composited.
  bool compositePart(const CachedPixels& image, int w, int h, bool opaque, const rt::Affine& texels,
                     int a, bool rough, Stats& stats);
  SoftwareTarget softwareTarget_;
  TextureBudget budget_;
  std::unique_ptr<Compositor> compositor_;

  SDL_Renderer* renderer_;
  const rt::Library& library_;
  rt::Log& log_;
  std::shared_ptr<TextRasteriser> text_;
  TextureCache cache_;
  int maxTexture_ = 4096;
  uint64_t frame_ = 0;
  double madeInFrame_ = 0;  // pixels of new pictures this frame made exact itself
  double stageScale_ = 0;
  // The output changed size and the art has not been rasterised for the new size yet.
  bool resizing_ = false;
  std::map<const rt::Symbol*, ScaleHistory> history_;
  std::set<std::string> reported_;
  bool deferred_ = false;
  // What a picture made exact holds while under way (counted against the texture budget).
  static size_t refineBytes(const AheadRasteriser::Job& job);
  std::vector<Wanted> wanted_;
  std::vector<Wanted> batch_;  // new pictures of the frame being drawn
  void rasteriseBatch();
  // Bytes of the textures the frame being drawn holds; frameBytes_ for the last one drawn.
  size_t heldByFrame() const;
  size_t frameBytes_ = 0;
  std::set<std::pair<const rt::Symbol*, int>> aheadWanted_;  // the last makeAhead's
  // Made-ahead pictures asked of the worker and not taken in yet, with their bytes: they
  // count against the texture budget (TextureCache::holdUnderWay) until they arrive or are
  // dropped before they are begun.
  std::map<std::pair<const rt::Symbol*, int>, size_t> aheadUnderWay_;
  // What the pictures made ahead came to, by symbol and scale key.
  std::map<std::pair<const rt::Symbol*, int>, size_t> aheadBytes_;
  AheadCounts aheadCounts_;
  // What the frames drawn lately kept (TextureCache::keptFor), by frame, since the game last
  // named other art (`naming` changed): recentPeak records the last frame's and gives the
  // most of them, beside which makeAhead begins again art made before. Three seconds of
  // frames: a stage's sparkles and hints come and go over two or three, and with one the
  // same art was still begun again every second or two.
  static constexpr uint64_t kRecentFrames = 90;
  std::deque<std::pair<uint64_t, size_t>> recentKept_;
  uint64_t recentNaming_ = 0;
  size_t recentPeak(uint64_t naming, size_t kept);
  void aheadArrived(const rt::Symbol* symbol, int key);
  void forgetAheadNotPending();
  AheadRasteriser worker_;
  AheadRasteriser exact_;  // the art drawn from stand-ins, made exact
  // Turned art drawn in the frame before and in this one, by symbol and angle key.
  std::set<std::pair<const rt::Symbol*, int>> turnsBefore_, turnsNow_;
};

}  // namespace ssdl
