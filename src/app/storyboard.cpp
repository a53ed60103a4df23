/*
 * Collects thumbnails by number and lays them out as a contact sheet. Pictures are shrunk as they
 * come in and only the small copies are kept; drawing the sheet walks them in number order, and
 * saving draws it afresh and writes a PNG. The font is opened only when a sheet is drawn.
 */
#include "app/storyboard.hpp"

#include <SDL_ttf.h>

#include <algorithm>

#include "platform/sdl/png_file.hpp"

namespace app {

namespace {

constexpr int kGap = 8;
constexpr int kCaptionH = 24;
constexpr int kFontPx = 16;

}  // namespace

void Storyboard::add(int number, const std::string& caption, SDL_Surface& picture) {
  if (cells_.count(number)) return;
  // SDL_SoftStretchLinear needs both surfaces in the same 32-bit format, so the picture is
  // converted first.
  ssdl::SurfacePtr source(SDL_ConvertSurfaceFormat(&picture, SDL_PIXELFORMAT_RGBA32, 0));
  ssdl::SurfacePtr thumb(
      SDL_CreateRGBSurfaceWithFormat(0, kThumbW, kThumbH, 32, SDL_PIXELFORMAT_RGBA32));
  if (!source || !thumb) return;
  // The stage keeps its proportions; a picture of another shape is fitted and centred.
  double scale =
      std::min(static_cast<double>(kThumbW) / source->w, static_cast<double>(kThumbH) / source->h);
  // 800 x 480 scales by 0.3 and fills the thumbnail; 480 x 480 also scales by 0.3, to 144 x 144
  // with 48 pixels of black on either side. The floor of 1 keeps a very thin picture from
  // vanishing.
  int w = std::max(1, static_cast<int>(source->w * scale + 0.5));
  int h = std::max(1, static_cast<int>(source->h * scale + 0.5));
  SDL_FillRect(thumb.get(), nullptr, SDL_MapRGBA(thumb->format, 0, 0, 0, 255));
  SDL_Rect to{(kThumbW - w) / 2, (kThumbH - h) / 2, w, h};
  if (SDL_SoftStretchLinear(source.get(), nullptr, thumb.get(), &to) != 0) return;
  cells_[number] = Cell{caption, std::move(thumb)};
}

ssdl::SurfacePtr Storyboard::sheet(std::string& error) const {
  if (cells_.empty()) {
    error = "no pictures were taken";
    return nullptr;
  }
  ssdl::FontPtr font(TTF_OpenFont(fontFile_.string().c_str(), kFontPx));
  if (!font) {
    error = fontFile_.string() + ": " + TTF_GetError();
    return nullptr;
  }
  int n = static_cast<int>(cells_.size());
  int columns = std::min(kColumns, n);
  // Rounds up: 8 cells make (8 + 6) / 7 = 2 rows.
  int rows = (n + kColumns - 1) / kColumns;
  int cellW = kThumbW + kGap, cellH = kThumbH + kCaptionH + kGap;
  ssdl::SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(
      0, columns * cellW + kGap, rows * cellH + kGap, 32, SDL_PIXELFORMAT_RGBA32));
  if (!out) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_FillRect(out.get(), nullptr, SDL_MapRGBA(out->format, 34, 30, 44, 255));
  int i = 0;
  for (const auto& [number, cell] : cells_) {
    int x = kGap + i % kColumns * cellW, y = kGap + i / kColumns * cellH;
    SDL_Rect at{x, y, kThumbW, kThumbH};
    SDL_BlitSurface(cell.thumb.get(), nullptr, out.get(), &at);
    std::string label = std::to_string(number) + (cell.caption.empty() ? "" : "  " + cell.caption);
    ssdl::SurfacePtr text(TTF_RenderUTF8_Blended(font.get(), label.c_str(), {245, 236, 250, 255}));
    if (text) {
      SDL_Rect clip{x, y + kThumbH, kThumbW, kCaptionH};
      SDL_Rect place{x + 2, y + kThumbH + (kCaptionH - text->h) / 2, text->w, text->h};
      // The clip cuts a long caption at its own cell; it is lifted again at once, or the next
      // thumbnails would be cut by it too.
      SDL_SetClipRect(out.get(), &clip);
      SDL_BlitSurface(text.get(), nullptr, out.get(), &place);
      SDL_SetClipRect(out.get(), nullptr);
    }
    ++i;
  }
  return out;
}

bool Storyboard::save(const std::string& path, std::string& error) const {
  ssdl::SurfacePtr picture = sheet(error);
  return picture && ssdl::savePng(*picture, path, error);
}

}  // namespace app
