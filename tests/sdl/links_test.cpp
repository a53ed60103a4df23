#include "platform/sdl/links.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LinkCase {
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
  EXPECT_EQ(log.lines()[1], "link refused (not an https address): http://example.com/\\x0ax");
}

}  // namespace
