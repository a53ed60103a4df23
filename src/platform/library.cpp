/*
 * Builds the art library from JSON text: shapes read from SVG files, texts, and clips made of
 * layers of keyframes. Each text goes through a depth scan, then the JSON parser, then a reader
 * for the kind of symbol. A symbol that fails is left out and loading goes on, so one run can
 * report many faults. References between symbols are checked last, in finish(), because a clip may
 * place a symbol from a later file.
 */
#include "platform/library.hpp"

#include <algorithm>
#include <charconv>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/file_read.hpp"
#include "platform/svg_check.hpp"

namespace rt {

// Each curve runs from 0 to 1, and `t` is clamped, so time before or past the tween gives an end
// value. The two halves of QuadInOut meet at 0.5: 0.25 gives 0.125 and 0.75 gives 0.875.
double applyEase(Ease ease, double t) {
  t = std::clamp(t, 0.0, 1.0);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::QuadIn:
      return t * t;
    case Ease::QuadOut:
      return t * (2 - t);
    case Ease::QuadInOut:
      return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
  }
  return t;
}

// Binary search, so the keyframes must ascend. With keyframes covering 1..7 and 8..20, frame 5
// finds 8 as the first later start and steps back to index 0. A frame before the first keyframe or
// past the end of the one found gives -1.
int Layer::keyframeAt(int frame) const {
  auto it = std::upper_bound(keyframes.begin(), keyframes.end(), frame,
                             [](int f, const Keyframe& k) { return f < k.frame; });
  if (it == keyframes.begin()) return -1;
  int index = static_cast<int>(it - keyframes.begin()) - 1;
  return frame <= keyframes[static_cast<size_t>(index)].lastFrame ? index : -1;
}

using Json = nlohmann::json;

namespace {

struct DepthScan {
  std::string text;  // the file, with each symbol nested too deeply replaced by null
  std::set<std::string> deepSymbols;
  // Set when the nesting is too deep outside a symbol's value; the loader then refuses the whole
  // text.
  bool deepElsewhere = false;
};

// One pass over the text, without parsing it: how deep its arrays and objects nest, and
// which members of the top-level "symbols" go deeper than Library::kMaxJsonDepth.
DepthScan scanDepth(const std::string& text) {
  DepthScan scan;
  // Decodes the key with the JSON parser, so that escapes in it come out as they do in the parsed
  // document; a deep symbol is later looked up there by this name. A malformed key gives an empty
  // name.
  auto keyAt = [&](size_t quote, size_t end) {
    Json key = Json::parse(text.substr(quote, end - quote + 1), nullptr, false);
    return key.is_string() ? key.get<std::string>() : std::string();
  };
  std::vector<std::pair<size_t, size_t>> blanked;  // value ranges of deep symbols
  int depth = 0;
  // Where the latest string starts and ends. When a colon comes, that string is its key.
  size_t quote = 0, stringEnd = 0;
  bool inString = false, inSymbols = false, inSymbol = false, symbolDeep = false;
  size_t valueStart = 0;
  std::string symbol;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // Steps over the escaped character, so an escaped quote does not end the string. Brackets,
      // colons and commas inside strings must not be counted, hence the `continue` below.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false, stringEnd = i;
      continue;
    }
    // Runs at the comma or bracket that ends a member at depth 2. That character, at `i`, stays
    // outside the blanked range, so the text around it is still well formed.
    auto endSymbol = [&] {
      if (inSymbol && symbolDeep) {
        scan.deepSymbols.insert(symbol);
        blanked.emplace_back(valueStart, i);
      }
      inSymbol = symbolDeep = false;
    };
    switch (c) {
      case '"':
        inString = true;
        quote = i;
        break;
      case ':':
        // At depth 1 the key belongs to the document itself, at depth 2 to one of its top-level
        // values. Colons deeper down are of no interest.
        if (depth == 1) inSymbols = keyAt(quote, stringEnd) == "symbols";
        if (depth == 2 && inSymbols) {
          symbol = keyAt(quote, stringEnd);
          inSymbol = true;
          valueStart = i + 1;
        }
        break;
      case '{':
      case '[':
        // The bracket just opened is counted: the document is at depth 1, "symbols" at 2 and a
        // symbol's own object at 3. That is why a symbol can be at fault only above 2.
        if (++depth > Library::kMaxJsonDepth) {
          if (inSymbol && depth > 2)
            symbolDeep = true;
          else
            scan.deepElsewhere = true;
        }
        break;
      case '}':
      case ']':
        // This comes before the decrement, while `depth` is still that of the object being closed;
        // the last symbol has no comma after it and ends here.
        if (depth == 2) endSymbol();
        --depth;
        break;
      case ',':
        if (depth == 2) endSymbol();
        break;
      default:
        break;
    }
  }
  size_t from = 0;
  // The ranges were gathered from left to right and do not overlap, so one pass copies what lies
  // between them. If A is too deep, its whole value becomes null while its key and its neighbours
  // stay as they were.
  for (auto [start, end] : blanked) {
    scan.text.append(text, from, start - from);
    scan.text += " null ";
    from = end;
  }
  scan.text.append(text, from, std::string::npos);
  return scan;
}

}  // namespace

