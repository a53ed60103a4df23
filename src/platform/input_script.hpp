#pragma once

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.hpp"

namespace rt {

struct InputScript {
  std::vector<InputEvent> events;
  std::string error;  // "<name>:<line>: what is wrong", empty when the text is good
};

// `name` is used in error messages only.
InputScript parseInputScript(std::string_view text, std::string_view name);
// Reads and parses a file. An unreadable file is an error too, and so is anything but a
// regular file of at most kMaxInputBytes: a folder, a pipe that may never end, a device.
constexpr size_t kMaxInputBytes = 16 * 1024 * 1024;
InputScript loadInputScript(const std::string& path);

// The line for one event, without a newline. Coordinates are written so that they read back
// as the same numbers.
std::string formatInputEvent(const InputEvent& event);

// Writes events to a file as they happen, one flushed line each, so a crash keeps the play.
class InputRecorder {
 public:
  // Fails (ok() false) when the file cannot be created.
  explicit InputRecorder(const std::string& path);
  bool ok() const { return static_cast<bool>(out_); }
  void write(const InputEvent& event);

 private:
  std::ofstream out_;
};

}  // namespace rt
