#include "stages/wardrobe/wardrobe_stage.hpp"

#include <array>
#include <memory>
#include <string>

#include "platform/runtime.hpp"
#include "platform/weak_ref.hpp"
#include "stages/carry.hpp"

namespace stages::wardrobe {

namespace {

// The items and the holder are the level's elements, held by weak reference: one the level
// no longer has is passed over, never acted on.
struct Visit {
  StageVisit& level;
  std::string word;
  std::string pickHandler{};
  std::array<rt::WeakRef<rt::Clip>, kItems + 1> items{};  // 1..11
  // Where items 1 to 10 stood at set-up, in the level's units (startX_rK, startY_rK).
  std::array<double, kFlyingItems + 1> startX_r{}, startY_r{};
  rt::WeakRef<rt::Clip> holder{};
  // Where each item glides back to when it is carried and let go away from the model; item
  // 11, which never flies, included.
  std::array<rt::Point, kItems + 1> home{};
};

// What Next does once it is pressed.
void stageEnd(const std::shared_ptr<Visit>& v) {
  v->level.playEffect("tap");
  if (v->level.endsInBreak()) {
    // The break covers the stage; the items stay as they are beneath it.
    v->level.finish();
    return;
  }
  // gata_<word>: play on, then hide the items. Their return flights are stopped here, so an
  // item that was gliding home cannot show itself again once the stage has hidden it.
  v->level.finish();
  for (int k = 1; k <= kItems; ++k) {
    rt::Clip* item = v->items[static_cast<size_t>(k)].get();
    if (!item) continue;
    v->level.stopTweens(item);
    item->setVisible(false);
  }
}

void pick(const std::shared_ptr<Visit>& v, int k) {
  rt::Clip* holder = v->holder.get();
  if (k == kItems) {
    if (holder) holder->gotoAndStop(kItems + 1);
    v->level.playEffect("land");
  } else {
    v->level.playEffect("whoosh");
    if (holder) {
      // arata_<word>K: the holder shows the item as its flight ends.
      v->level.after(kHolderDelayMs, [v, k] {
        rt::Clip* h = v->holder.get();
        if (!h) return;
        h->gotoAndStop(k + 1);
        v->level.playEffect("land");
      });
      // The item flies to the holder and fades into it; the others glide home.
      v->level.tween(v->items[static_cast<size_t>(k)].get(), kFlightSeconds,
                     {.x = holder->x(),
                      .y = holder->y(),
                      .alpha = 0,
                      .visibleAtEnd = false,
                      .ease = rt::Ease::QuadInOut});
    }
    for (int j = 1; j <= kFlyingItems; ++j) {
      if (j == k) continue;
      auto i = static_cast<size_t>(j);
      v->level.tween(v->items[i].get(), kReturnSeconds,
                     {.x = v->startX_r[i],
                      .y = v->startY_r[i],
                      .alpha = 1,
                      .visibleAtEnd = true,
                      .ease = rt::Ease::QuadOut});
    }
  }
  v->level.next_btn_visible([v] { stageEnd(v); });
  v->level.playStars();  // <word>_efect
}

}  // namespace

void setUp(StageVisit& level, const Stage& stage) {
  auto v = std::make_shared<Visit>(Visit{.level = level, .word = std::string(stage.word)});
  v->pickHandler = v->word + "_fun";
  v->holder.set(level.clip(stage.holder));
  for (int k = 1; k <= kItems; ++k) {
    rt::Clip* item = level.clip(v->word + std::to_string(k));
    v->items[static_cast<size_t>(k)].set(item);
    if (item) item->setHitsWholeBox(true);  // shoes are one target, the gap between them too
    if (item && k <= kFlyingItems) {
      v->startX_r[static_cast<size_t>(k)] = item->x();
      v->startY_r[static_cast<size_t>(k)] = item->y();
    }
    if (item) v->home[static_cast<size_t>(k)] = {item->x(), item->y()};
  }
  if (rt::Clip* holder = v->holder.get()) level.anticipate(*holder, 2, kItems + 1);
  level.hideCoverAndBanner();
  level.setVisible("next1", false);
  for (int k = 1; k <= kItems; ++k)
    level.listen(v->items[static_cast<size_t>(k)].get(), rt::events::click, v->pickHandler,
                 [v, k](rt::Event&) { pick(v, k); });
  // Carried onto the model, an item is picked as a tap picks it, its flight starting where it
  // was let go; item 11, put on at once, goes back to its place.
  for (int k = 1; k <= kItems; ++k) {
    carryable(level, v->items[static_cast<size_t>(k)].get(), v->pickHandler,
              v->home[static_cast<size_t>(k)], [v, k] {
                pick(v, k);
                if (k == kItems)
                  glideHome(v->level, v->items[static_cast<size_t>(k)].get(),
                            v->home[static_cast<size_t>(k)]);
              });
  }
}

}  // namespace stages::wardrobe