// Turns library files into symbols, collecting every fault with its file, symbol and frame.
class LibraryLoader {
 public:
  explicit LibraryLoader(std::filesystem::path root) : root_(std::move(root)) {}
  // Where the files loaded from now on lie (their SVG, font and sound paths resolve there).
  void setRoot(std::filesystem::path root) { root_ = std::move(root); }

  void loadText(const std::string& fileName, const std::string& text) {
    // A symbol nested too deeply is blanked before parsing and left out; nesting too deep
    // elsewhere leaves the file out.
    DepthScan scan = scanDepth(text);
    std::string tooDeep =
        "nested more than " + std::to_string(Library::kMaxJsonDepth) + " levels deep";
    const std::string malformed = "not a JSON object (malformed JSON)";
    if (scan.deepElsewhere) {
      // Only JSON can be too deep: any text has brackets. (Checking it takes no recursion.)
      fail(fileName, "", 0, Json::accept(text) ? tooDeep : malformed);
      return;
    }
    // With exceptions turned off, bad input gives a discarded value, which is tested next.
    Json doc = Json::parse(scan.text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
      fail(fileName, "", 0, malformed);
      return;
    }
    // Paths resolve against the folder of the file that names them: root "art" and file
    // "ui/menu.json" give "art/ui".
    std::filesystem::path dir = (root_ / fileName).parent_path();
    if (doc.contains("frameRate")) {
      // A later file's frameRate replaces an earlier one's. A bad value is reported and leaves the
      // rate as it was.
      auto fr = wholeIn(doc["frameRate"], 1, 240);
      if (!fr)
        fail(fileName, "", 0, "frameRate must be a whole number from 1 to 240");
      else
        lib_.frameRate_ = *fr;
    }
    readPaths(fileName, doc, "fonts", dir, lib_.fonts_);
    readPaths(fileName, doc, "sounds", dir, lib_.sounds_);
    readPaths(fileName, doc, "effects", dir, lib_.effects_);
    if (!doc.contains("symbols")) return;
    if (!doc["symbols"].is_object()) {
      fail(fileName, "", 0, "\"symbols\" must be an object");
      return;
    }
    for (const auto& [name, def] : doc["symbols"].items()) {
      // The scan has turned this symbol into null. Catching it by name gives the message about
      // depth instead of one about a value that is not an object.
      if (scan.deepSymbols.count(name)) {
        fail(fileName, name, 0, tooDeep);
        continue;
      }
      // The first definition stays. A symbol that failed its reader was not stored, so a later
      // definition of the same name is still taken.
      if (lib_.symbols_.count(name)) {
        fail(fileName, name, 0, "defined twice");
        continue;
      }
      Symbol sym;
      sym.className = name;
      sym.file = fileName;
      // Placements of a symbol refused here are reported once more in finish(), as an unknown
      // symbol.
      if (readSymbol(fileName, dir, def, sym)) lib_.symbols_.emplace(name, std::move(sym));
    }
  }

  // A file of the library, within the bounds on one file and on all of them.
  std::optional<std::string> read(const std::filesystem::path& path, std::string& why) {
    // Tested before the read, so the file that crosses the limit is still taken and the next one
    // is refused. SVG files count here as well as the library's JSON files.
    if (bytesRead_ >= Library::kMaxLibraryBytes) {
      why = "the library's files are over " + sizeText(Library::kMaxLibraryBytes) + " in all";
      return std::nullopt;
    }
    std::optional<std::string> text = readRegularFile(path.string(), Library::kMaxFileBytes, why);
    if (text) bytesRead_ += text->size();
    return text;
  }

