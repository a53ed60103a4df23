#pragma once

#include "services/ad_service.hpp"
#include "services/remote_content.hpp"

namespace shell {

// What the game needs beyond the runtime: the advertising layer (one for the whole run) and
// the means to show remote content.
struct GameServices {
  services::AdService& ads;
  services::RemoteDeps remote;
};

}  // namespace shell
