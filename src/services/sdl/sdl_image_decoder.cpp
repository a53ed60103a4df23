/*
 * Turns PNG or JPEG bytes into tightly packed RGBA pixels. The kind, declared size and scan count
 * are read from the bytes first, so a picture over the limits is refused before SDL_image spends
 * memory or time on it. What passes is decoded, checked against its declared size, converted and
 * copied out. A refusal at any step sets `error` and returns no image.
 */
#include "services/sdl/sdl_image_decoder.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>
#include <memory>

#include "services/image_header.hpp"

namespace services {
namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Control characters become spaces to keep the error on one line. The unsigned cast matters where
// char is signed: UTF-8 bytes from 0x80 up would compare as negative and be blanked too.
std::string sdlError() {
  std::string text = IMG_GetError();
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return text.empty() ? "unreadable" : text;
}

}  // namespace

std::optional<rt::Image> SdlImageDecoder::decode(std::string_view bytes, std::string& error) {
  ImageKind kind = sniffImage(bytes);
  if (kind == ImageKind::Unknown) {
    error = "not an image (PNG or JPEG expected)";
    return std::nullopt;
  }
  std::optional<ImageSize> size = declaredSize(bytes);
  // SDL_RWFromConstMem takes its length as an int, so a longer input must stop here.
  if (!size || bytes.size() > INT_MAX) {
    error = "corrupt image: no readable header";
    return std::nullopt;
  }
  // Both limits apply: 4096 x 1024 is exactly kMaxPixels and passes, 4096 x 1025 does not.
  if (size->width > kMaxSide || size->height > kMaxSide ||
      static_cast<long long>(size->width) * size->height > kMaxPixels) {
    error =
        "image too large: " + std::to_string(size->width) + " x " + std::to_string(size->height);
    return std::nullopt;
  }
  if (int scans = jpegScanCount(bytes); scans > kMaxScans) {
    error = "image too costly to decode: " + std::to_string(scans) + " scans (at most " +
            std::to_string(kMaxScans) + ")";
    return std::nullopt;
  }

  // Clears any message left by an earlier SDL call, which sdlError() could otherwise report as
  // this one's.
  SDL_ClearError();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes SDL_image close `rw`, on failure as well.
  Surface decoded(rw ? IMG_LoadTyped_RW(rw, 1, kind == ImageKind::Png ? "PNG" : "JPG") : nullptr);
  if (!decoded) {
    error = "corrupt image: " + sdlError();
    return std::nullopt;
  }
  // The limits were tested on the declared size, so the pixels must match it.
  if (decoded->w != size->width || decoded->h != size->height) {
    error = "corrupt image: its header and its pixels disagree on its size";
    return std::nullopt;
  }
  Surface rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) {
    error = "corrupt image: " + sdlError();
    return std::nullopt;
  }

  rt::Image image;
  image.width = rgba->w;
  image.height = rgba->h;
  size_t row = static_cast<size_t>(rgba->w) * 4;
  image.rgba.resize(row * static_cast<size_t>(rgba->h));
  if (SDL_LockSurface(rgba.get()) != 0) {
    error = "corrupt image: " + sdlError();
    return std::nullopt;
  }
  // Rows are copied singly because SDL's pitch may exceed width * 4, while the result has no
  // padding.
  const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(image.rgba.data() + row * static_cast<size_t>(y),
                pixels + static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y), row);
  SDL_UnlockSurface(rgba.get());
  return image;
}

}  // namespace services
