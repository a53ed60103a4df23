#include "services/background_decoder.hpp"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace services {

namespace {
// While a decode is under way the loop looks in this often.
constexpr int64_t kCheckMs = 10;
}  // namespace

struct BackgroundDecoder::Job {
  std::string bytes;
  std::function<void(DecodeResult)> done;  // touched on the loop only
  DecodeResult result;
  bool cancelled = false;  // under the mutex
};

struct BackgroundDecoder::Shared {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::shared_ptr<Job>> queued;
  std::vector<std::shared_ptr<Job>> finished;
  size_t pending = 0;  // queued, being decoded, or finished and not yet handed over
  bool stopping = false;
  bool decoding = false;  // the worker is inside a decode
  std::thread worker;
};

class BackgroundDecoder::Handle final : public FetchHandle {
 public:
  Handle(std::weak_ptr<Shared> shared, std::weak_ptr<Job> job)
      : shared_(std::move(shared)), job_(std::move(job)) {}
  ~Handle() override {
    auto shared = shared_.lock();
    auto job = job_.lock();
    if (!shared || !job) return;
    std::lock_guard lock(shared->mutex);
    job->cancelled = true;
  }

 private:
  std::weak_ptr<Shared> shared_;
  std::weak_ptr<Job> job_;
};

BackgroundDecoder::BackgroundDecoder(std::shared_ptr<ImageDecoder> inner)
    : inner_(std::move(inner)), shared_(std::make_shared<Shared>()) {
#if SS_NO_THREADS
  return;  // without threads (the browser), poll() decodes on the loop, one picture a turn
#endif
  // The thread owns a share of what it uses, so that it may outlive this object.
  shared_->worker = std::thread([s = shared_, inner = inner_] {
    std::unique_lock lock(s->mutex);
    while (true) {
      s->wake.wait(lock, [s] { return s->stopping || !s->queued.empty(); });
      if (s->stopping) return;
      std::shared_ptr<Job> job = std::move(s->queued.front());
      s->queued.pop_front();
      if (!job->cancelled) {
        s->decoding = true;
        lock.unlock();
        job->result.image = inner->decode(job->bytes, job->result.error);
        job->bytes.clear();
        lock.lock();
        s->decoding = false;
      }
      s->finished.push_back(std::move(job));
    }
  });
}

BackgroundDecoder::~BackgroundDecoder() {
  bool decoding;
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stopping = true;
    decoding = shared_->decoding;
  }
  shared_->wake.notify_all();
  if (!shared_->worker.joinable()) return;
  // Idle, the worker sees `stopping` before it could begin another decode.
  if (decoding)
    shared_->worker.detach();
  else
    shared_->worker.join();
}

std::optional<rt::Image> BackgroundDecoder::decode(std::string_view bytes, std::string& error) {
  return inner_->decode(bytes, error);
}

std::unique_ptr<FetchHandle> BackgroundDecoder::decodeThen(std::string bytes,
                                                           std::function<void(DecodeResult)> done) {
  auto job = std::make_shared<Job>();
  job->bytes = std::move(bytes);
  job->done = std::move(done);
  {
    std::lock_guard lock(shared_->mutex);
    shared_->queued.push_back(job);
    ++shared_->pending;
  }
  shared_->wake.notify_one();
  return std::make_unique<Handle>(shared_, job);
}

void BackgroundDecoder::poll() {
  if (!shared_->worker.joinable()) decodeOneHere();
  std::vector<std::shared_ptr<Job>> finished;
  {
    std::lock_guard lock(shared_->mutex);
    finished.swap(shared_->finished);
    shared_->pending -= finished.size();
  }
  for (auto& job : finished) {
    bool cancelled;
    {
      // A callback may cancel a later job of this batch: look again before each one.
      std::lock_guard lock(shared_->mutex);
      cancelled = job->cancelled;
    }
    if (!cancelled) job->done(std::move(job->result));
  }
}

void BackgroundDecoder::decodeOneHere() {
  std::shared_ptr<Job> job;
  {
    std::lock_guard lock(shared_->mutex);
    if (shared_->queued.empty()) return;
    job = std::move(shared_->queued.front());
    shared_->queued.pop_front();
  }
  if (!job->cancelled) {
    job->result.image = inner_->decode(job->bytes, job->result.error);
    job->bytes.clear();
  }
  std::lock_guard lock(shared_->mutex);
  shared_->finished.push_back(std::move(job));
}

int64_t BackgroundDecoder::msUntilPoll() const {
  std::lock_guard lock(shared_->mutex);
  if (!shared_->finished.empty()) return 0;
  if (!shared_->queued.empty() && !shared_->worker.joinable()) return 0;
  return shared_->pending > 0 ? kCheckMs : -1;
}

size_t BackgroundDecoder::pending() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->pending;
}

}  // namespace services
