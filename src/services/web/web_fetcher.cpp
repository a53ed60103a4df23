#include "services/web/web_fetcher.hpp"

#include <emscripten.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

// The browser's side of a fetch. It answers through ss_web_fetch_arrived exactly once per id
// unless ss_web_fetch_abort(id) came first; an answer may come during the start call itself.
// clang-format off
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
  var url;
  try { url = new URL(address); } catch (e) { return fail("not a valid address"); }
  var host = url.hostname;
  var loopback = host === "localhost" || host === "[::1]" || host.split(".")[0] === "127";
  if (url.protocol !== "https:" && url.protocol !== "http:")
    return fail("refused: only https addresses are fetched");
  if (url.protocol === "http:" && !loopback)
    return fail("refused: plain http is fetched only from this machine; use https");
  if (typeof fetch !== "function" || typeof AbortController !== "function")
    return fail("this browser has no fetch");

  var controller = new AbortController();
  var stop = function(reason) { if (why === null) why = reason; controller.abort(); };
  var within = function(ms, reason) { timers.push(setTimeout(function() { stop(reason); }, ms)); };
  var connect = setTimeout(function() {
    stop("timed out: no answer within " + connectMs + " ms");
  }, connectMs);
  timers.push(connect);
  within(totalMs, "timed out: not done within " + totalMs + " ms");
  var kick = function() {
    clearTimeout(stall);
    stall = setTimeout(function() { stop("timed out: nothing arrived for " + stallMs + " ms"); },
                       stallMs);
  };
  fetches[id] = function() { end(); controller.abort(); };

  fetch(url.href, {signal: controller.signal, credentials: "omit", redirect: "follow",
                   referrerPolicy: "no-referrer"}).then(function(response) {
    clearTimeout(connect);
    kick();
    if (response.redirected && new URL(response.url).protocol !== "https:")
      return stop("redirect refused: " + new URL(response.url).protocol + " is not https");
    if (!response.ok) return stop("HTTP " + response.status);
    var type = (response.headers.get("Content-Type") || "").trim();
    if (type && type.toLowerCase().indexOf("image/") !== 0)
      return stop("refused: not an image but " + type);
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

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void ss_web_fetch_arrived(int id, int ok, const char* body,
                                                          size_t size, const char* error) {
  auto it = inFlight().find(id);
  if (it == inFlight().end()) return;
  std::shared_ptr<Transfer> t = it->second.lock();
  inFlight().erase(it);
  if (!t) return;
  t->finished = true;
  t->result.ok = ok != 0;
  if (t->result.ok)
    t->result.body.assign(body, size);
  else
    t->result.error = error ? error : "failed";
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
  inFlight()[t->id] = t;
  const Limits& l = impl_->limits;
  ss_web_fetch_start(t->id, url.c_str(), static_cast<double>(l.maxBytes),
                     static_cast<double>(l.connectTimeoutMs), static_cast<double>(l.totalTimeoutMs),
                     static_cast<double>(l.stallTimeoutMs));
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
