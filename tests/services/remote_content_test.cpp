/*
 * Runs RemoteContent with the real libcurl fetcher, the SDL decoder and an HTTP server in the same
 * process. The server and the fetcher advance only when called, so runUntil() pumps one and polls
 * the other until a condition holds or time runs out, and a load shows its outcome only after such
 * a loop. The cases cover the picture shown, the single log line of a failed load, addresses
 * refused before connecting, and elements that end in mid-fetch. Those about opening and closing
 * libcurl call the fetcher directly, without a RemoteContent.
 */
#include "services/remote_content.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "loopback_server.hpp"
#include "platform/leaves.hpp"
#include "services/curl_fetcher.hpp"
#include "services/sdl/sdl_image_decoder.hpp"
#include "support/harness.hpp"
#include "test_files.hpp"

namespace {

using services::CurlFetcher;
using services::RemoteContent;
using testing_support::Harness;
using testing_support::LoopbackServer;
using testing_support::serviceFixture;

// A library without symbols: the harness is given one, but these tests place nothing from it.
const std::map<std::string, std::string> kNoArt = {{"lib.json", R"({"symbols": {}})"}};

class RemoteContentTest : public ::testing::Test {
 protected:
  // libcurl is closed as soon as no fetch is under way: each case opens and closes it.
  static constexpr int64_t kCloseAtOnce = 0;
  // Has to run before element(), which hands the current fetcher to the content it makes.
  void useLimits(CurlFetcher::Limits limits) {
    fetcher = std::make_unique<CurlFetcher>(limits, kCloseAtOnce);
  }

  // Made on first use, so that a test can change the limits before. The stage owns the element,
  // and content is a bare pointer that must not be used once the element has been removed and
  // destroyed.
  RemoteContent& element() {
    if (!content) {
      auto made = std::make_unique<RemoteContent>(h.rt(), services::RemoteDeps{*fetcher, decoder});
      content = &h.rt().stage().addChild(std::move(made));
    }
    return *content;
  }

  // Runs the loop (fetcher and server) until `done` or a few seconds have passed.
  void runUntil(const std::function<bool()>& done, int maxMs = 5000) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    // The condition is tested first, so one that already holds costs no step. Running out of time
    // is not reported here: the expectations after the call have to notice it.
    while (!done() && std::chrono::steady_clock::now() < until) {
      server.pump();
      fetcher->poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  void runUntilIdle() {
    runUntil([&] { return fetcher->pending() == 0; });
  }
  // The condition never holds, so the loop runs for the full time; this serves to show that
  // nothing more happens.
  void runFor(int ms) {
    runUntil([] { return false; }, ms);
  }

  std::vector<std::string> logLines() const { return h.journal.only("log "); }

  Harness h{kNoArt};
  LoopbackServer server;
  // Declared after the harness and so destroyed before it, when the stage may still own a content.
  // A fetch handle may outlive its fetcher, as the orphan further down shows.
  std::unique_ptr<CurlFetcher> fetcher =
      std::make_unique<CurlFetcher>(CurlFetcher::Limits{}, kCloseAtOnce);
  services::SdlImageDecoder decoder;
  RemoteContent* content = nullptr;
};

TEST_F(RemoteContentTest, ShowsAFetchedImageAsOneBitmapOfItsSize) {
  server.route("/good.png", {LoopbackServer::response(200, serviceFixture("good.png"))});
  element().load(server.url("/good.png"));
  // load() only starts the fetch; even a picture from this machine needs polling before it
  // appears.
  EXPECT_EQ(content->numChildren(), 0u);
  runUntilIdle();

  ASSERT_EQ(content->numChildren(), 1u);
  auto* bitmap = dynamic_cast<rt::BitmapLeaf*>(content->childAt(0));
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->localContentBounds().w, 3);
  EXPECT_EQ(bitmap->localContentBounds().h, 2);
  EXPECT_TRUE(logLines().empty());
  EXPECT_TRUE(content->pointerTransparent());
  // -1 means that no further poll is wanted: the fetch has ended and libcurl is closed already.
  EXPECT_EQ(fetcher->msUntilPoll(), -1);
}

TEST_F(RemoteContentTest, APictureLargerThanTheSlotIsCutToIt) {
  server.route("/good.png", {LoopbackServer::response(200, serviceFixture("good.png"))});
  // Smaller than the 3 by 2 picture both ways, so a column and a row have to go.
  element().setSlot(2, 1);
  content->load(server.url("/good.png"));
  runUntilIdle();
  ASSERT_EQ(content->numChildren(), 1u);
  auto* bitmap = dynamic_cast<rt::BitmapLeaf*>(content->childAt(0));
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->localContentBounds().w, 2);
  EXPECT_EQ(bitmap->localContentBounds().h, 1);
  rt::DrawList list;
  // The bounds alone could be right over uncut pixels, so the leaf is drawn into a list to get at
  // the image it really shows.
  bitmap->appendContent(list, rt::Affine{}, 1);
  ASSERT_EQ(list.size(), 1u);
  const rt::Image& shown = *list[0].image;
  // 2 * 1 pixels of 4 bytes make 8, where the whole picture has 24: the data itself was cut.
  ASSERT_EQ(shown.rgba.size(), 2u * 1 * 4);
  EXPECT_EQ(std::vector<int>(shown.rgba.begin(), shown.rgba.begin() + 4),
            (std::vector<int>{255, 0, 0, 255}))
      << "the top-left pixel, red";
}

