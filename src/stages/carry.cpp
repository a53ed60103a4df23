/*
 * Wires a choice's drag events so that it follows the pointer, then either runs the caller's drop
 * action or glides home. The handlers are registered under names built from the caller's handler
 * name, and taking the carrying away rebuilds the same names, so the suffixes on both sides must
 * stay equal.
 */
#include "stages/carry.hpp"

#include <string>

#include "platform/runtime.hpp"

namespace stages {

namespace {

constexpr double kGlideHomeSeconds = 0.3;

std::string named(std::string_view handler, std::string_view suffix) {
  return std::string(handler) + std::string(suffix);
}

}  // namespace

void glideHome(StageVisit& visit, rt::Clip* choice, rt::Point home) {
  visit.tween(
      choice, kGlideHomeSeconds,
      {.x = home.x, .y = home.y, .alpha = 1, .visibleAtEnd = true, .ease = rt::Ease::QuadOut});
}

// Tests the model's stage bounds, not its drawn outline; with no model, or a hidden one, every
// drop counts as a miss.
bool overModel(const StageVisit& visit, rt::Point stagePoint) {
  rt::DisplayObject* body = visit.model();
  return body && body->visible() && body->stageBounds().contains(stagePoint);
}

void carryable(StageVisit& visit, rt::Clip* choice, std::string_view handler, rt::Point home,
               std::function<void()> drop) {
  if (!choice) return;
  visit.listen(choice, rt::events::dragStart, named(handler, "_carry"),
               [&visit, choice](rt::Event&) {
                 // Caught in flight or on its way home, it stops there and is whole again.
                 visit.stopTweens(choice);
                 choice->setAlpha(1);
                 visit.runtime().pointer().carry(*choice);
               });
  // A hit does not move the choice: `drop` itself must send it home if it is to return, as the
  // cosmetic stages do.
  visit.listen(choice, rt::events::drop, named(handler, "_drop"),
               [&visit, choice, home, drop = std::move(drop)](rt::Event& e) {
                 if (overModel(visit, e.stagePoint))
                   drop();
                 else
                   glideHome(visit, choice, home);
               });
  visit.listen(choice, rt::events::dragCancel, named(handler, "_lost"),
               [&visit, choice, home](rt::Event&) { glideHome(visit, choice, home); });
}

// For handler "x_fun" this removes x_fun_carry, x_fun_drop and x_fun_lost; the click handler
// stays.
void notCarryable(StageVisit& visit, rt::Clip* choice, std::string_view handler) {
  for (auto [event, suffix] :
       {std::pair{rt::events::dragStart, "_carry"}, std::pair{rt::events::drop, "_drop"},
        std::pair{rt::events::dragCancel, "_lost"}})
    visit.unlisten(choice, event, named(handler, suffix));
}

}  // namespace stages
