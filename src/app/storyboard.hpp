#pragma once

#include <SDL.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/sdl/sdl_handles.hpp"

namespace app {

// A contact sheet: numbered pictures, shrunk to thumbnails, in a grid of up to seven columns
// in the order of their numbers, each with its number and caption beneath. Needs TTF_Init.
class Storyboard {
 public:
  static constexpr int kThumbW = 240, kThumbH = 144;
  static constexpr int kColumns = 7;

  explicit Storyboard(std::filesystem::path fontFile) : fontFile_(std::move(fontFile)) {}

  // Keeps the first picture given for a number; a later one with the same number is ignored.
  void add(int number, const std::string& caption, SDL_Surface& picture);
  size_t size() const { return cells_.size(); }

  // The sheet as one picture; null when there is nothing on it or the font cannot be opened
  // (`error` says why).
  ssdl::SurfacePtr sheet(std::string& error) const;
  // Writes the sheet as a PNG; false, with `error`, when it cannot.
  bool save(const std::string& path, std::string& error) const;

 private:
  struct Cell {
    std::string caption;
    ssdl::SurfacePtr thumb;
  };
  std::filesystem::path fontFile_;
  std::map<int, Cell> cells_;
};

}  // namespace app
