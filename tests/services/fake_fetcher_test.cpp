/*
 * Drives RemoteContent with a fake fetcher and a fake decoder, so a fetch ends exactly when the
 * test says so and no network is involved. load() leaves an address waiting in the fetcher;
 * succeed() or fail() answers it by that address, and the outcome is a child of the content or a
 * log line. Fetcher and harness share one journal, which fixes the order of fetches, cancels and
 * log lines.
 */
#include "support/fake_fetcher.hpp"

#include <gtest/gtest.h>

#include "platform/leaves.hpp"
#include "services/remote_content.hpp"
#include "support/harness.hpp"

namespace {

using testing_support::FakeFetcher;
using testing_support::FakeImageDecoder;
using testing_support::Harness;

class RemoteContentWithFakes : public ::testing::Test {
 protected:
  // The stage takes ownership; the returned reference is good until the element is removed and
  // retired.
  services::RemoteContent& add() {
    auto made =
        std::make_unique<services::RemoteContent>(h.rt(), services::RemoteDeps{fetcher, decoder});
    return h.rt().stage().addChild(std::move(made));
  }

  // Declared first because the fetcher is built with the harness's journal.
  Harness h{std::map<std::string, std::string>{{"lib.json", R"({"symbols": {}})"}}};
  FakeFetcher fetcher{h.journal};
  FakeImageDecoder decoder;
};

TEST_F(RemoteContentWithFakes, ShowsWhatTheTestAnswers) {
  services::RemoteContent& content = add();
  content.load("https://a.example/1.png");
  EXPECT_TRUE(fetcher.isWaiting("https://a.example/1.png"));
  // An address nobody asked for is turned down with false, and the waiting fetch stays as it was.
  EXPECT_FALSE(fetcher.succeed("https://a.example/other.png", "image 1x1"));
  // The fake decoder takes the size from the body: "image 20x10" becomes a child 20 wide and 10
  // high.
  ASSERT_TRUE(fetcher.succeed("https://a.example/1.png", "image 20x10"));
  ASSERT_EQ(content.numChildren(), 1u);
  EXPECT_EQ(content.childAt(0)->localContentBounds().w, 20);
  EXPECT_EQ(content.childAt(0)->localContentBounds().h, 10);

  content.load("https://a.example/2.png");
  ASSERT_TRUE(fetcher.fail("https://a.example/2.png", "HTTP 404"));
  EXPECT_EQ(content.numChildren(), 0u);
  // No cancel entry appears, since the first fetch had already ended when the second load came.
  EXPECT_EQ(h.journal.entries, (std::vector<std::string>{
                                   "fetch https://a.example/1.png", "fetch https://a.example/2.png",
                                   "log remote content: https://a.example/2.png: HTTP 404"}));
}

TEST_F(RemoteContentWithFakes, ANewLoadOrRetiringCancelsTheWaitingFetch) {
  services::RemoteContent& content = add();
  content.load("https://a.example/1.png");
  content.load("https://a.example/2.png");
  h.rt().retire(h.rt().stage().removeChild(content));
  EXPECT_EQ(fetcher.waiting(), 0u);
  EXPECT_EQ(h.journal.entries, (std::vector<std::string>{
                                   "fetch https://a.example/1.png",
                                   "fetch.cancel https://a.example/1.png",
                                   "fetch https://a.example/2.png",
                                   "fetch.cancel https://a.example/2.png",
                               }));
}

}  // namespace