  // Moves the library and the messages out, so this is the last call to make on a loader.
  Library::Result finish() {
    checkReferences();
    Library::Result r;
    r.library = std::move(lib_);
    r.errors = std::move(errors_);
    return r;
  }

  // An empty `symbol` or a `frame` of 0 leaves that part out. With all parts given, a message
  // reads "ui.json: symbol Door, frame 3, two children named knob".
  void fail(const std::string& file, const std::string& symbol, int frame,
            const std::string& what) {
    std::string msg = file + ": ";
    if (!symbol.empty()) msg += "symbol " + symbol + ", ";
    if (frame > 0) msg += "frame " + std::to_string(frame) + ", ";
    msg += what;
    errors_.push_back(std::move(msg));
  }

 private:
  // A bad entry is reported and skipped while the good ones are kept. An entry replaces one of the
  // same key from an earlier file.
  void readPaths(const std::string& file, const Json& doc, const char* key,
                 const std::filesystem::path& dir,
                 std::map<std::string, std::filesystem::path, std::less<>>& out) {
    if (!doc.contains(key)) return;
    if (!doc[key].is_object()) {
      fail(file, "", 0, std::string("\"") + key + "\" must be an object of file names");
      return;
    }
    for (const auto& [k, v] : doc[key].items()) {
      if (!v.is_string()) {
        fail(file, "", 0, std::string(key) + " entry " + k + " must be a file name");
        continue;
      }
      std::filesystem::path p = dir / v.get<std::string>();
      // With an error code, a lookup that fails counts as a missing file instead of throwing.
      std::error_code ec;
      if (!std::filesystem::is_regular_file(p, ec)) {
        fail(file, "", 0, std::string(key) + " entry " + k + ": missing file " + p.string());
        continue;
      }
      out[k] = p;
    }
  }

  // A whole number from lo to hi; nullopt for anything else, however large.
  static std::optional<int> wholeIn(const Json& v, int lo, int hi) {
    // The parser stores whole numbers without a minus sign as unsigned. They are compared with
    // `hi` as unsigned first, so a huge one is refused before the cast could turn it negative. A
    // number with a fraction part, even 3.0, is not whole here.
    if (v.is_number_unsigned()) {
      auto u = v.get<uint64_t>();
      if (u > static_cast<uint64_t>(hi) || static_cast<int64_t>(u) < lo) return std::nullopt;
      return static_cast<int>(u);
    }
    if (!v.is_number_integer()) return std::nullopt;
    auto i = v.get<int64_t>();
    if (i < lo || i > hi) return std::nullopt;
    return static_cast<int>(i);
  }

  // A short form of a value for a message.
  static std::string shown(const Json& v) {
    std::string text = v.dump();
    // 37 characters and three dots make 40, the longest text that is shown uncut.
    return text.size() > 40 ? text.substr(0, 37) + "..." : text;
  }

  static std::string side() {
    return std::to_string(static_cast<int>(Library::kMaxSide)) + " units";
  }

  // A missing key gives the fallback; a key with anything but a number gives nullopt, so the
  // caller can tell "left out" from "wrong".
  static std::optional<double> num(const Json& obj, const char* key, double fallback) {
    if (!obj.contains(key)) return fallback;
    if (!obj[key].is_number()) return std::nullopt;
    return obj[key].get<double>();
  }

  // Packs the digits as 0xRRGGBBAA. Six digits get a full alpha: "#ff8000" becomes 0xff8000ff.
  // Eight digits just fill the 32 bits.
  static std::optional<uint32_t> color(const Json& v) {
    if (!v.is_string()) return std::nullopt;
    std::string s = v.get<std::string>();
    if (s.size() != 7 && s.size() != 9) return std::nullopt;
    if (s[0] != '#') return std::nullopt;
    uint32_t value = 0;
    for (size_t i = 1; i < s.size(); ++i) {
      char c = s[i];
      int d = (c >= '0' && c <= '9')   ? c - '0'
              : (c >= 'a' && c <= 'f') ? c - 'a' + 10
              : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                       : -1;
      if (d < 0) return std::nullopt;
      value = value * 16 + static_cast<uint32_t>(d);
    }
    if (s.size() == 7) value = value << 8 | 0xff;
    return value;
  }

