/*
 * These tests check the text form of recorded input: one event a line, a time in milliseconds, a
 * word and its arguments. Good text must give the expected events, bad text one message naming
 * file and line and no events, and written events must read back equal. The last test covers a
 * file that cannot be opened.
 */
#include "platform/input_script.hpp"

#include <gtest/gtest.h>

namespace {

using rt::InputEvent;
using K = InputEvent::Kind;

// The text also mixes in indentation, a comment behind an event, a Windows line end and a last
// line without a newline. Times may repeat, as 100 and 200 do.
TEST(InputScript, ReadsEveryEventCommentsAndBlankLines) {
  auto s = rt::parseInputScript(
      "# a play\n"
      "\n"
      "0 move 10 20\n"
      "  100   down 400.5 240.25  # on the button\n"
      "100 up 400.5 240.25\r\n"
      "150 leave\n"
      "200 key back\n"
      "200 key menu\n"
      "210 key search\n"
      "300 deactivate\n"
      "400 activate\n"
      "500 resize 1024 600",
      "play.txt");
  ASSERT_EQ(s.error, "");
  // Events without a point hold an empty one, and those that are no key press hold Key::Other. A
  // resize keeps its width and height in the point.
  const std::vector<InputEvent> expected = {
      {0, K::Move, {10, 20}, rt::Key::Other},
      {100, K::Down, {400.5, 240.25}, rt::Key::Other},
      {100, K::Up, {400.5, 240.25}, rt::Key::Other},
      {150, K::Leave, {}, rt::Key::Other},
      {200, K::Key, {}, rt::Key::Back},
      {200, K::Key, {}, rt::Key::Menu},
      {210, K::Key, {}, rt::Key::Search},
      {300, K::Deactivate, {}, rt::Key::Other},
      {400, K::Activate, {}, rt::Key::Other},
      {500, K::Resize, {1024, 600}, rt::Key::Other},
  };
  EXPECT_EQ(s.events, expected);
}

// A script and the whole error expected for it, compared word for word.
struct BadCase {
  const char* text;
  const char* error;
};

TEST(InputScript, NamesTheLineAndWhatWasExpected) {
  const BadCase cases[] = {
      {"0 move 1 2\n# fine\n30 down 1\n", "in.txt:3: expected \"<ms> down <x> <y>\""},
      {"30 move 1 2 3", "in.txt:1: expected \"<ms> move <x> <y>\""},
      {"30 up x 2", "in.txt:1: expected \"<ms> up <x> <y>\""},
      {"30 down nan 2", "in.txt:1: expected \"<ms> down <x> <y>\""},
      {"30 down inf 2", "in.txt:1: expected \"<ms> down <x> <y>\""},
      {"30 key home", "in.txt:1: expected \"<ms> key back|menu|search\""},
      {"30 key", "in.txt:1: expected \"<ms> key back|menu|search\""},
      {"30 deactivate now", "in.txt:1: expected \"<ms> deactivate\""},
      {"30 leave 1 2", "in.txt:1: expected \"<ms> leave\""},
      {"30 resize 800",
       "in.txt:1: expected \"<ms> resize <width> <height>\" (80x48 to 16384x16384)"},
      {"30 resize 20 20",
       "in.txt:1: expected \"<ms> resize <width> <height>\" (80x48 to 16384x16384)"},
      {"30 resize 800.5 600",
       "in.txt:1: expected \"<ms> resize <width> <height>\" (80x48 to 16384x16384)"},
      {"30 jump 1 2",
       "in.txt:1: unknown event \"jump\" (expected down, move, up, leave, key, deactivate, "
       "activate or resize)"},
      {"abc move 1 2", "in.txt:1: expected a time in whole milliseconds at the start, got \"abc\""},
      {"-5 move 1 2", "in.txt:1: expected a time in whole milliseconds at the start, got \"-5\""},
      {"1.5 move 1 2", "in.txt:1: expected a time in whole milliseconds at the start, got \"1.5\""},
      {"30", "in.txt:1: expected an event after the time"},
      {"100 move 1 2\n\n50 move 1 2",
       "in.txt:3: time 50 is before the previous event's 100 (times must not decrease)"},
  };
  for (const auto& c : cases) {
    auto s = rt::parseInputScript(c.text, "in.txt");
    EXPECT_EQ(s.error, c.error) << c.text;
    // One bad line empties the result, even when good events came before it, as "0 move 1 2" does
    // in the first case.
    EXPECT_TRUE(s.events.empty()) << c.text;
  }
}

// Equality is exact, so the writer must give enough digits to restore each double. A third has no
// finite decimal form, and 1e-7 would be lost with a few fixed places.
TEST(InputScript, WrittenEventsReadBackAsTheSameNumbers) {
  const std::vector<InputEvent> events = {
      {0, K::Move, {0.1, 1.0 / 3.0}, rt::Key::Other},
      {17, K::Down, {799.999999, 1e-7}, rt::Key::Other},
      {17, K::Up, {123.456789012345, 479}, rt::Key::Other},
      {40, K::Leave, {}, rt::Key::Other},
      {41, K::Key, {}, rt::Key::Search},
      {99, K::Deactivate, {}, rt::Key::Other},
      {120, K::Resize, {1600, 900}, rt::Key::Other},
  };
  std::string text;
  for (const auto& e : events) text += rt::formatInputEvent(e) + "\n";
  auto s = rt::parseInputScript(text, "round-trip");
  ASSERT_EQ(s.error, "");
  EXPECT_EQ(s.events, events);
}

TEST(InputScript, AnUnreadableFileIsAnError) {
  auto s = rt::loadInputScript("/nonexistent/input.txt");
  // The path takes the place of file and line, and the system's own reason follows.
  EXPECT_EQ(s.error, "/nonexistent/input.txt: cannot read the file: No such file or directory");
}

}  // namespace
