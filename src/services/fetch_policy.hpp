#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace services {

// What every content fetcher holds a fetch to, natively (libcurl) and in the browser (fetch).
struct FetchLimits {
  size_t maxBytes = 2 * 1024 * 1024;
  int64_t connectTimeoutMs = 10'000;
  int64_t totalTimeoutMs = 30'000;
  // Slower than this many bytes a second for that long is a failure (in the browser: no bytes
  // at all for that long).
  long lowSpeedBytesPerSecond = 64;
  long lowSpeedSeconds = 15;
  long maxRedirects = 5;  // the browser follows up to its own limit
};

// Only https is fetched; plain http only from this machine's loopback (127.0.0.0/8 written as
// four decimal numbers, [::1], localhost), for tests and local work. `scheme` and `host` as a
// URL parser leaves them (curl's or the browser's): empty when the address may be fetched, else
// why not, on one line.
std::string addressRefusal(std::string_view scheme, std::string_view host);
bool loopbackHost(std::string_view host);
// A redirect is followed only to https.
std::string redirectRefusal(std::string_view scheme);
// A response that says it is something other than an image is refused; one that says nothing
// is left to the decoder.
std::string contentTypeRefusal(std::string_view contentType);

}  // namespace services
