/*
 * Turns lines of timed input into events and events back into lines. Parsing cuts the text into
 * lines, drops comments, splits the rest into words and has one function turn them into an event;
 * the first fault ends it with an error and no events. The recorder writes each event through the
 * same formatter, so its files can be read back by the parser.
 */
#include "platform/input_script.hpp"

#include <charconv>
#include <cmath>

#include "platform/file_read.hpp"
#include "platform/number_text.hpp"

namespace rt {

namespace {

// The words are views into `line`, so they are good only while the script's text is. Runs of
// blanks count as one gap, and a blank line gives no words.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// The number must fill the whole word: "12x", "-3", "+3" and an empty word are refused, and so is
// a value too large for 64 bits.
std::optional<int64_t> wholeNumber(std::string_view s) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < 0) return std::nullopt;
  return v;
}

std::optional<double> finiteNumber(std::string_view s) {
  std::optional<double> v = rt::parseDecimal(s);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

std::string usageOf(std::string_view verb) {
  if (verb == "down" || verb == "move" || verb == "up")
    return "\"<ms> " + std::string(verb) + " <x> <y>\"";
  if (verb == "key") return "\"<ms> key back|menu|search\"";
  if (verb == "resize") return "\"<ms> resize <width> <height>\" (80x48 to 16384x16384)";
  return "\"<ms> " + std::string(verb) + "\"";
}

// Parses one line that is not blank; returns an error message or the event.
std::optional<InputEvent> parseLine(const std::vector<std::string_view>& w, std::string& error) {
  InputEvent e;
  auto ms = wholeNumber(w[0]);
  if (!ms) {
    error = "expected a time in whole milliseconds at the start, got \"" + std::string(w[0]) + "\"";
    return std::nullopt;
  }
  if (*ms > kMaxGameTimeMs) {
    error = "time " + std::string(w[0]) + " is past the latest game time, " +
            std::to_string(kMaxGameTimeMs);
    return std::nullopt;
  }
  // The range check above comes first, so no event carries a time past the limit; the limit itself
  // is still allowed.
  e.ms = *ms;
  if (w.size() < 2) {
    error = "expected an event after the time";
    return std::nullopt;
  }
  std::string_view verb = w[1];
  using K = InputEvent::Kind;
  if (verb == "down" || verb == "move" || verb == "up") {
    e.kind = verb == "down" ? K::Down : verb == "move" ? K::Move : K::Up;
    std::optional<double> x, y;
    // With a word too few or too many, x and y stay empty and end in the same usage error as a bad
    // number.
    if (w.size() == 4) x = finiteNumber(w[2]), y = finiteNumber(w[3]);
    if (!x || !y) {
      error = "expected " + usageOf(verb);
      return std::nullopt;
    }
    e.point = {*x, *y};
    return e;
  }
  if (verb == "key") {
    e.kind = K::Key;
    if (w.size() == 3) {
      if (w[2] == "back") e.key = rt::Key::Back;
      if (w[2] == "menu") e.key = rt::Key::Menu;
      if (w[2] == "search") e.key = rt::Key::Search;
    }
    // Other is the value a new event starts with, so it still stands here if the key's name is
    // missing, unknown or followed by more words.
    if (e.key == rt::Key::Other) {
      error = "expected " + usageOf(verb);
      return std::nullopt;
    }
    return e;
  }
  if (verb == "resize") {
    e.kind = K::Resize;
    int64_t width = 0, height = 0;
    // Zero stands for a missing or bad number; it is below both minimums, so the range check
    // refuses it too.
    if (w.size() == 4) {
      width = wholeNumber(w[2]).value_or(0);
      height = wholeNumber(w[3]).value_or(0);
    }
    if (width < 80 || height < 48 || width > 16384 || height > 16384) {
      error = "expected " + usageOf(verb);
      return std::nullopt;
    }
    e.point = {static_cast<double>(width), static_cast<double>(height)};
    return e;
  }
  if (verb == "leave" || verb == "deactivate" || verb == "activate") {
    e.kind = verb == "leave" ? K::Leave : verb == "deactivate" ? K::Deactivate : K::Activate;
    if (w.size() != 2) {
      error = "expected " + usageOf(verb);
      return std::nullopt;
    }
    return e;
  }
  error = "unknown event \"" + std::string(verb) +
          "\" (expected down, move, up, leave, key, deactivate, activate or resize)";
  return std::nullopt;
}

std::string number(double v) {
  return rt::formatShortest(v);
}

}  // namespace

InputScript parseInputScript(std::string_view text, std::string_view name) {
  InputScript script;
  int lineNo = 0;
  int64_t previous = 0;
  size_t pos = 0;
  // `<=` lets a last line without a newline through. For "a\nb", `pos` goes 0, 2, 4 and stops; a
  // text ending in a newline only adds an empty line, which is skipped.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    // In files with CRLF line ends, the carriage return would otherwise stick to the last word and
    // spoil it.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    auto w = words(line);
    if (w.empty()) continue;
    std::string error;
    auto e = parseLine(w, error);
    // Equal times are fine, so several events can share a millisecond. The first event is compared
    // with 0.
    if (e && e->ms < previous)
      error = "time " + std::to_string(e->ms) + " is before the previous event's " +
              std::to_string(previous) + " (times must not decrease)";
    // parseLine sets `error` whenever it returns no event, so past this check `e` holds one. The
    // events read so far are dropped: a script is taken whole or not at all.
    if (!error.empty()) {
      script.events.clear();
      script.error = std::string(name) + ":" + std::to_string(lineNo) + ": " + error;
      return script;
    }
    previous = e->ms;
    script.events.push_back(*e);
  }
  return script;
}

InputScript loadInputScript(const std::string& path) {
  InputScript script;
  std::string why;
  std::optional<std::string> text = readRegularFile(path, kMaxInputBytes, why);
  if (!text) {
    script.error = path + ": cannot read the file: " + why;
    return script;
  }
  return parseInputScript(*text, path);
}

std::string formatInputEvent(const InputEvent& e) {
  std::string out = std::to_string(e.ms) + " ";
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::Down:
      return out + "down " + number(e.point.x) + " " + number(e.point.y);
    case K::Move:
      return out + "move " + number(e.point.x) + " " + number(e.point.y);
    case K::Up:
      return out + "up " + number(e.point.x) + " " + number(e.point.y);
    case K::Leave:
      return out + "leave";
    case K::Key:
      return out + "key " +
             (e.key == rt::Key::Back   ? "back"
              : e.key == rt::Key::Menu ? "menu"
                                       : "search");
    case K::Deactivate:
      return out + "deactivate";
    case K::Activate:
      return out + "activate";
    case K::Resize:
      // The size is kept in a Point of doubles, but the parser takes whole numbers only for a
      // resize. A size of 800 by 600 at 2000 ms gives "2000 resize 800 600".
      return out + "resize " + std::to_string(std::lround(e.point.x)) + " " +
             std::to_string(std::lround(e.point.y));
  }
  return out;
}

InputRecorder::InputRecorder(const std::string& path) : out_(path, std::ios::trunc) {
  // The parser skips this first line as a comment. The file was opened with trunc, so an earlier
  // recording at this path is gone by now.
  if (out_) out_ << "# Input recorded by starlight-salon; replay with --input.\n" << std::flush;
}

void InputRecorder::write(const InputEvent& event) {
  // A stream that failed once stays failed, so after an error the later events are dropped without
  // a message.
  if (!out_) return;
  out_ << formatInputEvent(event) << '\n' << std::flush;
}

}  // namespace rt
