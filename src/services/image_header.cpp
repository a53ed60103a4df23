#include "services/image_header.hpp"

#include <algorithm>
#include <cstdint>

namespace services {
namespace {

constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};

uint32_t bigEndian(std::string_view b, size_t at, size_t bytes) {
  uint32_t v = 0;
  for (size_t i = 0; i < bytes; ++i) v = v << 8 | static_cast<uint8_t>(b[at + i]);
  return v;
}

std::optional<ImageSize> pngSize(std::string_view b) {
  // The signature, then the IHDR chunk: length, type, width, height.
  if (b.size() < 24 || b.substr(12, 4) != "IHDR") return std::nullopt;
  uint32_t w = bigEndian(b, 16, 4), h = bigEndian(b, 20, 4);
  if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
  return ImageSize{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<ImageSize> jpegSize(std::string_view b) {
  size_t at = 2;  // after SOI
  while (at + 4 <= b.size()) {
    if (static_cast<uint8_t>(b[at]) != 0xff) return std::nullopt;
    uint8_t marker = static_cast<uint8_t>(b[at + 1]);
    if (marker == 0xff) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) {  // no length field
      at += 2;
      continue;
    }
    if (marker == 0xd9 || marker == 0xda) return std::nullopt;  // image data before a frame
    uint32_t length = bigEndian(b, at + 2, 2);
    if (length < 2) return std::nullopt;
    bool frame =
        marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    if (frame) {
      if (length < 7 || at + 9 > b.size()) return std::nullopt;
      uint32_t h = bigEndian(b, at + 5, 2), w = bigEndian(b, at + 7, 2);
      if (w == 0 || h == 0) return std::nullopt;
      return ImageSize{static_cast<int>(w), static_cast<int>(h)};
    }
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

// Walks the markers as libjpeg reads them, so that nothing it decodes goes uncounted: bytes
// that are no marker are passed over (the decoder only warns of them), as are fill bytes and
// a stuffed zero between segments; a scan's data runs to the next marker that is neither a
// restart nor one the decoder passes over within a scan (any below 0xc0).
int jpegScanCount(std::string_view b) {
  if (sniffImage(b) != ImageKind::Jpeg) return 0;
  auto at = [&](size_t i) { return static_cast<uint8_t>(b[i]); };
  int scans = 0;
  size_t i = 2;  // after SOI
  while (true) {
    while (i < b.size() && at(i) != 0xff) ++i;  // not a marker
    while (i < b.size() && at(i) == 0xff) ++i;  // fill bytes
    if (i >= b.size()) return scans;
    uint8_t marker = at(i++);
    if (marker == 0 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) continue;
    if (marker == 0xd9) return scans;  // the end of the image
    if (i + 2 > b.size()) return scans;
    i += std::max<uint32_t>(bigEndian(b, i, 2), 2);
    if (marker != 0xda) continue;
    ++scans;
    while (i < b.size()) {
      if (at(i++) != 0xff) continue;
      while (i < b.size() && at(i) == 0xff) ++i;
      if (i < b.size() && at(i) >= 0xc0 && !(at(i) >= 0xd0 && at(i) <= 0xd7)) {
        --i;  // the 0xff before the marker
        break;
      }
    }
  }
}

ImageKind sniffImage(std::string_view bytes) {
  if (bytes.substr(0, kPngSignature.size()) == kPngSignature) return ImageKind::Png;
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xff\xd8\xff") return ImageKind::Jpeg;
  return ImageKind::Unknown;
}

std::optional<ImageSize> declaredSize(std::string_view bytes) {
  switch (sniffImage(bytes)) {
    case ImageKind::Png:
      return pngSize(bytes);
    case ImageKind::Jpeg:
      return jpegSize(bytes);
    case ImageKind::Unknown:
      break;
  }
  return std::nullopt;
}

}  // namespace services
