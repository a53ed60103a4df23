#include "services/web/web_fetcher.hpp"

#include <emscripten.h>

#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "services/fetch_policy.hpp"

// The browser's side is transport only: it parses an address as fetch() will read it, and it
// runs a fetch within the limits it is given, asking ss_web_fetch_admits about the response
// before it reads the body. Which addresses and responses are admitted is decided here
// (fetch_policy.hpp), as for the native fetcher.
// clang-format off

// The address's scheme (without the colon), host and whole normalised form, one a line, in
// memory to free; null when it is no address.
EM_JS(char*, ss_web_parse_address, (const char* text), {
  try {
    var url = new URL(UTF8ToString(text));
    return allocateUTF8(url.protocol.slice(0, -1) + "\n" + url.hostname + "\n" + url.href);
  } catch (e) {
    return 0;
  }
});

// Answers through ss_web_fetch_arrived exactly once per id unless ss_web_fetch_abort(id) came
// first or ss_web_fetch_admits turned the response down (then nothing more).
EM_JS(void, ss_web_fetch_start, (int id, const char* urlText, double maxBytes, double connectMs,
                                 double totalMs, double stallMs), {
  var address = UTF8ToString(urlText);
  var fetches = Module.ssFetches || (Module.ssFetches = {});
  var over = false, why = null, timers = [], stall = null;
  var end = function() {
    over = true;
    timers.forEach(clearTimeout);
    clearTimeout(stall);
    delete fetches[id];
  };
  var answer = function(ok, bytes, error) {
    if (over) return;
    end();
    var body = 0, size = 0, text = 0;
    if (ok) {
      size = bytes.length;
      body = _malloc(Math.max(1, size));
      HEAPU8.set(bytes, body);
    } else {
      text = allocateUTF8(String(error));
    }
    try { _ss_web_fetch_arrived(id, ok ? 1 : 0, body, size, text); }
    finally { if (body) _free(body); if (text) _free(text); }
  };
  var fail = function(error) { answer(false, null, error); };
  if (typeof fetch !== "function" || typeof AbortController !== "function")
    return fail("this browser has no fetch");

  var controller = new AbortController();
  var stop = function(reason) { if (why === null) why = reason; controller.abort(); };
  var connect = setTimeout(function() {
    stop("timed out: no answer within " + connectMs + " ms");
  }, connectMs);
  timers.push(connect);
  timers.push(setTimeout(function() { stop("timed out: not done within " + totalMs + " ms"); },
                         totalMs));
  var kick = function() {
    clearTimeout(stall);
    stall = setTimeout(function() { stop("timed out: nothing arrived for " + stallMs + " ms"); },
                       stallMs);
  };
  var admitted = function(response) {
    var scheme = response.redirected ? new URL(response.url).protocol.slice(0, -1) : "";
    var s = allocateUTF8(scheme), t = allocateUTF8(response.headers.get("Content-Type") || "");
    try { return _ss_web_fetch_admits(id, s, t) !== 0; }
    finally { _free(s); _free(t); }
  };
  fetches[id] = function() { end(); controller.abort(); };

  fetch(address, {signal: controller.signal, credentials: "omit", redirect: "follow",
                  referrerPolicy: "no-referrer"}).then(function(response) {
    clearTimeout(connect);
    kick();
    if (!response.ok) return stop("HTTP " + response.status);
    if (!admitted(response)) {
      end();
      controller.abort();
      return;
    }
    var length = Number(response.headers.get("Content-Length"));
    var tooLarge = "too large: over " + maxBytes + " bytes";
    if (length > maxBytes) return stop(tooLarge);
    var reader = response.body.getReader(), chunks = [], size = 0;
    var pump = function() {
      return reader.read().then(function(part) {
        if (part.done) {
          var bytes = new Uint8Array(size), at = 0;
          chunks.forEach(function(c) { bytes.set(c, at); at += c.length; });
          return answer(true, bytes, null);
        }
        size += part.value.length;
        if (size > maxBytes) return stop(tooLarge);
        chunks.push(part.value);
        kick();
        return pump();
      });
    };
    return pump();
  }).catch(function(e) {
    fail(why !== null ? why : "network error: " + (e && e.message ? e.message : e));
  }).then(function() {
    if (why !== null) fail(why);
  });
});

EM_JS(void, ss_web_fetch_abort, (int id), {
  var abort = Module.ssFetches && Module.ssFetches[id];
  if (abort) abort();
});
// clang-format on

