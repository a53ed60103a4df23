/*
 * Checks SVG text in one pass over its tags, without building a tree. The scanner yields one tag
 * at a time as views into the text, and checkSvg carries a little state from tag to tag: the
 * root's size, the gradient now open with its stops, and a count of drawn elements. The first
 * fault ends the pass with a message; what can only be known at the end, such as a gradient left
 * open, is checked after the last tag.
 */
#include "platform/svg_check.hpp"

#include <array>
#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/number_text.hpp"

namespace rt {
namespace {

// Both views point into the scanned text, so a Tag must not outlive it.
struct Tag {
  std::string_view name;
  std::string_view attributes;
  bool closing = false;
  bool selfClosing = false;
};

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Walks the tags of a document, skipping comments, declarations and processing instructions.
class TagScanner {
 public:
  explicit TagScanner(std::string_view text) : text_(text) {}

  std::optional<Tag> next() {
    while (true) {
      size_t lt = text_.find('<', pos_);
      if (lt == std::string_view::npos) return std::nullopt;
      // Comments are tested before the search for '>', since a comment may hold tags and '>' of
      // its own. One that never ends stops the scan as the end of the text does.
      if (text_.compare(lt, 4, "<!--") == 0) {
        size_t end = text_.find("-->", lt + 4);
        if (end == std::string_view::npos) return std::nullopt;
        pos_ = end + 3;
        continue;
      }
      size_t gt = text_.find('>', lt);
      if (gt == std::string_view::npos) return std::nullopt;
      pos_ = gt + 1;
      std::string_view body = text_.substr(lt + 1, gt - lt - 1);
      if (body.empty() || body[0] == '!' || body[0] == '?') continue;
      Tag tag;
      if (body[0] == '/') {
        tag.closing = true;
        body.remove_prefix(1);
      }
      // The slash goes before the name is split off, so "<path/>" gives the name "path" and not
      // "path/".
      if (!body.empty() && body.back() == '/') {
        tag.selfClosing = true;
        body.remove_suffix(1);
      }
      size_t n = 0;
      while (n < body.size() && !std::isspace(static_cast<unsigned char>(body[n]))) ++n;
      tag.name = body.substr(0, n);
      tag.attributes = body.substr(n);
      return tag;
    }
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// Gives the text between the quotes, or nothing if the key has no quoted value. A hit counts only
// at the start or after a space: looking for "width" in ' stroke-width="2" width="40"', the first
// hit follows a '-' and is passed over, and the second gives 40.
std::optional<std::string_view> attribute(std::string_view attrs, std::string_view key) {
  size_t pos = 0;
  while ((pos = attrs.find(key, pos)) != std::string_view::npos) {
    bool startOk = pos == 0 || std::isspace(static_cast<unsigned char>(attrs[pos - 1]));
    size_t p = pos + key.size();
    while (p < attrs.size() && std::isspace(static_cast<unsigned char>(attrs[p]))) ++p;
    if (startOk && p < attrs.size() && attrs[p] == '=') {
      ++p;
      while (p < attrs.size() && std::isspace(static_cast<unsigned char>(attrs[p]))) ++p;
      if (p < attrs.size() && (attrs[p] == '"' || attrs[p] == '\'')) {
        char q = attrs[p];
        size_t end = attrs.find(q, p + 1);
        if (end == std::string_view::npos) return std::nullopt;
        return attrs.substr(p + 1, end - p - 1);
      }
    }
    // p is already past the key just found, so every round moves forward and the loop ends.
    pos = p;
  }
  return std::nullopt;
}

// Reads a size such as "40" or "40px", both 40. Zero and negative sizes give nothing.
std::optional<double> number(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  if (s.size() >= 2 && s.substr(s.size() - 2) == "px") s.remove_suffix(2);
  std::optional<double> v = rt::parseDecimal(s);
  // Written as a negated "greater than" so that NaN, which fails every comparison, is refused too.
  if (!v || !(*v > 0)) return std::nullopt;
  return v;
}

constexpr std::array<std::string_view, 9> kIgnoredElements = {
    "text", "use", "image", "clipPath", "mask", "pattern", "filter", "style", "foreignObject"};
constexpr std::array<std::string_view, 7> kDrawnElements = {"path", "rect",     "circle", "ellipse",
                                                            "line", "polyline", "polygon"};

}  // namespace

// facts stays empty until the root is read, and so also tells whether a tag is the first. `error`
// is written only on a fault.
std::optional<SvgFacts> checkSvg(std::string_view svg, std::string& error) {
  TagScanner scanner(svg);
  std::optional<SvgFacts> facts;
  int drawn = 0;
  std::string_view openGradient;
  int stops = 0;
  while (auto tag = scanner.next()) {
    if (!facts) {
      // An XML declaration or doctype before the root does no harm, as the scanner has skipped it.
      if (tag->closing || !equalsNoCase(tag->name, "svg")) {
        error = "the file does not start with an <svg> element";
        return std::nullopt;
      }
      SvgFacts f;
      auto w = attribute(tag->attributes, "width");
      auto h = attribute(tag->attributes, "height");
      if (w && h && number(*w) && number(*h)) {
        f.width = *number(*w);
        f.height = *number(*h);
      } else {
        error = "the <svg> element needs a numeric width and height";
        return std::nullopt;
      }
      facts = f;
      continue;
    }
    for (auto bad : kIgnoredElements) {
      if (equalsNoCase(tag->name, bad)) {
        error = "<" + std::string(bad) + "> is not drawn by the game's rasteriser";
        return std::nullopt;
      }
    }
    bool gradient =
        equalsNoCase(tag->name, "linearGradient") || equalsNoCase(tag->name, "radialGradient");
    if (gradient && !tag->closing) {
      // The count starts afresh for each gradient. The name is kept until the closing tag clears
      // it, so a name left after the loop means a gradient was never closed.
      openGradient = tag->name;
      stops = 0;
      // A self-closing gradient has no closing tag to bring it to the stop check below, so it is
      // refused here.
      if (tag->selfClosing) {
        error = "a gradient needs at least two <stop> elements";
        return std::nullopt;
      }
    } else if (gradient && tag->closing) {
      if (stops < 2) {
        error = "a gradient needs at least two <stop> elements";
        return std::nullopt;
      }
      openGradient = {};
    } else if (!tag->closing && equalsNoCase(tag->name, "stop")) {
      // Tested as each stop is counted, so the 257th ends the pass at once, however many follow.
      if (++stops > kMaxGradientStops) {
        error =
            "a gradient has more than " + std::to_string(kMaxGradientStops) + " <stop> elements";
        return std::nullopt;
      }
    }
    // Closing tags are left out so that "<path></path>" counts once, as "<path/>" does.
    if (!tag->closing)
      for (auto d : kDrawnElements)
        if (equalsNoCase(tag->name, d)) ++drawn;
  }
  if (!facts) {
    error = "no <svg> element";
    return std::nullopt;
  }
  if (!openGradient.empty()) {
    error = "a gradient is not closed";
    return std::nullopt;
  }
  // A root with a good size but nothing in it, such as '<svg width="8" height="8"/>', ends here.
  if (drawn == 0) {
    error = "nothing in the file is drawn";
    return std::nullopt;
  }
  return facts;
}

}  // namespace rt
