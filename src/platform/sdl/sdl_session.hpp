#pragma once

#include <stdexcept>
#include <string>

namespace ssdl {

// The game could not start: no display or renderer (exit status 1), or a file named on the
// command line cannot be written (exit status 2).
class StartupError : public std::runtime_error {
 public:
  explicit StartupError(const std::string& what, int exitCode = 1)
      : std::runtime_error(what), exitCode_(exitCode) {}
  int exitCode() const { return exitCode_; }

 private:
  int exitCode_;
};

// SDL and its libraries, from start to end of the process. Throws StartupError when SDL
// cannot start, or when a window was asked for and there is no display to show it on.
class SdlSession {
 public:
  explicit SdlSession(bool headless);
  ~SdlSession();
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
};

}  // namespace ssdl
