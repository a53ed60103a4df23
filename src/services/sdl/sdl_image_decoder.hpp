#pragma once

#include "services/remote_content.hpp"

namespace services {

// Decodes PNG and JPEG with SDL_image; needs neither a window nor SDL_Init. Anything else,
// a broken file, or a picture larger than kMaxSide on a side or kMaxPixels in all is refused.
class SdlImageDecoder final : public ImageDecoder {
 public:
  static constexpr int kMaxSide = 4096;
  static constexpr long long kMaxPixels = 2048LL * 2048;

  std::optional<rt::Image> decode(std::string_view bytes, std::string& error) override;
};

}  // namespace services
