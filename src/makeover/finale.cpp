#include "makeover/finale.hpp"

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/leaves.hpp"
#include "platform/runtime.hpp"
#include "platform/weak_ref.hpp"
#include "shell/controls.hpp"

namespace makeover::finale {

namespace {

// What a photo of the finished look leaves out: the controls and the advertising.
constexpr std::array<std::string_view, 8> kNotInPhoto{"foto_btn",     "Next_btn",     "Restart_btn",
                                                      "Morebtn",      "yourLogoSmll", "rate_us_btn",
                                                      "finale_promo", "photo_note"};

// The note that says where the photo went: for a few seconds, over the floor, above the
// banner, where it covers the least of the looks.
constexpr double kNoteY = 384, kNoteMargin = 40, kNoteHeight = 40;
constexpr int64_t kNoteShownMs = 4000;
constexpr double kNoteFadeSeconds = 0.5;

void pune_coroana(stages::StageVisit& visit, std::string_view holder, int coroana_random) {
  if (rt::Clip* crown = visit.clip(holder)) crown->gotoAndStop(coroana_random);
}

// "~/Pictures/x.png" for a path under the home folder: short enough to read at a glance.
std::string shortPath(const std::string& path) {
  const char* home = std::getenv("HOME");
  std::string h = home ? home : "";
  if (!h.empty() && path.rfind(h + "/", 0) == 0) return "~" + path.substr(h.size());
  return path;
}

// The level is the parent of its elements.
void showNote(stages::StageVisit& visit, rt::DisplayObject& level, const std::string& text) {
  if (rt::DisplayObject* old = level.childByName("photo_note"))
    level.runtime().retire(level.removeChild(*old));
  rt::TextArt art;
  art.text = text;
  art.font = "body";
  art.size = 17;
  art.color = 0xffffffff;
  art.outline = 2.5;
  art.outlineColor = 0x4a0a3cff;
  art.width = rt::Runtime::kStageWidth - 2 * kNoteMargin;
  art.height = kNoteHeight;
  auto note = std::make_unique<rt::TextLeaf>(level.runtime(), level.runtime().textSymbol(art));
  note->setName("photo_note");
  note->setPosition(kNoteMargin, kNoteY);
  note->setPointerTransparent(true);
  note->setAlpha(0);
  rt::DisplayObject& shown = level.addChild(std::move(note));
  visit.tween(&shown, kNoteFadeSeconds / 2, {.alpha = 1});
  visit.after(kNoteShownMs, [&visit, note = rt::WeakRef(&shown)] {
    if (rt::DisplayObject* o = note.get())
      visit.tween(o, kNoteFadeSeconds, {.alpha = 0, .visibleAtEnd = false});
  });
}

// foto_btn: a picture of both models in their looks, with the crown and the salon.
void foto_btn_fun(stages::StageVisit& visit, rt::DisplayObject& level) {
  std::vector<const rt::DisplayObject*> leaveOut;
  for (std::string_view name : kNotInPhoto)
    if (rt::DisplayObject* o = level.childByName(name)) leaveOut.push_back(o);
  level.runtime().camera().takePhoto(
      level, std::move(leaveOut),
      [&visit, finale = rt::WeakRef(&level)](const rt::Camera::Result& r) {
        rt::DisplayObject* shownOn = finale.get();
        if (!shownOn) return;  // the player has left the finale
        visit.runtime().log().line(r.kept ? "photo: saved " + r.where
                                          : "photo: not saved: " + r.error);
        showNote(visit, *shownOn,
                 r.kept ? "Photo saved: " + shortPath(r.where) : "The photo could not be saved");
      });
}

}  // namespace

void setUp(stages::StageVisit& visit, const Stage& stage) {
  int coroana_random = visit.runtime().random().uniformInt(1, 2);
  visit.runtime().log().line(std::to_string(coroana_random));
  pune_coroana(visit, stage.crown, coroana_random);
  // The crown comes down (the crown holder's own animation) to a short fanfare.
  visit.playEffect("fanfare");
  rt::Runtime& runtime = visit.runtime();
  auto OnCarGame = [&runtime](rt::Event& e) {
    if (e.currentTarget && e.currentTarget->name() == "Restart_btn") runtime.log().line("restart");
  };
  visit.listen(visit.element("Next_btn"), rt::events::click, "OnCarGame", OnCarGame);
  visit.listen(visit.element("Restart_btn"), rt::events::click, "OnCarGame", OnCarGame);
  rt::DisplayObject* foto = visit.element("foto_btn");
  if (rt::DisplayObject* level = foto ? foto->parent() : nullptr)
    shell::wireControl(
        foto, "foto_btn_fun", [&visit, level](rt::Event&) { foto_btn_fun(visit, *level); }, true);
}

}  // namespace makeover::finale
