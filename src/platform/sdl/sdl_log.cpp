#include "platform/sdl/sdl_log.hpp"

#include <cstdio>
#include <string>

namespace ssdl {

namespace {

void toStderr(void*, int category, SDL_LogPriority, const char* message) {
  std::fprintf(stderr, "%s: %s\n", category == SDL_LOG_CATEGORY_APPLICATION ? "log" : "sdl",
               message);
  std::fflush(stderr);
}

}  // namespace

SdlLog::SdlLog(bool headless) : headless_(headless) {
  if (!headless_) return;
  SDL_LogGetOutputFunction(&previous_, &previousData_);
  SDL_LogSetOutputFunction(toStderr, nullptr);
}

SdlLog::~SdlLog() {
  if (headless_) SDL_LogSetOutputFunction(previous_, previousData_);
}

void SdlLog::line(std::string_view text) {
  // One entry is one line: line breaks inside the text would split it.
  std::string flat(text);
  for (char& c : flat)
    if (c == '\n' || c == '\r') c = ' ';
  SDL_Log("%s", flat.c_str());
}

}  // namespace ssdl