TEST_F(RemoteContentTest, PointerPassesThroughTheContentToTheControlBeneath) {
  server.route("/good.png", {LoopbackServer::response(200, serviceFixture("good.png"))});
  // An opaque white control of the picture's own size, 3 * 2 * 4 = 24 bytes.
  auto button = std::make_unique<rt::BitmapLeaf>(
      h.rt(), std::make_shared<rt::Image>(rt::Image{3, 2, std::vector<uint8_t>(24, 255)}));
  auto holder = std::make_unique<rt::DisplayObject>(h.rt());
  holder->addChild(std::move(button));
  rt::DisplayObject& control = h.rt().stage().addChild(std::move(holder));
  int clicks = 0;
  control.on(rt::events::click, "test", [&](rt::Event&) { ++clicks; });
  // element() adds the content to the stage after the control, so it lies on top, and the click at
  // (1, 1) falls within both.
  element().load(server.url("/good.png"));
  runUntilIdle();
  ASSERT_EQ(content->numChildren(), 1u);

  h.click(1, 1);
  EXPECT_EQ(clicks, 1);
}

struct FailureCase {
  const char* name;
  std::string path;
  LoopbackServer::Reply reply;
  std::string expected;  // in the log line
  // Only the stalling case shortens this, to reach the limit quickly.
  int64_t totalTimeoutMs = 10'000;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

// 3,145,728 bytes, which is over the fetcher's cap with its default limits.
std::string bigBody() {
  return std::string(3 * 1024 * 1024, 'x');
}

class RemoteContentFailure : public RemoteContentTest,
                             public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RemoteContentFailure, ShowsNothingAndLogsOneLine) {
  const FailureCase& c = GetParam();
  CurlFetcher::Limits limits;
  limits.connectTimeoutMs = 1000;
  limits.totalTimeoutMs = c.totalTimeoutMs;
  useLimits(limits);
  std::string png = serviceFixture("good.png");
  // Served in each case, so that a redirect wrongly followed would show a picture and fail the
  // test.
  server.route("/good.png", {LoopbackServer::response(200, png)});
  LoopbackServer::Reply reply = c.reply;
  // The target holds the server's port, which is not known when the list of cases is built, so
  // this reply is made here.
  if (c.path == "/redirect")
    reply.bytes =
        LoopbackServer::response(302, "", true, "Location: " + server.url("/good.png") + "\r\n");
  server.route(c.path, reply);
  std::string url = server.url(c.path);

  element().load(url);
  runUntilIdle();

  EXPECT_EQ(content->numChildren(), 0u);
  auto lines = logLines();
  ASSERT_EQ(lines.size(), 1u);
  // rfind from position 0 can match only at the start, so the line must open with the address that
  // was asked for.
  EXPECT_EQ(lines[0].rfind("log remote content: " + url + ": ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(c.expected), std::string::npos) << lines[0];
  // A reason may speak of a redirect only where the server sent one, which guards the case whose
  // answer is not HTTP.
  if (c.path != "/redirect") {
    EXPECT_EQ(lines[0].find("redirect"), std::string::npos) << lines[0];
  }
  // The redirect target is never asked for.
  for (const auto& r : server.requests()) EXPECT_NE(r, "/good.png");
}

// The first half still holds the PNG signature, so the bytes are taken for an image and fail only
// in decoding.
std::string truncatedPng() {
  std::string png = serviceFixture("good.png");
  return png.substr(0, png.size() / 2);
}

// Built in a function, one case at a time: GCC 12 at -O3 takes the replies of a braced list
// of these for uninitialised (a false -Wmaybe-uninitialized).
std::vector<FailureCase> failureCases() {
  std::vector<FailureCase> cases;
  auto add = [&](const char* name, std::string path, LoopbackServer::Reply reply,
                 std::string expected, int64_t totalTimeoutMs = 10'000) {
    cases.push_back({name, std::move(path), std::move(reply), std::move(expected), totalTimeoutMs});
  };
  add("NotFound", "/missing.png", {LoopbackServer::response(404, "gone")}, "HTTP 404");
  add("ServerError", "/broken", {LoopbackServer::response(500, "")}, "HTTP 500");
  add("NotAnImage", "/page.html", {LoopbackServer::response(200, "<html>hello</html>")},
      "not an image");
  add("TruncatedImage", "/cut.png", {LoopbackServer::response(200, truncatedPng())},
      "corrupt image");
  // This reply states no length, so only counting the bytes as they arrive can reveal the excess;
  // the next one declares its size up front.
  add("OverTheCapWithoutLength", "/big", {LoopbackServer::response(200, bigBody(), false)},
      "too large");
  add("OverTheCapWithLength", "/big-declared", {LoopbackServer::response(200, bigBody())},
      "too large");
  // The connection itself succeeds, so it is the total limit of 300 ms that ends this fetch, not
  // the one for connecting.
  add("Stalls", "/stall", {.bytes = "", .stall = true}, "timed out", 300);
  // The reply is left empty because the test fills it in.
  add("RedirectToPlainHttp", "/redirect", {}, "redirect refused");
  // Refused by curl with the code a refused redirect has; no redirect came.
  add("AnswerThatIsNotHttp", "/not-http", {"SSH-2.0-OpenSSH_9.2\r\n"}, "not HTTP");
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, RemoteContentFailure, ::testing::ValuesIn(failureCases()),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
  const char* name;
  std::string url;  // "{port}" stands for the test server's port
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.url;
}

class RemoteContentRefused : public RemoteContentTest,
                             public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RemoteContentRefused, WithoutAnyConnection) {
  // A real picture stands ready, so an address on this port wrongly let through would connect and
  // show it.
  server.route("/good.png", {LoopbackServer::response(200, serviceFixture("good.png"))});
  std::string url = GetParam().url;
  if (auto at = url.find("{port}"); at != std::string::npos)
    url.replace(at, 6, std::to_string(server.port()));

  element().load(url);
  // Refused at the next poll once libcurl (which reads the address) is open.
  EXPECT_GE(fetcher->msUntilPoll(), 0);
  EXPECT_LE(fetcher->msUntilPoll(), 5);
  // The outcome must arrive from a later poll, so that the caller of load() is never called back
  // from within it.
  EXPECT_TRUE(logLines().empty()) << "reported inside load()";
  runUntilIdle();
  // Runs on for a while after the refusal, so that a late connection or a second log line would
  // still be seen.
  runFor(50);

  EXPECT_EQ(server.connections(), 0);
  EXPECT_EQ(content->numChildren(), 0u);
  auto lines = logLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("refused"), std::string::npos) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteContentRefused,
    ::testing::Values(RefusedCase{"Ftp", "ftp://127.0.0.1:{port}/good.png"},
                      RefusedCase{"File", "file:///etc/passwd"},
                      // Reaches this machine, but is not a loopback address.
                      RefusedCase{"HttpToAnyAddress", "http://0.0.0.0:{port}/good.png"},
                      RefusedCase{"HttpToMappedLoopback", "http://[::ffff:127.0.0.1]:{port}/"},
                      RefusedCase{"HttpToOtherHost", "http://192.0.2.1/good.png"},
                      RefusedCase{"HttpWithLoopbackUser", "http://127.0.0.1@192.0.2.1/good.png"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteContentTest, AnAddressThatIsNotOneIsReported) {
  // Only the number of log lines is checked, not the wording, which does not come from the address
  // rules alone.
  element().load("not a url");
  runUntilIdle();
  EXPECT_EQ(content->numChildren(), 0u);
  EXPECT_EQ(logLines().size(), 1u);
}

// The element can be retired between ticks, retired from within a timer's callback, or destroyed
// without being retired at all.
enum class Ending { RetiredNow, RetiredDuringDispatch, Destroyed };

class RemoteContentEnding : public RemoteContentTest,
                            public ::testing::WithParamInterface<Ending> {};

TEST_P(RemoteContentEnding, BeforeTheFetchEndsCancelsIt) {
  server.route("/slow.png", {.bytes = "", .stall = true});
  element().load(server.url("/slow.png"));
  // Waits until the server has read the request, so that the fetch is cut off with its connection
  // open and not before it connects.
  runUntil([&] { return !server.requests().empty(); });
  ASSERT_EQ(server.requests().size(), 1u);

  RemoteContent* gone = content;
  // Cleared before the switch, since the element does not outlive it and the fixture must not keep
  // a dangling pointer.
  content = nullptr;
  switch (GetParam()) {
    case Ending::RetiredNow:
      h.rt().retire(h.rt().stage().removeChild(*gone));
      break;
    case Ending::RetiredDuringDispatch:
      // A delay of 0 lets the timer fire in the tick below, so the element is retired while the
      // runtime is dispatching.
      h.rt().startUnscopedTimer(0, [&] { h.rt().retire(h.rt().stage().removeChild(*gone)); });
      h.tick();
      break;
    case Ending::Destroyed:
      // removeChild returns the owning pointer, and resetting it destroys the element on the spot:
      // the destructor alone has to cancel the fetch.
      h.rt().stage().removeChild(*gone).reset();
      break;
  }
  EXPECT_EQ(fetcher->pending(), 0u);
  EXPECT_EQ(fetcher->msUntilPoll(), 0) << "libcurl is to be closed";
  // The server learns of the close only by reading, so it has to be pumped; the same loop polls
  // the fetcher, which closes libcurl.
  runUntil([&] { return server.abandoned() == 1; }, 2000);

  EXPECT_EQ(server.abandoned(), 1) << "the connection was left open";
  EXPECT_FALSE(fetcher->libraryOpen());
  EXPECT_EQ(fetcher->msUntilPoll(), -1);
  EXPECT_EQ(h.rt().stage().numChildren(), 0u);
  EXPECT_TRUE(logLines().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, RemoteContentEnding,
                         ::testing::Values(Ending::RetiredNow, Ending::RetiredDuringDispatch,
                                           Ending::Destroyed),
                         [](const auto& info) {
                           switch (info.param) {
                             case Ending::RetiredNow:
                               return "RetiredNow";
                             case Ending::RetiredDuringDispatch:
                               return "RetiredDuringDispatch";
                             case Ending::Destroyed:
                               break;
                           }
                           // Destroyed leaves the switch and ends here, so that the function
                           // returns a name on every path.
                           return "Destroyed";
                         });

// libcurl is closed once no fetch is under way, and opened again by the next one: a fetch
// asked for by the callback of the last one keeps it open, and one asked for after the close
// works as the first did.
TEST_F(RemoteContentTest, LibcurlClosesWhenIdleAndOpensAgainForTheNextFetch) {
  server.route("/good.png", {LoopbackServer::response(200, serviceFixture("good.png"))});
  std::string url = server.url("/good.png");
  std::vector<bool> results;
  std::unique_ptr<services::FetchHandle> first, second;
  // The handle has to be kept by the caller, since dropping it cancels the fetch.
  auto fetchNow = [&] {
    return fetcher->fetch(url, [&](services::FetchResult r) { results.push_back(r.ok); });
  };
  EXPECT_FALSE(fetcher->libraryOpen()) << "opened before any fetch";
  first = fetcher->fetch(url, [&](services::FetchResult r) {
    results.push_back(r.ok);
    second = fetchNow();  // the library would be closed as this poll ends
  });
  EXPECT_TRUE(fetcher->libraryOpen());
  runUntil([&] { return results.size() == 2; });
  // The second result shows that the library stayed open for the fetch started in the callback;
  // only after that one is it closed.
  ASSERT_EQ(results, (std::vector<bool>{true, true}));
  EXPECT_FALSE(fetcher->libraryOpen());
  EXPECT_EQ(fetcher->msUntilPoll(), -1);

  first = fetchNow();
  // Waits for the third entry, as the two earlier results are still in the list.
  runUntil([&] { return results.size() == 3; });
  ASSERT_EQ(results.size(), 3u);
  EXPECT_TRUE(results[2]) << "a fetch after the close";
  EXPECT_FALSE(fetcher->libraryOpen());

  // Kept open for a while (the game's fetcher): one wake-up to close it, then none.
  fetcher = std::make_unique<CurlFetcher>(CurlFetcher::Limits{}, 60'000);
  first = fetchNow();
  runUntil([&] { return results.size() == 4; });
  EXPECT_TRUE(fetcher->libraryOpen());
  // Only moments of the 60 seconds have passed, so the wait is just under 60,000; the lower bound
  // leaves a slow machine ten seconds.
  int64_t wait = fetcher->msUntilPoll();
  EXPECT_GT(wait, 50'000);
  EXPECT_LE(wait, 60'000);
}

// libcurl opens on a thread of its own: fetches asked for meanwhile wait and then run, one
// dropped meanwhile never runs and leaves it to close, and a fetcher destroyed meanwhile
// waits for it and closes it.
TEST_F(RemoteContentTest, FetchesAskedForWhileLibcurlOpensRunOnceItIs) {
  server.route("/good.png", {LoopbackServer::response(200, serviceFixture("good.png"))});
  std::string url = server.url("/good.png");
  std::vector<bool> results;
  auto fetchNow = [&] {
    return fetcher->fetch(url, [&](services::FetchResult r) { results.push_back(r.ok); });
  };
  // Both are asked for before the first poll, so both are still pending and the library counts as
  // open while it is being opened.
  auto first = fetchNow(), second = fetchNow();
  EXPECT_TRUE(fetcher->libraryOpen()) << "being opened";
  EXPECT_EQ(fetcher->pending(), 2u);
  runUntil([&] { return results.size() == 2; });
  EXPECT_EQ(results, (std::vector<bool>{true, true}));
  EXPECT_EQ(server.requests().size(), 2u);

  // The library must be closed first, so that the next fetch starts a new opening.
  runUntil([&] { return !fetcher->libraryOpen(); });
  auto dropped = fetchNow();
  // No poll has come in between, so the fetch goes before it could start, and its callback is
  // never called.
  dropped.reset();
  EXPECT_EQ(fetcher->pending(), 0u);
  EXPECT_GE(fetcher->msUntilPoll(), 0) << "to take the library in, and close it";
  runUntil([&] { return !fetcher->libraryOpen(); });
  EXPECT_FALSE(fetcher->libraryOpen());
  EXPECT_EQ(results.size(), 2u);
  EXPECT_EQ(server.requests().size(), 2u);

  auto orphan = fetchNow();
  // The new fetcher is built first, and the assignment then destroys the old one with its library
  // still opening and a fetch waiting.
  fetcher = std::make_unique<CurlFetcher>(CurlFetcher::Limits{}, kCloseAtOnce);
  orphan.reset();  // its fetcher is gone: nothing to cancel
  // Destroying the fetcher does not call the callback of the fetch that was waiting.
  EXPECT_EQ(results.size(), 2u);
}

TEST_F(RemoteContentTest, ALoadReplacesWhatWasShownAndWhatWasOnItsWay) {
  server.route("/good.png", {LoopbackServer::response(200, serviceFixture("good.png"))});
  server.route("/slow.png", {.bytes = "", .stall = true});
  element().load(server.url("/good.png"));
  runUntilIdle();
  ASSERT_EQ(content->numChildren(), 1u);

  content->load(server.url("/slow.png"));
  // The old picture goes as soon as a load begins, not when its successor arrives.
  EXPECT_EQ(content->numChildren(), 0u);
  // The stalled address would never be answered, so if its fetch were not cancelled here, it would
  // keep the loop below running.
  content->load(server.url("/good.png"));
  runUntilIdle();
  EXPECT_EQ(content->numChildren(), 1u);
  // A replaced fetch ends in silence: being cancelled is not a failure to log.
  EXPECT_TRUE(logLines().empty());
}

}  // namespace