  bool readSymbol(const std::string& file, const std::filesystem::path& dir, const Json& def,
                  Symbol& sym) {
    const std::string& name = sym.className;
    if (!def.is_object()) {
      fail(file, name, 0, "must be an object");
      return false;
    }
    // The keys decide the kind, in this order: with "svg" it is a shape even if "text" is there
    // too, and with neither it is a clip.
    if (def.contains("svg")) return readShape(file, dir, def, sym);
    if (def.contains("text")) return readText(file, def, sym);
    return readClip(file, def, sym);
  }

  bool readShape(const std::string& file, const std::filesystem::path& dir, const Json& def,
                 Symbol& sym) {
    sym.kind = Symbol::Kind::Shape;
    if (!def["svg"].is_string()) {
      fail(file, sym.className, 0, "\"svg\" must be a file name");
      return false;
    }
    sym.shape.file = dir / def["svg"].get<std::string>();
    std::string why;
    // Goes through the loader's own read(), so the SVG counts towards the limit on the whole
    // library.
    std::optional<std::string> svg = read(sym.shape.file, why);
    if (!svg) {
      fail(file, sym.className, 0, "cannot read SVG file " + sym.shape.file.string() + ": " + why);
      return false;
    }
    sym.shape.svg = std::move(*svg);
    auto facts = checkSvg(sym.shape.svg, why);
    if (!facts) {
      fail(file, sym.className, 0, sym.shape.file.filename().string() + ": " + why);
      return false;
    }
    if (facts->width > Library::kMaxSide || facts->height > Library::kMaxSide) {
      fail(file, sym.className, 0,
           sym.shape.file.filename().string() + ": larger than " + side() + " on a side");
      return false;
    }
    sym.shape.width = facts->width;
    sym.shape.height = facts->height;
    return true;
  }

  bool readText(const std::string& file, const Json& def, Symbol& sym) {
    sym.kind = Symbol::Kind::Text;
    TextArt& t = sym.text;
    if (!def["text"].is_string() || !def.contains("font") || !def["font"].is_string()) {
      fail(file, sym.className, 0, "a text needs \"text\" and \"font\" strings");
      return false;
    }
    t.text = def["text"].get<std::string>();
    t.font = def["font"].get<std::string>();
    if (t.text.size() > Library::kMaxTextLength) {
      fail(file, sym.className, 0,
           "a text of more than " + std::to_string(Library::kMaxTextLength) + " bytes");
      return false;
    }
    // Width and height fall back to 0, which the next test refuses, so both must be given. The
    // size may be left out and is then 16.
    auto size = num(def, "size", 16), w = num(def, "width", 0), h = num(def, "height", 0),
         outline = num(def, "outline", 0);
    if (!size || !w || !h || !outline || *size <= 0 || *w <= 0 || *h <= 0 || *outline < 0) {
      fail(file, sym.className, 0, "a text needs a positive size, width and height");
      return false;
    }
    if (*size > Library::kMaxTextSize || *w > Library::kMaxSide || *h > Library::kMaxSide ||
        *outline > *size) {
      fail(file, sym.className, 0,
           "a text's size is at most " + std::to_string(static_cast<int>(Library::kMaxTextSize)) +
               ", its box at most " + side() + " on a side, its outline at most its size");
      return false;
    }
    t.size = *size;
    t.width = *w;
    t.height = *h;
    t.outline = *outline;
    for (auto [key, out] :
         {std::pair{"color", &t.color}, std::pair{"outlineColor", &t.outlineColor}}) {
      if (!def.contains(key)) continue;
      auto c = color(def[key]);
      if (!c) {
        fail(file, sym.className, 0, std::string(key) + " must be #rrggbb or #rrggbbaa");
        return false;
      }
      *out = *c;
    }
    // The type is tested first because value() throws when the key is there with another type. A
    // missing key passes and means center.
    if (def.contains("align") && !def["align"].is_string()) {
      fail(file, sym.className, 0, "align must be left, center or right");
      return false;
    }
    std::string align = def.value("align", std::string("center"));
    if (align == "left")
      t.align = Align::Left;
    else if (align == "right")
      t.align = Align::Right;
    else if (align == "center")
      t.align = Align::Center;
    else {
      fail(file, sym.className, 0, "align must be left, center or right");
      return false;
    }
    return true;
  }

