#pragma once

#include <string_view>

#include "stages/stage_visit.hpp"

namespace stages::wardrobe {

// One wardrobe stage, as its row of the level's stage table holds it.
struct Stage {
  std::string_view word;    // the items are word1..word11, the pick handler word_fun
  std::string_view holder;  // the model's clip that shows the pick
};

// Stages 6 to 10 and 16 to 20: dress a model with one kind of item, picked from eleven that
// fly onto her. One routine for the ten stages; each differs only in its row (its item word
// and holder) and in how Next hands on (play on, or the ad break).
void setUp(StageVisit& visit, const Stage& stage);

inline constexpr int kItems = 11;
inline constexpr int kFlyingItems = 10;     // item 11 is put on at once, without a flight
inline constexpr int kHolderDelayMs = 500;  // the holder shows the item as its flight ends
inline constexpr double kFlightSeconds = 0.5;
inline constexpr double kReturnSeconds = 1.0;

}  // namespace stages::wardrobe
