#pragma once

namespace makeover {
class StageVisit;
}

namespace stages::wardrobe {

// Stages 6 to 10 and 16 to 20: dress a model with one kind of item, picked from eleven that
// fly onto her. One routine for the ten stages; each differs only in its item word (from
// the level's stage table) and in how Next hands on (play on, or the ad break).
void setUp(makeover::StageVisit& visit);

inline constexpr int kItems = 11;
inline constexpr int kFlyingItems = 10;     // item 11 is put on at once, without a flight
inline constexpr int kHolderDelayMs = 500;  // the holder shows the item as its flight ends
inline constexpr double kFlightSeconds = 0.5;
inline constexpr double kReturnSeconds = 1.0;

}  // namespace stages::wardrobe
