#pragma once

#include <SDL.h>

#include <string>

namespace ssdl {

// Writes a surface as a PNG file. The picture is encoded in memory and written in one go, so
// that a failure to write (a full disc, a folder, a device) is seen and reported in `error`
// rather than leaving a broken file behind a success.
bool savePng(SDL_Surface& surface, const std::string& path, std::string& error);
// The PNG of a surface, in memory; false with `error` when it cannot be encoded.
bool encodePng(SDL_Surface& surface, std::string& bytes, std::string& error);

}  // namespace ssdl
