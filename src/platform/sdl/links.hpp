#pragma once

#include <string>
#include <string_view>

#include "platform/log.hpp"
#include "platform/services.hpp"

namespace ssdl {

// Whether an address may go to the system's browser: https only (scheme matched without
// regard to case), a host after it, and no spaces or control characters anywhere. On a
// refusal, `why` says what is wrong.
bool isOpenableLink(std::string_view url, std::string& why);

// Whether the system has a way to open pages: on a Linux desktop, xdg-open on the PATH.
bool systemCanOpenLinks();

// Opens https addresses with SDL_OpenURL, logging "link: opening <url>" or why it could not,
// and refuses everything else with a log line. In a headless run nothing is opened: the
// address is logged as "link: <url>".
class SdlLinkOpener final : public rt::LinkOpener {
 public:
  SdlLinkOpener(rt::Log& log, bool headless) : log_(log), headless_(headless) {}
  void open(std::string_view url) override;

 private:
  rt::Log& log_;
  bool headless_;
};

}  // namespace ssdl
