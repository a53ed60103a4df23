/*
 * Checks the rules that decide which addresses, redirects and content types a fetch may use. Each
 * rule turns plain strings into a refusal: an empty result means admitted, and other text is the
 * reason. The tables look only at whether it is empty, and separate checks fix the exact wording.
 */
#include "services/fetch_policy.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Both fetchers (libcurl's and the browser's) admit addresses and responses by these rules.
TEST(FetchPolicy, AdmitsHttpsAndPlainHttpFromThisMachineOnly) {
  struct Case {
    std::string scheme, host;
    bool admitted;
  };
  // The near misses matter here: 127.0.0.1.example.com only begins like a loopback address,
  // 127.0.0 has three parts, 256 does not fit in a byte, and the leading zero of 0127 is read as
  // octal by some parsers.
  const Case cases[] = {
      {"https", "www.example.com", true},
      {"HTTPS", "example.com", true},
      {"http", "127.0.0.1", true},
      {"http", "127.255.0.9", true},
      {"http", "localhost", true},
      {"http", "LocalHost", true},
      {"http", "[::1]", true},
      {"http", "example.com", false},
      {"http", "127.example.com", false},
      {"http", "127.0.0.1.example.com", false},
      {"http", "127.0.0", false},
      {"http", "127.0.0.256", false},
      {"http", "128.0.0.1", false},
      {"http", "0127.0.0.1", false},
      {"ftp", "127.0.0.1", false},
      {"file", "", false},
      {"javascript", "", false},
      {"", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scheme + "://" + c.host);
    EXPECT_EQ(services::addressRefusal(c.scheme, c.host).empty(), c.admitted);
  }
  EXPECT_EQ(services::addressRefusal("gopher", "x"), "refused: only https addresses are fetched");
  EXPECT_EQ(services::addressRefusal("http", "x"),
            "refused: plain http is fetched only from this machine; use https");
}

TEST(FetchPolicy, FollowsRedirectsToHttpsAndTakesImagesOnly) {
  EXPECT_EQ(services::redirectRefusal("https"), "");
  // This rule is given no host, so it is stricter than the one for first addresses: a redirect to
  // plain http is refused even when it leads to this machine.
  EXPECT_EQ(services::redirectRefusal("http"), "redirect refused: http is not https");
  struct Case {
    std::string type;
    bool admitted;
  };
  const Case cases[] = {
      {"", true},
      {"image/png", true},
      {"IMAGE/JPEG; q=1", true},
      {" image/jpeg", true},
      {"text/html", false},
      {"application/octet-stream", false},
      {"imagex/png", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(services::contentTypeRefusal(c.type).empty(), c.admitted);
  }
  // The carriage return and the line feed each become a space, hence the two spaces, so a header
  // value cannot break the message into several lines.
  EXPECT_EQ(services::contentTypeRefusal("text/html\r\nX: y"),
            "refused: not an image but text/html  X: y");
}

}  // namespace
