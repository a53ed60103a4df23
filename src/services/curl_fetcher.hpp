#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "services/remote_content.hpp"

namespace services {

// Fetches over HTTPS with libcurl's multi interface, driven by the app's loop: no threads.
// Call poll() from the loop whenever msUntilPoll() has elapsed; callbacks run inside poll().
//
// Only https is fetched, and redirects are followed only to https. Plain http is allowed to
// loopback hosts alone (127.0.0.0/8, ::1, localhost), for tests and local work. Certificates
// and host names are verified; an HTTP status of 400 or more, a body over the size cap, a
// stalled or slow transfer all fail with one line of error.
class CurlFetcher final : public ContentFetcher {
 public:
  struct Limits {
    size_t maxBytes = 2 * 1024 * 1024;
    int64_t connectTimeoutMs = 10'000;
    int64_t totalTimeoutMs = 30'000;
    // Slower than this many bytes a second for that long is a failure.
    long lowSpeedBytesPerSecond = 64;
    long lowSpeedSeconds = 15;
    long maxRedirects = 5;
  };

  CurlFetcher();
  explicit CurlFetcher(Limits limits);
  ~CurlFetcher() override;
  CurlFetcher(const CurlFetcher&) = delete;
  CurlFetcher& operator=(const CurlFetcher&) = delete;

  std::unique_ptr<FetchHandle> fetch(std::string url,
                                     std::function<void(FetchResult)> done) override;

  // Moves the transfers on and runs the callbacks of those that ended.
  void poll();
  // How long the loop may wait before the next poll(): 0 for now, -1 when nothing is under way.
  int64_t msUntilPoll() const;
  // Fetches whose callback has yet to run.
  size_t pending() const;

 private:
  struct Impl;
  struct Transfer;
  class Handle;
  std::shared_ptr<Impl> impl_;
};

}  // namespace services
