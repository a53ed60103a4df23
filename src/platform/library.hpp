#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

enum class Ease { Linear, QuadIn, QuadOut, QuadInOut };
double applyEase(Ease ease, double t);

// Where a keyframe puts its child, relative to the parent clip.
struct Placement {
  std::string symbol;  // class name of the placed symbol
  std::string name;    // instance name, may be empty
  double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
  std::optional<Ease> tween;  // interpolate toward the layer's next keyframe

  bool sameTransform(const Placement& o) const {
    return x == o.x && y == o.y && scaleX == o.scaleX && scaleY == o.scaleY &&
           rotation == o.rotation && alpha == o.alpha;
  }
};

// A keyframe holds from `frame` to `lastFrame`; without a placement it is a gap.
struct Keyframe {
  int frame = 1;
  int lastFrame = 1;
  std::optional<Placement> place;
  // Keyframes of one layer that place the same symbol under the same name, one after the
  // other with no gap, share a run: the child they place is one object across them.
  int run = -1;
};

struct Layer {
  std::string name;
  std::vector<Keyframe> keyframes;  // ascending, not overlapping

  // Index of the keyframe holding at `frame`, or -1.
  int keyframeAt(int frame) const;
};

struct ShapeArt {
  std::filesystem::path file;
  std::string svg;  // the checked source
  double width = 0, height = 0;
};

enum class Align { Left, Center, Right };

struct TextArt {
  std::string text;  // '\n' starts a new line
  std::string font;  // key of the library's font table
  double size = 16;
  uint32_t color = 0xffffffff;  // RGBA
  Align align = Align::Center;
  double width = 0, height = 0;  // the box the text is laid out in, centred vertically
  double outline = 0;            // outline thickness in stage units, 0 for none
  uint32_t outlineColor = 0x000000ff;
};

// What the art itself does on entering a frame, before any script of the game runs.
struct FrameAction {
  enum class Kind { Stop, Signal };
  Kind kind = Kind::Stop;
  std::string signal;  // for Signal: the name sent to the clip's own listeners
};

// One entry of the art library: an immutable definition. Clips are running instances of it.
struct Symbol {
  enum class Kind { Clip, Shape, Text };
  std::string className;
  Kind kind = Kind::Clip;
  std::filesystem::path file;  // where it was defined, for messages
  int frames = 1;
  bool button = false;                              // a plain button: frames 1 up, 2 over, 3 down
  std::map<int, std::vector<FrameAction>> actions;  // by frame
  std::vector<Layer> layers;                        // bottom first
  ShapeArt shape;
  TextArt text;
};

class Library {
 public:
  // Bounds that no shipped art comes near, so that a damaged file can neither overflow the
  // stack nor take gigabytes. What goes past one is left out with a message.
  static constexpr int kMaxJsonDepth = 64;          // nested JSON arrays and objects
  static constexpr int kMaxFrames = 100'000;        // frames of a clip
  static constexpr int kMaxNesting = 32;            // clips within clips, the clip itself included
  static constexpr long long kMaxObjects = 20'000;  // objects one clip holds at once, within
  static constexpr double kMaxSide = 4096;          // a shape's or a text box's side, in units
  static constexpr double kMaxTextSize = 512;       // a text's size, in units
  static constexpr size_t kMaxTextLength = 4096;    // bytes of a text
  // Files are read only when they are regular files (never a pipe or a device) of at most
  // kMaxFileBytes, and no more than kMaxLibraryBytes in all.
  static constexpr uint64_t kMaxFileBytes = 8 * 1024 * 1024;
  static constexpr uint64_t kMaxLibraryBytes = 64 * 1024 * 1024;

  struct Result;
  // Reads every *.json of `folder` in name order. A file or symbol with a fault is left out
  // and its fault reported; everything else loads.
  static Result loadFolder(const std::filesystem::path& folder);
  // The same from several folders, one after the other, as one library.
  static Result loadFolders(const std::vector<std::filesystem::path>& folders);
  // The same from files already in memory (name -> text); SVG paths resolve under `root`.
  static Result loadTexts(const std::map<std::string, std::string>& files,
                          const std::filesystem::path& root);

  const Symbol* find(std::string_view className) const;
  const std::map<std::string, Symbol, std::less<>>& symbols() const { return symbols_; }
  // Font key -> TTF file; sound class name -> audio file.
  const std::map<std::string, std::filesystem::path, std::less<>>& fonts() const { return fonts_; }
  const std::map<std::string, std::filesystem::path, std::less<>>& sounds() const {
    return sounds_;
  }
  // Sound effects: class name -> audio file. Short sounds, decoded whole before they are
  // first played, and played over the music.
  const std::map<std::string, std::filesystem::path, std::less<>>& effects() const {
    return effects_;
  }
  int frameRate() const { return frameRate_; }

 private:
  friend class LibraryLoader;
  std::map<std::string, Symbol, std::less<>> symbols_;
  std::map<std::string, std::filesystem::path, std::less<>> fonts_;
  std::map<std::string, std::filesystem::path, std::less<>> sounds_;
  std::map<std::string, std::filesystem::path, std::less<>> effects_;
  int frameRate_ = 30;
};

struct Library::Result {
  Library library;
  std::vector<std::string> errors;  // "file: symbol S, frame F: what is wrong"
  bool ok() const { return errors.empty(); }
};

}  // namespace rt
