#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "services/fetch_policy.hpp"
#include "services/remote_content.hpp"

namespace services {

// Fetches with the browser's own fetch(), for the browser build. The browser does the work
// between the loop's passes; callbacks run inside poll(), as with the native fetcher.
//
// The addresses, redirects and responses fetch_policy.hpp admits, as for the native fetcher,
// with its limits: an HTTP status of 400 or more, a body over the size cap (told by its
// Content-Length or counted as it arrives), no headers within the connect time, no bytes for
// the low-speed time or the whole past the total time: each fails with one line of error. No
// cookies or other credentials are sent. A handle destroyed while its fetch is in flight
// aborts it; the browser's late answer finds nothing and is dropped.
class WebFetcher final : public ContentFetcher {
 public:
  using Limits = FetchLimits;

  WebFetcher();
  explicit WebFetcher(Limits limits);
  ~WebFetcher() override;
  WebFetcher(const WebFetcher&) = delete;
  WebFetcher& operator=(const WebFetcher&) = delete;

  std::unique_ptr<FetchHandle> fetch(std::string url,
                                     std::function<void(FetchResult)> done) override;

  // Runs the callbacks of the fetches that ended.
  void poll();
  // How long the loop may wait before the next poll(): 0 for now, -1 when nothing is under way.
  int64_t msUntilPoll() const;
  // Fetches whose callback has yet to run.
  size_t pending() const;

 private:
  struct Impl;
  class Handle;
  std::shared_ptr<Impl> impl_;
};

}  // namespace services