  bool readClip(const std::string& file, const Json& def, Symbol& sym) {
    sym.kind = Symbol::Kind::Clip;
    const std::string& name = sym.className;
    // The frame count has to be settled first: the button rule, the actions, the keyframe ranges
    // and the end of each layer's last keyframe depend on it.
    if (def.contains("frames")) {
      auto frames = wholeIn(def["frames"], 1, Library::kMaxFrames);
      if (!frames) {
        fail(file, name, 0,
             "frames must be a whole number from 1 to " + std::to_string(Library::kMaxFrames));
        return false;
      }
      sym.frames = *frames;
    }
    if (def.contains("button")) {
      if (!def["button"].is_boolean()) {
        fail(file, name, 0, "button must be true or false");
        return false;
      }
      sym.button = def["button"].get<bool>();
      if (sym.button && sym.frames != 3) {
        fail(file, name, 0, "a plain button has exactly 3 frames: up, over, down");
        return false;
      }
    }
    if (def.contains("actions") && !readActions(file, def["actions"], sym)) return false;
    if (!def.contains("layers")) return true;
    if (!def["layers"].is_array()) {
      fail(file, name, 0, "layers must be an array");
      return false;
    }
    // From here on a fault is noted and reading goes on, so that the other layers and keyframes
    // are checked too. The symbol is refused at the end.
    bool ok = true;
    for (const Json& jl : def["layers"]) {
      Layer layer;
      if (!jl.is_object() || !jl.contains("keyframes") || !jl["keyframes"].is_array()) {
        fail(file, name, 0, "a layer must be an object with a keyframes array");
        ok = false;
        continue;
      }
      if (jl.contains("name") && !jl["name"].is_string()) {
        fail(file, name, 0, "a layer's name must be a string");
        ok = false;
        continue;
      }
      layer.name = jl.value("name", std::string());
      // Each start must be greater than the one before, so a repeated frame is refused as well.
      // Frames count from 1, so 0 lets any first keyframe pass. keyframeAt() relies on this order.
      int previous = 0;
      for (const Json& jk : jl["keyframes"]) {
        if (!jk.is_object() || !jk.contains("frame") || !jk["frame"].is_number_integer()) {
          fail(file, name, 0, "layer " + layer.name + ": a keyframe needs a whole-number frame");
          ok = false;
          continue;
        }
        Keyframe k;
        auto frame = wholeIn(jk["frame"], 1, sym.frames);
        if (!frame) {
          // A frame number too large to name as one is shown in the message instead.
          auto named = wholeIn(jk["frame"], 1, std::numeric_limits<int>::max());
          fail(file, name, named.value_or(0),
               "layer " + layer.name + ": frame " + (named ? "" : shown(jk["frame"]) + " ") +
                   "out of range 1.." + std::to_string(sym.frames));
          ok = false;
          continue;
        }
        k.frame = *frame;
        if (k.frame <= previous) {
          fail(file, name, k.frame, "layer " + layer.name + ": keyframes must ascend");
          ok = false;
          continue;
        }
        previous = k.frame;
        // A keyframe without a symbol is kept: it ends the one before it and leaves the layer
        // empty from there on.
        if (jk.contains("symbol")) {
          if (!readPlacement(file, name, layer.name, jk, k)) {
            ok = false;
            continue;
          }
        }
        layer.keyframes.push_back(std::move(k));
      }
      // A keyframe lasts until the next one starts, the last one until the clip ends. In a clip of
      // 20 frames, starts at 1, 8 and 12 cover 1..7, 8..11 and 12..20.
      for (size_t i = 0; i < layer.keyframes.size(); ++i)
        layer.keyframes[i].lastFrame =
            i + 1 < layer.keyframes.size() ? layer.keyframes[i + 1].frame - 1 : sym.frames;
      sym.layers.push_back(std::move(layer));
    }
    if (!ok) return false;
    // Both this step and the name check read `lastFrame`, so they have to follow the loop that
    // sets it.
    assignRuns(sym);
    return checkUniqueNames(file, sym);
  }

