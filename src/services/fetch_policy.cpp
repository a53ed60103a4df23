/*
 * Decides which addresses, redirects and responses a fetch may use. Each refusal function returns
 * an empty string to admit its input and a line of error text otherwise, and keeps no state
 * between calls.
 */
#include "services/fetch_policy.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace services {
namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool loopbackIpv4(std::string_view host) {
  int parts[4];
  const char* at = host.data();
  const char* end = host.data() + host.size();
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (at == end || *at != '.') return false;
      ++at;
    }
    auto [next, ec] = std::from_chars(at, end, parts[i]);
    if (ec != std::errc() || next == at || next - at > 3 || parts[i] > 255) return false;
    at = next;
  }
  return at == end && parts[0] == 127;
}

}  // namespace

bool loopbackHost(std::string_view host) {
  std::string h = lower(host);
  return h == "localhost" || h == "[::1]" || loopbackIpv4(h);
}

std::string addressRefusal(std::string_view scheme, std::string_view host) {
  std::string s = lower(scheme);
  if (s != "https" && s != "http") return "refused: only https addresses are fetched";
  if (s == "http" && !loopbackHost(host))
    return "refused: plain http is fetched only from this machine; use https";
  return {};
}

// Takes no host, so a redirect to plain http is refused even when it leads to loopback.
std::string redirectRefusal(std::string_view scheme) {
  if (lower(scheme) == "https") return {};
  return "redirect refused: " + std::string(scheme) + " is not https";
}

std::string contentTypeRefusal(std::string_view contentType) {
  while (!contentType.empty() && std::isspace(static_cast<unsigned char>(contentType.front())))
    contentType.remove_prefix(1);
  if (contentType.empty() || lower(contentType.substr(0, 6)) == "image/") return {};
  // The type comes from the server: it is cut to 80 bytes and its control characters become
  // spaces, so that the error stays on one short line.
  std::string shown(contentType.substr(0, 80));
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return "refused: not an image but " + shown;
}

}  // namespace services