namespace services {
namespace {

struct Transfer {
  int id = 0;
  bool finished = false;
  bool cancelled = false;
  FetchResult result;
  std::function<void(FetchResult)> done;
};

// Transfers in flight by id, for the browser's answers; a cancelled one is gone from here.
std::map<int, std::weak_ptr<Transfer>>& inFlight() {
  static std::map<int, std::weak_ptr<Transfer>> transfers;
  return transfers;
}

int nextId = 1;

std::shared_ptr<Transfer> takeInFlight(int id) {
  auto it = inFlight().find(id);
  if (it == inFlight().end()) return nullptr;
  std::shared_ptr<Transfer> t = it->second.lock();
  inFlight().erase(it);
  return t;
}

void finish(Transfer& t, FetchResult result) {
  t.finished = true;
  t.result = std::move(result);
}

// Scheme, host and normalised address as the browser reads `url`; false when it is none.
bool parseAddress(const std::string& url, std::string& scheme, std::string& host,
                  std::string& href) {
  char* parts = ss_web_parse_address(url.c_str());
  if (!parts) return false;
  std::string text(parts);
  std::free(parts);
  size_t a = text.find('\n'), b = text.find('\n', a + 1);
  if (a == std::string::npos || b == std::string::npos) return false;
  scheme = text.substr(0, a);
  host = text.substr(a + 1, b - a - 1);
  href = text.substr(b + 1);
  return true;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void ss_web_fetch_arrived(int id, int ok, const char* body,
                                                          size_t size, const char* error) {
  std::shared_ptr<Transfer> t = takeInFlight(id);
  if (!t) return;
  if (ok)
    finish(*t, FetchResult{true, std::string(body, size), {}});
  else
    finish(*t, FetchResult{false, {}, error ? error : "failed"});
}

// The response's redirect (the scheme it ended at, empty without one) and type: 1 to read on,
// 0 when it is refused (the fetch then ends with that refusal).
extern "C" EMSCRIPTEN_KEEPALIVE int ss_web_fetch_admits(int id, const char* redirectedScheme,
                                                        const char* contentType) {
  std::string refusal;
  if (redirectedScheme && *redirectedScheme) refusal = redirectRefusal(redirectedScheme);
  if (refusal.empty()) refusal = contentTypeRefusal(contentType ? contentType : "");
  if (refusal.empty()) return 1;
  if (std::shared_ptr<Transfer> t = takeInFlight(id)) finish(*t, FetchResult{false, {}, refusal});
  return 0;
}

struct WebFetcher::Impl {
  explicit Impl(Limits l) : limits(l) {}
  ~Impl() {
    for (const auto& t : transfers) cancel(*t);
  }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  static void cancel(Transfer& t) {
    if (inFlight().erase(t.id) > 0) ss_web_fetch_abort(t.id);
  }

  Limits limits;
  // Every fetch whose callback has yet to run, in the order they were asked for.
  std::vector<std::shared_ptr<Transfer>> transfers;
};

class WebFetcher::Handle final : public FetchHandle {
 public:
  Handle(std::weak_ptr<Impl> impl, std::weak_ptr<Transfer> transfer)
      : impl_(std::move(impl)), transfer_(std::move(transfer)) {}
  ~Handle() override {
    auto impl = impl_.lock();
    auto transfer = transfer_.lock();
    if (!impl || !transfer) return;
    transfer->cancelled = true;
    Impl::cancel(*transfer);
    std::erase(impl->transfers, transfer);
  }

 private:
  std::weak_ptr<Impl> impl_;
  std::weak_ptr<Transfer> transfer_;
};

WebFetcher::WebFetcher() : WebFetcher(Limits{}) {}

WebFetcher::WebFetcher(Limits limits) : impl_(std::make_shared<Impl>(limits)) {}

WebFetcher::~WebFetcher() = default;

std::unique_ptr<FetchHandle> WebFetcher::fetch(std::string url,
                                               std::function<void(FetchResult)> done) {
  auto t = std::make_shared<Transfer>();
  t->id = nextId++;
  t->done = std::move(done);
  impl_->transfers.push_back(t);
  std::string scheme, host, href;
  std::string refusal =
      parseAddress(url, scheme, host, href) ? addressRefusal(scheme, host) : "not a valid address";
  if (!refusal.empty()) {
    finish(*t, FetchResult{false, {}, refusal});
    return std::make_unique<Handle>(impl_, t);
  }
  inFlight()[t->id] = t;
  const Limits& l = impl_->limits;
  ss_web_fetch_start(t->id, href.c_str(), static_cast<double>(l.maxBytes),
                     static_cast<double>(l.connectTimeoutMs), static_cast<double>(l.totalTimeoutMs),
                     static_cast<double>(l.lowSpeedSeconds) * 1000);
  return std::make_unique<Handle>(impl_, t);
}

void WebFetcher::poll() {
  std::shared_ptr<Impl> impl = impl_;  // a callback may destroy the fetcher
  std::vector<std::shared_ptr<Transfer>> finished;
  for (const auto& t : impl->transfers)
    if (t->finished) finished.push_back(t);
  // All of them leave the list before any callback runs: a callback may fetch again or drop
  // any handle, its own included.
  for (const auto& t : finished) std::erase(impl->transfers, t);
  for (const auto& t : finished) {
    if (t->cancelled) continue;
    auto done = std::move(t->done);
    t->done = nullptr;
    if (done) done(std::move(t->result));
  }
}

int64_t WebFetcher::msUntilPoll() const {
  if (impl_->transfers.empty()) return -1;
  for (const auto& t : impl_->transfers)
    if (t->finished) return 0;
  // The browser answers between the loop's passes: look again soon.
  constexpr int64_t kCheckMs = 20;
  return kCheckMs;
}

size_t WebFetcher::pending() const {
  return impl_->transfers.size();
}

}  // namespace services
