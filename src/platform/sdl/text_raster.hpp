#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "platform/library.hpp"
#include "platform/log.hpp"
#include "platform/sdl/raster.hpp"

namespace ssdl {

// Lays out and renders a text symbol with SDL2_ttf at `scale` pixels per unit: its lines
// ('\n'), aligned in its box and centred vertically, with the outline drawn under the fill.
// A font file stays open between calls as two fonts, one for fills and one for outlines, each
// set to the size (and outline) a call asks for: opening a font per size held FreeType's face
// and HarfBuzz's copies of the layout tables once for every size. Fonts set to more than
// kMaxKeptFontPixels are closed once their call returns. Needs TTF_Init. Any thread may call
// it, one call at a time (the others wait): SDL_ttf's fonts share FreeType's state.
class TextRasteriser {
 public:
  // The glyphs a font has rendered stay with it until it is set to another size, 200 KB and
  // more above 100 pixels, where a size is seldom asked for twice: the intro's titles zoom
  // through 120 to 190 pixels once.
  static constexpr int kMaxKeptFontPixels = 100;

  explicit TextRasteriser(rt::Log& log) : log_(log) {}
  // With `error`, why the text could not be made goes there instead of to the log (for a
  // caller off the loop, which tells the loop).
  Raster render(const rt::TextArt& text, const std::filesystem::path& fontFile, double scale,
                std::string* error = nullptr);
  size_t openFonts() {
    std::lock_guard lock(mutex_);
    return fonts_.size();
  }

 private:
  using Key = std::pair<std::string, bool>;  // the file, and whether the font draws outlines
  struct OpenFont {
    FontPtr font;
    int pixels = 0, outline = 0;  // what it is set to
  };
  // The file's fill font (`outline` 0) or outline font, set to `pixels` and `outline`.
  TTF_Font* font(const std::filesystem::path& file, int pixels, int outline);
  Raster draw(const rt::TextArt& text, const std::filesystem::path& fontFile, double scale);
  // Tells why the call failed: to the caller who asked, or to the log (once per `onceKey`
  // when given).
  void fail(const std::string& why, const std::string& onceKey = {});

  rt::Log& log_;
  std::map<Key, OpenFont> fonts_;
  std::set<std::string> reported_;
  std::mutex mutex_;
  std::string* error_ = nullptr;  // the call's, under mutex_
};

}  // namespace ssdl
