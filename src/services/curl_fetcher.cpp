#include "services/curl_fetcher.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <future>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "services/curl_library.hpp"

namespace services {
namespace {

using Clock = std::chrono::steady_clock;

// Each frees with the library that made it, which outlives it (CurlFetcher::Impl).
struct EasyFree {
  const CurlLibrary* curl;
  void operator()(CURL* e) const { curl->easy_cleanup(e); }
};
struct UrlFree {
  const CurlLibrary* curl;
  void operator()(CURLU* u) const { curl->url_cleanup(u); }
};
struct MultiFree {
  const CurlLibrary* curl;
  void operator()(CURLM* m) const { curl->multi_cleanup(m); }
};
struct CurlTextFree {
  const CurlLibrary* curl;
  void operator()(char* s) const { curl->free(s); }
};

std::string part(const CurlLibrary& curl, CURLU* url, CURLUPart which) {
  char* raw = nullptr;
  if (curl.url_get(url, which, &raw, 0) != CURLUE_OK) return {};
  std::unique_ptr<char, CurlTextFree> text(raw, CurlTextFree{&curl});
  return text ? std::string(text.get()) : std::string();
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Error text from curl on one line.
std::string oneLine(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

FetchResult failure(std::string error) {
  return FetchResult{false, {}, std::move(error)};
}

// The opening thread's niceness: the most there is.
constexpr int kOpenerNice = 19;

// libcurl opened and started, or why not.
struct Opened {
  CurlLibrary curl{};
  CURLM* multi = nullptr;
  std::string error;
};

// Off the loop, and at the lowest CPU priority: opening libcurl and starting it (its TLS
// library with it) took the loop 17-20 ms, the first frame of the screen that fetched; at
// the same priority beside that frame's own threads on two cores, it still made the frame
// as late.
Opened openLibrary() {
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kOpenerNice);
  Opened o;
  if (!CurlLibrary::open(CurlLibrary::kFile, o.curl, o.error)) return o;
  o.curl.global_init(CURL_GLOBAL_DEFAULT);
  o.multi = o.curl.multi_init();
  if (o.multi) return o;
  o.error = "libcurl did not start";
  o.curl.global_cleanup();
  CurlLibrary::close(o.curl);
  return o;
}

}  // namespace

struct CurlFetcher::Transfer {
  std::string url;
  bool waiting = false;  // for libcurl, being opened, to start it
  std::string refusal;   // set when the address was refused before any connection
  std::unique_ptr<CURLU, UrlFree> address{nullptr, UrlFree{nullptr}};
  // Destroyed before the address it reads.
  std::unique_ptr<CURL, EasyFree> easy{nullptr, EasyFree{nullptr}};
  bool inMulti = false;
  bool cancelled = false;
  size_t maxBytes = 0;
  bool tooLarge = false;
  std::string body;
  char errorText[CURL_ERROR_SIZE] = {};
  std::function<void(FetchResult)> done;

