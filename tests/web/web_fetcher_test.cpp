#include "services/web/web_fetcher.hpp"

#include <emscripten.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using services::FetchResult;
using services::WebFetcher;

// The loopback server of loopback_server.js.
std::string server() {
  const char* at = std::getenv("SS_TEST_SERVER");
  return at ? at : "";
}

WebFetcher::Limits small() {
  WebFetcher::Limits l;
  l.maxBytes = 1024;
  l.lowSpeedSeconds = 1;
  return l;
}

// Lets the browser's side (node's event loop) run, polling as the game's loop would, until
// `done` or a few seconds have passed.
template <class Done>
void pollUntil(WebFetcher& fetcher, Done done) {
  for (int i = 0; i < 1000 && !done(); ++i) {
    emscripten_sleep(5);
    fetcher.poll();
  }
}

std::optional<FetchResult> fetchOne(WebFetcher& fetcher, const std::string& url) {
  std::optional<FetchResult> got;
  auto handle = fetcher.fetch(url, [&](FetchResult r) { got = std::move(r); });
  pollUntil(fetcher, [&] { return got.has_value(); });
  return got;
}

TEST(WebFetcher, AnswersEachKindOfAddressAndResponseWithOneLine) {
  ASSERT_FALSE(server().empty());
  struct Case {
    std::string url;
    bool ok;
    std::string bodyOrError;  // the body, or the start of the error
  };
  const Case cases[] = {
      {server() + "/picture.png", true, std::string("\x89PNG\0\xff", 6)},
      {server() + "/untyped", true, "bytes"},
      {"ftp://127.0.0.1/picture.png", false, "refused: only https addresses are fetched"},
      {"http://example.com/picture.png", false, "refused: plain http is fetched only from"},
      {"http://127.example.com/picture.png", false, "refused: plain http is fetched only from"},
      {"HTTP://LOCALHOST:1/picture.png", false, "network error"},  // admitted, nobody there
      {"not an address", false, "not a valid address"},
      {server() + "/missing.png", false, "HTTP 404"},
      {server() + "/page.html", false, "refused: not an image but text/html"},
      {server() + "/declared-large.png", false, "too large: over 1024 bytes"},
      {server() + "/streamed-large.png", false, "too large: over 1024 bytes"},
      {server() + "/stalls.png", false, "timed out: nothing arrived for 1000 ms"},
      {server() + "/to-plain.png", false, "redirect refused: http is not https"},
  };
  WebFetcher fetcher(small());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::optional<FetchResult> got = fetchOne(fetcher, c.url);
    ASSERT_TRUE(got.has_value()) << "no answer";
    EXPECT_EQ(got->ok, c.ok) << got->error;
    if (c.ok) {
      EXPECT_EQ(got->body, c.bodyOrError);
    } else {
      EXPECT_EQ(got->error.rfind(c.bodyOrError, 0), 0u) << got->error;
    }
  }
  EXPECT_EQ(fetcher.pending(), 0u);
  EXPECT_EQ(fetcher.msUntilPoll(), -1);
}

TEST(WebFetcher, AnswersOnlyInsidePoll) {
  WebFetcher fetcher(small());
  bool answered = false;
  auto refused = fetcher.fetch("ftp://127.0.0.1/x.png", [&](FetchResult) { answered = true; });
  EXPECT_FALSE(answered) << "a refusal too waits for the loop's poll";
  EXPECT_EQ(fetcher.msUntilPoll(), 0);
  fetcher.poll();
  EXPECT_TRUE(answered);
}

// A fetch dropped while the browser still works on it is never answered, and what the
// browser hands back later lands nowhere: the fetcher goes on fetching as before.
TEST(WebFetcher, AFetchDroppedInFlightIsNeverAnswered) {
  WebFetcher fetcher(small());
  int answers = 0;
  auto stalled = fetcher.fetch(server() + "/stalls.png", [&](FetchResult) { ++answers; });
  auto arriving = fetcher.fetch(server() + "/streamed-large.png", [&](FetchResult) { ++answers; });
  emscripten_sleep(20);
  stalled.reset();
  arriving.reset();
  EXPECT_EQ(fetcher.pending(), 0u);
  std::optional<FetchResult> later;
  auto next = fetcher.fetch(server() + "/picture.png", [&](FetchResult r) { later = r; });
  pollUntil(fetcher, [&] { return later.has_value(); });
  for (int i = 0; i < 250; ++i) {  // past the stall time, should the dropped ones still run
    emscripten_sleep(5);
    fetcher.poll();
  }
  EXPECT_EQ(answers, 0);
  ASSERT_TRUE(later.has_value());
  EXPECT_TRUE(later->ok) << later->error;
}

// One answer's callback drops the handle of another that has arrived in the same poll.
TEST(WebFetcher, ACallbackMayDropAnotherFetchAnsweredInTheSamePoll) {
  WebFetcher fetcher(small());
  std::unique_ptr<services::FetchHandle> second;
  int firstAnswers = 0, secondAnswers = 0;
  auto first = fetcher.fetch("ftp://a/b.png", [&](FetchResult) {
    ++firstAnswers;
    second.reset();
  });
  second = fetcher.fetch("ftp://c/d.png", [&](FetchResult) { ++secondAnswers; });
  fetcher.poll();
  EXPECT_EQ(firstAnswers, 1);
  EXPECT_EQ(secondAnswers, 0);
}

TEST(WebFetcher, GoingAwayWithFetchesInFlightAnswersNone) {
  int answers = 0;
  std::unique_ptr<services::FetchHandle> handle;
  {
    WebFetcher fetcher(small());
    handle = fetcher.fetch(server() + "/picture.png", [&](FetchResult) { ++answers; });
  }
  emscripten_sleep(100);  // the browser's answer, had it not been aborted, comes meanwhile
  handle.reset();         // a handle that outlives its fetcher is harmless
  EXPECT_EQ(answers, 0);
}

}  // namespace

// A main of its own: after the waits (asyncify) the value main returns no longer reaches the
// exit status, so the result leaves through emscripten_force_exit.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();
  emscripten_force_exit(result);
  return result;
}
