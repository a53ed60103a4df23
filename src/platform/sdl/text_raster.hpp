#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <tuple>

#include "platform/library.hpp"
#include "platform/log.hpp"
#include "platform/sdl/raster.hpp"

namespace ssdl {

// Lays out and renders a text symbol with SDL2_ttf at `scale` pixels per unit: its lines
// ('\n'), aligned in its box and centred vertically, with the outline drawn under the fill.
// Fonts stay open between calls, at most kMaxOpenFonts of them once a call has returned:
// the least recently used are closed then, never during a call, which holds its fonts.
// Fonts of more than kMaxKeptFontPixels are closed once their call returns. Needs TTF_Init.
// Any thread may call it, one call at a time (the others wait): SDL_ttf's fonts share
// FreeType's state.
class TextRasteriser {
 public:
  // An open font costs about 100 KB (FreeType's face and size, HarfBuzz's copies of the
  // layout tables, the rendered glyphs: more at large sizes), and opening one again about a
  // millisecond. A playthrough asks for about 60 fonts (the intro's zooming titles 14 of them,
  // at up to 190 pixels), 35 after the intro, mostly a dozen: 24 open fonts reopen one about
  // every five seconds of play (16: every two), where 64 kept 5 MB more.
  static constexpr size_t kMaxOpenFonts = 24;
  // The glyphs a font has rendered stay with it, 200 KB and more above 100 pixels, where a
  // size is seldom asked for twice: the intro's titles zoom through 120 to 190 pixels once.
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
  using Key = std::tuple<std::string, int, int>;
  struct OpenFont {
    FontPtr font;
    uint64_t lastUse = 0;
  };
  TTF_Font* font(const std::filesystem::path& file, int pixels, int outline);
  Raster draw(const rt::TextArt& text, const std::filesystem::path& fontFile, double scale);
  void closeLargeAndLeastRecentlyUsed();
  // Tells why the call failed: to the caller who asked, or to the log (once per `onceKey`
  // when given).
  void fail(const std::string& why, const std::string& onceKey = {});

  rt::Log& log_;
  std::map<Key, OpenFont> fonts_;
  uint64_t uses_ = 0;
  std::set<std::string> reported_;
  std::mutex mutex_;
  std::string* error_ = nullptr;  // the call's, under mutex_
};

}  // namespace ssdl