  // "actions": {"1": "stop", "92": ["stop", "signal gata_prosop"], "all": "stop"}
  bool readActions(const std::string& file, const Json& j, Symbol& sym) {
    if (!j.is_object()) {
      fail(file, sym.className, 0, "actions must be an object of frame numbers");
      return false;
    }
    // The JSON object hands out its keys in sorted order, and digits sort before letters, so the
    // actions of a numbered frame come before those of "all". With "2" as "signal go" and "all" as
    // "stop", frame 2 signals and then stops.
    for (const auto& [key, value] : j.items()) {
      std::vector<int> frames;
      if (key == "all") {
        for (int f = 1; f <= sym.frames; ++f) frames.push_back(f);
      } else {
        int f = 0;
        // The whole key must be a number: from_chars stops at the first other character, which
        // leaves `end` short of the key's end.
        auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), f);
        if (ec != std::errc() || end != key.data() + key.size() || f < 1 || f > sym.frames) {
          fail(file, sym.className, 0,
               "actions: frame " + key + " out of range 1.." + std::to_string(sym.frames));
          return false;
        }
        frames.push_back(f);
      }
      std::vector<FrameAction> list;
      // A single action is treated as a list of one.
      std::vector<Json> items =
          value.is_array() ? value.get<std::vector<Json>>() : std::vector<Json>{value};
      for (const Json& item : items) {
        // Anything but a string becomes empty text, which matches neither action and ends in the
        // error below.
        std::string text = item.is_string() ? item.get<std::string>() : "";
        if (text == "stop") {
          list.push_back({FrameAction::Kind::Stop, ""});
        } else if (text.rfind("signal ", 0) == 0 && text.size() > 7) {
          // "signal " is 7 characters long. The rest is the name as it stands, spaces included,
          // and the size test above makes sure there is one.
          list.push_back({FrameAction::Kind::Signal, text.substr(7)});
        } else {
          fail(file, sym.className, frames.front(),
               "an action is \"stop\" or \"signal NAME\", not " + shown(item));
          return false;
        }
      }
      for (int f : frames) {
        // Appends instead of assigning, since a frame may already have actions from another key.
        auto& at = sym.actions[f];
        at.insert(at.end(), list.begin(), list.end());
      }
    }
    return true;
  }

  bool readPlacement(const std::string& file, const std::string& sym, const std::string& layer,
                     const Json& jk, Keyframe& k) {
    Placement p;
    if (!jk["symbol"].is_string()) {
      fail(file, sym, k.frame, "layer " + layer + ": symbol must be a class name");
      return false;
    }
    p.symbol = jk["symbol"].get<std::string>();
    if (jk.contains("name")) {
      if (!jk["name"].is_string()) {
        fail(file, sym, k.frame, "layer " + layer + ": name must be a string");
        return false;
      }
      p.name = jk["name"].get<std::string>();
    }
    auto x = num(jk, "x", 0), y = num(jk, "y", 0), sx = num(jk, "sx", 1), sy = num(jk, "sy", 1),
         rot = num(jk, "rot", 0), alpha = num(jk, "alpha", 1);
    // The values are read together and tested together, so one message covers whichever of them is
    // not a number.
    if (!x || !y || !sx || !sy || !rot || !alpha) {
      fail(file, sym, k.frame, "layer " + layer + ": x, y, sx, sy, rot and alpha must be numbers");
      return false;
    }
    if (*alpha < 0 || *alpha > 1) {
      fail(file, sym, k.frame, "layer " + layer + ": alpha must be from 0 to 1");
      return false;
    }
    p.x = *x;
    p.y = *y;
    p.scaleX = *sx;
    p.scaleY = *sy;
    p.rotation = *rot;
    p.alpha = *alpha;
    if (jk.contains("tween")) {
      // A tween that is not a string becomes empty text and is refused with the unknown names.
      std::string e = jk["tween"].is_string() ? jk["tween"].get<std::string>() : "";
      if (e == "linear")
        p.tween = Ease::Linear;
      else if (e == "in")
        p.tween = Ease::QuadIn;
      else if (e == "out")
        p.tween = Ease::QuadOut;
      else if (e == "inout")
        p.tween = Ease::QuadInOut;
      else {
        fail(file, sym, k.frame, "layer " + layer + ": tween must be linear, in, out or inout");
        return false;
      }
    }
    // `place` is set only once everything has passed, so a keyframe never holds half a placement.
    k.place = std::move(p);
    return true;
  }

  // Numbers the stretches of a layer in which one child stays in place. Neighbouring keyframes
  // with the same symbol and name share a number; a change of either, or an empty keyframe between
  // them, starts the next. Door, Door, empty, Door gives 0, 0, none, 1.
  static void assignRuns(Symbol& sym) {
    for (Layer& layer : sym.layers) {
      int run = -1;
      const Keyframe* prev = nullptr;
      for (Keyframe& k : layer.keyframes) {
        if (k.place) {
          bool continues = prev && prev->place && prev->place->symbol == k.place->symbol &&
                           prev->place->name == k.place->name && prev->lastFrame + 1 == k.frame;
          if (!continues) ++run;
          k.run = run;
        }
        // Set for empty keyframes too; if they were passed over, the same child before and after a
        // gap would count as one stretch.
        prev = &k;
      }
    }
  }

  bool checkUniqueNames(const std::string& file, const Symbol& sym) {
    // Keyframe boundaries are the only frames where the set of names can change.
    std::set<int> starts;
    for (const Layer& l : sym.layers)
      for (const Keyframe& k : l.keyframes) starts.insert(k.frame);
    // The set is sorted, so the clash reported is the one on the earliest frame. Children without
    // a name are passed over and may be as many as they like.
    for (int f : starts) {
      std::set<std::string_view> seen;
      for (const Layer& l : sym.layers) {
        int i = l.keyframeAt(f);
        if (i < 0) continue;
        const auto& place = l.keyframes[static_cast<size_t>(i)].place;
        if (!place || place->name.empty()) continue;
        if (!seen.insert(place->name).second) {
          fail(file, sym.className, f, "two children named " + place->name);
          return false;
        }
      }
    }
    return true;
  }

  // Unknown symbols, unknown fonts and symbols that place themselves (which would never end
  // building) are reported; the placement is dropped so nothing downstream meets it.
  void checkReferences() {
    // A text with an unknown font stays in the library, whereas a placement of an unknown symbol
    // is taken out.
    for (auto& [name, sym] : lib_.symbols_) {
      if (sym.kind == Symbol::Kind::Text && !lib_.fonts_.count(sym.text.font))
        fail(sym.file.string(), name, 0, "unknown font " + sym.text.font);
      for (Layer& l : sym.layers)
        for (Keyframe& k : l.keyframes)
          if (k.place && !lib_.symbols_.count(k.place->symbol)) {
            fail(sym.file.string(), name, k.frame, "unknown symbol " + k.place->symbol);
            k.place.reset();
          }
    }
    // Has to come last: the walk looks up each placed symbol and uses the result without testing
    // it, which holds only now that unknown ones are gone.
    checkNesting();
  }

  // Walks the placements depth first, without recursion, children before their parents. A
  // placement is dropped, with a message, if it would make a clip contain itself, nest clips
  // more than kMaxNesting deep, or hold more than kMaxObjects objects at once.
  void checkNesting() {
    struct Built {
      int depth = 1;          // clips within clips, this one included
      long long objects = 1;  // objects it holds at once, itself included
    };
    struct Visit {
      Symbol* symbol;
      size_t layer = 0, key = 0;
      long long layerMost = 0;  // the most objects one keyframe of the layer places
      Built built;
    };
    // Visiting marks the symbols on the stack, that is, the chain of clips being walked. Meeting
    // one of them again means that a clip would contain itself.
    enum State { Unseen, Visiting, Done };
    // A symbol not yet in the map reads as Unseen, the enum's zero value. The keys are views of
    // names held in the library, which gains and loses no symbols during the walk.
    std::map<std::string_view, State> state;
    std::map<std::string_view, Built> built;
    for (auto& [rootName, rootSymbol] : lib_.symbols_) {
      if (state[rootName] != Unseen) continue;
      state[rootName] = Visiting;
      std::vector<Visit> stack{Visit{&rootSymbol, 0, 0, 0, {}}};
      while (!stack.empty()) {
        // This reference is no longer good after a push_back on the stack, so the branch that
        // pushes goes straight back to the top of the loop.
        Visit& v = stack.back();
        Symbol& s = *v.symbol;
        // All layers are done, so the totals are final and can be used by the clips that place
        // this symbol. A shape or text has no layers and ends here at once, with depth 1 and one
        // object.
        if (v.layer == s.layers.size()) {
          state[s.className] = Done;
          built[s.className] = v.built;
          stack.pop_back();
          continue;
        }
        Layer& l = s.layers[v.layer];
        if (v.key == l.keyframes.size()) {
          // Layers show at the same time, keyframes of one layer do not, so each layer adds its
          // largest keyframe only. If one layer places children of 3 and 5 objects and another a
          // child of 2, the clip holds 1 + 5 + 2 = 8.
          v.built.objects += v.layerMost;
          v.layerMost = 0;
          ++v.layer;
          v.key = 0;
          continue;
        }
        Keyframe& k = l.keyframes[v.key];
        if (!k.place) {
          ++v.key;
          continue;
        }
        Symbol& child = lib_.symbols_.find(k.place->symbol)->second;
        State st = state[child.className];
        if (st == Unseen) {
          // Visited first; this keyframe is looked at again when it is done.
          state[child.className] = Visiting;
          stack.push_back(Visit{&child, 0, 0, 0, {}});
          continue;
        }
        // Moves on before the checks, so that dropping the placement cannot bring the walk back to
        // it. The branch above leaves `key` alone on purpose, since the child's totals are needed
        // first.
        ++v.key;
        std::string why;
        // For a symbol still being visited this is only a placeholder; the first test below
        // catches that case before the numbers are used.
        const Built& c = built[child.className];
        if (st == Visiting)
          why = "placing " + child.className + " here would contain itself";
        else if (c.depth + 1 > Library::kMaxNesting)
          why = "placing " + child.className + " here nests clips more than " +
                std::to_string(Library::kMaxNesting) + " deep";
        else if (v.built.objects + std::max(v.layerMost, c.objects) > Library::kMaxObjects)
          why = "placing " + child.className + " here makes more than " +
                std::to_string(Library::kMaxObjects) + " objects";
        // Only this placement goes. Its depth and objects are not added, so the totals stay within
        // the limits and the clip itself remains usable.
        if (!why.empty()) {
          fail(s.file.string(), s.className, k.frame, why);
          k.place.reset();
          continue;
        }
        // A shape has depth 1, a clip that places it 2, and a clip that places that clip 3.
        v.built.depth = std::max(v.built.depth, c.depth + 1);
        v.layerMost = std::max(v.layerMost, c.objects);
      }
    }
  }

  std::filesystem::path root_;
  Library lib_;
  std::vector<std::string> errors_;
  uint64_t bytesRead_ = 0;
};

