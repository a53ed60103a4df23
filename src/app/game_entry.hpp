#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/runtime.hpp"

namespace app {

// Work outside the runtime that needs turns on the loop (network fetches): returns the
// milliseconds until it wants its next turn, or -1 when nothing is under way.
using Poller = std::function<int64_t()>;

// What the game gets from the app around it.
struct AppContext {
  rt::Runtime& runtime;
  std::function<void(Poller)> addPoller;
};

// The running game and the services it owns for the whole run.
class Game {
 public:
  virtual ~Game() = default;
  // Subscriptions to the advertising layer that exist now.
  virtual size_t adSubscriptions() const = 0;
};

// Puts the game's root on the stage; from then on the game runs on the runtime's events and
// timers. Keep the result alive while the loop runs, and drop it before the runtime.
std::unique_ptr<Game> startGame(AppContext& context);

}  // namespace app
