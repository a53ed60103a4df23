#pragma once

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/remote_content.hpp"
#include "support/journal.hpp"

namespace testing_support {

// A fetcher that answers only when the test says so. Fetches go into the journal
// ("fetch <url>"), and so do cancellations of fetches still waiting ("fetch.cancel <url>").
// succeed() and fail() answer the oldest waiting fetch of an address, as the loop would.
class FakeFetcher final : public services::ContentFetcher {
 public:
  explicit FakeFetcher(Journal& journal) : state_(std::make_shared<State>(State{journal, {}})) {}

  std::unique_ptr<services::FetchHandle> fetch(
      std::string url, std::function<void(services::FetchResult)> done) override {
    state_->journal.add("fetch " + url);
    auto w = std::make_shared<Waiting>(Waiting{std::move(url), std::move(done)});
    state_->waiting.push_back(w);
    return std::make_unique<Handle>(state_, w);
  }

  bool succeed(std::string_view url, std::string body) {
    return answer(url, services::FetchResult{true, std::move(body), {}});
  }
  bool fail(std::string_view url, std::string error) {
    return answer(url, services::FetchResult{false, {}, std::move(error)});
  }
  size_t waiting() const { return state_->waiting.size(); }
  bool isWaiting(std::string_view url) const {
    return std::any_of(state_->waiting.begin(), state_->waiting.end(),
                       [&](const auto& w) { return w->url == url; });
  }

 private:
  struct Waiting {
    std::string url;
    std::function<void(services::FetchResult)> done;
  };
  struct State {
    Journal& journal;
    std::vector<std::shared_ptr<Waiting>> waiting;
  };
  class Handle final : public services::FetchHandle {
   public:
    Handle(std::weak_ptr<State> state, std::weak_ptr<Waiting> waiting)
        : state_(std::move(state)), waiting_(std::move(waiting)) {}
    ~Handle() override {
      auto state = state_.lock();
      auto w = waiting_.lock();
      if (!state || !w) return;
      auto it = std::find(state->waiting.begin(), state->waiting.end(), w);
      if (it == state->waiting.end()) return;
      state->waiting.erase(it);
      state->journal.add("fetch.cancel " + w->url);
    }

   private:
    std::weak_ptr<State> state_;
    std::weak_ptr<Waiting> waiting_;
  };

  bool answer(std::string_view url, services::FetchResult result) {
    auto& list = state_->waiting;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& w) { return w->url == url; });
    if (it == list.end()) return false;
    std::shared_ptr<Waiting> w = *it;
    list.erase(it);  // first, so that the callback may fetch again
    w->done(std::move(result));
    return true;
  }

  std::shared_ptr<State> state_;
};

// Decodes the text "image WxH" into an opaque white picture of that size; anything else is
// "not an image". Lets a test choose the content without real image files.
class FakeImageDecoder final : public services::ImageDecoder {
 public:
  std::optional<rt::Image> decode(std::string_view bytes, std::string& error) override {
    int w = 0, h = 0;
    char tail = 0;
    std::string text(bytes);
    if (std::sscanf(text.c_str(), "image %dx%d%c", &w, &h, &tail) != 2 || w <= 0 || h <= 0 ||
        w > 4096 || h > 4096) {
      error = "not an image";
      return std::nullopt;
    }
    rt::Image image;
    image.width = w;
    image.height = h;
    image.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
    return image;
  }
};

}  // namespace testing_support
