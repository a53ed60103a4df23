/*
 * Runs one coverage pass: a press on the button attaches the tool to the pointer and hooks the
 * spots, each spot the tool's tip reaches sets its flag, and the last flag ends the pass and calls
 * `done`. The handlers share one state object, and the flags belong to the whole stage visit, so
 * they must be false again before another pass counts.
 */
#include "stages/facecare/coverage_pass.hpp"

#include <memory>
#include <string>

#include "platform/runtime.hpp"

namespace stages::facecare {

namespace {

// Shared by the pass's handlers. The references are borrowed: the rows are static, and the
// face-care stage's `done` captures the state that holds the flags. The tool and tip stay null
// until pick-up.
struct Running {
  StageVisit& visit;
  const Pass& pass;
  Flags& var_pct;
  std::function<void()> done;
  rt::Clip* tool = nullptr;
  rt::DisplayObject* tip = nullptr;
};

std::string spotName(const Pass& pass, int i) {
  return std::string(pass.spots) + std::to_string(i);
}

// Spot 3 of the second row gives "puncte_dush3_fun", and of the fourth "puncte_dush3_fun2".
std::string spotHandler(const Pass& pass, int i) {
  return std::string(pass.spotHandler) + std::to_string(i) + std::string(pass.spotHandlerSuffix);
}

// The completion test (check_puncte and its three siblings).
void check(const std::shared_ptr<Running>& r) {
  for (bool treated : r->var_pct)
    if (!treated) return;
  r->visit.hint(r->pass.doneHint);
  if (r->tool) {
    r->tool->setVisible(false);
    if (r->visit.runtime().pointer().dragged() == r->tool) r->visit.runtime().pointer().stopDrag();
  }
  if (r->pass.showButtonAgain) r->visit.setVisible(r->pass.button, true);
  r->done();
  r->visit.sparkle();
  r->visit.playEffect("chime");
  // Clearing after `done` is harmless there: it only arms the next step, whose spots are not
  // hooked until its button is pressed.
  r->var_pct.fill(false);
}

// The pointer entering is not enough, the tip must overlap too; otherwise the handler stays for
// another try. Once treated, a spot is unhooked, so it counts once.
void spotEntered(const std::shared_ptr<Running>& r, rt::DisplayObject* spot, int i) {
  if (!r->tip || !spot->stageBounds().overlaps(r->tip->stageBounds())) return;
  r->var_pct[static_cast<size_t>(i - 1)] = true;
  r->visit.playEffect(r->pass.spotSound);
  check(r);
  spot->setAlpha(r->pass.coverAlpha);
  r->visit.unlisten(spot, rt::events::pointerOver, spotHandler(r->pass, i));
}

void pickUp(const std::shared_ptr<Running>& r) {
  StageVisit& visit = r->visit;
  const Pass& pass = r->pass;
  rt::DisplayObject* button = visit.element(pass.button);
  // Click and slide share one handler name; both go, so the pass starts only once.
  visit.unlisten(button, rt::events::click, pass.pickUp);
  visit.unlisten(button, rt::events::dragStart, pass.pickUp);
  if (button) button->setVisible(false);
  visit.playEffect(pass.pickUpSound);
  visit.hint(3);
  r->tool = visit.clip(pass.tool);
  r->tip = r->tool ? r->tool->childByName(pass.tip) : nullptr;
  if (!r->tip && r->tool)
    visit.runtime().log().line("art: " + std::string(pass.tool) + " has no tip " +
                               std::string(pass.tip));
  if (r->tool) {
    if (pass.showToolAgain) r->tool->setVisible(true);
    if (auto* tip = dynamic_cast<rt::Clip*>(r->tip); tip && pass.tipToFrame2) tip->gotoAndStop(2);
    // The spots beneath the tool must see the pointer come in.
    r->tool->setPointerTransparent(true);
    visit.runtime().pointer().startDrag(*r->tool, /*hideCursor=*/true);
  }
  if (pass.revealSpots) {
    for (int i = 1; i <= kSpots; ++i) visit.setVisible(spotName(pass, i), true);
    r->var_pct.fill(false);
  }
  for (int i = 1; i <= kSpots; ++i) {
    rt::DisplayObject* spot = visit.element(spotName(pass, i));
    visit.listen(spot, rt::events::pointerOver, spotHandler(pass, i),
                 [r, spot, i](rt::Event&) { spotEntered(r, spot, i); });
  }
}

}  // namespace

void armPass(StageVisit& visit, const Pass& pass, Flags& var_pct, std::function<void()> done) {
  auto r = std::make_shared<Running>(Running{visit, pass, var_pct, std::move(done)});
  rt::DisplayObject* button = visit.element(pass.button);
  visit.listen(button, rt::events::click, pass.pickUp, [r](rt::Event&) { pickUp(r); });
  visit.listen(button, rt::events::dragStart, pass.pickUp, [r](rt::Event&) { pickUp(r); });
}

}  // namespace stages::facecare
