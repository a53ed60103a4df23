#include "platform/sdl/links.hpp"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page's way to open a link (Module.ssOpenLink): 1 opened, 0 refused, -1 none there.
// clang-format off
EM_JS(int, ss_web_open_link, (const char* url), {
  if (typeof Module.ssOpenLink !== "function") return -1;
  return Module.ssOpenLink(UTF8ToString(url)) ? 1 : 0;
});
// clang-format on
#endif

namespace ssdl {

namespace {

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Printable form for a log line: control bytes would break the one-line-per-entry log.
std::string printable(std::string_view url) {
  std::string out;
  for (char c : url) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

bool isOpenableLink(std::string_view url, std::string& why) {
  constexpr std::string_view kScheme = "https://";
  if (url.size() < kScheme.size()) {
    why = "not an https address";
    return false;
  }
  for (size_t i = 0; i < kScheme.size(); ++i)
    if (lower(url[i]) != kScheme[i]) {
      why = "not an https address";
      return false;
    }
  for (char c : url) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) {
      why = "spaces or control characters in the address";
      return false;
    }
  }
  std::string_view rest = url.substr(kScheme.size());
  size_t hostEnd = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, hostEnd);
  std::string_view host = authority.substr(0, authority.rfind(':'));
  if (host.empty() || authority.empty() || authority.front() == ':') {
    why = "no host in the address";
    return false;
  }
  return true;
}

void SdlLinkOpener::open(std::string_view url) {
  std::string why;
  if (!isOpenableLink(url, why)) {
    log_.line("link refused (" + why + "): " + printable(url));
    return;
  }
  std::string address(url);
  if (headless_) {
    log_.line("link: " + address);
    return;
  }
  // SDL_OpenURL hands the address to the system as one argument (no shell) and returns at
  // once. On a Linux desktop it runs xdg-open and reports success even when there is none,
  // so that is looked for first.
  if (!systemCanOpenLinks()) {
    log_.line("link: could not open " + address + ": no xdg-open on the PATH to open it with");
    return;
  }
  log_.line("link: opening " + address);
#ifdef __EMSCRIPTEN__
  // In the browser the page opens it in a new tab that cannot reach back into the game's.
  int opened = ss_web_open_link(address.c_str());
  if (opened == 1) return;
  if (opened == 0) {
    log_.line("link: the page did not open " + address);
    return;
  }
#endif
  if (SDL_OpenURL(address.c_str()) != 0)
    log_.line("link: could not open " + address + ": " + SDL_GetError());
}

bool systemCanOpenLinks() {
#if defined(__linux__) && !defined(__ANDROID__)
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "";
  while (!dirs.empty()) {
    size_t colon = dirs.find(':');
    std::string dir(dirs.substr(0, colon));
    dirs = colon == std::string_view::npos ? "" : dirs.substr(colon + 1);
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/xdg-open";
    if (access(candidate.c_str(), X_OK) == 0) return true;
  }
  return false;
#else
  return true;
#endif
}

}  // namespace ssdl
