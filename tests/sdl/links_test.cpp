#include "platform/sdl/links.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

struct LinkCase {
  // A std::string, so that a row can hold a NUL: the one built with length 21 is the 20 characters
  // of the address plus the NUL. As a C string it would end before the NUL and pass as openable.
  std::string url;
  bool openable;
};

TEST(Links, OnlyHttpsAddressesWithAHostAndNoSpacesOrControls) {
  const LinkCase cases[] = {
      {"https://example.com", true},
      {"https://example.com/privacy?lang=en#top", true},
      {"HTTPS://Example.com/", true},
      {"hTtPs://example.com:8443/path", true},
      {"http://example.com", false},
      {"ftp://example.com", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"market://details?id=x", false},
      {" https://example.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/\tx", false},
      {std::string("https://example.com/\n--flag"), false},
      {std::string("https://example.com/\x7f"), false},
      {std::string("https://example.com/\0x", 21), false},
      {"https://", false},
      {"https:///path", false},
      {"https://:443/", false},
      {"https:example.com", false},
      {"", false},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_EQ(ssdl::isOpenableLink(c.url, why), c.openable) << "\"" << c.url << "\"";
    if (!c.openable) {
      // A refusal must come with a reason.
      EXPECT_FALSE(why.empty()) << c.url;
    }
  }
}

TEST(Links, HeadlessLogsInsteadOfOpeningAndRefusalsAreLogged) {
  rt::MemoryLog log;
  ssdl::SdlLinkOpener links(log, /*headless=*/true);
  links.open("https://example.com/more");
  links.open("http://example.com/\nx");
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0], "link: https://example.com/more");
  // The newline is logged as the text \x0a, so an address cannot start a log line of its own.
  EXPECT_EQ(log.lines()[1], "link refused (not an https address): http://example.com/\\x0ax");
}

// A window's link goes to the system's opener and is logged; without an opener that is said.
TEST(Links, AWindowLogsThePageItOpensAndWhenNothingCanOpenIt) {
  // The process id keeps test runs going on at the same time out of each other's directory.
  std::string dir = testing::TempDir() + "/links-opener-" + std::to_string(getpid());
  std::string opened = dir + "/opened.txt";
  std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str());
  // The temporary stream closes at the end of this statement, so the script is complete before it
  // is run. It writes only its first argument, so an address split into several would come out
  // short.
  std::ofstream(dir + "/xdg-open") << "#!/bin/sh\nprintf '%s' \"$1\" > '" << opened << "'\n";
  std::system(("chmod +x '" + dir + "/xdg-open'").c_str());
  // Copied before the loop replaces PATH. The shell commands above also need the old PATH to find
  // rm, mkdir and chmod.
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";

  struct Case {
    std::string path;
    std::string logged;
    bool opens;
  };
  const Case cases[] = {
      {dir, "link: opening https://example.com/more", true},
      {dir + "/none",
       "link: could not open https://example.com/more: no xdg-open on the PATH to open it with",
       false},
  };
  for (const Case& c : cases) {
    setenv("PATH", c.path.c_str(), 1);
    rt::MemoryLog log;
    ssdl::SdlLinkOpener links(log, /*headless=*/false);
    links.open("https://example.com/more");
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines()[0], c.logged);
    if (c.opens) {
      std::string got;
      // The opener's file may appear after open returns, so this polls up to 200 times, 10 ms
      // apart, about two seconds at most.
      for (int i = 0; i < 200 && got.empty(); ++i) {
        std::ifstream in(opened);
        std::getline(in, got);
        if (got.empty()) SDL_Delay(10);
      }
      EXPECT_EQ(got, "https://example.com/more") << "the opener had the address as one argument";
    }
  }
  setenv("PATH", oldPath.c_str(), 1);
}

}  // namespace
