#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "stages/stage_visit.hpp"

namespace stages::facecare {

inline constexpr int kSpots = 13;

// One use of the coverage tool: a tool picked up from its button and moved over a set of 13
// face spots until all are treated. The four uses of a face-care stage are the rows of
// kPasses.
struct Pass {
  std::string_view button;       // picks the tool up
  std::string_view pickUp;       // the button's click handler
  std::string_view tool;         // follows the pointer; its origin is the tip point
  std::string_view tip;          // the tool's child that must lie over a spot
  std::string_view spots;        // spot names are spots + 1..13
  std::string_view spotHandler;  // spot handler names are prefix + i + suffix
  std::string_view spotHandlerSuffix;
  double coverAlpha;             // what a treated spot shows: 1 cream, 0 washed
  std::string_view check;        // the completion test, by name
  int doneHint;                  // the hint frame on completion
  bool showToolAgain;            // the previous pass of this tool hid it
  bool tipToFrame2;              // the second cream's colour
  bool revealSpots;              // the set is hidden until this pass picks up
  bool showButtonAgain;          // the shower button comes back on completion
  std::string_view pickUpSound;  // sound effects: the tool picked up, a spot treated
  std::string_view spotSound;
};

inline constexpr std::array<Pass, 4> kPasses{{
    {.button = "crema1_btn",
     .pickUp = "crema1_btn_fun",
     .tool = "cursor_pensula",
     .tip = "vopsea_pensula",
     .spots = "crema_pct",
     .spotHandler = "puncte",
     .spotHandlerSuffix = "_fun",
     .coverAlpha = 1,
     .check = "check_puncte",
     .doneHint = 4,
     .showToolAgain = false,
     .tipToFrame2 = false,
     .revealSpots = false,
     .showButtonAgain = false,
     .pickUpSound = "squish",
     .spotSound = "brush"},
    {.button = "dush_btn",
     .pickUp = "dush_btn_fun1",
     .tool = "cursor_dush",
     .tip = "apa_dush",
     .spots = "crema_pct",
     .spotHandler = "puncte_dush",
     .spotHandlerSuffix = "_fun",
     .coverAlpha = 0,
     .check = "check_puncte_dush1",
     .doneHint = 5,
     .showToolAgain = false,
     .tipToFrame2 = false,
     .revealSpots = false,
     .showButtonAgain = true,
     .pickUpSound = "water",
     .spotSound = "water"},
    {.button = "crema2_btn",
     .pickUp = "crema2_btn_fun",
     .tool = "cursor_pensula",
     .tip = "vopsea_pensula",
     .spots = "crema2_pct",
     .spotHandler = "puncte_crema2_",
     .spotHandlerSuffix = "_fun",
     .coverAlpha = 1,
     .check = "check_puncte_crema2_",
     .doneHint = 4,
     .showToolAgain = true,
     .tipToFrame2 = true,
     .revealSpots = true,
     .showButtonAgain = false,
     .pickUpSound = "squish",
     .spotSound = "brush"},
    {.button = "dush_btn",
     .pickUp = "dush_btn_fun2",
     .tool = "cursor_dush",
     .tip = "apa_dush",
     .spots = "crema2_pct",
     .spotHandler = "puncte_dush",
     .spotHandlerSuffix = "_fun2",
     .coverAlpha = 0,
     .check = "check_puncte_dush2",
     .doneHint = 5,
     .showToolAgain = true,
     .tipToFrame2 = false,
     .revealSpots = false,
     .showButtonAgain = true,
     .pickUpSound = "water",
     .spotSound = "water"},
}};

// The coverage flags of one stage visit (var_pct1 to var_pct13), shared by its four passes.
using Flags = std::array<bool, kSpots>;

// Arms the pass: its button starts listening for the click that picks the tool up, or for a
// press that slides off it (the tool is then picked up at once, under the finger). When all
// 13 spots are treated, `done` runs (after the hint, the tool and the flags are dealt with).
void armPass(StageVisit& visit, const Pass& pass, Flags& var_pct, std::function<void()> done);

}  // namespace stages::facecare
