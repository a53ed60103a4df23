#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "platform/display_object.hpp"
#include "platform/draw_list.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"
#include "platform/sdl/letterbox.hpp"

namespace ssdl {

// What comes soon, the one list the renderer makes art ahead from (DrawListRenderer::
// makeAhead): each entry a shape or text where it will be drawn, in stage units, with where
// the list found it. The list is in the order of how much each is wanted, the most first:
//
// 1. Timeline: the large pictures that playing timelines place within the next
//    kTimelineFrames frames (upcomingArt), the soonest first, once asked for at the same scale
//    on two frames drawn in a row: art inside a clip that moves or scales would ask for
//    another scale on every frame, and making it ahead would only churn memory. Before the
//    first frame, at once: the first frames' art is begun while the first frame is drawn.
//    Small pictures come later (4).
// 2. Named: what the game said it will show soon (Runtime::anticipate: the next screen, the
//    next stage, a holder's frames), the newest naming first (anticipatedArt).
// 3. Stopped: the large pictures of a stopped clip's next frame, as the timelines' (held over
//    two frames): code may send it there, or never; what the game named is surer (the
//    title's buttons before the root's next frame, which the intro's end only reaches).
// 4. Small: the small pictures of 1 and 3, held over two frames, each at the largest scale
//    the timelines show it at (which stands in for the others): made with the frame's other
//    new shapes they cost it little each, but a screen's sparkles, hints and swatches made
//    in their frames were a frame in fifteen of a round.
// 5. Hidden: hidden elements as they stand now, which code may show (a stage's Next button,
//    made again at every stage once pushed out meanwhile).
// What is less wanted takes only the room the rest leaves.
struct Coming {
  enum class Source { Timeline, Named, Stopped, Small, Hidden };
  rt::DrawItem item;
  Source source;
  bool operator==(const Coming&) const = default;
};

class ComingSoon {
 public:
  static constexpr int kTimelineFrames = 45;
  static constexpr double kTimelineMinPixels = 256.0 * 1024;

  // Brings the list up to date for the stage drawn into `box`, after `framesDrawn` frames:
  // the timelines' part once per frame drawn, the named part when the game names other art
  // or the output's scale changes. Returns whether the list may differ from the last call's.
  bool refresh(rt::Runtime& runtime, const Letterbox& box, uint64_t framesDrawn);
  const std::vector<Coming>& list() const { return list_; }
  // Changes whenever the game has named other art (Runtime::anticipationSerial).
  uint64_t naming() const { return anticipationSerial_; }

 private:
  std::vector<Coming> list_;
  std::vector<Coming> timeline_, stopped_, small_, hidden_;  // as of the last frame drawn
  // The timelines' large art at the last frame drawn, by symbol and scale key.
  std::set<std::pair<const rt::Symbol*, int>> timelineBefore_;
  bool refreshed_ = false;
  uint64_t framesDrawn_ = 0;
  uint64_t anticipationSerial_ = 0;
  double scale_ = 0;
};

// Art that the timelines will show soon: for every clip in the tree, the shapes and texts
// that its keyframes place from the next `frames` frames on (for a clip that is stopped, its
// next frame only, where code may send it), under the clip's transform now, and the shapes
// and texts of the clips placed there, as their first frame shows them. Alpha is left at 1.
// The soonest first: by the first frame of the keyframes' run (art fading in already shows on
// the next frame), a stopped clip's next frame after all that plays.
// With `stopped`, the stopped clips' next frames go there instead, in the same order; with
// `hidden`, the hidden objects whose parents show, in tree order.
rt::DrawList upcomingArt(const rt::DisplayObject& stage, const rt::Library& library, int frames,
                         rt::DrawList* stopped = nullptr,
                         std::vector<const rt::DisplayObject*>* hidden = nullptr);

// The shapes and texts of hidden objects as they would draw if shown now, where.
rt::DrawList hiddenArt(const std::vector<const rt::DisplayObject*>& hidden);

// The art of what the game anticipates (Runtime::anticipate): each symbol as that frame
// shows it, where it would be drawn, the newest anticipated first. The clips the frame
// places are as their first frame shows them; for frames of a clip that is there (a holder,
// the level), what its layers keep to that frame is as it stands now (the looks chosen).
rt::DrawList anticipatedArt(const rt::Runtime& runtime);

}  // namespace ssdl
