#include "services/background_decoder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

namespace {

using services::BackgroundDecoder;
using services::DecodeResult;

// A decoder that holds each decode until the test lets it go, and says on which thread it ran.
class HeldDecoder final : public services::ImageDecoder {
 public:
  // Counts itself as started, then waits for a permit and uses it up. The wait gives up the mutex,
  // so the test can call the other methods meanwhile. The image's width is the number of bytes, so
  // "abc" gives width 3.
  std::optional<rt::Image> decode(std::string_view bytes, std::string& error) override {
    std::unique_lock lock(mutex_);
    ranOn_ = std::this_thread::get_id();
    ++started_;
    changed_.notify_all();
    changed_.wait(lock, [&] { return released_ > 0; });
    --released_;
    if (bytes == "bad") {
      error = "corrupt image";
      return std::nullopt;
    }
    return rt::Image{static_cast<int>(bytes.size()), 1, {}};
  }
  // Permits add up, so decodes that have not started yet can be released in advance.
  void release(int n = 1) {
    std::lock_guard lock(mutex_);
    released_ += n;
    changed_.notify_all();
  }
  void waitUntilStarted(int n) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return started_ >= n; });
  }
  std::thread::id ranOn() {
    std::lock_guard lock(mutex_);
    return ranOn_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int started_ = 0, released_ = 0;
  std::thread::id ranOn_;
};

// Polls as the loop would until `done` or a few seconds have passed.
template <class Done>
void pollUntil(BackgroundDecoder& decoder, Done done) {
  // Running out of time is not reported here; the caller's own checks fail instead.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done() && std::chrono::steady_clock::now() < until) {
    decoder.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TEST(BackgroundDecoder, DecodesOffTheLoopAndAnswersOnItInOrder) {
  auto held = std::make_shared<HeldDecoder>();
  BackgroundDecoder decoder(held);
  std::vector<std::string> answers;
  auto record = [&](DecodeResult r) {
    answers.push_back(r.image ? "image " + std::to_string(r.image->width) : r.error);
  };
  auto first = decoder.decodeThen("abc", record);
  auto second = decoder.decodeThen("bad", record);
  EXPECT_EQ(decoder.pending(), 2u);
  EXPECT_GT(decoder.msUntilPoll(), 0) << "under way: look in again soon";

  held->waitUntilStarted(1);
  // The first decode is still held, so this poll has nothing to deliver.
  decoder.poll();
  EXPECT_TRUE(answers.empty()) << "nothing is answered before its decode ends";
  EXPECT_NE(held->ranOn(), std::this_thread::get_id());

  held->release(2);
  pollUntil(decoder, [&] { return answers.size() == 2; });
  EXPECT_EQ(answers, (std::vector<std::string>{"image 3", "corrupt image"}));
  EXPECT_EQ(decoder.pending(), 0u);
  EXPECT_EQ(decoder.msUntilPoll(), -1);
}

TEST(BackgroundDecoder, ADroppedHandleIsNeverAnswered) {
  auto held = std::make_shared<HeldDecoder>();
  BackgroundDecoder decoder(held);
  int answered = 0;
  auto underWay = decoder.decodeThen("one", [&](DecodeResult) { ++answered; });
  auto queued = decoder.decodeThen("two", [&](DecodeResult) { ++answered; });
  // Adds 10 where the others add 1, so a total of exactly 10 means that this callback alone ran,
  // and ran once.
  auto kept = decoder.decodeThen("three", [&](DecodeResult) { answered += 10; });
  // Makes sure the first handle is dropped during its decode and not before it.
  held->waitUntilStarted(1);
  underWay.reset();
  queued.reset();
  held->release(3);
  pollUntil(decoder, [&] { return decoder.pending() == 0; });
  EXPECT_EQ(answered, 10);
}

TEST(BackgroundDecoder, GoingAwayWithDecodesQueuedAnswersNone) {
  auto held = std::make_shared<HeldDecoder>();
  int answered = 0;
  std::vector<std::unique_ptr<services::FetchHandle>> handles;
  {
    // The inner scope destroys the decoder while the handles are still alive.
    BackgroundDecoder decoder(held);
    for (int i = 0; i < 5; ++i)
      handles.push_back(decoder.decodeThen("x", [&](DecodeResult) { ++answered; }));
    held->waitUntilStarted(1);
    held->release(5);  // the one under way ends; the others may or may not start
  }
  handles.clear();  // handles that outlive their decoder are harmless
  EXPECT_EQ(answered, 0);
}

// Leaving the app must not wait for a picture that takes long to decode.
TEST(BackgroundDecoder, GoingAwayDuringADecodeDoesNotWaitForIt) {
  auto held = std::make_shared<HeldDecoder>();
  int answered = 0;
  auto decoder = std::make_unique<BackgroundDecoder>(held);
  auto handle = decoder->decodeThen("x", [&](DecodeResult) { ++answered; });
  held->waitUntilStarted(1);
  // Destroyed on another thread, so that a destructor that blocks cannot stop the test from
  // reaching the release below.
  auto gone = std::async(std::launch::async, [&] { decoder.reset(); });
  // Read before the release, so it is true only if the destructor returned while the decode was
  // still held.
  bool returned = gone.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  held->release();  // lets a decoder that does wait go, so that this cannot hang
  gone.wait();
  EXPECT_TRUE(returned) << "it waited for the decode under way";
  handle.reset();
  EXPECT_EQ(answered, 0);
}

}  // namespace
