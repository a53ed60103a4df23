// A name lookup that hangs (a resolver that never answers) must not hold up the loop when a
// fetch is dropped, nor the exit when the fetcher goes with a fetch under way. libcurl looks
// names up on a thread of its own; this test binary stands in for the system's getaddrinfo so
// that one host name hangs until the test lets it go.
#include <curl/curl.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <netdb.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>

#include "services/curl_fetcher.hpp"

namespace {

constexpr std::string_view kHangingHost = "hanging-lookup.invalid";

// The lookup of kHangingHost: it waits until opened (or, at most, kLongest), then fails.
struct Gate {
  static constexpr auto kLongest = std::chrono::seconds(10);
  std::mutex m;
  std::condition_variable cv;
  bool entered = false, open = false, returned = false;

  void hang() {
    std::unique_lock lock(m);
    entered = true;
    cv.notify_all();
    cv.wait_for(lock, kLongest, [this] { return open; });
    returned = true;
    cv.notify_all();
  }
  bool hasEntered() {
    std::lock_guard lock(m);
    return entered;
  }
  bool hasReturned() {
    std::lock_guard lock(m);
    return returned;
  }
  // Lets the lookup fail now and waits until it has.
  void release() {
    std::unique_lock lock(m);
    open = true;
    cv.notify_all();
    cv.wait_for(lock, kLongest, [this] { return returned; });
  }
};

Gate* gate = nullptr;

}  // namespace

extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints,
                           addrinfo** res) noexcept {
  if (gate && node && std::string_view(node) == kHangingHost) {
    gate->hang();
    return EAI_AGAIN;
  }
  using Real = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
  static auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "getaddrinfo"));
  return real(node, service, hints, res);
}

namespace {

using services::CurlFetcher;

struct Ending {
  const char* name;
  // Ends the fetch under way: its handle dropped, or the fetcher itself gone (the exit).
  std::function<void(std::unique_ptr<services::FetchHandle>&, std::unique_ptr<CurlFetcher>&)> end;
  friend void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }
};

class NameLookup : public testing::TestWithParam<Ending> {
 protected:
  void SetUp() override {
    const curl_version_info_data* v = curl_version_info(CURLVERSION_NOW);
    if (v->ares) GTEST_SKIP() << "this libcurl looks names up with c-ares, not getaddrinfo";
    gate = &gate_;
  }
  void TearDown() override {
    if (gate) gate_.release();
    // The lookup's thread ends on its own once getaddrinfo returns; give it that moment.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    gate = nullptr;
  }
  Gate gate_;
};

// The lookup left running runs libcurl's code: the library is then never closed (a fetcher
// that closes it at once when idle keeps it).
TEST_P(NameLookup, HangingDoesNotHoldUpTheEndOfAFetch) {
  auto fetcher = std::make_unique<CurlFetcher>(CurlFetcher::Limits{}, 0);
  bool called = false;
  auto handle = fetcher->fetch("https://" + std::string(kHangingHost) + "/promo.png",
                               [&](services::FetchResult) { called = true; });
  // Polled until the lookup starts: libcurl opens on a thread of its own first.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!gate_.hasEntered() && std::chrono::steady_clock::now() < until) {
    fetcher->poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(gate_.hasEntered()) << "the lookup never started";
  GetParam().end(handle, fetcher);
  EXPECT_FALSE(gate_.hasReturned()) << "ending the fetch waited for the name lookup";
  EXPECT_FALSE(called);
  if (fetcher) {
    fetcher->poll();
    EXPECT_TRUE(fetcher->libraryOpen()) << "closed under the lookup's thread";
    EXPECT_EQ(fetcher->msUntilPoll(), -1);
  }
}

INSTANTIATE_TEST_SUITE_P(Endings, NameLookup,
                         testing::Values(Ending{"HandleDropped",
                                                [](auto& handle, auto&) { handle.reset(); }},
                                         Ending{"FetcherDestroyed",
                                                [](auto& handle, auto& fetcher) {
                                                  fetcher.reset();
                                                  handle.reset();
                                                }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
