#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "platform/library.hpp"
#include "platform/log.hpp"
#include "platform/sdl/raster.hpp"

namespace ssdl {

// Lays out and renders a text symbol with SDL2_ttf at `scale` pixels per unit: its lines
// ('\n'), aligned in its box and centred vertically, with the outline drawn under the fill.
// Fonts stay open between calls. Needs TTF_Init.
class TextRasteriser {
 public:
  explicit TextRasteriser(rt::Log& log) : log_(log) {}
  Raster render(const rt::TextArt& text, const std::filesystem::path& fontFile, double scale);

 private:
  TTF_Font* font(const std::filesystem::path& file, int pixels, int outline);

  rt::Log& log_;
  std::map<std::tuple<std::string, int, int>, FontPtr> fonts_;
  std::set<std::string> reported_;
};

}  // namespace ssdl
