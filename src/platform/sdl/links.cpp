#include "platform/sdl/links.hpp"

#include <SDL.h>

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
  // once; it reports success even when nothing could open it, so there is nothing to check.
  if (SDL_OpenURL(address.c_str()) != 0)
    log_.line("link: could not open " + address + ": " + SDL_GetError());
}

}  // namespace ssdl
