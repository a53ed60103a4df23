/*
 * Draws text from a font file onto an RGBA32 surface at a given scale, with an optional outline. A
 * call lowers the scale if the picture would exceed the raster bounds, renders each line as a fill
 * and a wider edge, sizes the surface to hold them and blends edge first, then fill. Fonts stay
 * open between calls and are resized in place, so the lock is held for the whole call. Failures go
 * to the caller's string when there is one, else to the log.
 */
#include "platform/sdl/text_raster.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ssdl {

namespace {

// Red is the top byte: 0xFF000080 is red 255 at alpha 128.
SDL_Color colorOf(uint32_t rgba) {
  return {static_cast<Uint8>(rgba >> 24), static_cast<Uint8>(rgba >> 16),
          static_cast<Uint8>(rgba >> 8), static_cast<Uint8>(rgba)};
}

// Gives at least one line, even for empty text, so draw() can take texts.size() - 1; a trailing
// line break adds an empty line.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\n')
      lines.emplace_back();
    else
      lines.back() += c;
  }
  return lines;
}

// Source-over of non-premultiplied RGBA32 pixels; SDL's blit onto a transparent surface
// would darken the anti-aliased edges.
void blendOver(SDL_Surface& dst, const SDL_Surface& src, int dx, int dy) {
  for (int y = 0; y < src.h; ++y) {
    int ty = y + dy;
    if (ty < 0 || ty >= dst.h) continue;
    const auto* s = static_cast<const uint8_t*>(src.pixels) + static_cast<ptrdiff_t>(y) * src.pitch;
    auto* d = static_cast<uint8_t*>(dst.pixels) + static_cast<ptrdiff_t>(ty) * dst.pitch;
    for (int x = 0; x < src.w; ++x) {
      int tx = x + dx;
      if (tx < 0 || tx >= dst.w) continue;
      const uint8_t* sp = s + static_cast<ptrdiff_t>(x) * 4;
      uint8_t* dp = d + static_cast<ptrdiff_t>(tx) * 4;
      int sa = sp[3];
      if (sa == 0) continue;
      int da = dp[3];
      // Half-opaque 200 over opaque 100: sa 128 and da 255 give 32640 + 32385 = 65025, so alpha is
      // 255 and the colour 9766500 / 65025 = 150.
      int outA255 = sa * 255 + da * (255 - sa);  // alpha, times 255
      if (outA255 == 0) continue;
      for (int c = 0; c < 3; ++c)
        dp[c] = static_cast<uint8_t>((sp[c] * sa * 255 + dp[c] * da * (255 - sa)) / outA255);
      dp[3] = static_cast<uint8_t>(outA255 / 255);
    }
  }
}

}  // namespace

TTF_Font* TextRasteriser::font(const std::filesystem::path& file, int pixels, int outline) {
  // Plain and outlined use of a file are two open fonts, so draw() can hold both at once; a later
  // call with the same key may resize the font returned before.
  Key key{file.string(), outline > 0};
  auto it = fonts_.find(key);
  if (it == fonts_.end()) {
    FontPtr f(TTF_OpenFont(file.string().c_str(), pixels));
    if (!f) {
      fail("text: cannot open font " + file.string() + ": " + TTF_GetError(), file.string());
      return nullptr;
    }
    it = fonts_.emplace(key, OpenFont{std::move(f), pixels, 0}).first;
  }
  OpenFont& open = it->second;
  // Each setting forgets the glyphs rendered at the one before, so only when it changes.
  if (open.pixels != pixels) {
    if (TTF_SetFontSize(open.font.get(), pixels) != 0) {
      fail("text: cannot set font " + file.string() + " to " + std::to_string(pixels) +
           " pixels: " + TTF_GetError());
      fonts_.erase(it);
      return nullptr;
    }
    open.pixels = pixels;
  }
  if (open.outline != outline) {
    TTF_SetFontOutline(open.font.get(), outline);
    open.outline = outline;
  }
  return open.font.get();
}

Raster TextRasteriser::render(const rt::TextArt& text, const std::filesystem::path& fontFile,
                              double scale, std::string* error) {
  std::lock_guard lock(mutex_);
  error_ = error;
  Raster out = draw(text, fontFile, scale);
  // Only now, with no font of this call in use any more.
  std::erase_if(fonts_, [](const auto& f) { return f.second.pixels > kMaxKeptFontPixels; });
  // error_ points at the caller's string, which may not outlive the call.
  error_ = nullptr;
  return out;
}

// With a caller's string, only the first reason is kept. In the log, a message with a key appears
// once per key, so a font that cannot be opened is not reported on every call.
void TextRasteriser::fail(const std::string& why, const std::string& onceKey) {
  if (error_) {
    if (error_->empty()) *error_ = why;
  } else if (onceKey.empty() || reported_.insert(onceKey).second) {
    log_.line(why);
  }
}