Library::Result Library::loadTexts(const std::map<std::string, std::string>& files,
                                   const std::filesystem::path& root) {
  // The texts are already in memory and do not count towards the library's size limit, but the SVG
  // files they name do. Those lie under `root`.
  LibraryLoader loader(root);
  for (const auto& [name, text] : files) loader.loadText(name, text);
  return loader.finish();
}

Library::Result Library::loadFolder(const std::filesystem::path& folder) {
  return loadFolders({folder});
}

Library::Result Library::loadFolders(const std::vector<std::filesystem::path>& folders) {
  // One loader serves all folders, so symbols may refer to each other across them, a name defined
  // in two of them is reported, and the size limit covers them together.
  LibraryLoader loader(folders.empty() ? std::filesystem::path() : folders.front());
  for (const std::filesystem::path& folder : folders) {
    loader.setRoot(folder);
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // A folder that cannot be opened gives no entries and sets `ec`; it is reported after the loop
    // and the other folders are still loaded.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
      if (entry.path().extension() == ".json") files.push_back(entry.path());
    if (ec) loader.fail(folder.string(), "", 0, "cannot read the folder: " + ec.message());
    // The order in which a folder lists its files is not fixed. Sorting makes the result the same
    // each time, since the first of two symbols with one name stays and the last frame rate
    // counts.
    std::sort(files.begin(), files.end());
    for (const auto& p : files) {
      std::string why;
      std::optional<std::string> text = loader.read(p, why);
      if (!text) {
        // An unreadable file is one more message in the list; the files after it are still tried.
        loader.fail(p.filename().string(), "", 0, "cannot be read: " + why);
        continue;
      }
      loader.loadText(p.filename().string(), *text);
    }
  }
  return loader.finish();
}

}  // namespace rt

namespace rt {

// Null means there is no such symbol. Otherwise the pointer leads into the library's own map, so
// it must not be used after the library is gone.
const Symbol* Library::find(std::string_view className) const {
  auto it = symbols_.find(className);
  return it == symbols_.end() ? nullptr : &it->second;
}

}  // namespace rt