  static size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    // Enforced here because a body without Content-Length is not stopped by curl's own cap.
    if (bytes > t->maxBytes - t->body.size()) {
      t->tooLarge = true;
      return 0;
    }
    t->body.append(data, bytes);
    return bytes;
  }
};

struct CurlFetcher::Impl {
  Impl(Limits l, int64_t closeAfter) : limits(l), closeAfterIdleMs(closeAfter) {}
  ~Impl() {
    for (const auto& t : transfers) detach(*t);
    transfers.clear();
    if (opening.valid()) adopt(opening.get());
    stop();
  }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  // libcurl and its TLS library are opened and start with a fetch, not with the game: their
  // set-up costs the start-up time and megabytes that a run which fetches nothing never
  // needs. They are opened on a thread of their own; the fetches asked for meanwhile wait,
  // and start once poll() finds it done. Without them every fetch fails, with why (asked
  // once: a library that is not there stays so).
  void start() {
    if (multi || opening.valid() || !unavailable.empty()) return;
    opening = std::async(std::launch::async, openLibrary);
  }
  void adopt(Opened o) {
    if (!o.error.empty()) {
      unavailable = std::move(o.error);
      return;
    }
    curl = o.curl;
    multi = {o.multi, MultiFree{&curl}};
  }
  // Once libcurl is open (or could not be), the fetches that waited for it start.
  void takeOpened() {
    if (!opening.valid() || opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
      return;
    adopt(opening.get());
    for (const auto& t : transfers)
      if (t->waiting) {
        t->waiting = false;
        t->refusal = prepare(*t);
      }
  }
  // Ends libcurl and lets go of it, unless a name lookup it left to end by itself may still
  // run its code: then it stays for the rest of the process. No transfer may be left.
  void stop() {
    if (!curl.handle) return;
    if (multi) {
      multi.reset();
      curl.global_cleanup();
    }
    if (!lookupLeftRunning) CurlLibrary::close(curl);
  }
  // Closes libcurl once no fetch has been under way for closeAfterIdleMs: it is opened again
  // by the next fetch.
  void closeWhenIdle() {
    if (!transfers.empty() || !multi || lookupLeftRunning || closeAfterIdleMs < 0) return;
    if (Clock::now() >= closeAt()) stop();
  }
  Clock::time_point closeAt() const { return busyAt + std::chrono::milliseconds(closeAfterIdleMs); }

  // Takes a transfer out of the multi handle (as it ends, or is dropped). A transfer dropped
  // before its host name was looked up leaves the lookup's thread to end by itself
  // (CURLOPT_QUICK_EXIT), running libcurl's code: the library may then never be closed.
  void detach(Transfer& t, CURLcode result = CURLE_OK, bool ended = false) {
    busyAt = Clock::now();
    if (!t.inMulti) return;
    if (!(ended && result == CURLE_COULDNT_RESOLVE_HOST) && !lookedUp(t)) lookupLeftRunning = true;
    curl.multi_remove_handle(multi.get(), t.easy.get());
    t.inMulti = false;
  }
  bool lookedUp(Transfer& t) const {
    curl_off_t lookup = 0;
    char* ip = nullptr;
    curl.easy_getinfo(t.easy.get(), CURLINFO_NAMELOOKUP_TIME_T, &lookup);
    curl.easy_getinfo(t.easy.get(), CURLINFO_PRIMARY_IP, &ip);
    return lookup > 0 || (ip && *ip);
  }

  void cancel(Transfer& t) {
    t.cancelled = true;
    detach(t);
    std::erase_if(transfers, [&](const auto& p) { return p.get() == &t; });
  }

  // Starts a transfer, libcurl being open: empty, or why it is refused.
  std::string prepare(Transfer& t);
  FetchResult outcome(Transfer& t, CURLcode code);

  Limits limits;
  int64_t closeAfterIdleMs;
  CurlLibrary curl{};
  std::string unavailable;      // why libcurl could not be used
  std::future<Opened> opening;  // libcurl being opened
  std::unique_ptr<CURLM, MultiFree> multi{nullptr, MultiFree{nullptr}};
  bool lookupLeftRunning = false;
  Clock::time_point busyAt{};  // when a fetch was last asked for, under way or ended
  // Every fetch whose callback has yet to run, in the order they were asked for.
  std::vector<std::shared_ptr<Transfer>> transfers;
};

class CurlFetcher::Handle final : public FetchHandle {
 public:
  Handle(std::weak_ptr<Impl> impl, std::weak_ptr<Transfer> transfer)
      : impl_(std::move(impl)), transfer_(std::move(transfer)) {}
  ~Handle() override {
    auto impl = impl_.lock();
    auto transfer = transfer_.lock();
    if (impl && transfer) impl->cancel(*transfer);
  }

 private:
  std::weak_ptr<Impl> impl_;
  std::weak_ptr<Transfer> transfer_;
};

// Empty when the transfer is ready to run, else why it is refused.
std::string CurlFetcher::Impl::prepare(Transfer& t) {
  if (!multi) return "remote content unavailable: " + unavailable;
  t.address = {curl.url(), UrlFree{&curl}};
  if (!t.address || curl.url_set(t.address.get(), CURLUPART_URL, t.url.c_str(), 0) != CURLUE_OK)
    return "not a valid address";
  std::string scheme = lower(part(curl, t.address.get(), CURLUPART_SCHEME));
  std::string refusal = addressRefusal(scheme, part(curl, t.address.get(), CURLUPART_HOST));
  if (!refusal.empty()) return refusal;
  bool plain = scheme == "http";

  t.easy = {curl.easy_init(), EasyFree{&curl}};
  if (!t.easy) return "could not start a transfer";
  CURL* e = t.easy.get();
  t.maxBytes = limits.maxBytes;
  curl.easy_setopt(e, CURLOPT_CURLU, t.address.get());
  curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, plain ? "http" : "https");
  curl.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl.easy_setopt(e, CURLOPT_MAXREDIRS, limits.maxRedirects);
  curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075700
  // A transfer dropped while its name is being looked up leaves the lookup's thread to end
  // by itself: otherwise curl waits for it, and a resolver that does not answer would hold
  // up the loop (a screen left) or the exit for as long as the lookup takes.
  curl.easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
#endif
  curl.easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl.easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeoutMs));
  curl.easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeoutMs));
  curl.easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
  curl.easy_setopt(e, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
  curl.easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
  curl.easy_setopt(e, CURLOPT_FAILONERROR, 1L);
  curl.easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onData);
  curl.easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl.easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
  curl.easy_setopt(e, CURLOPT_PRIVATE, &t);
  curl.easy_setopt(e, CURLOPT_USERAGENT, "StarlightSalon/1");
  // A proxy could not reach this machine's loopback anyway; never hand such a request out.
  if (plain) curl.easy_setopt(e, CURLOPT_PROXY, "");
  if (curl.multi_add_handle(multi.get(), e) != CURLM_OK) return "could not start a transfer";
  t.inMulti = true;
  return {};
}