Raster TextRasteriser::draw(const rt::TextArt& text, const std::filesystem::path& fontFile,
                            double scale) {
  Raster out;
  auto texts = splitLines(text.text);
  // Text too large to rasterise within bounds at this scale is rasterised smaller: measured
  // with the fill font, the outline's few pixels aside.
  for (int attempt = 0; attempt < 4; ++attempt) {
    TTF_Font* probe =
        font(fontFile, std::max(1, static_cast<int>(std::lround(text.size * scale))), 0);
    if (!probe) return out;
    double w = text.width * scale, h = text.height * scale;
    h = std::max(
        h, static_cast<double>(TTF_FontLineSkip(probe)) * static_cast<double>(texts.size() + 1));
    for (const std::string& line : texts) {
      int lw = 0, lh = 0;
      if (!line.empty() && TTF_SizeUTF8(probe, line.c_str(), &lw, &lh) == 0)
        w = std::max(w, static_cast<double>(lw) + 2 * text.outline * scale);
    }
    double shrink = rasterShrink(w, h);
    if (shrink >= 1) break;
    // The extra 5 percent allows for rounded font sizes and glyph widths that do not shrink in
    // exact proportion: a shrink of 0.5 takes the scale to 0.475 of itself.
    scale *= shrink * 0.95;
  }
  out.scale = scale;
  int pixels = std::max(1, static_cast<int>(std::lround(text.size * scale)));
  // A thin outline does not round away: 1 unit at scale 0.3 still gets 1 pixel.
  int outline =
      text.outline > 0 ? std::max(1, static_cast<int>(std::lround(text.outline * scale))) : 0;
  TTF_Font* fill = font(fontFile, pixels, 0);
  TTF_Font* edge = outline > 0 ? font(fontFile, pixels, outline) : nullptr;
  if (!fill || (outline > 0 && !edge)) return out;

  struct Line {
    SurfacePtr fill, edge;
    double x = 0, y = 0;  // where the fill goes, in pixels from the box's top-left
  };
  std::vector<Line> lines;
  double boxW = text.width * scale, boxH = text.height * scale;
  int skip = TTF_FontLineSkip(fill);
  double total =
      static_cast<double>(skip) * static_cast<double>(texts.size() - 1) + TTF_FontHeight(fill);
  // Two lines of skip 20 and height 18 total 38; in a 50-pixel box they start at 6. Text taller
  // than the box gets a negative top.
  double top = std::round((boxH - total) / 2);
  for (size_t i = 0; i < texts.size(); ++i) {
    // An empty line draws nothing but keeps its place, as y counts from i.
    if (texts[i].empty()) continue;
    Line line;
    line.fill =
        toRgba32(SurfacePtr(TTF_RenderUTF8_Blended(fill, texts[i].c_str(), colorOf(text.color))));
    if (!line.fill) {
      fail("text: cannot render \"" + texts[i] + "\": " + TTF_GetError());
      continue;
    }
    if (edge)
      line.edge = toRgba32(
          SurfacePtr(TTF_RenderUTF8_Blended(edge, texts[i].c_str(), colorOf(text.outlineColor))));
    double w = line.fill->w;
    line.x = text.align == rt::Align::Left    ? 0
             : text.align == rt::Align::Right ? boxW - w
                                              : std::round((boxW - w) / 2);
    line.y = top + static_cast<double>(skip) * static_cast<double>(i);
    lines.push_back(std::move(line));
  }

  // The surface holds the box and whatever the lines reach beyond it.
  double left = 0, topEdge = 0, right = std::ceil(boxW), bottom = std::ceil(boxH);
  for (const Line& l : lines) {
    // A centred 120-pixel line in a 100-pixel box has x = -10; with an outline of 2, left is -12
    // and right 112, a surface 124 wide.
    left = std::min(left, l.x - outline);
    topEdge = std::min(topEdge, l.y - outline);
    right = std::max(right, l.x + l.fill->w + outline);
    bottom = std::max(bottom, l.y + l.fill->h + outline);
  }
  int w = static_cast<int>(right - left), h = static_cast<int>(bottom - topEdge);
  out.surface.reset(SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32,
                                                   SDL_PIXELFORMAT_RGBA32));
  if (!out.surface) return out;
  SDL_FillRect(out.surface.get(), nullptr, 0);
  // Back in art units: where the surface's corner lies from the box's, zero or negative.
  out.originX = left / scale;
  out.originY = topEdge / scale;
  for (const Line& l : lines) {
    int x = static_cast<int>(l.x - left), y = static_cast<int>(l.y - topEdge);
    // An outlined glyph is as much larger as the outline on every side.
    if (l.edge) blendOver(*out.surface, *l.edge, x - outline, y - outline);
    blendOver(*out.surface, *l.fill, x, y);
  }
  return out;
}

}  // namespace ssdl
