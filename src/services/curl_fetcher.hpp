#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "services/fetch_policy.hpp"
#include "services/remote_content.hpp"

namespace services {

// Fetches over HTTPS with libcurl's multi interface, driven by the app's loop (libcurl is
// opened on a thread of its own, and transfers asked for meanwhile wait for it). Call poll()
// from the loop whenever msUntilPoll() has elapsed; callbacks run inside poll().
//
// The addresses, redirects and responses fetch_policy.hpp admits (https; plain http to loopback
// hosts alone, for tests and local work; images). Certificates and host names are verified;
// an HTTP status of 400 or more, a body over the size cap, a stalled or slow transfer all fail
// with one line of error.
class CurlFetcher final : public ContentFetcher {
 public:
  using Limits = FetchLimits;

  // libcurl is opened by a fetch and closed once none has been under way for this long
  // (its libraries hold megabytes; fetches come minutes apart); negative: kept open.
  static constexpr int64_t kCloseAfterIdleMs = 1000;

  explicit CurlFetcher(Limits limits = {}, int64_t closeAfterIdleMs = kCloseAfterIdleMs);
  ~CurlFetcher() override;
  CurlFetcher(const CurlFetcher&) = delete;
  CurlFetcher& operator=(const CurlFetcher&) = delete;

  std::unique_ptr<FetchHandle> fetch(std::string url,
                                     std::function<void(FetchResult)> done) override;

  // Moves the transfers on and runs the callbacks of those that ended.
  void poll();
  // How long the loop may wait before the next poll(): 0 for now; -1 when nothing is under way
  // and libcurl is closed (or kept open).
  int64_t msUntilPoll() const;
  // Fetches whose callback has yet to run.
  size_t pending() const;
  // Whether libcurl is open now, or being opened.
  bool libraryOpen() const;

 private:
  struct Impl;
  struct Transfer;
  class Handle;
  std::shared_ptr<Impl> impl_;
};

}  // namespace services