FetchResult CurlFetcher::Impl::outcome(Transfer& t, CURLcode code) {
  long status = 0;
  curl.easy_getinfo(t.easy.get(), CURLINFO_RESPONSE_CODE, &status);
  if (code == CURLE_OK) {
    if (status < 200 || status >= 300) return failure("HTTP " + std::to_string(status));
    char* type = nullptr;
    curl.easy_getinfo(t.easy.get(), CURLINFO_CONTENT_TYPE, &type);
    if (std::string refusal = contentTypeRefusal(type ? type : ""); !refusal.empty())
      return failure(refusal);
    return FetchResult{true, std::move(t.body), {}};
  }
  if (code == CURLE_HTTP_RETURNED_ERROR) return failure("HTTP " + std::to_string(status));
  if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
    return failure("too large: over " + std::to_string(limits.maxBytes) + " bytes");
  std::string detail = oneLine(t.errorText[0] ? t.errorText : curl.easy_strerror(code));
  // The first address's scheme was checked before the start: with a redirect followed, the
  // protocol refused is the redirect's; without, the server did not answer in HTTP.
  if (code == CURLE_UNSUPPORTED_PROTOCOL) {
    long redirects = 0;
    curl.easy_getinfo(t.easy.get(), CURLINFO_REDIRECT_COUNT, &redirects);
    return failure((redirects > 0 ? "redirect refused: " : "the answer is not HTTP: ") + detail);
  }
  if (code == CURLE_OPERATION_TIMEDOUT) return failure("timed out: " + detail);
  return failure(detail);
}

CurlFetcher::CurlFetcher(Limits limits, int64_t closeAfterIdleMs)
    : impl_(std::make_shared<Impl>(limits, closeAfterIdleMs)) {}

CurlFetcher::~CurlFetcher() = default;

std::unique_ptr<FetchHandle> CurlFetcher::fetch(std::string url,
                                                std::function<void(FetchResult)> done) {
  auto t = std::make_shared<Transfer>();
  t->done = std::move(done);
  t->url = std::move(url);
  impl_->busyAt = Clock::now();
  impl_->start();
  if (impl_->opening.valid())
    t->waiting = true;
  else
    t->refusal = impl_->prepare(*t);
  impl_->transfers.push_back(t);
  return std::make_unique<Handle>(impl_, t);
}

void CurlFetcher::poll() {
  std::shared_ptr<Impl> impl = impl_;  // a callback may destroy the fetcher
  impl->takeOpened();
  {
    struct Finished {
      std::shared_ptr<Transfer> transfer;
      CURLcode code;
      FetchResult result;
    };
    std::vector<Finished> finished;
    for (const auto& t : impl->transfers)
      if (!t->refusal.empty()) finished.push_back({t, CURLE_OK, failure(t->refusal)});
    if (!impl->transfers.empty() && impl->multi) {
      const CurlLibrary& curl = impl->curl;
      int running = 0;
      curl.multi_perform(impl->multi.get(), &running);
      int left = 0;
      while (CURLMsg* msg = curl.multi_info_read(impl->multi.get(), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = std::find_if(impl->transfers.begin(), impl->transfers.end(),
                               [&](const auto& t) { return t->easy.get() == msg->easy_handle; });
        if (it == impl->transfers.end()) continue;
        finished.push_back({*it, msg->data.result, impl->outcome(**it, msg->data.result)});
      }
    }
    // All of them leave the list before any callback runs: a callback may fetch again or drop
    // any handle, its own included.
    for (Finished& f : finished) {
      impl->detach(*f.transfer, f.code, true);
      std::erase(impl->transfers, f.transfer);
    }
    for (Finished& f : finished) {
      if (f.transfer->cancelled) continue;
      auto done = std::move(f.transfer->done);
      f.transfer->done = nullptr;
      if (done) done(std::move(f.result));
    }
  }  // the transfers that ended are gone with their handles
  impl->closeWhenIdle();
}

int64_t CurlFetcher::msUntilPoll() const {
  const Impl& impl = *impl_;
  // Opening libcurl takes a few tens of milliseconds: look for it soon.
  constexpr int64_t kOpeningPollMs = 5;
  if (impl.opening.valid()) return kOpeningPollMs;
  if (impl.transfers.empty()) {
    if (!impl.multi || impl.lookupLeftRunning || impl.closeAfterIdleMs < 0) return -1;
    auto wait = std::chrono::ceil<std::chrono::milliseconds>(impl.closeAt() - Clock::now());
    return std::max<int64_t>(0, wait.count());  // then libcurl is closed
  }
  for (const auto& t : impl.transfers)
    if (!t->refusal.empty()) return 0;
  long wait = -1;
  if (impl.multi) impl.curl.multi_timeout(impl.multi.get(), &wait);
  // Sockets are not watched: look again soon even when curl has no timer due.
  constexpr long kMaxWaitMs = 20;
  return wait < 0 || wait > kMaxWaitMs ? kMaxWaitMs : wait;
}

bool CurlFetcher::libraryOpen() const {
  return impl_->curl.handle != nullptr || impl_->opening.valid();
}

size_t CurlFetcher::pending() const {
  return impl_->transfers.size();
}

}  // namespace services
