#include "services/ad_service.hpp"

namespace services {

std::string_view adEventName(AdEvent event) {
  switch (event) {
    case AdEvent::InterstitialClosed:
      return "interstitialClosed";
    case AdEvent::InterstitialShown:
      return "interstitialShown";
    case AdEvent::InterstitialShowFailed:
      return "interstitialShowFailed";
    case AdEvent::InterstitialClicked:
      return "interstitialClicked";
  }
  return "unknown";
}

}  // namespace services
