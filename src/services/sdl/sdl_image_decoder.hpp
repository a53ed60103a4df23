#pragma once

#include "services/remote_content.hpp"

namespace services {

// Decodes PNG and JPEG with SDL_image; needs neither a window nor SDL_Init, and may run on
// any thread. Anything else, a broken file, a picture larger than kMaxSide on a side or
// kMaxPixels in all, or a JPEG of more than kMaxScans scans (each one a pass over the whole
// picture: a small progressive file of thousands of them takes minutes) is refused.
class SdlImageDecoder final : public ImageDecoder {
 public:
  static constexpr int kMaxSide = 4096;
  static constexpr long long kMaxPixels = 2048LL * 2048;
  // Encoders write about ten for a progressive JPEG.
  static constexpr int kMaxScans = 64;

  std::optional<rt::Image> decode(std::string_view bytes, std::string& error) override;
};

}  // namespace services
