#pragma once

#include <optional>
#include <string_view>

namespace services {

enum class ImageKind { Unknown, Png, Jpeg };

struct ImageSize {
  int width = 0;
  int height = 0;
};

// What the first bytes say the file is.
ImageKind sniffImage(std::string_view bytes);

// The size a PNG or JPEG declares in its header, read without decoding it, so that a small
// file claiming a huge picture is refused before any memory is spent on it.
std::optional<ImageSize> declaredSize(std::string_view bytes);

// How many scans a JPEG holds, counted from its markers without decoding it, the way the
// decoder finds them (never fewer). Each scan of a progressive JPEG makes the decoder pass
// over the whole picture again, so their number bounds the time a decode takes. 0 for
// anything that is not a JPEG.
int jpegScanCount(std::string_view bytes);

}  // namespace services
